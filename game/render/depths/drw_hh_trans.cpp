// Transitions of the one-to-one family onto 16-bit targets: soft wipes
// (23-28), blinds (29-34) and diamonds (35-40). The row weights come from
// the geometry below; drawn pixels are copies or 5-bit blends of the
// untoned source. Only blind 29 reads the plane (premultiplied over).
//
// The two-sided modes (27, 28, 33, 34) work on a left half of w / 2
// columns and a right half of as many columns ending at the right edge;
// for an odd width the middle column keeps the target.
#include <cstdlib>

#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/drw_hh.h"

namespace {

int Clamp(int64_t v, int64_t lo, int64_t hi) { return (int)(v < lo ? lo : (v > hi ? hi : v)); }
signed char Weight(int f) { return (signed char)(f >= 256 ? 32 : (f <= 0 ? 0 : f >> 3)); }
signed char Pick(bool drawn) { return drawn ? DRW_H_COPY : DRW_H_KEEP; }

// One position p of a one-sided wipe rising toward the end (23, 25): span
// n, travel `travel`.
signed char WipeBack(int L, int travel, int n, int p) {
  const int64_t E = (int64_t)(256 - L) * travel / 256;
  const int t = Clamp(255 - E, 0, 255), e = Clamp(E - 255, 0, n), end = Clamp(E, 0, n);
  if (p >= end) return DRW_H_COPY;
  if (p >= e) return Weight(t + p - e);
  return DRW_H_KEEP;
}
// From the start (24, 26).
signed char WipeFront(int L, int travel, int n, int p) {
  const int64_t E = (int64_t)L * travel >> 8;
  const int B = Clamp(255 - E, 0, 255), top = Clamp(E - 255, 0, n), bottom = Clamp(E, 0, n);
  if (p < top) return DRW_H_COPY;
  if (p < bottom) return Weight(256 - B - (p - top));
  return DRW_H_KEEP;
}

// Two-sided wipes: the weight of column c.
signed char WipeCentre(int mode, int L, int w, int c) {
  const int g = w / 2;
  const bool right = c >= w - g;
  if (!right && c >= g) return DRW_H_KEEP;  // the middle column of an odd width
  if (mode == 27) {
    const int64_t E = (int64_t)(256 - L) * 447 / 256;
    const int B = Clamp(127 - E, 0, 127), e = Clamp(E - 127, 0, g), end = Clamp(E, 0, g);
    if (!right) {
      if (c < e) return DRW_H_KEEP;
      if (c < end) return Weight(2 * B + 2 * (c - e));
      return DRW_H_COPY;
    }
    const int p = c - (w - g);
    if (p < g - end) return DRW_H_COPY;
    if (p < g - e) return Weight(2 * B + 2 * (end - e) - 2 * (p - (g - end)));
    return DRW_H_KEEP;
  }
  const int64_t E = (int64_t)L * 447 >> 8;
  const int t = Clamp(127 - E, 0, 127), e = Clamp(E - 127, 0, g), end = Clamp(E, 0, g);
  if (!right) {
    if (c < e) return DRW_H_COPY;
    if (c < end) return Weight(256 - 2 * t - 2 * (c - e));
    return DRW_H_KEEP;
  }
  if (c < w - end) return DRW_H_KEEP;
  if (c < w - e) return Weight(256 - 2 * t - 2 * (end - e) + 2 * (c - (w - end)));
  return DRW_H_COPY;
}

// One-sided blinds: position p of span n, bands of 16.
bool BlindBack(int L, int bands, int n, int p) {
  const int g = (int)((int64_t)(256 - L) * bands / 256);
  const int a0 = Clamp((int64_t)(g - 15) * 16, 0, n), a1 = Clamp((int64_t)g * 16, 0, n);
  if (p >= a1) return true;
  if (p >= a0) return (p & 15) >= g - (p >> 4);
  return false;
}
bool BlindFront(int L, int bands, int n, int p) {
  const int g = (int)((int64_t)L * bands >> 8);
  const int a0 = Clamp((int64_t)(g - 15) * 16, 0, n), a1 = Clamp((int64_t)g * 16, 0, n);
  if (p < a0) return true;
  if (p < a1) return (p & 15) < g - (p >> 4);
  return false;
}
// Two-sided blinds: the left half's rule, mirrored into the right half.
bool BlindCentre(int mode, int L, int w, int c) {
  const int g = w / 2;
  int k = c;
  if (c >= w - g)
    k = w - 1 - c;
  else if (c >= g)
    return false;  // the middle column of an odd width
  return mode == 33 ? BlindBack(L, 36, g, k) : BlindFront(L, 36, g, k);
}

}  // namespace

