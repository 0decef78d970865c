// Family TB: an 8-bit palette picture drawn unscaled onto a 32-bit target.
// The rectangle is cut to the clip (the whole target for the value -1),
// the target and the picture; tones are read within 0..255 and levels
// within 0..256 (the warps keep the whole level word).
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_tb.h"
#include "game/render/drw_blend.h"
#include "game/render/drw_fb.h"

int DRW_DrawBMP_TB(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_T || ctx.srcFmt != IMG_FMT_B) return 0;
  if (!DRW_DepthCheck(ctx, "DRW_DrawBMP_TB", 0)) return 0;
  ImageT* dst = (ImageT*)ctx.dst;
  const ImageB* src = (const ImageB*)ctx.src;
  const ClipArea whole = {0, 0, dst->width, dst->height};
  if (!ClipRect(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, src->width, src->height, &ctx.w, &ctx.h,
                ctx.clip == DRW_NO_CLIP ? &whole : ctx.clip))
    return 0;
  if (!src->palette) return 1;
  ctx.toneR = DRW_ToneLevel(ctx.toneR);
  ctx.toneG = DRW_ToneLevel(ctx.toneG);
  ctx.toneB = DRW_ToneLevel(ctx.toneB);
  if (ctx.mode != DRW_MODE_WARP && ctx.mode != DRW_MODE_WARPGHOST) ctx.level = (uint16_t)DRW_LevelAlpha(ctx.level);
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level == 0) return 1;
    if (ctx.level == 256) ctx.mode = DRW_MODE_COPY;
  }
  uint32_t buffer[256];
  ImageB work;
  DRW_PrepareWorkingB(&work, src, buffer, ctx.mode, ctx.level, ctx.toneR, ctx.toneG, ctx.toneB);
  // The loops of the 24-bit twin serve 32-bit targets as they are.
  switch (ctx.mode) {
    case DRW_MODE_ADD: DRW_DrawBMP_FB_Add(&ctx, &work); break;
    case DRW_MODE_DODGE: DRW_DrawBMP_FB_Dodge(&ctx, &work); break;
    case DRW_MODE_SUB: DRW_DrawBMP_FB_Sub(&ctx, &work); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawBMP_FB_HardLight(&ctx, &work); break;
    case DRW_MODE_ALPHA: DRW_DrawBMP_FB_Alpha(&ctx, &work, src->palette); break;
    case DRW_MODE_DITHER: DRW_DrawBMP_FB_Dither(&ctx, &work); break;
    case DRW_MODE_SCATTER: DRW_DrawBMP_TB_Scatter(&ctx, &work); break;
    case DRW_MODE_WARP: DRW_DrawBMP_TB_Warp(&ctx, &work); break;
    case DRW_MODE_WARPGHOST: DRW_DrawBMP_TB_WarpGhost(&ctx, &work); break;
    // 0, 5-9, 11, 13, 14, 16, 19 and above; 8 and 11 with their palettes.
    default: DRW_DrawBMP_FB_Copy(&ctx, &work); break;
  }
  return 1;
}
