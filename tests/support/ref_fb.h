// Reference model of the 8-bit family FB onto 24-bit targets: the working
// palette by the palette operations' formulas, every pixel by its rule.
#pragma once
#include <cstdint>
#include <vector>

#include "tests/support/ref_blend.h"

namespace ref {

// An 8-bit test picture: indices (a Pic of one byte a pixel), an optional
// alpha plane cycling through 0, 1, 128, 129, 254, 255 and random values,
// and a varied palette whose fourth bytes are not zero.
struct PicB {
  Pic idx;
  std::vector<uint8_t> alpha;  // empty: no plane
  uint32_t pal[256];
};
PicB MakePicB(int w, int h, uint32_t seed, bool withAlpha);

// The palette a draw reads for a mode (after the level shortcuts), level
// and tone.
void WorkingPalette(uint32_t* out, const uint32_t* pal, int mode, int level, int toneR, int toneG, int toneB);

// The RGB555 words of the working palette of 16-bit targets, bit 15 clear:
// packed, toned, greyed, negated, scaled by the level or halved by the
// palette operations' formulas.
void WorkingPaletteH(uint16_t* out, const uint32_t* pal, int mode, int level, int toneR, int toneG, int toneB);

// The draw of family FB; b.sw and b.sh are the picture's size. Returns what
// the dispatcher returns.
int DrawFB(Pic& dst, const PicB& src, const Blit& b);

}  // namespace ref
