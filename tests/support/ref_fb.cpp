// Reference model of family FB.
#include "tests/support/ref_fb.h"

#include <algorithm>

#include "tests/support/ref_model.h"

namespace ref {

// One linear generator seeds the palette and then the alpha plane, while the indices come from
// MakePic, so equal arguments give an equal picture.
PicB MakePicB(int w, int h, uint32_t seed, bool withAlpha) {
  PicB p;
  p.idx = MakePic(w, h, 1, seed);
  uint32_t s = seed * 2891336453u + 1u;
  for (int i = 0; i < 256; i++) {
    s = s * 1103515245u + 12345u;
    // The shift leaves the top byte zero, so the OR makes it exactly 0x5A.
    p.pal[i] = (s >> 8) | 0x5A000000u;
  }
  p.pal[0] = 0xFFFFFFFFu;
  p.pal[1] = 0x00000000u;
  if (withAlpha) {
    static const int kAlphas[] = {0, 1, 128, 129, 254, 255};
    p.alpha.resize((size_t)w * h);
    for (size_t i = 0; i < p.alpha.size(); i++) {
      s = s * 1103515245u + 12345u;
      // Six of every nine pixels take a table value; adding the row moves the cycle along. With w
      // 8, pixel 10 has 10 % 9 = 1 and (10 + 1) % 6 = 5, so it gets 255.
      p.alpha[i] = (uint8_t)(i % 9 < 6 ? kAlphas[(i + i / w) % 6] : (s >> 16) & 255);
    }
  }
  return p;
}

namespace {

// Level 128 keeps c, 0 gives 0 and 255 gives 255. For c 100, level 64 gives 50 and level 192 gives
// 100 + 155 * 65 / 128 = 178.
int ToneT(int c, int l) { return l <= 128 ? c * l / 128 : c + (255 - c) * (l - 127) / 128; }

uint32_t ToneColour(uint32_t v, int r, int g, int b) {
  return (uint32_t)(ToneT((v >> 16) & 255, r) << 16 | ToneT((v >> 8) & 255, g) << 8 | ToneT(v & 255, b));
}

// The weights add up to 256, so white stays 255. Amount 0 keeps the colour; the fourth byte passes
// through, whereas ToneColour clears it.
uint32_t Desaturate(uint32_t v, int amount) {
  int B = v & 255, G = (v >> 8) & 255, R = (v >> 16) & 255;
  int grey = (151 * B + 28 * G + 77 * R) / 256;
  auto mix = [&](int c) { return (uint32_t)std::clamp(((255 - amount) * c + amount * grey) / 255, 0, 255); };
  return (v & 0xFF000000u) | mix(R) << 16 | mix(G) << 8 | mix(B);
}

// Level 128 gives 8, which draws the eight cells numbered 1 to 8. Below 16 no cell is drawn, and
// at 255 the cell numbered 16 is still left out.
bool DitherOn(int level, int c, int r) {
  static const int kOrder[4][4] = {{11, 3, 9, 1}, {7, 15, 5, 13}, {10, 2, 12, 4}, {6, 14, 8, 16}};
  return level / 16 >= kOrder[r % 4][c % 4];
}

// DRW_NO_CLIP is a marker and is compared before the pointer is read. A null clip means 640 by
// 480; every case is then cut to the target.
void Bounds(const ClipArea* clip, int tw, int th, int& L, int& T, int& R, int& B) {
  ClipArea c = clip == DRW_NO_CLIP ? ClipArea{0, 0, tw, th} : (clip ? *clip : ClipArea{0, 0, 640, 480});
  L = std::max(c.left, 0);
  T = std::max(c.top, 0);
  R = std::min(c.right, tw);
  B = std::min(c.bottom, th);
}

int Byte(uint32_t v, int i) { return (int)((v >> (8 * i)) & 255); }

}  // namespace

// Mode 11 greys before it tones, the other modes tone first. The steps truncate, so swapping them
// changes results.
void WorkingPalette(uint32_t* out, const uint32_t* pal, int mode, int level, int r, int g, int b) {
  bool neutral = r == 128 && g == 128 && b == 128;
  for (int i = 0; i < 256; i++) {
    uint32_t v = pal[i];
    if (mode == 11) {
      v = Desaturate(v, 256 - std::min(level, 256));
      if (!neutral) v = ToneColour(v, r, g, b);
    } else {
      if (!neutral) v = ToneColour(v, r, g, b);
      if (mode == 8) v = ~v;
      // Half the level serves as a tone: level 128 gives tone 64, half brightness. 256 would give
      // the neutral 128 and is skipped.
      if (mode == 10 && !(level >> 1 == 128)) v = ToneColour(v, level >> 1, level >> 1, level >> 1);
      if (mode == 18) v = ToneColour(v, 64, 64, 64);
    }
    out[i] = v;
  }
}

// Negation, level and halving work here on the packed 16-bit word, not on the 32-bit entry, so
// their rounding is that of five-bit fields.
void WorkingPaletteH(uint16_t* out, const uint32_t* pal, int mode, int level, int r, int g, int b) {
  const bool neutral = r == 128 && g == 128 && b == 128;
  for (int i = 0; i < 256; i++) {
    uint32_t v = pal[i];
    uint16_t w;
    if (neutral && mode != 8 && mode != 10 && mode != 11 && mode != 18) {
      w = Pack555(Byte(v, 2), Byte(v, 1), Byte(v, 0));
    } else if (mode == 11) {
      w = ToneColorT2H(Desaturate(v, 256 - std::min(level, 256)), r, g, b);
    } else {
      w = ToneColorT2H(v, r, g, b);
      if (mode == 8) w = (uint16_t)~w;
      if (mode == 10) w = ToneColorH(w, level >> 1, level >> 1, level >> 1);
      if (mode == 18) w = ToneColorH(w, 64, 64, 64);
    }
    // The complement of mode 8 can set bit 15; the mask clears it again.
    out[i] = (uint16_t)(w & 0x7FFF);
  }
}

// Returns 0 when clipping leaves nothing. Shortcuts that leave the target untouched still return
// 1.
int DrawFB(Pic& dst, const PicB& src, const Blit& b) {
  int L, T, R, B;
  Bounds(b.clip, dst.w, dst.h, L, T, R, B);
  const Pic& ix = src.idx;
  // The half-open ranges c0..c1 and r0..r1 count within the block and keep both target and picture
  // reads in bounds. With b.x -5 and L 0, c0 is 5.
  int c0 = std::max({0, L - b.x, -b.sx});
  int c1 = std::min({b.w, R - b.x, ix.w - b.sx});
  int r0 = std::max({0, T - b.y, -b.sy});
  int r1 = std::min({b.h, B - b.y, ix.h - b.sy});
  if (c1 <= c0 || r1 <= r0) return 0;
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  const int X0 = b.x + c0, Y0 = b.y + r0, W = c1 - c0, H = r1 - r0;
  const int sx0 = b.sx + c0, sy0 = b.sy + r0;
  int mode = (int)b.mode, level = (int)b.level;
  // These shortcuts must precede WorkingPalette, which reads the final mode: Alpha at level 256
  // becomes a copy with an unscaled palette.
  if (mode == 10 || mode == 12) {
    if (level == 0) return 1;
    if (level >= 256) mode = 0;
  }
  if (mode == 17 && (level & 255) != 0) return 1;
  if (mode == 18) return 1;
  if (mode == 15 && level == 0) mode = 0;
  if (mode == 15) level = std::min(level, 255);
  uint32_t pal[256];
  WorkingPalette(pal, src.pal, mode, level, std::clamp(b.toneR, 0, 255), std::clamp(b.toneG, 0, 255),
                 std::clamp(b.toneB, 0, 255));

  const bool hasAlpha = !src.alpha.empty();
  // The keys each loop serves: Copy and Add -1, -2, -4 and an index; Alpha
  // -1, -2 and an index; the others -1 and an index.
  const bool copyDrawn = !(mode >= 1 && mode <= 7) && mode != 10 && mode != 12 && mode != 15;
  const bool servesAlpha = copyDrawn || mode == 1 || mode == 10;
  const bool servesHalf = copyDrawn || mode == 1;
  // Where a mode does not serve the key, -2 or -4 matches no index, since indices are 0 to 255,
  // and every pixel counts as visible.
  const bool alphaKey = b.key == -2 && hasAlpha && servesAlpha;
  const bool halfKey = b.key == -4 && hasAlpha && servesHalf;
  int e = 0;
  for (int r = 0; r < H; r++)
    for (int c = 0; c < W; c++) {
      int rc = mirror ? ix.w - 1 - (sx0 + c) : sx0 + c;
      int rr = flip ? ix.h - 1 - (sy0 + r) : sy0 + r;
      int p = rr * ix.w + rc;
      int index = ix.px[p];
      int a = hasAlpha ? src.alpha[p] : 255;
      uint32_t col = pal[index], own = src.pal[index];
      if (mode == 15) {
        // The neighbour is taken in reading direction by linear position, so at a row's end it
        // belongs to the adjacent row. Outside the plane it counts as 0.
        int pn = mirror ? p - 1 : p + 1;
        int next = (pn >= 0 && pn < ix.w * ix.h) ? ix.px[pn] : 0;
        if (index != b.key) {
          int X = X0 + ScatterOffset(level, e) + c;
          e = (e + 1) & 255;
          int Y = Y0 + ScatterOffset(level, e) + r;
          if (X >= 0 && X < dst.w && Y >= 0 && Y < dst.h)
            for (int i = 0; i < 3; i++) dst.At(X, Y)[i] = (uint8_t)Byte(col, i);
        }
        // Hidden pixels advance e too, and e runs on across rows, so the scatter depends on the
        // order of the loops.
        e = b.key == -1 ? (e + 1 + r + c + next) & 255 : (e + next) & 255;
        continue;
      }
      if (index == b.key) continue;
      if (alphaKey && a == 0) continue;
      if (halfKey && a <= 128) continue;
      if (mode == 12 && !DitherOn(level, c, r)) continue;
      uint8_t* d = dst.At(X0 + c, Y0 + r);
      for (int i = 0; i < 3; i++) {
        int C = Byte(col, i), D = d[i], out;
        switch (mode) {
          case 1: out = alphaKey && a != 255 ? SatAdd(AlphaMul(a, C), D) : SatAdd(C, D); break;
          case 2: out = Dodge(D, C); break;
          case 3: out = ClampLow(D, C); break;
          case 4: out = Tone(C, D); break;
          case 5: out = Tone(D, C); break;
          case 6: out = std::max(C, D); break;
          case 7: out = std::min(C, D); break;
          case 10:
            if (alphaKey && a != 255) {
              // The palette entry is already scaled by the level. The partial case joins level and
              // alpha in a2, so it starts from the picture's own entry; otherwise the level would
              // count twice.
              int a2 = AlphaMul(level, a);
              out = AlphaMul(a2, Byte(own, i)) + AlphaMul(255 - a2, D);
            } else {
              out = C + AlphaMul(256 - level, D);
            }
            break;
          default: out = alphaKey && a != 255 ? AlphaMul(a, C) + AlphaMul(255 - a, D) : C; break;
        }
        d[i] = (uint8_t)out;
      }
    }
  return 1;
}

}  // namespace ref
