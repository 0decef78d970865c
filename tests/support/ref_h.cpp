// Reference model of the drawing onto 16-bit targets.
#include "tests/support/ref_h.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tests/support/ref_blend.h"
#include "tests/support/ref_model.h"

namespace ref {

namespace h {

// A pixel holds five bits each of red, green and blue from bit 14 down. The readers mask, so bit
// 15 is ignored.
int R(uint32_t p) { return (int)((p >> 10) & 31); }
int G(uint32_t p) { return (int)((p >> 5) & 31); }
int B(uint32_t p) { return (int)(p & 31); }
// Fields are not masked here: a value above 31 would spill into the field above, so callers clamp
// or keep their weights in range.
uint16_t Word(int r, int g, int b) { return (uint16_t)((r << 10) | (g << 5) | b); }
int Field5(int c8) { return c8 / 8; }
// The top bits are repeated at the bottom so that 0 stays 0 and 31 becomes 248 + 7 = 255.
int Channel8(int c5) { return c5 * 8 + c5 / 4; }
uint16_t Pack(int r8, int g8, int b8) { return Word(Field5(r8), Field5(g8), Field5(b8)); }
// Level 128 keeps v and 0 gives 0, but 255 does not quite reach full: v 0 becomes 31 * 127 / 128 =
// 30.
int Tone5(int level, int v) { return level <= 128 ? v * level / 128 : v + (31 - v) * (level - 128) / 128; }
uint16_t Tone(uint32_t s, int r, int g, int b) { return Word(Tone5(r, R(s)), Tone5(g, G(s)), Tone5(b, B(s))); }

static int Cap(int v) { return std::clamp(v, 0, 31); }

// The weights count in 32nds and nothing is clamped, so a + b must not exceed 32. A smaller sum
// darkens the result.
uint16_t Blend(uint32_t s, uint32_t d, int a, int b) {
  return Word((R(s) * a + R(d) * b) / 32, (G(s) * a + G(d) * b) / 32, (B(s) * a + B(d) * b) / 32);
}

uint16_t Add(uint32_t s, uint32_t d) {
  // Red and green lose their lowest bit; blue keeps all five. A field that
  // overflows becomes 31 and leaves its carry in the lowest bit of the
  // field above (the carry out of red is dropped).
  int b = B(s) + B(d);
  const int cb = b > 31;
  if (cb) b = 31;
  // The carry is added after the low bits are dropped. Green 20 + 21 counts as 40, becomes 31 and
  // sends 1 to red; red 10 + 5 then gives 10 + 4 + 1 = 15.
  int g = (G(s) & ~1) + (G(d) & ~1) + cb;
  const int cg = g > 31;
  if (cg) g = 31;
  int r = (R(s) & ~1) + (R(d) & ~1) + cg;
  if (r > 31) r = 31;
  return Word(r, g, b);
}

// The source is taken from the target, not the reverse, and each field stops at 0 without
// borrowing from its neighbour.
uint16_t Sub(uint32_t s, uint32_t d) {
  return Word(std::max(0, R(d) - R(s)), std::max(0, G(d) - G(s)), std::max(0, B(d) - B(s)));
}

// The source supplies the tone level and the target the value being toned. Both are widened to
// eight bits for ref::Tone and cut back to five afterwards.
uint16_t HardLight(uint32_t s, uint32_t d) {
  const int ls[3] = {Channel8(R(s)), Channel8(G(s)), Channel8(B(s))};
  const int vd[3] = {Channel8(R(d)), Channel8(G(d)), Channel8(B(d))};
  int out[3];
  for (int k = 0; k < 3; k++) out[k] = Field5(ref::Tone(ls[k], vd[k]));
  return Word(out[0], out[1], out[2]);
}

// The source is premultiplied, so it is added whole. At alpha 0 the factor is 31, not 32, and a
// target field of 31 drops to 30. Over avoids this with its shortcut; callers that come here
// directly get the darkening.
uint16_t OverFormula(uint32_t s, uint32_t d, int alpha) {
  const int k = 31 - alpha / 8;
  return Word(Cap(R(d) * k / 32 + R(s)), Cap(G(d) * k / 32 + G(s)), Cap(B(d) * k / 32 + B(s)));
}
uint16_t Over(uint32_t s, uint32_t d, int alpha) {
  if (alpha == 0) return (uint16_t)d;
  if (alpha == 255) return (uint16_t)s;
  return OverFormula(s, d, alpha);
}
// The divisor runs from 1 to 32, so it cannot be zero, and alpha 255 changes nothing. With alpha
// 128 it is 17 and a field of 15 becomes 480 / 17 = 28. The cap holds colours that exceed their
// alpha.
uint16_t Unpremul(uint32_t s, int alpha) {
  const int q = alpha / 8 + 1;
  return Word(Cap(R(s) * 32 / q), Cap(G(s) * 32 / q), Cap(B(s) * 32 / q));
}
// This does not exactly undo Unpremul: at alpha 255 the factor is 31 / 32, so a field of 31 comes
// back as 30.
uint16_t Remul(uint32_t t, int alpha) {
  const int a = alpha / 8;
  return Word(R(t) * a / 32, G(t) * a / 32, B(t) * a / 32);
}
// The colour c must already be scaled by the caller; only the target is weighted here, by k / 32.
uint16_t ScaledPlus(uint32_t d, int k, uint32_t c) {
  return Word(Cap(R(d) * k / 32 + R(c)), Cap(G(d) * k / 32 + G(c)), Cap(B(d) * k / 32 + B(c)));
}
bool Dither(int level, int c, int r) { return level >= 256 || ref::DitherCell(level, c, r); }
// The circle has 256 steps and 4096 stands for one. The mask wraps any angle, negative ones
// included, and Sine(64) is the peak.
int Sine(int i) { return (int)std::trunc(4096.0 * std::sin(2.0 * M_PI * (i & 255) / 256.0)); }

}  // namespace h

// The generator steps once per pixel with or without a plane, so both variants start from the same
// colours; the plane then scales them down.
PicH MakePicH(int w, int h, uint32_t seed, bool withAlpha) {
  static const int kAlphas[7] = {0, 1, 7, 8, 128, 254, 255};
  PicH p;
  p.w = w, p.h = h;
  p.px.resize((size_t)w * h);
  if (withAlpha) p.alpha.resize((size_t)w * h);
  uint32_t s = seed * 2654435761u + 12345u;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      s = s * 1103515245u + 12345u;
      uint16_t c = (uint16_t)((s >> 9) & 0x7FFF);
      if (withAlpha) {
        const int a = kAlphas[(x + 3 * y) % 7];
        p.alpha[(size_t)y * w + x] = (uint8_t)a;
        // Premultiplied: every field at most the alpha's share.
        c = h::Word(h::R(c) * a / 255, h::G(c) * a / 255, h::B(c) * a / 255);
      }
      p.px[(size_t)y * w + x] = c;
    }
  return p;
}

// The record points into the picture's own buffers, so p must outlive it and must not be resized
// meanwhile. Empty vectors become null pointers.
ImageH ImageOf(PicH& p) {
  ImageH img;
  img.pixels = p.px.empty() ? nullptr : p.px.data();
  img.alpha = p.alpha.empty() ? nullptr : p.alpha.data();
  img.width = p.w;
  img.height = p.h;
  return img;
}

