// Bitmap family FF: the dispatcher.
#include "game/render/drw_ff.h"

#include "game/render/drw_blend.h"

#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {

// The block lies inside both pictures, and mirror and flip map it into the
// source as well; a clipper that let anything else through draws nothing.
bool BlockInside(const DrawContext& c, const ImageF* dst, const ImageF* src) {
  auto within = [](int64_t a, int64_t n, int64_t lim) { return a >= 0 && n > 0 && a + n <= lim; };
  if (!within(c.x, c.w, dst->width) || !within(c.y, c.h, dst->height)) return false;
  if (!within(c.sx, c.w, src->width) || !within(c.sy, c.h, src->height)) return false;
  if ((c.flags & DRW_FLAG_MIRROR) && !within((int64_t)c.sw - c.sx - c.w, c.w, src->width)) return false;
  if ((c.flags & DRW_FLAG_FLIP) && !within((int64_t)c.sh - c.sy - c.h, c.h, src->height)) return false;
  return true;
}

}  // namespace

int DRW_DrawBMP_FF(DrawContext ctx) {
  ImageF* dst = (ImageF*)ctx.dst;
  ImageF* src = (ImageF*)ctx.src;
  if (!dst || !dst->pixels) {
    DBG_Log(SJ("描画領域がありません[DRW_DrawBMP_FF]\n"));
    return 0;
  }
  if (!src || !src->pixels) {
    DBG_Log(SJ("画像領域がありません[DRW_DrawBMP_FF]\n"));
    return 0;
  }
  // Without clipping the caller promises a block inside both pictures; the
  // clipper then runs against the whole target, which changes nothing for
  // a kept promise and keeps a broken one inside the pictures.
  ClipArea whole = {0, 0, dst->width, dst->height};
  const ClipArea* clip = ctx.clip == DRW_NO_CLIP ? &whole : ctx.clip;
  if (!ClipRect(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, src->width, src->height, &ctx.w, &ctx.h,
                clip))
    return 0;
  if (!BlockInside(ctx, dst, src)) return 0;

  // Tone levels outside 0..255 are read as the nearest level.
  ctx.toneR = DRW_ToneLevel(ctx.toneR);
  ctx.toneG = DRW_ToneLevel(ctx.toneG);
  ctx.toneB = DRW_ToneLevel(ctx.toneB);
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level == 0) return 1;
    if (ctx.level == 256) ctx.mode = DRW_MODE_COPY;
  }
  switch (ctx.mode) {
    case DRW_MODE_ADD: DRW_DrawBMP_FF_Add(&ctx); break;
    case DRW_MODE_DODGE: DRW_DrawBMP_FF_Dodge(&ctx); break;
    case DRW_MODE_SUB: DRW_DrawBMP_FF_Sub(&ctx); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawBMP_FF_HardLight(&ctx); break;
    case DRW_MODE_OVERLAY: DRW_DrawBMP_FF_Overlay(&ctx); break;
    case DRW_MODE_LIGHTEN: DRW_DrawBMP_FF_Lighten(&ctx); break;
    case DRW_MODE_DARKEN: DRW_DrawBMP_FF_Darken(&ctx); break;
    case DRW_MODE_NEGA: DRW_DrawBMP_FF_Nega(&ctx); break;
    case DRW_MODE_ALPHA: DRW_DrawBMP_FF_Alpha(&ctx); break;
    case DRW_MODE_MONO: DRW_DrawBMP_FF_Mono(&ctx); break;
    case DRW_MODE_DITHER: DRW_DrawBMP_FF_Dither(&ctx); break;
    case DRW_MODE_DISSOLVE: DRW_DrawBMP_FF_Dissolve(&ctx); break;
    case DRW_MODE_SCATTER: DRW_DrawBMP_FF_Scatter(&ctx); break;
    case DRW_MODE_WARP: DRW_DrawBMP_FF_Warp(&ctx); break;
    case DRW_MODE_WARPGHOST: DRW_DrawBMP_FF_WarpGhost(&ctx); break;
    case DRW_MODE_VWAVE: DRW_DrawBMP_FF_VWave(&ctx); break;
    case DRW_MODE_VWAVEALPHA: DRW_DrawBMP_FF_VWaveAlpha(&ctx); break;
    case DRW_MODE_HWAVE: DRW_DrawBMP_FF_HWave(&ctx); break;
    case DRW_MODE_HWAVEALPHA: DRW_DrawBMP_FF_HWaveAlpha(&ctx); break;
    default:
      if (ctx.mode >= DRW_MODE_SOFTWIPE && ctx.mode <= DRW_MODE_SOFTWIPE_LAST)
        DRW_DrawBMP_FF_SoftWipe(&ctx);
      else if (ctx.mode >= DRW_MODE_BLIND && ctx.mode <= DRW_MODE_BLIND_LAST)
        DRW_DrawBMP_FF_Blind(&ctx);
      else if (ctx.mode >= DRW_MODE_DIAMOND && ctx.mode <= DRW_MODE_DIAMOND_LAST)
        DRW_DrawBMP_FF_Diamond(&ctx);
      else
        DRW_DrawBMP_FF_Copy(&ctx);  // 0, 9, 14, 16 and every unlisted mode
      break;
  }
  return 1;
}
