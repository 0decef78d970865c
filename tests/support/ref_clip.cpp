// Reference model: clipping by brute force over the pixels of a block,
// and the edge walk written as the prose tells it.
#include <algorithm>
#include <cstdlib>

#include "tests/support/ref_model.h"

namespace ref {

ClipArea Limit(const ClipArea* clip, int targetW, int targetH) {
  ClipArea c = clip ? *clip : ClipArea{0, 0, 640, 480};
  return {std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, targetW), std::min(c.bottom, targetH)};
}

Block ClipBlock(int dx, int dy, int targetW, int targetH, int sx, int sy, int sourceW, int sourceH, int w, int h,
                const ClipArea* clip) {
  ClipArea c = Limit(clip, targetW, targetH);
  Block b = {false, 0, 0, 0, 0, 0, 0};
  int minJ = w, maxJ = -1, minI = h, maxI = -1;
  for (int i = 0; i < h; i++)
    for (int j = 0; j < w; j++) {
      int tx = dx + j, ty = dy + i, ux = sx + j, uy = sy + i;
      bool in = tx >= c.left && tx < c.right && ty >= c.top && ty < c.bottom && ux >= 0 && ux < sourceW && uy >= 0 &&
                uy < sourceH;
      if (!in) continue;
      minJ = std::min(minJ, j);
      maxJ = std::max(maxJ, j);
      minI = std::min(minI, i);
      maxI = std::max(maxI, i);
    }
  if (maxJ < 0) return b;
  return {true, dx + minJ, dy + minI, sx + minJ, sy + minI, maxJ - minJ + 1, maxI - minI + 1};
}

Block ClipFill(int x, int y, int w, int h, int targetW, int targetH, const ClipArea* clip) {
  return ClipBlock(x, y, targetW, targetH, x, y, 1 << 30, 1 << 30, w, h, clip);
}

std::vector<EdgePoint> EdgePoints(int xEnd, int yEnd, int xStart, int yStart) {
  std::vector<EdgePoint> out;
  int DX = std::abs(xEnd - xStart), DY = std::abs(yEnd - yStart);
  int stepX = xEnd < xStart ? -1 : 1, stepY = yEnd < yStart ? -1 : 1;
  int x = xStart, y = yStart, error = 0;
  if (DX < DY) {
    // Steep: one step per row; the column follows the error term.
    for (int n = 0; n < DY; n++) {
      out.push_back({x, y});
      y += stepY;
      error += DX;
      if (error >= DY) {
        x += stepX;
        error -= DY;
      }
    }
  } else {
    // Shallow: one step per column; every column crossed is stored.
    for (int n = 0; n < DX; n++) {
      out.push_back({x, y});
      error += DY;
      x += stepX;
      if (error >= DX) {
        y += stepY;
        error -= DX;
      }
    }
  }
  return out;
}

}  // namespace ref
