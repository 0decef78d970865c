// Glyph blitters: one glyph of 4-bit coverage, two pixels a byte (low nibble
// the left pixel), drawn as a darkening shadow pass or a colour pass onto a
// 24-, 32- or 16-bit target. The per-coverage weights and colour terms are
// computed once per call; each pixel then costs table look-ups only.
#include "game/render/drw_fast.h"
#include "game/render/render.h"
#include "game/script/msg_font.h"
#include <cstring>

namespace {

// The glyph rectangle after clipping: target origin, first glyph row, row
// count and the pair-aligned glyph columns [c0, c1). A column left alone at
// the left or right edge by the clip is not drawn.
struct GlyphSpan {
  int dx, dy, sy, h, c0, c1, rowBytes;
};

bool msg_ClipGlyph(int targetW, int targetH, int x, int y, int size, int halfWidth, const ClipArea* clip,
                   GlyphSpan* s) {
  int gw = halfWidth ? size / 2 : size;
  int sx = 0, sy = 0, w = gw, h = size;
  int dx = x, dy = y;
  if (!ClipRect(&dx, &dy, targetW, targetH, &sx, &sy, gw, size, &w, &h, clip)) return false;
  int c0 = (sx + 1) & ~1, c1 = (sx + w) & ~1;
  if (c1 <= c0 || h <= 0) return false;
  s->dx = dx + (c0 - sx);
  s->dy = dy;
  s->sy = sy;
  s->h = h;
  s->c0 = c0;
  s->c1 = c1;
  s->rowBytes = gw / 2;
  return true;
}

int msg_Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Weights of the byte targets: c := A[keep[n]][c] + term[n] per channel.
struct ByteWeights {
  uint8_t keep[16];
  uint8_t term[16][3];   // B, G, R
  uint8_t plane[3][16];  // the terms by channel, for the vector path
};

void msg_ByteWeights(ByteWeights* w, int red, int green, int blue, int alpha, int shadowPass, int fullTarget32) {
  const int k[3] = {msg_Clamp255(blue), msg_Clamp255(green), msg_Clamp255(red)};
  for (int n = 0; n < 16; ++n) {
    int keep;
    if (alpha >= 256) keep = shadowPass || fullTarget32 ? 255 - 16 * n : 240 - 16 * n;
    else keep = 255 - g_AlphaMulTable[alpha][16 * n];
    w->keep[n] = (uint8_t)(keep < 0 ? 0 : keep);
    for (int c = 0; c < 3; ++c) {
      int t = 0;
      if (!shadowPass) {
        if (alpha >= 256) t = fullTarget32 ? k[c] * n / 16 : k[c] * (n + 1) / 16;
        else t = k[c] * alpha * n / 4096;
      }
      w->term[n][c] = (uint8_t)t;
      w->plane[c][n] = (uint8_t)t;
    }
  }
}

template <int Bpp>
void msg_BlitBytes(uint8_t* pixels, int width, const GlyphSpan& s, const uint8_t* glyph, const ByteWeights& w) {
  const bool fast = DRW_FastPaths();
  for (int row = 0; row < s.h; ++row) {
    const uint8_t* src = glyph + (s.sy + row) * s.rowBytes + s.c0 / 2;
    uint8_t* dst = pixels + ((size_t)(s.dy + row) * (size_t)width + (size_t)s.dx) * Bpp;
    int c = s.c0;
    if (fast) {
      const int done = (int)DRW_VecGlyphRow(dst, Bpp, src, (size_t)(s.c1 - s.c0), w.keep, w.plane);
      c += done;
      src += done / 2;
      dst += done * Bpp;
    }
    for (; c < s.c1; c += 2, ++src, dst += 2 * Bpp) {
      uint8_t byte = *src;
      if (!byte) continue;
      int n = byte & 15;
      if (n) {
        const uint8_t* a = g_AlphaMulTable[w.keep[n]];
        dst[0] = (uint8_t)(a[dst[0]] + w.term[n][0]);
        dst[1] = (uint8_t)(a[dst[1]] + w.term[n][1]);
        dst[2] = (uint8_t)(a[dst[2]] + w.term[n][2]);
      }
      n = byte >> 4;
      if (n) {
        const uint8_t* a = g_AlphaMulTable[w.keep[n]];
        dst[Bpp + 0] = (uint8_t)(a[dst[Bpp + 0]] + w.term[n][0]);
        dst[Bpp + 1] = (uint8_t)(a[dst[Bpp + 1]] + w.term[n][1]);
        dst[Bpp + 2] = (uint8_t)(a[dst[Bpp + 2]] + w.term[n][2]);
      }
    }
  }
}

template <int Bpp, typename Image>
void msg_DrawGlyphBytes(void* target, int x, int y, const uint8_t* glyph, int size, const ClipArea* clip, int red,
                        int green, int blue, int alpha, int shadowPass, int halfWidth) {
  Image* img = static_cast<Image*>(target);
  if (!img || !img->pixels || !glyph || alpha <= 0) return;
  if (alpha > 256) alpha = 256;
  GlyphSpan s;
  if (!msg_ClipGlyph(img->width, img->height, x, y, size, halfWidth, clip, &s)) return;
  // A text draws glyph after glyph, shadow and colour pass in turn, with the
  // same weights: keep the last set of each pass.
  static ByteWeights w[2];
  // (The key holds a table entry too: weights made before the tables were
  // built are not kept.)
  static int key[2][5] = {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}};
  const int pass = shadowPass ? 1 : 0;
  const int k[5] = {red, green, blue, alpha, g_AlphaMulTable[128][255]};
  if (memcmp(k, key[pass], sizeof k) != 0) {
    msg_ByteWeights(&w[pass], red, green, blue, alpha, pass, Bpp == 4);
    memcpy(key[pass], k, sizeof k);
  }
  msg_BlitBytes<Bpp>(img->pixels, img->width, s, glyph, w[pass]);
}

}  // namespace

