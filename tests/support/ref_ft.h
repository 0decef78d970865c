// Reference model of the 32-bit families onto 24-bit targets (FT and the
// two-image families FTT, FFB and FFF), pixel by pixel from the rules'
// formulas. Builds on the blend-rule model of ref_blend.h.
#pragma once
#include <cstdint>

#include "tests/support/ref_blend.h"

namespace ref {

// A premultiplied 32-bit test picture: alphas cycle through 0, 1, 128, 254,
// 255 and random values; most colours are premultiplied, but every seventh
// pixel carries a colour above its alpha (as a loader that does not
// premultiply would give) and pixel 3 of each row has the colour `keyColour`
// (0x00RRGGBB) with alpha 255.
Pic MakePicT(int w, int h, uint32_t seed, uint32_t keyColour);

// The draw of family FT: clip, the level rules of the dispatcher, key
// (-1 opaque, -2 alpha, others a colour), tone, mirror and flip within the
// picture's own size, patterns anchored at the drawn area, scatter and the
// solid-tone fill. Blinds (29 to 34) draw as Copy. Returns what the
// dispatcher returns.
int DrawFT(Pic& dst, const Pic& src, const Blit& b);

// A two-picture draw: the first picture's block (sx, sy, sw, sh) and the
// second's (s2x, s2y, s2w, s2h) at one target point.
struct Blit2 {
  int x = 0, y = 0;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  int s2x = 0, s2y = 0, s2w = 0, s2h = 0;
  int toneR = 128, toneG = 128, toneB = 128;
  int32_t key = -1;
  const ClipArea* clip = nullptr;
  unsigned mode = 0, level = 0, mode2 = 10, level2 = 0;
  int flags = 0;
};

// The two-image draw of two premultiplied pictures (family FTT): the overlap
// by the cross rule of mode2 (12 dither, 29 to 34 blind, others the
// cross-fade), the columns of the wider picture beyond it by the FT loop of
// mode2 (Alpha, Dither; blinds as Copy) at level2 for the first picture and
// 256 - level2 for the second; min of both heights. Mirror and flip show
// each picture's own mirror image.
// A 32-bit target (dst.bpp 4, family TTT) takes the same colour bytes; the
// overlap's dither and blind cross-fades store whole words where they store
// a pixel whole, the cross-fade leaves the fourth byte, and key -4 hides no
// pixel. `loose`, when given, marks the pixels of the edge strips, whose
// fourth bytes are the edge family's own.
int DrawFTT(Pic& dst, const Pic& src1, const Pic& src2, const Blit2& b, std::vector<bool>* loose = nullptr);

// The rule transition of a 24-bit picture with an 8-bit rule picture (family
// FFB): rulePalette holds 256 entries 0x00RRGGBB, ruleIdx the indices.
int DrawFFB(Pic& dst, const Pic& src1, const Pic& ruleIdx, const uint32_t* rulePalette, const Blit2& b);

}  // namespace ref
