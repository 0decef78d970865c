// Family TB: Scatter and the warps.
#include "game/render/depths/drw_tb.h"
#include "game/render/drw_blend.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_fb_walk.h"
#include "game/render/drw_warp.h"
#include "game/render/drw_zoom.h"

// The running index e starts at 0 for the call. Key -1: after each pixel e
// moves by i + j + 2 plus the index one step further along the source row
// (0 beyond the picture). Any other key: a pixel of the key's index is
// skipped and leaves e; a drawn one moves it by the 1 between its reads.
// Positions are bounded by the whole target, not by the clip.
int DRW_DrawBMP_TB_Scatter(DrawContext* ctx, const ImageB* work) {
  if (ctx->level == 0) return DRW_DrawBMP_FB_Copy(ctx, work);
  const int16_t* offs = g_ScatterTable[DRW_LevelSpread(ctx->level)];
  ImageT* dst = static_cast<ImageT*>(ctx->dst);
  FbWalk wk;
  DRW_FbWalkInit(&wk, ctx, work);
  const bool opaque = ctx->key == DRW_KEY_OPAQUE;
  uint8_t e = 0;
  ptrdiff_t orow = wk.start;
  for (int i = 0; i < wk.h; ++i, orow += wk.row) {
    ptrdiff_t o = orow;
    for (int j = 0; j < wk.w; ++j, o += wk.step) {
      const int index = wk.idx[o];
      if (!opaque && index == ctx->key) continue;
      const int x = ctx->x + offs[e] + j;
      e = (uint8_t)(e + 1);
      const int y = ctx->y + offs[e] + i;
      if (x >= 0 && x < dst->width && y >= 0 && y < dst->height) {
        const uint8_t* c = reinterpret_cast<const uint8_t*>(&wk.pal[index]);
        uint8_t* d = dst->pixels + ((ptrdiff_t)y * dst->width + x) * 4;
        d[0] = c[0];
        d[1] = c[1];
        d[2] = c[2];
      }
      if (opaque) {
        const ptrdiff_t next = o + wk.step;
        const int nextIndex = (next >= 0 && next < wk.size) ? wk.idx[next] : 0;
        e = (uint8_t)(e + 1 + i + j + nextIndex);
      }
    }
  }
  return 1;
}

namespace {

void TbWarp(DrawContext* ctx, const ImageB* work, bool ghost) {
  DrawContext cell = *ctx;
  cell.mode = ghost ? DRW_MODE_ALPHA : DRW_MODE_COPY;
  cell.level = ghost ? 128 : 0;
  cell.src = const_cast<ImageB*>(work);
  DRW_WarpCells(ctx, work->width, work->height, &cell, [work](DrawContext* c, int tw, int th) {
    if (c->mode == DRW_MODE_ALPHA)
      DRW_DrawZOOM_FB_Alpha(c, tw, th, c->sw, c->sh, 0, 0, work);
    else
      DRW_DrawZOOM_FB_Copy(c, tw, th, c->sw, c->sh, 0, 0, work);
  });
}

}  // namespace

int DRW_DrawBMP_TB_Warp(DrawContext* ctx, const ImageB* work) {
  if ((ctx->level & 0xFF) == 0) return DRW_DrawBMP_FB_Copy(ctx, work);
  TbWarp(ctx, work, false);
  return 1;
}

int DRW_DrawBMP_TB_WarpGhost(DrawContext* ctx, const ImageB* work) {
  TbWarp(ctx, work, true);
  return 1;
}