namespace {

using h::Blend;

bool Neutral(int r, int g, int b) { return r == 128 && g == 128 && b == 128; }
int Lim255(int v) { return std::clamp(v, 0, 255); }
// Negative keys match nothing, so callers can pass -1 or -2 here without testing for them first.
bool IsKey(int key, uint32_t w) { return key >= 0 && key <= 0xFFFF && (uint32_t)key == w; }

// The clipped rectangle of a one-to-one draw and its reads.
struct Rect {
  // Position, source start and size after clipping. The pixel methods below count c and r from
  // this rectangle's corner.
  int dx, dy, sx, sy, w, h;
  const PicH* src;
  int extW, extH;  // mirror and flip extents
  bool mirror, flip;
  int toneR, toneG, toneB;
  bool toned;
  int key;
  int mode, level;
  uint16_t S(int c, int r) const { return src->At(Col(c), Row(r)); }
  int A(int c, int r) const { return src->A(Col(c), Row(r)); }
  bool HasPlane() const { return !src->alpha.empty(); }
  // The mirror runs over the whole extent, not the drawn block: with extW 10 and sx 2, column 0
  // reads source column 7.
  int Col(int c) const { return mirror ? extW - 1 - (sx + c) : sx + c; }
  int Row(int r) const { return flip ? extH - 1 - (sy + r) : sy + r; }
  uint16_t T(uint32_t s) const { return toned ? h::Tone(s, toneR, toneG, toneB) : (uint16_t)s; }
  // -2 with a plane reads it; -1 and -2 without a plane draw everything.
  bool Alpha() const { return key == -2 && HasPlane(); }
  // Key -2 without a plane is neither Alpha nor Keyed, so it draws like -1.
  bool Keyed() const { return key != -1 && key != -2; }
};

// ---- one to one: blend modes ----

void Copy(PicH& dst, const Rect& k) {
  // Black and white tones become a fill, which is not the same as toning: h::Tone at 255 takes a
  // field of 0 only to 30, while the fill stores 31.
  if (k.toned && !k.Alpha() && !k.Keyed()) {
    if ((k.toneR == 0 && k.toneG == 0 && k.toneB == 0) || (k.toneR == 255 && k.toneG == 255 && k.toneB == 255)) {
      RectH(dst, k.dx, k.dy, k.w, k.h, nullptr, k.toneR, k.toneG, k.toneB, 0);
      return;
    }
  }
  for (int r = 0; r < k.h; r++)
    for (int c = 0; c < k.w; c++) {
      uint16_t& d = dst.At(k.dx + c, k.dy + r);
      const uint16_t s = k.S(c, r);
      if (!k.Alpha()) {
        if (k.Keyed() && IsKey(k.key, s)) continue;
        d = k.T(s);
        continue;
      }
      const int a = k.A(c, r);
      if (!k.toned) {
        // Groups of four from the row's start; the last w mod 4 alone.
        const int g0 = c / 4 * 4;
        // A group counts as a whole. With alphas 0, 0, 0, 128 the three transparent pixels also go
        // through OverFormula and lose a little brightness; with four zeros the group is skipped.
        if (g0 + 4 <= k.w) {
          bool all0 = true, all255 = true;
          for (int n = 0; n < 4; n++) all0 &= k.A(g0 + n, r) == 0, all255 &= k.A(g0 + n, r) == 255;
          if (all0) continue;
          d = all255 ? s : h::OverFormula(s, d, a);
        } else {
          d = h::Over(s, d, a);
        }
        continue;
      }
      // Toned: pairs from the row's start, the odd last pixel alone.
      const int p0 = c / 2 * 2;
      // Toning needs the plain colour, so the premultiplication is undone first. The weights add
      // up to 31, so even alpha 255 beside a different alpha turns a field of 31 into 30.
      auto partial = [&](int al) {
        const int a5 = al / 8;
        return Blend(k.T(h::Unpremul(s, al)), d, a5, 31 - a5);
      };
      if (p0 + 2 <= k.w) {
        const int b0 = k.A(p0, r), b1 = k.A(p0 + 1, r);
        if (b0 == 0 && b1 == 0) continue;
        d = (b0 == 255 && b1 == 255) ? k.T(s) : partial(a);
      } else {
        // The lone pixel has no skip for alpha 0: its source weight is then 0 and the target keeps
        // 31 / 32.
        d = a == 255 ? k.T(s) : partial(a);
      }
    }
}

// Alpha (mode 10): a = level / 8.
void Alpha(PicH& dst, const Rect& k) {
  // Levels below 8 give weight 0 and draw nothing. Weight 32 needs level 256 and is a plain copy.
  const int a = k.level / 8;
  if (a == 0) return;
  if (a == 32) return Copy(dst, k);
  for (int r = 0; r < k.h; r++)
    for (int c = 0; c < k.w; c++) {
      uint16_t& d = dst.At(k.dx + c, k.dy + r);
      const uint16_t s = k.S(c, r);
      if (!k.Alpha()) {
        if (k.Keyed() && IsKey(k.key, s)) continue;
        d = Blend(k.T(s), d, a, 32 - a);
        continue;
      }
      const int al = k.A(c, r);
      if (k.toned) {
        if (al == 0) continue;
        if (al == 255) {
          d = Blend(k.T(s), d, a, 32 - a);
        } else {
          // Level and alpha join into one weight: 128 and 128 give 128 * 16 / 256 = 8 for the
          // source and 24 for the target.
          const int wa = k.level * (al / 8) / 256;
          d = Blend(k.T(h::Unpremul(s, al)), d, wa, 32 - wa);
        }
        continue;
      }
      auto partial = [&]() {
        // The source is premultiplied and takes the level alone, while the target loses level
        // times alpha. With a 16 and al 128, K is 31 - 8 = 23.
        const int K = 31 - a * al / 256;
        return h::Word(std::min(31, (h::R(d) * K + h::R(s) * a) / 32), std::min(31, (h::G(d) * K + h::G(s) * a) / 32),
                       std::min(31, (h::B(d) * K + h::B(s) * a) / 32));
      };
      const int p0 = c / 2 * 2;
      if (p0 + 2 <= k.w) {
        const int b0 = k.A(p0, r), b1 = k.A(p0 + 1, r);
        // The pair decides together: alpha 0 beside a non-zero alpha still goes through partial,
        // where K is 31 and the target darkens slightly. The lone last pixel below is skipped at
        // alpha 0.
        if (b0 == 0 && b1 == 0) continue;
        d = (b0 == 255 && b1 == 255) ? Blend(s, d, a, 32 - a) : partial();
      } else {
        if (al == 0) continue;
        d = al == 255 ? Blend(s, d, a, 32 - a) : partial();
      }
    }
}

// Add, Sub and HardLight: op of the (toned) pixel; planes as the rules say.
void TwoOperand(PicH& dst, const Rect& k, int mode) {
  auto op = [mode](uint32_t s, uint32_t d) {
    return mode == 1 ? h::Add(s, d) : mode == 3 ? h::Sub(s, d) : h::HardLight(s, d);
  };
  for (int r = 0; r < k.h; r++)
    for (int c = 0; c < k.w; c++) {
      uint16_t& d = dst.At(k.dx + c, k.dy + r);
      const uint16_t s = k.S(c, r);
      if (k.Keyed() && IsKey(k.key, s)) continue;
      if (!k.Alpha()) {
        d = op(k.T(s), d);
        continue;
      }
      const int a = k.A(c, r);
      if (a == 0) continue;
      if (a == 255) {
        d = op(k.T(s), d);
        continue;
      }
      // The tone applies to the plain colour, so the pixel is unpremultiplied, toned and
      // multiplied back. An untoned pixel is used as it is, which avoids the rounding of that
      // round trip.
      const uint16_t col = k.toned ? h::Remul(k.T(h::Unpremul(s, a)), a) : s;
      // Add and Sub need no more than the premultiplied colour, since a smaller alpha already
      // makes the operand smaller.
      if (mode != 4) {
        d = op(col, d);
        continue;
      }
      // Partial hard light: the level runs from 128 toward the colour.
      const int cs[3] = {h::Channel8(h::R(col)), h::Channel8(h::G(col)), h::Channel8(h::B(col))};
      const int ds[3] = {h::Channel8(h::R(d)), h::Channel8(h::G(d)), h::Channel8(h::B(d))};
      int out[3];
      for (int n = 0; n < 3; n++) {
        // Alpha pulls the level toward the neutral 128. With a 128 and a channel of 255 it is 127
        // + 64 = 191; with a small alpha it stays near 128 and the target hardly changes.
        const int lv = std::min(255, a * cs[n] / 256) + (256 - a) / 2;
        out[n] = h::Field5(ref::Tone(lv, ds[n]));
      }
      d = h::Word(out[0], out[1], out[2]);
    }
}

void Nega(PicH& dst, const Rect& k) {
  for (int r = 0; r < k.h; r++)
    for (int c = 0; c < k.w; c++) {
      const uint16_t s = k.S(c, r);
      // The plane is not read in this mode, so key -2 negates every pixel. The key is compared
      // before toning.
      if (IsKey(k.key, s)) continue;
      const uint16_t t = k.T(s);
      dst.At(k.dx + c, k.dy + r) = h::Word(31 - h::R(t), 31 - h::G(t), 31 - h::B(t));
    }
}

void DitherDraw(PicH& dst, const Rect& k) {
  if (k.level == 0) return;
  if (k.level > 255) return Copy(dst, k);
  for (int r = 0; r < k.h; r++)
    for (int c = 0; c < k.w; c++) {
      // Cells count from the corner of the clipped rectangle, so moving the clip edge moves the
      // pattern.
      if (!h::Dither(k.level, c, r)) continue;
      uint16_t& d = dst.At(k.dx + c, k.dy + r);
      const uint16_t s = k.S(c, r);
      // The toned case comes first and ignores the plane: with key -2 each chosen cell gets the
      // toned colour in full, whatever its alpha.
      if (k.toned) {
        if (!IsKey(k.key, s)) d = k.T(s);
      } else if (k.Alpha()) {
        d = h::Over(s, d, k.A(c, r));
      } else if (!IsKey(k.key, s)) {
        d = s;
      }
    }
}

// ---- one to one: transitions ----

// Weight of pixel (c, r): -1 kept, 64 copied, else the 5-bit source weight.
constexpr int kKeep = -1, kCopy = 64;
// Fractions of 256 become weights of 32. 255 gives 31, so the full weight needs 256.
int W5(int f) { return f >= 256 ? 32 : f / 8; }

int Wipe(int mode, int L, int w, int h, int c, int r) {
  if (mode == 23 || mode == 25) {
    // E is the leading edge of a 255-pixel ramp. In mode 23 with 480 rows, L 0 gives E 735 and e
    // 480, so everything is kept; L 256 gives E 0 and everything is copied.
    const int travel = mode == 23 ? 735 : 895, n = mode == 23 ? h : w, p = mode == 23 ? r : c;
    const int E = (256 - L) * travel / 256;
    // While E is below 255 the ramp is cut off at the start, and t makes up for the missing part.
    // E 100 gives t 155, so row 0 starts at 155 and row 99 reaches 254.
    const int t = std::clamp(255 - E, 0, 255), e = std::clamp(E - 255, 0, n), end = std::clamp(E, 0, n);
    if (p >= end) return kCopy;
    if (p >= e) return W5(t + p - e);
    return kKeep;
  }
  if (mode == 24 || mode == 26) {
    const int travel = mode == 24 ? 735 : 895, n = mode == 24 ? h : w, p = mode == 24 ? r : c;
    const int E = L * travel / 256;
    // The mirror case: the copied part grows from the start and the weight falls away from it. In
    // mode 24 L 64 gives E 183 and Bv 72, so the first row has 256 - 72 = 184, weight 23.
    const int Bv = std::clamp(255 - E, 0, 255), top = std::clamp(E - 255, 0, n), bottom = std::clamp(E, 0, n);
    if (p < top) return kCopy;
    if (p < bottom) return W5(256 - Bv - (p - top));
    return kKeep;
  }
  const int half = w / 2;
  const bool left = c < half, right = c >= w - half;
  // With an odd width the middle column belongs to neither half and is kept.
  if (!left && !right) return kKeep;
  if (mode == 27) {
    // Here the copied part opens from the centre outward. The ramp is 127 pixels wide in each
    // half, so its weight changes by 2 a column.
    const int E = (256 - L) * 447 / 256;
    const int Bv = std::clamp(127 - E, 0, 127), e = std::clamp(E - 127, 0, half), end = std::clamp(E, 0, half);
    if (left) return c < e ? kKeep : c < end ? W5(2 * Bv + 2 * (c - e)) : kCopy;
    // Right half from the centre: w/2 - end copied, end - e falling, e kept.
    const int p = c - (w - half);
    if (p < half - end) return kCopy;
    const int q = p - (half - end);
    if (q < end - e) return W5(2 * Bv + 2 * (end - e) - 2 * q);
    return kKeep;
  }
  // The reverse direction: columns are copied from both outer edges, and the ramps meet in the
  // centre. The right half counts q from the inner end of its ramp.
  const int E = L * 447 / 256;
  const int t = std::clamp(127 - E, 0, 127), e = std::clamp(E - 127, 0, half), end = std::clamp(E, 0, half);
  if (left) return c < e ? kCopy : c < end ? W5(256 - 2 * t - 2 * (c - e)) : kKeep;
  const int q = c - (w - end);
  if (q < 0) return kKeep;
  if (q < end - e) return W5(256 - 2 * t - 2 * (end - e) + 2 * q);
  return kCopy;
}

bool BlindDrawn(int mode, int L, int n, int p) {
  const bool back = mode == 29 || mode == 31 || mode == 33;
  const int bands = (mode <= 30) ? 46 : (mode <= 32) ? 56 : 36;
  // The backward modes run g downward and draw the complement, so L 256 gives g 0 and every line
  // is drawn.
  const int g = back ? (256 - L) * bands / 256 : L * bands / 256;
  const int lo = std::clamp((g - 15) * 16, 0, n), hi = std::clamp(g * 16, 0, n);
  if (back) return p >= hi || (p >= lo && (p % 16) >= g - p / 16);
  return p < lo || (p < hi && (p % 16) < g - p / 16);
}

int Blind(int mode, int L, int w, int h, int c, int r) {
  if (mode <= 30) return BlindDrawn(mode, L, h, r) ? kCopy : kKeep;
  if (mode <= 32) return BlindDrawn(mode, L, w, c) ? kCopy : kKeep;
  // Both halves use the same index counted from their outer edge, so the blinds close
  // symmetrically. The middle column of an odd width is kept.
  const int half = w / 2;
  int k;
  if (c < half)
    k = c;
  else if (c >= w - half)
    k = w - 1 - c;  // the mirror image of the left half
  else
    return kKeep;
  return BlindDrawn(mode, L, half, k) ? kCopy : kKeep;
}

int Diamond(int mode, int L, int c, int r) {
  // The tile is 64, 32 or 16 pixels wide, repeating every three modes.
  const int k = (mode - 35) % 3, T = 64 >> k, half = T / 2;
  // The margin m grows from -half to 64 >> k. For the 64-pixel tile it is -32 at L 0, where no
  // cell passes the test, 16 at L 128 and 64 at L 256, where every cell passes.
  const int m = L * (96 >> k) / 256 - half;
  if (std::abs(c % T - half) >= std::abs(r % T - half) + m) return kKeep;
  // Modes from 38 blend the covered cells. The weight rises with the square of L: 2 at 0, 9 at 128
  // and 31 at 256, so the target still shows slightly at the end.
  return mode >= 38 ? L * L * 29 / 65536 + 2 : kCopy;
}

void Transition(PicH& dst, const Rect& k) {
  const int L = std::min(k.level, 256);
  for (int r = 0; r < k.h; r++)
    for (int c = 0; c < k.w; c++) {
      const int q = k.mode <= 28 ? Wipe(k.mode, L, k.w, k.h, c, r)
                    : k.mode <= 34 ? Blind(k.mode, L, k.w, k.h, c, r)
                                   : Diamond(k.mode, L, c, r);
      if (q == kKeep) continue;
      uint16_t& d = dst.At(k.dx + c, k.dy + r);
      // The source is used as read: tone and key colour have no effect on transitions, and the
      // plane counts in mode 29 alone.
      const uint16_t s = k.S(c, r);
      if (q != kCopy)
        d = Blend(s, d, q, 32 - q);
      else if (k.mode == 29 && k.Alpha())
        d = h::Over(s, d, k.A(c, r));
      else
        d = s;
    }
}

// ---- one to one: waves ----

void HWave(PicH& dst, const Rect& k, bool alpha) {
  // The level is a packed word: the low byte is the amplitude, the bits above it the phase. DrawHH
  // therefore leaves it uncapped for these modes.
  const int amp = k.level & 255, phase = k.level >> 8;
  // The swing scales with the drawn width: 320 columns at amplitude 64 move by up to 32 pixels.
  const long long M = (long long)k.w * amp / 640;
  const long long W = k.src->w, total = W * k.src->h;
  // The target's weight is the amplitude in eighths, so a stronger wave is also a fainter one.
  const int ta = (k.level >> 3) & 31;
  for (int r = 0; r < k.h; r++) {
    // The rows are scaled to 480, so the number of waves does not depend on the drawn height. The
    // added 64 puts the top row at the peak when the phase is 0.
    const int angle = (480 * r / k.h + phase + 64) % 256;
    const long long d = h::Sine(angle) * M / 4096;
    // Rows are shifted by linear position, so a shifted row can run into the neighbouring source
    // row. Rows that would leave the block that way are not drawn: row 0 with a shift of -3 is
    // dropped.
    if (W * r + d < 0 || W * r + d + k.w >= W * k.h) continue;
    // The row read: the source row of r, shifted by d (by -d under mirror).
    const long long rowStart = (long long)k.Row(r) * W + k.Col(0);
    const long long first = rowStart + (k.mirror ? -d : d);
    const long long last = first + (k.mirror ? -(k.w - 1) : (k.w - 1));
    // The test above ignores sy, mirror and flip. This one checks the real first and last
    // positions and keeps the index below inside the picture.
    if (std::min(first, last) < 0 || std::max(first, last) >= total) continue;
    for (int c = 0; c < k.w; c++) {
      const uint16_t s = k.src->px[(size_t)(first + (k.mirror ? -c : c))];
      if (IsKey(k.key, s)) continue;
      uint16_t& t = dst.At(k.dx + c, k.dy + r);
      t = alpha ? Blend(k.T(s), t, 32 - ta, ta) : k.T(s);
    }
  }
}

// ---- scaled ----

// Target rectangle (x, y, DW, DH) from the source rectangle (u0, v0, SW, SH)
// of the original picture, its mirror image under mirror or flip; target
// pixels limited to `lim` and source pixels to the picture. mode: 0 copy,
// 10 alpha at level, 12 dither at level.
void ZoomCore(PicH& dst, const PicH& src, int x, int y, int DW, int DH, int u0, int v0, int SW, int SH, bool mirror,
              bool flip, int key, int tr, int tg, int tb, int mode, int level, const ClipArea& lim) {
  if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0) return;
  const bool toned = !Neutral(tr, tg, tb);
  // The first drawn column and row (for the dither cells).
  const int c0 = std::max(lim.left, x), r0 = std::max(lim.top, y);
  for (int j = 0; j < DH; j++)
    for (int i = 0; i < DW; i++) {
      const int tx = x + i, ty = y + j;
      if (tx < lim.left || tx >= lim.right || ty < lim.top || ty >= lim.bottom) continue;
      // The products are 64-bit to avoid overflow, and the division rounds down. Two source
      // columns over three target columns are read as 0, 0, 1.
      const int fi = (int)((long long)i * SW / DW), fj = (int)((long long)j * SH / DH);
      // Mirroring stays within the source rectangle itself, unlike Rect::Col, which mirrors over
      // the whole extent.
      const int u = mirror ? u0 + SW - 1 - fi : u0 + fi;
      const int v = flip ? v0 + SH - 1 - fj : v0 + fj;
      // Reads outside the picture leave the target pixel alone instead of repeating the border.
      if (u < 0 || u >= src.w || v < 0 || v >= src.h) continue;
      const uint16_t s = src.At(u, v);
      // No plane is read in scaled draws, so key -2 draws every pixel as opaque.
      if (key != -1 && IsKey(key, s)) continue;
      const uint16_t t = toned ? h::Tone(s, tr, tg, tb) : s;
      uint16_t& d = dst.At(tx, ty);
      if (mode == 10)
        d = Blend(t, d, level / 8, 32 - level / 8);
      else if (mode == 12) {
        if (h::Dither(level, tx - c0, ty - r0)) d = t;
      } else
        d = t;
    }
}

