// Family FB: the dispatcher and the working palette.
#include "game/render/drw_fb.h"

#include <cstring>

#include "game/render/drw_blend.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

// Fills `work` as a shallow copy of `src` that shares its pixel indices. When colours must change,
// they change in `buffer` (256 entries), so the source palette is never written. `buffer` has to
// outlive `work`, whose palette may point into it.
void DRW_PrepareWorkingB(ImageB* work, const ImageB* src, uint32_t* buffer, int mode, int level, int toneR,
                         int toneG, int toneB) {
  *work = *src;
  // These four modes alter the palette even at neutral tone. The others keep the source palette,
  // and `buffer` stays unfilled.
  if (DRW_ToneIsNeutral(toneR, toneG, toneB) && mode != DRW_MODE_NEGA && mode != DRW_MODE_ALPHA &&
      mode != DRW_MODE_MONO && mode != DRW_MODE_WARPGHOST)
    return;
  memcpy(buffer, src->palette, 256 * sizeof(uint32_t));
  work->palette = buffer;
  if (mode == DRW_MODE_MONO) {
    // Grey by the share the level leaves (level 0 passes 256), then tone.
    DRW_DesaturatePalette_T(buffer, 256 - DRW_LevelAlpha(level));
    DRW_TonePalette_T(buffer, toneR, toneG, toneB);
    return;
  }
  DRW_TonePalette_T(buffer, toneR, toneG, toneB);
  if (mode == DRW_MODE_NEGA) DRW_NegatePalette_T(buffer);
  // Halving puts the level on the tone scale, where 128 is neutral: level 200 gives 100, and so
  // does 201.
  if (mode == DRW_MODE_ALPHA) DRW_TonePalette_T(buffer, level >> 1, level >> 1, level >> 1);
  if (mode == DRW_MODE_WARPGHOST) DRW_TonePalette_T(buffer, 64, 64, 64);
}

// `ctx` is a by-value copy, so the clamping, clipping and mode change below never reach the
// caller.
int DRW_DrawBMP_FB(DrawContext ctx) {
  ImageF* dst = static_cast<ImageF*>(ctx.dst);
  const ImageB* src = static_cast<const ImageB*>(ctx.src);
  if (!dst || !dst->pixels) {
    DBG_Log(SJ("描画領域がありません[DRW_DrawBMP_FB]\n"));
    return 0;
  }
  if (!src || !src->indices) {
    DBG_Log(SJ("画像領域がありません[DRW_DrawBMP_FB]\n"));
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
  // An empty rectangle counts as success, while one rejected by ClipRect returns 0.
  if (ctx.w <= 0 || ctx.h <= 0) return 1;
  // Levels above 256 have no table rows; they count as 256.
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level == 0) return 1;
    // Switched before the palette is prepared, so a full-level draw gets the tone but no level
    // scaling.
    if (ctx.level >= 256) ctx.mode = DRW_MODE_COPY;
  }
  uint32_t buffer[256];
  ImageB work;
  DRW_PrepareWorkingB(&work, src, buffer, ctx.mode, ctx.level, ctx.toneR, ctx.toneG, ctx.toneB);
  switch (ctx.mode) {
    // The working palette is already scaled by the level, so the unscaled source palette goes
    // along too.
    case DRW_MODE_ALPHA: DRW_DrawBMP_FB_Alpha(&ctx, &work, src->palette); break;
    case DRW_MODE_ADD: DRW_DrawBMP_FB_Add(&ctx, &work); break;
    case DRW_MODE_DODGE: DRW_DrawBMP_FB_Dodge(&ctx, &work); break;
    case DRW_MODE_SUB: DRW_DrawBMP_FB_Sub(&ctx, &work); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawBMP_FB_HardLight(&ctx, &work); break;
    case DRW_MODE_OVERLAY: DRW_DrawBMP_FB_Overlay(&ctx, &work); break;
    case DRW_MODE_LIGHTEN: DRW_DrawBMP_FB_Lighten(&ctx, &work); break;
    case DRW_MODE_DARKEN: DRW_DrawBMP_FB_Darken(&ctx, &work); break;
    case DRW_MODE_DITHER: DRW_DrawBMP_FB_Dither(&ctx, &work); break;
    case DRW_MODE_SCATTER: DRW_DrawBMP_FB_Scatter(&ctx, &work); break;
    case DRW_MODE_WARP: DRW_DrawBMP_FB_Warp(&ctx, &work); break;
    case DRW_MODE_WARPGHOST: DRW_DrawBMP_FB_WarpGhost(&ctx, &work); break;
    // NEGA and MONO land here: their effect is already in the palette, so a plain copy finishes
    // them.
    default: DRW_DrawBMP_FB_Copy(&ctx, &work); break;
  }
  return 1;
}
