// The walk of the two-image loops: the target from the block's top-left,
// both pictures from their start pixels, one pixel per target pixel
// (leftwards under mirror), rows downwards (upwards under flip).
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/render/render.h"

struct TwoWalk {
  uint8_t* dst;
  ptrdiff_t dstRow, dstStep;  // bytes
  const uint8_t* src1;
  ptrdiff_t start1, step1, row1;  // bytes
  const uint8_t* src2;
  ptrdiff_t start2, step2, row2;  // bytes
  int w, h;
};

// bpp1 and bpp2: bytes per pixel of the two pictures (the second is read
// through its pixel block, the indices of an 8-bit rule picture); dstBpp
// those of the target (24- or 32-bit, the same record layout).
inline void DRW_TwoWalkInit(TwoWalk* wk, const DrawContext* ctx, int bpp1, int bpp2, int dstBpp = 3) {
  const ImageF* dst = static_cast<const ImageF*>(ctx->dst);
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR, flip = ctx->flags & DRW_FLAG_FLIP;
  wk->dst = dst->pixels + ((ptrdiff_t)ctx->y * dst->width + ctx->x) * dstBpp;
  wk->dstRow = (ptrdiff_t)dst->width * dstBpp;
  wk->dstStep = dstBpp;
  int w1 = DRW_ImageWidth(ctx->srcFmt, ctx->src), w2 = DRW_ImageWidth(ctx->src2Fmt, ctx->src2);
  wk->src1 = static_cast<const uint8_t*>(DRW_ImagePixels(ctx->srcFmt, ctx->src));
  wk->start1 = (ptrdiff_t)DRW_SrcStartAt(ctx, 0, 0) * bpp1;
  wk->step1 = mirror ? -bpp1 : bpp1;
  wk->row1 = (flip ? -(ptrdiff_t)w1 : (ptrdiff_t)w1) * bpp1;
  wk->src2 = static_cast<const uint8_t*>(DRW_ImagePixels(ctx->src2Fmt, ctx->src2));
  wk->start2 = (ptrdiff_t)DRW_Src2Start(ctx) * bpp2;
  wk->step2 = mirror ? -bpp2 : bpp2;
  wk->row2 = (flip ? -(ptrdiff_t)w2 : (ptrdiff_t)w2) * bpp2;
  wk->w = ctx->w;
  wk->h = ctx->h;
}

// Calls px(d, s1, s2, c, r) for every pixel of the block.
template <class F>
inline void DRW_TwoEach(const TwoWalk& wk, F&& px) {
  uint8_t* drow = wk.dst;
  ptrdiff_t o1 = wk.start1, o2 = wk.start2;
  for (int r = 0; r < wk.h; ++r, drow += wk.dstRow, o1 += wk.row1, o2 += wk.row2) {
    uint8_t* d = drow;
    ptrdiff_t p1 = o1, p2 = o2;
    for (int c = 0; c < wk.w; ++c, d += wk.dstStep, p1 += wk.step1, p2 += wk.step2) px(d, wk.src1 + p1, wk.src2 + p2, c, r);
  }
}
