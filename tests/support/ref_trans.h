// Reference model of the transition and wave modes (17 to 40) onto 24-bit
// targets, pixel by pixel from the rules' formulas.
#pragma once
#include <cstdint>

#include "tests/support/ref_blend.h"

namespace ref {

// Weight of block pixel (c, r) of a w x h rectangle under a wipe, blind or
// diamond at level L: -1 unchanged, 256 copied, 0..255 blended.
int TransWeight(int mode, int L, int w, int h, int c, int r);

// Family FF's draw in modes 17 to 40 of a 24-bit source (bpp 3): clip,
// fall-backs to Copy, geometry and rules. Returns what the dispatcher does.
int DrawTransFF(Pic& dst, const Pic& src, const Blit& b);

// Family FT's blinds (29 to 34) of a premultiplied 32-bit source.
int DrawBlindFT(Pic& dst, const Pic& src, const Blit& b);

}  // namespace ref
