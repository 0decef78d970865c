// The row stepping of the quad families, shared by every target depth: the
// texture point (u, v) starts at the row's value at its first drawn column
// (one texel lower on a falling coordinate) and steps by quotient and
// remainder, each texel read kept inside the source; and the per-row
// tables of the outline over the rows of the target's default clip.
#pragma once
#include <cstdint>

#include "game/render/prm_poly_edge.h"
#include "game/render/render.h"

struct Poly4Axis {
  int64_t v, q, rho, s, e;
};

struct Poly4Row {
  Poly4Axis u, v;
  int64_t W;
  int a, count;  // first drawn column, drawn pixels
};

// The row's span and its texture steppers; false when nothing is drawn
// (no edge reached the row, R = L, or the clip leaves nothing).
inline bool DRW_Poly4RowSetup(const SpanUV* left, const SpanUV* right, const ClipArea* clip, Poly4Row* w) {
  if (left->x == INT32_MAX || right->x == left->x) return false;
  const int64_t a = left->x > clip->left ? left->x : clip->left;
  const int64_t end = right->x < clip->right ? right->x : clip->right;
  if (end - a <= 0) return false;
  w->W = (int64_t)right->x - left->x;
  if (w->W <= 0) return false;
  const int64_t off = a - left->x;
  auto axis = [&](int64_t l, int64_t r, Poly4Axis* x) {
    const int64_t d = r - l;
    x->q = d / w->W;
    x->e = 0;
    if (d < 0) {
      x->v = l + d * off / w->W - 1;
      x->rho = (-d) % w->W;
      x->s = -1;
    } else {
      x->v = l + d * off / w->W;
      x->rho = d % w->W;
      x->s = 1;
    }
  };
  axis(left->u, right->u, &w->u);
  axis(left->v, right->v, &w->v);
  w->a = (int)a;
  w->count = (int)(end - a);
  return true;
}

inline void DRW_Poly4Step(Poly4Axis& x, int64_t W) {
  x.v += x.q;
  x.e += x.rho;
  if (x.e >= W) {
    x.e -= W;
    x.v += x.s;
  }
}

inline int64_t DRW_Poly4Inside(int64_t v, int64_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// Calls px(d, texelIndex, X) for the row's pixels, Bpp bytes a target pixel.
template <int Bpp, class Px>
inline void DRW_Poly4Run(uint8_t* row, Poly4Row& w, int srcW, int srcH, Px px) {
  uint8_t* d = row + (int64_t)w.a * Bpp;
  for (int k = 0; k < w.count; k++, d += Bpp) {
    const int64_t idx = DRW_Poly4Inside(w.v.v, srcH - 1) * srcW + DRW_Poly4Inside(w.u.v, srcW - 1);
    px(d, idx, w.a + k);
    DRW_Poly4Step(w.u, w.W);
    DRW_Poly4Step(w.v, w.W);
  }
}

// The dither cell of target pixel (X, Y) at level 1..255: the pattern is
// tied to the target's coordinates.
inline bool DRW_Poly4DitherAt(int level, int X, int Y) {
  const int mask = g_DitherMasks[(level < 0 ? 0 : (level > 255 ? 255 : level)) >> 4];
  return (mask >> (15 - 4 * (Y & 3) - (X & 3))) & 1;
}

// The default clip cut to a target of the given size.
inline ClipArea DRW_Poly4TargetClip(int width, int height) {
  ClipArea c = g_DefaultClip;
  if (c.right > width) c.right = width;
  if (c.bottom > height) c.bottom = height;
  if (c.bottom > 480) c.bottom = 480;
  return c;
}

// The tables of rows 0 .. clip bottom - 1 from the outline P0 -> P1 -> P3 ->
// P2 with the texture points limited to the source; returns the rows.
inline int DRW_Poly4Tables(const DrawContext& ctx, int srcW, int srcH, const ClipArea& clip, SpanUV* left,
                           SpanUV* right) {
  auto limit = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  for (int r = 0; r < clip.bottom; r++) left[r] = {INT32_MAX, 0, 0}, right[r] = {INT32_MIN, 0, 0};
  const int px[4] = {ctx.x, ctx.p1x, ctx.p2x, ctx.p3x}, py[4] = {ctx.y, ctx.p1y, ctx.p2y, ctx.p3y};
  const int tu[4] = {limit(ctx.sx, srcW - 1), limit(ctx.t1u, srcW - 1), limit(ctx.t2u, srcW - 1),
                     limit(ctx.t3u, srcW - 1)};
  const int tv[4] = {limit(ctx.sy, srcH - 1), limit(ctx.t1v, srcH - 1), limit(ctx.t2v, srcH - 1),
                     limit(ctx.t3v, srcH - 1)};
  static const int kEdges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (const auto& e : kEdges) {
    const int a = e[0], b = e[1];
    PRM_WalkEdgeUV(px[a], py[a], tu[a], tv[a], px[b], py[b], tu[b], tv[b], EdgeWindow{0, clip.bottom}, left, right);
  }
  return clip.bottom;
}
