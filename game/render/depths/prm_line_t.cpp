// Lines of one colour and graded lines onto 32-bit targets.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/prm_depths_line.h"
#include "game/render/depths/prm_t.h"
#include "game/render/drw_blend.h"
#include "game/render/prm.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_util.h"
#include "platform/plt_text.h"

namespace {

// rule(d, c) on the three colour bytes of every pixel, c = B, G, R.
template <class Rule>
void FlatWalk(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b, Rule rule) {
  // Memory order is blue, green, red. The casts keep only the low eight bits, so the colours must
  // already be limited to 0..255: 300 would turn into 44.
  const uint8_t c[3] = {(uint8_t)b, (uint8_t)g, (uint8_t)r};
  PRM_WalkLineBytes<4>(t->pixels, t->width, x0, y0, x1, y1, [&](uint8_t* d) {
    // Stops at three bytes, so the target's fourth byte survives every blended line.
    for (int k = 0; k < 3; k++) d[k] = rule(d[k], c[k]);
  });
}

// rule(d, pixel colour B, G, R) over the line with the stepped colour.
template <class Rule>
void GradedWalk(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1, Rule rule) {
  // Counted from the same ends as the walk below, so there is one step per plotted pixel.
  const int steps = PRM_LineSteps(x0, y0, x1, y1);
  PRM_LineStepper s[3] = {{b0, b1, steps}, {g0, g1, steps}, {r0, r1, steps}};
  PRM_WalkLineBytes<4>(t->pixels, t->width, x0, y0, x1, y1, [&](uint8_t* d) {
    // No limiting is needed per pixel: with both ends in 0..255 the stepper stays between them.
    // Blue from 0 to 255 over 3 pixels steps by 85 and gives 0, 85, 170; the end value itself is
    // not reached.
    const uint8_t c[3] = {(uint8_t)s[0].v, (uint8_t)s[1].v, (uint8_t)s[2].v};
    rule(d, c);
    // Steps after the pixel is drawn, so the first one shows the start colour unchanged.
    for (auto& st : s) st.Step();
  });
}

// Turns a rule for one byte into a rule for a pixel, leaving the fourth byte alone. Fill uses
// GradedWalk directly because it also writes that byte.
template <class Rule>
void GradedBytes(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1, Rule f) {
  GradedWalk(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, [&](uint8_t* d, const uint8_t* c) {
    for (int k = 0; k < 3; k++) d[k] = f(d[k], c[k]);
  });
}

// The common checks: 0 no target (logged), 1 nothing to draw, 2 draw.
int Check(ImageT* t, const ClipArea** clip, ClipArea* whole) {
  // A result other than 2 is handed straight back by the entry points as their own return value.
  if (!t || !t->pixels) {
    DBG_Log(SJ("描画領域がありません\n"));
    return 0;
  }
  *whole = {0, 0, t->width, t->height};
  // *clip may now point at the caller's `whole`, which therefore has to live until the line has
  // been clipped.
  if (*clip == DRW_NO_CLIP) *clip = whole;  // read as the whole target
  return 2;
}

// Tests one end point. The walk itself checks nothing, so both ends of a line must pass before any
// loop is called.
bool Inside(const ImageT* t, int x, int y) { return x >= 0 && y >= 0 && x < t->width && y < t->height; }

}  // namespace

// Like the other loops per mode, this expects a checked target, ends inside it and colours in
// 0..255. It replaces the whole pixel and sets the fourth byte to 0, where the blended modes keep
// it.
int PRM_DrawFLine_T_Fill(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b) {
  const uint8_t w[4] = {(uint8_t)b, (uint8_t)g, (uint8_t)r, 0};
  PRM_WalkLineBytes<4>(t->pixels, t->width, x0, y0, x1, y1, [&](uint8_t* d) { d[0] = w[0], d[1] = w[1], d[2] = w[2], d[3] = 0; });
  return 1;
}

int PRM_DrawFLine_T_Alpha(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b, int level) {
  // Normalised once here and captured by value, rather than once for every byte.
  level = DRW_LevelAlpha(level);
  FlatWalk(t, x0, y0, x1, y1, r, g, b, [level](uint8_t d, uint8_t c) { return DRW_BlendAlpha(d, c, level); });
  return 1;
}

int PRM_DrawFLine_T_Add(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b) {
  // The byte rules take the target first and the colour second, the opposite of the 16-bit
  // DRW_H_Add and DRW_H_Sub; for Sub a swap would change the result.
  FlatWalk(t, x0, y0, x1, y1, r, g, b, DRW_BlendAdd);
  return 1;
}

int PRM_DrawFLine_T_Sub(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b) {
  FlatWalk(t, x0, y0, x1, y1, r, g, b, DRW_BlendSub);
  return 1;
}

int PRM_DrawFLine_T_HardLight(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b) {
  FlatWalk(t, x0, y0, x1, y1, r, g, b, DRW_BlendHardLight);
  return 1;
}

