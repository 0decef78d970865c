// The walk of the loops of 8-bit pictures: target rows downwards, source
// indices (and the alpha plane at the same place) one a pixel, leftwards
// under mirror, rows upwards under flip; the key test made by the walk. The
// target may be of 2, 3 or 4 bytes a pixel (its format decides); the
// loops write its colour bytes (a 16-bit loop its word).
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/render/render.h"

// How a loop treats the key.
enum {
  FB_KEY_OPAQUE = 0,  // every pixel
  FB_KEY_ALPHA = 1,   // the alpha plane's opacity (-2 with a plane)
  FB_KEY_HALF = 2,    // drawn where the alpha is above 128 (-4 with a plane)
  FB_KEY_INDEX = 3,   // an index that is not drawn (any other key; only 0..255 match)
};

// Bytes a target pixel of the format takes.
inline int DRW_TargetBytes(int fmt) { return fmt == IMG_FMT_T ? 4 : fmt == IMG_FMT_H ? 2 : fmt == IMG_FMT_B ? 1 : 3; }

struct FbWalk {
  uint8_t* dst;
  ptrdiff_t dstRow;
  int dpp;               // bytes a target pixel
  const uint8_t* idx;
  const uint8_t* alpha;  // null without a plane
  ptrdiff_t start, step, row, size;
  int w, h;
  int key;
  int level;
  const uint32_t* pal;   // the working palette
};

// The treatment of the key by a loop that serves -2 and -4 when asked.
inline int DRW_FbKeyKind(int key, const ImageB* src, bool servesAlpha, bool servesHalf) {
  if (key == DRW_KEY_OPAQUE) return FB_KEY_OPAQUE;
  if (key == DRW_KEY_ALPHA) return (servesAlpha && src->alpha) ? FB_KEY_ALPHA : FB_KEY_OPAQUE;
  if (key == DRW_KEY_HALF) return (servesHalf && src->alpha) ? FB_KEY_HALF : FB_KEY_OPAQUE;
  return (key >= 0 && key <= 255) ? FB_KEY_INDEX : FB_KEY_OPAQUE;
}

inline void DRW_FbWalkInit(FbWalk* wk, const DrawContext* ctx, const ImageB* work) {
  const int dpp = DRW_TargetBytes(ctx->dstFmt);
  uint8_t* pixels = static_cast<uint8_t*>(const_cast<void*>(DRW_ImagePixels(ctx->dstFmt, ctx->dst)));
  const ptrdiff_t width = DRW_ImageWidth(ctx->dstFmt, ctx->dst);
  wk->dpp = dpp;
  wk->dst = pixels + ((ptrdiff_t)ctx->y * width + ctx->x) * dpp;
  wk->dstRow = width * dpp;
  wk->idx = work->indices;
  wk->alpha = work->alpha;
  wk->start = DRW_SrcStartAt(ctx, 0, 0);
  wk->step = (ctx->flags & DRW_FLAG_MIRROR) ? -1 : 1;
  wk->row = (ctx->flags & DRW_FLAG_FLIP) ? -(ptrdiff_t)work->width : (ptrdiff_t)work->width;
  wk->size = (ptrdiff_t)work->width * work->height;
  wk->w = ctx->w;
  wk->h = ctx->h;
  wk->key = ctx->key;
  wk->level = ctx->level;
  wk->pal = work->palette;
}

// Calls px(d, colour, a, offset, c, r) for every pixel the key lets through;
// colour points at the working palette entry (blue, green, red), a is the
// pixel's alpha (255 without the alpha treatment).
template <int K, class F>
inline void DRW_FbEach(const FbWalk& wk, F&& px) {
  uint8_t* drow = wk.dst;
  ptrdiff_t orow = wk.start;
  for (int r = 0; r < wk.h; ++r, drow += wk.dstRow, orow += wk.row) {
    uint8_t* d = drow;
    ptrdiff_t o = orow;
    for (int c = 0; c < wk.w; ++c, d += wk.dpp, o += wk.step) {
      int index = wk.idx[o];
      int a = 255;
      if constexpr (K == FB_KEY_INDEX) {
        if (index == wk.key) continue;
      }
      if constexpr (K == FB_KEY_ALPHA) {
        a = wk.alpha[o];
        if (a == 0) continue;
      }
      if constexpr (K == FB_KEY_HALF) {
        if (wk.alpha[o] <= 128) continue;
      }
      px(d, reinterpret_cast<const uint8_t*>(&wk.pal[index]), a, o, c, r);
    }
  }
}

template <class L>
inline void DRW_FbRun(const FbWalk& wk, int kind) {
  switch (kind) {
    case FB_KEY_OPAQUE: L::template Run<FB_KEY_OPAQUE>(wk); break;
    case FB_KEY_ALPHA: L::template Run<FB_KEY_ALPHA>(wk); break;
    case FB_KEY_HALF: L::template Run<FB_KEY_HALF>(wk); break;
    default: L::template Run<FB_KEY_INDEX>(wk); break;
  }
}
