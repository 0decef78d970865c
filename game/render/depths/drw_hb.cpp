// Family HB: the working palette of 16-bit targets and the dispatcher of
// the one-to-one draw. The rectangle is cut to the clip (the whole target
// for the value -1), the target and the picture; tones are read within
// 0..255 and levels within 0..256 (the warps keep the whole level word).
#include "game/render/depths/drw_hb.h"

#include <cstring>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/drw_blend.h"
#include "game/render/drw_fb.h"

void DRW_PrepareWorkingPalette(ImageB* work, const ImageB* src, uint32_t* buffer, int targetFmt, int mode, int level,
                               int toneR, int toneG, int toneB) {
  if (targetFmt != IMG_FMT_H) {
    DRW_PrepareWorkingB(work, src, buffer, mode, level, toneR, toneG, toneB);
    return;
  }
  *work = *src;
  work->palette = buffer;
  uint16_t words[256];
  if (DRW_ToneIsNeutral(toneR, toneG, toneB) && mode != DRW_MODE_NEGA && mode != DRW_MODE_ALPHA &&
      mode != DRW_MODE_MONO && mode != DRW_MODE_WARPGHOST) {
    DRW_PaletteT2H(words, src->palette);
  } else if (mode == DRW_MODE_MONO) {
    uint32_t grey[256];
    memcpy(grey, src->palette, sizeof grey);
    DRW_DesaturatePalette_T(grey, 256 - DRW_LevelAlpha(level));
    DRW_PaletteT2H_Tone(words, grey, toneR, toneG, toneB);
  } else {
    DRW_PaletteT2H_Tone(words, src->palette, toneR, toneG, toneB);
    if (mode == DRW_MODE_NEGA) DRW_NegatePalette_H(words);
    if (mode == DRW_MODE_ALPHA) DRW_TonePalette_H(words, level >> 1, level >> 1, level >> 1);
    if (mode == DRW_MODE_WARPGHOST) DRW_TonePalette_H(words, 64, 64, 64);
  }
  // No 16-bit pixel stores bit 15 (the complement would set it).
  for (int i = 0; i < 256; i++) buffer[i] = words[i] & 0x7FFFu;
}

int DRW_DrawBMP_HB(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_H || ctx.srcFmt != IMG_FMT_B) return 0;
  if (!DRW_DepthCheck(ctx, nullptr, 0)) return 0;
  ImageH* dst = (ImageH*)ctx.dst;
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
  DRW_PrepareWorkingPalette(&work, src, buffer, IMG_FMT_H, ctx.mode, ctx.level, ctx.toneR, ctx.toneG, ctx.toneB);
  switch (ctx.mode) {
    case DRW_MODE_ADD: DRW_DrawBMP_HB_Add(&ctx, &work); break;
    case DRW_MODE_SUB: DRW_DrawBMP_HB_Sub(&ctx, &work); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawBMP_HB_HardLight(&ctx, &work); break;
    case DRW_MODE_ALPHA: DRW_DrawBMP_HB_Alpha(&ctx, &work); break;
    case DRW_MODE_DITHER: DRW_DrawBMP_HB_Dither(&ctx, &work); break;
    case DRW_MODE_WARP: DRW_DrawBMP_HB_Warp(&ctx, &work); break;
    case DRW_MODE_WARPGHOST: DRW_DrawBMP_HB_WarpGhost(&ctx, &work); break;
    // 0, 2, 5-9, 11, 13-16, 19 and above; 8 and 11 with their palettes.
    default: DRW_DrawBMP_HB_Copy(&ctx, &work); break;
  }
  return 1;
}
