// Edge walkers of the polygon and quad fillers on 64-bit coordinates: the
// same points as a step-by-step walk from the start toward the end (the
// end not stored; x moves by floor(i * DX / DY) on a steep edge, y by
// floor(i * DY / DX) on a flat one), but only the steps whose row lies in
// top..bottom-1 are visited, and on a flat edge only the first and last
// step of each row, so a walk costs one step per row of the window
// whatever the corner coordinates. Values carried along an edge advance by
// quotient and remainder (start + i * q + dir * floor(i * r / n)).
#pragma once
#include <cstdint>

#include "game/render/render.h"

// Row window: rows top..bottom-1 are stored, at table index y (so tables
// hold at least `bottom` entries).
struct EdgeWindow {
  int64_t top, bottom;
};

void PRM_WalkEdgeF(int64_t xEnd, int64_t yEnd, int64_t xStart, int64_t yStart, EdgeWindow win, int32_t* minTable,
                   int32_t* maxTable);
void PRM_WalkEdgeG(int64_t xEnd, int64_t yEnd, const int* cEnd, int64_t xStart, int64_t yStart, const int* cStart,
                   EdgeWindow win, SpanG* leftTable, SpanG* rightTable);
void PRM_WalkEdgeUV(int64_t xEnd, int64_t yEnd, int uEnd, int vEnd, int64_t xStart, int64_t yStart, int uStart,
                    int vStart, EdgeWindow win, SpanUV* leftTable, SpanUV* rightTable);
