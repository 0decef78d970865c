// The draw context: building it, the quad corners, the source addresses
// of a block, and the split of a two-picture draw into its edge strips.
#include "game/render/render.h"

DrawContext* DRW_SetParam(DrawContext* out, int dstFmt, void* dst, int x, int y, int w, int h, int srcFmt,
                          void* src, int sx, int sy, int sw, int sh, int src2Fmt, void* src2, int s2x, int s2y,
                          int s2w, int s2h, int toneR, int toneG, int toneB, int key, const ClipArea* clip,
                          uint32_t modeWord, uint32_t mode2Word, int flags) {
  out->dstFmt = dstFmt;
  out->dst = dst;
  out->x = x;
  out->y = y;
  out->p1x = out->p1y = out->p2x = out->p2y = out->p3x = out->p3y = 0;
  out->w = w;
  out->h = h;
  out->srcFmt = srcFmt;
  out->src = src;
  out->sx = sx;
  out->sy = sy;
  out->t1u = out->t1v = out->t2u = out->t2v = out->t3u = out->t3v = 0;
  out->sw = sw;
  out->sh = sh;
  out->src2Fmt = src2Fmt;
  out->src2 = src2;
  out->s2x = s2x;
  out->s2y = s2y;
  out->s2w = s2w;
  out->s2h = s2h;
  out->toneR = toneR;
  out->toneG = toneG;
  out->toneB = toneB;
  out->key = key;
  out->clip = clip;
  out->mode = (uint16_t)(modeWord & 0xFFFF);
  out->level = (uint16_t)(modeWord >> 16);
  out->mode2 = (uint16_t)(mode2Word & 0xFFFF);
  out->level2 = (uint16_t)(mode2Word >> 16);
  out->flags = flags;
  return out;
}

void DRW_SetParamQuad(DrawContext* ctx, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int u0,
                      int v0, int u1, int v1, int u2, int v2, int u3, int v3) {
  ctx->x = x0;
  ctx->y = y0;
  ctx->p1x = x1;
  ctx->p1y = y1;
  ctx->p2x = x2;
  ctx->p2y = y2;
  ctx->p3x = x3;
  ctx->p3y = y3;
  ctx->sx = u0;
  ctx->sy = v0;
  ctx->t1u = u1;
  ctx->t1v = v1;
  ctx->t2u = u2;
  ctx->t2v = v2;
  ctx->t3u = u3;
  ctx->t3v = v3;
}

int DRW_ImageWidth(int fmt, const void* img) {
  if (!img) return 0;
  switch (fmt) {
    case IMG_FMT_B: return static_cast<const ImageB*>(img)->width;
    case IMG_FMT_H: return static_cast<const ImageH*>(img)->width;
    case IMG_FMT_F: return static_cast<const ImageF*>(img)->width;
    case IMG_FMT_T: return static_cast<const ImageT*>(img)->width;
  }
  return 0;
}

int DRW_ImageHeight(int fmt, const void* img) {
  if (!img) return 0;
  switch (fmt) {
    case IMG_FMT_B: return static_cast<const ImageB*>(img)->height;
    case IMG_FMT_H: return static_cast<const ImageH*>(img)->height;
    case IMG_FMT_F: return static_cast<const ImageF*>(img)->height;
    case IMG_FMT_T: return static_cast<const ImageT*>(img)->height;
  }
  return 0;
}

const void* DRW_ImagePixels(int fmt, const void* img) {
  if (!img) return nullptr;
  switch (fmt) {
    case IMG_FMT_B: return static_cast<const ImageB*>(img)->indices;
    case IMG_FMT_H: return static_cast<const ImageH*>(img)->pixels;
    case IMG_FMT_F: return static_cast<const ImageF*>(img)->pixels;
    case IMG_FMT_T: return static_cast<const ImageT*>(img)->pixels;
  }
  return nullptr;
}

