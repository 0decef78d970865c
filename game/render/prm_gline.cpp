// Graded lines onto 24-bit pictures: the colour runs from the start colour
// toward the end colour, each channel stepped by an integer quotient and an
// error term, with no division per pixel.
#include <cstdlib>

#include "game/render/drw_blend.h"
#include "game/render/prm.h"
#include "game/render/prm_line_walk.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_util.h"
#include "platform/plt_text.h"

namespace {

// One channel's stepper over k steps: v starts at the start value; after a
// pixel v += q, and when the error exceeds k, one more unit toward the end.
struct Stepper {
  // v is the value for the current pixel, q the whole units per step, rem the units left over,
  // sign their direction, e the error gathered so far and k the step count.
  int v, q, rem, sign, e, k;
  // steps must be at least 1, as it divides; GradedWalk sees to that.
  Stepper(int from, int to, int steps) {
    const int delta = to - from;
    v = from;
    k = steps;
    // Division truncates toward zero, so q and sign never pull in opposite directions: from 10 to
    // 0 in 4 steps gives q -2, rem 2, sign -1.
    q = delta / steps;
    rem = std::abs(delta) % steps;
    sign = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
    e = 0;
  }
  void Step() {
    v += q;
    e += rem;
    // From 0 to 10 in 4 steps, q and rem are 2; e runs 2, 4, then 6, which drops to 2 and adds a
    // unit, so the pixels get 0, 2, 4, 7. The value never passes the end value within k steps,
    // which keeps it in a byte when both ends are.
    if (e > k) {
      e -= k;
      v += sign;
    }
  }
};

// Runs rule(d, b, g, r) over the line with the stepped colour.
template <class Rule>
void GradedWalk(ImageF* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1, Rule rule) {
  const int n = std::abs(x1 - x0) + 1, m = std::abs(y1 - y0) + 1;
  // Steps are the pixels along the longer axis, both ends counted: (0,0) to (9,3) gives 10. A
  // single point gives 1, so the steppers never divide by 0. Since pixels are counted and not the
  // gaps between them, the last pixel may stop short of the end colour.
  const int steps = n >= m ? n : m;
  Stepper sr(r0, r1, steps), sg(g0, g1, steps), sb(b0, b1, steps);
  PRM_WalkLine(t, x0, y0, x1, y1, [&](uint8_t* d) {
    // The rule runs before the steps, so the first pixel gets the exact start colour. Channels are
    // passed in the B, G, R order of the pixel bytes.
    rule(d, (uint8_t)sb.v, (uint8_t)sg.v, (uint8_t)sr.v);
    sr.Step();
    sg.Step();
    sb.Step();
  });
}

}  // namespace

int PRM_DrawGLine_F_Fill(ImageF* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1) {
  GradedWalk(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, [](uint8_t* d, uint8_t b, uint8_t g, uint8_t r) {
    d[0] = b;
    d[1] = g;
    d[2] = r;
  });
  return 1;
}

int PRM_DrawGLine_F_Add(ImageF* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1) {
  GradedWalk(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, [](uint8_t* d, uint8_t b, uint8_t g, uint8_t r) {
    d[0] = DRW_BlendAdd(d[0], b);
    d[1] = DRW_BlendAdd(d[1], g);
    d[2] = DRW_BlendAdd(d[2], r);
  });
  return 1;
}

int PRM_DrawGLine_F_Sub(ImageF* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1) {
  GradedWalk(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, [](uint8_t* d, uint8_t b, uint8_t g, uint8_t r) {
    d[0] = DRW_BlendSub(d[0], b);
    d[1] = DRW_BlendSub(d[1], g);
    d[2] = DRW_BlendSub(d[2], r);
  });
  return 1;
}

int PRM_DrawGLine_F_HardLight(ImageF* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1,
                              int b1) {
  GradedWalk(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, [](uint8_t* d, uint8_t b, uint8_t g, uint8_t r) {
    // The line's colour picks the table row and the picture's byte the entry in it; the two
    // indices are not interchangeable.
    d[0] = g_ToneTable[b][d[0]];
    d[1] = g_ToneTable[g][d[1]];
    d[2] = g_ToneTable[r][d[2]];
  });
  return 1;
}

int PRM_DrawGLine_F_Alpha(ImageF* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                          int level) {
  level = DRW_LevelAlpha(level);
  if (level == 0) return 1;
  const uint8_t* as = g_AlphaMulTable[level];
  // The two weights add up to 256: at level 64 the line counts 64 parts and the picture 192.
  const uint8_t* ad = g_AlphaMulTable[256 - level];
  GradedWalk(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, [as, ad](uint8_t* d, uint8_t b, uint8_t g, uint8_t r) {
    d[0] = (uint8_t)(as[b] + ad[d[0]]);
    d[1] = (uint8_t)(as[g] + ad[d[1]]);
    d[2] = (uint8_t)(as[r] + ad[d[2]]);
  });
  return 1;
}

int PRM_DrawGLine_F(ImageF* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                    const ClipArea* clip, uint32_t modeWord) {
  if (!target || !target->pixels) {
    DBG_Log(SJ("描画領域がありません[PRM_DrawGLine_F]\n"));
    return 0;
  }
  ClipArea whole = {0, 0, target->width, target->height};
  if (clip == DRW_NO_CLIP) clip = &whole;  // not accepted here: read as the whole target
  // Ends and colours go in by address, so that clipping can change the colours along with the
  // ends. A line with nothing left to draw still counts as success.
  if (!PRM_ClipLineG(&x0, &y0, &r0, &g0, &b0, &x1, &y1, &r1, &g1, &b1, target->width, target->height, clip)) return 1;
  auto inside = [target](int x, int y) { return x >= 0 && y >= 0 && x < target->width && y < target->height; };
  // The pixel loops get no clip, so both ends must lie in the picture; a straight line between two
  // such points stays inside too.
  if (!inside(x0, y0) || !inside(x1, y1)) return 1;
  // Limited only after clipping, which thus works on the colours as given. The walk casts each
  // channel to a byte, where 300 would turn into 44.
  r0 = SYS_Clamp(0, r0, 255);
  g0 = SYS_Clamp(0, g0, 255);
  b0 = SYS_Clamp(0, b0, 255);
  r1 = SYS_Clamp(0, r1, 255);
  g1 = SYS_Clamp(0, g1, 255);
  b1 = SYS_Clamp(0, b1, 255);
  int level;
  // Alpha comes out with a level of 1 to 255: level 0 has become PRM_MODE_NOTHING, and 256 has
  // become Copy.
  const int mode = PRM_ModeOf(modeWord, &level);
  if (mode == PRM_MODE_NOTHING) return 1;
  switch (mode) {
    case DRW_MODE_ADD: PRM_DrawGLine_F_Add(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1); break;
    case DRW_MODE_SUB: PRM_DrawGLine_F_Sub(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1); break;
    case DRW_MODE_HARDLIGHT: PRM_DrawGLine_F_HardLight(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1); break;
    case DRW_MODE_ALPHA: PRM_DrawGLine_F_Alpha(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, level); break;
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO:
    case DRW_MODE_DITHER: break;  // no loop: nothing drawn
    // Copy lands here, as does any mode value without a case of its own.
    default: PRM_DrawGLine_F_Fill(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1); break;
  }
  return 1;
}
