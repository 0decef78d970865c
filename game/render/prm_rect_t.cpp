// Rectangles onto 32-bit pictures: the 24-bit rectangle's modes on whole
// pixels. Byte 3 is the grey level of a grey fill, 0 for other fills and
// dither cells, and kept by the blending modes.
#include <cstring>

#include "game/render/drw_blend.h"
#include "game/render/prm.h"
#include "game/render/prm_rect_walk.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_util.h"
#include "platform/plt_text.h"

namespace {

// Draws a one-colour rectangle on pictures with four bytes per pixel. PRM_DrawRect_T checks the
// target, clips, limits the colour and selects a mode loop, which relies on that work and tests no
// bounds itself. Fill and Dither write whole pixels, while the other loops give the shared walk a
// rule for the three colour bytes, with a pixel size of 4 to step over the last one. The result is
// 0 only for a missing target and 1 otherwise, even when nothing was drawn.
inline uint8_t* PixelAt(ImageT* t, int x, int y) { return t->pixels + ((ptrdiff_t)y * t->width + x) * 4; }

}  // namespace

int PRM_DrawRect_T_Fill(ImageT* t, int x, int y, int w, int h, int r, int g, int b) {
  const size_t rowBytes = (size_t)w * 4;
  // A grey fill sets all four bytes alike, which is how byte 3 comes to hold the grey level. Other
  // colours take the pixel loop below and get 0 there.
  if (r == g && g == b) {
    // When the rectangle spans the full width its rows follow each other without a gap, so one
    // memset covers them all.
    if (w == t->width) {
      memset(PixelAt(t, x, y), r, rowBytes * h);
      return 1;
    }
    for (int j = 0; j < h; j++) memset(PixelAt(t, x, y + j), r, rowBytes);
    return 1;
  }
  const uint8_t px[4] = {(uint8_t)b, (uint8_t)g, (uint8_t)r, 0};
  for (int j = 0; j < h; j++) {
    uint8_t* d = PixelAt(t, x, y + j);
    for (int i = 0; i < w; i++, d += 4) memcpy(d, px, 4);
  }
  return 1;
}

int PRM_DrawRect_T_Add(ImageT* t, int x, int y, int w, int h, int r, int g, int b) {
  const uint8_t col[3] = {(uint8_t)b, (uint8_t)g, (uint8_t)r};
  // The vector routine and the per-byte rule share col, so they add the same amounts. It has three
  // entries only, so k must stay within 0..2.
  PRM_EachColourByteFast<4>(
      t->pixels, t->width, x, y, w, h, [&col](uint8_t* d, size_t n) { return DRW_VecRectAdd(d, n, 4, col); },
      [&col](uint8_t d, int k) { return DRW_BlendAdd(d, col[k]); });
  return 1;
}

int PRM_DrawRect_T_Sub(ImageT* t, int x, int y, int w, int h, int r, int g, int b) {
  const uint8_t col[3] = {(uint8_t)b, (uint8_t)g, (uint8_t)r};
  PRM_EachColourByte<4>(t->pixels, t->width, x, y, w, h, [&col](uint8_t d, int k) { return DRW_BlendSub(d, col[k]); });
  return 1;
}

int PRM_DrawRect_T_HardLight(ImageT* t, int x, int y, int w, int h, int r, int g, int b) {
  // Rows are in blue, green, red order to match k, the byte's place in the pixel.
  const uint8_t* tone[3] = {g_ToneTable[b], g_ToneTable[g], g_ToneTable[r]};
  PRM_EachColourByte<4>(t->pixels, t->width, x, y, w, h, [&tone](uint8_t d, int k) { return tone[k][d]; });
  return 1;
}

