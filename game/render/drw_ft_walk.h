// The walk shared by the loops of family FT: target rows downwards, source
// pixels four bytes apart (backwards under mirror, rows upwards under flip),
// with the key test made by the walk and the per-pixel rule by the loop.
// Used by the FT loops (also the edge parts of the two-image family), the
// two-image overlap loops and the zoom copy of 32-bit pictures.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/render.h"

// How a loop treats the key: every pixel, per-pixel alpha, colour key.
enum { FT_KEY_OPAQUE = 0, FT_KEY_ALPHA = 1, FT_KEY_COLOUR = 2 };

struct FtWalk {
  uint8_t* dst;        // first target pixel
  ptrdiff_t dstRow;    // bytes from one target row to the next
  const uint8_t* src;  // the source's pixel block
  ptrdiff_t srcStart;  // byte offset of the first source pixel
  ptrdiff_t srcStep;   // bytes along a row (negative under mirror)
  ptrdiff_t srcRow;    // bytes from one drawn row to the next (negative under flip)
  ptrdiff_t srcSize;   // bytes of the source's pixel block
  int w, h;
  int key;
  int keyKind;                 // FT_KEY_*
  bool toned;                  // tone other than (128, 128, 128)
  int tone[3];                 // tone levels of bytes 0, 1, 2 (blue, green, red)
  const uint8_t* toneRow[3];   // g_ToneTable rows of those levels
  int level;                   // the mode's level as the loop uses it
  int x, y;                    // target position of the block
  int targetW, targetH;
};

// A key's treatment in the FT loops: -1 opaque, -2 alpha, any other value a
// colour key on the low 24 bits (so -3 and -4 match no pixel).
inline int DRW_FtKeyKind(int key) {
  return key == DRW_KEY_OPAQUE ? FT_KEY_OPAQUE : key == DRW_KEY_ALPHA ? FT_KEY_ALPHA : FT_KEY_COLOUR;
}

// The low 24 bits of a 3- or 4-byte pixel as 0x00RRGGBB.
inline int DRW_Key24(const uint8_t* s) { return (int)(s[0] | (s[1] << 8) | (s[2] << 16)); }

// Fills the walk of a clipped context whose source is an ImageT. The first
// source pixel is taken from the picture's own size, so a mirrored or
// flipped block shows the block (sx, sy, w, h) of the mirrored or flipped
// picture and never leaves it.
inline void DRW_FtWalkInit(FtWalk* wk, const DrawContext* ctx) {
  const ImageF* dst = static_cast<const ImageF*>(ctx->dst);
  const ImageT* src = static_cast<const ImageT*>(ctx->src);
  wk->dst = dst->pixels + ((ptrdiff_t)ctx->y * dst->width + ctx->x) * 3;
  wk->dstRow = (ptrdiff_t)dst->width * 3;
  wk->src = src->pixels;
  wk->srcStart = (ptrdiff_t)DRW_SrcStartAt(ctx, 0, 0) * 4;
  wk->srcStep = (ctx->flags & DRW_FLAG_MIRROR) ? -4 : 4;
  wk->srcRow = ((ctx->flags & DRW_FLAG_FLIP) ? -(ptrdiff_t)src->width : (ptrdiff_t)src->width) * 4;
  wk->srcSize = (ptrdiff_t)src->width * src->height * 4;
  wk->w = ctx->w;
  wk->h = ctx->h;
  wk->key = ctx->key;
  wk->keyKind = DRW_FtKeyKind(ctx->key);
  wk->tone[0] = DRW_ToneLevel(ctx->toneB);
  wk->tone[1] = DRW_ToneLevel(ctx->toneG);
  wk->tone[2] = DRW_ToneLevel(ctx->toneR);
  wk->toned = !DRW_ToneIsNeutral(wk->tone[2], wk->tone[1], wk->tone[0]);
  for (int i = 0; i < 3; ++i) wk->toneRow[i] = g_ToneTable[wk->tone[i]];
  wk->level = ctx->level;
  wk->x = ctx->x;
  wk->y = ctx->y;
  wk->targetW = dst->width;
  wk->targetH = dst->height;
}

// Calls px(d, s, c, r) for every drawn pixel that the key lets through:
// a colour key skips its colour, per-pixel alpha skips alpha 0.
template <int K, class F>
inline void DRW_FtEach(const FtWalk& wk, F&& px) {
  uint8_t* drow = wk.dst;
  ptrdiff_t srow = wk.srcStart;
  for (int r = 0; r < wk.h; ++r, drow += wk.dstRow, srow += wk.srcRow) {
    uint8_t* d = drow;
    ptrdiff_t so = srow;
    for (int c = 0; c < wk.w; ++c, d += 3, so += wk.srcStep) {
      const uint8_t* s = wk.src + so;
      if constexpr (K == FT_KEY_COLOUR) {
        if (DRW_Key24(s) == wk.key) continue;
      }
      if constexpr (K == FT_KEY_ALPHA) {
        if (s[3] == 0) continue;
      }
      px(d, s, c, r);
    }
  }
}

// Runs L::Run<K, T>(wk) with the key treatment and tone of the walk chosen
// once for the draw.
template <class L>
inline void DRW_FtRun(const FtWalk& wk) {
  switch (wk.keyKind * 2 + (wk.toned ? 1 : 0)) {
    case 0: L::template Run<FT_KEY_OPAQUE, false>(wk); break;
    case 1: L::template Run<FT_KEY_OPAQUE, true>(wk); break;
    case 2: L::template Run<FT_KEY_ALPHA, false>(wk); break;
    case 3: L::template Run<FT_KEY_ALPHA, true>(wk); break;
    case 4: L::template Run<FT_KEY_COLOUR, false>(wk); break;
    default: L::template Run<FT_KEY_COLOUR, true>(wk); break;
  }
}

// The copy rule of one FT pixel that the key let through: the (toned)
// stored colour, or at partial alpha the colour laid over the target.
// toneRow holds the g_ToneTable rows of bytes 0, 1, 2 (read when T).
template <int K, bool T>
inline void DRW_FtCopyPixel(const uint8_t* const* toneRow, uint8_t* d, const uint8_t* s) {
  if constexpr (K == FT_KEY_ALPHA) {
    int a = s[3];
    if (a != 255) {
      for (int i = 0; i < 3; ++i) {
        if constexpr (T)
          d[i] = DRW_PremulCopyToned(d[i], toneRow[i][DRW_Unpremul(a, s[i])], a);
        else
          d[i] = DRW_PremulCopy(d[i], s[i], a);
      }
      return;
    }
  }
  for (int i = 0; i < 3; ++i) d[i] = T ? toneRow[i][s[i]] : s[i];
}
