// Reference model of family FT: every pixel by its formula, the walk by
// coordinates.
#include "tests/support/ref_ft.h"
#include "tests/support/ref_trans.h"

#include <algorithm>

namespace ref {

// The generator steps once for the alpha and once for each colour channel, whichever values are
// kept, so the sequence depends on the seed and pixel order alone.
Pic MakePicT(int w, int h, uint32_t seed, uint32_t keyColour) {
  Pic p = MakePic(w, h, 4, seed);
  static const int kAlphas[] = {0, 1, 128, 254, 255};
  uint32_t s = seed * 747796405u + 2891336453u;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* q = p.At(x, y);
      int i = y * w + x;
      s = s * 1103515245u + 12345u;
      int a = (i % 8 < 5) ? kAlphas[(i + y) % 5] : (int)((s >> 16) & 255);
      q[3] = (uint8_t)a;
      for (int c = 0; c < 3; c++) {
        s = s * 1103515245u + 12345u;
        int v = (int)((s >> 16) & 255);
        // Scaling by a / 255 keeps the channel at or below the alpha. Pixels with i % 7 == 6 keep
        // the raw value.
        q[c] = (uint8_t)(i % 7 == 6 ? v : v * a / 255);
      }
      // This overwrite comes after the generator has moved on, so a different keyColour leaves the
      // other pixels unchanged.
      if (x == 3) {
        q[0] = (uint8_t)keyColour;
        q[1] = (uint8_t)(keyColour >> 8);
        q[2] = (uint8_t)(keyColour >> 16);
        q[3] = 255;
      }
    }
  return p;
}

namespace {

void Bounds(const ClipArea* clip, int tw, int th, int& L, int& T, int& R, int& B) {
  ClipArea c = clip == DRW_NO_CLIP ? ClipArea{0, 0, tw, th} : (clip ? *clip : ClipArea{0, 0, 640, 480});
  L = std::max(c.left, 0);
  T = std::max(c.top, 0);
  R = std::min(c.right, tw);
  B = std::min(c.bottom, th);
}

// Whether cell (c, r) of the drawn area is drawn at dither level 1..255:
// the cell's number in the order of the patterns.
bool DitherOn(int level, int c, int r) {
  static const int kOrder[4][4] = {{11, 3, 9, 1}, {7, 15, 5, 13}, {10, 2, 12, 4}, {6, 14, 8, 16}};
  return level / 16 >= kOrder[r % 4][c % 4];
}

}  // namespace

