// Pixel rules of the families that draw onto 16-bit targets (X1R5G5B5 in a
// u16: red bits 10-14, green 5-9, blue 0-4). Shared by the bitmap, scaled,
// quad, two-image and primitive families onto 16-bit targets, whatever the
// source format.
//
// Conventions kept by every rule here:
// - bit 15 is never written: sums and complements are masked to 0x7FFF;
// - every sum that can leave a field (the over, the partial-alpha blends,
//   the two-image mixture) saturates each field at 31 instead of carrying
//   into its neighbour, so pictures whose colours are not premultiplied
//   (8-bit pictures read through a plane) stay inside their fields;
// - weights are 5-bit (0..32): the callers limit levels to 0..256 first.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/render/render.h"

// ---- fields -------------------------------------------------------------------

constexpr uint32_t DRW_H_MASK_R = 0x7C00;
constexpr uint32_t DRW_H_MASK_G = 0x03E0;
constexpr uint32_t DRW_H_MASK_B = 0x001F;
constexpr uint32_t DRW_H_MASK_RB = 0x7C1F;
constexpr uint32_t DRW_H_MASK_RGB = 0x7FFF;

inline int DRW_H_R(uint32_t p) { return (int)((p >> 10) & 31); }
inline int DRW_H_G(uint32_t p) { return (int)((p >> 5) & 31); }
inline int DRW_H_B(uint32_t p) { return (int)(p & 31); }
inline uint16_t DRW_H_Fields(int r, int g, int b) { return (uint16_t)((r << 10) | (g << 5) | b); }
inline int DRW_H_Sat(int v) { return v > 31 ? 31 : (v < 0 ? 0 : v); }
// A colour of three 8-bit channels (limited to 0..255 first by the caller).
inline uint16_t DRW_H_Pack(int r, int g, int b) {
  return (uint16_t)(g_PackR16[r & 255] | g_PackG16[g & 255] | g_PackB16[b & 255]);
}

// ---- blends ---------------------------------------------------------------------

// 5-bit blend: source weight a, target weight b (a + b <= 32).
inline uint16_t DRW_H_Blend(uint32_t s, uint32_t d, int a, int b) {
  return (uint16_t)(((((s & DRW_H_MASK_G) * (uint32_t)a + (d & DRW_H_MASK_G) * (uint32_t)b) >> 5) & DRW_H_MASK_G) |
                    ((((s & DRW_H_MASK_RB) * (uint32_t)a + (d & DRW_H_MASK_RB) * (uint32_t)b) >> 5) & DRW_H_MASK_RB));
}
inline uint16_t DRW_H_Blend(uint32_t s, uint32_t d, int a) { return DRW_H_Blend(s, d, a, 32 - a); }
// Two neighbouring pixels in one word (the left pixel in the low half).
inline uint32_t DRW_H_Blend2(uint32_t s, uint32_t d, int a) {
  const uint32_t A = 0x7C1F03E0u, B = 0x03E07C1Fu, b = (uint32_t)(32 - a);
  return ((((s >> 5) & (A >> 5)) * (uint32_t)a + ((d >> 5) & (A >> 5)) * b) & A) |
         ((((s & B) * (uint32_t)a + (d & B) * b) >> 5) & B);
}
// Per-field (d * kd + s * ks) >> 5, each field saturated at 31.
inline uint16_t DRW_H_Mix(uint32_t s, uint32_t d, int ks, int kd) {
  return DRW_H_Fields(DRW_H_Sat((DRW_H_R(d) * kd + DRW_H_R(s) * ks) >> 5),
                      DRW_H_Sat((DRW_H_G(d) * kd + DRW_H_G(s) * ks) >> 5),
                      DRW_H_Sat((DRW_H_B(d) * kd + DRW_H_B(s) * ks) >> 5));
}
// The target scaled by k / 32, plus c, each field saturated at 31.
inline uint16_t DRW_H_ScaledPlus(uint32_t d, int k, uint32_t c) {
  return DRW_H_Fields(DRW_H_Sat(((DRW_H_R(d) * k) >> 5) + DRW_H_R(c)), DRW_H_Sat(((DRW_H_G(d) * k) >> 5) + DRW_H_G(c)),
                      DRW_H_Sat(((DRW_H_B(d) * k) >> 5) + DRW_H_B(c)));
}

