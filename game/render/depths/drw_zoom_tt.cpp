// Scaled Copy and Alpha onto 32-bit targets, and the exact doubling.
#include "game/render/depths/drw_zoom_tt.h"

#include <cstdint>
#include <cstring>

#include "game/render/drw_blend.h"

namespace {

struct Tone3 {
  bool toned;
  const uint8_t* t[3];
};
Tone3 ToneOf(int r, int g, int b) {
  return Tone3{!DRW_ToneIsNeutral(r, g, b),
               {g_ToneTable[DRW_ToneLevel(b)], g_ToneTable[DRW_ToneLevel(g)], g_ToneTable[DRW_ToneLevel(r)]}};
}

uint32_t Word(const uint8_t* s) {
  return (uint32_t)s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16) | ((uint32_t)s[3] << 24);
}

// px(d, s) for every destination pixel of the stepping walk.
template <class Px>
void Walk(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, Px px) {
  ImageT* dst = (ImageT*)ctx->dst;
  const ImageT* src = (const ImageT*)ctx->src;
  if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0 || !dst || !src || !dst->pixels || !src->pixels) return;
  if (remX < 0 || remX >= DW || remY < 0 || remY >= DH) return;
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR, flip = ctx->flags & DRW_FLAG_FLIP;
  const int64_t qx = SW / DW, rx = SW % DW, qy = SH / DH, ry = SH % DH;
  int64_t v = 0, accY = remY;
  for (int m = 0; m < ctx->h; m++) {
    const int64_t Y = (int64_t)ctx->y + m;
    const int64_t row = flip ? (int64_t)ctx->sy + SH - 1 - v : (int64_t)ctx->sy + v;
    if (Y >= 0 && Y < dst->height && row >= 0 && row < src->height) {
      int64_t u = 0, accX = remX;
      uint8_t* d = dst->pixels + (Y * dst->width) * 4;
      const uint8_t* srow = src->pixels + row * src->width * 4;
      for (int k = 0; k < ctx->w; k++) {
        const int64_t X = (int64_t)ctx->x + k;
        const int64_t col = mirror ? (int64_t)ctx->sx + SW - 1 - u : (int64_t)ctx->sx + u;
        if (X >= 0 && X < dst->width && col >= 0 && col < src->width) px(d + X * 4, srow + col * 4);
        u += qx;
        accX += rx;
        if (accX >= DW) accX -= DW, u++;
      }
    }
    v += qy;
    accY += ry;
    if (accY >= DH) accY -= DH, v++;
  }
}

}  // namespace

int DRW_DrawZOOM_TT_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if ((ctx->key == DRW_KEY_OPAQUE || ctx->key == DRW_KEY_SMOOTH) && ctx->w == 2 * ctx->sw && ctx->h == 2 * ctx->sh)
    return DRW_DrawZOOM_TT_Double((ImageT*)ctx->dst, ctx->x, ctx->y, (const ImageT*)ctx->src, ctx->sx, ctx->sy,
                                  ctx->sw, ctx->sh, ctx->key, ctx->toneR, ctx->toneG, ctx->toneB);
  const Tone3 t = ToneOf(ctx->toneR, ctx->toneG, ctx->toneB);
  const int32_t key = ctx->key;
  Walk(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s) {
    if (key == DRW_KEY_ALPHA) {
      const int a = s[3];
      if (a == 0) return;
      if (a != 255) {
        for (int c = 0; c < 3; c++)
          d[c] = t.toned ? DRW_PremulCopyToned(d[c], t.t[c][DRW_Unpremul(a, s[c])], a) : DRW_PremulCopy(d[c], s[c], a);
        return;
      }
    } else if (key != DRW_KEY_OPAQUE && Word(s) == (uint32_t)key) {
      return;  // the whole word is the key
    }
    if (t.toned)
      d[0] = t.t[0][s[0]], d[1] = t.t[1][s[1]], d[2] = t.t[2][s[2]], d[3] = 0;
    else
      memcpy(d, s, 4);
  });
  return 1;
}

