// The cell layout of the warps (modes 17 and 18): an 8 x 8 grid over the
// clipped rectangle whose inner edges are moved by sine offsets of the
// phase, scaled by the amplitude (level split: amplitude in the low byte,
// phase in the high byte).
#pragma once
#include <cstdint>

#include "game/render/render.h"

// Horizontal and vertical edge offsets of edge angle theta.
struct WarpShape {
  int ax, ay, phase;
};
inline WarpShape DRW_WarpShape(int level) {
  const int amp = level & 0xFF;
  return WarpShape{40 * amp / 256, 30 * amp / 256, (level >> 8) & 0xFF};
}
inline int DRW_WarpX(const WarpShape& s, int theta) {
  return g_SineTable[theta & 255] * s.ax / 4096 - g_SineTable[s.phase] * s.ax / 4096;
}
inline int DRW_WarpY(const WarpShape& s, int theta) {
  return g_SineTable[theta & 255] * s.ay / 4096 - g_SineTable[(s.phase + 64) & 255] * s.ay / 4096;
}

// Visits the cells of the warp of `ctx` (rows, then columns; reversed under
// flip and mirror). For each cell whose displaced source rectangle keeps
// some pixels after being cut to the picture (W x H), `cell` gets the
// cell's target (x, y, w = tw, h = th) and its source rectangle (sx, sy, sw,
// sh) placed in the mirrored and flipped picture as the zoom loops read it,
// and draw(cell, tw, th) is called. Cells of an empty grid (w or h below 8)
// are not visited.
template <class Draw>
inline void DRW_WarpCells(const DrawContext* ctx, int W, int H, DrawContext* cell, Draw draw) {
  const int tw = ctx->w / 8, th = ctx->h / 8;
  if (tw <= 0 || th <= 0) return;
  const WarpShape s = DRW_WarpShape(ctx->level);
  const int P = s.phase;
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR, flip = ctx->flags & DRW_FLAG_FLIP;
  for (int jj = 0; jj < 8; jj++) {
    const int j = flip ? 7 - jj : jj;
    const int yTop = DRW_WarpY(s, P + 64 + 32 * j), yBottom = DRW_WarpY(s, P + 96 + 32 * j);
    int64_t y0 = (int64_t)ctx->sy + (int64_t)j * th + yTop;
    int64_t y1 = y0 + th + yBottom - yTop;
    if (y0 < 0) y0 = 0;
    if (y1 > H) y1 = H;
    if (y1 <= y0) continue;
    for (int ii = 0; ii < 8; ii++) {
      const int i = mirror ? 7 - ii : ii;
      const int xLeft = DRW_WarpX(s, P + 32 * i), xRight = DRW_WarpX(s, P + 32 * i + 32);
      int64_t x0 = (int64_t)ctx->sx + (int64_t)i * tw + xLeft;
      int64_t x1 = x0 + tw + xRight - xLeft;
      if (x0 < 0) x0 = 0;
      if (x1 > W) x1 = W;
      if (x1 <= x0) continue;
      cell->x = ctx->x + i * tw;
      cell->y = ctx->y + j * th;
      cell->w = tw;
      cell->h = th;
      cell->sw = (int)(x1 - x0);
      cell->sh = (int)(y1 - y0);
      cell->sx = mirror ? (int)(W - x1) : (int)x0;
      cell->sy = flip ? (int)(H - y1) : (int)y0;
      draw(cell, tw, th);
    }
  }
}