// ---- one to one: warps ----

void Warp(PicH& dst, const Rect& k, const HBlit& b, bool ghost) {
  // The area is an 8 by 8 grid of equal tiles. Up to seven columns and rows left over by the
  // division stay undrawn, and an area smaller than 8 either way draws nothing.
  const int tw = k.w / 8, th = k.h / 8;
  if (tw <= 0 || th <= 0) return;
  const int amp = k.level & 255, phase = (k.level >> 8) & 255;
  const int ex = amp * 40 / 256, ey = amp * 30 / 256;
  // The displacement at the grid's top left corner is subtracted from every edge, so that corner
  // stays fixed while the rest sways.
  const int fx = ex * h::Sine(phase) / 4096, fy = ey * h::Sine(phase + 64) / 4096;
  const ClipArea all = {0, 0, dst.w, dst.h};
  for (int j = 0; j < 8; j++) {
    const int a = phase + 96 + 32 * j;
    const int top = ey * h::Sine(a - 32) / 4096 - fy;
    // The lower edge uses the angle that the next row of tiles uses for its upper edge, so
    // neighbouring tiles join without a gap in the source.
    const int thp = ey * h::Sine(a) / 4096 - fy + th - top;
    int y0 = k.sy + j * th + top, y1 = y0 + thp;
    // A source tile reaching beyond the picture is cut, and what remains is stretched over the
    // full target tile.
    y0 = std::max(y0, 0), y1 = std::min(y1, k.src->h);
    if (y1 <= y0) continue;
    for (int i = 0; i < 8; i++) {
      const int u = phase + 32 * i;
      const int left = ex * h::Sine(u) / 4096 - fx;
      const int twp = ex * h::Sine(u + 32) / 4096 - fx + tw - left;
      int x0 = k.sx + i * tw + left, x1 = x0 + twp;
      x0 = std::max(x0, 0), x1 = std::min(x1, k.src->w);
      if (x1 <= x0) continue;
      // Target tiles keep their places and only the source rectangles move. The ghost variant
      // blends at level 32, which is 4 / 32 of the picture over the target.
      ZoomCore(dst, *k.src, k.dx + i * tw, k.dy + j * th, tw, th, x0, y0, x1 - x0, y1 - y0, k.mirror, k.flip, b.key,
               k.toneR, k.toneG, k.toneB, ghost ? 10 : 0, 32, all);
    }
  }
}

