// The blend loops of the one-to-one family onto 16-bit targets: Alpha,
// Add, Sub, HardLight, Dither and Nega, each for opaque pictures, colour
// keys and premultiplied pictures with a plane, toned or not.
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/drw_hh.h"

namespace {

// The toned colour of a partly covering premultiplied pixel.
inline uint16_t TonedPartial(const uint16_t* tone, uint32_t s, int a) { return tone[DRW_H_Unpremul(s, a)]; }

// A two-operand rule over every drawn pixel: op(s, d) with s toned; on a
// plane, α 0 is left, α 255 takes the toned pixel and a partial α the
// colour partial(s, α) (untoned or toned by the draw).
template <class Op, class Partial>
void Rule(const DrawContext* ctx, Op op, Partial partial) {
  const DrwHWalk k = DRW_H_WalkOf(ctx);
  const uint16_t* tone = DRW_H_ToneOf(ctx);
  const DrwHKeyKind kind = DRW_H_KeyKind(ctx->key, k.alpha);
  const int key = ctx->key;
  if (kind == DRW_H_OPAQUE && !tone) {
    // The common case without a test per pixel.
    for (int r = 0; r < k.h; r++) {
      uint16_t* d = k.dst + r * k.dstRow;
      const uint16_t* s = k.src + k.first + r * k.srcRow;
      if (k.srcStep > 0)
        for (int c = 0; c < k.w; c++) d[c] = op(s[c], d[c]);
      else
        for (int c = 0; c < k.w; c++) d[c] = op(s[-c], d[c]);
    }
    return;
  }
  DRW_H_Each(k, [&](uint16_t* d, ptrdiff_t i, int, int) {
    const uint16_t s = k.src[i];
    if (kind == DRW_H_COLOURKEY && DRW_H_IsKey(key, s)) return;
    if (kind == DRW_H_ALPHA) {
      const int a = k.alpha[i];
      if (a == 0) return;
      if (a != 255) {
        *d = partial(s, a, tone, *d);
        return;
      }
    }
    *d = op(tone ? tone[s] : s, *d);
  });
}

}  // namespace

int DRW_DrawBMP_HH_Alpha(const DrawContext* ctx) {
  const int level = ctx->level > 256 ? 256 : ctx->level;
  const int a = level >> 3;
  if (a == 0) return 1;
  if (a == 32) return DRW_DrawBMP_HH_Copy(ctx);
  const DrwHWalk k = DRW_H_WalkOf(ctx);
  const uint16_t* tone = DRW_H_ToneOf(ctx);
  const DrwHKeyKind kind = DRW_H_KeyKind(ctx->key, k.alpha);
  if (kind != DRW_H_ALPHA || tone) {
    // Opaque, keyed, or toned with a plane: pixel by pixel.
    Rule(
        ctx, [a](uint32_t s, uint32_t d) { return DRW_H_Blend(s, d, a); },
        [level](uint32_t s, int al, const uint16_t* t, uint32_t d) {
          const int wa = level * (al >> 3) >> 8;
          return DRW_H_Blend(TonedPartial(t, s, al), d, wa, 32 - wa);
        });
    return 1;
  }
  // Untoned plane: pairs; both α 0 left, both α 255 blended at a, any other
  // pair both by the partial formula with K = 31 - (a * α >> 8).
  auto part = [a](uint32_t s, uint32_t d, int al) { return DRW_H_Mix(s, d, a, 31 - (a * al >> 8)); };
  DRW_H_EachPair(
      k,
      [&](uint16_t* d, ptrdiff_t i) {
        const int a0 = k.alpha[i], a1 = k.alpha[i + k.srcStep];
        if ((a0 | a1) == 0) return;
        const uint16_t s0 = k.src[i], s1 = k.src[i + k.srcStep];
        if ((a0 & a1) == 255) {
          d[0] = DRW_H_Blend(s0, d[0], a);
          d[1] = DRW_H_Blend(s1, d[1], a);
          return;
        }
        d[0] = part(s0, d[0], a0);
        d[1] = part(s1, d[1], a1);
      },
      [&](uint16_t* d, ptrdiff_t i) {
        const int al = k.alpha[i];
        if (al == 0) return;
        *d = al == 255 ? DRW_H_Blend(k.src[i], *d, a) : part(k.src[i], *d, al);
      });
  return 1;
}

int DRW_DrawBMP_HH_Add(const DrawContext* ctx) {
  Rule(ctx, DRW_H_Add, [](uint32_t s, int a, const uint16_t* t, uint32_t d) {
    return DRW_H_Add(t ? DRW_H_Remul(TonedPartial(t, s, a), a) : s, d);
  });
  return 1;
}

int DRW_DrawBMP_HH_Sub(const DrawContext* ctx) {
  Rule(ctx, DRW_H_Sub, [](uint32_t s, int a, const uint16_t* t, uint32_t d) {
    return DRW_H_Sub(t ? DRW_H_Remul(TonedPartial(t, s, a), a) : s, d);
  });
  return 1;
}

int DRW_DrawBMP_HH_HardLight(const DrawContext* ctx) {
  Rule(ctx, DRW_H_HardLight, [](uint32_t s, int a, const uint16_t* t, uint32_t d) {
    const uint32_t c = t ? DRW_H_Remul(TonedPartial(t, s, a), a) : s;
    return DRW_H_HardLightPartial(g_HighToTrueTable[c & 0x7FFF], a, d);
  });
  return 1;
}

int DRW_DrawBMP_HH_Nega(const DrawContext* ctx) {
  const DrwHWalk k = DRW_H_WalkOf(ctx);
  const uint16_t* tone = DRW_H_ToneOf(ctx);
  const int key = ctx->key;
  DRW_H_Each(k, [&](uint16_t* d, ptrdiff_t i, int, int) {
    const uint16_t s = k.src[i];
    if (DRW_H_IsKey(key, s)) return;
    *d = DRW_H_Nega(tone ? tone[s] : s);
  });
  return 1;
}

int DRW_DrawBMP_HH_Dither(const DrawContext* ctx) {
  const int level = ctx->level;
  if (level == 0) return 1;
  if (level > 255) return DRW_DrawBMP_HH_Copy(ctx);
  const DrwHWalk k = DRW_H_WalkOf(ctx);
  const uint16_t* tone = DRW_H_ToneOf(ctx);
  const DrwHKeyKind kind = DRW_H_KeyKind(ctx->key, k.alpha);
  const int key = ctx->key;
  DRW_H_Each(k, [&](uint16_t* d, ptrdiff_t i, int c, int r) {
    if (!DRW_H_DitherCell(level, c, r)) return;
    const uint16_t s = k.src[i];
    if (tone) {
      if (!DRW_H_IsKey(key, s)) *d = tone[s];
      return;
    }
    if (kind == DRW_H_ALPHA)
      *d = DRW_H_Over(s, *d, k.alpha[i]);
    else if (!DRW_H_IsKey(key, s))
      *d = s;
  });
  return 1;
}
