// The walk of the 32-bit image-to-image family: target rows downwards,
// source pixels four bytes apart from DRW_SrcStart (backwards under mirror,
// rows upwards under flip), and the per-pixel Copy rule shared by Copy,
// Dither, Dissolve, Scatter and the wave modes. A row whose source run
// would leave the source picture is not drawn.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/render/drw_blend.h"
#include "game/render/render.h"

enum { TT_KEY_OPAQUE = 0, TT_KEY_ALPHA = 1, TT_KEY_COLOUR = 2 };

struct TtPix {
  int keyKind;
  uint32_t key;  // colour key on the low 24 bits (-3 and -4 never match)
  bool toned;
  const uint8_t* tone[3];  // g_ToneTable rows of blue, green, red
};

inline TtPix DRW_TtPixOf(const DrawContext* ctx) {
  TtPix p;
  p.keyKind = ctx->key == DRW_KEY_OPAQUE ? TT_KEY_OPAQUE : ctx->key == DRW_KEY_ALPHA ? TT_KEY_ALPHA : TT_KEY_COLOUR;
  p.key = (uint32_t)ctx->key;
  p.toned = !DRW_ToneIsNeutral(ctx->toneR, ctx->toneG, ctx->toneB);
  p.tone[0] = g_ToneTable[DRW_ToneLevel(ctx->toneB)];
  p.tone[1] = g_ToneTable[DRW_ToneLevel(ctx->toneG)];
  p.tone[2] = g_ToneTable[DRW_ToneLevel(ctx->toneR)];
  return p;
}

inline uint32_t DRW_TtLow24(const uint8_t* s) { return (uint32_t)s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16); }
// Whether a colour key hides the pixel.
inline bool DRW_TtHidden(const TtPix& p, const uint8_t* s) {
  return p.keyKind == TT_KEY_COLOUR && DRW_TtLow24(s) == p.key;
}
// The toned word: toned colour bytes, byte 3 zero.
inline void DRW_TtTonedWord(const TtPix& p, uint8_t* d, const uint8_t* s) {
  d[0] = p.tone[0][s[0]], d[1] = p.tone[1][s[1]], d[2] = p.tone[2][s[2]], d[3] = 0;
}

// The Copy rule on one pixel (without the solid-tone fill).
inline void DRW_TtCopyPixel(const TtPix& p, uint8_t* d, const uint8_t* s) {
  if (DRW_TtHidden(p, s)) return;
  if (p.keyKind == TT_KEY_ALPHA) {
    const int a = s[3];
    if (a == 0) return;
    if (a != 255) {
      for (int c = 0; c < 3; c++)
        d[c] = p.toned ? DRW_PremulCopyToned(d[c], p.tone[c][DRW_Unpremul(a, s[c])], a) : DRW_PremulCopy(d[c], s[c], a);
      return;
    }
  }
  if (p.toned)
    DRW_TtTonedWord(p, d, s);
  else
    memcpy(d, s, 4);
}

struct TtWalk {
  uint8_t* dst;
  ptrdiff_t dstRow;
  const uint8_t* src;  // the source's pixel block
  ptrdiff_t first;     // byte offset of the block's first source pixel
  ptrdiff_t step, srcRow, size;
  int w, h;
};

inline TtWalk DRW_TtWalkOf(const DrawContext* ctx) {
  const ImageT* d = (const ImageT*)ctx->dst;
  const ImageT* s = (const ImageT*)ctx->src;
  TtWalk wk;
  wk.dst = d->pixels + ((ptrdiff_t)ctx->y * d->width + ctx->x) * 4;
  wk.dstRow = (ptrdiff_t)d->width * 4;
  wk.src = s->pixels;
  wk.first = (ptrdiff_t)DRW_SrcStart(ctx) * 4;
  wk.step = (ctx->flags & DRW_FLAG_MIRROR) ? -4 : 4;
  wk.srcRow = ((ctx->flags & DRW_FLAG_FLIP) ? -(ptrdiff_t)s->width : (ptrdiff_t)s->width) * 4;
  wk.size = (ptrdiff_t)s->width * s->height * 4;
  wk.w = ctx->w;
  wk.h = ctx->h;
  return wk;
}

// The source row r of the walk, or null when it would leave the picture.
inline const uint8_t* DRW_TtSrcRow(const TtWalk& wk, int r) {
  const ptrdiff_t a = wk.first + r * wk.srcRow, b = a + (ptrdiff_t)(wk.w - 1) * wk.step;
  if (wk.w <= 0 || a < 0 || a >= wk.size || b < 0 || b >= wk.size) return nullptr;
  return wk.src + a;
}

// op(d, s, c, r) for every pixel of the block.
template <class Op>
inline void DRW_TtEach(const DrawContext* ctx, Op op) {
  TtWalk wk = DRW_TtWalkOf(ctx);
  for (int r = 0; r < wk.h; r++) {
    const uint8_t* s = DRW_TtSrcRow(wk, r);
    if (!s) continue;
    uint8_t* d = wk.dst + r * wk.dstRow;
    for (int c = 0; c < wk.w; c++, d += 4, s += wk.step) op(d, s, c, r);
  }
}
