// The quad loops of an 8-bit source, one per mode: the colour c of the
// texel's index in the working palette (already toned, negated, greyed or
// scaled by the level for the call), an index equal to the key left out.
#include <cstdint>

#include "game/render/drw_poly4_walk.h"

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

// Each drawn pixel's bytes through rule(D, c).
template <class Rule>
void fb_Blend(uint8_t* d, const ImageB* work, const Poly4Step& st, int key, Rule rule) {
  const FBTexel texel(work, key);
  DRW_Poly4Each(d, st, work->width, work->height, [&](uint8_t* p, int64_t i, int) {
    uint8_t c[3];
    if (!texel(i, c)) return;
    p[0] = rule(p[0], c[0]);
    p[1] = rule(p[1], c[1]);
    p[2] = rule(p[2], c[2]);
  });
}

}  // namespace

void DRW_DrawPOLY4_FB_Copy(uint8_t* d, const ImageB* work, const Poly4Step& st, int key) {
  fb_Blend(d, work, st, key, [](uint8_t, uint8_t c) { return c; });
}

void DRW_DrawPOLY4_FB_Add(uint8_t* d, const ImageB* work, const Poly4Step& st, int key) {
  fb_Blend(d, work, st, key, DRW_BlendAdd);
}

void DRW_DrawPOLY4_FB_Sub(uint8_t* d, const ImageB* work, const Poly4Step& st, int key) {
  fb_Blend(d, work, st, key, DRW_BlendSub);
}

void DRW_DrawPOLY4_FB_HardLight(uint8_t* d, const ImageB* work, const Poly4Step& st, int key) {
  fb_Blend(d, work, st, key, [](uint8_t dd, uint8_t c) { return g_ToneTable[c][dd]; });
}

void DRW_DrawPOLY4_FB_Alpha(uint8_t* d, const ImageB* work, const Poly4Step& st, int key, int level) {
  // The palette already holds c scaled by the level: c + A[256 - L][D].
  const uint8_t* theirs = g_AlphaMulTable[256 - DRW_LevelAlpha(level)];
  fb_Blend(d, work, st, key, [theirs](uint8_t dd, uint8_t c) { return g_SatAddTable[c + theirs[dd]]; });
}

void DRW_DrawPOLY4_FB_Dither(uint8_t* d, const ImageB* work, const Poly4Step& st, int key, int level, int x, int y) {
  const FBTexel texel(work, key);
  DRW_Poly4Each(d, st, work->width, work->height, [&](uint8_t* p, int64_t i, int k) {
    uint8_t c[3];
    if (DRW_Poly4DitherAt(level, x + k, y) && texel(i, c)) p[0] = c[0], p[1] = c[1], p[2] = c[2];
  });
}
