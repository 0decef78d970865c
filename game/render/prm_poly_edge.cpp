// Edge walkers over a row window (see prm_poly_edge.h).
#include "game/render/prm_poly_edge.h"

namespace {

__extension__ typedef __int128 Wide;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }
// floor(a * b / c) for non-negative a, b and positive c.
int64_t MulDiv(int64_t a, int64_t b, int64_t c) { return (int64_t)((Wide)a * b / c); }
// Smallest i >= 0 with floor(i * num / den) >= k (num >= den > 0 not needed; num > 0).
int64_t FirstAtLeast(int64_t k, int64_t num, int64_t den) {
  if (k <= 0) return 0;
  return (int64_t)(((Wide)k * den + num - 1) / num);
}

// A value carried along the walk.
struct Carried {
  int64_t start, q, r, dir, n;
  void Init(int64_t s, int64_t e, int64_t steps) {
    int64_t total = e - s;
    start = s;
    n = steps;
    q = total / steps;
    r = Abs64(total) % steps;
    dir = total < 0 ? -1 : 1;
  }
  int64_t At(int64_t i) const { return start + i * q + dir * MulDiv(i, r, n); }
};

// Calls store(i, x, y) for the steps of the walk whose row lies in the
// window: every such step of a steep edge, the first and last step of each
// row of a flat one (in walk order).
template <class Store>
void Walk(int64_t xEnd, int64_t yEnd, int64_t xStart, int64_t yStart, EdgeWindow win, Store store) {
  const int64_t DX = Abs64(xEnd - xStart), DY = Abs64(yEnd - yStart);
  const int64_t sx = xEnd >= xStart ? 1 : -1, sy = yEnd >= yStart ? 1 : -1;
  const int64_t n = DX < DY ? DY : DX;
  if (n == 0 || win.bottom <= win.top) return;
  // Row offsets k (y = yStart + sy * k) inside the window.
  int64_t k0, k1;  // inclusive
  if (sy > 0) {
    k0 = win.top - yStart;
    k1 = win.bottom - 1 - yStart;
  } else {
    k0 = yStart - (win.bottom - 1);
    k1 = yStart - win.top;
  }
  if (k0 < 0) k0 = 0;
  if (DX < DY) {
    if (k1 > n - 1) k1 = n - 1;
    for (int64_t i = k0; i <= k1; i++) store(i, xStart + sx * MulDiv(i, DX, DY), yStart + sy * i);
    return;
  }
  if (k1 > DY) k1 = DY;
  for (int64_t k = k0; k <= k1; k++) {
    int64_t i0 = DY == 0 ? 0 : FirstAtLeast(k, DY, DX);
    int64_t i1 = DY == 0 ? n - 1 : FirstAtLeast(k + 1, DY, DX) - 1;
    if (i1 > n - 1) i1 = n - 1;
    if (i0 > i1) continue;
    const int64_t y = yStart + sy * k;
    store(i0, xStart + sx * i0, y);
    if (i1 != i0) store(i1, xStart + sx * i1, y);
  }
}

int64_t Steps(int64_t xEnd, int64_t yEnd, int64_t xStart, int64_t yStart) {
  int64_t DX = Abs64(xEnd - xStart), DY = Abs64(yEnd - yStart);
  return DX < DY ? DY : DX;
}

}  // namespace

void PRM_WalkEdgeF(int64_t xEnd, int64_t yEnd, int64_t xStart, int64_t yStart, EdgeWindow win, int32_t* minTable,
                   int32_t* maxTable) {
  Walk(xEnd, yEnd, xStart, yStart, win, [&](int64_t, int64_t x, int64_t y) {
    int32_t xv = (int32_t)x;
    if (xv < minTable[y]) minTable[y] = xv;
    if (xv > maxTable[y]) maxTable[y] = xv;
  });
}

void PRM_WalkEdgeG(int64_t xEnd, int64_t yEnd, const int* cEnd, int64_t xStart, int64_t yStart, const int* cStart,
                   EdgeWindow win, SpanG* leftTable, SpanG* rightTable) {
  const int64_t n = Steps(xEnd, yEnd, xStart, yStart);
  if (n == 0) return;
  Carried a, b, c;
  a.Init(cStart[0], cEnd[0], n);
  b.Init(cStart[1], cEnd[1], n);
  c.Init(cStart[2], cEnd[2], n);
  Walk(xEnd, yEnd, xStart, yStart, win, [&](int64_t i, int64_t x, int64_t y) {
    SpanG e = {(int32_t)x, (uint8_t)c.At(i), (uint8_t)b.At(i), (uint8_t)a.At(i), 0};
    if (e.x < leftTable[y].x) leftTable[y] = e;
    if (e.x > rightTable[y].x) rightTable[y] = e;
  });
}

void PRM_WalkEdgeUV(int64_t xEnd, int64_t yEnd, int uEnd, int vEnd, int64_t xStart, int64_t yStart, int uStart,
                    int vStart, EdgeWindow win, SpanUV* leftTable, SpanUV* rightTable) {
  const int64_t n = Steps(xEnd, yEnd, xStart, yStart);
  if (n == 0) return;
  Carried u, v;
  u.Init(uStart, uEnd, n);
  v.Init(vStart, vEnd, n);
  Walk(xEnd, yEnd, xStart, yStart, win, [&](int64_t i, int64_t x, int64_t y) {
    const int32_t xv = (int32_t)x, uv = (int32_t)u.At(i), vv = (int32_t)v.At(i);
    if (xv < leftTable[y].x) leftTable[y] = {xv, uv, vv};
    if ((int64_t)xv + 1 > rightTable[y].x)
      rightTable[y] = {(int32_t)((int64_t)xv + 1), (int32_t)((int64_t)uv + 1), vv};
  });
}
