// Reference model of the bitmap blend rules onto 24-bit targets: every
// channel by its formula, every pixel tested against the clip on its own.
#include "tests/support/ref_blend.h"

#include <algorithm>

namespace ref {

// Levels below 128 darken and those above lighten: 200 becomes 100 at level 64 and 227 at level
// 192. Level 255 stops just short of full: 0 becomes 253.
int Tone(int level, int v) { return level < 128 ? v * level / 128 : v + (255 - v) * (level - 128) / 128; }
// Dividing by 256 loses a little even at a = 255, where 255 gives 254. A weight of 256 is the
// exact identity.
int AlphaMul(int a, int v) { return std::min(255, a * v / 256); }
int Unpremul(int a, int v) { return std::min(255, v * 256 / (a + 1)); }
// With s at most 255 the divisor is at least 1. A target of 0 stays 0 whatever the source.
int Dodge(int d, int s) { return std::min(255, d * 256 / (256 - s)); }
int SatAdd(int a, int b) { return std::min(255, a + b); }
int ClampLow(int a, int b) { return std::max(0, a - b); }

namespace {

struct RandomTables {
  std::vector<uint8_t> masks;  // [64][64][64]
  int scatter[256][256];
  RandomTables() : masks(64 * 64 * 64) {
    // Both tables draw from this one state, so the loop order is part of the result: an extra or
    // moved call to next changes every later value.
    uint32_t state = 1;
    auto next = [&state]() {
      state = state * 214013u + 2531011u;
      return (int)((state >> 16) & 0x7FFF);
    };
    for (int i = 0; i < 64; i++)
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) masks[(i * 64 + y) * 64 + x] = (next() & 63) < i ? 1 : 0;
    for (int c = 0; c < 256; c++) {
      // v lies in -640 to 639 and is scaled by the level: v = -510 gives -256 at level 128 and the
      // full -510 at level 255.
      int v = next() % 1280 - 640;
      for (int i = 0; i < 256; i++) scatter[i][c] = (v * i) / 255;
    }
  }
};

// Built on the first call and then shared, so every draw sees the same tables.
const RandomTables& Random() {
  static const RandomTables* t = new RandomTables();
  return *t;
}

}  // namespace

bool DitherCell(int level, int c, int r) {
  static const int order[4][4] = {{11, 3, 9, 1}, {7, 15, 5, 13}, {10, 2, 12, 4}, {6, 14, 8, 16}};
  // Level 0 draws no cell. Level 255 gives 15, which leaves out the cell numbered 16; full
  // coverage comes from level 256, which DrawBlit turns into a plain copy.
  return level / 16 >= order[r % 4][c % 4];
}

int DissolveMask(int plane, int row, int col) { return Random().masks[(plane * 64 + row) * 64 + col]; }
int ScatterOffset(int level, int col) { return Random().scatter[level][col]; }

Pic MakePic(int w, int h, int bpp, uint32_t seed) {
  Pic p;
  p.w = w;
  p.h = h;
  p.bpp = bpp;
  p.px.resize((size_t)w * h * bpp);
  // The bytes depend only on the seed and the size, so a test can rebuild the same picture.
  uint32_t s = seed * 2654435761u + 12345u;
  for (size_t i = 0; i < p.px.size(); i++) {
    s = s * 1103515245u + 12345u;
    p.px[i] = (uint8_t)(s >> 16);
  }
  if (bpp == 4) {
    // Premultiplied: colour bytes at most the alpha; a spread of alphas
    // with 0 and 255 well represented.
    for (size_t i = 0; i < (size_t)w * h; i++) {
      uint8_t* q = &p.px[i * 4];
      int a = q[3];
      if (i % 5 == 0) a = 0;
      if (i % 5 == 1) a = 255;
      q[3] = (uint8_t)a;
      for (int c = 0; c < 3; c++) q[c] = (uint8_t)(q[c] * a / 255);
    }
  }
  return p;
}

void PixelPlain(int mode, int level, const uint8_t* s, const int* tone, uint8_t* d) {
  int y = (s[0] + 2 * s[1] + s[2]) / 4;
  for (int c = 0; c < 3; c++) {
    int st = Tone(tone[c], s[c]);
    int D = d[c];
    int out;
    switch (mode) {
      case 1: out = SatAdd(st, D); break;
      case 2: out = Dodge(D, st); break;
      case 3: out = ClampLow(D, st); break;
      // Here the toned source is the level applied to the target; mode 5 swaps the two roles.
      case 4: out = Tone(st, D); break;
      case 5: out = Tone(D, st); break;
      case 6: out = std::max(D, st); break;
      case 7: out = std::min(D, st); break;
      case 8: out = 255 - st; break;
      // The weights add up to 256, but each product is cut down separately. Level 64 with 200 over
      // 100 gives 50 + 75 = 125.
      case 10: out = AlphaMul(level, st) + AlphaMul(256 - level, D); break;
      // The tone comes last, on the mix of grey and the untoned channel, so st is not used. Level
      // 0 is all grey.
      case 11: out = Tone(tone[c], AlphaMul(256 - level, y) + AlphaMul(level, s[c])); break;
      default: out = st; break;
    }
    d[c] = (uint8_t)out;
  }
}

