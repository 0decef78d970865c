// The edge walkers visit only the rows of their window, in 64 bits: the
// tables they fill equal those of a step-by-step walk for every in-range
// edge, and corners at the ends of the 32-bit range neither overflow nor
// take long.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "game/render/prm_poly_edge.h"
#include "game/render/render.h"
#include "tests/support/ref_model.h"

namespace {

// A value stepped as the walk carries it: quotient per step, one more unit
// whenever the remainder's error reaches the step count.
struct Stepper {
  long v, q, r, dir, n, err = 0;
  Stepper(long s, long e, long steps) : v(s), q((e - s) / steps), r(std::labs(e - s) % steps), dir(e < s ? -1 : 1), n(steps) {}
  void Step() {
    v += q;
    err += r;
    if (err >= n) v += dir, err -= n;
  }
};

struct Tables {
  std::vector<int32_t> mn, mx;
  std::vector<SpanG> gl, gr;
  std::vector<SpanUV> ul, ur;
  explicit Tables(int rows) : mn(rows, INT32_MAX), mx(rows, INT32_MIN), gl(rows), gr(rows), ul(rows), ur(rows) {
    for (int i = 0; i < rows; i++) gl[i].x = ul[i].x = INT32_MAX, gr[i].x = ur[i].x = INT32_MIN;
  }
};

TEST(PolyEdge, WindowedWalkEqualsStepWalk) {
  srand(5);
  for (int n = 0; n < 4000; n++) {
    int x0 = rand() % 900 - 130, y0 = rand() % 700 - 110, x1 = rand() % 900 - 130, y1 = rand() % 700 - 110;
    if (n % 4 == 0) y1 = y0;  // flat rows
    const int top = rand() % 60, bottom = top + rand() % 500;
    int c0[3] = {rand() % 256, rand() % 256, rand() % 256}, c1[3] = {rand() % 256, rand() % 256, rand() % 256};
    int u0 = rand() % 2000 - 1000, v0 = rand() % 2000 - 1000, u1 = rand() % 2000 - 1000, v1 = rand() % 2000 - 1000;
    Tables got(bottom + 1), want(bottom + 1);
    PRM_WalkEdgeF(x1, y1, x0, y0, {top, bottom}, got.mn.data(), got.mx.data());
    PRM_WalkEdgeG(x1, y1, c1, x0, y0, c0, {top, bottom}, got.gl.data(), got.gr.data());
    PRM_WalkEdgeUV(x1, y1, u1, v1, x0, y0, u0, v0, {top, bottom}, got.ul.data(), got.ur.data());
    std::vector<ref::EdgePoint> pts = ref::EdgePoints(x1, y1, x0, y0);
    long steps = (long)pts.size();
    if (steps) {
      Stepper a(c0[0], c1[0], steps), b(c0[1], c1[1], steps), c(c0[2], c1[2], steps), u(u0, u1, steps),
          v(v0, v1, steps);
      for (const ref::EdgePoint& p : pts) {
        if (p.y >= top && p.y < bottom) {
          if (p.x < want.mn[p.y]) want.mn[p.y] = p.x;
          if (p.x > want.mx[p.y]) want.mx[p.y] = p.x;
          SpanG e = {p.x, (uint8_t)c.v, (uint8_t)b.v, (uint8_t)a.v, 0};
          if (p.x < want.gl[p.y].x) want.gl[p.y] = e;
          if (p.x > want.gr[p.y].x) want.gr[p.y] = e;
          if (p.x < want.ul[p.y].x) want.ul[p.y] = {p.x, (int32_t)u.v, (int32_t)v.v};
          if (p.x + 1 > want.ur[p.y].x) want.ur[p.y] = {p.x + 1, (int32_t)u.v + 1, (int32_t)v.v};
        }
        a.Step(), b.Step(), c.Step(), u.Step(), v.Step();
      }
    }
    for (int y = 0; y <= bottom; y++) {
      ASSERT_EQ(got.mn[y], want.mn[y]) << n << " row " << y;
      ASSERT_EQ(got.mx[y], want.mx[y]) << n << " row " << y;
      ASSERT_EQ(got.gl[y].x, want.gl[y].x);
      ASSERT_EQ(got.gl[y].a, want.gl[y].a) << n << " row " << y;
      ASSERT_EQ(got.gr[y].c, want.gr[y].c) << n << " row " << y;
      ASSERT_EQ(got.gr[y].b, want.gr[y].b) << n << " row " << y;
      ASSERT_EQ(got.ul[y].u, want.ul[y].u) << n << " row " << y;
      ASSERT_EQ(got.ur[y].x, want.ur[y].x) << n << " row " << y;
      ASSERT_EQ(got.ur[y].v, want.ur[y].v) << n << " row " << y;
    }
  }
}

// Corners at the ends of the range: the walk stores only window rows and
// returns at once (a step walk would take 2^32 steps).
TEST(PolyEdge, ExtremeCornersStayInTheWindow) {
  const int64_t ends[] = {INT_MIN, INT_MIN + 1, -1, 0, 5, 479, INT_MAX};
  for (int64_t x0 : ends)
    for (int64_t y0 : ends)
      for (int64_t x1 : ends)
        for (int64_t y1 : ends) {
          Tables t(480);
          PRM_WalkEdgeF(x1, y1, x0, y0, {0, 480}, t.mn.data(), t.mx.data());
          int c0[3] = {0, 128, 255}, c1[3] = {255, 0, 7};
          PRM_WalkEdgeG(x1, y1, c1, x0, y0, c0, {0, 480}, t.gl.data(), t.gr.data());
          PRM_WalkEdgeUV(x1, y1, INT_MAX, INT_MIN, x0, y0, INT_MIN, INT_MAX, {0, 480}, t.ul.data(), t.ur.data());
          // A stored x lies between the corners.
          for (int y = 0; y < 480; y++)
            if (t.mn[y] != INT32_MAX) {
              ASSERT_GE(t.mn[y], std::min(x0, x1));
              ASSERT_LE(t.mx[y], std::max(x0, x1));
            }
        }
}

// The clip's rows are the window of the 32-bit walkers.
TEST(PolyEdge, ScanEdgeFOnHugeEdgeFillsClipRows) {
  std::vector<int32_t> mn(480, INT32_MAX), mx(480, INT32_MIN);
  ClipArea clip = {0, 10, 640, 20};
  PRM_ScanEdgeF(0, INT_MAX, 0, INT_MIN, &clip, mn.data(), mx.data());
  for (int y = 0; y < 480; y++) EXPECT_EQ(mn[y] == 0, y >= 10 && y < 20) << y;
}

}  // namespace