int DRW_DrawZOOM_TT_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  const int L = DRW_LevelAlpha(ctx->level);
  if (L == 0) return 1;
  if (L == 256) return DRW_DrawZOOM_TT_Copy(ctx, DW, DH, SW, SH, remX, remY);
  const Tone3 t = ToneOf(ctx->toneR, ctx->toneG, ctx->toneB);
  const int32_t key = ctx->key;
  const uint8_t* mine = g_AlphaMulTable[L];
  const uint8_t* theirs = g_AlphaMulTable[256 - L];
  Walk(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s) {
    if (key == DRW_KEY_ALPHA) {
      const int a = s[3];
      if (a == 0) return;
      if (a != 255) {
        const int k = g_AlphaMulTable[L][a];
        for (int c = 0; c < 3; c++)
          d[c] = t.toned ? (uint8_t)(g_AlphaMulTable[k][t.t[c][DRW_Unpremul(a, s[c])]] + g_AlphaMulTable[255 - k][d[c]])
                         : g_SatAddTable[mine[s[c]] + g_AlphaMulTable[255 - k][d[c]]];
        return;
      }
    } else if (key != DRW_KEY_OPAQUE && Word(s) == (uint32_t)key) {
      return;
    }
    for (int c = 0; c < 3; c++) d[c] = (uint8_t)(mine[t.toned ? t.t[c][s[c]] : s[c]] + theirs[d[c]]);
  });
  return 1;
}

int DRW_DrawZOOM_TT_Double(ImageT* target, int x, int y, const ImageT* src, int sx, int sy, int sw, int sh, int key,
                           int toneR, int toneG, int toneB) {
  if (!target || !src || !target->pixels || !src->pixels || sw <= 0 || sh <= 0) return 1;
  const Tone3 t = ToneOf(toneR, toneG, toneB);
  const int64_t total = (int64_t)src->width * src->height;
  auto put = [&](int64_t X, int64_t Y, const uint8_t* w) {
    if (X < 0 || X >= target->width || Y < 0 || Y >= target->height) return;
    uint8_t* d = target->pixels + (Y * target->width + X) * 4;
    if (t.toned)
      d[0] = t.t[0][w[0]], d[1] = t.t[1][w[1]], d[2] = t.t[2][w[2]], d[3] = 0;
    else
      memcpy(d, w, 4);
  };
  auto at = [&](int64_t i) -> const uint8_t* {
    static const uint8_t zero[4] = {0, 0, 0, 0};
    return (i >= 0 && i < total) ? src->pixels + i * 4 : zero;
  };
  if (key != DRW_KEY_SMOOTH) {
    for (int j = 0; j < sh; j++)
      for (int i = 0; i < sw; i++) {
        const int64_t idx = ((int64_t)sy + j) * src->width + sx + i;
        if (sx + i < 0 || sx + i >= src->width || sy + j < 0 || sy + j >= src->height) continue;
        const uint8_t* w = at(idx);
        for (int b = 0; b < 4; b++) put((int64_t)x + 2 * i + (b & 1), (int64_t)y + 2 * j + (b >> 1), w);
      }
    return 1;
  }
  // Smoothed: rows 1 .. sh - 2, from the neighbours in memory.
  for (int j = 1; j < sh - 1; j++)
    for (int i = 0; i < sw; i++) {
      if (sx + i < 0 || sx + i >= src->width || sy + j < 0 || sy + j >= src->height) continue;
      const int64_t idx = ((int64_t)sy + j) * src->width + sx + i;
      const uint8_t *c = at(idx), *l = at(idx - 1), *r = at(idx + 1), *u = at(idx - src->width),
                    *n = at(idx + src->width);
      uint8_t blk[4][4];
      for (int b = 0; b < 4; b++) {
        const int cc = c[b] >> 2, ll = l[b] >> 2, rr = r[b] >> 2, uu = u[b] >> 2, nn = n[b] >> 2;
        blk[0][b] = (uint8_t)(uu + 2 * cc + ll);
        blk[1][b] = (uint8_t)(uu + 2 * cc + rr);
        blk[2][b] = (uint8_t)(ll + 2 * cc + nn);
        blk[3][b] = (uint8_t)(rr + 2 * cc + nn);
      }
      for (int b = 0; b < 4; b++) put((int64_t)x + 2 * i + (b & 1), (int64_t)y + 2 * j + (b >> 1), blk[b]);
    }
  return 1;
}
