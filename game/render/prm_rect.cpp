// Rectangles onto 24-bit pictures: the dispatcher and its mode loops.
#include <cstring>

#include "game/render/drw_blend.h"
#include "game/render/prm.h"
#include "game/render/prm_rect_walk.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_util.h"
#include "platform/plt_text.h"

namespace {

// Fills or blends a rectangle of one colour. PRM_DrawRect_F rejects a missing target, clips the
// rectangle, limits the colour to 0..255 and picks a loop by mode; the loops then address the
// pixels through PixelAt or hand a per-byte rule to the shared rectangle walk. They do no bounds
// tests, so they rely on a rectangle that is non-empty and lies inside the picture. Colours are
// stored blue, green, red, and the Alpha and Dither loops pass full level on to the plain fill.
inline uint8_t* PixelAt(ImageF* t, int x, int y) { return t->pixels + ((ptrdiff_t)y * t->width + x) * 3; }

}  // namespace

int PRM_DrawRect_F_Fill(ImageF* t, int x, int y, int w, int h, int r, int g, int b) {
  const size_t rowBytes = (size_t)w * 3;
  // With three equal channels every byte of the area is the same, so memset can do the work
  // whatever the byte order.
  if (r == g && g == b) {
    if (w == t->width) {
      memset(PixelAt(t, x, y), r, rowBytes * h);  // whole rows: one block
      return 1;
    }
    for (int j = 0; j < h; j++) memset(PixelAt(t, x, y + j), r, rowBytes);
    return 1;
  }
  // The first row pixel by pixel, doubling the written part; the other rows
  // are copies of it.
  uint8_t* first = PixelAt(t, x, y);
  first[0] = (uint8_t)b;
  first[1] = (uint8_t)g;
  first[2] = (uint8_t)r;
  // Each pass copies at most what is already written, so source and destination never overlap. For
  // five pixels, 15 bytes, done goes 3, 6, 12, 15.
  for (size_t done = 3; done < rowBytes;) {
    size_t n = done < rowBytes - done ? done : rowBytes - done;
    memcpy(first + done, first, n);
    done += n;
  }
  for (int j = 1; j < h; j++) memcpy(PixelAt(t, x, y + j), first, rowBytes);
  return 1;
}

int PRM_DrawRect_F_Add(ImageF* t, int x, int y, int w, int h, int r, int g, int b) {
  if (r == 0 && g == 0 && b == 0) return 1;  // would change nothing
  const uint8_t col[3] = {(uint8_t)b, (uint8_t)g, (uint8_t)r};
  // Both functions take their colour from the same col, so a byte gets the same term whether the
  // vector routine or the per-byte rule handles it. The 3 is the pixel size in bytes.
  PRM_EachColourByteFast<3>(
      t->pixels, t->width, x, y, w, h, [&col](uint8_t* d, size_t n) { return DRW_VecRectAdd(d, n, 3, col); },
      [&col](uint8_t d, int k) { return DRW_BlendAdd(d, col[k]); });
  return 1;
}

int PRM_DrawRect_F_Sub(ImageF* t, int x, int y, int w, int h, int r, int g, int b) {
  if (r == 0 && g == 0 && b == 0) return 1;  // would change nothing
  const uint8_t col[3] = {(uint8_t)b, (uint8_t)g, (uint8_t)r};
  PRM_EachColourByte<3>(t->pixels, t->width, x, y, w, h, [&col](uint8_t d, int k) { return DRW_BlendSub(d, col[k]); });
  return 1;
}

int PRM_DrawRect_F_HardLight(ImageF* t, int x, int y, int w, int h, int r, int g, int b) {
  // One tone row per channel, in the byte order of the pixel, so k selects the row and the old
  // byte the entry.
  const uint8_t* tone[3] = {g_ToneTable[b], g_ToneTable[g], g_ToneTable[r]};
  PRM_EachColourByte<3>(t->pixels, t->width, x, y, w, h, [&tone](uint8_t d, int k) { return tone[k][d]; });
  return 1;
}