void MSG_DrawGlyph24(void* target, int x, int y, const uint8_t* glyph, int size, const ClipArea* clip, int red,
                     int green, int blue, int alpha, int shadowPass, int halfWidth) {
  msg_DrawGlyphBytes<3, ImageF>(target, x, y, glyph, size, clip, red, green, blue, alpha, shadowPass, halfWidth);
}

void MSG_DrawGlyph32(void* target, int x, int y, const uint8_t* glyph, int size, const ClipArea* clip, int red,
                     int green, int blue, int alpha, int shadowPass, int halfWidth) {
  msg_DrawGlyphBytes<4, ImageT>(target, x, y, glyph, size, clip, red, green, blue, alpha, shadowPass, halfWidth);
}

void MSG_DrawGlyph16(void* target, int x, int y, const uint8_t* glyph, int size, const ClipArea* clip, int red,
                     int green, int blue, int alpha, int shadowPass, int halfWidth) {
  ImageH* img = static_cast<ImageH*>(target);
  if (!img || !img->pixels || !glyph || alpha <= 0) return;
  if (alpha > 256) alpha = 256;
  GlyphSpan s;
  if (!msg_ClipGlyph(img->width, img->height, x, y, size, halfWidth, clip, &s)) return;
  const HighColorFormat& f = g_HighColorFormat;
  // Weights in sixteenths: what is kept of the target, and the packed
  // colour's share, per coverage.
  const int kr = msg_Clamp255(red) >> f.lossR, kg = msg_Clamp255(green) >> f.lossG, kb = msg_Clamp255(blue) >> f.lossB;
  uint8_t keep[16];
  uint16_t term[16];
  for (int n = 0; n < 16; ++n) {
    int k, add;
    if (alpha >= 256) {
      k = 15 - n;
      add = n + 1;
    } else {
      int wgt = alpha * (n + 1) / 256;
      k = 16 - wgt;
      add = wgt;
    }
    keep[n] = (uint8_t)k;
    term[n] = shadowPass ? 0
                         : (uint16_t)(((kr * add >> 4) << f.shiftR) | ((kg * add >> 4) << f.shiftG) |
                                      ((kb * add >> 4) << f.shiftB));
  }
  for (int row = 0; row < s.h; ++row) {
    const uint8_t* src = glyph + (s.sy + row) * s.rowBytes + s.c0 / 2;
    uint16_t* dst = img->pixels + (size_t)(s.dy + row) * (size_t)img->width + (size_t)s.dx;
    for (int c = s.c0; c < s.c1; c += 2, ++src, dst += 2) {
      uint8_t byte = *src;
      for (int half = 0; half < 2; ++half) {
        int n = half ? byte >> 4 : byte & 15;
        if (!n) continue;
        unsigned p = dst[half], k = keep[n];
        unsigned r = ((p & f.maskR) >> f.shiftR) * k >> 4;
        unsigned g = ((p & f.maskG) >> f.shiftG) * k >> 4;
        unsigned b = ((p & f.maskB) >> f.shiftB) * k >> 4;
        dst[half] = (uint16_t)(((r << f.shiftR) | (g << f.shiftG) | (b << f.shiftB)) + term[n]);
      }
    }
  }
}
