// The stepping walk of the scaled loops onto 32-bit targets from 32-bit
// pictures, and the per-draw tone rows they share.
//
// Destination pixel k of row m (counted from the context's x, y) reads
// column floor((remX + k * SW) / DW) and row floor((remY + m * SH) / DH) of
// the source rectangle (sx, sy), counted from its right edge under mirror
// and its bottom under flip. One division per draw, additions per pixel;
// pixels outside the target or the source picture are not visited.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/render.h"

struct ZoomTone {
  bool toned;
  const uint8_t* t[3];  // g_ToneTable rows of blue, green, red
};
inline ZoomTone DRW_ZoomToneOf(int r, int g, int b) {
  r = DRW_ToneLevel(r), g = DRW_ToneLevel(g), b = DRW_ToneLevel(b);
  return ZoomTone{!DRW_ToneIsNeutral(r, g, b), {g_ToneTable[b], g_ToneTable[g], g_ToneTable[r]}};
}

// The whole source word, fourth byte included (the colour keys of these
// loops compare it).
inline uint32_t DRW_ZoomWord(const uint8_t* s) {
  return (uint32_t)s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16) | ((uint32_t)s[3] << 24);
}
// Whether a colour key (any key but -1 and, where the loop reads alpha, -2)
// hides the pixel.
inline bool DRW_ZoomKeyed(int32_t key, const uint8_t* s) {
  return key != DRW_KEY_OPAQUE && DRW_ZoomWord(s) == (uint32_t)key;
}

// px(d, s, k, m) for every visited destination pixel. Only the columns and
// rows inside the target are walked, starting from the closed form of their
// source position, so a draw costs at most the target's area whatever its
// sizes; the columns' source offsets are stepped once per draw.
template <class Px>
inline void DRW_ZoomTtEach(const DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, Px&& px) {
  ImageT* dst = (ImageT*)ctx->dst;
  const ImageT* src = (const ImageT*)ctx->src;
  if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0 || !dst || !src || !dst->pixels || !src->pixels) return;
  if (remX < 0 || remX >= DW || remY < 0 || remY >= DH) return;
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR, flip = ctx->flags & DRW_FLAG_FLIP;
  const int64_t qx = SW / DW, rx = SW % DW, qy = SH / DH, ry = SH % DH;
  // The drawn columns k0 .. k1 - 1 and rows m0 .. m1 - 1 that lie in the target.
  const int64_t k0 = ctx->x < 0 ? -(int64_t)ctx->x : 0, m0 = ctx->y < 0 ? -(int64_t)ctx->y : 0;
  const int64_t k1 = std::min<int64_t>(ctx->w, (int64_t)dst->width - ctx->x);
  const int64_t m1 = std::min<int64_t>(ctx->h, (int64_t)dst->height - ctx->y);
  if (k0 >= k1 || m0 >= m1) return;
  const int64_t u0 = (remX + k0 * SW) / DW, accX0 = (remX + k0 * SW) % DW;
  // The source column of every drawn column, once per draw (-1 outside the
  // picture); wider draws than the table step the columns row by row.
  constexpr int kColumns = 2048;
  int32_t colAt[kColumns];
  const bool table = k1 - k0 <= kColumns;
  auto columnOf = [&](int64_t u) -> int64_t {
    const int64_t col = mirror ? (int64_t)ctx->sx + SW - 1 - u : (int64_t)ctx->sx + u;
    return col >= 0 && col < src->width ? col : -1;
  };
  if (table) {
    int64_t u = u0, accX = accX0;
    for (int64_t k = k0; k < k1; k++) {
      colAt[k - k0] = (int32_t)columnOf(u);
      u += qx;
      accX += rx;
      if (accX >= DW) accX -= DW, u++;
    }
  }
  int64_t v = (remY + m0 * SH) / DH, accY = (remY + m0 * SH) % DH;
  for (int64_t m = m0; m < m1; m++) {
    const int64_t Y = (int64_t)ctx->y + m;
    const int64_t row = flip ? (int64_t)ctx->sy + SH - 1 - v : (int64_t)ctx->sy + v;
    if (row >= 0 && row < src->height) {
      uint8_t* d = dst->pixels + (Y * dst->width + ctx->x + k0) * 4;
      const uint8_t* srow = src->pixels + row * src->width * 4;
      if (table) {
        for (int64_t k = k0; k < k1; k++, d += 4)
          if (colAt[k - k0] >= 0) px(d, srow + (ptrdiff_t)colAt[k - k0] * 4, (int)k, (int)m);
      } else {
        int64_t u = u0, accX = accX0;
        for (int64_t k = k0; k < k1; k++, d += 4) {
          const int64_t col = columnOf(u);
          if (col >= 0) px(d, srow + col * 4, (int)k, (int)m);
          u += qx;
          accX += rx;
          if (accX >= DW) accX -= DW, u++;
        }
      }
    }
    v += qy;
    accY += ry;
    if (accY >= DH) accY -= DH, v++;
  }
}
