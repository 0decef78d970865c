// Reference model of the quad family of 32-bit pictures onto 32-bit
// targets: the outline's edge points carrying texture points, each row's
// texel in closed form, every pixel by its rule.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "tests/support/ref_model.h"
#include "tests/support/ref_quad.h"

namespace ref {

namespace {
struct Entry {
  long x, u, v;
};
}  // namespace

int DrawQuadTT(Pic& dst, const Pic& src, const QuadDraw& q) {
  if (dst.px.empty() || src.px.empty()) return 0;
  int mode = (int)q.mode, level = (int)q.level;
  if (mode == 10 || mode == 12) {
    level = std::min(level, 256);
    if (level == 0) return 1;
    if (level == 256) mode = 0;
  }
  if (mode == 8 || mode == 11) return 1;
  if (mode != 1 && mode != 3 && mode != 4 && mode != 10 && mode != 12) mode = 0;
  const int R = std::min(640, dst.w), B = std::min(480, dst.h);
  int tu[4], tv[4];
  for (int i = 0; i < 4; i++) tu[i] = std::clamp(q.tu[i], 0, src.w - 1), tv[i] = std::clamp(q.tv[i], 0, src.h - 1);
  // Left and right entries of every row the outline P0 -> P1 -> P3 -> P2
  // crosses: the walk from each edge's far corner back toward its near one.
  std::map<int, Entry> left, right;
  static const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (const auto& e : edges) {
    const int a = e[0], b = e[1];
    const std::vector<EdgePoint> pts = EdgePoints(q.px[a], q.py[a], q.px[b], q.py[b]);
    const long n = (long)pts.size();
    for (long i = 0; i < n; i++) {
      auto along = [&](long from, long to) {
        const long d = to - from;
        return from + i * (d / n) + (d < 0 ? -1 : 1) * (i * (std::labs(d) % n) / n);
      };
      const long u = along(tu[b], tu[a]), v = along(tv[b], tv[a]);
      const int y = pts[i].y;
      if (y < 0 || y >= B) continue;
      if (!left.count(y) || pts[i].x < left[y].x) left[y] = {pts[i].x, u, v};
      if (!right.count(y) || pts[i].x + 1 > right[y].x) right[y] = {pts[i].x + 1, u + 1, v};
    }
  }
  const int tone[3] = {std::clamp(q.toneB, 0, 255), std::clamp(q.toneG, 0, 255), std::clamp(q.toneR, 0, 255)};
  const bool toned = !(tone[0] == 128 && tone[1] == 128 && tone[2] == 128);
  for (auto& [y, le] : left) {
    const Entry& ri = right[y];
    const long W = ri.x - le.x;
    if (W == 0) continue;
    const long first = std::max(le.x, 0L), end = std::min(ri.x, (long)R);
    for (long X = first; X < end; X++) {
      // Texel k of the span: the row's value at its first drawn column (one
      // lower on a falling coordinate), then k steps of d / W.
      const long k = X - first, off = first - le.x;
      auto coord = [&](long l, long r) {
        const long d = r - l;
        const long start = l + d * off / W - (d < 0 ? 1 : 0);
        return start + (d < 0 ? -1 : 1) * (k * std::labs(d) / W);
      };
      const long u = std::clamp(coord(le.u, ri.u), 0L, (long)src.w - 1);
      const long v = std::clamp(coord(le.v, ri.v), 0L, (long)src.h - 1);
      const uint8_t* s = src.At((int)u, (int)v);
      const uint32_t word = (uint32_t)s[0] | (uint32_t)s[1] << 8 | (uint32_t)s[2] << 16 | (uint32_t)s[3] << 24;
      if (q.key != -1 && word == (uint32_t)q.key) continue;
      if (mode == 12 && !DitherCell(level, (int)(X % 4), y % 4)) continue;
      uint8_t* d = dst.At((int)X, y);
      for (int i = 0; i < 3; i++) {
        const int S = toned ? Tone(tone[i], s[i]) : s[i], D = d[i];
        switch (mode) {
          case 1: d[i] = (uint8_t)std::min(255, D + S); break;
          case 3: d[i] = (uint8_t)std::max(0, D - S); break;
          case 4: d[i] = (uint8_t)Tone(S, D); break;
          case 10: d[i] = (uint8_t)(AlphaMul(level, S) + AlphaMul(256 - level, D)); break;
          default: d[i] = (uint8_t)S; break;
        }
      }
      if (mode == 0 || mode == 12) d[3] = toned ? 0 : s[3];  // a whole word stored
    }
  }
  return 1;
}

}  // namespace ref
