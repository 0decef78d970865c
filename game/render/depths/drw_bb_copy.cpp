// Family BB: the plain and toned copies, and the remap of a picture with
// a palette of its own.
#include <cstring>

#include "game/render/depths/drw_bb.h"
#include "game/render/depths/drw_bb_walk.h"
#include "game/render/drw_blend.h"
#include "game/shell/img_palette.h"

namespace {

// One channel toned by a level, as a 5-bit cube coordinate.
inline int bb_Tone5(int v, int level) {
  // Shifting by 10 joins two steps, the division by 128 for the tone and the drop from 8 to 5
  // bits: v 200 at level 64 gives 12800 >> 10 = 12, just as 100 >> 3 does.
  if (level < 128) return (v * level) >> 10;
  // From 128 up the channel moves toward 255, never past it, so the result stays within 0..31: v
  // 200 at level 192 gives 27 + 200 = 227, then 28. Level 128 itself leaves v >> 3.
  return ((((255 - v) * (level - 128)) >> 7) + v) >> 3;
}

// Keeps the top five bits of each channel and ignores the highest byte: 0x00FF8040 gives 31, 16
// and 8, so entry 31744 + 512 + 8 = 32264.
inline int bb_Cube(uint32_t bgrx) {
  return g_PalCube[((bgrx >> 19) & 31) * 1024 + ((bgrx >> 11) & 31) * 32 + ((bgrx >> 3) & 31)];
}

// Expects a rectangle already clipped to both pictures. memmove lets the source and target bytes
// of one call overlap, as when a picture is copied onto itself.
void bb_Block(ImageB* dst, int x, int y, const ImageB* src, int sx, int sy, int w, int h) {
  uint8_t* d = dst->indices + (size_t)y * dst->width + x;
  const uint8_t* s = src->indices + (size_t)sy * src->width + sx;
  // When the rectangle spans the full width of both pictures its rows lie back to back, so one
  // move covers them all.
  if (w == dst->width && w == src->width) {
    memmove(d, s, (size_t)w * h);
    return;
  }
  for (int j = 0; j < h; j++, d += dst->width, s += src->width) memmove(d, s, (size_t)w);
}

}  // namespace

int DRW_DrawBMP_BB_Copy(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                        const ClipArea* clip, int toneR, int toneG, int toneB) {
  if (!DRW_BB_Check(dst, src)) return 0;
  if (!DRW_BB_Clip(dst, src, &x, &y, &sx, &sy, &w, &h, clip)) return 1;
  toneR = DRW_ToneLevel(toneR);
  toneG = DRW_ToneLevel(toneG);
  toneB = DRW_ToneLevel(toneB);
  if (DRW_ToneIsNeutral(toneR, toneG, toneB)) {
    // A key outside 0..255 excludes no pixel, so whole rows can be moved; a real key needs the
    // test at each pixel.
    if (!DRW_BB_KeyMatches(key)) bb_Block(dst, x, y, src, sx, sy, w, h);
    else DRW_BB_Walk(dst, x, y, src, sx, sy, w, h, key, [](uint8_t, uint8_t s) { return s; });
    return 1;
  }
  // A tone remaps the screen palette through the cube.
  if (!g_PalCube || !g_PaletteBGRX) return 1;
  // Toning the 256 palette entries once leaves one table read per pixel. The walk compares the key
  // with the picture's own index, before the remap.
  uint8_t remap[256];
  for (int i = 0; i < 256; i++) {
    const uint32_t c = g_PaletteBGRX[i];
    const int r5 = bb_Tone5((int)((c >> 16) & 255), toneR);
    const int g5 = bb_Tone5((int)((c >> 8) & 255), toneG);
    const int b5 = bb_Tone5((int)(c & 255), toneB);
    remap[i] = g_PalCube[r5 * 1024 + g5 * 32 + b5];
  }
  DRW_BB_Walk(dst, x, y, src, sx, sy, w, h, key, [&remap](uint8_t, uint8_t s) { return remap[s]; });
  return 1;
}

int DRW_DrawBMP_BB_Remap(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                         const ClipArea* clip, int toneR, int toneG, int toneB) {
  if (!DRW_BB_Check(dst, src)) return 0;
  if (!DRW_BB_Clip(dst, src, &x, &y, &sx, &sy, &w, &h, clip)) return 1;
  if (!DRW_ToneIsNeutral(DRW_ToneLevel(toneR), DRW_ToneLevel(toneG), DRW_ToneLevel(toneB))) return 1;
  // Without the cube or the picture's own palette there is nothing to map through; the call still
  // returns 1, since both pictures exist.
  if (!g_PalCube || !src->palette) return 1;
  uint8_t remap[256];
  for (int i = 0; i < 256; i++) remap[i] = (uint8_t)bb_Cube(src->palette[i]);
  DRW_BB_Walk(dst, x, y, src, sx, sy, w, h, key, [&remap](uint8_t, uint8_t s) { return remap[s]; });
  return 1;
}