Rect MakeRect(const Block& blk, const PicH& src, const HBlit& b) {
  Rect k;
  k.dx = blk.dx, k.dy = blk.dy, k.sx = blk.sx, k.sy = blk.sy, k.w = blk.w, k.h = blk.h;
  k.src = &src;
  // The extents come from the caller, not from the picture; DrawHH checks beforehand that mirrored
  // reads stay inside.
  k.extW = b.sw, k.extH = b.sh;
  k.mirror = b.flags & 0x10, k.flip = b.flags & 0x20;
  k.toneR = Lim255(b.toneR), k.toneG = Lim255(b.toneG), k.toneB = Lim255(b.toneB);
  k.toned = !Neutral(k.toneR, k.toneG, k.toneB);
  k.key = b.key;
  k.mode = (int)b.mode;
  k.level = (int)b.level;
  return k;
}

void DrawRect(PicH& dst, Rect k, const HBlit& b) {
  const int m = k.mode;
  switch (m) {
    case 1:
    case 3:
    case 4: TwoOperand(dst, k, m); break;
    case 8: Nega(dst, k); break;
    case 10: Alpha(dst, k); break;
    case 12: DitherDraw(dst, k); break;
    case 17:
    case 18:
      // Level 0 means no amplitude and no phase, so it is a copy. This differs from Warp, which
      // skips leftover columns and ignores the plane.
      if (k.level == 0)
        Copy(dst, k);
      else
        Warp(dst, k, b, m == 18);
      break;
    case 21:
    case 22: HWave(dst, k, m == 22); break;
    default:
      if (m >= 23 && m <= 40)
        Transition(dst, k);
      else
        Copy(dst, k);
      break;
  }
}

}  // namespace

