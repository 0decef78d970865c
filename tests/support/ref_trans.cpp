// Reference model of the transition and wave modes.
#include "tests/support/ref_trans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tests/support/ref_zoom.h"
#include "tests/support/ref_model.h"

namespace ref {

namespace {

// Draws the transitions, waves and warps one block at a time. Clip first cuts the request to an
// Area, and the geometry after that counts columns and rows from the first pixel of that block.
// Wipe, Blind and Diamond turn a position into a weight, which TransWeight bounds and the draw
// functions apply; the waves and warps instead move the place the source is read from. SrcCol and
// SrcRow apply mirror and flip when a block position becomes a source position.
int Cl(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// Places a soft edge at b, which moves with L, and returns the weight from the distance to it.
// Modes 23 and 24 run along rows, 25 and 26 along columns, 27 opens from the centre outward and
// the last closes from both sides inward.
int Wipe(int mode, long L, int w, int c, int r) {
  if (mode == 23 || mode == 24) {
    int b = mode == 23 ? (int)((256 - L) * 735 / 256) : (int)(L * 735 / 256);
    // At L = 0, b is 735 and rows under 480 stay unchanged; at 256, b is 0 and every row is
    // copied. At L = 128, b is 367, so row 300 gets 255 - 67 = 188.
    if (mode == 23) return r >= b ? 256 : (r >= b - 255 ? 255 - (b - r) : -1);
    return r < b - 255 ? 256 : (r < b ? b - r + 1 : -1);
  }
  if (mode == 25 || mode == 26) {
    int b = mode == 25 ? (int)((256 - L) * 895 / 256) : (int)(L * 895 / 256);
    if (mode == 25) return c >= b ? 256 : (c >= b - 255 ? 255 - (b - c) : -1);
    return c < b - 255 ? 256 : (c < b ? b - c + 1 : -1);
  }
  int b = mode == 27 ? (int)((256 - L) * 447 / 256) : (int)(L * 447 / 256);
  // o and t bound the ramp in the left half, and the right half mirrors them. m is the part of the
  // ramp already past the outer edge: b = 60 gives m = 67, o = 0, t = 60, so column 0 starts at
  // 134.
  int d = w / 2, m = Cl(127 - b, 0, 127), o = Cl(b - 127, 0, d), t = Cl(b, 0, d);
  // With an odd width the last column belongs to neither half and stays unchanged.
  if (c == 2 * d) return -1;
  if (mode == 27) {
    if (c < o) return -1;
    // For w = 640 and L = 128, b is 223: the ramp starts at column 96 with 0 and reaches 252 at
    // column 222, just before the copied centre.
    if (c < t) return 2 * m + 2 * (c - o);
    if (c < 2 * d - t) return 256;
    if (c < 2 * d - o) return 2 * m + 2 * (t - o - (c - (2 * d - t)));
    return -1;
  }
  if (c < o) return 256;
  if (c < t) return 256 - 2 * m - 2 * (c - o);
  if (c < 2 * d - t) return -1;
  if (c < 2 * d - o) return 256 - 2 * m - 2 * (t - o) + 2 * (c - (2 * d - t));
  return 256;
}

// Cuts the block into slats of 16 pixels that open one after another, so the result is either a
// full copy or no change, never a blend.
int Blind(int mode, long L, int w, int c, int r) {
  if (mode <= 32) {
    int mul = mode <= 30 ? 46 : 56;
    int f = (mode == 29 || mode == 31) ? (int)((256 - L) * mul / 256) : (int)(L * mul / 256);
    int p = mode <= 30 ? r : c;
    // Each slat lags its neighbour by one step of f. In mode 30 at L = 128, f is 23: slat 20 shows
    // its first 3 rows, so row 320 is drawn and row 325 is not.
    bool drawn = (mode == 29 || mode == 31) ? (p % 16 >= f - p / 16) : (p % 16 < f - p / 16);
    return drawn ? 256 : -1;
  }
  int g = w / 2;
  int f = mode == 33 ? (int)((256 - L) * 36 / 256) : (int)(L * 36 / 256);
  // Slats are in motion only between v and e; outside that range a column is already settled. For
  // w = 640 and L = 128, f is 18, v is 48 and e is 288.
  int v = Cl(16 * (f - 15), 0, g), e = Cl(16 * f, 0, g);
  bool drawn;
  if (c == 2 * g)
    return -1;
  else if (c < v || c >= 2 * g - v)
    drawn = mode == 34;
  else if (c < e)
    drawn = mode == 33 ? (c % 16 >= f - c / 16) : (c % 16 < f - c / 16);
  else if (c < 2 * g - e)
    drawn = mode == 33;
  else {
    // Counts from the right end of the paired halves; the place in the slat uses n - 1, but the
    // slat number uses n itself.
    int n = 2 * g - c;
    drawn = mode == 33 ? ((n - 1) % 16 >= f - n / 16) : ((n - 1) % 16 < f - n / 16);
  }
  return drawn ? 256 : -1;
}

// Tests the position in a cell of 64, 32 or 16 pixels against a bound that grows with L. At L = 0,
// o is -z and no pixel passes; at L = 256 each one does.
int Diamond(int mode, long L, int c, int r) {
  int k = (mode - 35) % 3, Z = 64 >> k, z = Z / 2;
  int o = (int)(L * (96 >> k) / 256) - z;
  if (!(std::abs(c % Z - z) < std::abs(r % Z - z) + o)) return -1;
  if (mode <= 37) return 256;
  // Modes 38 to 40 blend the covered pixels, and the weight rises with the square of L: 48 at L =
  // 128, 144 at L = 256.
  return (int)std::min<long>(256, L * L / 512 + 16);
}

struct Area {
  int X0, Y0, W, H, sx0, sy0;
};

// The clipped block of a one-to-one draw (as the family's clipper cuts it).
bool Clip(const Pic& dst, const Pic& src, const Blit& b, Area* a) {
  // A null clip means 640 x 480, while DRW_NO_CLIP means the whole target; both are still cut to
  // the target below.
  ClipArea cl = b.clip == DRW_NO_CLIP ? ClipArea{0, 0, dst.w, dst.h} : (b.clip ? *b.clip : ClipArea{0, 0, 640, 480});
  int L = std::max(cl.left, 0), T = std::max(cl.top, 0), R = std::min(cl.right, dst.w), B = std::min(cl.bottom, dst.h);
  int c0 = std::max({0, L - b.x, -b.sx}), c1 = std::min({b.w, R - b.x, src.w - b.sx});
  int r0 = std::max({0, T - b.y, -b.sy}), r1 = std::min({b.h, B - b.y, src.h - b.sy});
  if (c1 <= c0 || r1 <= r0) return false;
  *a = Area{b.x + c0, b.y + r0, c1 - c0, r1 - r0, b.sx + c0, b.sy + r0};
  return true;
}

// The source pixel of block pixel (c, r) in the common walk.
int SrcCol(const Blit& b, const Area& a, int c) { return (b.flags & 0x10) ? b.sw - 1 - (a.sx0 + c) : a.sx0 + c; }
// The flip counts from b.sh, not src.h, so b.sh has to fit the picture for the row to exist.
int SrcRow(const Blit& b, const Area& a, int r) { return (b.flags & 0x20) ? b.sh - 1 - (a.sy0 + r) : a.sy0 + r; }

void Toned(const uint8_t* s, const Blit& b, int out[3]) {
  out[0] = Tone(Cl(b.toneB, 0, 255), s[0]);
  out[1] = Tone(Cl(b.toneG, 0, 255), s[1]);
  out[2] = Tone(Cl(b.toneR, 0, 255), s[2]);
}

void Weighted(uint8_t* d, const uint8_t* s, int q) {
  for (int i = 0; i < 3; i++) d[i] = (uint8_t)(AlphaMul(q, s[i]) + AlphaMul(256 - q, d[i]));
}

// Shifts each row sideways by a sine whose swing scales with the block width: amp = 100 over 320
// columns gives at most 50 pixels. A wgt of 0 copies; otherwise wgt is the share the target keeps.
void HWaveRows(Pic& dst, const Pic& src, const Blit& b, const Area& a, int amp, int phase, bool negate, int wgt) {
  const bool mirror = b.flags & 0x10;
  long t = (long)amp * a.W / 640;
  long total = (long)src.w * src.h;
  for (int r = 0; r < a.H; r++) {
    int theta = (480 * r / a.H + phase + 64) % 256;
    long C = (long)(std::trunc(SineEntry(theta) * (double)t / 4096));
    if (negate && mirror) C = -C;
    // Drops the whole row when its shifted span leaves the block's rows. At full picture width,
    // row 0 therefore needs C >= 0 and the last row C < 0.
    if (!((long)src.w * r + C >= 0 && (long)src.w * r + C + a.W < (long)src.w * a.H)) continue;
    // The position is linear over the picture, so a shift past a row's end continues in the
    // neighbouring row.
    long p0 = (long)SrcRow(b, a, r) * src.w + SrcCol(b, a, 0) + C;
    bool inside = true;
    for (int c = 0; c < a.W; c++) {
      long p = p0 + (mirror ? -c : c);
      if (p < 0 || p >= total) inside = false;
    }
    if (!inside) continue;
    for (int c = 0; c < a.W; c++) {
      const uint8_t* s = &src.px[(size_t)(p0 + (mirror ? -c : c)) * 3];
      uint32_t low = s[0] | (s[1] << 8) | (s[2] << 16);
      if (b.key >= 0 && (int64_t)low == b.key) continue;
      int v[3];
      Toned(s, b, v);
      uint8_t* d = dst.At(a.X0 + c, a.Y0 + r);
      for (int i = 0; i < 3; i++)
        d[i] = wgt == 0 ? (uint8_t)v[i] : (uint8_t)(AlphaMul(256 - wgt, v[i]) + AlphaMul(wgt, d[i]));
    }
  }
}

// Keeps the target tiles fixed and lets DrawZoom stretch a displaced source rectangle into each
// one. Neighbouring tiles compute their common edge from the same angle, so before the cut their
// sources join without a gap.
void WarpCells(Pic& dst, const Pic& src, const Blit& b, const Area& a, bool ghost) {
  int tw = a.W / 8, th = a.H / 8;
  if (tw == 0 || th == 0) return;
  int A = b.level % 256, P = (b.level / 256) % 256;
  int ax = 40 * A / 256, ay = 30 * A / 256;
  auto X = [&](int th_) { return SineEntry(th_ % 256) * ax / 4096 - SineEntry(P) * ax / 4096; };
  auto Y = [&](int th_) { return SineEntry(th_ % 256) * ay / 4096 - SineEntry((P + 64) % 256) * ay / 4096; };
  for (int j = 0; j < 8; j++)
    for (int i = 0; i < 8; i++) {
      long x0 = a.sx0 + i * tw + X(P + 32 * i), y0 = a.sy0 + j * th + Y(P + 64 + 32 * j);
      long x1 = x0 + tw + X(P + 32 * i + 32) - X(P + 32 * i);
      long y1 = y0 + th + Y(P + 96 + 32 * j) - Y(P + 64 + 32 * j);
      // Cut to the picture; an empty cell is skipped.
      x0 = std::max(x0, 0L), y0 = std::max(y0, 0L);
      x1 = std::min(x1, (long)src.w), y1 = std::min(y1, (long)src.h);
      if (x1 <= x0 || y1 <= y0) continue;
      ZoomBlit z;
      z.x = a.X0 + i * tw, z.y = a.Y0 + j * th, z.w = tw, z.h = th;
      z.sx = (int)x0, z.sy = (int)y0, z.sw = (int)(x1 - x0), z.sh = (int)(y1 - y0);
      z.toneR = b.toneR, z.toneG = b.toneG, z.toneB = b.toneB, z.key = b.key;
      // The tiles lie inside the block that Clip already cut, so no second clip is needed.
      z.clip = DRW_NO_CLIP;
      z.mode = ghost ? 10 : 0, z.level = ghost ? 64 : 0;
      z.flags = b.flags;
      DrawZoom(dst, src, z);
    }
}

}  // namespace

// Expects modes 23 to 40: whatever is not a wipe or blind goes to Diamond, whose shift needs mode
// - 35 to be non-negative.
int TransWeight(int mode, int L, int w, int h, int c, int r) {
  (void)h;
  int q;
  if (mode >= 23 && mode <= 28)
    q = Wipe(mode, L, w, c, r);
  else if (mode >= 29 && mode <= 34)
    q = Blind(mode, L, w, c, r);
  else
    q = Diamond(mode, L, c, r);
  return q < 0 ? -1 : Cl(q, 0, 256);
}

int DrawTransFF(Pic& dst, const Pic& src, const Blit& b) {
  Area a;
  if (!Clip(dst, src, b, &a)) return 0;
  const int mode = (int)b.mode, L = (int)b.level;
  Blit copy = b;
  copy.mode = 0;
  // The copy also covers the columns and rows that the division into 8 tiles would leave undrawn.
  if ((mode == 17 && L == 0) || (mode == 22 && L % 256 == 0)) return DrawBlit(dst, src, copy);
  if (mode == 17 || mode == 18) {
    WarpCells(dst, src, b, a, mode == 18);
    return 1;
  }
  if (mode == 19 || mode == 20) {
    int A = L % 256, P = L / 256;
    for (int r = 0; r < a.H; r++) {
      int s = (int)std::trunc(A * std::sin((P + r) * 3.1416 * (1.0 / 128)) * (-0.1));
      // Rows wrap within the block; the second modulus keeps o non-negative when s is larger than
      // the block height.
      int o = ((r - s + a.H) % a.H + a.H) % a.H;
      for (int c = 0; c < a.W; c++) {
        const uint8_t* sp = src.At(SrcCol(b, a, c), SrcRow(b, a, o));
        int v[3];
        Toned(sp, b, v);
        uint8_t* d = dst.At(a.X0 + c, a.Y0 + r);
        for (int i = 0; i < 3; i++)
          d[i] = mode == 19 ? (uint8_t)v[i] : (uint8_t)(AlphaMul(32, v[i]) + AlphaMul(224, d[i]));
      }
    }
    return 1;
  }
  if (mode == 21) {
    HWaveRows(dst, src, b, a, L % 256, L / 256, true, 0);
    return 1;
  }
  if (mode == 22) {
    // The low byte is both the swing and the share the target keeps, so the picture fades as the
    // wave grows; 255 draws nothing.
    if (L % 256 != 255) HWaveRows(dst, src, b, a, L % 256, L / 256, false, L % 256);
    return 1;
  }
  for (int r = 0; r < a.H; r++)
    for (int c = 0; c < a.W; c++) {
      int q = TransWeight(mode, L, a.W, a.H, c, r);
      if (q < 0) continue;
      // These modes use the source bytes as they are, without tone or key.
      Weighted(dst.At(a.X0 + c, a.Y0 + r), src.At(SrcCol(b, a, c), SrcRow(b, a, r)), q);
    }
  return 1;
}

int DrawBlindFT(Pic& dst, const Pic& src, const Blit& b) {
  Area a;
  if (!Clip(dst, src, b, &a)) return 0;
  for (int r = 0; r < a.H; r++)
    for (int c = 0; c < a.W; c++) {
      if (TransWeight((int)b.mode, (int)b.level, a.W, a.H, c, r) < 0) continue;
      const uint8_t* s = src.At(SrcCol(b, a, c), SrcRow(b, a, r));
      uint8_t* d = dst.At(a.X0 + c, a.Y0 + r);
      // Only mode 29 looks at the key; the other blinds copy each open pixel whatever its alpha.
      if (b.mode == 29 && b.key == -2) {
        if (s[3] == 0) continue;
        if (s[3] != 255) {
          // The source is premultiplied, so only the target is scaled, by the remaining alpha,
          // before the capped sum.
          for (int i = 0; i < 3; i++) d[i] = (uint8_t)std::min(255, s[i] + AlphaMul(255 - s[3], d[i]));
          continue;
        }
      } else if (b.mode == 29 && b.key >= 0) {
        uint32_t low = s[0] | (s[1] << 8) | (s[2] << 16);
        if ((int64_t)low == b.key) continue;
      }
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    }
  return 1;
}

}  // namespace ref
