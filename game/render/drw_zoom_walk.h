// The stepper walk of the zoom loops: drawn column k reads source column
// sx + floor((remX + k * SW) / DW) of the (mirrored) picture, drawn row j
// row sy + floor((remY + j * SH) / DH) of the (flipped) picture, with one
// division per draw and additions per pixel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/render/render.h"

struct ZoomWalk {
  uint8_t* dst;
  ptrdiff_t dstRow;
  int dpp;              // bytes a target pixel (2, 3 or 4: the target's format)
  int w, h;
  const uint8_t* src;
  int bpp;              // bytes per source pixel (1 for 8-bit indices)
  int picW, picH;
  int sx, sy;           // in the mirrored and flipped picture
  bool mirror, flip;
  int DW, DH, remX, remY;
  int qx, rx, qy, ry;   // SW / DW, SW mod DW, SH / DH, SH mod DH
};

// Fills the walk of a clipped context; 0 when nothing can be drawn. The
// drawn area is cut to the columns and rows whose source pixels exist and
// to the target, so no loop leaves its pictures.
inline int DRW_ZoomWalkInit(ZoomWalk* z, const DrawContext* ctx, int DW, int DH, int SW, int SH, int remX,
                            int remY) {
  const int dstW = DRW_ImageWidth(ctx->dstFmt, ctx->dst), dstH = DRW_ImageHeight(ctx->dstFmt, ctx->dst);
  const int dpp = ctx->dstFmt == IMG_FMT_T ? 4 : ctx->dstFmt == IMG_FMT_H ? 2 : 3;
  if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0 || ctx->sx < 0 || ctx->sy < 0 || ctx->x < 0 || ctx->y < 0)
    return 0;
  if (remX < 0 || remX >= DW || remY < 0 || remY >= DH) return 0;
  z->picW = DRW_ImageWidth(ctx->srcFmt, ctx->src);
  z->picH = DRW_ImageHeight(ctx->srcFmt, ctx->src);
  z->bpp = ctx->srcFmt == IMG_FMT_B ? 1 : ctx->srcFmt == IMG_FMT_T ? 4 : 3;
  z->src = static_cast<const uint8_t*>(DRW_ImagePixels(ctx->srcFmt, ctx->src));
  int w = ctx->w, h = ctx->h;
  if (w > dstW - ctx->x) w = dstW - ctx->x;
  if (h > dstH - ctx->y) h = dstH - ctx->y;
  // Columns k with sx + floor((remX + k * SW) / DW) < picW.
  int64_t kx = (((int64_t)z->picW - ctx->sx) * DW - remX + SW - 1) / SW;
  int64_t ky = (((int64_t)z->picH - ctx->sy) * DH - remY + SH - 1) / SH;
  if (kx < w) w = (int)(kx < 0 ? 0 : kx);
  if (ky < h) h = (int)(ky < 0 ? 0 : ky);
  if (w <= 0 || h <= 0) return 0;
  uint8_t* pixels = static_cast<uint8_t*>(const_cast<void*>(DRW_ImagePixels(ctx->dstFmt, ctx->dst)));
  z->dpp = dpp;
  z->dst = pixels + ((ptrdiff_t)ctx->y * dstW + ctx->x) * dpp;
  z->dstRow = (ptrdiff_t)dstW * dpp;
  z->w = w;
  z->h = h;
  z->sx = ctx->sx;
  z->sy = ctx->sy;
  z->mirror = ctx->flags & DRW_FLAG_MIRROR;
  z->flip = ctx->flags & DRW_FLAG_FLIP;
  z->DW = DW;
  z->DH = DH;
  z->remX = remX;
  z->remY = remY;
  z->qx = SW / DW;
  z->rx = SW % DW;
  z->qy = SH / DH;
  z->ry = SH % DH;
  return 1;
}

