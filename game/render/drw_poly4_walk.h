// The row walk of the quad families: the texture point (u, v) starts at
// the row's value at its first drawn column (one texel lower on a falling
// coordinate) and steps by quotient and remainder; each texel read is kept
// inside the source. Shared by the quads of every target depth.
#pragma once
#include <cstdint>

#include "game/render/render.h"

struct Poly4Axis {
  int64_t v, q, rho, s, e;
};

struct Poly4RowWalk {
  Poly4Axis u, v;
  int64_t W;
  int a, count;
  int dpp = 3;  // bytes a target pixel
};

// Steps 1 to 3 of the row routine; false when nothing is drawn.
inline bool DRW_Poly4RowSetup(const SpanUV* left, const SpanUV* right, const ClipArea* clip, Poly4RowWalk* w) {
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

// Calls px(d, texelIndex, X) for the row's pixels (w.dpp bytes each).
template <class Px>
void DRW_Poly4Run(uint8_t* row, Poly4RowWalk& w, int srcW, int srcH, Px px) {
  uint8_t* d = row + (int64_t)w.a * w.dpp;
  for (int k = 0; k < w.count; k++, d += w.dpp) {
    const int64_t idx = DRW_Poly4Inside(w.v.v, srcH - 1) * srcW + DRW_Poly4Inside(w.u.v, srcW - 1);
    px(d, idx, w.a + k);
    DRW_Poly4Step(w.u, w.W);
    DRW_Poly4Step(w.v, w.W);
  }
}
