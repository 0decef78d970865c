// The scaled family of 32-bit pictures onto 32-bit targets: checks, clip
// and the loop of the mode.
#include <cstdint>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_zoom_tt.h"
#include "game/render/drw_blend.h"

int DRW_DrawZOOM_TT(DrawContext ctx) {
  if (!DRW_DepthCheck(ctx, "DRW_DrawZOOM_TT", 0)) return 0;
  const ImageT* dst = (const ImageT*)ctx.dst;
  const ImageT* src = (const ImageT*)ctx.src;
  // The stepping divides by the unclipped sizes.
  const int DW = ctx.w, DH = ctx.h, SW = ctx.sw, SH = ctx.sh;
  if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0) return 1;
  ctx.toneR = DRW_ToneLevel(ctx.toneR);
  ctx.toneG = DRW_ToneLevel(ctx.toneG);
  ctx.toneB = DRW_ToneLevel(ctx.toneB);
  int remX = 0, remY = 0;
  if (ctx.clip != DRW_NO_CLIP) {
    // Clip the mirror image in the mirrored picture, where the cut columns
    // are the ones the stepping walks first; the loops then take the
    // rectangle back in the plain picture, counted from the unclipped
    // rectangle's far edge.
    const bool mirror = ctx.flags & DRW_FLAG_MIRROR, flip = ctx.flags & DRW_FLAG_FLIP;
    // (A rectangle beyond the int range lies outside the picture.)
    auto fit = [](int64_t v) { return (int)(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
    if (mirror) ctx.sx = fit((int64_t)src->width - ctx.sx - SW);
    if (flip) ctx.sy = fit((int64_t)src->height - ctx.sy - SH);
    if (!ClipRectZ(&ctx.sx, &ctx.sy, &ctx.sw, &ctx.sh, &ctx.x, &ctx.y, &ctx.w, &ctx.h, &remX, &remY, dst->width,
                   dst->height, src->width, src->height, ctx.clip))
      return 1;
    if (mirror) ctx.sx = fit((int64_t)src->width - ctx.sx - SW);
    if (flip) ctx.sy = fit((int64_t)src->height - ctx.sy - SH);
  }
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level == 0) return 1;
    if (ctx.level == 256) ctx.mode = DRW_MODE_COPY;
  }
  DrawContext* c = &ctx;
  switch (ctx.mode) {
    case DRW_MODE_ADD: DRW_DrawZOOM_TT_Add(c, DW, DH, SW, SH, remX, remY); break;
    case DRW_MODE_SUB: DRW_DrawZOOM_TT_Sub(c, DW, DH, SW, SH, remX, remY); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawZOOM_TT_HardLight(c, DW, DH, SW, SH, remX, remY); break;
    case DRW_MODE_NEGA: DRW_DrawZOOM_TT_Nega(c, DW, DH, SW, SH, remX, remY); break;
    case DRW_MODE_ALPHA: DRW_DrawZOOM_TT_Alpha(c, DW, DH, SW, SH, remX, remY); break;
    case DRW_MODE_MONO: DRW_DrawZOOM_TT_Mono(c, DW, DH, SW, SH, remX, remY); break;
    case DRW_MODE_DITHER: DRW_DrawZOOM_TT_Dither(c, DW, DH, SW, SH, remX, remY); break;
    default: DRW_DrawZOOM_TT_Copy(c, DW, DH, SW, SH, remX, remY); break;
  }
  return 1;
}