void PixelPremul(int mode, int level, const uint8_t* s, const int* tone, bool toned, uint8_t* d) {
  int a = s[3];
  if (a == 0) return;
  if (a == 255) {
    PixelPlain(mode, level, s, tone, d);
    return;
  }
  int y = (s[0] + 2 * s[1] + s[2]) / 4;
  for (int c = 0; c < 3; c++) {
    int S = s[c], D = d[c];
    // Tones apply to straight colour, so toned draws divide the alpha out and multiply it back in.
    // Untoned draws mostly use the stored S directly, which avoids rounding twice.
    int V = Unpremul(a, S);
    int Vt = toned ? Tone(tone[c], V) : V;
    int out;
    switch (mode) {
      case 10: {
        // The level scales the alpha first: level 128 with alpha 200 gives t = 100, leaving the
        // target a weight of 155.
        int t = AlphaMul(level, a);
        out = toned ? AlphaMul(t, Vt) + AlphaMul(255 - t, D) : SatAdd(AlphaMul(level, S), AlphaMul(255 - t, D));
        break;
      }
      case 1: out = toned ? SatAdd(AlphaMul(a, Vt), D) : SatAdd(S, D); break;
      case 2: out = toned ? Dodge(D, AlphaMul(a, Vt)) : Dodge(D, S); break;
      case 3: out = toned ? ClampLow(D, AlphaMul(a, Vt)) : ClampLow(D, S); break;
      // The added half of the missing alpha pulls the level towards the neutral 128, so faint
      // pixels barely change the target. With a = 128 and Vt = 128 the level is 64 + 64 = 128,
      // which leaves D as it is.
      case 4: out = Tone(AlphaMul(a, Vt) + (256 - a) / 2, D); break;
      case 8: out = AlphaMul(a, 255 - Vt) + AlphaMul(255 - a, D); break;
      case 11: {
        int m = AlphaMul(256 - level, y) + AlphaMul(level, S);
        out = toned ? AlphaMul(a, Tone(tone[c], Unpremul(a, m))) + AlphaMul(255 - a, D) : SatAdd(m, AlphaMul(255 - a, D));
        break;
      }
      case 15: {
        int h = AlphaMul(256 - level, a);
        out = toned ? AlphaMul(h, Vt) + AlphaMul(255 - h, D) : SatAdd(AlphaMul(256 - level, S), AlphaMul(255 - h, D));
        break;
      }
      default:  // Copy and the drawn cells of Dither and Dissolve
        out = toned ? AlphaMul(a, Vt) + AlphaMul(255 - a, D) : SatAdd(S, AlphaMul(255 - a, D));
        break;
    }
    d[c] = (uint8_t)out;
  }
}

namespace {

void ClipBounds(const ClipArea* clip, int tw, int th, int& L, int& T, int& R, int& B) {
  ClipArea c = clip == DRW_NO_CLIP ? ClipArea{0, 0, tw, th} : (clip ? *clip : ClipArea{0, 0, 640, 480});
  L = std::max(c.left, 0);
  T = std::max(c.top, 0);
  R = std::min(c.right, tw);
  B = std::min(c.bottom, th);
}

// The mode a family's loop finally draws with, after the level rules.
int EffectiveMode(unsigned mode, unsigned level, bool premul) {
  // Full strength becomes a plain copy: level 256 or more for modes 10 to 13, but level 0 for mode
  // 15, whose level counts the other way. Modes 5 to 7 have no premultiplied rule and copy too, as
  // do unlisted modes.
  switch (mode) {
    case 10: return level >= 256 ? 0 : 10;
    case 11: return level >= 256 ? 0 : 11;
    case 12: return level >= 256 ? 0 : 12;
    case 13: return level >= 256 ? 0 : 13;
    case 15: return level == 0 ? 0 : 15;
    case 1: case 2: case 3: case 4: case 8: return (int)mode;
    case 5: case 6: case 7: return premul ? 0 : (int)mode;
    default: return 0;
  }
}

}  // namespace

