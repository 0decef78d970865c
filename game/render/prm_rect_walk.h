// The byte walk of the rectangle primitives on 24- and 32-bit pictures: the
// three colour bytes of every pixel of an already clipped rectangle through
// one per-channel rule; byte 3 of a 32-bit pixel is left as it is.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/render/drw_fast.h"

// Every colour byte of the rectangle (x, y, w, h) of a picture of Bpp bytes
// per pixel and `width` pixels per row becomes f(d, channel), channel 0, 1, 2
// for blue, green, red.
template <int Bpp, class F>
inline void PRM_EachColourByte(uint8_t* pixels, int width, int x, int y, int w, int h, F f) {
  for (int j = 0; j < h; j++) {
    uint8_t* d = pixels + ((ptrdiff_t)(y + j) * width + x) * Bpp;
    for (int i = 0; i < w; i++, d += Bpp) {
      d[0] = f(d[0], 0);
      d[1] = f(d[1], 1);
      d[2] = f(d[2], 2);
    }
  }
}

// The same walk with a vector kernel: vec(row, w) draws the first pixels of
// each row and returns how many; f draws the rest. Without the fast paths
// it is PRM_EachColourByte.
template <int Bpp, class V, class F>
inline void PRM_EachColourByteFast(uint8_t* pixels, int width, int x, int y, int w, int h, V vec, F f) {
  if (!DRW_FastPaths()) return PRM_EachColourByte<Bpp>(pixels, width, x, y, w, h, f);
  for (int j = 0; j < h; j++) {
    uint8_t* d = pixels + ((ptrdiff_t)(y + j) * width + x) * Bpp;
    const int done = (int)vec(d, (size_t)w);
    d += (ptrdiff_t)done * Bpp;
    for (int i = done; i < w; i++, d += Bpp) {
      d[0] = f(d[0], 0);
      d[1] = f(d[1], 1);
      d[2] = f(d[2], 2);
    }
  }
}
