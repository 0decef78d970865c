// The walk of family FF's per-pixel loops: the clipped block row by row,
// each row left to right, the source read backwards under mirror and
// upwards under flip. The tone, key and mirror tests are made once per draw
// by choosing one of eight inner loops.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/drw_fast.h"
#include "game/render/render.h"

struct FFWalk {
  uint8_t* dst;          // first target pixel of the block
  ptrdiff_t dstRow;      // bytes from one target row to the next
  const uint8_t* src;    // first source pixel of the block
  ptrdiff_t srcStep;     // bytes from one source pixel to the next (3 or -3)
  ptrdiff_t srcRow;      // bytes from one source row to the next
  int w, h;
};

inline FFWalk DRW_FFWalkOf(const DrawContext* ctx) {
  const ImageF* d = (const ImageF*)ctx->dst;
  const ImageF* s = (const ImageF*)ctx->src;
  FFWalk wk;
  wk.dst = d->pixels + ((ptrdiff_t)ctx->y * d->width + ctx->x) * 3;
  wk.dstRow = (ptrdiff_t)d->width * 3;
  wk.src = s->pixels + (ptrdiff_t)DRW_SrcStart(ctx) * 3;
  wk.srcStep = (ctx->flags & DRW_FLAG_MIRROR) ? -3 : 3;
  wk.srcRow = (ctx->flags & DRW_FLAG_FLIP) ? -(ptrdiff_t)s->width * 3 : (ptrdiff_t)s->width * 3;
  wk.w = ctx->w;
  wk.h = ctx->h;
  return wk;
}

// Whether the draw's key can match a source pixel (a colour on 24 bits);
// the negative keys never match a 24-bit pixel.
inline bool DRW_FFKeyed(const DrawContext* ctx) { return ctx->key >= 0 && ctx->key <= 0xFFFFFF; }
inline bool DRW_FFToned(const DrawContext* ctx) { return !DRW_ToneIsNeutral(ctx->toneR, ctx->toneG, ctx->toneB); }
inline uint32_t DRW_Low24(const uint8_t* s) { return (uint32_t)s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16); }

// op(d, sb, sg, sr, s, c, r): d the target pixel, sb/sg/sr the toned source
// bytes, s the untoned source pixel, (c, r) the position in the block.
template <bool Keyed, bool Toned, bool Mirror, class Op>
inline void DRW_FFEachT(const DrawContext* ctx, Op& op) {
  FFWalk wk = DRW_FFWalkOf(ctx);
  constexpr ptrdiff_t step = Mirror ? -3 : 3;
  const uint8_t* tb = g_ToneTable[DRW_ToneLevel(ctx->toneB)];
  const uint8_t* tg = g_ToneTable[DRW_ToneLevel(ctx->toneG)];
  const uint8_t* tr = g_ToneTable[DRW_ToneLevel(ctx->toneR)];
  const uint32_t key = (uint32_t)ctx->key;
  for (int r = 0; r < wk.h; r++) {
    uint8_t* d = wk.dst + r * wk.dstRow;
    const uint8_t* s = wk.src + r * wk.srcRow;
    for (int c = 0; c < wk.w; c++, d += 3, s += step) {
      if (Keyed && DRW_Low24(s) == key) continue;
      if (Toned)
        op(d, tb[s[0]], tg[s[1]], tr[s[2]], s, c, r);
      else
        op(d, s[0], s[1], s[2], s, c, r);
    }
  }
}

template <bool Keyed, bool Toned, class Op>
inline void DRW_FFEachM(const DrawContext* ctx, Op& op) {
  if (ctx->flags & DRW_FLAG_MIRROR)
    DRW_FFEachT<Keyed, Toned, true>(ctx, op);
  else
    DRW_FFEachT<Keyed, Toned, false>(ctx, op);
}

template <class Op>
inline void DRW_FFEach(const DrawContext* ctx, Op op) {
  bool keyed = DRW_FFKeyed(ctx), toned = DRW_FFToned(ctx);
  if (keyed) {
    if (toned)
      DRW_FFEachM<true, true>(ctx, op);
    else
      DRW_FFEachM<true, false>(ctx, op);
  } else {
    if (toned)
      DRW_FFEachM<false, true>(ctx, op);
    else
      DRW_FFEachM<false, false>(ctx, op);
  }
}

// Whether the fast paths may draw this draw: on, and the two pictures apart.
inline bool DRW_FFFast(const DrawContext* ctx) {
  const ImageF* d = (const ImageF*)ctx->dst;
  const ImageF* s = (const ImageF*)ctx->src;
  return DRW_FastPaths() && DRW_Apart(d->pixels, (size_t)d->width * d->height * 3, s->pixels,
                                      (size_t)s->width * s->height * 3);
}

// No vector kernel for a rule.
inline size_t DRW_FFNoVec(uint8_t*, const uint8_t*, size_t) { return 0; }

// A per-channel rule f(d, s) over every drawn pixel; rows of a neutral,
// unkeyed, unmirrored draw are walked as plain byte runs, whose first bytes
// the vector kernel vec(d, s, n) draws when the fast paths are on.
template <class Rule, class Vec = decltype(&DRW_FFNoVec)>
inline void DRW_FFChannels(const DrawContext* ctx, Rule f, Vec vec = &DRW_FFNoVec) {
  if (!DRW_FFKeyed(ctx) && !DRW_FFToned(ctx) && !(ctx->flags & DRW_FLAG_MIRROR)) {
    FFWalk wk = DRW_FFWalkOf(ctx);
    const int n = wk.w * 3;
    const bool fast = DRW_FFFast(ctx);
    for (int r = 0; r < wk.h; r++) {
      uint8_t* d = wk.dst + r * wk.dstRow;
      const uint8_t* s = wk.src + r * wk.srcRow;
      int i = fast ? (int)vec(d, s, (size_t)n) : 0;
      for (; i < n; i++) d[i] = f(d[i], s[i]);
    }
    return;
  }
  DRW_FFEach(ctx, [&f](uint8_t* d, uint8_t sb, uint8_t sg, uint8_t sr, const uint8_t*, int, int) {
    d[0] = f(d[0], sb);
    d[1] = f(d[1], sg);
    d[2] = f(d[2], sr);
  });
}
