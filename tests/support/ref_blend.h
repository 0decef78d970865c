// A plain reference model of the blend rules onto 24-bit targets and of the
// primitives, written from the rules' formulas (products and divisions, no
// lookup tables), pixel by pixel. The renderer's loops must match it byte
// for byte.
#pragma once
#include <cstdint>
#include <vector>

#include "game/render/render.h"

namespace ref {

// ---- the formulas -----------------------------------------------------------

int Tone(int level, int v);         // level 0..255, 128 = identity
int AlphaMul(int a, int v);         // min(255, a * v / 256), a 0..256
int Unpremul(int a, int v);         // min(255, v * 256 / (a + 1))
int Dodge(int d, int s);            // min(255, d * 256 / (256 - s))
int SatAdd(int a, int b);           // min(255, a + b)
int ClampLow(int a, int b);         // max(0, a - b)

// The runtime generator from state 1, and the two random tables built from
// it in the order of the table builder (masks first, then the offsets).
int DissolveMask(int plane, int row, int col);  // 0 or 1
int ScatterOffset(int level, int col);          // level 0..255, col 0..255
// Whether cell (c, r) of a 4x4 dither pattern is drawn at level 0..255: a
// cell is drawn when level / 16 reaches its number in the switch-on order.
bool DitherCell(int level, int c, int r);

// ---- a picture --------------------------------------------------------------

struct Pic {
  std::vector<uint8_t> px;
  int w = 0, h = 0, bpp = 3;
  uint8_t* At(int x, int y) { return px.data() + ((size_t)y * w + x) * bpp; }
  const uint8_t* At(int x, int y) const { return px.data() + ((size_t)y * w + x) * bpp; }
};
Pic MakePic(int w, int h, int bpp, uint32_t seed);  // filled with a varied pattern

// ---- bitmap draws onto a 24-bit target ---------------------------------------

struct Blit {
  int x = 0, y = 0, w = 0, h = 0;  // target position and block size
  int sx = 0, sy = 0;              // source block position
  int sw = 0, sh = 0;              // mirror and flip extent (the source's size)
  int toneR = 128, toneG = 128, toneB = 128;
  int32_t key = -1;
  const ClipArea* clip = nullptr;  // null: 640x480; DRW_NO_CLIP: the target
  unsigned mode = 0, level = 0;
  int flags = 0;
};

// One pixel of a source without alpha (B, G, R untoned) under a mode that
// has a per-pixel rule (0 to 8, 10, 11; 12 and 13 as Copy); tone in B, G, R
// order; d is updated.
void PixelPlain(int mode, int level, const uint8_t* s, const int* toneBGR, uint8_t* d);
// One pixel of a premultiplied source (B, G, R, A) with key -2: alpha 0 is
// skipped, 255 uses PixelPlain, others the premultiplied rules, whose over
// sums saturate at 255 (a colour above its alpha never wraps). `toned`
// says whether the draw's tone is other than neutral.
void PixelPremul(int mode, int level, const uint8_t* s, const int* toneBGR, bool toned, uint8_t* d);

// The whole draw of a 24-bit (src.bpp 3) or premultiplied 32-bit (src.bpp 4)
// source: clip, level rules, key, tone, mirror, flip, patterns, scatter and
// the solid-tone fill. Returns what the dispatcher returns.
int DrawBlit(Pic& dst, const Pic& src, const Blit& b);

// ---- primitives --------------------------------------------------------------
// Lines and the shadow onto 24-bit targets, or 32-bit ones (dst.bpp 4): the
// same colour bytes; fills and the shadow store a word whose fourth byte is
// 0, the blending modes keep the target's.

int RectF(Pic& dst, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
int RectT(Pic& dst, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
int FLineF(Pic& dst, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
int GLineF(Pic& dst, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
           const ClipArea* clip, uint32_t modeWord);
int ShadowF(Pic& dst, int x, int y, int diameter, const ClipArea* clip);

// The pixels of a line with both ends drawn, in drawing order.
std::vector<std::pair<int, int>> LinePixels(int x0, int y0, int x1, int y1);
// The line clipper (end points inclusive); 0 when nothing is visible.
int ClipLine(int& x0, int& y0, int& x1, int& y1, int targetW, int targetH, const ClipArea* clip);
int ClipLineG(int& x0, int& y0, int* c0, int& x1, int& y1, int* c1, int targetW, int targetH, const ClipArea* clip);

}  // namespace ref
