// Family FF's warps (modes 17 and 18): the rectangle cut into an 8 x 8 grid
// of cells whose inner edges swing with the phase; each cell is scaled from
// its displaced source rectangle by the zoom loops (Copy for the warp,
// Alpha at level 64 for the ghost). The columns and rows left over by the
// grid (width and height mod 8) are not drawn.
#include <cstdint>

#include "game/render/drw_ff.h"
#include "game/render/drw_warp.h"
#include "game/render/drw_zoom.h"

namespace {

void Warp(const DrawContext* ctx, bool ghost) {
  const ImageF* src = (const ImageF*)ctx->src;
  DrawContext cell = *ctx;
  if (ghost) {
    cell.mode = DRW_MODE_ALPHA;
    cell.level = 64;
  } else {
    cell.mode = DRW_MODE_COPY;
  }
  DRW_WarpCells(ctx, src->width, src->height, &cell, [](DrawContext* c, int tw, int th) {
    if (c->mode == DRW_MODE_ALPHA)
      DRW_DrawZOOM_FF_Alpha(c, tw, th, c->sw, c->sh, 0, 0);
    else
      DRW_DrawZOOM_FF_Copy(c, tw, th, c->sw, c->sh, 0, 0);
  });
}

}  // namespace

int DRW_DrawBMP_FF_Warp(const DrawContext* ctx) {
  if (ctx->level == 0) return DRW_DrawBMP_FF_Copy(ctx);
  Warp(ctx, false);
  return 1;
}

int DRW_DrawBMP_FF_WarpGhost(const DrawContext* ctx) {
  Warp(ctx, true);
  return 1;
}
