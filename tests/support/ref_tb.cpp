// Reference model of the families of 8-bit pictures onto 32-bit targets.
#include "tests/support/ref_tb.h"

#include <algorithm>
#include <cmath>

#include "tests/support/ref_model.h"

namespace ref {

namespace {

// Draws 8-bit pictures through a 256-word palette that WorkingPalette prepares once per draw.
// DrawTB clips the block, settles level and mode, builds the palette and then takes one of three
// paths: the warp cells of WarpCellsOf, the running scatter, or the rules pixel by pixel.
// DrawZoomTB and DrawQuadTB adjust a copy of the request and hand it to the shared models.
int Byte(uint32_t v, int i) { return (int)((v >> (8 * i)) & 255); }

int Sine(int i) { return (int)std::trunc(4096.0 * std::sin(2.0 * M_PI * (i & 255) / 256.0)); }

// Products divided by 4096 toward zero.
int Div4096(int v) { return v / 4096; }

}  // namespace

// Splits the block into 8 by 8 tiles and displaces only their source edges, each by a sine offset
// measured against the first edge. The ninth edge lies a full turn later and has the same sine, so
// the outer edges stay put before the cut to the picture. Columns and rows left over from the
// division by 8 get no cell.
std::vector<WarpCell> WarpCellsOf(int x, int y, int w, int h, int sx, int sy, int W, int H, unsigned level,
                                  int flags) {
  std::vector<WarpCell> cells;
  const int tw = w / 8, th = h / 8;
  if (tw <= 0 || th <= 0) return cells;
  const int a = (int)(level & 255), p = (int)((level >> 8) & 255);
  const int ey = a * 30 / 256, ex = a * 40 / 256;
  auto oy = [&](int t) { return Div4096(ey * Sine(t)) - Div4096(ey * Sine(p + 64)); };
  // At a = 128 and p = 0, ex is 20 and the edge of column 1 moves by 20 * 2896 / 4096 = 14.
  auto ox = [&](int t) { return Div4096(ex * Sine(t)) - Div4096(ex * Sine(p)); };
  const bool mirror = flags & 0x10, flip = flags & 0x20;
  for (int jj = 0; jj < 8; jj++) {
    const int i = flip ? 7 - jj : jj;  // tile row
    long y0 = (long)sy + (long)i * th + oy(p + 64 + 32 * i);
    long y1 = y0 + th + oy(p + 96 + 32 * i) - oy(p + 64 + 32 * i);
    y0 = std::max(y0, 0L), y1 = std::min(y1, (long)H);
    if (y1 <= y0) continue;
    for (int ii = 0; ii < 8; ii++) {
      // Target and source both follow j, so mirror only changes the order of the list; whoever
      // draws the cell does the reversal.
      const int j = mirror ? 7 - ii : ii;  // tile column
      long x0 = (long)sx + (long)j * tw + ox(p + 32 * j);
      long x1 = x0 + tw + ox(p + 32 * j + 32) - ox(p + 32 * j);
      x0 = std::max(x0, 0L), x1 = std::min(x1, (long)W);
      if (x1 <= x0) continue;
      cells.push_back({x + j * tw, y + i * th, tw, th, (int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0)});
    }
  }
  return cells;
}

int DrawTB(Pic& dst, const PicB& src, const Blit& b) {
  ClipArea c = b.clip == DRW_NO_CLIP ? ClipArea{0, 0, dst.w, dst.h} : Limit(b.clip, dst.w, dst.h);
  c = Limit(&c, dst.w, dst.h);
  const Pic& ix = src.idx;
  // The drawn block: target pixels in the clip whose source pixels exist.
  const int c0 = std::max({0, c.left - b.x, -b.sx}), c1 = std::min({b.w, c.right - b.x, ix.w - b.sx});
  const int r0 = std::max({0, c.top - b.y, -b.sy}), r1 = std::min({b.h, c.bottom - b.y, ix.h - b.sy});
  // An empty block returns 0 before the level is looked at; a draw that merely changes nothing
  // returns 1.
  if (c1 <= c0 || r1 <= r0) return 0;
  const int X0 = b.x + c0, Y0 = b.y + r0, W = c1 - c0, H = r1 - r0, sx0 = b.sx + c0, sy0 = b.sy + r0;
  const bool mirror = b.flags & 0x10, flip = b.flags & 0x20;
  int mode = (int)b.mode;
  // The warps pack amplitude in the low byte and phase in the next, so their word must not be
  // capped at 256.
  int level = (mode == 17 || mode == 18) ? (int)b.level : std::min((int)b.level, 256);
  if (mode == 10 || mode == 12) {
    if (level == 0) return 1;
    if (level == 256) mode = 0;
  }
  const int tr = std::clamp(b.toneR, 0, 255), tg = std::clamp(b.toneG, 0, 255), tb = std::clamp(b.toneB, 0, 255);
  uint32_t pal[256];
  WorkingPalette(pal, src.pal, mode, level, tr, tg, tb);
  const bool plane = !src.alpha.empty();

  // The source pixel read for block column col and row row.
  auto at = [&](int col, int row) {
    // Under mirror, sx0 counts from the right edge: with a width of 100 and sx0 = 10, column 0
    // reads picture column 89.
    const int rc = mirror ? ix.w - 1 - (sx0 + col) : sx0 + col;
    const int rr = flip ? ix.h - 1 - (sy0 + row) : sy0 + row;
    return rr * ix.w + rc;
  };
  auto put = [&](int X, int Y, uint32_t col) {
    for (int i = 0; i < 3; i++) dst.At(X, Y)[i] = (uint8_t)Byte(col, i);
  };

  // This fall-back comes after the palette was built, so the palette was prepared under mode 15,
  // not 0.
  if (mode == 15) {
    if (level == 0) mode = 0;
  }
  if (mode == 17 && (level & 255) == 0) mode = 0;
  if (mode == 17 || mode == 18) {
    // Cells scaled from their displaced rectangles: Copy, or the ghost's
    // half-bright colour plus half the target; an index key.
    for (const WarpCell& k : WarpCellsOf(X0, Y0, W, H, sx0, sy0, ix.w, ix.h, (unsigned)level, b.flags))
      for (int r = 0; r < k.h; r++)
        for (int q = 0; q < k.w; q++) {
          const int X = k.x + q, Y = k.y + r;
          if (X >= dst.w || Y >= dst.h) continue;
          int u = k.sx + q * k.sw / k.w, v = k.sy + r * k.sh / k.h;
          // Reflects u inside the cell's own source rectangle: its first column becomes k.sx +
          // k.sw - 1.
          if (mirror) u = 2 * k.sx + k.sw - 1 - u;
          if (flip) v = 2 * k.sy + k.sh - 1 - v;
          const int index = ix.px[v * ix.w + u];
          if (index == b.key) continue;
          uint8_t* d = dst.At(X, Y);
          for (int i = 0; i < 3; i++)
            d[i] = (uint8_t)(mode == 18 ? Byte(pal[index], i) + d[i] / 2 : Byte(pal[index], i));
        }
    return 1;
  }
  if (mode == 15) {
    const int row = std::min(level, 255);
    // e runs on through the whole block, so a pixel's offsets depend on the pixels before it and
    // the scan order must stay.
    int e = 0;
    for (int i = 0; i < H; i++)
      for (int j = 0; j < W; j++) {
        const int p = at(j, i);
        const int index = ix.px[p];
        // A keyed pixel must leave before e moves, so it uses up no offsets.
        if (b.key != -1 && index == b.key) continue;
        const int X = X0 + j + ScatterOffset(row, e);
        e = (e + 1) & 255;
        const int Y = Y0 + i + ScatterOffset(row, e);
        if (X >= 0 && X < dst.w && Y >= 0 && Y < dst.h) put(X, Y, pal[index]);
        if (b.key == -1) {
          const int pn = mirror ? p - 1 : p + 1;
          const int next = (pn >= 0 && pn < ix.w * ix.h) ? ix.px[pn] : 0;
          // Only key -1 adds this step, taken from the position and the neighbouring index: e = 1,
          // i = 2, j = 3 and next = 10 give 17.
          e = (e + 1 + i + j + next) & 255;
        }
      }
    return 1;
  }

  // The keys each rule serves beside -1 and an index: Copy -2 and -4,
  // Alpha -2.
  const bool copy = !(mode >= 1 && mode <= 4) && mode != 10 && mode != 12;
  const bool alphaKey = plane && b.key == -2 && (copy || mode == 10);
  const bool halfKey = plane && b.key == -4 && copy;
  for (int r = 0; r < H; r++)
    for (int q = 0; q < W; q++) {
      const int p = at(q, r);
      const int index = ix.px[p], a = plane ? src.alpha[p] : 255;
      if (index == b.key) continue;
      if (alphaKey && a == 0) continue;
      if (halfKey && a <= 128) continue;
      // The pattern is anchored to the first pixel of the clipped block, not to the target.
      if (mode == 12 && !DitherCell(level, q, r)) continue;
      uint8_t* d = dst.At(X0 + q, Y0 + r);
      for (int i = 0; i < 3; i++) {
        const int P = Byte(pal[index], i), D = d[i];
        int out;
        switch (mode) {
          case 1: out = SatAdd(D, P); break;
          case 2: out = Dodge(D, P); break;
          case 3: out = ClampLow(D, P); break;
          case 4: out = Tone(P, D); break;
          case 10:
            if (alphaKey && a != 255) {
              // k already joins level and alpha, so the colour comes from the unprepared palette;
              // the other branch adds P without a factor because WorkingPalette was given the
              // level.
              const int k = AlphaMul(level, a);
              out = AlphaMul(k, Byte(src.pal[index], i)) + AlphaMul(255 - k, D);
            } else {
              out = P + AlphaMul(256 - level, D);
            }
            break;
          default: out = (alphaKey && a != 255) ? AlphaMul(a, P) + AlphaMul(255 - a, D) : P; break;
        }
        d[i] = (uint8_t)out;
      }
    }
  return 1;
}

int DrawZoomTB(Pic& dst, const PicB& src, const ZoomBlit& b) {
  // The rules of the 24-bit twin without its exact doubling: no key but an
  // index matches anything, so -2, -3 and -4 draw every pixel.
  ZoomBlit z = b;
  if (z.key < 0) z.key = -1;
  // Capped while still unsigned: DrawZoomB casts the level to int, where a very large word would
  // turn negative.
  z.level = std::min(z.level, 256u);
  return DrawZoomB(dst, src, z);
}

int DrawQuadTB(Pic& dst, const PicB& src, const QuadDraw& q) {
  QuadDraw d = q;
  d.level = std::min(d.level, 256u);
  int mode = (int)d.mode;
  if ((mode == 10 || mode == 12) && d.level == 0) return 1;
  // Only the mode given to WorkingPalette changes here; d.mode keeps 10 or 12.
  if ((mode == 10 || mode == 12) && d.level == 256) mode = 0;
  uint32_t pal[256];
  WorkingPalette(pal, src.pal, mode, (int)d.level, std::clamp(q.toneR, 0, 255), std::clamp(q.toneG, 0, 255),
                 std::clamp(q.toneB, 0, 255));
  // Modes 8 and 11 draw their prepared palettes as copies.
  if (mode == 8 || mode == 11) d.mode = 0;
  // The tones went to WorkingPalette, so the quad model gets the neutral 128 and does not apply
  // them a second time.
  d.toneR = d.toneG = d.toneB = 128;
  return DrawQuad(dst, src.idx, d, pal);
}

}  // namespace ref
