// The soft shadow onto 16-bit targets: an ellipse diameter wide and a third
// of that tall, its top-left corner at (x, y), that halves every pixel under
// it. Diameters of 512 or more compute their half widths outside the
// square tables.
#include <cmath>

#include "game/render/depths/drw_depths.h"
#include "game/shell/sys_util.h"

namespace {

// floor(sqrt(r^2 - q^2)), 0 when the square is not positive.
int HalfWidth(int64_t r, int64_t q) {
  if (r >= 0 && r <= 255 && q >= -255 && q <= 255) {
    const int sq = (int)g_SquareTable[kSquareTableCentre + r] - (int)g_SquareTable[kSquareTableCentre + q];
    return sq <= 0 ? 0 : g_SqrtTable[sq];
  }
  const int64_t sq = r * r - q * q;
  if (sq <= 0) return 0;
  int64_t h = (int64_t)std::sqrt((double)sq);
  while (h * h > sq) h--;
  while ((h + 1) * (h + 1) <= sq) h++;
  return (int)h;
}

}  // namespace

int PRM_DrawShadow_H(ImageH* t, int x, int y, int diameter, const ClipArea* clip) {
  if (!t || !t->pixels) return 0;
  if (!clip || clip == DRW_NO_CLIP) clip = &g_DefaultClip;
  const int L = clip->left > 0 ? clip->left : 0;
  const int T = clip->top > 0 ? clip->top : 0;
  const int R = clip->right < t->width ? clip->right : t->width;
  const int B = clip->bottom < t->height ? clip->bottom : t->height;
  if (diameter <= 0) return 1;
  const int64_t r = diameter / 2, sixth = diameter / 6, rows = diameter / 3;
  const int64_t first = y > T ? y : T;
  const int64_t end = (int64_t)y + rows < B ? (int64_t)y + rows : B;
  const uint16_t mask = g_HighColorFormat.maxG == 31 ? 0x7DEF : 0x7BEF;
  for (int64_t row = first; row < end; row++) {
    const int64_t i = row - y;
    const int hw = HalfWidth(r, 3 * (sixth - i));
    int64_t c0 = (int64_t)x + r - hw, c1 = (int64_t)x + r + hw;
    if (c0 < L) c0 = L;
    if (c1 > R) c1 = R;
    uint16_t* d = t->pixels + row * t->width;
    for (int64_t c = c0; c < c1; c++) d[c] = (uint16_t)((d[c] >> 1) & mask);
  }
  return 1;
}
