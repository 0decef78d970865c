// The set-up of the scaled dispatchers of the other depths.
#include "game/render/depths/drw_depths_zoom.h"

#include <cstdint>

#include "game/render/drw_blend.h"

int DRW_DepthZoomPrepare(DrawContext* ctx, DrwZoomCall* call) {
  // The full sizes are kept before ClipRectZ gets pointers to the context's own, so the call still
  // holds the uncut sizes afterwards.
  call->DW = ctx->w, call->DH = ctx->h, call->SW = ctx->sw, call->SH = ctx->sh;
  call->remX = call->remY = 0;
  if (ctx->w <= 0 || ctx->h <= 0 || ctx->sw <= 0 || ctx->sh <= 0) return 0;
  const int tw = DRW_ImageWidth(ctx->dstFmt, ctx->dst), th = DRW_ImageHeight(ctx->dstFmt, ctx->dst);
  const int W = DRW_ImageWidth(ctx->srcFmt, ctx->src), H = DRW_ImageHeight(ctx->srcFmt, ctx->src);
  // A rectangle so far out that its mirror leaves the int range shows
  // nothing of the picture.
  auto mirrored = [](int size, int at, int extent, int* out) {
    // Counts the start from the opposite edge: size 100, start 10 and extent 30 give 60. The
    // 64-bit sum cannot overflow before the range test.
    const int64_t v = (int64_t)size - at - extent;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *out = (int)v;
    return true;
  };
  // Mirroring comes before the clip because it needs the uncut start and extent.
  if ((ctx->flags & DRW_FLAG_MIRROR) && !mirrored(W, ctx->sx, ctx->sw, &ctx->sx)) return 0;
  if ((ctx->flags & DRW_FLAG_FLIP) && !mirrored(H, ctx->sy, ctx->sh, &ctx->sy)) return 0;
  const ClipArea whole = {0, 0, tw, th};
  if (!ClipRectZ(&ctx->sx, &ctx->sy, &ctx->sw, &ctx->sh, &ctx->x, &ctx->y, &ctx->w, &ctx->h, &call->remX,
                 &call->remY, tw, th, W, H, ctx->clip == DRW_NO_CLIP ? &whole : ctx->clip))
    return 0;
  ctx->toneR = DRW_ToneLevel(ctx->toneR);
  ctx->toneG = DRW_ToneLevel(ctx->toneG);
  ctx->toneB = DRW_ToneLevel(ctx->toneB);
  ctx->level = (uint16_t)DRW_LevelAlpha(ctx->level);
  // Only these two modes stop at level 0; the others go on. At 256 the picture covers the target
  // fully, so the mode becomes a plain copy.
  if (ctx->mode == DRW_MODE_ALPHA || ctx->mode == DRW_MODE_DITHER) {
    if (ctx->level == 0) return 0;
    if (ctx->level == 256) ctx->mode = DRW_MODE_COPY;
  }
  return 1;
}
