// Family FFB: a 24-bit picture revealed through an 8-bit rule picture.
#include "game/render/drw_blend.h"
#include "game/render/drw_ftt.h"
#include "game/render/drw_ftt_walk.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

int DRW_DrawBMP_FFB(DrawContext ctx) {
  ImageF* dst = static_cast<ImageF*>(ctx.dst);
  if (!dst || !dst->pixels) {
    DBG_Log(SJ("描画領域がありません[DRW_DrawBMP_FFB]\n"));
    return 0;
  }
  if (!DRW_ImagePixels(ctx.srcFmt, ctx.src)) {
    DBG_Log(SJ("画像領域1がありません[DRW_DrawBMP_FFB]\n"));
    return 0;
  }
  if (!DRW_ImagePixels(ctx.src2Fmt, ctx.src2)) {
    DBG_Log(SJ("画像領域2がありません[DRW_DrawBMP_FFB]\n"));
    return 0;
  }
  // The picture is read as 24-bit pixels and the rule as 8-bit indices with
  // a palette; another format would be read past its pixels.
  if (ctx.srcFmt != IMG_FMT_F) {
    DBG_Log(SJ("画像領域1の形式が違います[DRW_DrawBMP_FFB]\n"));
    return 0;
  }
  if (ctx.src2Fmt != IMG_FMT_B) {
    DBG_Log(SJ("画像領域2の形式が違います[DRW_DrawBMP_FFB]\n"));
    return 0;
  }
  const ImageF* img1 = static_cast<const ImageF*>(ctx.src);
  const ImageB* rule = static_cast<const ImageB*>(ctx.src2);
  if (ctx.clip != DRW_NO_CLIP &&
      !ClipRectS2(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, img1->width, img1->height, &ctx.sw,
                  &ctx.sh, &ctx.s2x, &ctx.s2y, rule->width, rule->height, &ctx.s2w, &ctx.s2h, ctx.clip))
    return 0;
  // A rule picture smaller than the picture reveals only the part it covers.
  ctx.w = ctx.sw < ctx.s2w ? ctx.sw : ctx.s2w;
  ctx.h = ctx.sh < ctx.s2h ? ctx.sh : ctx.s2h;
  if (DRW_FitTwoImagePart(&ctx, 1, ctx.x, ctx.x + ctx.w)) DRW_DrawBMP_FFB_Rule(&ctx);
  return 1;
}

// Only the opaque key outside Alpha mode draws; anything else leaves the
// target as it is.
int DRW_DrawBMP_FFB_Rule(DrawContext* ctx) {
  if (ctx->key != DRW_KEY_OPAQUE || ctx->mode == DRW_MODE_ALPHA) return 1;
  const ImageB* rule = static_cast<const ImageB*>(ctx->src2);
  const uint8_t* clamp = g_ClampTable + 2 * DRW_LevelAlpha(ctx->level2);
  // The rule value of every index is the blue byte of its palette entry.
  uint8_t weight[256];
  for (int i = 0; i < 256; ++i) weight[i] = clamp[rule->palette[i] & 255];
  TwoWalk wk;
  DRW_TwoWalkInit(&wk, ctx, 3, 1);
  DRW_TwoEach(wk, [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int, int) {
    int t = weight[*s2];
    const uint8_t* ms = g_AlphaMulTable[t];
    const uint8_t* md = g_AlphaMulTable[255 - t];
    for (int i = 0; i < 3; ++i) d[i] = (uint8_t)(ms[s1[i]] + md[d[i]]);
  });
  return 1;
}
