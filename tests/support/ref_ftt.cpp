// Reference model of the two-image families: the overlap, the edge columns
// of the wider picture and the rule transition, pixel by pixel.
#include <algorithm>

#include "tests/support/ref_ft.h"
#include "tests/support/ref_model.h"

namespace ref {

namespace {

// A picture's part in one cross-faded pixel: no share, a share reduced by its alpha, or its full
// weight.
enum { Absent, Partial, Opaque };

// On a 32-bit target key -4 falls through to the colour test. There low24 is never negative, so
// nothing matches and the pixel is Opaque.
int Classify(int key, const uint8_t* s, bool wordTarget) {
  if (key == -1) return Opaque;
  if (key == -2) return s[3] == 0 ? Absent : s[3] == 255 ? Opaque : Partial;
  if (key == -4 && !wordTarget) return s[3] > 128 ? Opaque : Absent;
  int low24 = s[0] | (s[1] << 8) | (s[2] << 16);
  return low24 == key ? Absent : Opaque;
}

// A 32-bit target (bpp 4) receives the whole word where it is stored whole.
void PutChosen(int key, uint8_t* d, const uint8_t* s, int bpp) {
  if (key == -2) {
    if (s[3] == 0) return;
    if (s[3] != 255) {
      // The source is premultiplied and is added unscaled. The minimum catches colours brighter
      // than their alpha. The fourth byte stays as it was.
      for (int i = 0; i < 3; i++) d[i] = (uint8_t)std::min(255, s[i] + AlphaMul(256 - s[3], d[i]));
      return;
    }
  } else if (key != -1 && (s[0] | (s[1] << 8) | (s[2] << 16)) == key) {
    return;
  }
  for (int i = 0; i < 3; i++) d[i] = s[i];
  if (bpp == 4) d[3] = s[3];
}

bool DitherFirst(int level2, int c, int r) { return DitherCell(level2, c, r); }

struct Area {
  int x, y, sx, sy, w1, h1, s2x, s2y, w2, h2;
};

// The clipped area of a two-picture draw, 0 when nothing is left.
int Clip2(const Pic& dst, int pw1, int ph1, int pw2, int ph2, const Blit2& b, Area& a) {
  // With DRW_NO_CLIP the rectangles are used exactly as given, so the caller must keep them inside
  // the target and both pictures.
  a = {b.x, b.y, b.sx, b.sy, b.sw, b.sh, b.s2x, b.s2y, b.s2w, b.s2h};
  if (b.clip == DRW_NO_CLIP) return 1;
  return ClipTwo(&a.x, &a.y, dst.w, dst.h, &a.sx, &a.sy, pw1, ph1, &a.w1, &a.h1, &a.s2x, &a.s2y, pw2, ph2, &a.w2, &a.h2,
                 b.clip);
}

}  // namespace

// The strip beside the overlap is drawn first, then the overlap; they share no columns, so neither
// reads what the other wrote.
int DrawFTT(Pic& dst, const Pic& p1, const Pic& p2, const Blit2& b, std::vector<bool>* loose) {
  const bool wordTarget = dst.bpp == 4;
  // Filled before clipping, so the marks have the target's size even when 0 is returned.
  if (loose) loose->assign((size_t)dst.w * dst.h, false);
  Area a;
  if (!Clip2(dst, p1.w, p1.h, p2.w, p2.h, b, a)) return 0;
  const int h = std::min(a.h1, a.h2), wo = std::min(a.w1, a.w2);
  const int level2 = std::min<int>(b.level2, 256);
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;

  // The columns of the wider picture beyond the other, by the FT loop of
  // mode2 at the picture's weight.
  int edgeMode = b.mode2 == 12 ? 12 : (b.mode2 >= 29 && b.mode2 <= 34) ? (int)b.mode2 : 10;
  if (a.w1 != a.w2) {
    bool first = a.w1 > a.w2;
    Blit e;
    // With widths 100 and 60 the strip is 40 columns wide, starts at a.x + 60 and reads the first
    // picture from a.sx + 60.
    e.x = a.x + wo, e.y = a.y, e.w = std::abs(a.w1 - a.w2), e.h = h;
    e.sx = (first ? a.sx : a.s2x) + wo, e.sy = first ? a.sy : a.s2y;
    const Pic& p = first ? p1 : p2;
    e.sw = p.w, e.sh = p.h;
    e.toneR = b.toneR, e.toneG = b.toneG, e.toneB = b.toneB, e.key = b.key, e.clip = DRW_NO_CLIP;
    // The two pictures hold complementary weights, so the strip fades by the share its picture has
    // in the overlap.
    e.mode = (unsigned)edgeMode, e.level = (unsigned)(first ? level2 : 256 - level2), e.flags = b.flags;
    DrawFT(dst, p, e);  // the blinds' edges by the FT blind of mode2 (ref_trans.h)
    // The strip's fourth bytes are the edge family's own.
    if (loose)
      for (int r = std::max(e.y, 0); r < std::min(e.y + e.h, dst.h); r++)
        for (int c = std::max(e.x, 0); c < std::min(e.x + e.w, dst.w); c++) (*loose)[(size_t)r * dst.w + c] = true;
  }

  const int W = b.mode == 10 ? std::min<int>(b.level, 256) : 256;
  // Both weights share W. With level 128 in mode 10 and level2 64, W is 128, q1 is 32 and q2 is
  // 96, leaving half for the target.
  const int q1 = W * level2 / 256, q2 = W * (256 - level2) / 256;
  const int n = h;
  // HB is the front of the blind. For 480 rows and level2 128 it is 46 * 128 / 256 = 23: rows
  // below 128 show the second picture, rows from 368 the first. Between them row 200 shows the
  // second, as 200 % 16 = 8 is less than 23 - 12.
  const int HB = (n / 16 + 16) * (256 - level2) / 256;
  const int firstRow = std::clamp((HB - 15) * 16, 0, n), lastRow = std::clamp(HB * 16, 0, n);
  for (int r = 0; r < h; r++)
    for (int c = 0; c < wo; c++) {
      int c1 = mirror ? p1.w - 1 - (a.sx + c) : a.sx + c, r1 = flip ? p1.h - 1 - (a.sy + r) : a.sy + r;
      int c2 = mirror ? p2.w - 1 - (a.s2x + c) : a.s2x + c, r2 = flip ? p2.h - 1 - (a.s2y + r) : a.s2y + r;
      const uint8_t* s1 = p1.At(c1, r1);
      const uint8_t* s2 = p2.At(c2, r2);
      uint8_t* d = dst.At(a.x + c, a.y + r);
      if (b.mode2 == 12) {
        PutChosen(b.key, d, DitherFirst(level2, c, r) ? s1 : s2, dst.bpp);
      } else if (b.mode2 >= 29 && b.mode2 <= 34) {
        bool second = r < firstRow || (r < lastRow && r % 16 < HB - r / 16);
        PutChosen(b.key, d, second ? s2 : s1, dst.bpp);
      } else {
        int k1 = Classify(b.key, s1, wordTarget), k2 = Classify(b.key, s2, wordTarget);
        if (k1 == Absent && k2 == Absent) continue;
        // The coverage takes alpha into account and only reduces the target. The colours below are
        // weighted by q1 and q2 alone, because premultiplied values already contain their alpha.
        int cov1 = k1 == Opaque ? q1 : k1 == Partial ? AlphaMul(q1, s1[3]) : 0;
        int cov2 = k2 == Opaque ? q2 : k2 == Partial ? AlphaMul(q2, s2[3]) : 0;
        bool lone = (k1 == Partial && k2 == Absent) || (k2 == Partial && k1 == Absent);
        // A partial pixel with nothing from the other picture starts from 255 instead of 256, so
        // the target weighs one step less.
        int t = (lone ? 255 : 256) - cov1 - cov2;
        for (int i = 0; i < 3; i++) {
          int v = AlphaMul(t, d[i]);
          if (k1 != Absent) v += AlphaMul(q1, s1[i]);
          if (k2 != Absent) v += AlphaMul(q2, s2[i]);
          d[i] = (uint8_t)std::min(v, 255);
        }
      }
    }
  return 1;
}

// Any key other than -1, and mode 10, return 1 without touching the target.
int DrawFFB(Pic& dst, const Pic& p1, const Pic& rule, const uint32_t* pal, const Blit2& b) {
  Area a;
  if (!Clip2(dst, p1.w, p1.h, rule.w, rule.h, b, a)) return 0;
  if (b.key != -1 || b.mode == 10) return 1;
  const int level2 = std::min<int>(b.level2, 256);
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  for (int r = 0; r < std::min(a.h1, a.h2); r++)
    for (int c = 0; c < std::min(a.w1, a.w2); c++) {
      int c1 = mirror ? p1.w - 1 - (a.sx + c) : a.sx + c, r1 = flip ? p1.h - 1 - (a.sy + r) : a.sy + r;
      int c2 = mirror ? rule.w - 1 - (a.s2x + c) : a.s2x + c, r2 = flip ? rule.h - 1 - (a.s2y + r) : a.s2y + r;
      // The rule value is the lowest byte of the palette entry, its blue.
      int v = (int)(pal[*rule.At(c2, r2)] & 255);
      // Level2 0 gives 0 for every rule value, 128 gives v itself and 256 gives 255. With level2
      // 64 a value of 200 becomes 200 + 128 - 256 = 72, and values up to 128 still show the target
      // alone.
      int t = std::clamp(v + 2 * level2 - 256, 0, 255);
      const uint8_t* s = p1.At(c1, r1);
      uint8_t* d = dst.At(a.x + c, a.y + r);
      for (int i = 0; i < 3; i++) d[i] = (uint8_t)(AlphaMul(t, s[i]) + AlphaMul(255 - t, d[i]));
    }
  return 1;
}

}  // namespace ref
