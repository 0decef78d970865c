// Reference model: table entries, colour helpers and the random tables,
// each computed from its formula.
#include <algorithm>
#include <cmath>

#include "tests/support/ref_model.h"

namespace ref {

// Computes lookup entries and colour conversions directly in integer arithmetic, and fills the
// random tables from one generator. The entry functions stand alone, while ToneColorT2H chains
// ToneEntry and Pack555, and the helpers for 32-bit colours split them with byteOf. Integer
// divisions truncate toward zero, so the order of multiplying and dividing decides the exact
// result.
uint16_t DitherMask(int k) {
  static const uint16_t kMasks[17] = {0x0000, 0x1000, 0x1040, 0x5040, 0x5050, 0x5250, 0x5258, 0x5A58, 0x5A5A,
                                      0x7A5A, 0x7ADA, 0xFADA, 0xFAFA, 0xFBFA, 0xFBFE, 0xFFFE, 0xFFFF};
  return kMasks[k];
}

int SineEntry(int i) { return (int)std::trunc(4096 * std::sin(2 * M_PI * i / 256)); }

// Level 128 returns v unchanged; below it v is scaled down, above it v moves toward 255. For v =
// 200, l = 64 gives 100 and l = 192 gives 200 + 55 * 64 / 128 = 227.
int ToneEntry(int l, int v) { return l < 128 ? v * l / 128 : v + (255 - v) * (l - 128) / 128; }
int AlphaMulEntry(int a, int v) { return std::min(255, v * a / 256); }
// The divisor a + 1 keeps a = 0 from dividing by zero and makes a = 255 return v.
int UnpremulEntry(int a, int v) { return std::clamp(v * 256 / (a + 1), 0, 255); }
int SatAddEntry(int k) { return std::min(k, 255); }
// A k above 255 becomes 0 here, where ClampEntry would give 255.
int ClampLowEntry(int k) { return (k >= 1 && k <= 255) ? k : 0; }
int ClampEntry(int k) { return std::clamp(k, 0, 255); }
int DodgeEntry(int d, int s) { return std::min(255, d * 256 / (256 - s)); }

uint32_t HighToTrue(uint16_t word) {
  if (word & 0x8000) return 0;
  auto widen = [](int c5) { return (uint32_t)(c5 * 8 + c5 / 4); };
  uint32_t r = widen((word >> 10) & 31), g = widen((word >> 5) & 31), b = widen(word & 31);
  return (r << 16) | (g << 8) | b;
}

uint16_t Pack555(int r, int g, int b) { return (uint16_t)((r / 8) * 1024 + (g / 8) * 32 + b / 8); }

int Tone5(int l, int c) { return l <= 128 ? c * l / 128 : c + (31 - c) * (l - 128) / 128; }

static int byteOf(uint32_t c, int k) { return (int)((c >> (8 * k)) & 0xFF); }

uint32_t ToneColorT(uint32_t colour, int r, int g, int b) {
  // The upper branch counts from 127, so l = 255 reaches 255 from every c, while ToneEntry stops
  // at 253 for v = 0.
  auto tone = [](int c, int l) { return l <= 128 ? c * l / 128 : c + (255 - c) * (l - 127) / 128; };
  return ((uint32_t)tone(byteOf(colour, 2), r) << 16) | ((uint32_t)tone(byteOf(colour, 1), g) << 8) |
         (uint32_t)tone(byteOf(colour, 0), b);
}

uint32_t DesaturateColorT(uint32_t colour, int amount) {
  int B = byteOf(colour, 0), G = byteOf(colour, 1), R = byteOf(colour, 2);
  int grey = (151 * B + 28 * G + 77 * R) / 256;
  auto mix = [&](int c) { return (uint32_t)(((255 - amount) * c + amount * grey) / 255); };
  return (colour & 0xFF000000u) | (mix(R) << 16) | (mix(G) << 8) | mix(B);
}

uint16_t ToneColorT2H(uint32_t colour, int r, int g, int b) {
  int rr = ToneEntry(r, byteOf(colour, 2)), gg = ToneEntry(g, byteOf(colour, 1)), bb = ToneEntry(b, byteOf(colour, 0));
  return Pack555(rr, gg, bb);
}

uint16_t ToneColorH(uint16_t word, int r, int g, int b) {
  // Each field toned in place (unshifted), then cut back to its mask.
  auto field = [](int f, int mask, int l) {
    return l <= 128 ? (f * l / 128) & mask : (f + (mask - f) * (l - 128) / 128) & mask;
  };
  return (uint16_t)(field(word & 0x7C00, 0x7C00, r) | field(word & 0x03E0, 0x03E0, g) |
                    field(word & 0x001F, 0x001F, b));
}

RandomTables BuildRandomTables() {
  RandomTables t;
  Lcg lcg;
  t.masks.resize(64 * 64 * 64);
  // One generator feeds both tables, so these draws must come before the scatter draws and keep
  // their i, y, x order, or the later values change.
  for (int i = 0; i < 64; i++)
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) t.masks[(i * 64 + y) * 64 + x] = (lcg.Next() % 64) < i;
  t.scatter.resize(256 * 256);
  for (int c = 0; c < 256; c++) {
    int v = lcg.Next() % 1280 - 640;
    for (int i = 0; i < 256; i++) t.scatter[i * 256 + c] = (int16_t)(i == 255 ? v : v * i / 255);
  }
  t.stateAfter = lcg.state;
  return t;
}

void AmpPixel(const uint8_t* c, int size, int a, bool premul, uint8_t bgra[4]) {
  // channel index k: 0 blue, 1 green, 2 red
  auto map = [&](int v, int k) {
    int redGreenBlue = 2 - k;  // 0 red, 1 green, 2 blue
    if (size == 256) return (int)c[v];
    if (size == 768) return (int)c[256 * redGreenBlue + v];
    // The channel table's result is looked up again in the first 256 bytes.
    return (int)c[c[256 * (redGreenBlue + 1) + v]];
  };
  int v[3] = {bgra[0], bgra[1], bgra[2]};
  // Premultiplied colour is divided by alpha before the lookup, capped at 255, and multiplied back
  // after it. Both divisions truncate: v = 64 at A = 128 looks up entry 127.
  if (premul && size == 1280 && a >= 256) {
    int A = bgra[3];
    if (A == 0) return;
    for (int k = 0; k < 3; k++) {
      if (A == 255) bgra[k] = (uint8_t)map(v[k], k);
      else bgra[k] = (uint8_t)(map(std::min(255, v[k] * 255 / A), k) * A / 255);
    }
    return;
  }
  if (a < 256) {
    int grey = (151 * v[0] + 28 * v[1] + 77 * v[2]) / 256;
    for (int k = 0; k < 3; k++) v[k] = (a * v[k] + (256 - a) * grey) / 256;
  }
  for (int k = 0; k < 3; k++) bgra[k] = (uint8_t)map(v[k], k);
}

}  // namespace ref