int DRW_H_TransRow(int mode, int level, int w, int h, int r, signed char* q) {
  const int L = level < 0 ? 0 : (level > 256 ? 256 : level);
  switch (mode) {
    case 23:
    case 24: {
      const signed char v = mode == 23 ? WipeBack(L, 735, h, r) : WipeFront(L, 735, h, r);
      for (int c = 0; c < w; c++) q[c] = v;
      break;
    }
    case 25:
    case 26:
      for (int c = 0; c < w; c++) q[c] = mode == 25 ? WipeBack(L, 895, w, c) : WipeFront(L, 895, w, c);
      break;
    case 27:
    case 28:
      for (int c = 0; c < w; c++) q[c] = WipeCentre(mode, L, w, c);
      break;
    case 29:
    case 30: {
      const signed char v = Pick(mode == 29 ? BlindBack(L, 46, h, r) : BlindFront(L, 46, h, r));
      for (int c = 0; c < w; c++) q[c] = v;
      break;
    }
    case 31:
    case 32:
      for (int c = 0; c < w; c++) q[c] = Pick(mode == 31 ? BlindBack(L, 56, w, c) : BlindFront(L, 56, w, c));
      break;
    case 33:
    case 34:
      for (int c = 0; c < w; c++) q[c] = Pick(BlindCentre(mode, L, w, c));
      break;
    default: {
      if (mode < 35 || mode > 40) {
        for (int c = 0; c < w; c++) q[c] = DRW_H_COPY;
        break;
      }
      const int k = (mode - 35) % 3, T = 64 >> k, half = T / 2;
      const int m = (L * (96 >> k) >> 8) - half;
      const signed char drawn = mode >= 38 ? (signed char)(L * L * 29 / 65536 + 2) : DRW_H_COPY;
      const int limit = std::abs(r % T - half) + m;
      for (int c = 0; c < w; c++) q[c] = std::abs(c % T - half) < limit ? drawn : DRW_H_KEEP;
      break;
    }
  }
  for (int c = 0; c < w; c++)
    if (q[c] != DRW_H_KEEP) return 1;
  return 0;
}

namespace {

// Each row of the rectangle through its weights; over(s, d, i) draws a
// copied pixel (plain copy, or the over for blind 29 on a plane).
template <class Copy>
void Apply(const DrawContext* ctx, Copy copy) {
  const DrwHWalk k = DRW_H_WalkOf(ctx);
  if (k.w <= 0 || k.h <= 0) return;
  signed char* q = (signed char*)malloc((size_t)k.w);
  if (!q) return;
  const bool byColumn = (ctx->mode >= 25 && ctx->mode <= 28) || (ctx->mode >= 31 && ctx->mode <= 34);
  int any = byColumn ? DRW_H_TransRow(ctx->mode, ctx->level, k.w, k.h, 0, q) : 1;
  for (int r = 0; r < k.h && any; r++) {
    if (!byColumn && !DRW_H_TransRow(ctx->mode, ctx->level, k.w, k.h, r, q)) continue;
    uint16_t* d = k.dst + r * k.dstRow;
    ptrdiff_t i = k.first + r * k.srcRow;
    for (int c = 0; c < k.w; c++, i += k.srcStep) {
      const int v = q[c];
      if (v == DRW_H_KEEP) continue;
      if (v == DRW_H_COPY)
        copy(d + c, i);
      else
        d[c] = DRW_H_Blend(k.src[i], d[c], v);
    }
  }
  free(q);
}

}  // namespace

int DRW_DrawBMP_HH_SoftWipe(const DrawContext* ctx) {
  const ImageH* s = (const ImageH*)ctx->src;
  Apply(ctx, [s](uint16_t* d, ptrdiff_t i) { *d = s->pixels[i]; });
  return 1;
}

int DRW_DrawBMP_HH_Diamond(const DrawContext* ctx) { return DRW_DrawBMP_HH_SoftWipe(ctx); }

int DRW_DrawBMP_HH_Blind(const DrawContext* ctx) {
  const ImageH* s = (const ImageH*)ctx->src;
  if (ctx->mode == 29 && DRW_H_KeyKind(ctx->key, s->alpha) == DRW_H_ALPHA) {
    Apply(ctx, [s](uint16_t* d, ptrdiff_t i) { *d = DRW_H_Over(s->pixels[i], *d, s->alpha[i]); });
    return 1;
  }
  return DRW_DrawBMP_HH_SoftWipe(ctx);
}