int PRM_DrawRect_F_Alpha(ImageF* t, int x, int y, int w, int h, int r, int g, int b, int level) {
  level = DRW_LevelAlpha(level);
  if (level == 0) return 1;
  // At full level the old pixels no longer count, so the fill replaces the reading and blending.
  if (level == 256) return PRM_DrawRect_F_Fill(t, x, y, w, h, r, g, b);
  // The colour terms once per call.
  const uint8_t col[3] = {g_AlphaMulTable[level][b], g_AlphaMulTable[level][g], g_AlphaMulTable[level][r]};
  const uint8_t* ad = g_AlphaMulTable[256 - level];
  PRM_EachColourByteFast<3>(
      t->pixels, t->width, x, y, w, h, [&col, level](uint8_t* d, size_t n) { return DRW_VecRectAlpha(d, n, 3, col, 256 - level); },
      [&col, ad](uint8_t d, int k) { return (uint8_t)(col[k] + ad[d]); });
  return 1;
}

int PRM_DrawRect_F_Dither(ImageF* t, int x, int y, int w, int h, int r, int g, int b, int level) {
  level = DRW_LevelAlpha(level);
  if (level == 0) return 1;
  if (level == 256) return PRM_DrawRect_F_Fill(t, x, y, w, h, r, g, b);
  for (int j = 0; j < h; j++) {
    // Each mask holds a 4 by 4 cell, one nibble per row with the top nibble first: j = 0 shifts by
    // 12, j = 3 by 0. Sixteen neighbouring levels share a mask, so 96 to 111 all use entry 6. The
    // nibble is then widened to four bytes, one per column.
    const uint32_t flags = g_NibbleBytes[(g_DitherMasks[level >> 4] >> (12 - 4 * (j & 3))) & 15];
    uint8_t* d = PixelAt(t, x, y + j);
    for (int i = 0; i < w; i++, d += 3) {
      // Columns repeat every four pixels, counted from the left edge of the clipped rectangle. A
      // zero byte leaves the pixel as it was.
      if (!((flags >> (8 * (i & 3))) & 0xFF)) continue;
      d[0] = (uint8_t)b;
      d[1] = (uint8_t)g;
      d[2] = (uint8_t)r;
    }
  }
  return 1;
}

int PRM_DrawRect_F(ImageF* target, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b,
                   uint32_t modeWord) {
  if (!target || !target->pixels) {
    DBG_Log(SJ("描画領域がありません[PRM_DrawRect_F]\n"));
    return 0;
  }
  // No clipping is not accepted here: it is read as the whole target.
  ClipArea whole = {0, 0, target->width, target->height};
  if (clip == DRW_NO_CLIP) clip = &whole;
  if (w <= 0 || h <= 0) return 1;
  if (!ClipRect2(&x, &y, &w, &h, target->width, target->height, clip)) return 1;
  // The loops trust these values, so they are tested again after clipping. The sums are made in 64
  // bits so that a large x + w cannot wrap and pass.
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || (int64_t)x + w > target->width || (int64_t)y + h > target->height)
    return 1;
  // The channels index the tone and alpha tables further down, so they must be bytes before a loop
  // is chosen.
  r = SYS_Clamp(0, r, 255);
  g = SYS_Clamp(0, g, 255);
  b = SYS_Clamp(0, b, 255);
  int level;
  const int mode = PRM_ModeOf(modeWord, &level);
  if (mode == PRM_MODE_NOTHING) return 1;
  switch (mode) {
    // The comma drops the loop's own result; the dispatcher reports 1 for any valid target.
    case DRW_MODE_ADD: return PRM_DrawRect_F_Add(target, x, y, w, h, r, g, b), 1;
    case DRW_MODE_SUB: return PRM_DrawRect_F_Sub(target, x, y, w, h, r, g, b), 1;
    case DRW_MODE_HARDLIGHT: return PRM_DrawRect_F_HardLight(target, x, y, w, h, r, g, b), 1;
    case DRW_MODE_ALPHA: return PRM_DrawRect_F_Alpha(target, x, y, w, h, r, g, b, level), 1;
    case DRW_MODE_DITHER: return PRM_DrawRect_F_Dither(target, x, y, w, h, r, g, b, level), 1;
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO: return 1;  // no loop: nothing drawn
    default: return PRM_DrawRect_F_Fill(target, x, y, w, h, r, g, b), 1;
  }
}
