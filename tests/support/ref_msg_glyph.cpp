/*
 * Draws one pass of a glyph by asking a coverage callback for each pixel and mixing a colour into
 * the target. DrawGlyph cuts the clip to the target, then sends a 16-bit pixel whole to
 * GlyphPixel16 and other depths byte by byte to GlyphChannel. Both leave the target as it is when
 * alpha or coverage is 0, and in a shadow pass they only darken it.
 */
#include "tests/support/ref_msg_glyph.h"

namespace ref {

static int AlphaMulPlain(int a, int v) {
  int r = a * v / 256;
  return r > 255 ? 255 : r;
}

int GlyphChannel(int bpp, int c, int n, int k, int alpha, int shadowPass) {
  if (alpha <= 0 || n == 0) return c;
  if (shadowPass) {
    if (alpha >= 256) return AlphaMulPlain(255 - 16 * n, c);
    int m = AlphaMulPlain(alpha, 16 * n);
    return AlphaMulPlain(255 - m, c);
  }
  if (alpha >= 256) {
    if (bpp == 32) return AlphaMulPlain(255 - 16 * n, c) + k * n / 16;
    // Unlike the 32-bit rule, full coverage replaces the target here: n = 15 keeps 0 and adds k *
    // 16 / 16.
    return AlphaMulPlain(240 - 16 * n, c) + k * (n + 1) / 16;
  }
  int m = AlphaMulPlain(alpha, 16 * n);
  return AlphaMulPlain(255 - m, c) + k * alpha * n / 4096;
}

uint16_t GlyphPixel16(uint16_t p, int n, int r, int g, int b, int alpha, int shadowPass) {
  if (alpha <= 0 || n == 0) return p;
  int ch[3] = {(p >> 10) & 31, (p >> 5) & 31, p & 31};
  int k[3] = {r >> 3, g >> 3, b >> 3};
  int keep, share;
  if (alpha >= 256) {
    keep = 15 - n;
    share = n + 1;
  } else {
    // The two weights sum to 16: alpha 128 with n = 7 gives a share of 4 and keeps 12.
    share = alpha * (n + 1) / 256;
    keep = 16 - share;
  }
  for (int i = 0; i < 3; ++i) ch[i] = ch[i] * keep / 16 + (shadowPass ? 0 : k[i] * share / 16);
  return (uint16_t)(ch[0] << 10 | ch[1] << 5 | ch[2]);
}

void DrawGlyph(const GlyphTarget& t, int x, int y, int glyphW, int glyphH, const Coverage& cov, int left, int top,
               int right, int bottom, bool noClip, int r, int g, int b, int alpha, int shadowPass) {
  if (noClip) {
    left = 0;
    top = 0;
    right = t.width;
    bottom = t.height;
  }
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > t.width) right = t.width;
  if (bottom > t.height) bottom = t.height;
  // Visible glyph columns [vx0, vx1).
  int vx0 = left - x > 0 ? left - x : 0;
  int vx1 = right - x < glyphW ? right - x : glyphW;
  for (int gy = 0; gy < glyphH; ++gy) {
    int py = y + gy;
    if (py < top || py >= bottom) continue;
    for (int gx = 0; gx < glyphW; ++gx) {
      // A pair is drawn only if both columns are visible: with vx0 = 3, column 3 goes along with
      // column 2. The last column of an odd glyph width has no partner and is skipped too.
      if ((gx & ~1) < vx0 || (gx | 1) >= vx1) continue;
      int px = x + gx;
      int n = cov(gx, gy);
      if (t.bpp == 16) {
        uint16_t* w = static_cast<uint16_t*>(t.pixels) + (size_t)py * t.width + px;
        *w = GlyphPixel16(*w, n, r, g, b, alpha, shadowPass);
      } else {
        int bytes = t.bpp / 8;
        uint8_t* d = static_cast<uint8_t*>(t.pixels) + ((size_t)py * t.width + px) * bytes;
        const int k[3] = {b, g, r};
        for (int i = 0; i < 3; ++i) d[i] = (uint8_t)GlyphChannel(t.bpp, d[i], n, k[i], alpha, shadowPass);
      }
    }
  }
}

}  // namespace ref