// Saturating add: the lowest bit of red and of green of both operands is
// dropped, a field that overflows becomes 31; bit 15 is not kept.
inline uint16_t DRW_H_Add(uint32_t s, uint32_t d) {
  const uint32_t C = 0x8420;
  const uint32_t t = (s & ~C & 0xFFFF) + (d & ~C & 0xFFFF);
  return (uint16_t)((t | ((t & C) - ((t & C) >> 5))) & DRW_H_MASK_RGB);
}
// Clamped subtract, field by field.
inline uint16_t DRW_H_Sub(uint32_t s, uint32_t d) {
  uint32_t out = 0;
  const uint32_t masks[3] = {DRW_H_MASK_R, DRW_H_MASK_G, DRW_H_MASK_B};
  for (uint32_t F : masks) {
    const uint32_t dv = d & F, sv = s & F;
    out |= dv > sv ? dv - sv : 0;
  }
  return (uint16_t)out;
}
inline uint16_t DRW_H_Nega(uint32_t s) { return (uint16_t)(~s & DRW_H_MASK_RGB); }
// Hard light: each target channel toned by the source channel as level
// (bit 15 of either word is not read).
inline uint16_t DRW_H_HardLight(uint32_t s, uint32_t d) {
  const uint32_t s8 = g_HighToTrueTable[s & 0x7FFF], d8 = g_HighToTrueTable[d & 0x7FFF];
  const int r = g_ToneTable[(s8 >> 16) & 255][(d8 >> 16) & 255];
  const int g = g_ToneTable[(s8 >> 8) & 255][(d8 >> 8) & 255];
  const int b = g_ToneTable[s8 & 255][d8 & 255];
  return (uint16_t)(g_PackR16[r] | g_PackG16[g] | g_PackB16[b]);
}
// Hard light of a partly covering pixel: the level of each channel runs
// from 128 (no change) at alpha 0 toward the colour c8 (an 8-bit channel
// triple 0x00RRGGBB) at full alpha.
inline uint16_t DRW_H_HardLightPartial(uint32_t c8, int alpha, uint32_t d) {
  const uint32_t d8 = g_HighToTrueTable[d & 0x7FFF];
  const int half = (256 - alpha) >> 1;
  const int lr = g_AlphaMulTable[alpha][(c8 >> 16) & 255] + half;
  const int lg = g_AlphaMulTable[alpha][(c8 >> 8) & 255] + half;
  const int lb = g_AlphaMulTable[alpha][c8 & 255] + half;
  const int r = g_ToneTable[lr][(d8 >> 16) & 255];
  const int g = g_ToneTable[lg][(d8 >> 8) & 255];
  const int b = g_ToneTable[lb][d8 & 255];
  return (uint16_t)(g_PackR16[r] | g_PackG16[g] | g_PackB16[b]);
}

// ---- premultiplied sources (alpha plane; α5 = α >> 3) -----------------------------

// Over: α 0 leaves d, α 255 writes s, otherwise d * (31 - α5) / 32 + s.
inline uint16_t DRW_H_Over(uint32_t s, uint32_t d, int alpha) {
  if (alpha == 0) return (uint16_t)d;
  if (alpha == 255) return (uint16_t)s;
  return DRW_H_ScaledPlus(d, 31 - (alpha >> 3), s);
}
// The over formula itself, whatever α (α 0 keeps 31/32 of d plus s).
inline uint16_t DRW_H_OverFormula(uint32_t s, uint32_t d, int alpha) {
  return DRW_H_ScaledPlus(d, 31 - (alpha >> 3), s);
}
// The colour before premultiplication, field by field.
inline uint16_t DRW_H_Unpremul(uint32_t s, int alpha) {
  const int q = (alpha >> 3) + 1;
  return DRW_H_Fields(DRW_H_Sat(DRW_H_R(s) * 32 / q), DRW_H_Sat(DRW_H_G(s) * 32 / q), DRW_H_Sat(DRW_H_B(s) * 32 / q));
}
// A colour premultiplied again by α5 / 32.
inline uint16_t DRW_H_Remul(uint32_t t, int alpha) {
  const uint32_t a = (uint32_t)(alpha >> 3);
  return (uint16_t)((((t & DRW_H_MASK_RB) * a >> 5) & DRW_H_MASK_RB) | (((t & DRW_H_MASK_G) * a >> 5) & DRW_H_MASK_G));
}

// ---- dither cells ------------------------------------------------------------------

