// The Copy loop of the one-to-one family onto 16-bit targets: block copies
// of opaque rows, the premultiplied over in groups of four for pictures
// with a plane, the colour key, and the toned variants (a tone of all 0 or
// all 255 fills the rectangle with black or white).
#include <cstring>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/drw_hh.h"

namespace {

void CopyOpaque(const DrwHWalk& k, const DrawContext* ctx) {
  const ImageH* d = (const ImageH*)ctx->dst;
  const ImageH* s = (const ImageH*)ctx->src;
  if (k.srcStep < 0) {
    DRW_H_Each(k, [&](uint16_t* p, ptrdiff_t i, int, int) { *p = k.src[i]; });
    return;
  }
  if (k.srcRow > 0 && k.w == d->width && k.w == s->width) {
    memcpy(k.dst, k.src + k.first, sizeof(uint16_t) * (size_t)k.w * (size_t)k.h);
    return;
  }
  for (int r = 0; r < k.h; r++) memcpy(k.dst + r * k.dstRow, k.src + k.first + r * k.srcRow, sizeof(uint16_t) * k.w);
}

// Untoned plane: groups of four pixels; a group of four α 0 is left, one of
// four α 255 copied, any other gives each pixel the over formula. The last
// w mod 4 pixels of a row go one by one.
void CopyAlpha(const DrwHWalk& k) {
  for (int r = 0; r < k.h; r++) {
    uint16_t* d = k.dst + r * k.dstRow;
    ptrdiff_t i = k.first + r * k.srcRow;
    int c = 0;
    for (; c + 4 <= k.w; c += 4, i += 4 * k.srcStep) {
      const int a0 = k.alpha[i], a1 = k.alpha[i + k.srcStep], a2 = k.alpha[i + 2 * k.srcStep],
                a3 = k.alpha[i + 3 * k.srcStep];
      if ((a0 | a1 | a2 | a3) == 0) continue;
      if ((a0 & a1 & a2 & a3) == 255) {
        for (int n = 0; n < 4; n++) d[c + n] = k.src[i + n * k.srcStep];
        continue;
      }
      const int as[4] = {a0, a1, a2, a3};
      for (int n = 0; n < 4; n++) d[c + n] = DRW_H_OverFormula(k.src[i + n * k.srcStep], d[c + n], as[n]);
    }
    for (; c < k.w; c++, i += k.srcStep) d[c] = DRW_H_Over(k.src[i], d[c], k.alpha[i]);
  }
}

// Toned plane: pairs; both α 0 left, both α 255 toned, otherwise each
// pixel the blend of its toned colour at α5 against the target at 31 - α5.
inline uint16_t TonedPartial(const uint16_t* tone, uint32_t s, uint32_t d, int a) {
  const int a5 = a >> 3;
  return DRW_H_Mix(tone[DRW_H_Unpremul(s, a)], d, a5, 31 - a5);
}
void CopyAlphaToned(const DrwHWalk& k, const uint16_t* tone) {
  DRW_H_EachPair(
      k,
      [&](uint16_t* d, ptrdiff_t i) {
        const int a0 = k.alpha[i], a1 = k.alpha[i + k.srcStep];
        if ((a0 | a1) == 0) return;
        const uint16_t s0 = k.src[i], s1 = k.src[i + k.srcStep];
        if ((a0 & a1) == 255) {
          d[0] = tone[s0], d[1] = tone[s1];
          return;
        }
        d[0] = TonedPartial(tone, s0, d[0], a0);
        d[1] = TonedPartial(tone, s1, d[1], a1);
      },
      [&](uint16_t* d, ptrdiff_t i) {
        const int a = k.alpha[i];
        *d = a == 255 ? tone[k.src[i]] : TonedPartial(tone, k.src[i], *d, a);
      });
}

}  // namespace

int DRW_DrawBMP_HH_Copy(const DrawContext* ctx) {
  const DrwHWalk k = DRW_H_WalkOf(ctx);
  if (k.w <= 0 || k.h <= 0) return 1;
  const DrwHKeyKind kind = DRW_H_KeyKind(ctx->key, k.alpha);
  const uint16_t* tone = DRW_H_ToneOf(ctx);
  const int key = ctx->key;
  if (!tone) {
    if (kind == DRW_H_OPAQUE)
      CopyOpaque(k, ctx);
    else if (kind == DRW_H_ALPHA)
      CopyAlpha(k);
    else
      DRW_H_Each(k, [&](uint16_t* d, ptrdiff_t i, int, int) {
        if (!DRW_H_IsKey(key, k.src[i])) *d = k.src[i];
      });
    return 1;
  }
  if (kind == DRW_H_OPAQUE) {
    const int R = ctx->toneR, G = ctx->toneG, B = ctx->toneB;
    if ((R == 0 && G == 0 && B == 0) || (R == 255 && G == 255 && B == 255)) {
      PRM_DrawRect_H((ImageH*)ctx->dst, ctx->x, ctx->y, ctx->w, ctx->h, nullptr, R, G, B, 0);
      return 1;
    }
    DRW_H_Each(k, [&](uint16_t* d, ptrdiff_t i, int, int) { *d = tone[k.src[i]]; });
  } else if (kind == DRW_H_ALPHA) {
    CopyAlphaToned(k, tone);
  } else {
    DRW_H_Each(k, [&](uint16_t* d, ptrdiff_t i, int, int) {
      if (!DRW_H_IsKey(key, k.src[i])) *d = tone[k.src[i]];
    });
  }
  return 1;
}
