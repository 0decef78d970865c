// Lines onto 16-bit targets, of one colour or with a colour running from
// one end to the other. Both ends are drawn; along the longer axis one
// pixel per step, the shorter axis advancing when an error sum, growing by
// the shorter count per pixel, reaches the longer count.
#include <cstdlib>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/prm_h.h"
#include "game/render/prm.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {

// Limits a channel to 0..255, the range the tone table rows and DRW_H_Pack are given here.
int Byte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// plot(d, k) for pixel k of the clipped line (both ends inside the target).
template <class Plot>
void Walk(ImageH* t, int x0, int y0, int x1, int y1, Plot plot) {
  // Both ends count, so a single point gives n = m = 1 and is plotted once.
  const int n = std::abs(x1 - x0) + 1, m = std::abs(y1 - y0) + 1;
  const ptrdiff_t stepX = x1 < x0 ? -1 : 1;
  const ptrdiff_t stepY = (y1 < y0 ? -1 : 1) * (ptrdiff_t)t->width;
  uint16_t* d = t->pixels + (ptrdiff_t)y0 * t->width + x0;
  const int longer = n >= m ? n : m, shorter = n >= m ? m : n;
  const ptrdiff_t along = n >= m ? stepX : stepY, across = n >= m ? stepY : stepX;
  int e = 0;
  for (int k = 0; k < longer; k++) {
    plot(d, k);
    // Leaves before moving on, so d never steps beyond the last pixel.
    if (k == longer - 1) break;
    e += shorter;
    // shorter <= longer, so one subtraction is enough, and over the whole line the short axis
    // moves exactly shorter - 1 times, which lands on the end point. From (0, 0) to (4, 2) the
    // counts are 5 and 3, and the pixels are (0,0), (1,0), (2,1), (3,1), (4,2).
    if (e >= longer) {
      e -= longer;
      d += across;
    }
    d += along;
  }
}

// A channel running over M pixels: whole step, remainder, direction; the
// extra step is taken when the accumulator exceeds M.
struct Run {
  // Values stay between the two ends. The difference is divided by the pixel count, not by the
  // gaps between pixels, so the last pixel can stop short of the end value: 0 to 10 over 4 pixels
  // gives q 2, rho 2 and the values 0, 2, 4, 7.
  int v, q, rho, s, e, M;
  void Init(int from, int to, int count) {
    const int D = to - from;
    // count must be at least 1. The division truncates toward zero, so q carries the sign of D
    // while rho is a magnitude and needs s for its direction.
    v = from, q = D / count, rho = std::abs(D) % count, s = D < 0 ? -1 : 1, e = 0, M = count;
  }
  void Next() {
    v += q;
    e += rho;
    if (e > M) {
      e -= M;
      v += s;
    }
  }
};

// Walk writes through a bare pointer with no bounds test, so both ends must pass this first.
bool Inside(const ImageH* t, int x0, int y0, int x1, int y1) {
  return x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < t->width && x1 < t->width && y0 < t->height &&
         y1 < t->height;
}

}  // namespace

int PRM_DrawFLine_H(ImageH* t, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b,
                    uint32_t modeWord) {
  if (!t || !t->pixels) {
    DBG_Log(SJ("描画領域がありません\n"));
    return 0;
  }
  // From here on DRW_NO_CLIP and a null clip are the same thing.
  if (clip == DRW_NO_CLIP) clip = nullptr;
  if (!PRM_ClipLine(&x0, &y0, &x1, &y1, t->width, t->height, clip)) return 1;
  if (!Inside(t, x0, y0, x1, y1)) return 1;
  r = Byte(r), g = Byte(g), b = Byte(b);
  int level = 0;
  const int mode = PRM_ModeOf(modeWord, &level);
  const uint16_t c = DRW_H_Pack(r, g, b);
  switch (mode) {
    case PRM_MODE_NOTHING:
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO:
    case DRW_MODE_DITHER: break;
    case DRW_MODE_ADD: Walk(t, x0, y0, x1, y1, [c](uint16_t* d, int) { *d = DRW_H_Add(c, *d); }); break;
    case DRW_MODE_SUB: Walk(t, x0, y0, x1, y1, [c](uint16_t* d, int) { *d = DRW_H_Sub(c, *d); }); break;
    case DRW_MODE_HARDLIGHT:
      Walk(t, x0, y0, x1, y1, [&](uint16_t* d, int) {
        // The line's colour picks the table row and the target's 5-bit field the column. The three
        // results are joined by OR, so the entries must already sit at their own bit positions.
        const uint32_t v = *d;
        *d = (uint16_t)(g_ToneTableHR[r][(v >> 10) & 31] | g_ToneTableHG[g][(v >> 5) & 31] | g_ToneTableHB[b][v & 31]);
      });
      break;
    case DRW_MODE_ALPHA: {
      // The level becomes a weight in 32nds. At level 128, k is 16: a channel of 200 is scaled
      // once to 200 * 16 >> 5 = 100, and each target pixel then keeps 16/32 of itself.
      const int k = level >> 3;
      const uint16_t ca = DRW_H_Pack(r * k >> 5, g * k >> 5, b * k >> 5);
      Walk(t, x0, y0, x1, y1, [ca, k](uint16_t* d, int) { *d = DRW_H_ScaledPlus(*d, 32 - k, ca); });
      break;
    }
    default: Walk(t, x0, y0, x1, y1, [c](uint16_t* d, int) { *d = c; }); break;
  }
  return 1;
}

