// Span loops of the polygons onto 16-bit targets: flat spans of one colour
// and per-corner spans whose channels step by quotient and remainder.
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/prm_h.h"
#include "game/render/prm.h"

namespace {

// Row points at column 0, left is inclusive and right exclusive. An untouched row, with left
// INT32_MAX and right INT32_MIN, gives an empty loop, so no separate test is needed. The clip must
// lie within the target.
template <class Px>
void Span(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, Px px) {
  const int32_t a = left > clip->left ? left : clip->left;
  const int32_t e = right < clip->right ? right : clip->right;
  for (int32_t x = a; x < e; x++) px(row + x);
}

inline int Byte(int64_t v) { return (int)(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

void PRM_SpanF_H_Fill(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b) {
  const uint16_t c = DRW_H_Pack(r, g, b);
  Span(row, left, right, clip, [c](uint16_t* d) { *d = c; });
}

void PRM_SpanF_H_Alpha(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b,
                       int level) {
  const uint16_t c = DRW_H_Pack(r * level >> 8, g * level >> 8, b * level >> 8);
  // The same split as in PRM_DrawRect_H_Alpha; keep the two alike so that rectangles and polygons
  // blend equally.
  const int k = 32 - (level >> 3);
  Span(row, left, right, clip, [c, k](uint16_t* d) { *d = DRW_H_ScaledPlus(*d, k, c); });
}

void PRM_SpanF_H_Add(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b) {
  const uint16_t c = DRW_H_Pack(r, g, b);
  Span(row, left, right, clip, [c](uint16_t* d) { *d = DRW_H_Add(c, *d); });
}

void PRM_SpanF_H_Sub(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b) {
  const uint16_t c = DRW_H_Pack(r, g, b);
  Span(row, left, right, clip, [c](uint16_t* d) { *d = DRW_H_Sub(c, *d); });
}

void PRM_SpanF_H_HardLight(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b) {
  // Works out each five-bit field per pixel, with no table to prepare for the colour.
  Span(row, left, right, clip, [r, g, b](uint16_t* d) {
    const uint32_t v = *d;
    *d = DRW_H_Fields(PRM_H_Tone5(DRW_H_R(v), r), PRM_H_Tone5(DRW_H_G(v), g), PRM_H_Tone5(DRW_H_B(v), b));
  });
}

void PRM_SpanG_H_Row(uint16_t* row, const SpanG* left, const SpanG* right, const ClipArea* clip, uint32_t modeWord) {
  const int mode = (int)(modeWord & 0xFFFF), level = (int)(modeWord >> 16);
  if (mode == DRW_MODE_NEGA || mode == DRW_MODE_MONO || mode == DRW_MODE_DITHER) return;
  // An untouched row has no colours, and equal ends would make n zero, the divisor below.
  if (left->x == INT32_MAX || left->x == right->x) return;
  const int64_t xs = left->x > clip->left ? left->x : clip->left;
  const int64_t end = right->x < clip->right ? right->x : clip->right;
  const int64_t count = end - xs, n = (int64_t)right->x - left->x;
  if (count <= 0 || n <= 0) return;
  struct Ramp {
    int64_t v, q, rho, s, e;
  } ramp[3];
  const int lc[3] = {left->a, left->b, left->c}, rc[3] = {right->a, right->b, right->c};  // R, G, B
  const int u = level / 8;
  for (int k = 0; k < 3; k++) {
    const int64_t D = rc[k] - lc[k];
    // Starts the channel at the first visible pixel, so a span cut on the left keeps its colours
    // in place.
    ramp[k].v = lc[k] + (xs - left->x) * D / n;
    ramp[k].q = D / n;
    // The remainder is kept positive and the direction goes into s. For D = 10 over n = 4, q is 2
    // and rho is 2, which gives 0, 2, 5, 7; for D = -10, q is -2 and s is -1.
    ramp[k].rho = (D < 0 ? -D : D) % n;
    ramp[k].s = D < 0 ? -1 : 1;
    ramp[k].e = 0;
    // Scales the whole ramp by u/32 once instead of each pixel's colour. At level 128 u is 16, so
    // 200 starts at 100, and the pixel below keeps 32 - u = 16 parts.
    if (mode == DRW_MODE_ALPHA) {
      ramp[k].v = ramp[k].v * u >> 5;
      ramp[k].q = ramp[k].q * u >> 5;
      ramp[k].rho = ramp[k].rho * u >> 5;
    }
  }
  uint16_t* d = row + xs;
  for (int64_t i = 0; i < count; i++, d++) {
    // Packed before the step, so the first pixel gets the starting value.
    const uint16_t P = DRW_H_Pack(Byte(ramp[0].v), Byte(ramp[1].v), Byte(ramp[2].v));
    switch (mode) {
      case DRW_MODE_ADD: *d = DRW_H_Add(P, *d); break;
      case DRW_MODE_SUB: *d = DRW_H_Sub(P, *d); break;
      case DRW_MODE_ALPHA: *d = DRW_H_ScaledPlus(*d, 32 - u, P); break;
      default: *d = P; break;
    }
    for (auto& r : ramp) {
      r.v += r.q;
      r.e += r.rho;
      // Both e and rho are below n before the addition, so one subtraction is always enough.
      if (r.e >= n) {
        r.e -= n;
        r.v += r.s;
      }
    }
  }
}
