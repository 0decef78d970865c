// Rectangles onto 16-bit targets: fill, add, subtract, hard light (the
// per-field tables for small areas, the 65536-entry tone table above 40000
// pixels), the alpha blend of a level-scaled colour and the dither.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/prm_h.h"
#include "game/render/drw_blend.h"
#include "game/render/prm.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {

int Byte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Calls px with the pixel's address and its column and row counted from the corner passed in, not
// from the target's. It checks no bounds, so the rectangle must already lie inside the target.
template <class Px>
void Each(ImageH* t, int x, int y, int w, int h, Px px) {
  for (int r = 0; r < h; r++) {
    uint16_t* d = t->pixels + (ptrdiff_t)(y + r) * t->width + x;
    for (int c = 0; c < w; c++) px(d + c, c, r);
  }
}

}  // namespace

int PRM_DrawRect_H_Fill(ImageH* t, int x, int y, int w, int h, int r, int g, int b) {
  const uint16_t c = DRW_H_Pack(r, g, b);
  for (int k = 0; k < h; k++) {
    uint16_t* d = t->pixels + (ptrdiff_t)(y + k) * t->width + x;
    for (int n = 0; n < w; n++) d[n] = c;
  }
  return 1;
}

int PRM_DrawRect_H_Alpha(ImageH* t, int x, int y, int w, int h, int r, int g, int b, int level) {
  // The colour is scaled once here and k is the pixel's remaining share in 32nds. At level 128 a
  // channel of 200 becomes 100 and k is 16; at level 255 k is 1.
  const uint16_t c = DRW_H_Pack(r * level >> 8, g * level >> 8, b * level >> 8);
  const int k = 32 - (level >> 3);
  Each(t, x, y, w, h, [&](uint16_t* d, int, int) { *d = DRW_H_ScaledPlus(*d, k, c); });
  return 1;
}

int PRM_DrawRect_H_Add(ImageH* t, int x, int y, int w, int h, int r, int g, int b) {
  const uint16_t c = DRW_H_Pack(r, g, b);
  // The colour is the first argument and the pixel the second, the reverse of the 32-bit loops.
  Each(t, x, y, w, h, [&](uint16_t* d, int, int) { *d = DRW_H_Add(c, *d); });
  return 1;
}

int PRM_DrawRect_H_Sub(ImageH* t, int x, int y, int w, int h, int r, int g, int b) {
  const uint16_t c = DRW_H_Pack(r, g, b);
  Each(t, x, y, w, h, [&](uint16_t* d, int, int) { *d = DRW_H_Sub(c, *d); });
  return 1;
}

int PRM_DrawRect_H_HardLight(ImageH* t, int x, int y, int w, int h, int r, int g, int b) {
  // The product is taken in 64 bits so that a large area cannot overflow. 200 x 200 still takes
  // the three lookups per pixel; 200 x 201 takes the single lookup in a table for the whole
  // colour.
  if ((int64_t)w * h <= 40000) {
    // The channels serve directly as row indexes, so they must already be bytes; PRM_DrawRect_H
    // limits them.
    const uint16_t* R = g_ToneTableHR[r];
    const uint16_t* G = g_ToneTableHG[g];
    const uint16_t* B = g_ToneTableHB[b];
    Each(t, x, y, w, h, [&](uint16_t* d, int, int) {
      // The pixel splits into five-bit fields at bits 10, 5 and 0. The results are joined without
      // shifting, so each table must hold its field already in place.
      const uint32_t v = *d;
      *d = (uint16_t)(R[(v >> 10) & 31] | G[(v >> 5) & 31] | B[v & 31]);
    });
    return 1;
  }
  const uint16_t* tone = DRW_GetToneTable_H(r, g, b);
  Each(t, x, y, w, h, [&](uint16_t* d, int, int) { *d = tone[*d & 0x7FFF]; });
  return 1;
}

int PRM_DrawRect_H_Dither(ImageH* t, int x, int y, int w, int h, int r, int g, int b, int level) {
  const uint16_t c = DRW_H_Pack(r, g, b);
  const int lv = level > 255 ? 255 : level;
  Each(t, x, y, w, h, [&](uint16_t* d, int cc, int rr) {
    // Pixels outside the pattern keep their old value; nothing is mixed.
    if (DRW_H_DitherCell(lv, cc, rr)) *d = c;
  });
  return 1;
}

int PRM_DrawRect_H(ImageH* t, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b,
                   uint32_t modeWord) {
  if (!t || !t->pixels) {
    DBG_Log(SJ("描画領域がありません\n"));
    return 0;
  }
  // The marker must never be read as a clip, so from here it is handled just like null.
  if (clip == DRW_NO_CLIP) clip = nullptr;
  if (w <= 0 || h <= 0) return 1;
  if (!ClipRect2(&x, &y, &w, &h, t->width, t->height, clip)) return 1;
  // The loops below index memory unchecked, so the clipped rectangle is tested against the target
  // once more, with sums in 64 bits.
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || (int64_t)x + w > t->width || (int64_t)y + h > t->height) return 1;
  // Must come before the switch, as the modes pack the channels or index tables with them.
  r = Byte(r), g = Byte(g), b = Byte(b);
  int level = 0;
  switch (PRM_ModeOf(modeWord, &level)) {
    case PRM_MODE_NOTHING:
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO: break;
    case DRW_MODE_ADD: PRM_DrawRect_H_Add(t, x, y, w, h, r, g, b); break;
    case DRW_MODE_SUB: PRM_DrawRect_H_Sub(t, x, y, w, h, r, g, b); break;
    case DRW_MODE_HARDLIGHT: PRM_DrawRect_H_HardLight(t, x, y, w, h, r, g, b); break;
    case DRW_MODE_ALPHA: PRM_DrawRect_H_Alpha(t, x, y, w, h, r, g, b, level); break;
    case DRW_MODE_DITHER: PRM_DrawRect_H_Dither(t, x, y, w, h, r, g, b, level); break;
    default: PRM_DrawRect_H_Fill(t, x, y, w, h, r, g, b); break;
  }
  return 1;
}
