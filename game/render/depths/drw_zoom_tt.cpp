// Scaled Copy and Alpha onto 32-bit targets, and the exact doubling.
#include "game/render/depths/drw_zoom_tt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/render/depths/drw_zoom_tt_walk.h"
#include "game/render/drw_blend.h"

int DRW_DrawZOOM_TT_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  // The doubling only where it gives the stepping's pixels: an exact double
  // size whose clip cut no source pixel in half at the first column or row.
  // Under mirror (flip) the stepping counts the clipped rectangle from the
  // unclipped one's right edge (bottom); the doubling takes its own.
  if ((ctx->key == DRW_KEY_OPAQUE || ctx->key == DRW_KEY_SMOOTH) && ctx->w == 2 * (int64_t)ctx->sw &&
      ctx->h == 2 * (int64_t)ctx->sh && DW == 2 * (int64_t)SW && DH == 2 * (int64_t)SH && remX == 0 && remY == 0) {
    // (A rectangle beyond the int range lies outside the picture and draws
    // nothing there.)
    auto fit = [](int64_t v) { return (int)(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
    const int sx = (ctx->flags & DRW_FLAG_MIRROR) ? fit((int64_t)ctx->sx + SW - ctx->sw) : ctx->sx;
    const int sy = (ctx->flags & DRW_FLAG_FLIP) ? fit((int64_t)ctx->sy + SH - ctx->sh) : ctx->sy;
    return DRW_DrawZOOM_TT_Double((ImageT*)ctx->dst, ctx->x, ctx->y, (const ImageT*)ctx->src, sx, sy, ctx->sw,
                                  ctx->sh, ctx->key, ctx->toneR, ctx->toneG, ctx->toneB, ctx->flags);
  }
  const ZoomTone t = DRW_ZoomToneOf(ctx->toneR, ctx->toneG, ctx->toneB);
  const int32_t key = ctx->key;
  if (key == DRW_KEY_OPAQUE && !t.toned) {
    DRW_ZoomTtEach(ctx, DW, DH, SW, SH, remX, remY, [](uint8_t* d, const uint8_t* s, int, int) { memcpy(d, s, 4); });
    return 1;
  }
  DRW_ZoomTtEach(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s, int, int) {
    if (key == DRW_KEY_ALPHA) {
      const int a = s[3];
      if (a == 0) return;
      if (a != 255) {
        for (int c = 0; c < 3; c++)
          d[c] = t.toned ? DRW_PremulCopyToned(d[c], t.t[c][DRW_Unpremul(a, s[c])], a) : DRW_PremulCopy(d[c], s[c], a);
        return;
      }
    } else if (key != DRW_KEY_OPAQUE && DRW_ZoomWord(s) == (uint32_t)key) {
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
  const ZoomTone t = DRW_ZoomToneOf(ctx->toneR, ctx->toneG, ctx->toneB);
  const int32_t key = ctx->key;
  const uint8_t* mine = g_AlphaMulTable[L];
  const uint8_t* theirs = g_AlphaMulTable[256 - L];
  if (key == DRW_KEY_OPAQUE && !t.toned) {
    DRW_ZoomTtEach(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s, int, int) {
      d[0] = (uint8_t)(mine[s[0]] + theirs[d[0]]);
      d[1] = (uint8_t)(mine[s[1]] + theirs[d[1]]);
      d[2] = (uint8_t)(mine[s[2]] + theirs[d[2]]);
    });
    return 1;
  }
  DRW_ZoomTtEach(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s, int, int) {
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
    } else if (key != DRW_KEY_OPAQUE && DRW_ZoomWord(s) == (uint32_t)key) {
      return;
    }
    for (int c = 0; c < 3; c++) d[c] = (uint8_t)(mine[t.toned ? t.t[c][s[c]] : s[c]] + theirs[d[c]]);
  });
  return 1;
}

int DRW_DrawZOOM_TT_Double(ImageT* target, int x, int y, const ImageT* src, int sx, int sy, int sw, int sh, int key,
                           int toneR, int toneG, int toneB, int flags) {
  if (!target || !src || !target->pixels || !src->pixels || sw <= 0 || sh <= 0) return 1;
  const ZoomTone t = DRW_ZoomToneOf(toneR, toneG, toneB);
  const bool mirror = flags & DRW_FLAG_MIRROR, flip = flags & DRW_FLAG_FLIP;
  const int64_t W = src->width, H = src->height;
  auto put = [&](int64_t X, int64_t Y, const uint8_t* w) {
    if (X < 0 || X >= target->width || Y < 0 || Y >= target->height) return;
    uint8_t* d = target->pixels + (Y * target->width + X) * 4;
    if (t.toned)
      d[0] = t.t[0][w[0]], d[1] = t.t[1][w[1]], d[2] = t.t[2][w[2]], d[3] = 0;
    else
      memcpy(d, w, 4);
  };
  // The picture as seen mirrored and flipped: index i of the view's memory
  // order; words outside the picture read as 0.
  auto at = [&](int64_t i) -> const uint8_t* {
    static const uint8_t zero[4] = {0, 0, 0, 0};
    if (i < 0 || i >= W * H) return zero;
    const int64_t vx = i % W, vy = i / W;
    const int64_t col = mirror ? W - 1 - vx : vx, row = flip ? H - 1 - vy : vy;
    return src->pixels + (row * W + col) * 4;
  };
  // The rectangle's place in the view.
  const int64_t vx0 = mirror ? W - (int64_t)sx - sw : sx, vy0 = flip ? H - (int64_t)sy - sh : sy;
  // Only the blocks that reach the target are walked.
  const int64_t iLo = std::max<int64_t>(0, (-(int64_t)x - 1) / 2), iHi = std::min<int64_t>(sw, ((int64_t)target->width - x + 1) / 2);
  const int64_t jLo = std::max<int64_t>(key == DRW_KEY_SMOOTH ? 1 : 0, (-(int64_t)y - 1) / 2);
  const int64_t jHi = std::min<int64_t>(key == DRW_KEY_SMOOTH ? sh - 1 : sh, ((int64_t)target->height - y + 1) / 2);
  for (int64_t j = jLo; j < jHi; j++)
    for (int64_t i = iLo; i < iHi; i++) {
      const int64_t vx = vx0 + i, vy = vy0 + j;
      if (vx < 0 || vx >= W || vy < 0 || vy >= H) continue;
      const int64_t idx = vy * W + vx;
      if (key != DRW_KEY_SMOOTH) {
        const uint8_t* w = src->pixels + ((flip ? H - 1 - vy : vy) * W + (mirror ? W - 1 - vx : vx)) * 4;
        for (int b = 0; b < 4; b++) put((int64_t)x + 2 * i + (b & 1), (int64_t)y + 2 * j + (b >> 1), w);
        continue;
      }
      // Smoothed from the neighbours in the view's memory.
      const uint8_t *c = at(idx), *l = at(idx - 1), *r = at(idx + 1), *u = at(idx - W), *n = at(idx + W);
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
