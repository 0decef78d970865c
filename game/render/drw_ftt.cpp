// Family FTT: the dispatcher of a transition between two 32-bit pictures.
#include "game/render/drw_ftt.h"

#include "game/render/drw_blend.h"
#include "game/render/drw_ft.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {

int Min(int a, int b) { return a < b ? a : b; }

// A part's block must lie in its picture (and the target): the left part of
// a second block that starts left of the first, and a block the caller
// passed unclipped, are cut to what exists.
int FitBlock(int* w, int* h, int x, int y, int tw, int th, int sx, int sy, int pw, int ph) {
  if (x < 0 || y < 0 || sx < 0 || sy < 0) return 0;
  *w = Min(*w, Min(tw - x, pw - sx));
  *h = Min(*h, Min(th - y, ph - sy));
  return *w > 0 && *h > 0;
}

}  // namespace

int DRW_FitTwoImagePart(DrawContext* ctx, int both, int left, int right) {
  const ImageF* dst = static_cast<const ImageF*>(ctx->dst);
  if (ctx->x < left) return 0;
  if (ctx->w > right - ctx->x) ctx->w = right - ctx->x;
  if (!FitBlock(&ctx->w, &ctx->h, ctx->x, ctx->y, dst->width, dst->height, ctx->sx, ctx->sy,
                DRW_ImageWidth(ctx->srcFmt, ctx->src), DRW_ImageHeight(ctx->srcFmt, ctx->src)))
    return 0;
  if (both && !FitBlock(&ctx->w, &ctx->h, ctx->x, ctx->y, dst->width, dst->height, ctx->s2x, ctx->s2y,
                        DRW_ImageWidth(ctx->src2Fmt, ctx->src2), DRW_ImageHeight(ctx->src2Fmt, ctx->src2)))
    return 0;
  return 1;
}

int DRW_DrawBMP_FTT(DrawContext ctx) {
  ImageF* dst = static_cast<ImageF*>(ctx.dst);
  if (!dst || !dst->pixels) {
    DBG_Log(SJ("描画領域がありません[DRW_DrawBMP_FTT]\n"));
    return 0;
  }
  if (!DRW_ImagePixels(ctx.srcFmt, ctx.src)) {
    DBG_Log(SJ("画像領域1がありません[DRW_DrawBMP_FTT]\n"));
    return 0;
  }
  if (!DRW_ImagePixels(ctx.src2Fmt, ctx.src2)) {
    DBG_Log(SJ("画像領域2がありません[DRW_DrawBMP_FTT]\n"));
    return 0;
  }
  // Both pictures are read as premultiplied 32-bit pixels; another format
  // would be read past its pixels.
  if (ctx.srcFmt != IMG_FMT_T) {
    DBG_Log(SJ("画像領域1の形式が違います[DRW_DrawBMP_FTT]\n"));
    return 0;
  }
  if (ctx.src2Fmt != IMG_FMT_T) {
    DBG_Log(SJ("画像領域2の形式が違います[DRW_DrawBMP_FTT]\n"));
    return 0;
  }
  // Tone levels outside 0..255 are read as the nearest level.
  ctx.toneR = DRW_ToneLevel(ctx.toneR);
  ctx.toneG = DRW_ToneLevel(ctx.toneG);
  ctx.toneB = DRW_ToneLevel(ctx.toneB);
  const ImageT* img1 = static_cast<const ImageT*>(ctx.src);
  const ImageT* img2 = static_cast<const ImageT*>(ctx.src2);
  if (ctx.clip != DRW_NO_CLIP &&
      !ClipRectS2(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, img1->width, img1->height, &ctx.sw,
                  &ctx.sh, &ctx.s2x, &ctx.s2y, img2->width, img2->height, &ctx.s2w, &ctx.s2h, ctx.clip))
    return 0;
  // Both pictures draw the rows they both have.
  ctx.h = Min(ctx.sh, ctx.s2h);
  if (ctx.level2 > 256) ctx.level2 = 256;

  // The columns the clipped draw covers; no part leaves them.
  const int left = ctx.x, right = ctx.x + (ctx.sw > ctx.s2w ? ctx.sw : ctx.s2w);
  DrawContext edge1, edge2;
  DRW_SplitParam2(&ctx, &edge1, &edge2);

  int (*edgeLoop)(DrawContext*) = DRW_DrawBMP_FT_Alpha;
  int (*crossLoop)(DrawContext*) = DRW_DrawBMP_FTT_Cross;
  if (ctx.mode2 == DRW_MODE_DITHER) {
    edgeLoop = DRW_DrawBMP_FT_Dither;
    crossLoop = DRW_DrawBMP_FTT_CrossDither;
  } else if (ctx.mode2 >= DRW_MODE_BLIND && ctx.mode2 <= DRW_MODE_BLIND_LAST) {
    edgeLoop = DRW_DrawBMP_FT_Blind;
    crossLoop = DRW_DrawBMP_FTT_CrossBlind;
  }
  if (edge1.dst && DRW_FitTwoImagePart(&edge1, 0, left, right)) edgeLoop(&edge1);
  if (edge2.dst && DRW_FitTwoImagePart(&edge2, 0, left, right)) edgeLoop(&edge2);
  if (DRW_FitTwoImagePart(&ctx, 1, left, right)) crossLoop(&ctx);
  return 1;
}