// Clipping comes first and alone returns 0 here; level and tone shortcuts return 1 even when they
// draw nothing.
int DrawFT(Pic& dst, const Pic& src, const Blit& b) {
  // Hook: the blinds are modelled with the transition modes (ref_trans.h).
  if (b.mode >= 29 && b.mode <= 34) return DrawBlindFT(dst, src, b);
  int L, T, R, B;
  Bounds(b.clip, dst.w, dst.h, L, T, R, B);
  int c0 = std::max({0, L - b.x, -b.sx});
  int c1 = std::min({b.w, R - b.x, src.w - b.sx});
  int r0 = std::max({0, T - b.y, -b.sy});
  int r1 = std::min({b.h, B - b.y, src.h - b.sy});
  if (c1 <= c0 || r1 <= r0) return 0;
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  const int X0 = b.x + c0, Y0 = b.y + r0, W = c1 - c0, H = r1 - r0;
  const int sx0 = b.sx + c0, sy0 = b.sy + r0;

  int mode = (int)b.mode, level = (int)b.level;
  if ((mode == 10 || mode == 12) && level == 0) return 1;
  // Modes without a case become a copy, as do the level modes once the level reaches 256. Only the
  // scatter level is capped instead.
  switch (mode) {
    case 1: case 2: case 3: case 4: case 8: break;
    case 10: case 11: if (level >= 256) mode = 0; break;
    case 12: case 13: if (level >= 256) mode = 0; break;
    case 15: if (level == 0) mode = 0; if (level > 255) level = 255; break;
    default: mode = 0; break;
  }
  auto level255 = [](int t) { return std::clamp(t, 0, 255); };
  // The tones are stored blue, green, red to match the byte order of the pixels, so one index
  // serves both.
  const int tone[3] = {level255(b.toneB), level255(b.toneG), level255(b.toneR)};
  const bool toned = !(tone[2] == 128 && tone[1] == 128 && tone[0] == 128);
  if ((mode == 1 || mode == 2 || mode == 3) && tone[0] == 0 && tone[1] == 0 && tone[2] == 0) return 1;
  if ((mode == 10 || mode == 12 || mode == 13) && level == 0) return 1;

  auto solid = [](int t) { return t == 0 || t == 255; };
  // A tone of 0 or 255 makes the channel constant, so no source is read. Key -1 is required,
  // because other keys need the pixel to decide whether it is drawn. Tones 255, 0, 0 fill with
  // pure red.
  if (mode == 0 && b.key == -1 && solid(tone[0]) && solid(tone[1]) && solid(tone[2])) {
    for (int r = 0; r < H; r++)
      for (int c = 0; c < W; c++) {
        // The fill stops at 640 by 480 even when target and clip reach further.
        if (X0 + c >= 640 || Y0 + r >= 480) continue;
        uint8_t* d = dst.At(X0 + c, Y0 + r);
        d[0] = (uint8_t)tone[0];
        d[1] = (uint8_t)tone[1];
        d[2] = (uint8_t)tone[2];
      }
    return 1;
  }

  const bool alphaKey = b.key == -2, colourKey = b.key != -1 && b.key != -2;
  const int npix = src.w * src.h;
  int m = 0;
  for (int r = 0; r < H; r++)
    for (int c = 0; c < W; c++) {
      int rc = mirror ? src.w - 1 - (sx0 + c) : sx0 + c;
      int rr = flip ? src.h - 1 - (sy0 + r) : sy0 + r;
      const uint8_t* s = src.At(rc, rr);
      // The key is compared with the three colour bytes; the alpha byte plays no part.
      int low24 = s[0] | (s[1] << 8) | (s[2] << 16);
      if (colourKey && low24 == b.key) continue;
      if (mode == 12 && !DitherOn(level, c, r)) continue;
      // Level 1 to 255 becomes mask step 0 to 63, and the 64 by 64 mask repeats from the drawn
      // area's corner.
      if (mode == 13 && !DissolveMask(level / 4, r % 64, c % 64)) continue;
      if (mode == 15) {
        int p = rr * src.w + rc;
        int pn = mirror ? p - 1 : p + 1;
        // Offset 2 is the red byte of the next pixel in reading direction. Positions are linear,
        // so a row's end runs into the adjacent row, and outside the picture the value is 0.
        int rnext = (pn >= 0 && pn < npix) ? src.px[(size_t)pn * 4 + 2] : 0;
        int m0 = m;
        // A transparent pixel draws nothing but still moves m, which shifts the scatter of the
        // pixels after it.
        if (alphaKey && s[3] == 0) {
          m = (m0 + 1 + rnext + c + r) & 255;
          continue;
        }
        int dx = ScatterOffset(level, m);
        m = (m + 1) & 255;
        int dy = ScatterOffset(level, m);
        int X = X0 + c + dx, Y = Y0 + r + dy;
        // A scattered pixel is tested against the target's edges, not against the clip area.
        if (X >= 0 && X < dst.w && Y >= 0 && Y < dst.h) {
          uint8_t* d = dst.At(X, Y);
          if (alphaKey && s[3] != 255) {
            PixelPremul(15, level, s, tone, toned, d);
          } else {
            for (int k = 0; k < 3; k++)
              d[k] = (uint8_t)(AlphaMul(256 - level, Tone(tone[k], s[k])) + AlphaMul(level, d[k]));
          }
        }
        // The next index starts from m0, not from the m moved above. A colour key steps by 1 or 2;
        // otherwise the neighbour's red and the position are mixed in.
        m = colourKey ? (m0 + (toned ? 1 : 2)) & 255 : (m0 + 2 + rnext + c + r) & 255;
        continue;
      }
      uint8_t* d = dst.At(X0 + c, Y0 + r);
      if (alphaKey)
        PixelPremul(mode, level, s, tone, toned, d);
      else
        PixelPlain(mode, level, s, tone, d);
    }
  return 1;
}

}  // namespace ref
