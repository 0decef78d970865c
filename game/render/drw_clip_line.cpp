// Line clippers of the line primitives: end points are inclusive, the
// visible pixels are L..R-1 and T..B-1. The Gouraud variant moves the
// three colour values of a cut end point along with its coordinates.
#include <cstdint>

#include "game/render/render.h"

namespace {

struct LineBox {
  int L, T, R, B;
};

LineBox line_Box(const ClipArea* clip, int targetW, int targetH) {
  const ClipArea* c = (clip && clip != DRW_NO_CLIP) ? clip : &g_DefaultClip;
  LineBox b;
  b.L = c->left > 0 ? c->left : 0;
  b.T = c->top > 0 ? c->top : 0;
  b.R = c->right < targetW ? c->right : targetW;
  b.B = c->bottom < targetH ? c->bottom : targetH;
  return b;
}

// The clip runs on 64-bit copies of the end points with 128-bit products,
// so no coordinate or colour value of a caller, however far out, overflows.
// A value that a cut carries beyond +-2^40 (far outside any picture) is
// held there; the values written back are limited to the int range.
const int64_t kFar = (int64_t)1 << 40;

int64_t line_Far(__int128 v) { return (int64_t)(v < -kFar ? -kFar : v > kFar ? kFar : v); }
int line_Int(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : (int)v; }

struct LineEnd {
  int64_t x, y;
  int64_t v[3];  // colour values (0 when the line has none)
};

// Moves end point e (the other is o) along the line to coordinate `to` on
// the axis picked by `alongX`. Returns 0 when the divisor is 0.
int line_Cut(LineEnd& e, const LineEnd& o, bool alongX, int64_t to) {
  int64_t& moved = alongX ? e.x : e.y;
  int64_t& other = alongX ? e.y : e.x;
  __int128 div = alongX ? (__int128)e.x - o.x : (__int128)e.y - o.y;
  // Signs as in the line's own direction: the difference is end 1 minus
  // end 0 for both, so the ratio is the same whichever end moves.
  __int128 diffOther = alongX ? (__int128)e.y - o.y : (__int128)e.x - o.x;
  if (div == 0) return 0;
  __int128 step = (__int128)to - moved;
  other = line_Far(other + (step * diffOther) / div);
  for (int k = 0; k < 3; k++) e.v[k] = line_Far(e.v[k] + (((__int128)e.v[k] - o.v[k]) * step) / div);
  moved = to;
  return 1;
}

int line_Clip(LineEnd& p0, LineEnd& p1, const LineBox& b) {
  int64_t L = b.L, T = b.T, R1 = (int64_t)b.R - 1, B1 = (int64_t)b.B - 1;
  if (p0.x < L && p1.x < L) return 0;
  if (p0.x > R1 && p1.x > R1) return 0;
  if (p0.y < T && p1.y < T) return 0;
  if (p0.y > B1 && p1.y > B1) return 0;
  if (p0.x < L && !line_Cut(p0, p1, true, L)) return 0;
  if (p0.x > R1 && !line_Cut(p0, p1, true, R1)) return 0;
  if (p1.x < L && !line_Cut(p1, p0, true, L)) return 0;
  if (p1.x > R1 && !line_Cut(p1, p0, true, R1)) return 0;
  if (p0.y < T && !line_Cut(p0, p1, false, T)) return 0;
  if (p0.y > B1 && !line_Cut(p0, p1, false, B1)) return 0;
  if (p1.y < T && !line_Cut(p1, p0, false, T)) return 0;
  if (p1.y > B1 && !line_Cut(p1, p0, false, B1)) return 0;
  auto inside = [&](const LineEnd& e) { return e.x >= L && e.x < b.R && e.y >= T && e.y < b.B; };
  return inside(p0) && inside(p1) ? 1 : 0;
}

LineEnd line_Load(const int* x, const int* y, int* const* v) {
  LineEnd e = {*x, *y, {0, 0, 0}};
  for (int k = 0; k < 3; k++)
    if (v[k]) e.v[k] = *v[k];
  return e;
}

void line_Store(const LineEnd& e, int* x, int* y, int* const* v) {
  *x = line_Int(e.x);
  *y = line_Int(e.y);
  for (int k = 0; k < 3; k++)
    if (v[k]) *v[k] = line_Int(e.v[k]);
}

int line_Run(int* x0, int* y0, int* const* v0, int* x1, int* y1, int* const* v1, const LineBox& b) {
  LineEnd p0 = line_Load(x0, y0, v0), p1 = line_Load(x1, y1, v1);
  int r = line_Clip(p0, p1, b);
  line_Store(p0, x0, y0, v0);
  line_Store(p1, x1, y1, v1);
  return r;
}

}  // namespace

int PRM_ClipLine(int* x0, int* y0, int* x1, int* y1, int targetW, int targetH, const ClipArea* clip) {
  int* const none[3] = {nullptr, nullptr, nullptr};
  return line_Run(x0, y0, none, x1, y1, none, line_Box(clip, targetW, targetH));
}

int PRM_ClipLineG(int* x0, int* y0, int* a0, int* b0, int* c0, int* x1, int* y1, int* a1, int* b1, int* c1,
                  int targetW, int targetH, const ClipArea* clip) {
  int* const v0[3] = {a0, b0, c0};
  int* const v1[3] = {a1, b1, c1};
  return line_Run(x0, y0, v0, x1, y1, v1, line_Box(clip, targetW, targetH));
}
