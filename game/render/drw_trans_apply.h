// Applying transition row weights (drw_trans.h) to a clipped draw: each
// target row gets its source row of the common walk (mirror and flip
// honoured), copied where the weight says copy and blended at the weight
// elsewhere; runs of copied pixels of an unmirrored 24-bit source go as
// block copies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/render/drw_blend.h"
#include "game/render/drw_trans.h"

// px(d, s, q) draws one pixel at weight q (0..256) from the source pixel s.
// A source of `bpp` bytes a pixel whose first pixel of the block is
// `start` (DRW_SrcStart for FF's mirror extent, DRW_SrcStartAt for FT's
// picture-sized mirror); for bpp 3 plain copies are block copies. A row
// whose source run would leave the picture is not drawn.
// `dbpp` is the target's bytes a pixel (3, or 4 for 32-bit targets); with
// `blockCopy` the copied runs of an unmirrored draw whose source and target
// have the same pixel size go as block copies (whole pixels).
template <class Pixel>
inline void DRW_TransApply(const DrawContext* ctx, int bpp, int start, Pixel px, int dbpp = 3, bool blockCopy = true) {
  const int w = ctx->w, h = ctx->h;
  if (w <= 0 || h <= 0) return;
  ImageF* d = (ImageF*)ctx->dst;
  const int W = DRW_ImageWidth(ctx->srcFmt, ctx->src);
  const uint8_t* spix = (const uint8_t*)DRW_ImagePixels(ctx->srcFmt, ctx->src);
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR;
  const ptrdiff_t step = mirror ? -bpp : bpp;
  const ptrdiff_t srcRow = (ctx->flags & DRW_FLAG_FLIP) ? -(ptrdiff_t)W * bpp : (ptrdiff_t)W * bpp;
  const ptrdiff_t size = (ptrdiff_t)W * DRW_ImageHeight(ctx->srcFmt, ctx->src) * bpp;
  const ptrdiff_t first0 = (ptrdiff_t)start * bpp;
  uint8_t* dst0 = d->pixels + ((ptrdiff_t)ctx->y * d->width + ctx->x) * dbpp;
  const ptrdiff_t dstRow = (ptrdiff_t)d->width * dbpp;
  int16_t* q = (int16_t*)malloc(sizeof(int16_t) * (size_t)w);
  if (!q) return;
  const bool once = DRW_TransByColumn(ctx->mode);
  int any = 1;
  if (once) any = DRW_TransRow(ctx->mode, ctx->level, w, h, 0, q);
  for (int r = 0; r < h && any; r++) {
    if (!once && !DRW_TransRow(ctx->mode, ctx->level, w, h, r, q)) continue;
    uint8_t* dr = dst0 + r * dstRow;
    const ptrdiff_t first = first0 + r * srcRow, last = first + (ptrdiff_t)(w - 1) * step;
    if (first < 0 || first >= size || last < 0 || last >= size) continue;
    const uint8_t* sr = spix + first;
    for (int c = 0; c < w;) {
      const int16_t v = q[c];
      if (v == DRW_TRANS_KEEP) {
        c++;
        continue;
      }
      if (v == DRW_TRANS_COPY && blockCopy && bpp == dbpp && !mirror) {
        int e = c + 1;
        while (e < w && q[e] == DRW_TRANS_COPY) e++;
        memcpy(dr + c * bpp, sr + c * bpp, (size_t)(e - c) * bpp);
        c = e;
        continue;
      }
      px(dr + c * dbpp, sr + c * step, (int)v);
      c++;
    }
  }
  free(q);
}

// The plain rule: the stored B, G, R at weight q.
inline void DRW_TransPixel(uint8_t* d, const uint8_t* s, int q) {
  if (q >= 256) {
    d[0] = s[0], d[1] = s[1], d[2] = s[2];
    return;
  }
  for (int i = 0; i < 3; i++) d[i] = DRW_BlendAlpha(d[i], s[i], q);
}