int DRW_SrcStart(const DrawContext* ctx) {
  int W = DRW_ImageWidth(ctx->srcFmt, ctx->src);
  int r0 = (ctx->flags & DRW_FLAG_FLIP) ? ctx->sh - ctx->sy - 1 : ctx->sy;
  int c0 = (ctx->flags & DRW_FLAG_MIRROR) ? ctx->sw - ctx->sx - 1 : ctx->sx;
  return r0 * W + c0;
}

int DRW_SrcStartAt(const DrawContext* ctx, int ox, int oy) {
  int W = DRW_ImageWidth(ctx->srcFmt, ctx->src);
  int H = DRW_ImageHeight(ctx->srcFmt, ctx->src);
  int row = (ctx->flags & DRW_FLAG_FLIP) ? H - ctx->sy - oy - 1 : ctx->sy + oy;
  int col = (ctx->flags & DRW_FLAG_MIRROR) ? W - ctx->sx - ox - 1 : ctx->sx + ox;
  return row * W + col;
}

int DRW_Src2Start(const DrawContext* ctx) {
  int W2 = DRW_ImageWidth(ctx->src2Fmt, ctx->src2);
  int H2 = DRW_ImageHeight(ctx->src2Fmt, ctx->src2);
  int row = (ctx->flags & DRW_FLAG_FLIP) ? H2 - ctx->s2y - 1 : ctx->s2y;
  int col = (ctx->flags & DRW_FLAG_MIRROR) ? W2 - ctx->s2x - 1 : ctx->s2x;
  return row * W2 + col;
}

void DRW_SplitParam2(DrawContext* ctx, DrawContext* edge1, DrawContext* edge2) {
  *edge1 = *ctx;
  *edge2 = *ctx;
  edge1->mode = edge2->mode = ctx->mode2;
  edge1->level = edge2->level = ctx->level2;

  // Left strip: only one picture covers the columns before the other starts.
  // The strip holds at most the columns its block has: a block that ends
  // before the other starts is a strip on its own and leaves no overlap.
  if (ctx->sx < ctx->s2x) {
    int k = ctx->s2x - ctx->sx;
    edge1->w = k < ctx->sw ? k : ctx->sw;
    ctx->x += k;
    ctx->w -= k;
    ctx->sw -= edge1->w;
    ctx->sx = ctx->s2x;
  } else if (ctx->sx == ctx->s2x) {
    edge1->dst = nullptr;
  } else {
    // The second block starts left of the first: its own columns s2x to
    // sx - 1 form the strip, drawn from the second picture at the weight
    // the second picture has in the cross-fade.
    int k = ctx->sx - ctx->s2x;
    edge1->w = k < ctx->s2w ? k : ctx->s2w;
    edge1->sw = edge1->w;
    edge1->srcFmt = ctx->src2Fmt;
    edge1->src = ctx->src2;
    edge1->sx = ctx->s2x;
    edge1->sy = ctx->s2y;
    edge1->level = (uint16_t)(256 - ctx->level2);
    ctx->x += k;
    ctx->w -= k;
    ctx->s2w -= edge1->w;
    ctx->s2x = ctx->sx;
  }
  if (edge1->dst && edge1->w <= 0) edge1->dst = nullptr;

  // Right strip, right of the overlap.
  int w1 = ctx->sw, w2 = ctx->s2w;
  edge2->x = ctx->x + (w1 < w2 ? w1 : w2);
  edge2->y = ctx->y;
  if (w1 > w2) {
    int k = w1 - w2;
    edge2->w = k;
    edge2->sw = k;
    edge2->sx = ctx->sx + w2;
    ctx->sw = w2;
    ctx->w = w2;
  } else if (w1 < w2) {
    int k = w2 - w1;
    edge2->w = k;
    edge2->sw = k;
    edge2->srcFmt = ctx->src2Fmt;
    edge2->src = ctx->src2;
    edge2->sx = ctx->s2x + w1;
    edge2->sy = ctx->s2y;
    edge2->level = (uint16_t)(256 - ctx->level2);
    ctx->s2w = w1;
    ctx->w = w1;
  } else {
    ctx->w = w1;
    edge2->dst = nullptr;
  }
}
