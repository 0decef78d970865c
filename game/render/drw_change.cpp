// Format changes of whole pictures: the slot conversion after a change of
// working depth, and the frame into the 8-bit screen on a 256-colour
// desktop. Both records have the destination's size; pixels are walked in
// memory order.
#include "game/render/drw_change.h"
#include "game/shell/dbg.h"
#include "game/shell/img_palette.h"
#include "platform/plt_text.h"

// Rewrites a picture's pixels in another depth by running one index over both buffers, with no row
// step. Each converter first passes its two pixel pointers through the shared check, then takes
// the pixel count from the destination alone, so the source must hold at least that many. The
// check looks at the buffers, not the records, which must exist before a call.
static int drw_ChangeCheck(const void* dst, const void* src, const char* name) {
  if (!dst) {
    DBG_Log(SJ("描画領域がありません[%s]\n"), name);
    return 0;
  }
  if (!src) {
    DBG_Log(SJ("画像領域がありません[%s]\n"), name);
    return 0;
  }
  return 1;
}

// Widening each side first keeps the product from overflowing an int. A zero or negative side
// gives 0, so the loop is skipped and the converter still returns 1.
static size_t drw_Count(int w, int h) { return w > 0 && h > 0 ? (size_t)w * (size_t)h : 0; }

// Cube index of a colour: 5 bits of red, green and blue.
static inline uint32_t drw_CubeIndex(const uint8_t* bgr) {
  // For example blue 0, green 128, red 255 gives (31 << 10) | (16 << 5) | 0 = 32256; the largest
  // index is 32767.
  return ((uint32_t)(bgr[2] >> 3) << 10) | ((uint32_t)(bgr[1] >> 3) << 5) | (uint32_t)(bgr[0] >> 3);
}

int DRW_ChangeBMP_H2B(ImageB* dst, ImageH* src) {
  if (!drw_ChangeCheck(dst->indices, src->pixels, "DRW_ChangeBMP_H2B")) return 0;
  // Unlike a missing buffer, a missing cube returns 0 without a log message; the destination keeps
  // its contents.
  if (!g_PalCube) return 0;
  size_t n = drw_Count(dst->width, dst->height);
  // The unused top bit of a word stays out of the cube's 32768 entries.
  for (size_t i = 0; i < n; i++) dst->indices[i] = g_PalCube[src->pixels[i] & 0x7FFF];
  return 1;
}

int DRW_ChangeBMP_H2F(ImageF* dst, ImageH* src) {
  if (!drw_ChangeCheck(dst->pixels, src->pixels, "DRW_ChangeBMP_H2F")) return 0;
  size_t n = drw_Count(dst->width, dst->height);
  uint8_t* d = dst->pixels;
  for (size_t i = 0; i < n; i++, d += 3) {
    // No mask here, unlike the cube lookup: the table needs an entry for each of the 65536 words.
    uint32_t c = g_HighToTrueTable[src->pixels[i]];
    d[0] = (uint8_t)c;
    d[1] = (uint8_t)(c >> 8);
    d[2] = (uint8_t)(c >> 16);
  }
  return 1;
}

int DRW_ChangeBMP_H2T(ImageT* dst, ImageH* src, int copyAlpha) {
  if (!drw_ChangeCheck(dst->pixels, src->pixels, "DRW_ChangeBMP_H2T")) return 0;
  size_t n = drw_Count(dst->width, dst->height);
  // Null stands for both cases, alpha not wanted and a source without a plane; the fourth byte
  // then becomes 0.
  const uint8_t* alpha = copyAlpha ? src->alpha : nullptr;
  uint8_t* d = dst->pixels;
  for (size_t i = 0; i < n; i++, d += 4) {
    uint32_t c = g_HighToTrueTable[src->pixels[i]];
    d[0] = (uint8_t)c;
    d[1] = (uint8_t)(c >> 8);
    d[2] = (uint8_t)(c >> 16);
    d[3] = alpha ? alpha[i] : 0;
  }
  return 1;
}

int DRW_ChangeBMP_F2B(ImageB* dst, ImageF* src) {
  if (!drw_ChangeCheck(dst->indices, src->pixels, "DRW_ChangeBMP_F2B")) return 0;
  if (!g_PalCube) return 0;
  size_t n = drw_Count(dst->width, dst->height);
  const uint8_t* s = src->pixels;
  for (size_t i = 0; i < n; i++, s += 3) dst->indices[i] = g_PalCube[drw_CubeIndex(s)];
  return 1;
}

int DRW_ChangeBMP_F2H(ImageH* dst, ImageF* src) {
  if (!drw_ChangeCheck(dst->pixels, src->pixels, "DRW_ChangeBMP_F2H")) return 0;
  size_t n = drw_Count(dst->width, dst->height);
  const uint8_t* s = src->pixels;
  // The results are simply ORed, so each table entry must already sit in its own field of the
  // word.
  for (size_t i = 0; i < n; i++, s += 3) dst->pixels[i] = (uint16_t)(g_PackR16[s[2]] | g_PackG16[s[1]] | g_PackB16[s[0]]);
  return 1;
}

int DRW_ChangeBMP_F2T(ImageT* dst, ImageF* src) {
  if (!drw_ChangeCheck(dst->pixels, src->pixels, "DRW_ChangeBMP_F2T")) return 0;
  size_t n = drw_Count(dst->width, dst->height);
  const uint8_t* s = src->pixels;
  uint8_t* d = dst->pixels;
  for (size_t i = 0; i < n; i++, s += 3, d += 4) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = 0;
  }
  return 1;
}

int DRW_ChangeBMP_T2B(ImageB* dst, ImageT* src) {
  if (!drw_ChangeCheck(dst->indices, src->pixels, "DRW_ChangeBMP_T2B")) return 0;
  if (!g_PalCube) return 0;
  size_t n = drw_Count(dst->width, dst->height);
  const uint8_t* s = src->pixels;
  // The fourth byte is stepped over: the colour is looked up as stored, without being divided by
  // alpha.
  for (size_t i = 0; i < n; i++, s += 4) dst->indices[i] = g_PalCube[drw_CubeIndex(s)];
  return 1;
}

int DRW_ChangeBMP_T2H(ImageH* dst, ImageT* src, int copyAlpha) {
  if (!drw_ChangeCheck(dst->pixels, src->pixels, "DRW_ChangeBMP_T2H")) return 0;
  size_t n = drw_Count(dst->width, dst->height);
  // A destination without an alpha plane has nowhere to take the bytes.
  uint8_t* alpha = copyAlpha ? dst->alpha : nullptr;
  const uint8_t* s = src->pixels;
  for (size_t i = 0; i < n; i++, s += 4) {
    dst->pixels[i] = (uint16_t)(g_PackR16[s[2]] | g_PackG16[s[1]] | g_PackB16[s[0]]);
    // When alpha is not copied, an existing plane keeps its old contents and is not cleared.
    if (alpha) alpha[i] = s[3];
  }
  return 1;
}

int DRW_ChangeBMP_T2F(ImageF* dst, ImageT* src) {
  if (!drw_ChangeCheck(dst->pixels, src->pixels, "DRW_ChangeBMP_T2F")) return 0;
  size_t n = drw_Count(dst->width, dst->height);
  const uint8_t* s = src->pixels;
  uint8_t* d = dst->pixels;
  for (size_t i = 0; i < n; i++, s += 4, d += 3) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  }
  return 1;
}
