// Family FB: Scatter (each source pixel copied to a displaced target pixel)
// and the two warps, which draw nothing.
#include "game/render/drw_blend.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_fb_walk.h"

// Levels above 255 have no table row; they scatter as 255 does.
int DRW_DrawBMP_FB_Scatter(DrawContext* ctx, const ImageB* work) {
  if (ctx->level == 0) return DRW_DrawBMP_FB_Copy(ctx, work);
  const int16_t* offs = g_ScatterTable[DRW_LevelSpread(ctx->level)];
  ImageF* dst = static_cast<ImageF*>(ctx->dst);
  FbWalk wk;
  DRW_FbWalkInit(&wk, ctx, work);
  // Any key but -1 changes the index advance, whether or not it can match.
  const bool keyed = ctx->key != DRW_KEY_OPAQUE;
  uint8_t e = 0;
  ptrdiff_t orow = wk.start;
  for (int i = 0; i < wk.h; ++i, orow += wk.row) {
    ptrdiff_t o = orow;
    for (int j = 0; j < wk.w; ++j, o += wk.step) {
      int index = wk.idx[o];
      // The index of the next pixel in walking order, one step along the
      // source row (0 when that lies outside the picture).
      ptrdiff_t next = o + wk.step;
      int nextIndex = (next >= 0 && next < wk.size) ? wk.idx[next] : 0;
      if (index != ctx->key) {
        int x = ctx->x + offs[e] + j;
        e = (uint8_t)(e + 1);
        int y = ctx->y + offs[e] + i;
        if (x >= 0 && x < dst->width && y >= 0 && y < dst->height) {
          const uint8_t* c = reinterpret_cast<const uint8_t*>(&wk.pal[index]);
          uint8_t* d = dst->pixels + ((ptrdiff_t)y * dst->width + x) * 3;
          d[0] = c[0];
          d[1] = c[1];
          d[2] = c[2];
        }
      }
      if (keyed)
        e = (uint8_t)(e + nextIndex);
      else
        e = (uint8_t)(e + 1 + i + j + nextIndex);
    }
  }
  return 1;
}

// The warp's cells are laid out but not drawn for 8-bit pictures; a level
// whose amplitude byte is 0 is a plain copy.
int DRW_DrawBMP_FB_Warp(DrawContext* ctx, const ImageB* work) {
  if ((ctx->level & 0xFF) == 0) return DRW_DrawBMP_FB_Copy(ctx, work);
  return 1;
}

int DRW_DrawBMP_FB_WarpGhost(DrawContext* ctx, const ImageB* work) { return 1; }