int PRM_DrawRect_T_Alpha(ImageT* t, int x, int y, int w, int h, int r, int g, int b, int level) {
  level = DRW_LevelAlpha(level);
  if (level == 0) return 1;
  // Full level goes through the fill, so byte 3 is overwritten here, with the grey level or 0,
  // whereas lower levels keep it.
  if (level == 256) return PRM_DrawRect_T_Fill(t, x, y, w, h, r, g, b);
  // One table per colour byte for the call: table[v] = A[256 - l][v] + A[l][C].
  uint8_t table[3][256];
  // Same order as the bytes of a pixel, so table[k] serves byte k. The 768 entries are worked out
  // once, and the per-byte rule then needs a single lookup with no addition.
  const int col[3] = {b, g, r};
  for (int k = 0; k < 3; k++)
    for (int v = 0; v < 256; v++)
      table[k][v] = (uint8_t)(g_AlphaMulTable[256 - level][v] + g_AlphaMulTable[level][col[k]]);
  // The vector path: the colour terms A[l][C] plus A[256 - l][d], as the table holds.
  const uint8_t terms[3] = {g_AlphaMulTable[level][b], g_AlphaMulTable[level][g], g_AlphaMulTable[level][r]};
  PRM_EachColourByteFast<4>(
      t->pixels, t->width, x, y, w, h,
      [&terms, level](uint8_t* d, size_t n) { return DRW_VecRectAlpha(d, n, 4, terms, 256 - level); },
      [&table](uint8_t d, int k) { return table[k][d]; });
  return 1;
}

int PRM_DrawRect_T_Dither(ImageT* t, int x, int y, int w, int h, int r, int g, int b, int level) {
  level = DRW_LevelAlpha(level);
  if (level == 0) return 1;
  // A grey colour at full level therefore leaves its grey level in byte 3, while the cells drawn
  // below leave 0.
  if (level == 256) return PRM_DrawRect_T_Fill(t, x, y, w, h, r, g, b);
  const uint8_t px[4] = {(uint8_t)b, (uint8_t)g, (uint8_t)r, 0};
  for (int j = 0; j < h; j++) {
    // Row j takes nibble j & 3 of the mask, counted from the top: for j = 5 the shift is 12 - 4 =
    // 8, the second nibble. The pattern starts at the clipped corner, so it repeats every four
    // rows from there.
    const uint32_t flags = g_NibbleBytes[(g_DitherMasks[level >> 4] >> (12 - 4 * (j & 3))) & 15];
    uint8_t* d = PixelAt(t, x, y + j);
    for (int i = 0; i < w; i++, d += 4)
      if ((flags >> (8 * (i & 3))) & 0xFF) memcpy(d, px, 4);
  }
  return 1;
}

int PRM_DrawRect_T(ImageT* target, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b,
                   uint32_t modeWord) {
  if (!target || !target->pixels) {
    DBG_Log(SJ("描画領域がありません\n"));
    return 0;
  }
  // Declared at function level because clip may point to it until the clipping below is done.
  ClipArea whole = {0, 0, target->width, target->height};
  if (clip == DRW_NO_CLIP) clip = &whole;  // read as the whole target
  if (w <= 0 || h <= 0) return 1;
  if (!ClipRect2(&x, &y, &w, &h, target->width, target->height, clip)) return 1;
  // PixelAt and the loops do no checks, so a rectangle that still reaches outside the picture is
  // dropped whole. The 64-bit sums keep x + w and y + h from overflowing.
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || (int64_t)x + w > target->width || (int64_t)y + h > target->height)
    return 1;
  // Needed before the switch: HardLight and Alpha use the channels as table indexes.
  r = SYS_Clamp(0, r, 255);
  g = SYS_Clamp(0, g, 255);
  b = SYS_Clamp(0, b, 255);
  int level;
  const int mode = PRM_ModeOf(modeWord, &level);
  if (mode == PRM_MODE_NOTHING) return 1;
  switch (mode) {
    case DRW_MODE_ADD: PRM_DrawRect_T_Add(target, x, y, w, h, r, g, b); break;
    case DRW_MODE_SUB: PRM_DrawRect_T_Sub(target, x, y, w, h, r, g, b); break;
    case DRW_MODE_HARDLIGHT: PRM_DrawRect_T_HardLight(target, x, y, w, h, r, g, b); break;
    // Only Alpha and Dither take the level; the other loops work from the colour alone.
    case DRW_MODE_ALPHA: PRM_DrawRect_T_Alpha(target, x, y, w, h, r, g, b, level); break;
    case DRW_MODE_DITHER: PRM_DrawRect_T_Dither(target, x, y, w, h, r, g, b, level); break;
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO: break;  // no loop: nothing drawn
    default: PRM_DrawRect_T_Fill(target, x, y, w, h, r, g, b); break;
  }
  return 1;
}
