// Family FFF: two 24-bit pictures; the pictures are checked and clipped, and
// nothing is drawn.
#include "game/render/drw_ftt.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

// Checks the target, the first picture and the second picture in that order, logging and returning
// 0 at the first one missing, then hands back the clipper's verdict.
int DRW_DrawBMP_FFF(DrawContext ctx) {
  ImageF* dst = static_cast<ImageF*>(ctx.dst);
  if (!dst || !dst->pixels) {
    DBG_Log(SJ("描画領域がありません[DRW_DrawBMP_FFF]\n"));
    return 0;
  }
  if (!DRW_ImagePixels(ctx.srcFmt, ctx.src)) {
    DBG_Log(SJ("画像領域1がありません[DRW_DrawBMP_FFF]\n"));
    return 0;
  }
  if (!DRW_ImagePixels(ctx.src2Fmt, ctx.src2)) {
    DBG_Log(SJ("画像領域2がありません[DRW_DrawBMP_FFF]\n"));
    return 0;
  }
  // Without clipping the draw counts as handled and its rectangles stay unexamined. Otherwise
  // ClipRectS2 adjusts only this by-value ctx, so the caller sees just the result.
  if (ctx.clip == DRW_NO_CLIP) return 1;
  return ClipRectS2(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy,
                    DRW_ImageWidth(ctx.srcFmt, ctx.src), DRW_ImageHeight(ctx.srcFmt, ctx.src), &ctx.sw, &ctx.sh,
                    &ctx.s2x, &ctx.s2y, DRW_ImageWidth(ctx.src2Fmt, ctx.src2),
                    DRW_ImageHeight(ctx.src2Fmt, ctx.src2), &ctx.s2w, &ctx.s2h, ctx.clip);
}