int DrawHH(PicH& dst, const PicH& src, const HBlit& b) {
  // Returns 0 when a picture is empty or clipping or the mirror test rejects the draw, and 1
  // otherwise, even if the level hides everything.
  if (dst.px.empty() || src.px.empty()) return 0;
  const ClipArea whole = {0, 0, dst.w, dst.h};
  const ClipArea* clip = b.clip == DRW_NO_CLIP ? &whole : b.clip;
  const Block blk = ClipBlock(b.x, b.y, dst.w, dst.h, b.sx, b.sy, src.w, src.h, b.w, b.h, clip);
  if (!blk.any) return 0;
  // Mirror and flip must read inside the picture too.
  if ((b.flags & 0x10) && (b.sw - blk.sx - blk.w < 0 || b.sw - blk.sx > src.w)) return 0;
  // A flipped block reads rows sh - sy - h up to sh - sy - 1. With sh 100, sy 10 and h 50 these
  // are 40 to 89, which must exist in the picture.
  if ((b.flags & 0x20) && (b.sh - blk.sy - blk.h < 0 || b.sh - blk.sy > src.h)) return 0;
  Rect k = MakeRect(blk, src, b);
  // Warps and waves carry their phase above the low byte, and capping the level at 256 would
  // destroy it.
  const bool word = k.mode == 17 || k.mode == 18 || k.mode == 21 || k.mode == 22;
  if (!word) k.level = std::min(k.level, 256);
  if (k.mode == 10 || k.mode == 12) {
    if (k.level == 0) return 1;
    if (k.level == 256) k.mode = 0;
  }
  DrawRect(dst, k, b);
  return 1;
}

int DrawZoomHH(PicH& dst, const PicH& src, const HBlit& b) {
  if (dst.px.empty() || src.px.empty()) return 0;
  // Empty sizes return 1 here and so count as done, while an empty picture returns 0.
  if (b.w <= 0 || b.h <= 0 || b.sw <= 0 || b.sh <= 0) return 1;
  const ClipArea whole = {0, 0, dst.w, dst.h};
  const ClipArea lim = Limit(b.clip == DRW_NO_CLIP ? &whole : b.clip, dst.w, dst.h);
  int mode = (int)b.mode, level = std::min((int)b.level, 256);
  if (mode == 10 || mode == 12) {
    if (level == 0) return 1;
    if (level == 256) mode = 0;
  }
  // Scaled drawing knows copy, alpha and dither; every other mode is drawn as a copy.
  if (mode != 10 && mode != 12) mode = 0;
  ZoomCore(dst, src, b.x, b.y, b.w, b.h, b.sx, b.sy, b.sw, b.sh, b.flags & 0x10, b.flags & 0x20, b.key,
           Lim255(b.toneR), Lim255(b.toneG), Lim255(b.toneB), mode, level, lim);
  return 1;
}

// ---- quads ----

