// The pixel walk of the line primitives: both end points drawn; along the
// longer axis one pixel per step, the shorter axis advancing when an error
// sum, growing by the shorter count per pixel, reaches the longer count.
#pragma once
#include <cstddef>
#include <cstdlib>

#include "game/render/render.h"

// Calls plot(d) for every pixel of the line (x0, y0)-(x1, y1) of target t,
// in order from (x0, y0); both ends must lie inside the target.
template <class Plot>
inline void PRM_WalkLine(ImageF* t, int x0, int y0, int x1, int y1, Plot plot) {
  const int n = std::abs(x1 - x0) + 1, m = std::abs(y1 - y0) + 1;
  const ptrdiff_t stepX = x1 < x0 ? -3 : 3;
  const ptrdiff_t stepY = (y1 < y0 ? -1 : 1) * (ptrdiff_t)t->width * 3;
  uint8_t* d = t->pixels + ((ptrdiff_t)y0 * t->width + x0) * 3;
  const int longer = n >= m ? n : m, shorter = n >= m ? m : n;
  const ptrdiff_t along = n >= m ? stepX : stepY, across = n >= m ? stepY : stepX;
  int e = 0;
  for (int k = 0; k < longer; k++) {
    plot(d);
    if (k == longer - 1) break;
    e += shorter;
    if (e >= longer) {
      e -= longer;
      d += across;
    }
    d += along;
  }
}