// Whether cell (c, r) of the clipped rectangle is drawn at level 0..255.
inline bool DRW_H_DitherCell(int level, int c, int r) {
  const uint32_t nib = ((uint32_t)g_DitherMasks[level >> 4] >> (12 - 4 * (r & 3))) & 15;
  return ((g_NibbleBytes[nib] >> (8 * (c & 3))) & 0xFF) != 0;
}

// ---- keys and tone --------------------------------------------------------------------

// How a one-to-one draw treats its source's pixels.
enum DrwHKeyKind { DRW_H_OPAQUE, DRW_H_ALPHA, DRW_H_COLOURKEY };
// Key -1, and -2 without a plane, draw every pixel; -2 with a plane reads
// it; anything else is a colour key (only 0..65535 can match).
inline DrwHKeyKind DRW_H_KeyKind(int key, const uint8_t* alpha) {
  if (key == DRW_KEY_OPAQUE) return DRW_H_OPAQUE;
  if (key == DRW_KEY_ALPHA) return alpha ? DRW_H_ALPHA : DRW_H_OPAQUE;
  return DRW_H_COLOURKEY;
}
// Whether a 16-bit word is the colour key.
inline bool DRW_H_IsKey(int key, uint32_t word) { return key >= 0 && key <= 0xFFFF && (uint32_t)key == word; }

// ---- the rectangle walk ----------------------------------------------------------------

// A one-to-one walk over the clipped rectangle of a context: target row
// starts, source index of the first pixel of each row and the column step
// (mirror reads right to left, flip takes rows upward).
struct DrwHWalk {
  uint16_t* dst;          // target pixel (x, y)
  ptrdiff_t dstRow;       // target width
  const uint16_t* src;    // source pixels
  const uint8_t* alpha;   // source plane or null
  ptrdiff_t first;        // source index of the rectangle's first pixel
  ptrdiff_t srcRow;       // index step between rows (±source width)
  ptrdiff_t srcStep;      // index step between columns (±1)
  int w, h;
};
inline DrwHWalk DRW_H_WalkOf(const DrawContext* ctx) {
  const ImageH* d = (const ImageH*)ctx->dst;
  const ImageH* s = (const ImageH*)ctx->src;
  DrwHWalk k;
  k.dst = d->pixels + (ptrdiff_t)ctx->y * d->width + ctx->x;
  k.dstRow = d->width;
  k.src = s->pixels;
  k.alpha = s->alpha;
  k.first = DRW_SrcStart(ctx);
  k.srcRow = (ctx->flags & DRW_FLAG_FLIP) ? -(ptrdiff_t)s->width : (ptrdiff_t)s->width;
  k.srcStep = (ctx->flags & DRW_FLAG_MIRROR) ? -1 : 1;
  k.w = ctx->w;
  k.h = ctx->h;
  return k;
}
// The tone table of a context, or null for a neutral tone.
inline const uint16_t* DRW_H_ToneOf(const DrawContext* ctx) {
  if (ctx->toneR == 128 && ctx->toneG == 128 && ctx->toneB == 128) return nullptr;
  return DRW_GetToneTable_H(ctx->toneR, ctx->toneG, ctx->toneB);
}
// Calls px(d, i, c, r) for every pixel of the walk: d the target pixel, i
// the source index, (c, r) the column and row in the rectangle.
template <class Px>
inline void DRW_H_Each(const DrwHWalk& k, Px px) {
  for (int r = 0; r < k.h; r++) {
    uint16_t* d = k.dst + r * k.dstRow;
    ptrdiff_t i = k.first + r * k.srcRow;
    for (int c = 0; c < k.w; c++, i += k.srcStep) px(d + c, i, c, r);
  }
}
// Calls pair(d, i, c) for the pixel pairs (0, 1), (2, 3), ... of every
// row and one(d, i) for the odd last pixel of a row: i is the source index
// of the pair's first pixel (the second is i + srcStep).
template <class Pair, class One>
inline void DRW_H_EachPair(const DrwHWalk& k, Pair pair, One one) {
  for (int r = 0; r < k.h; r++) {
    uint16_t* d = k.dst + r * k.dstRow;
    ptrdiff_t i = k.first + r * k.srcRow;
    int c = 0;
    for (; c + 2 <= k.w; c += 2, i += 2 * k.srcStep) pair(d + c, i);
    if (c < k.w) one(d + c, i);
  }
}
