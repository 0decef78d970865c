// Scaled family onto 16-bit targets from 16-bit pictures: a source
// rectangle stretched or shrunk onto a target rectangle by integer
// steppers (quotient and remainder, no division per pixel). The clipped
// draw keeps the requested scale: the clipper hands the loops the start
// remainders of the cut. A mirrored (flipped) draw shows the mirror image
// of the source rectangle: sx (sy) is moved into the mirrored (flipped)
// picture before clipping, as the 24-bit zoom does. No plane is read; any
// key other than -1 is a colour key (so -2 draws every pixel).
#include <cstdint>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/drw_hh.h"
#include "game/render/drw_blend.h"

namespace {

struct HZoom {
  uint16_t* dst;
  ptrdiff_t dstRow;
  const uint16_t* src;
  int picW, picH, sx, sy, w, h;
  bool mirror, flip;
  int64_t DW, DH, remX, remY, qx, rx, qy, ry;
};

// The walk of a clipped context, cut to the target and to the columns and
// rows whose source pixels exist; 0 when nothing is left.
int Init(HZoom* z, const DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  const ImageH* dst = (const ImageH*)ctx->dst;
  const ImageH* src = (const ImageH*)ctx->src;
  if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0 || ctx->sx < 0 || ctx->sy < 0 || ctx->x < 0 || ctx->y < 0) return 0;
  if (remX < 0 || remX >= DW || remY < 0 || remY >= DH) return 0;
  z->picW = src->width, z->picH = src->height;
  int64_t w = ctx->w, h = ctx->h;
  if (w > (int64_t)dst->width - ctx->x) w = (int64_t)dst->width - ctx->x;
  if (h > (int64_t)dst->height - ctx->y) h = (int64_t)dst->height - ctx->y;
  const int64_t kx = (((int64_t)z->picW - ctx->sx) * DW - remX + SW - 1) / SW;
  const int64_t ky = (((int64_t)z->picH - ctx->sy) * DH - remY + SH - 1) / SH;
  if (kx < w) w = kx;
  if (ky < h) h = ky;
  if (w <= 0 || h <= 0) return 0;
  z->dst = dst->pixels + (ptrdiff_t)ctx->y * dst->width + ctx->x;
  z->dstRow = dst->width;
  z->src = src->pixels;
  z->sx = ctx->sx, z->sy = ctx->sy, z->w = (int)w, z->h = (int)h;
  z->mirror = ctx->flags & DRW_FLAG_MIRROR;
  z->flip = ctx->flags & DRW_FLAG_FLIP;
  z->DW = DW, z->DH = DH, z->remX = remX, z->remY = remY;
  z->qx = SW / DW, z->rx = SW % DW, z->qy = SH / DH, z->ry = SH % DH;
  return 1;
}

// px(d, s, c, r) for every drawn pixel.
template <class Px>
void Each(const HZoom& z, Px px) {
  int64_t v = z.sy, accY = z.remY;
  for (int r = 0; r < z.h; r++) {
    const int64_t row = z.flip ? z.picH - 1 - v : v;
    const uint16_t* srow = z.src + (ptrdiff_t)row * z.picW;
    uint16_t* d = z.dst + r * z.dstRow;
    int64_t u = z.sx, accX = z.remX;
    for (int c = 0; c < z.w; c++) {
      px(d + c, srow[z.mirror ? z.picW - 1 - u : u], c, r);
      u += z.qx;
      accX += z.rx;
      if (accX >= z.DW) accX -= z.DW, u++;
    }
    v += z.qy;
    accY += z.ry;
    if (accY >= z.DH) accY -= z.DH, v++;
  }
}

}  // namespace

int DRW_DrawZOOM_HH_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  HZoom z;
  if (!Init(&z, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  const uint16_t* tone = DRW_H_ToneOf(ctx);
  const int key = ctx->key;
  if (!tone && (key < 0 || key > 0xFFFF)) {
    Each(z, [](uint16_t* d, uint16_t s, int, int) { *d = s; });
    return 1;
  }
  Each(z, [&](uint16_t* d, uint16_t s, int, int) {
    if (!DRW_H_IsKey(key, s)) *d = tone ? tone[s] : s;
  });
  return 1;
}

int DRW_DrawZOOM_HH_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  const int level = DRW_LevelAlpha(ctx->level);
  if (level == 0) return 1;
  if (level == 256) return DRW_DrawZOOM_HH_Copy(ctx, DW, DH, SW, SH, remX, remY);
  HZoom z;
  if (!Init(&z, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  const uint16_t* tone = DRW_H_ToneOf(ctx);
  const int key = ctx->key, a = level >> 3;
  Each(z, [&](uint16_t* d, uint16_t s, int, int) {
    if (!DRW_H_IsKey(key, s)) *d = DRW_H_Blend(tone ? tone[s] : s, *d, a);
  });
  return 1;
}

int DRW_DrawZOOM_HH_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  const int level = DRW_LevelAlpha(ctx->level);
  if (level == 0) return 1;
  if (level > 255) return DRW_DrawZOOM_HH_Copy(ctx, DW, DH, SW, SH, remX, remY);
  HZoom z;
  if (!Init(&z, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  const uint16_t* tone = DRW_H_ToneOf(ctx);
  const int key = ctx->key;
  Each(z, [&](uint16_t* d, uint16_t s, int c, int r) {
    if (DRW_H_DitherCell(level, c, r) && !DRW_H_IsKey(key, s)) *d = tone ? tone[s] : s;
  });
  return 1;
}

int DRW_DrawZOOM_HH(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_H || ctx.srcFmt != IMG_FMT_H) return 0;
  if (!DRW_DepthCheck(ctx, nullptr, 0)) return 0;
  const ImageH* dst = (const ImageH*)ctx.dst;
  const ImageH* src = (const ImageH*)ctx.src;
  const int DW = ctx.w, DH = ctx.h, SW = ctx.sw, SH = ctx.sh;
  if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0) return 1;
  if (ctx.flags & DRW_FLAG_MIRROR) ctx.sx = src->width - ctx.sx - ctx.sw;
  if (ctx.flags & DRW_FLAG_FLIP) ctx.sy = src->height - ctx.sy - ctx.sh;
  const ClipArea whole = {0, 0, dst->width, dst->height};
  const ClipArea* clip = ctx.clip == DRW_NO_CLIP ? &whole : ctx.clip;
  int remX = 0, remY = 0;
  if (!ClipRectZ(&ctx.sx, &ctx.sy, &ctx.sw, &ctx.sh, &ctx.x, &ctx.y, &ctx.w, &ctx.h, &remX, &remY, dst->width,
                 dst->height, src->width, src->height, clip))
    return 1;
  ctx.toneR = DRW_ToneLevel(ctx.toneR);
  ctx.toneG = DRW_ToneLevel(ctx.toneG);
  ctx.toneB = DRW_ToneLevel(ctx.toneB);
  ctx.level = (uint16_t)DRW_LevelAlpha(ctx.level);
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level == 0) return 1;
    if (ctx.level == 256) ctx.mode = DRW_MODE_COPY;
  }
  switch (ctx.mode) {
    case DRW_MODE_ALPHA: DRW_DrawZOOM_HH_Alpha(&ctx, DW, DH, SW, SH, remX, remY); break;
    case DRW_MODE_DITHER: DRW_DrawZOOM_HH_Dither(&ctx, DW, DH, SW, SH, remX, remY); break;
    default: DRW_DrawZOOM_HH_Copy(&ctx, DW, DH, SW, SH, remX, remY); break;
  }
  return 1;
}
