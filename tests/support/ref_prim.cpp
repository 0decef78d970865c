// Reference model of the primitives: rectangles onto 24- and 32-bit
// pictures, lines with both ends drawn, graded lines with their colour
// stepper, and the elliptic shadow, each pixel by its formula.
#include <algorithm>
#include <cmath>

#include "tests/support/ref_blend.h"

namespace ref {

namespace {

// Without a clip the limit is 640 x 480 even on a larger target. R and B are exclusive, and the
// result may be empty, which callers must test.
void Bounds(const ClipArea* clip, int tw, int th, int& L, int& T, int& R, int& B) {
  ClipArea c = clip ? *clip : ClipArea{0, 0, 640, 480};
  L = std::max(c.left, 0);
  T = std::max(c.top, 0);
  R = std::min(c.right, tw);
  B = std::min(c.bottom, th);
}

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The mode after the level rule; -1 for the modes without a loop.
int RectMode(uint32_t modeWord, int& level, bool line) {
  // Splits the word into mode and level and reduces the mode to one that has a loop. Modes 10 and
  // 12 vanish at level 0 and become a plain fill from 256 up; numbers not known here also end as a
  // plain fill.
  int mode = (int)(modeWord & 0xFFFF);
  level = (int)(modeWord >> 16);
  if (mode == 10 || mode == 12) {
    if (level == 0) return -1;
    if (level >= 256) return 0;
  }
  if (mode == 8 || mode == 11) return -1;
  // Lines have no dither loop, so mode 12 survives here only at level 256 or more, where it has
  // already become 0.
  if (mode == 12 && line) return -1;
  if (mode == 1 || mode == 3 || mode == 4 || mode == 10 || mode == 12) return mode;
  return 0;
}

// C is the drawn byte and D the target's. In mode 10 the two products are truncated separately
// before they are added.
uint8_t Rule(int mode, int level, int C, int D) {
  switch (mode) {
    case 1: return (uint8_t)SatAdd(D, C);
    case 3: return (uint8_t)ClampLow(D, C);
    case 4: return (uint8_t)Tone(C, D);
    case 10: return (uint8_t)(AlphaMul(level, C) + AlphaMul(256 - level, D));
    default: return (uint8_t)C;
  }
}

}  // namespace

// Returns 1 whether or not a pixel was touched, including for an empty size or a rectangle wholly
// outside the clip.
int RectF(Pic& dst, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b, uint32_t modeWord) {
  int L, T, R, B;
  Bounds(clip, dst.w, dst.h, L, T, R, B);
  int x0 = std::max(x, L), x1 = std::min(x + w, R);
  int y0 = std::max(y, T), y1 = std::min(y + h, B);
  if (w <= 0 || h <= 0 || x1 <= x0 || y1 <= y0) return 1;
  int level;
  int mode = RectMode(modeWord, level, false);
  if (mode < 0) return 1;
  // Kept in the byte order of the target, B, G, R, so that index k serves both.
  const int col[3] = {Clamp255(b), Clamp255(g), Clamp255(r)};
  for (int yy = y0; yy < y1; yy++)
    for (int xx = x0; xx < x1; xx++) {
      // The pattern starts at the clipped corner, not at x, y, so moving the clip edge moves the
      // dither with it.
      if (mode == 12 && !DitherCell(level, xx - x0, yy - y0)) continue;
      uint8_t* d = dst.At(xx, yy);
      for (int k = 0; k < 3; k++) d[k] = mode == 12 ? (uint8_t)col[k] : Rule(mode, level, col[k], d[k]);
    }
  return 1;
}

// Follows RectF for the colour bytes but also writes a fourth, so the target must have 4 bytes per
// pixel.
int RectT(Pic& dst, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b, uint32_t modeWord) {
  int L, T, R, B;
  Bounds(clip, dst.w, dst.h, L, T, R, B);
  int x0 = std::max(x, L), x1 = std::min(x + w, R);
  int y0 = std::max(y, T), y1 = std::min(y + h, B);
  if (w <= 0 || h <= 0 || x1 <= x0 || y1 <= y0) return 1;
  int level;
  int mode = RectMode(modeWord, level, false);
  if (mode < 0) return 1;
  const int col[3] = {Clamp255(b), Clamp255(g), Clamp255(r)};
  const bool grey = col[0] == col[1] && col[1] == col[2];
  for (int yy = y0; yy < y1; yy++)
    for (int xx = x0; xx < x1; xx++) {
      uint8_t* d = dst.At(xx, yy);
      if (mode == 0 || mode == 12) {
        if (mode == 12 && !DitherCell(level, xx - x0, yy - y0)) continue;
        for (int k = 0; k < 3; k++) d[k] = (uint8_t)col[k];
        // A plain fill of 128, 128, 128 stores 128 here as well, while 128, 128, 129 stores 0; a
        // dithered pixel stores 0 even for a grey.
        d[3] = (mode == 0 && grey) ? (uint8_t)col[0] : 0;  // byte 3: the grey, else 0
        continue;
      }
      for (int k = 0; k < 3; k++) d[k] = Rule(mode, level, col[k], d[k]);  // byte 3 kept
    }
  return 1;
}

// Steps one pixel at a time along the longer side, x on a tie, and scales the other by the pixel
// counts. From (0, 0) to (3, 1), N = 4 and M = 2 give y = 0, 0, 1, 1, so both ends are reached
// exactly.
std::vector<std::pair<int, int>> LinePixels(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> out;
  int N = std::abs(x1 - x0) + 1, M = std::abs(y1 - y0) + 1;
  int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
  if (N >= M)
    for (int k = 0; k < N; k++) out.push_back({x0 + sx * k, y0 + sy * (int)((int64_t)k * M / N)});
  else
    for (int k = 0; k < M; k++) out.push_back({x0 + sx * (int)((int64_t)k * N / M), y0 + sy * k});
  return out;
}

namespace {

// One cut of the line clipper: end (px, py) with colours pc moves along the
// axis a (0: x, 1: y) to value v; the other end is (qx, qy, qc).
bool Cut(int axis, int v, int& px, int& py, int* pc, int qx, int qy, const int* qc, bool firstEnd) {
  // The differences are taken before px or py changes, since the colours below need the same step
  // and div as the position. Cutting (0, 0)-(10, 5) at x = 4 gives step 4 and y = 4 * 5 / 10 = 2.
  int64_t dx = firstEnd ? (int64_t)qx - px : (int64_t)px - qx;
  int64_t dy = firstEnd ? (int64_t)qy - py : (int64_t)py - qy;
  int64_t div = axis == 0 ? dx : dy;
  // A line parallel to the cut edge has no crossing; this also catches ends that earlier cuts
  // brought onto the same row.
  if (div == 0) return false;
  int64_t step = axis == 0 ? (int64_t)v - px : (int64_t)v - py;
  if (axis == 0) {
    py = (int)(py + step * dy / div);
    px = v;
  } else {
    px = (int)(px + step * dx / div);
    py = v;
  }
  if (pc)
    for (int k = 0; k < 3; k++) {
      int64_t diff = firstEnd ? (int64_t)qc[k] - pc[k] : (int64_t)pc[k] - qc[k];
      pc[k] = (int)(pc[k] + diff * step / div);
    }
  return true;
}

// Moves the ends in place, and they may already have changed when it returns 0. The cuts run in a
// fixed order, x before y and the first end before the second; each one starts from the rounded
// result of the last, so another order could give other pixels.
int ClipLineAny(int& x0, int& y0, int* c0, int& x1, int& y1, int* c1, int tw, int th, const ClipArea* clip) {
  int L, T, R, B;
  Bounds(clip, tw, th, L, T, R, B);
  if ((x0 < L && x1 < L) || (x0 > R - 1 && x1 > R - 1) || (y0 < T && y1 < T) || (y0 > B - 1 && y1 > B - 1)) return 0;
  if (x0 < L && !Cut(0, L, x0, y0, c0, x1, y1, c1, true)) return 0;
  if (x0 > R - 1 && !Cut(0, R - 1, x0, y0, c0, x1, y1, c1, true)) return 0;
  if (x1 < L && !Cut(0, L, x1, y1, c1, x0, y0, c0, false)) return 0;
  if (x1 > R - 1 && !Cut(0, R - 1, x1, y1, c1, x0, y0, c0, false)) return 0;
  if (y0 < T && !Cut(1, T, x0, y0, c0, x1, y1, c1, true)) return 0;
  if (y0 > B - 1 && !Cut(1, B - 1, x0, y0, c0, x1, y1, c1, true)) return 0;
  if (y1 < T && !Cut(1, T, x1, y1, c1, x0, y0, c0, false)) return 0;
  if (y1 > B - 1 && !Cut(1, B - 1, x1, y1, c1, x0, y0, c0, false)) return 0;
  // A line passing just outside a corner gets through the first rejection, and a cut in y can push
  // x out again, so both ends are tested once more.
  auto in = [&](int x, int y) { return x >= L && x < R && y >= T && y < B; };
  return in(x0, y0) && in(x1, y1) ? 1 : 0;
}

}  // namespace

int ClipLine(int& x0, int& y0, int& x1, int& y1, int tw, int th, const ClipArea* clip) {
  // Null colours make Cut move the positions only.
  return ClipLineAny(x0, y0, nullptr, x1, y1, nullptr, tw, th, clip);
}
int ClipLineG(int& x0, int& y0, int* c0, int& x1, int& y1, int* c1, int tw, int th, const ClipArea* clip) {
  return ClipLineAny(x0, y0, c0, x1, y1, c1, tw, th, clip);
}

int FLineF(Pic& dst, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b, uint32_t modeWord) {
  if (!ClipLine(x0, y0, x1, y1, dst.w, dst.h, clip)) return 1;
  int level;
  int mode = RectMode(modeWord, level, true);
  if (mode < 0) return 1;
  const int col[3] = {Clamp255(b), Clamp255(g), Clamp255(r)};
  // The walk starts from the clipped ends, so its steps are scaled to the shortened line rather
  // than to the original one.
  for (auto [px, py] : LinePixels(x0, y0, x1, y1)) {
    uint8_t* d = dst.At(px, py);
    for (int k = 0; k < 3; k++)
      d[k] = mode == 10 ? (uint8_t)(col[k] * level / 256 + AlphaMul(256 - level, d[k])) : Rule(mode, level, col[k], d[k]);
    if (dst.bpp == 4 && mode == 0) d[3] = 0;  // the fill word's fourth byte
  }
  return 1;
}

int GLineF(Pic& dst, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
           const ClipArea* clip, uint32_t modeWord) {
  int c0[3] = {r0, g0, b0}, c1[3] = {r1, g1, b1};
  if (!ClipLineG(x0, y0, c0, x1, y1, c1, dst.w, dst.h, clip)) return 1;
  // The limit comes after the clip, so a cut end is interpolated from the colours as given, even
  // those outside 0..255.
  for (int k = 0; k < 3; k++) {
    c0[k] = Clamp255(c0[k]);
    c1[k] = Clamp255(c1[k]);
  }
  int level;
  int mode = RectMode(modeWord, level, true);
  if (mode < 0) return 1;
  int N = std::abs(x1 - x0) + 1, M = std::abs(y1 - y0) + 1;
  // K counts pixels, not gaps, so the last pixel stops short of the end colour: 0 to 100 over 10
  // pixels steps by 10 and ends at 90.
  int K = N >= M ? N : M;
  int v[3], q[3], rem[3], sg[3], e[3] = {0, 0, 0};
  for (int k = 0; k < 3; k++) {
    int delta = c1[k] - c0[k];
    v[k] = c0[k];
    q[k] = delta / K;
    rem[k] = std::abs(delta) % K;
    sg[k] = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
  }
  for (auto [px, py] : LinePixels(x0, y0, x1, y1)) {
    uint8_t* d = dst.At(px, py);
    const int bgr[3] = {v[2], v[1], v[0]};
    for (int k = 0; k < 3; k++) d[k] = Rule(mode, level, bgr[k], d[k]);
    if (dst.bpp == 4 && mode == 0) d[3] = 0;
    for (int k = 0; k < 3; k++) {
      v[k] += q[k];
      e[k] += rem[k];
      // The carry waits until e passes K, not until it reaches it: with rem = 5 and K = 10, e goes
      // 5, 10, 15, and the first extra step comes at the third update.
      if (e[k] > K) {
        e[k] -= K;
        v[k] += sg[k];
      }
    }
  }
  return 1;
}

// Halves the target inside an ellipse as wide as the diameter and a third as high, whose box has
// its top left corner at x, y. A diameter below 3 has no rows.
int ShadowF(Pic& dst, int x, int y, int diameter, const ClipArea* clip) {
  int L, T, R, B;
  Bounds(clip, dst.w, dst.h, L, T, R, B);
  int rx = diameter / 2, ry = diameter / 6, n = diameter / 3;
  for (int k = 0; k < n; k++) {
    int row = y + k;
    if (row < T || row >= B) continue;
    // The factor 3 flattens a circle of radius rx: diameter 12 gives rx = 6 and ry = 2, so row 0
    // is empty, row 1 has q = 27 and h = 5, and row 2 has the full h = 6. As 3 * |ry - k| stays
    // within rx, q is never negative, which the first correcting loop needs in order to end.
    int64_t q = (int64_t)rx * rx - (int64_t)(3 * (ry - k)) * (3 * (ry - k));
    // The floating root is only a first guess; the two loops settle h on the largest integer whose
    // square fits in q.
    int h = q <= 0 ? 0 : (int)std::floor(std::sqrt((double)q));
    while ((int64_t)h * h > q) h--;
    while ((int64_t)(h + 1) * (h + 1) <= q) h++;
    for (int col = std::max(x + rx - h, L); col < std::min(x + rx + h, R); col++) {
      uint8_t* d = dst.At(col, row);
      for (int c = 0; c < 3; c++) d[c] = (uint8_t)(d[c] / 2);
      if (dst.bpp == 4) d[3] = 0;  // the halved word's fourth byte
    }
  }
  return 1;
}

}  // namespace ref
