// The pixel walk of family BB: every drawn pixel of the rectangle gets
// op(target index, picture index). The rectangle lies inside both
// pictures. Only a key of 0..255 can match an index.
#pragma once
#include <cstdint>

#include "game/render/render.h"

inline bool DRW_BB_KeyMatches(int key) { return key >= 0 && key <= 255; }

template <class Op>
inline void DRW_BB_Walk(ImageB* dst, int x, int y, const ImageB* src, int sx, int sy, int w, int h, int key, Op op) {
  uint8_t* d = dst->indices + (size_t)y * dst->width + x;
  const uint8_t* s = src->indices + (size_t)sy * src->width + sx;
  if (!DRW_BB_KeyMatches(key)) {
    for (int j = 0; j < h; j++, d += dst->width, s += src->width)
      for (int i = 0; i < w; i++) d[i] = op(d[i], s[i]);
    return;
  }
  const uint8_t k = (uint8_t)key;
  for (int j = 0; j < h; j++, d += dst->width, s += src->width)
    for (int i = 0; i < w; i++)
      if (s[i] != k) d[i] = op(d[i], s[i]);
}
