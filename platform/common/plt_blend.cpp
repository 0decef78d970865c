// A constant premultiplied colour blended over an area, and rectangle
// copies between bitmaps of any depth into 24 or 32 bits.
#include <algorithm>
#include <cstring>
#include <vector>
#include "platform/common/plt_bitmap_rec.h"
#include "platform/plt_font.h"

namespace {
// Clips the area to 0..width x 0..height; false when nothing is left.
bool plt_Clip(int* x, int* y, int* w, int* h, int width, int height) {
  // A negative origin moves to 0 and the size shrinks with it: x = -5, w = 20 in a width of 10
  // gives x = 0, w = 10.
  int x0 = std::max(*x, 0), y0 = std::max(*y, 0);
  // Summed in 64 bits, since origin plus size may not fit an int.
  long long x1 = std::min((long long)*x + *w, (long long)width), y1 = std::min((long long)*y + *h, (long long)height);
  // A zero or negative size ends here too, with the caller's four values untouched.
  if (x1 <= x0 || y1 <= y0) return false;
  *x = x0;
  *y = y0;
  *w = (int)(x1 - x0);
  *h = (int)(y1 - y0);
  return true;
}
}  // namespace

int PLT_AlphaBlendColor(PltBitmap picture, int x, int y, int w, int h, uint8_t b, uint8_t g, uint8_t r,
                        uint8_t a) {
  if (!picture || !picture->info.bits) return 0;
  const PltBitmapInfo& bi = picture->info;
  if (bi.bitsPerPixel != 24 && bi.bitsPerPixel != 32) return 0;
  // An area wholly outside the picture is a success with nothing to draw, unlike the 0 for an
  // unusable bitmap.
  if (!plt_Clip(&x, &y, &w, &h, bi.width, bi.height)) return 1;
  // old x (255 - a) / 255 for every byte value, once per call.
  uint8_t keep[256];
  // Rounded down: with a = 128 an old byte of 200 keeps 200 * 127 / 255 = 99, and the colour byte
  // is then added to it.
  for (int v = 0; v < 256; ++v) keep[v] = (uint8_t)(v * (255 - a) / 255);
  const int step = bi.bitsPerPixel / 8;
  const uint8_t add[3] = {b, g, r};
  for (int row = y; row < y + h; ++row) {
    uint8_t* p = const_cast<uint8_t*>(plt_BitmapRow(picture, row)) + (size_t)x * step;
    for (int i = 0; i < w; ++i, p += step)
      for (int c = 0; c < 3; ++c) p[c] = (uint8_t)std::min(255, add[c] + keep[p[c]]);
  }
  return 1;
}

int PLT_CopyBitmapRect(PltBitmap dst, int dx, int dy, int w, int h, PltBitmap src, int sx, int sy) {
  if (!dst || !src || !dst->info.bits || !src->info.bits || w <= 0 || h <= 0) return 0;
  const PltBitmapInfo& di = dst->info;
  const PltBitmapInfo& si = src->info;
  const bool same = di.bitsPerPixel == si.bitsPerPixel;
  // Equal depths are copied raw, so 8 and 16 bits are accepted as a destination only from a source
  // of the same depth.
  if (!same && di.bitsPerPixel != 24 && di.bitsPerPixel != 32) return 0;
  // Clip against the source, then the destination, moving both origins.
  int x0 = std::max({0, -sx, -dx}), y0 = std::max({0, -sy, -dy});
  // x0 and x1 are offsets within the requested rectangle, not positions in either bitmap: sx = -3,
  // dx = 2, w = 10 gives x0 = 3, so the copy starts at source column 0 and destination column 5.
  long long x1 = std::min({(long long)w, (long long)si.width - sx, (long long)di.width - dx});
  long long y1 = std::min({(long long)h, (long long)si.height - sy, (long long)di.height - dy});
  if (x1 <= x0 || y1 <= y0) return 1;
  const int cw = (int)(x1 - x0);
  const int dstep = di.bitsPerPixel / 8;
  std::vector<uint8_t> bgr;
  if (!same) bgr.resize((size_t)cw * 3);
  for (int row = y0; row < y1; ++row) {
    uint8_t* d = const_cast<uint8_t*>(plt_BitmapRow(dst, dy + row)) + (size_t)(dx + x0) * di.bitsPerPixel / 8;
    if (same) {
      const uint8_t* s = plt_BitmapRow(src, sy + row) + (size_t)(sx + x0) * si.bitsPerPixel / 8;
      // The two spans may overlap when src and dst are the same bitmap. For 8 bits this moves
      // indices only; the colour table of dst stays as it is.
      memmove(d, s, (size_t)cw * si.bitsPerPixel / 8);
      continue;
    }
    plt_RowToBgr(src, sy + row, sx + x0, cw, bgr.data());
    // Three bytes per pixel are written, so the fourth byte of a 32-bit destination keeps its
    // value.
    for (int i = 0; i < cw; ++i) memcpy(d + (size_t)i * dstep, &bgr[(size_t)i * 3], 3);
  }
  return 1;
}
