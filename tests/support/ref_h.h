// Reference model of the drawing onto 16-bit targets (X1R5G5B5), written
// from the rules' prose with field arithmetic: every colour is split into
// its three 5-bit fields, combined by products and divisions and packed
// again. No lookup table and no renderer function is used; the renderer's
// 16-bit families must match it word for word.
#pragma once
#include <cstdint>
#include <vector>

#include "game/render/render.h"
#include "tests/support/ref_poly.h"

namespace ref {

// A 16-bit picture with an optional alpha plane (colours premultiplied by
// it).
struct PicH {
  std::vector<uint16_t> px;
  std::vector<uint8_t> alpha;  // empty: no plane
  int w = 0, h = 0;
  uint16_t& At(int x, int y) { return px[(size_t)y * w + x]; }
  uint16_t At(int x, int y) const { return px[(size_t)y * w + x]; }
  int A(int x, int y) const { return alpha.empty() ? 255 : alpha[(size_t)y * w + x]; }
};
// A varied picture (bit 15 clear); with a plane its alpha cycles 0, 1, 7,
// 8, 128, 254, 255 along the rows (shifted per row), and each colour is
// premultiplied by its alpha.
PicH MakePicH(int w, int h, uint32_t seed, bool withAlpha);
// The record of a picture, pointing at its vectors.
ImageH ImageOf(PicH& p);

namespace h {
int R(uint32_t p);
int G(uint32_t p);
int B(uint32_t p);
uint16_t Word(int r, int g, int b);
// An 8-bit channel to its 5-bit field, and back ((c << 3) | (c >> 2)).
int Field5(int c8);
int Channel8(int c5);
uint16_t Pack(int r8, int g8, int b8);
// A 5-bit field toned by a level 0..255.
int Tone5(int level, int v);
uint16_t Tone(uint32_t s, int r, int g, int b);
// 5-bit blend: source weight a, target weight b.
uint16_t Blend(uint32_t s, uint32_t d, int a, int b);
// The add with the lowest bit of red and green dropped; a field above 31
// becomes 31, a blue overflow leaves its carry in the lowest green bit,
// bit 15 is cleared.
uint16_t Add(uint32_t s, uint32_t d);
uint16_t Sub(uint32_t s, uint32_t d);
uint16_t HardLight(uint32_t s, uint32_t d);
// Over of a premultiplied pixel (the formula, whatever α): per field
// min(31, d * (31 - α5) / 32 + s).
uint16_t OverFormula(uint32_t s, uint32_t d, int alpha);
uint16_t Over(uint32_t s, uint32_t d, int alpha);
uint16_t Unpremul(uint32_t s, int alpha);
uint16_t Remul(uint32_t t, int alpha);
// The target scaled by k / 32 plus c, per field, at most 31.
uint16_t ScaledPlus(uint32_t d, int k, uint32_t c);
// Cell (c, r) of the 4 x 4 dither at level 0..256: drawn when the cell's
// rank in the switch-on order is below level / 16.
bool Dither(int level, int c, int r);
int Sine(int i);  // trunc(4096 sin(2 pi i / 256))
}  // namespace h

// One draw: the fields of a draw context that the 16-bit families read.
struct HBlit {
  int x = 0, y = 0, w = 0, h = 0;  // target position and block size (scaled: target size)
  int sx = 0, sy = 0, sw = 0, sh = 0;  // source position; mirror extent (scaled: source size)
  int s2x = 0, s2y = 0, s2w = 0, s2h = 0;  // second picture's rectangle
  int toneR = 128, toneG = 128, toneB = 128;
  int32_t key = -1;
  const ClipArea* clip = nullptr;  // null: 640 x 480; DRW_NO_CLIP: the target
  unsigned mode = 0, level = 0, mode2 = 0, level2 = 0;
  int flags = 0;
};

int DrawHH(PicH& dst, const PicH& src, const HBlit& b);
int DrawZoomHH(PicH& dst, const PicH& src, const HBlit& b);
int DrawHHH(PicH& dst, const PicH& one, const PicH& two, const HBlit& b);

struct QuadH {
  int px[4], py[4];  // P0 top left, P1 top right, P2 bottom left, P3 bottom right
  int tu[4], tv[4];
  int toneR = 128, toneG = 128, toneB = 128;
  int32_t key = -1;
  unsigned mode = 0, level = 0;
};
int DrawQuadHH(PicH& dst, const PicH& src, const QuadH& q);

int RectH(PicH& dst, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
int PolyH(PicH& dst, const PolyDraw& d);
int LineH(PicH& dst, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
int GLineH(PicH& dst, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
           const ClipArea* clip, uint32_t modeWord);
int ShadowH(PicH& dst, int x, int y, int diameter, const ClipArea* clip);

}  // namespace ref
