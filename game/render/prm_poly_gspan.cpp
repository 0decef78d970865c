// Per-corner span rows: each channel's value starts at the span's value at
// the first covered column and steps by quotient and remainder (no
// division per pixel); Alpha steps a ramp already scaled by the level.
#include "game/render/drw_blend.h"
#include "game/render/prm_poly_span.h"

namespace {

inline void Advance(SpanRamp& r, int64_t W) {
  r.v += r.q;
  r.e += r.rho;
  if (r.e >= W) {
    r.e -= W;
    r.v += r.s;
  }
}

// A ramp value as a table index (the ramp stays between the entries'
// bytes; the limit only guards the tables).
inline int Byte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

template <class Rule>
void Each(uint8_t* p, SpanRamp* ramp, int count, int64_t W, Rule f) {
  for (int k = 0; k < count; k++, p += 3)
    for (int c = 0; c < 3; c++) {
      p[c] = f(p[c], (uint8_t)Byte(ramp[c].v));
      Advance(ramp[c], W);
    }
}

}  // namespace

void PRM_SpanG_F_Fill(uint8_t* p, SpanRamp* ramp, int count, int64_t W) {
  Each(p, ramp, count, W, [](uint8_t, uint8_t v) { return v; });
}

void PRM_SpanG_F_Add(uint8_t* p, SpanRamp* ramp, int count, int64_t W) { Each(p, ramp, count, W, DRW_BlendAdd); }

void PRM_SpanG_F_Sub(uint8_t* p, SpanRamp* ramp, int count, int64_t W) { Each(p, ramp, count, W, DRW_BlendSub); }

void PRM_SpanG_F_HardLight(uint8_t* p, SpanRamp* ramp, int count, int64_t W) {
  Each(p, ramp, count, W, [](uint8_t d, uint8_t v) { return g_ToneTable[v][d]; });
}

void PRM_SpanG_F_Alpha(uint8_t* p, SpanRamp* ramp, int count, int64_t W, int level) {
  // The scaled ramp P of each channel: start floor(C0 * L / 256) with the
  // error ((C0 * L) mod 256) * W / 256, whole step (q * L) / 256 and
  // fractional step ((|q * L| mod 256) * W) / 256 + floor(rho * L / 256).
  struct Scaled {
    int64_t P, p, s, e, phi;
  } sc[3];
  for (int c = 0; c < 3; c++) {
    const int64_t C0 = ramp[c].v, q = ramp[c].q, L = level;
    const int64_t qL = q * L;
    sc[c].P = C0 * L / 256;
    sc[c].e = ((C0 * L) % 256) * W / 256;
    sc[c].p = qL / 256;
    sc[c].s = ramp[c].s;
    sc[c].phi = ((qL < 0 ? -qL : qL) % 256) * W / 256 + (int64_t)ramp[c].rho * L / 256;
    if (sc[c].phi >= W) {
      sc[c].phi -= W;
      sc[c].p += sc[c].s;
    }
  }
  const uint8_t* theirs = g_AlphaMulTable[256 - level];
  for (int k = 0; k < count; k++, p += 3)
    for (int c = 0; c < 3; c++) {
      Scaled& r = sc[c];
      int64_t v = r.P + theirs[p[c]];
      p[c] = (uint8_t)(v < 0 ? 0 : (v > 255 ? 255 : v));
      r.P += r.p;
      r.e += r.phi;
      if (r.e >= W) {
        r.e -= W;
        r.P += r.s;
      }
    }
}

void PRM_SpanG_F_Row(uint8_t* row, const SpanG* left, const SpanG* right, const ClipArea* clip, uint32_t modeWord) {
  if (left->x == INT32_MAX || right->x == left->x) return;
  const int64_t a = left->x > clip->left ? left->x : clip->left;
  const int64_t end = right->x < clip->right ? right->x : clip->right;
  const int64_t count = end - a;
  if (count <= 0) return;
  const int64_t W = (int64_t)right->x - left->x;
  // Byte order blue, green, red: entry fields c, b, a.
  const int l[3] = {left->c, left->b, left->a}, r[3] = {right->c, right->b, right->a};
  SpanRamp ramp[3];
  for (int c = 0; c < 3; c++) {
    const int64_t delta = r[c] - l[c];
    ramp[c].v = (int)(l[c] + (a - left->x) * delta / W);
    ramp[c].q = (int)(delta / W);
    ramp[c].rho = (int)((delta < 0 ? -delta : delta) % W);
    ramp[c].s = delta < 0 ? -1 : 1;
    ramp[c].e = 0;
  }
  uint8_t* p = row + a * 3;
  const int n = (int)count;
  switch (modeWord & 0xFFFF) {
    case DRW_MODE_ADD: PRM_SpanG_F_Add(p, ramp, n, W); break;
    case DRW_MODE_SUB: PRM_SpanG_F_Sub(p, ramp, n, W); break;
    case DRW_MODE_HARDLIGHT: PRM_SpanG_F_HardLight(p, ramp, n, W); break;
    case DRW_MODE_ALPHA: PRM_SpanG_F_Alpha(p, ramp, n, W, DRW_LevelAlpha((int)(modeWord >> 16))); break;
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO:
    case DRW_MODE_DITHER: break;
    default: PRM_SpanG_F_Fill(p, ramp, n, W); break;
  }
}
