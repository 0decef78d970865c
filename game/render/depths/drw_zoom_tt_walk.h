// The stepping walk of the scaled loops onto 32-bit targets from 32-bit
// pictures, and the per-draw tone rows they share.
//
// Destination pixel k of row m (counted from the context's x, y) reads
// column floor((remX + k * SW) / DW) and row floor((remY + m * SH) / DH) of
// the source rectangle (sx, sy), counted from its right edge under mirror
// and its bottom under flip. One division per draw, additions per pixel;
// pixels outside the target or the source picture are not visited.
#pragma once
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

// px(d, s, k, m) for every visited destination pixel.
template <class Px>
inline void DRW_ZoomTtEach(const DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, Px&& px) {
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
        if (X >= 0 && X < dst->width && col >= 0 && col < src->width) px(d + X * 4, srow + col * 4, k, m);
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
