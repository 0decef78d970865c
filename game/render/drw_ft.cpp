// Family FT: the dispatcher of a 32-bit picture drawn unscaled onto a 24-bit
// target.
#include "game/render/drw_ft.h"

#include "game/render/drw_blend.h"

#include "game/shell/dbg.h"
#include "platform/plt_text.h"

// Settles a private copy of the context step by step, then passes its address to one mode loop.
// The picture checks come first because clipping reads the sizes, and clipping comes before the
// switch because the loops take the block as given. Loop results are dropped, so a draw that
// survives clipping returns 1.
int DRW_DrawBMP_FT(DrawContext ctx) {
  ImageF* dst = static_cast<ImageF*>(ctx.dst);
  const ImageT* src = static_cast<const ImageT*>(ctx.src);
  if (!dst || !dst->pixels) {
    DBG_Log(SJ("描画領域がありません[DRW_DrawBMP_FT]\n"));
    return 0;
  }
  if (!src || !src->pixels) {
    DBG_Log(SJ("画像領域がありません[DRW_DrawBMP_FT]\n"));
    return 0;
  }
  // Tone levels outside 0..255 are read as the nearest level.
  ctx.toneR = DRW_ToneLevel(ctx.toneR);
  ctx.toneG = DRW_ToneLevel(ctx.toneG);
  ctx.toneB = DRW_ToneLevel(ctx.toneB);
  if (ctx.clip != DRW_NO_CLIP &&
      !ClipRect(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, src->width, src->height, &ctx.w,
                &ctx.h, ctx.clip))
    return 0;
  // With clipping off, w and h arrive as the caller set them; an empty block counts as handled.
  if (ctx.w <= 0 || ctx.h <= 0) return 1;
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level == 0) return 1;
    // Exactly 256 becomes Copy here; a higher level keeps its mode, and the Alpha and Dither loops
    // pass it to Copy themselves.
    if (ctx.level == 256) ctx.mode = DRW_MODE_COPY;
  }
  switch (ctx.mode) {
    case DRW_MODE_ADD: DRW_DrawBMP_FT_Add(&ctx); break;
    case DRW_MODE_DODGE: DRW_DrawBMP_FT_Dodge(&ctx); break;
    case DRW_MODE_SUB: DRW_DrawBMP_FT_Sub(&ctx); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawBMP_FT_HardLight(&ctx); break;
    case DRW_MODE_NEGA: DRW_DrawBMP_FT_Nega(&ctx); break;
    case DRW_MODE_ALPHA: DRW_DrawBMP_FT_Alpha(&ctx); break;
    case DRW_MODE_MONO: DRW_DrawBMP_FT_Mono(&ctx); break;
    case DRW_MODE_DITHER: DRW_DrawBMP_FT_Dither(&ctx); break;
    case DRW_MODE_DISSOLVE: DRW_DrawBMP_FT_Dissolve(&ctx); break;
    case DRW_MODE_SCATTER: DRW_DrawBMP_FT_Scatter(&ctx); break;
    default:
      // The blind modes form a range, so they are tested here; a mode outside it without a case
      // ends in Copy.
      if (ctx.mode >= DRW_MODE_BLIND && ctx.mode <= DRW_MODE_BLIND_LAST)
        DRW_DrawBMP_FT_Blind(&ctx);
      else
        DRW_DrawBMP_FT_Copy(&ctx);
      break;
  }
  return 1;
}
