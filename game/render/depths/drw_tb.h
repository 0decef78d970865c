// The families of 8-bit palette pictures onto 32-bit targets: one to one,
// scaled and on quads. Their per-pixel rules are those of the 8-bit
// pictures onto 24-bit targets, run over pixels of four bytes (the fourth
// byte of a target pixel carries no meaning and is left as it was); the
// working palette (tone, negation, grey, the Alpha level) is built once a
// draw by DRW_PrepareWorkingB. What differs from the 24-bit twins lives
// here: the mode tables, Scatter's running index, the warps, the add that
// reads no alpha plane and the zoom without the exact doubling.
#pragma once
#include "game/render/render.h"

// Scatter (mode 15): each pixel displaced by two offsets of the level's
// row (levels above 255 read as 255) with a running index over the call.
int DRW_DrawBMP_TB_Scatter(DrawContext* ctx, const ImageB* work);
// The warps (17, 18): the 8 x 8 cells of DRW_WarpCells scaled from their
// displaced source rectangles by the zoom loops (Alpha at level 128 for the
// ghost, whose palette is half bright). An amplitude byte of 0 is a Copy.
int DRW_DrawBMP_TB_Warp(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_TB_WarpGhost(DrawContext* ctx, const ImageB* work);
