// The soft shadow onto 24-bit pictures: an ellipse three times wider than
// tall that halves the brightness of what lies under it.
#include <cmath>

#include "game/render/prm.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_util.h"
#include "platform/plt_text.h"

// Draws a flattened ellipse as one horizontal run per row. PRM_DrawShadow_F clips the rows, takes
// each run's half extent from PRM_ShadowHalfWidth, the root of rx² - q² rounded down, and maps the
// run's bytes through one g_ToneTable row. DRW_InitTables must have run first, since a zero table
// would paint black.
int PRM_ShadowHalfWidth(int rx, int q) {
  if (rx >= -256 && rx <= 255 && q >= -255 && q <= 255) {
    int sq = (int)g_SquareTable[kSquareTableCentre + rx] - (int)g_SquareTable[kSquareTableCentre + q];
    return sq <= 0 ? 0 : g_SqrtTable[sq];
  }
  int64_t sq = (int64_t)rx * rx - (int64_t)q * q;
  if (sq <= 0) return 0;
  // The double root may be one off for large squares; the loops settle it on the exact floor.
  int64_t h = (int64_t)std::sqrt((double)sq);
  while (h * h > sq) h--;
  while ((h + 1) * (h + 1) <= sq) h++;
  return (int)h;
}

int PRM_DrawShadow_F(ImageF* target, int x, int y, int diameter, const ClipArea* clip) {
  if (!target || !target->pixels) {
    DBG_Log(SJ("描画領域がありません[PRM_DrawShadow_F]\n"));
    return 0;
  }
  if (!clip || clip == DRW_NO_CLIP) clip = &g_DefaultClip;
  // The clip is kept within the target.
  const int L = clip->left > 0 ? clip->left : 0;
  const int T = clip->top > 0 ? clip->top : 0;
  const int R = clip->right < target->width ? clip->right : target->width;
  const int B = clip->bottom < target->height ? clip->bottom : target->height;
  const int rx = diameter / 2, ry = diameter / 6, rows = diameter / 3;
  const int64_t first = y > T ? y : T;
  const int64_t end = (int64_t)y + rows < B ? (int64_t)y + rows : B;
  const uint8_t* half = g_ToneTable[64];
  for (int64_t row = first; row < end; row++) {
    const int k = (int)(row - y);
    // Tripling the row offset flattens the circle: diameter 60 gives rx 30, ry 10, so row 0 has q
    // 30 and no width, row 10 the full 30.
    const int h = PRM_ShadowHalfWidth(rx, 3 * (ry - k));
    int64_t c0 = (int64_t)x + rx - h, c1 = (int64_t)x + rx + h;
    if (c0 < L) c0 = L;
    if (c1 > R) c1 = R;
    if (c0 >= c1) continue;
    uint8_t* d = target->pixels + (row * target->width + c0) * 3;
    for (int64_t n = (c1 - c0) * 3; n > 0; n--, d++) *d = half[*d];
  }
  return 1;
}