int PRM_DrawFLine_T(ImageT* target, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b,
                    uint32_t modeWord) {
  ClipArea whole;
  const int s = Check(target, &clip, &whole);
  if (s != 2) return s;
  // Moves the ends in place. A line that is cut away entirely still returns 1, since only a
  // missing target counts as failure.
  if (!PRM_ClipLine(&x0, &y0, &x1, &y1, target->width, target->height, clip)) return 1;
  if (!Inside(target, x0, y0) || !Inside(target, x1, y1)) return 1;
  // Has to come before the loops, which narrow the colours to bytes without limiting them.
  r = SYS_Clamp(0, r, 255);
  g = SYS_Clamp(0, g, 255);
  b = SYS_Clamp(0, b, 255);
  // Filled in by PRM_ModeOf and read only by the alpha case.
  int level;
  switch (PRM_ModeOf(modeWord, &level)) {
    case PRM_MODE_NOTHING:
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO:
    case DRW_MODE_DITHER: break;  // no loop: nothing drawn
    case DRW_MODE_ADD: PRM_DrawFLine_T_Add(target, x0, y0, x1, y1, r, g, b); break;
    case DRW_MODE_SUB: PRM_DrawFLine_T_Sub(target, x0, y0, x1, y1, r, g, b); break;
    case DRW_MODE_HARDLIGHT: PRM_DrawFLine_T_HardLight(target, x0, y0, x1, y1, r, g, b); break;
    case DRW_MODE_ALPHA: PRM_DrawFLine_T_Alpha(target, x0, y0, x1, y1, r, g, b, level); break;
    // Plain copy and any mode not listed above are drawn as a solid line.
    default: PRM_DrawFLine_T_Fill(target, x0, y0, x1, y1, r, g, b); break;
  }
  return 1;
}

int PRM_DrawGLine_T_Fill(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1) {
  GradedWalk(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, [](uint8_t* d, const uint8_t* c) {
    d[0] = c[0], d[1] = c[1], d[2] = c[2], d[3] = 0;
  });
  return 1;
}

int PRM_DrawGLine_T_Alpha(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                          int level) {
  // The stepped colour stays unweighted and the level is applied at each pixel, unlike the 16-bit
  // graded line, which scales its two end colours beforehand.
  level = DRW_LevelAlpha(level);
  GradedBytes(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1,
              [level](uint8_t d, uint8_t c) { return DRW_BlendAlpha(d, c, level); });
  return 1;
}

int PRM_DrawGLine_T_Add(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1) {
  GradedBytes(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, DRW_BlendAdd);
  return 1;
}

int PRM_DrawGLine_T_Sub(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1) {
  GradedBytes(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, DRW_BlendSub);
  return 1;
}

int PRM_DrawGLine_T_HardLight(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1,
                              int b1) {
  GradedBytes(t, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, DRW_BlendHardLight);
  return 1;
}

int PRM_DrawGLine_T(ImageT* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                    const ClipArea* clip, uint32_t modeWord) {
  ClipArea whole;
  const int s = Check(target, &clip, &whole);
  if (s != 2) return s;
  // The end colours go in by address together with the positions, so that a shortened line can get
  // new colours at its cut ends. The pixel count for the stepping is taken later, from the clipped
  // ends.
  if (!PRM_ClipLineG(&x0, &y0, &r0, &g0, &b0, &x1, &y1, &r1, &g1, &b1, target->width, target->height, clip)) return 1;
  if (!Inside(target, x0, y0) || !Inside(target, x1, y1)) return 1;
  // Limited only after the clip, so these are the values the steppers really start and end with;
  // the byte casts in GradedWalk depend on it.
  r0 = SYS_Clamp(0, r0, 255), g0 = SYS_Clamp(0, g0, 255), b0 = SYS_Clamp(0, b0, 255);
  r1 = SYS_Clamp(0, r1, 255), g1 = SYS_Clamp(0, g1, 255), b1 = SYS_Clamp(0, b1, 255);
  int level;
  switch (PRM_ModeOf(modeWord, &level)) {
    case PRM_MODE_NOTHING:
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO:
    // These modes have no line loop, so nothing is drawn and the call still returns 1.
    case DRW_MODE_DITHER: break;
    case DRW_MODE_ADD: PRM_DrawGLine_T_Add(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1); break;
    case DRW_MODE_SUB: PRM_DrawGLine_T_Sub(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1); break;
    case DRW_MODE_HARDLIGHT: PRM_DrawGLine_T_HardLight(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1); break;
    case DRW_MODE_ALPHA: PRM_DrawGLine_T_Alpha(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1, level); break;
    default: PRM_DrawGLine_T_Fill(target, x0, y0, r0, g0, b0, x1, y1, r1, g1, b1); break;
  }
  return 1;
}
