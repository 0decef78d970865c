// Edge walkers of the polygon fillers: each walks one edge from its start
// toward its end with an integer error term and stores one value per step
// into per-row span tables; the end point itself is never stored (it
// starts the next edge). Rows outside the clip's top..bottom-1 are not
// stored; the walk visits only the rows inside them (prm_poly_edge.h), in
// 64 bits, so no corner coordinate can overflow it or make it long.
#include "game/render/prm_poly_edge.h"
#include "game/render/render.h"

namespace {

EdgeWindow edge_Rows(const ClipArea* clip) {
  const ClipArea* c = (clip && clip != DRW_NO_CLIP) ? clip : &g_DefaultClip;
  return {c->top > 0 ? c->top : 0, c->bottom};
}

}  // namespace

void PRM_ScanEdgeF(int xEnd, int yEnd, int xStart, int yStart, const ClipArea* clip, int32_t* minTable,
                   int32_t* maxTable) {
  PRM_WalkEdgeF(xEnd, yEnd, xStart, yStart, edge_Rows(clip), minTable, maxTable);
}

void PRM_ScanEdgeG(int xEnd, int yEnd, int aEnd, int bEnd, int cEnd, int xStart, int yStart, int aStart,
                   int bStart, int cStart, const ClipArea* clip, SpanG* leftTable, SpanG* rightTable) {
  const int e[3] = {aEnd, bEnd, cEnd}, s[3] = {aStart, bStart, cStart};
  PRM_WalkEdgeG(xEnd, yEnd, e, xStart, yStart, s, edge_Rows(clip), leftTable, rightTable);
}

void DRW_ScanEdgeUV(int xEnd, int yEnd, int uEnd, int vEnd, int xStart, int yStart, int uStart, int vStart,
                    const ClipArea* clip, SpanUV* leftTable, SpanUV* rightTable) {
  PRM_WalkEdgeUV(xEnd, yEnd, uEnd, vEnd, xStart, yStart, uStart, vStart, edge_Rows(clip), leftTable, rightTable);
}
