// Geometry of the transition modes (soft wipes 23..28, blinds 29..34,
// diamonds 35..40) shared by the families that draw them: for one row of
// the clipped w x h rectangle, the weight of every column.
#pragma once
#include <cstdint>

#include "game/render/render.h"

// Weight of a column: DRW_TRANS_KEEP leaves the target pixel unchanged,
// DRW_TRANS_COPY copies the source pixel, 0..255 blends at that weight
// (out = A[q][S] + A[256 - q][D]).
constexpr int16_t DRW_TRANS_KEEP = -1;
constexpr int16_t DRW_TRANS_COPY = 256;

// Fills q[0..w-1] for row r (0..h-1) of a draw in `mode` at `level`.
// Returns 1 when some column of the row is drawn, 0 when none is. Modes
// outside 23..40 give a copied row.
int DRW_TransRow(int mode, int level, int w, int h, int r, int16_t* q);

// The parts: each fills q for its own modes.
void DRW_TransWipeRow(int mode, int level, int w, int r, int16_t* q);
void DRW_TransBlindRow(int mode, int level, int w, int r, int16_t* q);
void DRW_TransDiamondRow(int mode, int level, int w, int r, int16_t* q);

// Whether a transition row is the same for every row (the column modes
// 25..28 and 31..34), so it can be computed once per draw.
inline bool DRW_TransByColumn(int mode) {
  return (mode >= 25 && mode <= 28) || (mode >= 31 && mode <= 34);
}
