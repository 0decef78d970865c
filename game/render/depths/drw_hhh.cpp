// Two-picture family onto 16-bit targets: a mixture of two premultiplied
// 16-bit pictures laid over the target (cross-fade, dithered cross, blinds
// between the two). The strips that only one picture covers are drawn by
// the one-to-one loops of the second mode. The tone is not used.
//
// Keys: -2 reads both planes (a picture without one is opaque), -1 treats
// both pictures as opaque, any other value makes a pixel whose word equals
// it absent (alpha 0, no colour). Both pictures are read over the rows
// they both have. Mirror and flip read each picture as a whole mirrored
// (flipped) picture.
#include <cstdint>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/drw_hh.h"
#include "game/render/drw_blend.h"

namespace {

int Min(int a, int b) { return a < b ? a : b; }

// A part's block cut to its picture and the target, and to the columns
// left .. right - 1 of the clipped draw.
int FitPart(DrawContext* ctx, bool both, int left, int right) {
  const ImageH* dst = (const ImageH*)ctx->dst;
  if (ctx->x < left || ctx->x < 0 || ctx->y < 0) return 0;
  if (ctx->w > right - ctx->x) ctx->w = right - ctx->x;
  auto fit = [&](const ImageH* p, int sx, int sy) {
    if (sx < 0 || sy < 0) return false;
    ctx->w = Min(ctx->w, Min(dst->width - ctx->x, p->width - sx));
    ctx->h = Min(ctx->h, Min(dst->height - ctx->y, p->height - sy));
    return ctx->w > 0 && ctx->h > 0;
  };
  if (!fit((const ImageH*)ctx->src, ctx->sx, ctx->sy)) return 0;
  if (both && !fit((const ImageH*)ctx->src2, ctx->s2x, ctx->s2y)) return 0;
  return 1;
}

// One picture's walk and its key rule.
struct Side {
  const uint16_t* px;
  const uint8_t* alpha;
  ptrdiff_t first, row, step;
};
Side SideOf(const DrawContext* ctx, const ImageH* p, int first) {
  return Side{p->pixels, p->alpha, first, (ctx->flags & DRW_FLAG_FLIP) ? -(ptrdiff_t)p->width : (ptrdiff_t)p->width,
              (ctx->flags & DRW_FLAG_MIRROR) ? -1 : 1};
}
// The colour and alpha of a pixel under the key.
inline void Read(const Side& s, ptrdiff_t i, int key, uint16_t* c, int* a) {
  *c = s.px[i];
  if (key == DRW_KEY_ALPHA) {
    *a = s.alpha ? s.alpha[i] : 255;
  } else if (key != DRW_KEY_OPAQUE && DRW_H_IsKey(key, *c)) {
    *c = 0, *a = 0;
  } else {
    *a = 255;
  }
}

// px(d, c1, a1, c2, a2, col, row) for every pixel of the overlap.
template <class Px>
void Each(const DrawContext* ctx, Px px) {
  const ImageH* t = (const ImageH*)ctx->dst;
  const Side one = SideOf(ctx, (const ImageH*)ctx->src, DRW_SrcStartAt(ctx, 0, 0));
  const Side two = SideOf(ctx, (const ImageH*)ctx->src2, DRW_Src2Start(ctx));
  const int key = ctx->key;
  for (int r = 0; r < ctx->h; r++) {
    uint16_t* d = t->pixels + (ptrdiff_t)(ctx->y + r) * t->width + ctx->x;
    ptrdiff_t i1 = one.first + r * one.row, i2 = two.first + r * two.row;
    for (int c = 0; c < ctx->w; c++, i1 += one.step, i2 += two.step) {
      uint16_t c1, c2;
      int a1, a2;
      Read(one, i1, key, &c1, &a1);
      Read(two, i2, key, &c2, &a2);
      px(d + c, c1, a1, c2, a2, c, r);
    }
  }
}

inline int Field(uint32_t p, int shift) { return (int)((p >> shift) & 31); }

}  // namespace

int DRW_DrawBMP_HHH_Cross(const DrawContext* ctx) {
  const int level = DRW_LevelAlpha(ctx->level), share = DRW_LevelAlpha(ctx->level2);
  const bool alpha = ctx->mode == DRW_MODE_ALPHA;
  int W1 = share >> 3, W2 = 32 - W1;
  if (alpha) {
    W1 = level * (share >> 3) >> 8;
    W2 = (level >> 3) - W1;
  }
  const int K = alpha ? 31 : 32;
  Each(ctx, [&](uint16_t* d, uint16_t s1, int a1, uint16_t s2, int a2, int, int) {
    if (a1 == 0 && a2 == 0) return;
    const int e1 = W1 * a1 >> 8, e2 = W2 * a2 >> 8;
    int wd, k1 = W1, k2 = W2;
    if (a1 == 255) {
      wd = a2 == 0 ? 32 - W1 : (a2 == 255 ? 32 - W1 - W2 : K - W1 - e2);
      if (a2 == 0) k2 = 0;
    } else if (a2 == 255) {
      wd = a1 == 0 ? 32 - W2 : K - W2 - e1;
      if (a1 == 0) k1 = 0;
    } else {
      wd = 31 - (a1 ? e1 : 0) - (a2 ? e2 : 0);
    }
    if (wd < 0) wd = 0;
    const uint32_t dv = *d;
    int f[3];
    for (int n = 0; n < 3; n++) {
      const int sh = 10 - 5 * n;
      f[n] = DRW_H_Sat((Field(dv, sh) * wd + Field(s1, sh) * k1 + Field(s2, sh) * k2) >> 5);
    }
    *d = DRW_H_Fields(f[0], f[1], f[2]);
  });
  return 1;
}

