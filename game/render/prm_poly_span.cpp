// Flat span loops: the colour pattern written or blended over the covered
// pixels of one row, one table lookup per channel.
#include <cstring>

#include "game/render/drw_blend.h"
#include "game/render/prm_poly_span.h"

namespace {

// The covered pixels of a row: [a, b); false when empty.
bool Covered(int32_t left, int32_t right, const ClipArea* clip, int32_t* a, int32_t* b) {
  *a = left > clip->left ? left : clip->left;
  *b = right < clip->right ? right : clip->right;
  // The range is half open: left 5, right 20 and a clip of 8..12 give a = 8, b = 12, four pixels.
  // Touching edges give an empty row.
  return *b > *a;
}

// The pattern starts at the first covered pixel, not at a fixed column, which works because its
// length is a whole number of pixels: byte i and pattern byte i % 24 belong to the same channel.
template <class Rule>
void Each(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pattern, Rule f) {
  int32_t a, b;
  if (!Covered(left, right, clip, &a, &b)) return;
  uint8_t* d = row + (ptrdiff_t)a * 3;
  const int n = (b - a) * 3;
  for (int i = 0; i < n; i++) d[i] = f(d[i], pattern[i % 24]);
}

}  // namespace

void PRM_SpanF_F_Fill(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pattern) {
  int32_t a, b;
  if (!Covered(left, right, clip, &a, &b)) return;
  uint8_t* d = row + (ptrdiff_t)a * 3;
  size_t n = (size_t)(b - a) * 3;
  // Ten pixels are 30 bytes: one full copy of 24, then the 6 left over.
  while (n >= 24) {
    memcpy(d, pattern, 24);
    d += 24;
    n -= 24;
  }
  memcpy(d, pattern, n);
}

void PRM_SpanF_F_Add(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pattern) {
  Each(row, left, right, clip, pattern, DRW_BlendAdd);
}

void PRM_SpanF_F_Sub(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pattern) {
  Each(row, left, right, clip, pattern, DRW_BlendSub);
}

void PRM_SpanF_F_HardLight(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip,
                           const uint8_t* pattern) {
  // The colour selects the table row and the old pixel byte the entry; swapping them would change
  // the result.
  Each(row, left, right, clip, pattern, [](uint8_t d, uint8_t c) { return g_ToneTable[c][d]; });
}

void PRM_SpanF_F_Alpha(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pattern,
                       int level) {
  // Level must be in 0..256 here, as both it and 256 - level are used as row numbers.
  const uint8_t* mine = g_AlphaMulTable[level];
  const uint8_t* theirs = g_AlphaMulTable[256 - level];
  Each(row, left, right, clip, pattern, [mine, theirs](uint8_t d, uint8_t c) { return (uint8_t)(mine[c] + theirs[d]); });
}
