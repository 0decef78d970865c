// The shadow onto 32-bit targets: an ellipse three times wider than tall
// whose covered pixels become their own colour halved (fourth byte 0).
#include "game/render/depths/drw_depths.h"
#include "game/render/prm.h"

int PRM_DrawShadow_T(ImageT* target, int x, int y, int diameter, const ClipArea* clip) {
  if (!target || !target->pixels) return 0;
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
    const int h = PRM_ShadowHalfWidth(rx, 3 * (ry - k));
    int64_t c0 = (int64_t)x + rx - h, c1 = (int64_t)x + rx + h;
    if (c0 < L) c0 = L;
    if (c1 > R) c1 = R;
    uint8_t* d = target->pixels + (row * target->width + (c0 > 0 ? c0 : 0)) * 4;
    for (int64_t c = c0; c < c1; c++, d += 4) d[0] = half[d[0]], d[1] = half[d[1]], d[2] = half[d[2]], d[3] = 0;
  }
  return 1;
}