// Calls px(d, s, c, r) for every drawn pixel: d its target pixel, s its
// sampled source pixel, (c, r) its place from the drawn area's top-left.
template <class F>
inline void DRW_ZoomEach(const ZoomWalk& z, F&& px) {
  const ptrdiff_t rowBytes = (ptrdiff_t)z.picW * z.bpp;
  const ptrdiff_t stepQ = (z.mirror ? -z.qx : z.qx) * (ptrdiff_t)z.bpp;
  const ptrdiff_t step1 = z.mirror ? -z.bpp : z.bpp;
  int v = z.sy;
  int64_t accY = z.remY;  // 64 bits: the sum with a remainder may pass the int range
  uint8_t* drow = z.dst;
  for (int r = 0; r < z.h; ++r, drow += z.dstRow) {
    int row = z.flip ? z.picH - 1 - v : v;
    int col = z.mirror ? z.picW - 1 - z.sx : z.sx;
    const uint8_t* s = z.src + row * rowBytes + (ptrdiff_t)col * z.bpp;
    ptrdiff_t off = 0;
    int64_t accX = z.remX;
    uint8_t* d = drow;
    for (int c = 0; c < z.w; ++c, d += z.dpp) {
      px(d, s + off, c, r);
      off += stepQ;
      accX += z.rx;
      if (accX >= z.DW) {
        accX -= z.DW;
        off += step1;
      }
    }
    v += z.qy;
    accY += z.ry;
    if (accY >= z.DH) {
      accY -= z.DH;
      ++v;
    }
  }
}

// The walk for row kernels: each drawn row's sampled source pixels are
// gathered in drawing order into `row` (the first outBpp bytes of each,
// toned through the three g_ToneTable rows of `tone` when it is given),
// then rowFn(d, row, r, fresh) draws the target row d from them. The column
// steps are taken once per draw, and a source row sampled again by the next
// drawn row is not gathered again (fresh is false then).
template <class F>
inline void DRW_ZoomGatherRows(const ZoomWalk& z, int outBpp, uint8_t* row, ptrdiff_t* off,
                               const uint8_t* const* tone, F&& rowFn) {
  const ptrdiff_t rowBytes = (ptrdiff_t)z.picW * z.bpp;
  const ptrdiff_t stepQ = (z.mirror ? -z.qx : z.qx) * (ptrdiff_t)z.bpp;
  const ptrdiff_t step1 = z.mirror ? -z.bpp : z.bpp;
  ptrdiff_t o = 0;
  int64_t accX = z.remX;
  for (int c = 0; c < z.w; ++c) {
    off[c] = o;
    o += stepQ;
    accX += z.rx;
    if (accX >= z.DW) {
      accX -= z.DW;
      o += step1;
    }
  }
  int v = z.sy;
  int64_t accY = z.remY;
  const uint8_t* last = nullptr;
  uint8_t* drow = z.dst;
  for (int r = 0; r < z.h; ++r, drow += z.dstRow) {
    int srcRow = z.flip ? z.picH - 1 - v : v;
    int col = z.mirror ? z.picW - 1 - z.sx : z.sx;
    const uint8_t* s = z.src + srcRow * rowBytes + (ptrdiff_t)col * z.bpp;
    const bool fresh = s != last;
    if (fresh) {
      uint8_t* p = row;
      if (tone)
        for (int c = 0; c < z.w; ++c, p += outBpp) {
          const uint8_t* q = s + off[c];
          p[0] = tone[0][q[0]];
          p[1] = tone[1][q[1]];
          p[2] = tone[2][q[2]];
          if (outBpp == 4) p[3] = q[3];
        }
      else if (outBpp == 4)
        for (int c = 0; c < z.w; ++c, p += 4) memcpy(p, s + off[c], 4);
      else
        for (int c = 0; c < z.w; ++c, p += 3) memcpy(p, s + off[c], 3);
      last = s;
    }
    rowFn(drow, row, r, fresh);
    v += z.qy;
    accY += z.ry;
    if (accY >= z.DH) {
      accY -= z.DH;
      ++v;
    }
  }
}