int DrawBlit(Pic& dst, const Pic& src, const Blit& b) {
  int L, T, R, B;
  ClipBounds(b.clip, dst.w, dst.h, L, T, R, B);
  // The drawn block: block pixels whose target lies in the clip and whose
  // source position lies in the source picture.
  int c0 = std::max({0, L - b.x, -b.sx});
  // Each entry is one limit on the block's columns. With x = -5, L = 0 and sx = 2, c0 is max(0, 5,
  // -2) = 5, so the first five columns drop out.
  int c1 = std::min({b.w, R - b.x, src.w - b.sx});
  int r0 = std::max({0, T - b.y, -b.sy});
  int r1 = std::min({b.h, B - b.y, src.h - b.sy});
  if (c1 <= c0 || r1 <= r0) return 0;
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  // Mirror and flip must map the block into the source picture.
  if (mirror && (b.sw - 1 - (b.sx + c1 - 1) < 0 || b.sw - 1 - (b.sx + c0) >= src.w)) return 0;
  if (flip && (b.sh - 1 - (b.sy + r1 - 1) < 0 || b.sh - 1 - (b.sy + r0) >= src.h)) return 0;
  const int X0 = b.x + c0, Y0 = b.y + r0, W = c1 - c0, H = r1 - r0;
  const int sx0 = b.sx + c0, sy0 = b.sy + r0;
  const bool premul = src.bpp == 4;

  // The block is visible, so the answer is 1 although nothing is drawn.
  if ((b.mode == 10 || b.mode == 12) && b.level == 0) return 1;
  int mode = EffectiveMode(b.mode, b.level, premul);
  int level = (int)b.level;
  // The offset table has rows 0 to 255 only, so a larger level would read past it.
  if (mode == 15 && level > 255) level = 255;
  auto level255 = [](int t) { return std::clamp(t, 0, 255); };
  const int tone[3] = {level255(b.toneB), level255(b.toneG), level255(b.toneR)};
  const bool toned = !(tone[2] == 128 && tone[1] == 128 && tone[0] == 128);

  auto solid = [](int t) { return t == 0 || t == 255; };
  // With every tone at 0 or 255 and no key, the tone itself is the colour and the source is not
  // read. Toning each pixel would differ, since Tone(255, 0) is 253.
  if (mode == 0 && b.key == -1 && solid(tone[2]) && solid(tone[1]) && solid(tone[0])) {
    for (int r = 0; r < H; r++)
      for (int c = 0; c < W; c++) {
        if (X0 + c >= 640 || Y0 + r >= 480) continue;
        uint8_t* d = dst.At(X0 + c, Y0 + r);
        d[0] = (uint8_t)tone[0];
        d[1] = (uint8_t)tone[1];
        d[2] = (uint8_t)tone[2];
      }
    return 1;
  }

  const int npix = src.w * src.h;
  // The index carries on from pixel to pixel and across rows, so mode 15 depends on visiting
  // pixels in exactly this order.
  int m = 0;  // scatter index
  for (int r = 0; r < H; r++) {
    for (int c = 0; c < W; c++) {
      int vc = sx0 + c, vr = sy0 + r;
      int rc = mirror ? b.sw - 1 - vc : vc;
      int rr = flip ? b.sh - 1 - vr : vr;
      const uint8_t* s = src.At(rc, rr);
      uint32_t low24 = s[0] | (s[1] << 8) | (s[2] << 16);
      // On a source without alpha, -2 counts as a colour key that no pixel can match, yet it still
      // selects the keyed index step in mode 15.
      bool colourKey = !(b.key == -1 || (premul && b.key == -2));
      if (colourKey && (int64_t)low24 == (int64_t)b.key) continue;  // key pixel: no offsets read
      bool alphaKey = premul && b.key == -2;

      // The pattern is anchored to the first drawn pixel after clipping, not to the target, so a
      // clip that cuts the left or top edge shifts it.
      if (mode == 12 && !DitherCell(level, c, r)) continue;
      if (mode == 13 && !DissolveMask(level / 4, r % 64, c % 64)) continue;

      if (mode == 15) {
        int p = rr * src.w + rc;
        // The neighbour in reading direction may belong to the next or previous row. Outside the
        // picture its red byte counts as 0.
        int pn = mirror ? p - 1 : p + 1;
        int rnext = (pn >= 0 && pn < npix) ? src.px[(size_t)pn * src.bpp + 2] : 0;
        int m0 = m;
        if (alphaKey && s[3] == 0) {
          m = (m0 + 1 + rnext + c + r) & 255;
          continue;
        }
        int dx = ScatterOffset(level, m);
        m = (m + 1) & 255;
        int dy = ScatterOffset(level, m);
        int X = X0 + c + dx, Y = Y0 + r + dy;
        // The moved pixel is tested against the whole target, not the clip, so it may land outside
        // the clip area.
        if (X >= 0 && X < dst.w && Y >= 0 && Y < dst.h) {
          uint8_t* d = dst.At(X, Y);
          if (alphaKey && s[3] != 255) {
            PixelPremul(15, level, s, tone, toned, d);
          } else {
            for (int k = 0; k < 3; k++)
              d[k] = (uint8_t)(AlphaMul(256 - level, Tone(tone[k], s[k])) + AlphaMul(level, d[k]));
          }
        }
        // The step depends on the key and tone, and counts from m0, not from the m already
        // advanced for dy. It is taken even when the moved pixel missed the target.
        if (!colourKey)
          m = (m0 + 2 + rnext + c + r) & 255;
        else if (toned)
          m = (m0 + 1) & 255;
        else
          m = premul ? (m0 + 2) & 255 : (m0 + 2 + s[2]) & 255;
        continue;
      }

      // Cells of modes 12 and 13 that passed their pattern test reach the default case of the
      // pixel rules and are copied.
      uint8_t* d = dst.At(X0 + c, Y0 + r);
      if (alphaKey)
        PixelPremul(mode, level, s, tone, toned, d);
      else
        PixelPlain(mode, level, s, tone, d);
    }
  }
  return 1;
}

}  // namespace ref
