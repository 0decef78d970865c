// The two-image family onto 32-bit targets: checks, clip, the edge strips
// that only one picture covers, then the overlap. Both pictures draw the
// rows they both have.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_ttt.h"
#include "game/render/drw_blend.h"
#include "game/render/drw_ftt.h"
#include "game/render/drw_tt.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

int DRW_DrawBMP_TTT(DrawContext ctx) {
  if (!DRW_DepthCheck(ctx, "DRW_DrawBMP_TTT", 1)) return 0;
  // Both pictures are read as 32-bit pixels; another format would be read
  // past its pixels.
  if (ctx.srcFmt != IMG_FMT_T || ctx.src2Fmt != IMG_FMT_T) {
    DBG_Log(SJ("画像領域%dの形式が違います[DRW_DrawBMP_TTT]\n"), ctx.srcFmt != IMG_FMT_T ? 1 : 2);
    return 0;
  }
  const ImageT* dst = (const ImageT*)ctx.dst;
  const ImageT* img1 = (const ImageT*)ctx.src;
  const ImageT* img2 = (const ImageT*)ctx.src2;
  // Without clipping the blocks are still cut to the target and the
  // pictures, so that only pixels that exist are drawn and no position
  // overflows on the way.
  const ClipArea whole = {0, 0, dst->width, dst->height};
  const ClipArea* clip = ctx.clip == DRW_NO_CLIP ? &whole : ctx.clip;
  if (!ClipRectS2(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, img1->width, img1->height, &ctx.sw,
                  &ctx.sh, &ctx.s2x, &ctx.s2y, img2->width, img2->height, &ctx.s2w, &ctx.s2h, clip))
    return 0;
  ctx.h = ctx.sh < ctx.s2h ? ctx.sh : ctx.s2h;
  if (ctx.level2 > 256) ctx.level2 = 256;
  const int left = ctx.x, right = ctx.x + (ctx.sw > ctx.s2w ? ctx.sw : ctx.s2w);
  DrawContext edge1, edge2;
  DRW_SplitParam2(&ctx, &edge1, &edge2);
  int (*edgeLoop)(const DrawContext*) = DRW_DrawBMP_TT_Alpha;
  int (*crossLoop)(DrawContext*) = DRW_DrawBMP_TTT_Cross;
  if (ctx.mode2 == DRW_MODE_DITHER) {
    edgeLoop = DRW_DrawBMP_TT_Dither;
    crossLoop = DRW_DrawBMP_TTT_CrossDither;
  } else if (ctx.mode2 >= DRW_MODE_BLIND && ctx.mode2 <= DRW_MODE_BLIND_LAST) {
    edgeLoop = DRW_DrawBMP_TT_Blind;
    crossLoop = DRW_DrawBMP_TTT_CrossBlind;
  }
  // The 32-bit family mirrors and flips within the context's sw x sh; a
  // strip mirrors within its whole picture, as the overlap does.
  for (DrawContext* e : {&edge1, &edge2}) {
    e->sw = DRW_ImageWidth(e->srcFmt, e->src);
    e->sh = DRW_ImageHeight(e->srcFmt, e->src);
  }
  if (edge1.dst && DRW_FitTwoImagePart(&edge1, 0, left, right)) edgeLoop(&edge1);
  if (edge2.dst && DRW_FitTwoImagePart(&edge2, 0, left, right)) edgeLoop(&edge2);
  if (DRW_FitTwoImagePart(&ctx, 1, left, right)) crossLoop(&ctx);
  return 1;
}
