// Reference model of the quad families.
#include "tests/support/ref_quad.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "tests/support/ref_model.h"

namespace ref {

namespace {
struct E {
  long x, u, v;
};
}  // namespace

// Edges are walked into one left and one right entry per row, each with its texture position, and
// every row is then sampled between them. With a palette, src holds one index per pixel; without
// one, three colour bytes.
int DrawQuad(Pic& dst, const Pic& src, const QuadDraw& q, const uint32_t* palette) {
  unsigned mode = q.mode, level = q.level;
  if ((mode == 10 || mode == 12) && level == 0) return 1;
  if ((mode == 10 || mode == 12) && level == 256) mode = 0;
  if (!palette && (mode == 8 || mode == 11)) return 1;
  const int R = std::min(640, dst.w), B = std::min({480, dst.h});
  int tu[4], tv[4];
  for (int i = 0; i < 4; i++) tu[i] = std::clamp(q.tu[i], 0, src.w - 1), tv[i] = std::clamp(q.tv[i], 0, src.h - 1);
  std::map<int, E> left, right;
  static const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (const auto& e : edges) {
    const int a = e[0], b = e[1];
    std::vector<EdgePoint> pts = EdgePoints(q.px[a], q.py[a], q.px[b], q.py[b]);
    const long n = (long)pts.size();
    for (long i = 0; i < n; i++) {
      // Value at step i of n, with the whole step and the remainder scaled apart; s belongs to
      // corner b, where the walk starts.
      auto at = [&](long s, long t) {
        long d = t - s;
        return s + i * (d / n) + (d < 0 ? -1 : 1) * (i * (std::labs(d) % n) / n);
      };
      long u = at(tu[b], tu[a]), v = at(tv[b], tv[a]);
      int y = pts[i].y;
      if (y < 0 || y >= B) continue;
      if (!left.count(y) || pts[i].x < left[y].x) left[y] = {pts[i].x, u, v};
      // The right entry is stored one past the point in both x and u, so W is the pixel count and
      // a row with a single point still draws one pixel.
      if (!right.count(y) || pts[i].x + 1 > right[y].x) right[y] = {pts[i].x + 1, u + 1, v};
    }
  }
  const int tone[3] = {std::clamp(q.toneB, 0, 255), std::clamp(q.toneG, 0, 255), std::clamp(q.toneR, 0, 255)};
  const int L = std::min<int>(level, 256);
  for (auto& [y, le] : left) {
    const E& ri = right[y];
    const long W = ri.x - le.x;
    if (W == 0) continue;
    const long a = std::max(le.x, 0L), end = std::min(ri.x, (long)R);
    for (long X = a; X < end; X++) {
      const long k = X - a, off = a - le.x;
      auto coord = [&](long l, long r) {
        long d = r - l, s = d < 0 ? -1 : 1;
        // A falling coordinate starts one lower: l = 10 and r = 4 begin at 9. Results that leave
        // the picture are brought back by the clamp below.
        long start = l + d * off / W - (d < 0 ? 1 : 0);
        return start + k * (d / W) + s * (k * (std::labs(d) % W) / W);
      };
      long u = std::clamp(coord(le.u, ri.u), 0L, (long)src.w - 1), v = std::clamp(coord(le.v, ri.v), 0L, (long)src.h - 1);
      int c[3];
      if (palette) {
        int n = src.px[(size_t)(v * src.w + u)];
        if (q.key != -1 && n == q.key) continue;
        // Palette byte i goes to target byte i with no toning, which lets DrawQuadHB read its
        // marker indices back.
        for (int i = 0; i < 3; i++) c[i] = (palette[n] >> (8 * i)) & 255;
      } else {
        const uint8_t* s = &src.px[(size_t)(v * src.w + u) * 3];
        // The key is compared with the source colour before toning.
        if (q.key != -1 && (long)(s[0] | (s[1] << 8) | (s[2] << 16)) == (long)q.key) continue;
        for (int i = 0; i < 3; i++) c[i] = Tone(tone[i], s[i]);
      }
      uint8_t* d = dst.At((int)X, y);
      if (mode == 12) {
        static const uint16_t* none = nullptr;
        (void)none;
        // The cell is fixed to the target's coordinates, so it does not move with the quad. Bit 15
        // is its top left pixel: X = 1, y = 2 tests bit 6.
        if (!((DitherMask(std::min<int>(level, 255) / 16) >> (15 - 4 * (y % 4) - (X % 4))) & 1)) continue;
      }
      for (int i = 0; i < 3; i++) {
        int D = d[i], S = c[i], o;
        switch (mode) {
          case 1: o = std::min(255, D + S); break;
          case 3: o = std::max(0, D - S); break;
          case 4: o = Tone(S, D); break;
          // A palette colour is added unscaled, so the caller's palette must already carry the
          // level; direct colours are scaled here.
          case 10: o = palette ? std::min(255, S + AlphaMul(256 - L, D)) : AlphaMul(L, S) + AlphaMul(256 - L, D); break;
          default: o = S; break;
        }
        d[i] = (uint8_t)o;
      }
    }
  }
  return 1;
}

}  // namespace ref
