// Bitmap family onto 16-bit targets from 16-bit pictures, one to one: the
// dispatcher. The rectangle is cut to the clip (the whole target for the
// value -1), the target and the source, mirror and flip included; levels
// of the blend and transition modes are read within 0..256, the waves and
// warps keep the whole level word (amplitude and phase).
#include <cstdint>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_hh.h"
#include "game/render/drw_blend.h"

namespace {

// The block lies inside both pictures, also where mirror and flip read it.
bool BlockInside(const DrawContext& c, const ImageH* dst, const ImageH* src) {
  auto within = [](int64_t a, int64_t n, int64_t lim) { return a >= 0 && n > 0 && a + n <= lim; };
  if (!within(c.x, c.w, dst->width) || !within(c.y, c.h, dst->height)) return false;
  if (!within(c.sx, c.w, src->width) || !within(c.sy, c.h, src->height)) return false;
  if ((c.flags & DRW_FLAG_MIRROR) && !within((int64_t)c.sw - c.sx - c.w, c.w, src->width)) return false;
  if ((c.flags & DRW_FLAG_FLIP) && !within((int64_t)c.sh - c.sy - c.h, c.h, src->height)) return false;
  return true;
}

bool KeepsLevelWord(int mode) {
  return mode == DRW_MODE_WARP || mode == DRW_MODE_WARPGHOST || mode == DRW_MODE_HWAVE ||
         mode == DRW_MODE_HWAVEALPHA;
}

}  // namespace

int DRW_DrawBMP_HH(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_H || ctx.srcFmt != IMG_FMT_H) return 0;
  if (!DRW_DepthCheck(ctx, nullptr, 0)) return 0;
  ImageH* dst = (ImageH*)ctx.dst;
  ImageH* src = (ImageH*)ctx.src;
  ClipArea whole = {0, 0, dst->width, dst->height};
  const ClipArea* clip = ctx.clip == DRW_NO_CLIP ? &whole : ctx.clip;
  if (!ClipRect(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, src->width, src->height, &ctx.w, &ctx.h,
                clip))
    return 0;
  if (!BlockInside(ctx, dst, src)) return 0;
  ctx.toneR = DRW_ToneLevel(ctx.toneR);
  ctx.toneG = DRW_ToneLevel(ctx.toneG);
  ctx.toneB = DRW_ToneLevel(ctx.toneB);
  if (!KeepsLevelWord(ctx.mode)) ctx.level = (uint16_t)DRW_LevelAlpha(ctx.level);
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level == 0) return 1;
    if (ctx.level == 256) ctx.mode = DRW_MODE_COPY;
  }
  switch (ctx.mode) {
    case DRW_MODE_ADD: DRW_DrawBMP_HH_Add(&ctx); break;
    case DRW_MODE_SUB: DRW_DrawBMP_HH_Sub(&ctx); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawBMP_HH_HardLight(&ctx); break;
    case DRW_MODE_NEGA: DRW_DrawBMP_HH_Nega(&ctx); break;
    case DRW_MODE_ALPHA: DRW_DrawBMP_HH_Alpha(&ctx); break;
    case DRW_MODE_DITHER: DRW_DrawBMP_HH_Dither(&ctx); break;
    case DRW_MODE_WARP: DRW_DrawBMP_HH_Warp(&ctx); break;
    case DRW_MODE_WARPGHOST: DRW_DrawBMP_HH_WarpGhost(&ctx); break;
    case DRW_MODE_HWAVE: DRW_DrawBMP_HH_HWave(&ctx); break;
    case DRW_MODE_HWAVEALPHA: DRW_DrawBMP_HH_HWaveAlpha(&ctx); break;
    default:
      if (ctx.mode >= DRW_MODE_SOFTWIPE && ctx.mode <= DRW_MODE_SOFTWIPE_LAST)
        DRW_DrawBMP_HH_SoftWipe(&ctx);
      else if (ctx.mode >= DRW_MODE_BLIND && ctx.mode <= DRW_MODE_BLIND_LAST)
        DRW_DrawBMP_HH_Blind(&ctx);
      else if (ctx.mode >= DRW_MODE_DIAMOND && ctx.mode <= DRW_MODE_DIAMOND_LAST)
        DRW_DrawBMP_HH_Diamond(&ctx);
      else
        DRW_DrawBMP_HH_Copy(&ctx);  // 0, 2, 5-7, 9, 11, 13-16, 19, 20, 41 and above
      break;
  }
  return 1;
}