int DRW_DrawBMP_HHH_CrossDither(const DrawContext* ctx) {
  const int share = DRW_LevelAlpha(ctx->level2);
  Each(ctx, [&](uint16_t* d, uint16_t s1, int a1, uint16_t s2, int a2, int c, int r) {
    const bool first = share > 255 || DRW_H_DitherCell(share, c, r);
    *d = first ? DRW_H_Over(s1, *d, a1) : DRW_H_Over(s2, *d, a2);
  });
  return 1;
}

int DRW_DrawBMP_HHH_CrossBlind(const DrawContext* ctx) {
  const int share = DRW_LevelAlpha(ctx->level2), n = ctx->h;
  const int g = (n / 16 + 16) * (256 - share) / 256;
  auto clamp = [n](int64_t v) { return (int)(v < 0 ? 0 : (v > n ? n : v)); };
  const int i0 = clamp((int64_t)(g - 15) * 16), i1 = clamp((int64_t)g * 16);
  Each(ctx, [&](uint16_t* d, uint16_t s1, int a1, uint16_t s2, int a2, int, int r) {
    const bool second = r < i0 || (r < i1 && (r & 15) < g - (r >> 4));
    *d = second ? DRW_H_Over(s2, *d, a2) : DRW_H_Over(s1, *d, a1);
  });
  return 1;
}

int DRW_DrawBMP_HHH(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_H || ctx.srcFmt != IMG_FMT_H || ctx.src2Fmt != IMG_FMT_H) return 0;
  if (!DRW_DepthCheck(ctx, nullptr, 1)) return 0;
  const ImageH* dst = (const ImageH*)ctx.dst;
  const ImageH* img1 = (const ImageH*)ctx.src;
  const ImageH* img2 = (const ImageH*)ctx.src2;
  const ClipArea whole = {0, 0, dst->width, dst->height};
  const ClipArea* clip = ctx.clip == DRW_NO_CLIP ? &whole : ctx.clip;
  if (!ClipRectS2(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, img1->width, img1->height, &ctx.sw,
                  &ctx.sh, &ctx.s2x, &ctx.s2y, img2->width, img2->height, &ctx.s2w, &ctx.s2h, clip))
    return 0;
  ctx.toneR = ctx.toneG = ctx.toneB = 128;
  ctx.h = Min(ctx.sh, ctx.s2h);
  ctx.level = (uint16_t)DRW_LevelAlpha(ctx.level);
  ctx.level2 = (uint16_t)DRW_LevelAlpha(ctx.level2);
  const int left = ctx.x, right = ctx.x + (ctx.sw > ctx.s2w ? ctx.sw : ctx.s2w);
  DrawContext edge1, edge2;
  DRW_SplitParam2(&ctx, &edge1, &edge2);
  int (*edgeLoop)(const DrawContext*) = DRW_DrawBMP_HH_Alpha;
  int (*crossLoop)(const DrawContext*) = DRW_DrawBMP_HHH_Cross;
  if (ctx.mode2 == DRW_MODE_DITHER) {
    edgeLoop = DRW_DrawBMP_HH_Dither;
    crossLoop = DRW_DrawBMP_HHH_CrossDither;
  } else if (ctx.mode2 >= DRW_MODE_BLIND && ctx.mode2 <= DRW_MODE_BLIND_LAST) {
    edgeLoop = DRW_DrawBMP_HH_Blind;
    crossLoop = DRW_DrawBMP_HHH_CrossBlind;
  }
  DrawContext* edges[2] = {&edge1, &edge2};
  for (DrawContext* e : edges) {
    if (!e->dst || !FitPart(e, false, left, right)) continue;
    // The one-to-one loops mirror within the extent sw x sh: the picture's.
    e->sw = DRW_ImageWidth(e->srcFmt, e->src);
    e->sh = DRW_ImageHeight(e->srcFmt, e->src);
    edgeLoop(e);
  }
  if (FitPart(&ctx, true, left, right)) crossLoop(&ctx);
  return 1;
}
