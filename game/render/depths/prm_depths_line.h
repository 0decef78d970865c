// The pixel walk and the colour stepper of the line primitives, for targets
// of any pixel size: both end points drawn; along the longer axis one pixel
// per step, the shorter axis advancing when an error sum, growing by the
// shorter count per pixel, reaches the longer count. A graded line's
// channel adds its whole step per pixel and one level more toward its end
// whenever its remainder sum exceeds the pixel count.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Calls plot(d) for every pixel of the line (x0, y0)-(x1, y1) of a picture
// of Bpp bytes a pixel and `width` pixels a row, in order from (x0, y0);
// both ends must lie inside the picture.
template <int Bpp, class Plot>
inline void PRM_WalkLineBytes(uint8_t* pixels, int width, int x0, int y0, int x1, int y1, Plot plot) {
  const int n = std::abs(x1 - x0) + 1, m = std::abs(y1 - y0) + 1;
  const ptrdiff_t stepX = x1 < x0 ? -Bpp : Bpp;
  const ptrdiff_t stepY = (y1 < y0 ? -1 : 1) * (ptrdiff_t)width * Bpp;
  uint8_t* d = pixels + ((ptrdiff_t)y0 * width + x0) * Bpp;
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

// One channel of a graded line over `steps` pixels.
struct PRM_LineStepper {
  int v, q, rem, sign, e, k;
  PRM_LineStepper(int from, int to, int steps) {
    const int delta = to - from;
    v = from;
    k = steps;
    q = delta / steps;
    rem = std::abs(delta) % steps;
    sign = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
    e = 0;
  }
  void Step() {
    v += q;
    e += rem;
    if (e > k) {
      e -= k;
      v += sign;
    }
  }
};

// The pixel count of a line: the longer of its two extents.
inline int PRM_LineSteps(int x0, int y0, int x1, int y1) {
  const int n = std::abs(x1 - x0) + 1, m = std::abs(y1 - y0) + 1;
  return n >= m ? n : m;
}
