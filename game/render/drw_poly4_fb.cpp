// The quad loops of an 8-bit source, one per mode: the colour c of the
// texel's index in the working palette (already toned, negated, greyed or
// scaled by the level for the call), an index equal to the key left out.
#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/drw_poly4_row.h"

namespace {

// Texel i's palette colour (B, G, R); false for a keyed index.
struct FBTexel {
  const uint8_t* idx;
  const uint32_t* pal;
  int key;
  FBTexel(const ImageB* work, int key) : idx(work->indices), pal(work->palette), key(key) {}
  bool operator()(int64_t i, uint8_t* c) const {
    const int n = idx[i];
    if (key != DRW_KEY_OPAQUE && n == key) return false;
    const uint32_t e = pal[n];
    c[0] = (uint8_t)e, c[1] = (uint8_t)(e >> 8), c[2] = (uint8_t)(e >> 16);
    return true;
  }
};

// Each drawn pixel's bytes through rule(D, c), Bpp bytes a target pixel.
template <int Bpp, class Rule>
void fb_BlendAt(uint8_t* row, const ImageB* work, Poly4Row& w, int key, Rule rule) {
  const FBTexel texel(work, key);
  DRW_Poly4Run<Bpp>(row, w, work->width, work->height, [&](uint8_t* d, int64_t i, int) {
    uint8_t c[3];
    if (!texel(i, c)) return;
    d[0] = rule(d[0], c[0]);
    d[1] = rule(d[1], c[1]);
    d[2] = rule(d[2], c[2]);
  });
}

template <class Rule>
void fb_Blend(uint8_t* row, const ImageB* work, Poly4Row& w, int key, int targetBytes, Rule rule) {
  if (targetBytes == 4)
    fb_BlendAt<4>(row, work, w, key, rule);
  else
    fb_BlendAt<3>(row, work, w, key, rule);
}

template <int Bpp>
void fb_DitherAt(uint8_t* row, const ImageB* work, Poly4Row& w, int key, int level, int y) {
  const FBTexel texel(work, key);
  DRW_Poly4Run<Bpp>(row, w, work->width, work->height, [&](uint8_t* d, int64_t i, int X) {
    uint8_t c[3];
    if (DRW_Poly4DitherAt(level, X, y) && texel(i, c)) d[0] = c[0], d[1] = c[1], d[2] = c[2];
  });
}

}  // namespace

void DRW_DrawPOLY4_FB_Copy(uint8_t* row, const ImageB* work, Poly4Row w, int key, int targetBytes) {
  fb_Blend(row, work, w, key, targetBytes, [](uint8_t, uint8_t c) { return c; });
}

void DRW_DrawPOLY4_FB_Add(uint8_t* row, const ImageB* work, Poly4Row w, int key, int targetBytes) {
  fb_Blend(row, work, w, key, targetBytes, DRW_BlendAdd);
}

void DRW_DrawPOLY4_FB_Sub(uint8_t* row, const ImageB* work, Poly4Row w, int key, int targetBytes) {
  fb_Blend(row, work, w, key, targetBytes, DRW_BlendSub);
}

void DRW_DrawPOLY4_FB_HardLight(uint8_t* row, const ImageB* work, Poly4Row w, int key, int targetBytes) {
  fb_Blend(row, work, w, key, targetBytes, [](uint8_t d, uint8_t c) { return g_ToneTable[c][d]; });
}

void DRW_DrawPOLY4_FB_Alpha(uint8_t* row, const ImageB* work, Poly4Row w, int key, int level, int targetBytes) {
  // The palette already holds c scaled by the level: c + A[256 - L][D].
  const uint8_t* theirs = g_AlphaMulTable[256 - DRW_LevelAlpha(level)];
  fb_Blend(row, work, w, key, targetBytes, [theirs](uint8_t d, uint8_t c) { return g_SatAddTable[c + theirs[d]]; });
}

void DRW_DrawPOLY4_FB_Dither(uint8_t* row, const ImageB* work, Poly4Row w, int key, int level, int y,
                             int targetBytes) {
  if (targetBytes == 4)
    fb_DitherAt<4>(row, work, w, key, level, y);
  else
    fb_DitherAt<3>(row, work, w, key, level, y);
}
