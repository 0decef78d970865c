// Line clippers of the line primitives: end points are inclusive, the
// visible pixels are L..R-1 and T..B-1. The Gouraud variant moves the
// three colour values of a cut end point along with its coordinates.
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

struct LineEnd {
  int* x;
  int* y;
  int* v[3];  // colour values, or null
};

// Moves end point e (the other is o) along the line to coordinate `to` on
// the axis picked by `alongX`. Returns 0 when the divisor is 0.
int line_Cut(LineEnd& e, LineEnd& o, bool alongX, int to) {
  int* moved = alongX ? e.x : e.y;
  int* other = alongX ? e.y : e.x;
  int64_t div = alongX ? (int64_t)*e.x - *o.x : (int64_t)*e.y - *o.y;
  // Signs as in the line's own direction: the difference is end 1 minus
  // end 0 for both, so the ratio is the same whichever end moves.
  int64_t diffOther = alongX ? (int64_t)*e.y - *o.y : (int64_t)*e.x - *o.x;
  if (div == 0) return 0;
  int64_t step = (int64_t)to - *moved;
  *other += (int)((step * diffOther) / div);
  for (int k = 0; k < 3; k++)
    if (e.v[k]) *e.v[k] += (int)((((int64_t)*e.v[k] - *o.v[k]) * step) / div);
  *moved = to;
  return 1;
}

int line_Clip(LineEnd& p0, LineEnd& p1, const LineBox& b) {
  int L = b.L, T = b.T, R1 = b.R - 1, B1 = b.B - 1;
  if (*p0.x < L && *p1.x < L) return 0;
  if (*p0.x > R1 && *p1.x > R1) return 0;
  if (*p0.y < T && *p1.y < T) return 0;
  if (*p0.y > B1 && *p1.y > B1) return 0;
  if (*p0.x < L && !line_Cut(p0, p1, true, L)) return 0;
  if (*p0.x > R1 && !line_Cut(p0, p1, true, R1)) return 0;
  if (*p1.x < L && !line_Cut(p1, p0, true, L)) return 0;
  if (*p1.x > R1 && !line_Cut(p1, p0, true, R1)) return 0;
  if (*p0.y < T && !line_Cut(p0, p1, false, T)) return 0;
  if (*p0.y > B1 && !line_Cut(p0, p1, false, B1)) return 0;
  if (*p1.y < T && !line_Cut(p1, p0, false, T)) return 0;
  if (*p1.y > B1 && !line_Cut(p1, p0, false, B1)) return 0;
  auto inside = [&](const LineEnd& e) { return *e.x >= L && *e.x < b.R && *e.y >= T && *e.y < b.B; };
  return inside(p0) && inside(p1) ? 1 : 0;
}

}  // namespace

int PRM_ClipLine(int* x0, int* y0, int* x1, int* y1, int targetW, int targetH, const ClipArea* clip) {
  LineEnd p0 = {x0, y0, {nullptr, nullptr, nullptr}};
  LineEnd p1 = {x1, y1, {nullptr, nullptr, nullptr}};
  return line_Clip(p0, p1, line_Box(clip, targetW, targetH));
}

int PRM_ClipLineG(int* x0, int* y0, int* a0, int* b0, int* c0, int* x1, int* y1, int* a1, int* b1, int* c1,
                  int targetW, int targetH, const ClipArea* clip) {
  LineEnd p0 = {x0, y0, {a0, b0, c0}};
  LineEnd p1 = {x1, y1, {a1, b1, c1}};
  return line_Clip(p0, p1, line_Box(clip, targetW, targetH));
}
