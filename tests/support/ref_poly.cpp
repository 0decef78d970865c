// Reference model of the triangle and quad fillers.
#include "tests/support/ref_poly.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "tests/support/ref_model.h"

namespace ref {

namespace {

struct Entry {
  int x = INT_MAX;
  int c[3] = {0, 0, 0};  // R, G, B
};

// Combines one target byte d with one colour byte c. The caller has already capped the level at
// 256, so 256 - level cannot go negative.
int Pixel(int mode, int level, int d, int c) {
  switch (mode) {
    case 1: return std::min(255, d + c);
    case 3: return std::max(0, d - c);
    case 4: return Tone(c, d);
    case 10: return std::min(255, c * level / 256 + AlphaMul(256 - level, d));
    default: return c;
  }
}

}  // namespace

// Walks the outline into a leftmost and a rightmost point per row, then fills each row between the
// two. Corner colours travel with those points and are interpolated again across the row.
int DrawPoly(Pic& dst, const PolyDraw& dr) {
  // Equal ya and yb would divide by zero in the gradient formula. The copy is flat, so the
  // recursion goes one level deep.
  if (dr.shade == kPolyGradient && (dr.ya == dr.yb || (dr.r == dr.r2 && dr.g == dr.g2 && dr.b == dr.b2))) {
    PolyDraw f = dr;
    f.shade = kPolyFlat;
    return DrawPoly(dst, f);
  }
  if (dst.px.empty()) return 0;
  int mode = (int)(dr.modeWord & 0xFFFF), level = (int)(dr.modeWord >> 16);
  // The cap must come before the test for 256: a level of 300 in mode 10 becomes a plain fill on a
  // 32-bit target, while a 24-bit one still runs the blend with level 256.
  if (dst.bpp == 4) level = std::min(level, 256);  // 32-bit targets read levels above 256 as 256
  if ((mode == 10 || mode == 12) && level == 0) return 1;
  if ((mode == 10 || mode == 12) && level == 256) mode = 0;
  level = std::min(level, 256);
  if (mode == 8 || mode == 11 || mode == 12) return 1;  // no loop: nothing drawn
  ClipArea c = dr.clip ? *dr.clip : ClipArea{0, 0, 640, 480};
  // The clip cut to the target and to 480 rows.
  c.left = std::max(c.left, 0), c.top = std::max(c.top, 0);
  c.right = std::min(c.right, dst.w), c.bottom = std::min({c.bottom, dst.h, 480});
  // Tables of every row the outline reaches (absolute rows).
  std::map<int, Entry> left, right;
  // The corners are numbered row by row, so the quad's outline runs 0, 1, 3, 2.
  static const int tri[3][2] = {{0, 1}, {1, 2}, {2, 0}}, quad[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  // Corner colours are limited to 0..255.
  PolyCorner corner[4];
  for (int i = 0; i < 4; i++) {
    corner[i] = dr.p[i];
    corner[i].r = std::clamp(corner[i].r, 0, 255);
    corner[i].g = std::clamp(corner[i].g, 0, 255);
    corner[i].b = std::clamp(corner[i].b, 0, 255);
  }
  for (int e = 0; e < dr.n; e++) {
    const PolyCorner& A = corner[dr.n == 3 ? tri[e][0] : quad[e][0]];
    const PolyCorner& B = corner[dr.n == 3 ? tri[e][1] : quad[e][1]];
    // The walk starts at B and leaves A out. Each corner is B of exactly one edge, so the closed
    // outline stores it once.
    std::vector<EdgePoint> pts = EdgePoints(A.x, A.y, B.x, B.y);
    const long n = (long)pts.size();
    const int ca[3] = {A.r, A.g, A.b}, cb[3] = {B.r, B.g, B.b};
    for (long i = 0; i < n; i++) {
      Entry en;
      en.x = pts[i].x;
      for (int k = 0; k < 3; k++) {
        long delta = ca[k] - cb[k];
        // The whole step and the remainder are scaled apart, truncating toward cb: from 0 to 10 in
        // 4 points, i = 3 gives 3 * 2 + 3 * 2 / 4 = 7. An edge without points never reaches the
        // division.
        long v = cb[k] + i * (delta / n) + (delta < 0 ? -1 : 1) * (i * (std::labs(delta) % n) / n);
        en.c[k] = (int)(uint8_t)v;
      }
      int y = pts[i].y;
      // The strict comparison keeps the first point stored when two share an x, so the order of
      // the edges decides which colour a tie gets.
      if (!left.count(y) || en.x < left[y].x) left[y] = en;
      if (!right.count(y) || en.x > right[y].x) right[y] = en;
    }
  }
  int ymin = INT_MAX, ymax = INT_MIN;
  for (int i = 0; i < dr.n; i++) ymin = std::min(ymin, dr.p[i].y), ymax = std::max(ymax, dr.p[i].y);
  const int top = std::max(ymin, c.top), bottom = std::min(ymax, c.bottom - 1);
  for (int y = top; y <= bottom; y++) {
    if (!left.count(y)) continue;
    const Entry& L = left[y];
    const Entry& R = right[y];
    // The right point itself is not drawn, so a row whose two points coincide stays empty and W
    // below is at least 1.
    const int a = std::max(L.x, c.left), end = std::min(R.x, c.right);
    for (int x = a; x < end; x++) {
      int col[3];
      if (dr.shade == kPolyFlat) {
        col[0] = dr.r, col[1] = dr.g, col[2] = dr.b;
      } else if (dr.shade == kPolyGradient) {
        const int c1[3] = {std::clamp(dr.r, 0, 255), std::clamp(dr.g, 0, 255), std::clamp(dr.b, 0, 255)};
        const int c2[3] = {std::clamp(dr.r2, 0, 255), std::clamp(dr.g2, 0, 255), std::clamp(dr.b2, 0, 255)};
        for (int k = 0; k < 3; k++) {
          long v = c1[k] + (long)(y - dr.ya) * (c2[k] - c1[k]) / (dr.yb - dr.ya);
          // Rows outside ya..yb hold the nearer end colour: 0 to 100 over rows 10 to 20 gives 30
          // at row 13, and the 150 computed at row 25 becomes 100.
          col[k] = (int)std::clamp<long>(v, std::min(c1[k], c2[k]), std::max(c1[k], c2[k]));
        }
      } else {
        const long W = (long)R.x - L.x;
        for (int k = 0; k < 3; k++) {
          long delta = R.c[k] - L.c[k];
          // The ramp restarts at the first visible column, so a clip changes the rounding: with W
          // = 5 and a delta of 7 from 0, column 4 gets 5 unclipped, but 2 + 2 = 4 when the row
          // starts at column 2.
          long C0 = L.c[k] + (long)(a - L.x) * delta / W;
          long kk = x - a;
          col[k] = (int)(C0 + (delta < 0 ? -1 : 1) * (kk * std::labs(delta) / W));
        }
        if (mode == 10 && dst.bpp == 4) {
          // 32-bit targets: the plain rule on the ramp's own colour.
          uint8_t* d = dst.At(x, y);
          for (int k = 0; k < 3; k++)
            d[2 - k] = (uint8_t)(AlphaMul(level, std::clamp(col[k], 0, 255)) + AlphaMul(256 - level, d[2 - k]));
          continue;
        }
        if (mode == 10) {
          // The ramp scaled by the level, stepped as the rules give it.
          uint8_t* d = dst.At(x, y);
          for (int k = 0; k < 3; k++) {
            long delta = R.c[k] - L.c[k];
            long C0 = L.c[k] + (long)(a - L.x) * delta / W;
            long q = delta / W, rho = std::labs(delta) % W, s = delta < 0 ? -1 : 1;
            // P is the whole part and e the fraction in units of 1/W: C0 = 101 at level 128 gives
            // P = 50, and with W = 10, e = 5.
            long P = C0 * level / 256, e = ((C0 * level) % 256) * W / 256;
            long p = q * level / 256, phi = (std::labs(q * level) % 256) * W / 256 + rho * level / 256;
            // Both parts of phi are below W, so one subtraction brings it back into range.
            if (phi >= W) phi -= W, p += s;
            // The steps are replayed from the start of the row for each pixel and channel, since
            // the accumulated carries have no closed form here.
            for (long j = 0; j < x - a; j++) {
              P += p, e += phi;
              if (e >= W) e -= W, P += s;
            }
            int bi = 2 - k;  // byte of R, G, B
            d[bi] = (uint8_t)std::clamp<long>(P + AlphaMul(256 - level, d[bi]), 0, 255);
          }
          continue;
        }
      }
      uint8_t* d = dst.At(x, y);
      // Colours are held as R, G, B and stored as B, G, R, hence the index 2 - k.
      for (int k = 0; k < 3; k++) d[2 - k] = (uint8_t)Pixel(mode, level, d[2 - k], std::clamp(col[k], 0, 255));
      if (dst.bpp == 4 && mode != 1 && mode != 3 && mode != 4 && mode != 10) d[3] = 0;  // the fill word
    }
  }
  return 1;
}

}  // namespace ref
