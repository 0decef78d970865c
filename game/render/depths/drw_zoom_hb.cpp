// Family ZOOM_HB: an 8-bit palette picture scaled onto a 16-bit target by
// the zoom walk over 2-byte pixels: Copy, Alpha (the target kept by
// 32 - level / 8 thirty-seconds plus the palette scaled by the level) and
// Add. Every other mode is a copy of its prepared palette.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_depths_zoom.h"
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/drw_hb.h"
#include "game/render/drw_zoom_walk.h"

namespace {

// Runs *d = rule(c, *d) for every sampled pixel whose index is not the key.
template <class Rule>
int ZoomRunH(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work, Rule rule) {
  ZoomWalk z;
  if (!DRW_ZoomWalkInit(&z, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  const uint32_t* pal = work->palette;
  const int key = ctx->key;
  const bool keyed = key >= 0 && key <= 255;
  DRW_ZoomEach(z, [&](uint8_t* d, const uint8_t* s, int, int) {
    if (keyed && *s == key) return;
    uint16_t* p = reinterpret_cast<uint16_t*>(d);
    *p = rule(pal[*s], *p);
  });
  return 1;
}

}  // namespace

int DRW_DrawZOOM_HB_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work) {
  return ZoomRunH(ctx, DW, DH, SW, SH, remX, remY, work, [](uint32_t c, uint32_t) { return (uint16_t)c; });
}

int DRW_DrawZOOM_HB_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work) {
  const int level = ctx->level;
  if (level <= 0) return 1;
  if (level >= 256) return DRW_DrawZOOM_HB_Copy(ctx, DW, DH, SW, SH, remX, remY, work);
  const uint32_t k = (uint32_t)(32 - level / 8);
  return ZoomRunH(ctx, DW, DH, SW, SH, remX, remY, work, [k](uint32_t c, uint32_t d) {
    return (uint16_t)((((((d & DRW_H_MASK_G) * k) >> 5) & DRW_H_MASK_G) |
                       ((((d & DRW_H_MASK_RB) * k) >> 5) & DRW_H_MASK_RB)) +
                      c);
  });
}

int DRW_DrawZOOM_HB_Add(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work) {
  return ZoomRunH(ctx, DW, DH, SW, SH, remX, remY, work, [](uint32_t c, uint32_t d) { return DRW_H_Add(c, d); });
}

int DRW_DrawZOOM_HB(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_H || ctx.srcFmt != IMG_FMT_B) return 0;
  if (!DRW_DepthCheck(ctx, nullptr, 0)) return 0;
  const ImageB* src = (const ImageB*)ctx.src;
  if (!src->palette) return 1;
  DrwZoomCall z;
  if (!DRW_DepthZoomPrepare(&ctx, &z)) return 1;
  uint32_t buffer[256];
  ImageB work;
  DRW_PrepareWorkingPalette(&work, src, buffer, IMG_FMT_H, ctx.mode, ctx.level, ctx.toneR, ctx.toneG, ctx.toneB);
  DrawContext* c = &ctx;
  switch (ctx.mode) {
    case DRW_MODE_ADD: DRW_DrawZOOM_HB_Add(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    case DRW_MODE_ALPHA: DRW_DrawZOOM_HB_Alpha(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
    default: DRW_DrawZOOM_HB_Copy(c, z.DW, z.DH, z.SW, z.SH, z.remX, z.remY, &work); break;
  }
  return 1;
}
