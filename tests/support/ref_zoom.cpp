// Reference model of the zoom families.
#include "tests/support/ref_zoom.h"

#include <algorithm>
#include <functional>

#include "tests/support/ref_ft.h"
#include "tests/support/ref_model.h"

namespace ref {

namespace {

// Scales a source rectangle onto a target rectangle, taking one source pixel for each target
// pixel. DrawZoom and DrawZoomB first settle mode and level, and for key -3 in the copying modes
// ask Doubling whether the clipped draw is exactly twice the source. If so, Smooth writes the
// block; otherwise Walk visits the drawable pixels and calls back with source position and pattern
// position. DrawZoomB differs in taking its colours from a palette prepared before either path
// runs.
struct Geometry {
  int L, T, R, B;
  int X0, Y0;  // first drawn pixel (the pattern anchor)
  bool any;
};

// The drawn area and whether the draw is an exact doubling after clipping
// (the clipper's own cut of the source rectangle decides it).
bool Doubling(const Pic& dst, int picW, int picH, const ZoomBlit& b, int* csx, int* csy, int* csw, int* csh,
              int* cx, int* cy) {
  int sx = b.sx, sy = b.sy, sw = b.sw, sh = b.sh, x = b.x, y = b.y, w = b.w, h = b.h, rx = 0, ry = 0;
  // Moves the rectangle into the coordinates of the mirrored view, which Smooth's get expects: sx
  // = 10 and sw = 30 in a picture 100 wide give 60.
  if (b.flags & 0x10) sx = picW - sx - sw;
  if (b.flags & 0x20) sy = picH - sy - sh;
  // With DRW_NO_CLIP nothing is cut, and Smooth does not test bounds itself, so such a rectangle
  // must already lie in the target.
  if (b.clip != DRW_NO_CLIP && !ClipZoom(&sx, &sy, &sw, &sh, &x, &y, &w, &h, &rx, &ry, dst.w, dst.h, picW, picH,
                                         b.clip))
    return false;
  *csx = sx, *csy = sy, *csw = sw, *csh = sh, *cx = x, *cy = y;
  // Tested after the cut, because clipping can change the ratio of the two sizes.
  return w == 2 * sw && h == 2 * sh;
}

// Calls px(d, srcCol, srcRow, c, r) for every drawn target pixel, (c, r)
// counted from the first drawn pixel.
int Walk(Pic& dst, int picW, int picH, const ZoomBlit& b,
         const std::function<void(uint8_t*, int, int, int, int)>& px) {
  if (b.w <= 0 || b.h <= 0 || b.sw <= 0 || b.sh <= 0) return 1;
  ClipArea c = b.clip == DRW_NO_CLIP ? ClipArea{0, 0, dst.w, dst.h} : (b.clip ? *b.clip : ClipArea{0, 0, 640, 480});
  int L = std::max(c.left, 0), T = std::max(c.top, 0), R = std::min(c.right, dst.w), B = std::min(c.bottom, dst.h);
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  int X0 = -1, Y0 = -1;
  // Finds the first column that is both inside the clip and backed by a picture column. Columns
  // and rows are independent, so two separate scans are enough to fix the pattern's origin.
  for (int k = 0; k < b.w; k++) {
    int X = b.x + k, u = k * b.sw / b.w, col = mirror ? b.sx + b.sw - 1 - u : b.sx + u;
    if (X >= L && X < R && col >= 0 && col < picW) {
      X0 = X;
      break;
    }
  }
  for (int j = 0; j < b.h; j++) {
    int Y = b.y + j, v = j * b.sh / b.h, row = flip ? b.sy + b.sh - 1 - v : b.sy + v;
    if (Y >= T && Y < B && row >= 0 && row < picH) {
      Y0 = Y;
      break;
    }
  }
  // With no drawable column or row there is nothing to visit, yet the result is still 1.
  if (X0 < 0 || Y0 < 0) return 1;
  for (int j = 0; j < b.h; j++)
    for (int k = 0; k < b.w; k++) {
      int X = b.x + k, Y = b.y + j;
      if (X < L || X >= R || Y < T || Y >= B) continue;
      // Truncation repeats the earlier source pixels: 3 source columns over 5 target columns read
      // 0, 0, 1, 1, 2.
      int u = k * b.sw / b.w, v = j * b.sh / b.h;
      int col = mirror ? b.sx + b.sw - 1 - u : b.sx + u;
      int row = flip ? b.sy + b.sh - 1 - v : b.sy + v;
      if (col < 0 || col >= picW || row < 0 || row >= picH) continue;
      px(dst.At(X, Y), col, row, X - X0, Y - Y0);
    }
  return 1;
}

bool DitherOn(int level, int c, int r) {
  static const int kOrder[4][4] = {{11, 3, 9, 1}, {7, 15, 5, 13}, {10, 2, 12, 4}, {6, 14, 8, 16}};
  // Level 160 gives 10, so the cells numbered 1 to 10 draw. Levels below 16 draw none, and 255
  // leaves out only the cell numbered 16.
  return level / 16 >= kOrder[r % 4][c % 4];
}

// The key -3 smoothing of an exact doubling over the clipped rectangle;
// get(x, y) gives the colour of the mirrored and flipped view.
void Smooth(Pic& dst, int dx, int dy, int sx, int sy, int sw, int sh, int picW,
            const std::function<const uint8_t*(int, int)>& get, const int* tone, bool toned) {
  // Each term is divided before the sum, so four quarters stay within a byte; a flat area of 255
  // comes out as 4 * 63 = 252.
  auto q = [](int v) { return v / 4; };
  // The first and last source rows have no neighbour above or below, so their doubled target rows
  // are left untouched.
  for (int j = 1; j < sh - 1; j++)
    for (int i = 0; i < sw; i++) {
      int x = sx + i, y = sy + j;
      const uint8_t *C = get(x, y), *U = get(x, y - 1), *D = get(x, y + 1);
      // At the left edge the neighbour is the last pixel of the row above, and at the right edge
      // the first pixel of the row below, as in a linear walk through the view.
      const uint8_t* Lp = x > 0 ? get(x - 1, y) : get(picW - 1, y - 1);
      const uint8_t* Rp = x < picW - 1 ? get(x + 1, y) : get(0, y + 1);
      for (int k = 0; k < 3; k++) {
        int v[4] = {q(U[k]) + 2 * q(C[k]) + q(Lp[k]), q(U[k]) + 2 * q(C[k]) + q(Rp[k]),
                    q(Lp[k]) + 2 * q(C[k]) + q(D[k]), q(Rp[k]) + 2 * q(C[k]) + q(D[k])};
        for (int n = 0; n < 4; n++) {
          int out = toned ? Tone(tone[k], v[n]) : v[n];
          // The low bit of n picks the column and the high bit the row of the 2 x 2 block, so v[0]
          // is the upper left pixel and v[3] the lower right.
          dst.At(dx + 2 * i + (n & 1), dy + 2 * j + (n >> 1))[k] = (uint8_t)out;
        }
      }
    }
}

}  // namespace

int DrawZoom(Pic& dst, const Pic& src, const ZoomBlit& b) {
  const bool premul = src.bpp == 4;
  int mode = (int)b.mode, level = (int)b.level;
  if (b.w <= 0 || b.h <= 0 || b.sw <= 0 || b.sh <= 0) return 1;
  // Mode 11 is left out of this test, so at level 0 it still draws.
  if ((mode == 10 || mode == 12) && level == 0) return 1;
  switch (mode) {
    case 1: case 3: case 4: case 8: break;
    case 10: case 11: if (level >= 256) mode = 0; break;
    case 12: if (level > 255) mode = 0; break;
    // Modes without a rule here, 2 among them, draw as Copy.
    default: mode = 0; break;
  }
  const int tone[3] = {std::clamp(b.toneB, 0, 255), std::clamp(b.toneG, 0, 255), std::clamp(b.toneR, 0, 255)};
  const bool toned = !(tone[0] == 128 && tone[1] == 128 && tone[2] == 128);
  // A black tone turns each source byte into 0, so adding or subtracting it would change nothing.
  if ((mode == 1 || mode == 3) && tone[0] == 0 && tone[1] == 0 && tone[2] == 0) return 1;
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  auto view = [&](int x, int y) { return src.At(mirror ? src.w - 1 - x : x, flip ? src.h - 1 - y : y); };

  if (!premul && mode == 0 && b.key == -3) {
    int sx, sy, sw, sh, x, y;
    // When the draw is not an exact doubling, key -3 goes on to Walk, where it matches no colour
    // and each pixel is drawn.
    if (Doubling(dst, src.w, src.h, b, &sx, &sy, &sw, &sh, &x, &y)) {
      Smooth(dst, x, y, sx, sy, sw, sh, src.w, view, tone, toned);
      return 1;
    }
  }
  const bool colourKey = b.key >= 0;
  return Walk(dst, src.w, src.h, b, [&](uint8_t* d, int col, int row, int c, int r) {
    const uint8_t* s = src.At(col, row);
    int low24 = s[0] | (s[1] << 8) | (s[2] << 16);
    // Only a 32-bit source in Copy blends by its own alpha; under the other modes key -2 has no
    // effect.
    if (mode == 0 && premul && b.key == -2) {
      PixelPremul(0, 0, s, tone, toned, d);
      return;
    }
    if (colourKey && low24 == b.key) return;
    if (mode == 12 && !DitherOn(level, c, r)) return;
    PixelPlain(mode, level, s, tone, d);
  });
}

int DrawZoomB(Pic& dst, const PicB& src, const ZoomBlit& b) {
  int mode = (int)b.mode, level = (int)b.level;
  if (b.w <= 0 || b.h <= 0 || b.sw <= 0 || b.sh <= 0) return 1;
  if ((mode == 10 || mode == 12) && level == 0) return 1;
  // Must come before WorkingPalette, so that a full level gets the palette of a plain copy.
  if ((mode == 10 || mode == 12) && level >= 256) mode = 0;
  const int R = std::clamp(b.toneR, 0, 255), G = std::clamp(b.toneG, 0, 255), B = std::clamp(b.toneB, 0, 255);
  uint32_t pal[256];
  WorkingPalette(pal, src.pal, mode, level, R, G, B);
  const Pic& ix = src.idx;
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  // Reads the palette word as bytes in memory order, which puts blue first only on a little-endian
  // machine.
  auto colour = [&](int col, int row) { return reinterpret_cast<const uint8_t*>(&pal[*ix.At(col, row)]); };
  // Every mode that ends in the default rule below can be smoothed, so 8 and 11 are included.
  if (mode != 1 && mode != 3 && mode != 4 && mode != 10 && mode != 12 && b.key == -3) {
    int sx, sy, sw, sh, x, y;
    if (Doubling(dst, ix.w, ix.h, b, &sx, &sy, &sw, &sh, &x, &y)) {
      // The palette was prepared with the tones, so Smooth is told not to apply any.
      const int neutral[3] = {128, 128, 128};
      Smooth(dst, x, y, sx, sy, sw, sh, ix.w,
             [&](int vx, int vy) { return colour(mirror ? ix.w - 1 - vx : vx, flip ? ix.h - 1 - vy : vy); },
             neutral, false);
      return 1;
    }
  }
  return Walk(dst, ix.w, ix.h, b, [&](uint8_t* d, int col, int row, int c, int r) {
    int index = *ix.At(col, row);
    // An index is 0 to 255, so a negative key excludes nothing.
    if (index == b.key) return;
    if (mode == 12 && !DitherOn(level, c, r)) return;
    const uint8_t* s = colour(col, row);
    for (int i = 0; i < 3; i++) {
      int C = s[i], D = d[i], out;
      switch (mode) {
        case 1: out = SatAdd(C, D); break;
        case 3: out = ClampLow(D, C); break;
        case 4: out = Tone(C, D); break;
        // C is added unscaled because WorkingPalette was given the level; only the target still
        // needs its share.
        case 10: out = C + AlphaMul(256 - level, D); break;
        default: out = C; break;
      }
      d[i] = (uint8_t)out;
    }
  });
}

}  // namespace ref
