// Family ZOOM_TB: an 8-bit palette picture scaled onto a 32-bit target by
// the zoom loops of 8-bit pictures (integer steppers, no alpha plane, an
// index key), over pixels of four bytes. Modes 8, 11 and 18 draw as copies
// of their prepared palettes; mode 10 at level 128 is half the target plus
// the half-bright colour.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_depths_zoom.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_zoom.h"

int DRW_DrawZOOM_TB(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_T || ctx.srcFmt != IMG_FMT_B) return 0;
  if (!DRW_DepthCheck(ctx, "DRW_DrawZOOM_TB", 0)) return 0;
  const ImageB* src = (const ImageB*)ctx.src;
  if (!src->palette) return 1;
  DrwZoomCall z;
  if (!DRW_DepthZoomPrepare(&ctx, &z)) return 1;
  uint32_t buffer[256];
  ImageB work;
  DRW_PrepareWorkingB(&work, src, buffer, ctx.mode, ctx.level, ctx.toneR, ctx.toneG, ctx.toneB);
  DrawContext* c = &ctx;
  switch (ctx.mode) {
    case DRW_MODE_ADD: DRW_DrawZOOM_FB_Add(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    case DRW_MODE_SUB: DRW_DrawZOOM_FB_Sub(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawZOOM_FB_HardLight(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    case DRW_MODE_ALPHA: DRW_DrawZOOM_FB_Alpha(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    case DRW_MODE_DITHER: DRW_DrawZOOM_FB_Dither(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    default: DRW_DrawZOOM_FB_Copy(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
  }
  return 1;
}
