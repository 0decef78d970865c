// A plain model of the glyph blitters, written from their rules (products
// and divisions, no tables), pixel by pixel: the blitters must match it
// byte for byte.
#pragma once
#include <cstdint>
#include <functional>

namespace ref {

// One channel of a byte target (24- or 32-bit) under coverage n (1..15).
int GlyphChannel(int bpp, int c, int n, int k, int alpha, int shadowPass);
// One X1R5G5B5 pixel of a 16-bit target under coverage n (1..15).
uint16_t GlyphPixel16(uint16_t p, int n, int r, int g, int b, int alpha, int shadowPass);

// Coverage of glyph pixel (gx, gy), 0..15.
using Coverage = std::function<int(int gx, int gy)>;

struct GlyphTarget {
  void* pixels;  // bytes for 24 and 32, u16 words for 16
  int bpp, width, height;
};

// One pass of a glyph glyphW x glyphH at (x, y): the part inside the clip
// (left, top, right, bottom; the whole target when noClip) and the target,
// columns taken in pairs from the glyph's left edge, a pair cut by the
// clip not drawn.
void DrawGlyph(const GlyphTarget& t, int x, int y, int glyphW, int glyphH, const Coverage& cov, int left, int top,
               int right, int bottom, bool noClip, int r, int g, int b, int alpha, int shadowPass);

}  // namespace ref