int PRM_DrawGLine_H(ImageH* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                    const ClipArea* clip, uint32_t modeWord) {
  if (!t || !t->pixels) {
    DBG_Log(SJ("描画領域がありません\n"));
    return 0;
  }
  if (clip == DRW_NO_CLIP) clip = nullptr;
  r0 = Byte(r0), g0 = Byte(g0), b0 = Byte(b0), r1 = Byte(r1), g1 = Byte(g1), b1 = Byte(b1);
  if (!PRM_ClipLineG(&x0, &y0, &r0, &g0, &b0, &x1, &y1, &r1, &g1, &b1, t->width, t->height, clip)) return 1;
  if (!Inside(t, x0, y0, x1, y1)) return 1;
  // The clip takes the colours by address and may change them, so they are limited again before
  // they are stepped.
  r0 = Byte(r0), g0 = Byte(g0), b0 = Byte(b0), r1 = Byte(r1), g1 = Byte(g1), b1 = Byte(b1);
  int level = 0;
  const int mode = PRM_ModeOf(modeWord, &level);
  if (mode == PRM_MODE_NOTHING || mode == DRW_MODE_NEGA || mode == DRW_MODE_MONO || mode == DRW_MODE_DITHER) return 1;
  if (mode == DRW_MODE_ALPHA) {
    // Scaling the two ends here means the stepped colour is already weighted, and the pixel loop
    // only has to scale the target.
    r0 = r0 * level >> 8, g0 = g0 * level >> 8, b0 = b0 * level >> 8;
    r1 = r1 * level >> 8, g1 = g1 * level >> 8, b1 = b1 * level >> 8;
  }
  // Must equal the longer count inside Walk, since the channels advance once per plotted pixel.
  const int cols = std::abs(x1 - x0) + 1, rows = std::abs(y1 - y0) + 1;
  const int M = cols < rows ? rows : cols;
  Run R, G, B;
  R.Init(r0, r1, M), G.Init(g0, g1, M), B.Init(b0, b1, M);
  const int k = 32 - (level >> 3);
  // The walk of one mode: px(d, r, g, b) with the current channels.
  auto run = [&](auto px) {
    // The channels are shared by reference and used up by the walk, so run can serve only one walk
    // per Init. Stepping after px gives the first pixel the exact start colour.
    Walk(t, x0, y0, x1, y1, [&](uint16_t* d, int) {
      px(d, Byte(R.v), Byte(G.v), Byte(B.v));
      R.Next(), G.Next(), B.Next();
    });
  };
  switch (mode) {
    case DRW_MODE_ADD: run([](uint16_t* d, int r, int g, int b) { *d = DRW_H_Add(DRW_H_Pack(r, g, b), *d); }); break;
    case DRW_MODE_SUB: run([](uint16_t* d, int r, int g, int b) { *d = DRW_H_Sub(DRW_H_Pack(r, g, b), *d); }); break;
    case DRW_MODE_HARDLIGHT:
      run([](uint16_t* d, int r, int g, int b) {
        const uint32_t v = *d;
        *d = (uint16_t)(g_ToneTableHR[r][(v >> 10) & 31] | g_ToneTableHG[g][(v >> 5) & 31] | g_ToneTableHB[b][v & 31]);
      });
      break;
    case DRW_MODE_ALPHA:
      // k is the target's weight here, the reverse of the flat line above, where k weighs the
      // colour.
      run([k](uint16_t* d, int r, int g, int b) { *d = DRW_H_ScaledPlus(*d, k, DRW_H_Pack(r, g, b)); });
      break;
    default: run([](uint16_t* d, int r, int g, int b) { *d = DRW_H_Pack(r, g, b); }); break;
  }
  return 1;
}
