// The dispatchers of the zoom families.
#include "game/render/drw_zoom.h"

#include "game/render/drw_blend.h"
#include "game/render/drw_fb.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {

// The sizes before clipping and the start remainders of the steppers. The loops need them because
// the scale must come from the full rectangles, not from the part left after clipping.
struct ZoomCall {
  int DW, DH, SW, SH, remX, remY;
};

// Checks, mirrors and clips a scaled draw. 0: a picture is missing (the
// message logged); 1: nothing to draw; 2: draw with `call`.
int ZoomPrepare(DrawContext* ctx, ZoomCall* call, const char* targetMsg, const char* sourceMsg) {
  ImageF* dst = static_cast<ImageF*>(ctx->dst);
  // The target is tested before the source, so when both are missing only the target's message is
  // logged.
  if (!dst || !dst->pixels) {
    DBG_Log(targetMsg);
    return 0;
  }
  if (!DRW_ImagePixels(ctx->srcFmt, ctx->src)) {
    DBG_Log(sourceMsg);
    return 0;
  }
  // The sizes must be saved before ClipRectZ, which may shrink those in ctx. A 100 to 200 stretch
  // cut to half its target must still step at the ratio 100:200.
  call->DW = ctx->w, call->DH = ctx->h, call->SW = ctx->sw, call->SH = ctx->sh;
  call->remX = call->remY = 0;
  if (ctx->w <= 0 || ctx->h <= 0 || ctx->sw <= 0 || ctx->sh <= 0) return 1;
  // The tones are replaced by their levels in ctx itself, so the loops and DRW_PrepareWorkingB
  // receive levels and not the caller's values.
  ctx->toneR = DRW_ToneLevel(ctx->toneR);
  ctx->toneG = DRW_ToneLevel(ctx->toneG);
  ctx->toneB = DRW_ToneLevel(ctx->toneB);
  const int W = DRW_ImageWidth(ctx->srcFmt, ctx->src), H = DRW_ImageHeight(ctx->srcFmt, ctx->src);
  // The mirror image of the source rectangle is the rectangle's mirror in
  // the mirrored picture; clipping then works on that picture.
  if (ctx->flags & DRW_FLAG_MIRROR) ctx->sx = W - ctx->sx - ctx->sw;
  // With H = 100, sy = 10 and sh = 30, sy becomes 60. The dispatchers take their context by value,
  // so the caller's rectangle is not touched.
  if (ctx->flags & DRW_FLAG_FLIP) ctx->sy = H - ctx->sy - ctx->sh;
  // Without clipping the remainders stay 0 and no bounds are checked here, so the caller must pass
  // rectangles that already lie inside both pictures.
  if (ctx->clip != DRW_NO_CLIP &&
      !ClipRectZ(&ctx->sx, &ctx->sy, &ctx->sw, &ctx->sh, &ctx->x, &ctx->y, &ctx->w, &ctx->h, &call->remX,
                 &call->remY, dst->width, dst->height, W, H, ctx->clip))
    return 1;
  if (ctx->mode == DRW_MODE_ALPHA || ctx->mode == DRW_MODE_DITHER) {
    // Level 0 would leave the target as it is, and level 256 is the full source, so it is handed
    // to the Copy loop by changing the mode the dispatchers switch on. Only exactly 256 is turned
    // here.
    if (ctx->level == 0) return 1;
    if (ctx->level == 256) ctx->mode = DRW_MODE_COPY;
  }
  return 2;
}

}  // namespace

int DRW_DrawZOOM_FT(DrawContext ctx) {
  ZoomCall z;
  int r = ZoomPrepare(&ctx, &z, SJ("描画領域がありません[DRW_DrawZOOM_FT]\n"), SJ("画像領域がありません[DRW_DrawZOOM_FT]\n"));
  // Both early results pass straight to the caller: 0 only for a missing picture, 1 when there is
  // nothing to draw.
  if (r != 2) return r;
  DrawContext* c = &ctx;
  switch (ctx.mode) {
    case DRW_MODE_ALPHA: DRW_DrawZOOM_FT_Alpha(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_DITHER: DRW_DrawZOOM_FT_Dither(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_MONO: DRW_DrawZOOM_FT_Mono(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    // From here to Nega the 24-bit family's loops are shared; they tell a 32-bit source by the
    // context's format, so srcFmt must be right.
    case DRW_MODE_ADD: DRW_DrawZOOM_FF_Add(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_SUB: DRW_DrawZOOM_FF_Sub(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawZOOM_FF_HardLight(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_NEGA: DRW_DrawZOOM_FF_Nega(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    // Modes without a scaled loop of their own are drawn as a plain copy.
    default: DRW_DrawZOOM_FT_Copy(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
  }
  return 1;
}

int DRW_DrawZOOM_FF(DrawContext ctx) {
  ZoomCall z;
  // The tests and the clipping are those of DRW_DrawZOOM_FT; only the messages and the loops
  // chosen below differ.
  int r = ZoomPrepare(&ctx, &z, SJ("描画領域がありません[DRW_DrawZOOM_FF]\n"), SJ("画像領域がありません[DRW_DrawZOOM_FF]\n"));
  if (r != 2) return r;
  DrawContext* c = &ctx;
  switch (ctx.mode) {
    case DRW_MODE_ALPHA: DRW_DrawZOOM_FF_Alpha(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_DITHER: DRW_DrawZOOM_FF_Dither(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_MONO: DRW_DrawZOOM_FF_Mono(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_ADD: DRW_DrawZOOM_FF_Add(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_SUB: DRW_DrawZOOM_FF_Sub(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawZOOM_FF_HardLight(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    case DRW_MODE_NEGA: DRW_DrawZOOM_FF_Nega(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
    default: DRW_DrawZOOM_FF_Copy(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY); break;
  }
  return 1;
}

int DRW_DrawZOOM_FB(DrawContext ctx) {
  ZoomCall z;
  int r = ZoomPrepare(&ctx, &z, SJ("描画領域がありません[DRW_DrawZOOM_FB]\n"), SJ("画像領域がありません[DRW_DrawZOOM_FB]\n"));
  if (r != 2) return r;
  // Levels above 256 have no table rows; they count as 256.
  if ((ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) && ctx.level > 256) ctx.mode = DRW_MODE_COPY;
  // The buffer and the working picture live on this stack frame, so they are valid for the loop
  // called below and not after the return.
  uint32_t buffer[256];
  ImageB work;
  // This has to follow both ZoomPrepare and the level test: it needs the tone levels and the final
  // mode. An alpha draw at level 300 is therefore prepared as Copy, matching the loop that then
  // runs.
  DRW_PrepareWorkingB(&work, static_cast<const ImageB*>(ctx.src), buffer, ctx.mode, ctx.level, ctx.toneR,
                      ctx.toneG, ctx.toneB);
  DrawContext* c = &ctx;
  switch (ctx.mode) {
    case DRW_MODE_ALPHA: DRW_DrawZOOM_FB_Alpha(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    case DRW_MODE_DITHER: DRW_DrawZOOM_FB_Dither(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    case DRW_MODE_ADD: DRW_DrawZOOM_FB_Add(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    case DRW_MODE_SUB: DRW_DrawZOOM_FB_Sub(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawZOOM_FB_HardLight(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    // Mono and Nega have no case here, so these modes also end in the Copy loop, with a working
    // picture that was prepared for the mode asked for.
    default: DRW_DrawZOOM_FB_Copy(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
  }
  return 1;
}