int DrawQuadHH(PicH& dst, const PicH& src, const QuadH& q) {
  if (dst.px.empty() || src.px.empty()) return 0;
  int mode = (int)q.mode, level = std::min((int)q.level, 256);
  if ((mode == 10 || mode == 12) && level == 0) return 1;
  if (mode == 8 || mode == 11) return 1;
  // Quads are limited to 640 by 480 even on a larger target.
  const int bottom = std::min(dst.h, 480), rightLim = std::min(dst.w, 640);
  struct E {
    int x, u, v;
  };
  // For each row these hold the leftmost and rightmost edge point with its texture position. Each
  // point is offered to both maps, so a row in L also exists in R.
  std::map<int, E> L, R;
  int tu[4], tv[4];
  for (int i = 0; i < 4; i++) tu[i] = std::clamp(q.tu[i], 0, src.w - 1), tv[i] = std::clamp(q.tv[i], 0, src.h - 1);
  // The corners are numbered row by row, so walking round the outline visits 0, 1, 3, 2.
  static const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (const auto& e : edges) {
    const int a = e[0], bb = e[1];
    const std::vector<EdgePoint> pts = EdgePoints(q.px[a], q.py[a], q.px[bb], q.py[bb]);
    const long n = (long)pts.size();
    // Spreads the difference over n points from corner bb toward corner a: whole steps, then the
    // remainder in the direction of D. With D -7 and n 3, point 2 has moved by -4. The last point
    // stops short of `to`.
    auto carry = [n](int from, int to, long i) {
      const long D = to - from;
      return (int)(from + i * (D / n) + (D < 0 ? -1 : 1) * (i * (std::labs(D) % n) / n));
    };
    for (long i = 0; i < n; i++) {
      const int y = pts[i].y;
      if (y < 0 || y >= bottom) continue;
      // The texture edge walker keeps the right entry one pixel (and one
      // texel across) further, so a span covers both edge pixels.
      const E en = {pts[i].x, carry(tu[bb], tu[a], i), carry(tv[bb], tv[a], i)};
      const E er = {en.x + 1, en.u + 1, en.v};
      if (!L.count(y) || en.x < L[y].x) L[y] = en;
      if (!R.count(y) || er.x > R[y].x) R[y] = er;
    }
  }
  const bool toned = !Neutral(Lim255(q.toneR), Lim255(q.toneG), Lim255(q.toneB));
  for (const auto& [y, le] : L) {
    const E& re = R[y];
    if (le.x == re.x) continue;
    const long n = (long)re.x - le.x;
    const long xs = std::max(le.x, 0), end = std::min(re.x, rightLim);
    for (long x = xs; x < end; x++) {
      // off is what the left border cuts from the span. It is applied in one division and the
      // steps inside in another, so the rounding depends on the cut.
      const long off = xs - le.x, k = x - xs;
      auto at = [&](int l, int r) {
        const long D = r - l;
        return (long)l + D * off / n + (k * D) / n;
      };
      // Falling coordinates: start one lower, then whole steps and the
      // remainder's extra steps downward.
      auto atFall = [&](int l, int r) {
        const long D = r - l;
        if (D >= 0) return at(l, r);
        // Going from 10 to 5 over 4 pixels, q0 is -1 and rho is 1, so the reads are 9, 8, 7 and 6.
        const long q0 = D / n, rho = (-D) % n;
        return (long)l + D * off / n - 1 + k * q0 - (k * rho) / n;
      };
      // The clamp is needed at both ends: a falling span can start at -1, and the right entry lies
      // one texel further than its corner.
      const long u = std::clamp(atFall(le.u, re.u), 0L, (long)src.w - 1);
      const long v = std::clamp(atFall(le.v, re.v), 0L, (long)src.h - 1);
      const uint16_t s = src.At((int)u, (int)v);
      if (q.key != -1 && IsKey(q.key, s)) continue;
      dst.At((int)x, y) = toned ? h::Tone(s, Lim255(q.toneR), Lim255(q.toneG), Lim255(q.toneB)) : s;
    }
  }
  return 1;
}

// ---- two pictures ----

int DrawHHH(PicH& dst, const PicH& one, const PicH& two, const HBlit& b) {
  if (dst.px.empty() || one.px.empty() || two.px.empty()) return 0;
  // The rows common to both pictures are drawn; the taller one is cut.
  const int rows = std::min(b.sh, b.s2h);
  // Both source rectangles lie on one column axis, and source column u lands at b.x + u - u0.
  // Their offset to each other therefore shows in the target.
  const int u0 = std::min(b.sx, b.s2x);
  const int share = std::min((int)b.level2, 256), level = std::min((int)b.level, 256);
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  const int m2 = (int)b.mode2;
  // The strips: one-to-one draws of one picture in the second mode.
  // No part leaves the columns x .. x + max(sw, s2w) - 1.
  const int limitX = b.x + std::max(b.sw, b.s2w);
  auto strip = [&](const PicH& p, int px0, int pu0, int pv0, int w, int lv) {
    // The limit is the wider picture's width, not that of the union. For columns 0 to 99 and 40 to
    // 139 it is b.x + 100, so the strip for columns 100 to 139 is dropped.
    w = std::min(w, limitX - px0);
    if (w <= 0) return;
    HBlit e;
    e.x = px0, e.y = b.y, e.w = w, e.h = rows, e.sx = pu0, e.sy = pv0, e.sw = p.w, e.sh = p.h;
    // Dither and blinds carry on into the strip; every other second mode becomes an alpha draw at
    // the picture's share.
    e.key = b.key, e.mode = (m2 == 12 || (m2 >= 29 && m2 <= 34)) ? m2 : 10, e.level = (unsigned)lv, e.flags = b.flags;
    e.clip = DRW_NO_CLIP;
    DrawHH(dst, p, e);
  };
  const int o0 = std::max(b.sx, b.s2x), o1 = std::min(b.sx + b.sw, b.s2x + b.s2w);  // the overlap
  // Left strip: columns u0 .. o0 - 1 of the picture that starts there.
  if (b.sx < b.s2x) strip(one, b.x, b.sx, b.sy, std::min(b.s2x - b.sx, b.sw), share);
  if (b.s2x < b.sx) strip(two, b.x, b.s2x, b.s2y, std::min(b.sx - b.s2x, b.s2w), 256 - share);
  // Right strip: beyond the overlap, of the picture that reaches further.
  const int e1 = b.sx + b.sw, e2 = b.s2x + b.s2w;
  const int ov = std::max(0, o1 - o0);
  const int rightStart = std::max(o0, u0) + ov;  // source column after the overlap
  if (e1 > e2 && ov > 0) strip(one, b.x + (rightStart - u0), rightStart, b.sy, e1 - rightStart, share);
  if (e2 > e1 && ov > 0) strip(two, b.x + (rightStart - u0), rightStart, b.s2y, e2 - rightStart, 256 - share);
  if (ov <= 0) {
    // Disjoint rectangles: the later one is the right strip, drawn whole.
    if (b.sx < b.s2x) strip(two, b.x + (b.s2x - u0), b.s2x, b.s2y, b.s2w, 256 - share);
    if (b.s2x < b.sx) strip(one, b.x + (b.sx - u0), b.sx, b.sy, b.sw, share);
    return 1;
  }
  // The overlap.
  const bool a10 = b.mode == 10;
  int W1 = share / 8, W2 = 32 - W1;
  // In mode 10 the level is split between the pictures: level 128 and share 64 give W1 = 4 and W2
  // = 12, leaving 16 / 32 or one less for the target.
  if (a10) W1 = level * (share / 8) / 256, W2 = level / 8 - W1;
  const int K = a10 ? 31 : 32;
  const int n = rows;
  // The front of the blind: with 480 rows and share 128, g is 23, so rows below 128 show the
  // second picture, rows from 368 the first, and those between are mixed.
  const int g = (n / 16 + 16) * (256 - share) / 256;
  const int i0 = std::clamp((g - 15) * 16, 0, n), i1 = std::clamp(g * 16, 0, n);
  // Returns the colour and sets a: the plane's value for key -2, 0 for a keyed pixel, otherwise
  // 255. A keyed colour is also cleared, so it adds nothing where its weight remains in the sum.
  auto read = [&](const PicH& p, int u, int v, int& a) {
    const int col = mirror ? p.w - 1 - u : u, row = flip ? p.h - 1 - v : v;
    uint16_t c = p.At(col, row);
    if (b.key == -2)
      a = p.A(col, row);
    else if (b.key != -1 && IsKey(b.key, c))
      a = 0, c = 0;
    else
      a = 255;
    return c;
  };
  for (int r = 0; r < rows; r++)
    for (int u = o0; u < o1; u++) {
      const int c = u - o0;
      if (b.x + (u - u0) >= limitX) continue;
      uint16_t& d = dst.At(b.x + (u - u0), b.y + r);
      int a1, a2;
      const uint16_t s1 = read(one, u, b.sy + r, a1), s2 = read(two, u, b.s2y + r, a2);
      if (m2 == 12) {
        d = h::Dither(share, c, r) ? h::Over(s1, d, a1) : h::Over(s2, d, a2);
        continue;
      }
      if (m2 >= 29 && m2 <= 34) {
        const bool second = r < i0 || (r < i1 && r % 16 < g - r / 16);
        d = second ? h::Over(s2, d, a2) : h::Over(s1, d, a1);
        continue;
      }
      if (a1 == 0 && a2 == 0) continue;
      // f1 and f2 are the pictures' coverage including alpha and reduce the target. The colours
      // are premultiplied and keep the full weights k1 and k2.
      const int f1 = W1 * a1 / 256, f2 = W2 * a2 / 256;
      int wd, k1 = W1, k2 = W2;
      if (a1 == 255 && a2 == 255)
        wd = 32 - W1 - W2;
      else if (a1 == 255 && a2 == 0)
        wd = 32 - W1, k2 = 0;
      else if (a1 == 0 && a2 == 255)
        wd = 32 - W2, k1 = 0;
      else if (a1 == 255)
        wd = K - W1 - f2;
      else if (a2 == 255)
        wd = K - W2 - f1;
      else
        wd = 31 - f1 - f2;
      // Mode 10 at full level and full share can reach -1: W1 is 32 and K only 31.
      wd = std::max(wd, 0);
      auto mix = [&](int fd, int f1v, int f2v) { return std::min(31, (fd * wd + f1v * k1 + f2v * k2) / 32); };
      d = h::Word(mix(h::R(d), h::R(s1), h::R(s2)), mix(h::G(d), h::G(s1), h::G(s2)),
                  mix(h::B(d), h::B(s1), h::B(s2)));
    }
  return 1;
}

