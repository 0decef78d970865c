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

int ClipTwo(int* dx, int* dy, int targetW, int targetH, int* s1x, int* s1y, int source1W, int source1H, int* w1,
            int* h1, int* s2x, int* s2y, int source2W, int source2H, int* w2, int* h2, const ClipArea* clip) {
  ClipArea c = Limit(clip, targetW, targetH);
  // One axis: the target side cuts both blocks alike, then each source
  // cuts only its own block (a negative start does not move the target).
  auto axis = [](int64_t& d, int64_t lo, int64_t hi, int64_t& a, int64_t& wa, int64_t sizeA, int64_t& b, int64_t& wb,
                 int64_t sizeB) {
    if (d > hi || d + wa < lo || d + wb < lo) return false;
    if (d < lo) {
      wa -= lo - d, wb -= lo - d, a += lo - d, b += lo - d;
      d = lo;
    }
    if (d + wa > hi) wa = hi - d;
    if (d + wb > hi) wb = hi - d;
    if (a > sizeA || a + wa < 0 || b > sizeB || b + wb < 0) return false;
    if (a < 0) wa += a, a = 0;
    if (a + wa > sizeA) wa = sizeA - a;
    if (b < 0) wb += b, b = 0;
    if (b + wb > sizeB) wb = sizeB - b;
    return true;
  };
  int64_t x = *dx, y = *dy, ax = *s1x, ay = *s1y, aw = *w1, ah = *h1, bx = *s2x, by = *s2y, bw = *w2, bh = *h2;
  if (!axis(x, c.left, c.right, ax, aw, source1W, bx, bw, source2W)) return 0;
  if (!axis(y, c.top, c.bottom, ay, ah, source1H, by, bh, source2H)) return 0;
  if (aw == 0 || ah == 0 || bw == 0 || bh == 0) return 0;
  *dx = (int)x, *dy = (int)y, *s1x = (int)ax, *s1y = (int)ay, *w1 = (int)aw, *h1 = (int)ah;
  *s2x = (int)bx, *s2y = (int)by, *w2 = (int)bw, *h2 = (int)bh;
  return 1;
}

int ClipZoom(int* sx, int* sy, int* sw, int* sh, int* dx, int* dy, int* dw, int* dh, int* remX, int* remY,
             int targetW, int targetH, int sourceW, int sourceH, const ClipArea* clip) {
  ClipArea c = Limit(clip, targetW, targetH);
  int64_t s[2] = {*sx, *sy}, sn[2] = {*sw, *sh}, d[2] = {*dx, *dy}, dn[2] = {*dw, *dh}, rem[2] = {0, 0};
  const int64_t lo[2] = {c.left, c.top}, hi[2] = {c.right, c.bottom}, size[2] = {sourceW, sourceH};
  for (int k = 0; k < 2; k++)
    if (d[k] > hi[k] || d[k] + dn[k] < lo[k]) return 0;
  // The target cuts: the source shrinks in proportion; the left (top) cut
  // leaves the stepper's start remainder.
  for (int k = 0; k < 2; k++) {
    const int64_t d0 = d[k], dn0 = dn[k], sn0 = sn[k];
    if (d[k] < lo[k]) {
      int64_t cut = (lo[k] - d[k]) * sn[k];
      sn[k] -= cut / dn[k];
      s[k] += cut / dn[k];
      rem[k] = cut % dn[k];
      dn[k] -= lo[k] - d[k];
      d[k] = lo[k];
    }
    if (d0 + dn0 > hi[k]) {
      sn[k] -= (d0 + dn0 - hi[k]) * sn0 / dn0;
      dn[k] -= d0 + dn0 - hi[k];
    }
  }
  // The source overhangs, scaled back onto the target. A size that is
  // empty or negative by now leaves nothing to draw.
  for (int k = 0; k < 2; k++) {
    if (sn[k] <= 0 || dn[k] <= 0) return 0;
    if (s[k] < 0) {
      d[k] -= dn[k] * s[k] / sn[k];
      dn[k] = (s[k] + sn[k]) * dn[k] / sn[k];
      sn[k] = s[k] + sn[k];
      s[k] = 0;
    }
    if (sn[k] <= 0) return 0;
    if (s[k] + sn[k] > size[k]) {
      dn[k] -= (s[k] + sn[k] - size[k]) * dn[k] / sn[k];
      sn[k] = size[k] - s[k];
    }
  }
  if (sn[0] <= 0 || sn[1] <= 0 || dn[0] <= 0 || dn[1] <= 0) return 0;
  *sx = (int)s[0], *sy = (int)s[1], *sw = (int)sn[0], *sh = (int)sn[1];
  *dx = (int)d[0], *dy = (int)d[1], *dw = (int)dn[0], *dh = (int)dn[1];
  *remX = (int)rem[0], *remY = (int)rem[1];
  return 1;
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
