// Reference model of the triangle and quad fillers onto 24-bit targets:
// span tables from the edge walk's points, rows drawn by the rules, the
// per-corner colour of pixel k given in closed form.
#pragma once
#include <cstdint>

#include "tests/support/ref_blend.h"

namespace ref {

struct PolyCorner {
  int x, y, r, g, b;
};
enum PolyShade { kPolyFlat, kPolyGradient, kPolyCorner };
struct PolyDraw {
  int n = 3;              // 3 corners or 4 (P0 top left, P1 top right, P2 bottom left, P3 bottom right)
  PolyCorner p[4] = {};
  PolyShade shade = kPolyFlat;
  int r = 0, g = 0, b = 0;  // flat colour; gradient colour 1
  int ya = 0, yb = 0, r2 = 0, g2 = 0, b2 = 0;
  const ClipArea* clip = nullptr;
  uint32_t modeWord = 0;
};

// The whole draw; returns what the filler returns (1, or 0 without pixels).
// A 32-bit target (dst.bpp 4) takes the same colour bytes, except that a
// Gouraud Alpha span blends the ramp's own colour by the plain rule; fills
// store a word whose fourth byte is 0, the blending modes keep the target's.
int DrawPoly(Pic& dst, const PolyDraw& d);

}  // namespace ref
