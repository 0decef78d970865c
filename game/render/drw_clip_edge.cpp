// Edge walkers of the polygon fillers: each walks one edge from its start
// toward its end with an integer error term and stores one value per step
// into per-row span tables; the end point itself is never stored (it
// starts the next edge). Rows outside the clip's top..bottom-1 are walked
// but not stored.
#include "game/render/render.h"

namespace {

struct EdgeRows {
  int T, B;
};

EdgeRows edge_Rows(const ClipArea* clip) {
  const ClipArea* c = (clip && clip != DRW_NO_CLIP) ? clip : &g_DefaultClip;
  return {c->top > 0 ? c->top : 0, c->bottom};
}

// A value carried along the walk: it advances by total / steps per step,
// plus one unit in the direction of the change whenever its own error term
// (growing by |total| mod steps) reaches the step count.
struct EdgeValue {
  int v, q, r, dir, err, steps;
  void Init(int start, int end, int n) {
    int total = end - start;
    v = start;
    steps = n;
    q = total / n;
    r = (total < 0 ? -total : total) % n;
    dir = total < 0 ? -1 : 1;
    err = 0;
  }
  void Step() {
    v += q;
    err += r;
    if (err >= steps) {
      v += dir;
      err -= steps;
    }
  }
};

// The walk shared by the three walkers: calls store(x, y, i) before each
// step i, then moves.
template <class Store>
int edge_Walk(int xEnd, int yEnd, int xStart, int yStart, Store store) {
  int DX = xEnd > xStart ? xEnd - xStart : xStart - xEnd;
  int DY = yEnd > yStart ? yEnd - yStart : yStart - yEnd;
  int sxStep = xEnd >= xStart ? 1 : -1;
  int syStep = yEnd >= yStart ? 1 : -1;
  int x = xStart, y = yStart, err = 0;
  if (DX < DY) {
    for (int i = 0; i < DY; i++) {
      store(x, y);
      y += syStep;
      err += DX;
      if (err >= DY) {
        x += sxStep;
        err -= DY;
      }
    }
    return DY;
  }
  for (int i = 0; i < DX; i++) {
    store(x, y);
    err += DY;
    x += sxStep;
    if (err >= DX) {
      y += syStep;
      err -= DX;
    }
  }
  return DX;
}

int edge_Steps(int xEnd, int yEnd, int xStart, int yStart) {
  int DX = xEnd > xStart ? xEnd - xStart : xStart - xEnd;
  int DY = yEnd > yStart ? yEnd - yStart : yStart - yEnd;
  return DX < DY ? DY : DX;
}

}  // namespace

void PRM_ScanEdgeF(int xEnd, int yEnd, int xStart, int yStart, const ClipArea* clip, int32_t* minTable,
                   int32_t* maxTable) {
  EdgeRows rows = edge_Rows(clip);
  edge_Walk(xEnd, yEnd, xStart, yStart, [&](int x, int y) {
    if (y < rows.T || y >= rows.B) return;
    if (x < minTable[y]) minTable[y] = x;
    if (x > maxTable[y]) maxTable[y] = x;
  });
}

void PRM_ScanEdgeG(int xEnd, int yEnd, int aEnd, int bEnd, int cEnd, int xStart, int yStart, int aStart,
                   int bStart, int cStart, const ClipArea* clip, SpanG* leftTable, SpanG* rightTable) {
  int n = edge_Steps(xEnd, yEnd, xStart, yStart);
  if (n == 0) return;
  EdgeRows rows = edge_Rows(clip);
  EdgeValue a, b, c;
  a.Init(aStart, aEnd, n);
  b.Init(bStart, bEnd, n);
  c.Init(cStart, cEnd, n);
  edge_Walk(xEnd, yEnd, xStart, yStart, [&](int x, int y) {
    if (y >= rows.T && y < rows.B) {
      SpanG e = {x, (uint8_t)c.v, (uint8_t)b.v, (uint8_t)a.v, 0};
      if (x < leftTable[y].x) leftTable[y] = e;
      if (x > rightTable[y].x) rightTable[y] = e;
    }
    a.Step();
    b.Step();
    c.Step();
  });
}

void DRW_ScanEdgeUV(int xEnd, int yEnd, int uEnd, int vEnd, int xStart, int yStart, int uStart, int vStart,
                    const ClipArea* clip, SpanUV* leftTable, SpanUV* rightTable) {
  int n = edge_Steps(xEnd, yEnd, xStart, yStart);
  if (n == 0) return;
  EdgeRows rows = edge_Rows(clip);
  EdgeValue u, v;
  u.Init(uStart, uEnd, n);
  v.Init(vStart, vEnd, n);
  edge_Walk(xEnd, yEnd, xStart, yStart, [&](int x, int y) {
    if (y >= rows.T && y < rows.B) {
      if (x < leftTable[y].x) leftTable[y] = {x, u.v, v.v};
      if (x + 1 > rightTable[y].x) rightTable[y] = {x + 1, u.v + 1, v.v};
    }
    u.Step();
    v.Step();
  });
}