// ---- primitives ----

namespace {
// The mode of a primitive, -1 for nothing drawn; level in 0..256.
int PrimMode(uint32_t modeWord, int& level) {
  // The low half of the word is the mode and the high half the level: 0x0080000A is mode 10 at
  // level 128. Callers answer -1 with 1, as nothing needed drawing.
  int mode = (int)(modeWord & 0xFFFF);
  level = std::min((int)(modeWord >> 16), 256);
  if (mode == 10 || mode == 12) {
    if (level == 0) return -1;
    if (level == 256) return 0;
  }
  return mode;
}
uint16_t Toned5(uint32_t d, int r, int g, int b) { return h::Tone(d, r, g, b); }
}  // namespace

int RectH(PicH& dst, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b, uint32_t modeWord) {
  if (dst.px.empty()) return 0;
  if (clip == DRW_NO_CLIP) clip = nullptr;
  if (w <= 0 || h <= 0) return 1;
  const Block blk = ClipFill(x, y, w, h, dst.w, dst.h, clip);
  // A rectangle clipped away entirely returns 1, unlike a picture draw, which returns 0.
  if (!blk.any) return 1;
  r = Lim255(r), g = Lim255(g), b = Lim255(b);
  int level;
  const int mode = PrimMode(modeWord, level);
  if (mode < 0 || mode == 8 || mode == 11) return 1;
  const uint16_t c = h::Pack(r, g, b);
  for (int j = 0; j < blk.h; j++)
    for (int i = 0; i < blk.w; i++) {
      uint16_t& d = dst.At(blk.dx + i, blk.dy + j);
      switch (mode) {
        case 1: d = h::Add(c, d); break;
        case 3: d = h::Sub(c, d); break;
        // In this mode the colour is not stored: its channels are the levels by which the target
        // is toned.
        case 4: d = Toned5(d, r, g, b); break;
        // The colour is scaled at eight bits and then packed. Red 200 at level 128 becomes 100,
        // which is field 12, and the target keeps 16 / 32.
        case 10: d = h::ScaledPlus(d, 32 - level / 8, h::Pack(r * level / 256, g * level / 256, b * level / 256)); break;
        case 12:
          if (h::Dither(level, i, j)) d = c;
          break;
        default: d = c; break;
      }
    }
  return 1;
}

