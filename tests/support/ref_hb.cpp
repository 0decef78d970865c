// Reference model of the families of 8-bit pictures onto 16-bit targets.
#include "tests/support/ref_hb.h"

#include <algorithm>

#include "tests/support/ref_model.h"
#include "tests/support/ref_tb.h"

namespace ref {

namespace {

// The target kept by k / 32 field by field, plus c as a plain addition.
uint16_t KeepPlus(uint32_t d, int k, uint32_t c) {
  // Each field is cut to k thirty-seconds and truncated on its own, so 31 at k = 16 keeps 15. The
  // sum is then taken on the whole word with no clamp: c must leave room in each field, or the
  // excess carries into the next one.
  return (uint16_t)(h::Word(h::R(d) * k / 32, h::G(d) * k / 32, h::B(d) * k / 32) + c);
}

// The index each target pixel of a 24-bit model's draw shows (-1 where
// nothing is drawn): the model runs over a marker picture whose palette
// entry i reads back as i.
struct Shown {
  Pic marks;
  int At(int x, int y) const {
    // Byte 2 tells a drawn index 0 from an untouched pixel, whose three bytes are still 0.
    const uint8_t* p = marks.At(x, y);
    return p[2] ? p[0] : -1;
  }
};
Shown Marker(int w, int h) {
  Shown s;
  s.marks.w = w, s.marks.h = h, s.marks.bpp = 3;
  s.marks.px.assign((size_t)w * h * 3, 0);
  return s;
}
void MarkerPalette(uint32_t* pal) {
  // Index 5 becomes 0x010005, so byte 0 holds 5 and byte 2 holds 1, the two bytes Shown::At reads.
  for (int i = 0; i < 256; i++) pal[i] = 0x010000u | (uint32_t)i;
}

}  // namespace

// Returns 0 only when the clip and the source leave no pixel; modes 10 and 12 at level 0 draw
// nothing but still return 1.
int DrawHB(PicH& dst, const PicB& src, const Blit& b) {
  ClipArea c = b.clip == DRW_NO_CLIP ? ClipArea{0, 0, dst.w, dst.h} : Limit(b.clip, dst.w, dst.h);
  const Pic& ix = src.idx;
  // Block columns that lie in the block, the clip and the source at once; with b.x = -3 and a clip
  // starting at 0, c0 is at least 3.
  const int c0 = std::max({0, c.left - b.x, -b.sx}), c1 = std::min({b.w, c.right - b.x, ix.w - b.sx});
  const int r0 = std::max({0, c.top - b.y, -b.sy}), r1 = std::min({b.h, c.bottom - b.y, ix.h - b.sy});
  if (c1 <= c0 || r1 <= r0) return 0;
  const int X0 = b.x + c0, Y0 = b.y + r0, W = c1 - c0, H = r1 - r0, sx0 = b.sx + c0, sy0 = b.sy + r0;
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  int mode = (int)b.mode;
  // Modes 17 and 18 hand the whole level to WarpCellsOf, so it is capped for the other modes only.
  const int level = (mode == 17 || mode == 18) ? (int)b.level : std::min((int)b.level, 256);
  if (mode == 10 || mode == 12) {
    if (level == 0) return 1;
    if (level == 256) mode = 0;
  }
  uint16_t pal[256];
  WorkingPaletteH(pal, src.pal, mode, level, std::clamp(b.toneR, 0, 255), std::clamp(b.toneG, 0, 255),
                  std::clamp(b.toneB, 0, 255));
  // This test comes after the palette is built, so a level such as 512 draws as a copy but with
  // the colours WorkingPaletteH made for mode 17 or 18.
  if ((mode == 17 || mode == 18) && (level & 255) == 0) mode = 0;
  if (mode == 17 || mode == 18) {
    // Cells scaled from their displaced rectangles: a copy, or (the ghost)
    // half the target plus the half-bright colour; an index key.
    for (const WarpCell& k : WarpCellsOf(X0, Y0, W, H, sx0, sy0, ix.w, ix.h, (unsigned)level, b.flags))
      for (int r = 0; r < k.h; r++)
        for (int q = 0; q < k.w; q++) {
          const int X = k.x + q, Y = k.y + r;
          if (X >= dst.w || Y >= dst.h) continue;
          int u = k.sx + q * k.sw / k.w, v = k.sy + r * k.sh / k.h;
          // The reflection stays inside the cell's own source rectangle: with sx = 10 and sw = 8,
          // column 10 becomes 17.
          if (mirror) u = 2 * k.sx + k.sw - 1 - u;
          if (flip) v = 2 * k.sy + k.sh - 1 - v;
          const int index = ix.px[v * ix.w + u];
          if (index == b.key) continue;
          dst.At(X, Y) = mode == 18 ? KeepPlus(dst.At(X, Y), 16, pal[index]) : pal[index];
        }
    return 1;
  }
  // A key of -2 matches no index, so it can stand for the alpha plane; the modes listed here
  // ignore that plane and treat the pixels as opaque.
  const bool alphaKey = b.key == -2 && !src.alpha.empty() && !(mode == 1 || mode == 3 || mode == 4 || mode == 10 ||
                                                                mode == 12);
  for (int r = 0; r < H; r++)
    for (int q = 0; q < W; q++) {
      // Here the reflection is about the whole picture, not the drawn part: in a picture 64 wide,
      // column 0 reads column 63.
      const int rc = mirror ? ix.w - 1 - (sx0 + q) : sx0 + q;
      const int rr = flip ? ix.h - 1 - (sy0 + r) : sy0 + r;
      const int p = rr * ix.w + rc;
      const int index = ix.px[p];
      if (index == b.key) continue;
      const int a = alphaKey ? src.alpha[p] : 255;
      if (a == 0) continue;
      // The dither cell counts from the corner of the clipped rectangle, so the pattern shifts
      // when the clip cuts the left or top.
      if (mode == 12 && !h::Dither(level, q, r)) continue;
      uint16_t& d = dst.At(X0 + q, Y0 + r);
      const uint16_t C = pal[index];
      switch (mode) {
        case 1: d = h::Add(C, d); break;
        case 3: d = h::Sub(C, d); break;
        case 4: d = h::HardLight(C, d); break;
        // The level moves the target's share in steps of 8: level 128 keeps 16/32, and levels 1 to
        // 7 still keep all of it.
        case 10: d = KeepPlus(d, 32 - level / 8, C); break;
        // An alpha of 255 has its own case because 255 >> 3 is 31, which would leave 1/32 of the
        // target in the result.
        default: d = a == 255 ? C : h::Blend(C, d, a >> 3, 32 - (a >> 3)); break;
      }
    }
  return 1;
}

int DrawZoomHB(PicH& dst, const PicB& src, const ZoomBlit& b) {
  int mode = (int)b.mode;
  const int level = std::min((int)b.level, 256);
  if (b.w <= 0 || b.h <= 0 || b.sw <= 0 || b.sh <= 0) return 1;
  if ((mode == 10 || mode == 12) && level == 0) return 1;
  if ((mode == 10 || mode == 12) && level == 256) mode = 0;
  uint16_t pal[256];
  WorkingPaletteH(pal, src.pal, mode, level, std::clamp(b.toneR, 0, 255), std::clamp(b.toneG, 0, 255),
                  std::clamp(b.toneB, 0, 255));
  PicB marker = src;
  MarkerPalette(marker.pal);
  ZoomBlit z = b;
  // Mode 0 and tone 128 are meant to carry the marker entries through the 24-bit draw unaltered;
  // the real mode and tones are already in pal or applied below.
  z.mode = 0, z.level = 0, z.toneR = z.toneG = z.toneB = 128;
  // The -2 that selects the alpha plane in DrawHB is turned into plain "no key" before the 24-bit
  // model sees it.
  if (z.key < 0) z.key = -1;
  Shown shown = Marker(dst.w, dst.h);
  DrawZoomB(shown.marks, marker, z);
  for (int y = 0; y < dst.h; y++)
    for (int x = 0; x < dst.w; x++) {
      const int index = shown.At(x, y);
      if (index < 0) continue;
      uint16_t& d = dst.At(x, y);
      if (mode == 1) d = h::Add(pal[index], d);
      else if (mode == 10) d = KeepPlus(d, 32 - level / 8, pal[index]);
      else d = pal[index];
    }
  return 1;
}

// DrawQuad decides only which index lands on each pixel, so its 640 x 480 limit holds here too.
// The palette colour then replaces the target in every mode that gets this far.
int DrawQuadHB(PicH& dst, const PicB& src, const QuadDraw& q) {
  int mode = (int)q.mode;
  const int level = std::min((int)q.level, 256);
  if ((mode == 10 || mode == 12) && level == 0) return 1;
  if ((mode == 10 || mode == 12) && level == 256) mode = 0;
  uint16_t pal[256];
  WorkingPaletteH(pal, src.pal, mode, level, std::clamp(q.toneR, 0, 255), std::clamp(q.toneG, 0, 255),
                  std::clamp(q.toneB, 0, 255));
  uint32_t marker[256];
  MarkerPalette(marker);
  QuadDraw m = q;
  m.mode = 0, m.level = 0, m.toneR = m.toneG = m.toneB = 128;
  Shown shown = Marker(dst.w, dst.h);
  DrawQuad(shown.marks, src.idx, m, marker);
  for (int y = 0; y < dst.h; y++)
    for (int x = 0; x < dst.w; x++) {
      const int index = shown.At(x, y);
      if (index >= 0) dst.At(x, y) = pal[index];
    }
  return 1;
}

}  // namespace ref
