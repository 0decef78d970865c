// Reference model of the scaled family of 32-bit pictures onto 32-bit
// targets: every target pixel of the destination rectangle by its formula,
// the sample by its closed form, the doubling's choice and its smoothing
// from the clip's cuts.
#include <algorithm>

#include "tests/support/ref_zoom.h"

namespace ref {

namespace {

uint32_t WordAt(const uint8_t* s) {
  return (uint32_t)s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16) | ((uint32_t)s[3] << 24);
}

// The loop a mode and level come to (-1: nothing drawn).
int LoopOf(int mode, int level) {
  // Levels 0 and 256 are settled first: 0 draws nothing and 256 is a plain copy. Mode 11 has no
  // such exit at 0, so it still draws there, as full grey.
  if ((mode == 10 || mode == 12) && level == 0) return -1;
  if ((mode == 10 || mode == 12) && level == 256) return 0;
  switch (mode) {
    case 1: case 3: case 4: case 8: return mode;
    case 10: case 11: return level >= 256 ? 0 : mode;
    case 12: return level > 255 ? 0 : 12;
    default: return 0;
  }
}

}  // namespace

int DrawZoomTT(Pic& dst, const Pic& src, const ZoomBlit& b) {
  // Only an empty picture gives 0; the later early exits return 1 although no pixel is written.
  if (dst.px.empty() || src.px.empty()) return 0;
  if (b.w <= 0 || b.h <= 0 || b.sw <= 0 || b.sh <= 0) return 1;
  const int loop = LoopOf((int)b.mode, (int)b.level);
  if (loop < 0) return 1;
  const int L = std::min<int>((int)b.level, 256);
  // Kept in blue, green, red order so that tone[k] matches byte k of a pixel.
  const int tone[3] = {std::clamp(b.toneB, 0, 255), std::clamp(b.toneG, 0, 255), std::clamp(b.toneR, 0, 255)};
  const bool toned = !(tone[0] == 128 && tone[1] == 128 && tone[2] == 128);
  if ((loop == 1 || loop == 3) && tone[0] == 0 && tone[1] == 0 && tone[2] == 0) return 1;
  // DRW_NO_CLIP is recognised by its address before the pointer could be read. A null clip is a
  // different case and means 640 x 480.
  const bool noClip = b.clip == DRW_NO_CLIP;
  ClipArea c = noClip ? ClipArea{0, 0, dst.w, dst.h} : (b.clip ? *b.clip : ClipArea{0, 0, 640, 480});
  const int cl = std::max(c.left, 0), ct = std::max(c.top, 0), cr = std::min(c.right, dst.w),
            cb = std::min(c.bottom, dst.h);
  if (cr <= cl || cb <= ct) return 1;
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  // Cuts of the clip on each side (the source rectangle lies in the picture
  // wherever a test looks at the doubling or the pattern's anchor).
  const int cutL = noClip ? 0 : std::max(0, cl - b.x), cutT = noClip ? 0 : std::max(0, ct - b.y);
  // With x 600, w 100 and a clip ending at 640, cutR is 60. Without a clip the cuts stay 0 even
  // where the rectangle hangs over the target's edge.
  const int cutR = noClip ? 0 : std::max(0, b.x + b.w - cr), cutB = noClip ? 0 : std::max(0, b.y + b.h - cb);
  const int X0 = b.x + cutL, Y0 = b.y + cutT;  // the dither pattern's anchor
  // Each source pixel covers two target pixels, so an odd cut would split one and turns smoothing
  // off. Key -3 then acts as an ordinary colour key, 0xFFFFFFFD.
  const bool smooth = loop == 0 && b.key == -3 && b.w == 2 * b.sw && b.h == 2 * b.sh && cutL % 2 == 0 &&
                      cutT % 2 == 0 && cutR % 2 == 0 && cutB % 2 == 0;
  // The smoothed rows skip the clipped rectangle's first and last source row.
  const int firstRow = cutT / 2, lastRow = b.sh - cutB / 2 - 1;
  static const uint8_t kZero[4] = {0, 0, 0, 0};
  // Word i of the picture's memory as mirror and flip show it.
  auto viewWord = [&](long i) -> const uint8_t* {
    // The index runs through memory, not along one row: in a picture 100 wide, the left neighbour
    // of word 200 is word 199, the last of the row above. Only indexes outside the whole picture
    // read as zero.
    if (i < 0 || i >= (long)src.w * src.h) return kZero;
    int vx = (int)(i % src.w), vy = (int)(i / src.w);
    return src.At(mirror ? src.w - 1 - vx : vx, flip ? src.h - 1 - vy : vy);
  };

  for (int J = 0; J < b.h; J++)
    for (int K = 0; K < b.w; K++) {
      const int X = b.x + K, Y = b.y + J;
      if (X < cl || X >= cr || Y < ct || Y >= cb) continue;
      // Widened before multiplying, and the division floors: 3 source pixels over 5 target pixels
      // give 0, 0, 1, 1, 2.
      const int u = (int)((long)K * b.sw / b.w), v = (int)((long)J * b.sh / b.h);
      const int col = mirror ? b.sx + b.sw - 1 - u : b.sx + u;
      const int row = flip ? b.sy + b.sh - 1 - v : b.sy + v;
      if (col < 0 || col >= src.w || row < 0 || row >= src.h) continue;
      uint8_t* d = dst.At(X, Y);
      const uint8_t* s = src.At(col, row);
      if (smooth) {
        // With sh 10, cutT 4 and cutB 6, rows 2 and 6 keep the target's old pixels and rows 3 to 5
        // are smoothed.
        if (v == firstRow || v == lastRow) continue;
        // Converted to view coordinates because viewWord mirrors again; i - 1 is then the left
        // neighbour as shown on the target.
        const int vx = mirror ? src.w - 1 - col : col, vy = flip ? src.h - 1 - row : row;
        const long i = (long)vy * src.w + vx;
        const uint8_t *C = viewWord(i), *Lw = viewWord(i - 1), *Rw = viewWord(i + 1), *U = viewWord(i - src.w),
                      *N = viewWord(i + src.w);
        const bool right = K % 2 == 1, lower = J % 2 == 1;
        for (int k = 0; k < 4; k++) {
          // Half the centre plus a quarter each of one vertical and one horizontal neighbour.
          // Every term is divided first, so a flat 255 comes out as 2 * 63 + 63 + 63 = 252.
          int o = 2 * (C[k] / 4) + (lower ? N[k] / 4 : U[k] / 4) + (right ? Rw[k] / 4 : Lw[k] / 4);
          d[k] = (uint8_t)(toned ? (k < 3 ? Tone(tone[k], o) : 0) : o);
        }
        continue;
      }
      const uint32_t word = WordAt(s);
      const int a = s[3];
      const bool alphaKey = b.key == -2 && (loop == 0 || loop == 10 || loop == 1);
      if (alphaKey && a == 0) continue;
      // The fourth byte takes part in the match. Key -2 in loops without per-pixel alpha also
      // lands here, as the word 0xFFFFFFFE.
      if (!alphaKey && b.key != -1 && word == (uint32_t)b.key) continue;
      int tv[3];
      for (int k = 0; k < 3; k++) tv[k] = toned ? Tone(tone[k], s[k]) : s[k];
      // The toned colour of a partly transparent pixel, premultiplied again.
      auto partial = [&](int k, int cover) { return AlphaMul(cover, Tone(tone[k], Unpremul(a, s[k]))); };
      // Zero alpha has already been skipped, so partial and its Unpremul see only 1 to 254; 255
      // takes the opaque branches.
      const bool part = alphaKey && a != 255;
      switch (loop) {
        case 0:
          // An untoned source is already premultiplied and is added as it is. This branch leaves
          // the target's fourth byte alone, unlike the opaque copy.
          if (part) {
            for (int k = 0; k < 3; k++)
              d[k] = (uint8_t)(toned ? partial(k, a) + AlphaMul(255 - a, d[k]) : SatAdd(s[k], AlphaMul(255 - a, d[k])));
          } else {
            for (int k = 0; k < 3; k++) d[k] = (uint8_t)tv[k];
            d[3] = toned ? 0 : s[3];
          }
          break;
        case 10:
          for (int k = 0; k < 3; k++) {
            if (part) {
              // The level scales the pixel's alpha first, and the target keeps 255 minus that
              // cover; the opaque branch splits 256 between L and 256 - L instead.
              const int cover = AlphaMul(L, a);
              d[k] = (uint8_t)(toned ? partial(k, cover) + AlphaMul(255 - cover, d[k])
                                     : SatAdd(AlphaMul(L, s[k]), AlphaMul(255 - cover, d[k])));
            } else {
              d[k] = (uint8_t)(AlphaMul(L, tv[k]) + AlphaMul(256 - L, d[k]));
            }
          }
          break;
        case 1:
          for (int k = 0; k < 3; k++)
            d[k] = (uint8_t)SatAdd(d[k], part && toned ? partial(k, a) : (alphaKey && !toned) ? s[k] : tv[k]);
          break;
        case 3:
          for (int k = 0; k < 3; k++) d[k] = (uint8_t)ClampLow(d[k], tv[k]);
          break;
        case 4:
          // The source colour serves as the tone applied to the target pixel.
          for (int k = 0; k < 3; k++) d[k] = (uint8_t)Tone(tv[k], d[k]);
          break;
        case 8:
          for (int k = 0; k < 3; k++) d[k] = (uint8_t)(255 - tv[k]);
          if (!toned) d[3] = (uint8_t)(255 - s[3]);
          break;
        case 11: {
          // Green counts twice: bytes 40, 80, 120 give (40 + 160 + 120) / 4 = 80. The tone is
          // applied after grey and colour are mixed.
          const int grey = (s[0] + 2 * s[1] + s[2]) / 4;
          for (int k = 0; k < 3; k++) {
            int m = AlphaMul(256 - L, grey) + AlphaMul(L, s[k]);
            d[k] = (uint8_t)(toned ? Tone(tone[k], m) : m);
          }
          break;
        }
        case 12:
          // Cells count from the clipped corner: with x 10 and a clip starting at 13, target
          // column 13 is pattern column 0. Unset cells keep the target.
          if (!DitherCell((int)b.level, X - X0, Y - Y0)) break;
          for (int k = 0; k < 3; k++) d[k] = (uint8_t)tv[k];
          d[3] = toned ? 0 : s[3];
          break;
      }
    }
  return 1;
}

}  // namespace ref
