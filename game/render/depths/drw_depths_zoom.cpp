// The set-up of the scaled dispatchers of the other depths.
#include "game/render/depths/drw_depths_zoom.h"

#include "game/render/drw_blend.h"

int DRW_DepthZoomPrepare(DrawContext* ctx, DrwZoomCall* call) {
  call->DW = ctx->w, call->DH = ctx->h, call->SW = ctx->sw, call->SH = ctx->sh;
  call->remX = call->remY = 0;
  if (ctx->w <= 0 || ctx->h <= 0 || ctx->sw <= 0 || ctx->sh <= 0) return 0;
  const int tw = DRW_ImageWidth(ctx->dstFmt, ctx->dst), th = DRW_ImageHeight(ctx->dstFmt, ctx->dst);
  const int W = DRW_ImageWidth(ctx->srcFmt, ctx->src), H = DRW_ImageHeight(ctx->srcFmt, ctx->src);
  if (ctx->flags & DRW_FLAG_MIRROR) ctx->sx = W - ctx->sx - ctx->sw;
  if (ctx->flags & DRW_FLAG_FLIP) ctx->sy = H - ctx->sy - ctx->sh;
  const ClipArea whole = {0, 0, tw, th};
  if (!ClipRectZ(&ctx->sx, &ctx->sy, &ctx->sw, &ctx->sh, &ctx->x, &ctx->y, &ctx->w, &ctx->h, &call->remX,
                 &call->remY, tw, th, W, H, ctx->clip == DRW_NO_CLIP ? &whole : ctx->clip))
    return 0;
  ctx->toneR = DRW_ToneLevel(ctx->toneR);
  ctx->toneG = DRW_ToneLevel(ctx->toneG);
  ctx->toneB = DRW_ToneLevel(ctx->toneB);
  ctx->level = (uint16_t)DRW_LevelAlpha(ctx->level);
  if (ctx->mode == DRW_MODE_ALPHA || ctx->mode == DRW_MODE_DITHER) {
    if (ctx->level == 0) return 0;
    if (ctx->level == 256) ctx->mode = DRW_MODE_COPY;
  }
  return 1;
}
