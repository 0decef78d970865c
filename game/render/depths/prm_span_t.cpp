// Span loops of the filled shapes onto 32-bit targets: flat spans from the
// colour pair, Gouraud spans stepping each channel by quotient and
// remainder.
#include <cstring>

#include "game/render/depths/prm_t.h"
#include "game/render/drw_blend.h"

namespace {

// The covered pixels of a row: [a, b); false when empty.
bool Covered(int32_t left, int32_t right, const ClipArea* clip, int32_t* a, int32_t* b) {
  *a = left > clip->left ? left : clip->left;
  *b = right < clip->right ? right : clip->right;
  // An untouched row's reversed extremes also end up here as empty.
  return *b > *a;
}

// Applies the rule to blue, green and red of each covered pixel, with the target's byte as first
// argument and the colour's as second. A rule where order matters, such as subtraction, depends on
// this.
template <class Rule>
int EachF(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair, Rule f) {
  int32_t a, b;
  if (!Covered(left, right, clip, &a, &b)) return 1;
  uint8_t* d = row + (ptrdiff_t)a * 4;
  for (int32_t x = a; x < b; x++, d += 4)
    for (int c = 0; c < 3; c++) d[c] = f(d[c], pair[c]);
  return 1;
}

// Moves one channel on by a pixel using whole numbers only. With q 2, rho 2 and len 4, the sum e
// reaches 4 on every second step and adds the extra level, so four steps add exactly 10.
inline void Advance(SpanRamp& r, int64_t len) {
  r.v += r.q;
  r.e += r.rho;
  if (r.e >= len) {
    r.e -= len;
    r.v += r.s;
  }
}

// A ramp value as a byte (the ramp stays between the entries' values; the
// limit only guards the tables).
inline uint8_t Byte(int v) { return (uint8_t)(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The Gouraud counterpart of EachF: p is already the first visible pixel and count is clipped. The
// ramps are advanced in place, so they cannot be used again for another span.
template <class Rule>
int EachG(uint8_t* p, SpanRamp* ramp, int count, int64_t len, Rule f) {
  for (int k = 0; k < count; k++, p += 4)
    for (int c = 0; c < 3; c++) {
      p[c] = f(p[c], Byte(ramp[c].v));
      Advance(ramp[c], len);
    }
  return 1;
}

}  // namespace

int PRM_SpanF_T_Fill(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair) {
  int32_t a, b;
  if (!Covered(left, right, clip, &a, &b)) return 1;
  uint8_t* d = row + (ptrdiff_t)a * 4;
  int32_t n = b - a;
  // Five pixels become two copies of 8 bytes and one of 4. Both words of the pair must be equal,
  // since a span may start at an odd or even column.
  for (; n >= 2; n -= 2, d += 8) memcpy(d, pair, 8);
  if (n) memcpy(d, pair, 4);
  return 1;
}

int PRM_SpanF_T_Alpha(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair,
                      int level) {
  // Converted once before the loop, so callers must pass the unconverted level.
  level = DRW_LevelAlpha(level);
  return EachF(row, left, right, clip, pair, [level](uint8_t d, uint8_t c) { return DRW_BlendAlpha(d, c, level); });
}

int PRM_SpanF_T_Add(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair) {
  return EachF(row, left, right, clip, pair, DRW_BlendAdd);
}

int PRM_SpanF_T_Sub(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair) {
  return EachF(row, left, right, clip, pair, DRW_BlendSub);
}

int PRM_SpanF_T_HardLight(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair) {
  return EachF(row, left, right, clip, pair, DRW_BlendHardLight);
}

// Kept apart from EachG because it never reads the target and also clears the fourth byte.
int PRM_SpanG_T_Fill(uint8_t* p, SpanRamp* ramp, int count, int64_t len) {
  for (int k = 0; k < count; k++, p += 4) {
    for (int c = 0; c < 3; c++) {
      p[c] = Byte(ramp[c].v);
      Advance(ramp[c], len);
    }
    p[3] = 0;
  }
  return 1;
}

int PRM_SpanG_T_Alpha(uint8_t* p, SpanRamp* ramp, int count, int64_t len, int level) {
  // As with the flat spans, the conversion happens here, once per span.
  level = DRW_LevelAlpha(level);
  return EachG(p, ramp, count, len, [level](uint8_t d, uint8_t c) { return DRW_BlendAlpha(d, c, level); });
}

int PRM_SpanG_T_Add(uint8_t* p, SpanRamp* ramp, int count, int64_t len) { return EachG(p, ramp, count, len, DRW_BlendAdd); }

int PRM_SpanG_T_Sub(uint8_t* p, SpanRamp* ramp, int count, int64_t len) { return EachG(p, ramp, count, len, DRW_BlendSub); }

int PRM_SpanG_T_HardLight(uint8_t* p, SpanRamp* ramp, int count, int64_t len) {
  return EachG(p, ramp, count, len, DRW_BlendHardLight);
}

void PRM_SpanG_T_Row(uint8_t* row, const SpanG* left, const SpanG* right, const ClipArea* clip, uint32_t modeWord) {
  // Equal ends would make len zero and the divisions below fail; an untouched row holds no usable
  // colours.
  if (left->x == INT32_MAX || right->x == left->x) return;
  const int64_t a = left->x > clip->left ? left->x : clip->left;
  const int64_t end = right->x < clip->right ? right->x : clip->right;
  const int64_t count = end - a;
  // Also catches a right end left of the left one, so len is positive from here on.
  if (count <= 0) return;
  const int64_t len = (int64_t)right->x - left->x;
  // Byte order blue, green, red: entry fields c, b, a.
  const int l[3] = {left->c, left->b, left->a}, r[3] = {right->c, right->b, right->a};
  SpanRamp ramp[3];
  for (int c = 0; c < 3; c++) {
    const int64_t diff = r[c] - l[c];
    // The ramp begins at the first visible pixel. From 0 at x 10 to 100 at x 20, a clip starting
    // at 13 gives 100 * 3 / 10 = 30.
    ramp[c].v = (int)(l[c] + diff * (a - left->x) / len);
    ramp[c].q = (int)(diff / len);
    // The remainder is taken from the size of the difference and s keeps its sign, so falling
    // ramps step as evenly as rising ones.
    ramp[c].rho = (int)((diff < 0 ? -diff : diff) % len);
    ramp[c].s = diff < 0 ? -1 : 1;
    ramp[c].e = 0;
  }
  uint8_t* p = row + a * 4;
  const int n = (int)count;
  switch (modeWord & 0xFFFF) {
    case DRW_MODE_ADD: PRM_SpanG_T_Add(p, ramp, n, len); break;
    case DRW_MODE_SUB: PRM_SpanG_T_Sub(p, ramp, n, len); break;
    case DRW_MODE_HARDLIGHT: PRM_SpanG_T_HardLight(p, ramp, n, len); break;
    case DRW_MODE_ALPHA: PRM_SpanG_T_Alpha(p, ramp, n, len, (int)(modeWord >> 16)); break;
    // Listed so that they draw nothing instead of falling into the default fill.
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO:
    case DRW_MODE_DITHER: break;
    default: PRM_SpanG_T_Fill(p, ramp, n, len); break;
  }
}