int PolyH(PicH& dst, const PolyDraw& dr) {
  // Equal ya and yb would divide by zero in the gradient below, and equal colours need no
  // gradient. The copy is flat, so the call goes one level deep.
  if (dr.shade == kPolyGradient && (dr.ya == dr.yb || (dr.r == dr.r2 && dr.g == dr.g2 && dr.b == dr.b2))) {
    PolyDraw f = dr;
    f.shade = kPolyFlat;
    return PolyH(dst, f);
  }
  if (dst.px.empty()) return 0;
  int level;
  const int mode = PrimMode(dr.modeWord, level);
  if (mode < 0) return 1;
  if (dr.shade == kPolyCorner && (mode == 8 || mode == 11 || mode == 12)) return 1;
  const ClipArea c = Limit(dr.clip == DRW_NO_CLIP ? nullptr : dr.clip, dst.w, dst.h);
  struct En {
    int x = INT_MAX;
    int col[3] = {0, 0, 0};
  };
  std::map<int, En> left, right;
  static const int tri[3][2] = {{0, 1}, {1, 2}, {2, 0}}, quad[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (int e = 0; e < dr.n; e++) {
    const PolyCorner A = dr.p[dr.n == 3 ? tri[e][0] : quad[e][0]];
    const PolyCorner Bc = dr.p[dr.n == 3 ? tri[e][1] : quad[e][1]];
    const std::vector<EdgePoint> pts = EdgePoints(A.x, A.y, Bc.x, Bc.y);
    const long n = (long)pts.size();
    const int ca[3] = {Lim255(A.r), Lim255(A.g), Lim255(A.b)}, cb[3] = {Lim255(Bc.r), Lim255(Bc.g), Lim255(Bc.b)};
    for (long i = 0; i < n; i++) {
      En en;
      en.x = pts[i].x;
      for (int k = 0; k < 3; k++) {
        const long D = ca[k] - cb[k];
        // Colours run from the second corner at point 0 toward the first, with the same
        // whole-and-remainder split as the quad's texture walk.
        en.col[k] = (int)(cb[k] + i * (D / n) + (D < 0 ? -1 : 1) * (i * (std::labs(D) % n) / n));
      }
      const int y = pts[i].y;
      if (!left.count(y) || en.x < left[y].x) left[y] = en;
      if (!right.count(y) || en.x > right[y].x) right[y] = en;
    }
  }
  int ymin = INT_MAX, ymax = INT_MIN;
  for (int i = 0; i < dr.n; i++) ymin = std::min(ymin, dr.p[i].y), ymax = std::max(ymax, dr.p[i].y);
  const int top = std::max(ymin, c.top);
  // At most 480 rows are drawn, counted from the first visible one.
  const int bottom = std::min({ymax, c.bottom - 1, top + 479});
  const int fr = Lim255(dr.r), fg = Lim255(dr.g), fb = Lim255(dr.b);
  for (int y = top; y <= bottom; y++) {
    if (!left.count(y)) continue;
    const En& L = left[y];
    const En& R = right[y];
    // The right edge point itself is not drawn, so a row whose edges coincide stays empty.
    const int a = std::max(L.x, c.left), end = std::min(R.x, c.right);
    if (dr.shade == kPolyCorner) {
      if (L.x == R.x) continue;
      const long n = (long)R.x - L.x;
      const int u = level / 8;
      for (int x = a; x < end; x++) {
        int col[3];
        for (int k = 0; k < 3; k++) {
          const long D = R.col[k] - L.col[k];
          // The colour is first advanced over the part cut off at the left, so clipping does not
          // restart the gradient.
          const long start = L.col[k] + (long)(a - L.x) * D / n;
          long q = D / n, rho = std::labs(D) % n, s0 = start;
          const long sg = D < 0 ? -1 : 1;
          // Start, step and remainder are scaled by the level separately. Each loses its own
          // fraction, so the result can differ from scaling the finished colour.
          if (mode == 10) s0 = s0 * u >> 5, q = q * u >> 5, rho = rho * u >> 5;
          const long kk = x - a;
          col[k] = (int)std::clamp<long>(s0 + kk * q + sg * (kk * rho / n), 0, 255);
        }
        uint16_t& d = dst.At(x, y);
        const uint16_t P = h::Pack(col[0], col[1], col[2]);
        d = mode == 1 ? h::Add(P, d) : mode == 3 ? h::Sub(P, d) : mode == 10 ? h::ScaledPlus(d, 32 - u, P) : P;
      }
      continue;
    }
    int col[3] = {fr, fg, fb};
    if (dr.shade == kPolyGradient) {
      const int c1[3] = {fr, fg, fb}, c2[3] = {Lim255(dr.r2), Lim255(dr.g2), Lim255(dr.b2)};
      for (int k = 0; k < 3; k++) {
        const long D = c2[k] - c1[k];
        // The colour depends on y alone. From 0 at ya 0 to 200 at yb 100, row 25 gets 50; rows
        // outside ya to yb are held at the nearer end colour.
        const long v = c1[k] + ((long)y * D - (long)dr.ya * D) / ((long)dr.yb - dr.ya);
        col[k] = (int)std::clamp<long>(v, std::min(c1[k], c2[k]), std::max(c1[k], c2[k]));
      }
    }
    for (int x = a; x < end; x++) {
      uint16_t& d = dst.At(x, y);
      const uint16_t cc = h::Pack(col[0], col[1], col[2]);
      switch (mode) {
        case 1: d = h::Add(cc, d); break;
        case 3: d = h::Sub(cc, d); break;
        case 4: d = Toned5(d, col[0], col[1], col[2]); break;
        case 10:
          d = h::ScaledPlus(d, 32 - level / 8, h::Pack(col[0] * level / 256, col[1] * level / 256, col[2] * level / 256));
          break;
        default: d = cc; break;
      }
    }
  }
  return 1;
}

int LineH(PicH& dst, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b, uint32_t modeWord) {
  if (dst.px.empty()) return 0;
  if (clip == DRW_NO_CLIP) clip = nullptr;
  // Clipping comes before the walk, because the loop writes its pixels without a further bounds
  // test.
  if (!ClipLine(x0, y0, x1, y1, dst.w, dst.h, clip)) return 1;
  int level;
  const int mode = PrimMode(modeWord, level);
  if (mode < 0 || mode == 8 || mode == 11 || mode == 12) return 1;
  r = Lim255(r), g = Lim255(g), b = Lim255(b);
  const uint16_t c = h::Pack(r, g, b);
  const int k = level / 8;
  for (auto [px, py] : LinePixels(x0, y0, x1, y1)) {
    uint16_t& d = dst.At(px, py);
    switch (mode) {
      case 1: d = h::Add(c, d); break;
      case 3: d = h::Sub(c, d); break;
      case 4: d = Toned5(d, r, g, b); break;
      // The colour is scaled by level / 8, where RectH uses the full level. Red 255 at level 15
      // gives 255 / 32 = 7 and field 0 here, but 14 and field 1 there.
      case 10: d = h::ScaledPlus(d, 32 - k, h::Pack(r * k / 32, g * k / 32, b * k / 32)); break;
      default: d = c; break;
    }
  }
  return 1;
}

int GLineH(PicH& dst, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
           const ClipArea* clip, uint32_t modeWord) {
  if (dst.px.empty()) return 0;
  if (clip == DRW_NO_CLIP) clip = nullptr;
  int c0[3] = {Lim255(r0), Lim255(g0), Lim255(b0)}, c1[3] = {Lim255(r1), Lim255(g1), Lim255(b1)};
  if (!ClipLineG(x0, y0, c0, x1, y1, c1, dst.w, dst.h, clip)) return 1;
  int level;
  const int mode = PrimMode(modeWord, level);
  if (mode < 0 || mode == 8 || mode == 11 || mode == 12) return 1;
  for (int k = 0; k < 3; k++) {
    // Clamping precedes scaling, and with mode 10 the whole walk then runs on scaled colours, so
    // the drawing step weights the target alone.
    c0[k] = Lim255(c0[k]), c1[k] = Lim255(c1[k]);
    if (mode == 10) c0[k] = c0[k] * level / 256, c1[k] = c1[k] * level / 256;
  }
  const int cols = std::abs(x1 - x0) + 1, rows = std::abs(y1 - y0) + 1;
  // M counts pixels, not the gaps between them, so it is at least 1 and the last pixel stops short
  // of the end colour.
  const int M = cols < rows ? rows : cols;
  int v[3], acc[3] = {0, 0, 0};
  for (int k = 0; k < 3; k++) v[k] = c0[k];
  for (auto [px, py] : LinePixels(x0, y0, x1, y1)) {
    uint16_t& d = dst.At(px, py);
    const int cr = Lim255(v[0]), cg = Lim255(v[1]), cb = Lim255(v[2]);
    const uint16_t c = h::Pack(cr, cg, cb);
    switch (mode) {
      case 1: d = h::Add(c, d); break;
      case 3: d = h::Sub(c, d); break;
      case 4: d = Toned5(d, cr, cg, cb); break;
      case 10: d = h::ScaledPlus(d, 32 - level / 8, c); break;
      default: d = c; break;
    }
    // Each channel: whole step, and one more each time the remainder's sum
    // exceeds the major count.
    for (int k = 0; k < 3; k++) {
      const int D = c1[k] - c0[k];
      v[k] += D / M;
      acc[k] += std::abs(D) % M;
      // The sum must exceed M, so a full M waits one pixel. With D 10 and M 4 the step is 2 and
      // the remainder 2, and v moves 2, 4, 7 after the first three pixels.
      if (acc[k] > M) acc[k] -= M, v[k] += D < 0 ? -1 : 1;
    }
  }
  return 1;
}

int ShadowH(PicH& dst, int x, int y, int diameter, const ClipArea* clip) {
  if (dst.px.empty()) return 0;
  if (clip == DRW_NO_CLIP) clip = nullptr;
  const ClipArea c = Limit(clip, dst.w, dst.h);
  if (diameter <= 0) return 1;
  const long r = diameter / 2;
  // The shadow is an ellipse about a third as high as it is wide.
  for (int i = 0; i < diameter / 3; i++) {
    const long row = (long)y + i;
    if (row < c.top || row >= c.bottom) continue;
    // Stretching the row's distance from the centre by 3 turns the ellipse into a circle of radius
    // r. With diameter 60, row 10 has distance 0 and half width 30; row 0 has distance 30 and half
    // width 0.
    const long yy = 3L * (diameter / 6 - i);
    const long sq = r * r - yy * yy;
    // Counting up gives the exact whole square root without floating point; a value of 0 or less
    // leaves the row empty.
    long hw = 0;
    while ((hw + 1) * (hw + 1) <= sq) hw++;
    for (long px = x + r - hw; px < x + r + hw; px++) {
      if (px < c.left || px >= c.right) continue;
      uint16_t& d = dst.At((int)px, (int)row);
      // Each field is halved by itself, so no bit moves into the neighbouring field.
      d = h::Word(h::R(d) / 2, h::G(d) / 2, h::B(d) / 2);
    }
  }
  return 1;
}

}  // namespace ref
