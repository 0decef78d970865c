// The credits of ending 3: a waving animation that fades in and slides
// down while nineteen staff pictures enter and leave one by one, closing
// into bars; then the staff roll through the letterbox, its fade, and the
// last picture coming out of black through a mask before the teardown.
#include "game/adv/avg_credits_data.h"
#include "game/display/dsp.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_pacer.h"

namespace {

enum { kX = 48, kY = 160, kHeading = 28, kBlendLevel = 10, kBlendWarpGhost = 18, kBlendSub = 3 };

const int kAnim = AVG_SPR_CREDITS, kTop = AVG_SPR_CREDITS + 1, kRest = AVG_SPR_CREDITS + 2;

int64_t Sq128(int64_t v) { return v * v / 128; }

// The part of picture slot from row y0, h rows, at (x, y) with the level
// (256 opaque).
void Part(int s, int slot, int x, int y, int y0, int h, int64_t level) {
  int w = 0, ph = 0;
  DSP_GetSlotSize(slot, &w, &ph);
  DSP_SetSpriteSlot(s, slot);
  DSP_SetSpriteRect(s, x, y, 0, y0, w, h);
  DSP_SetSpriteBlend(s, level >= 256 ? 0 : (uint32_t)level << 16 | kBlendLevel);
  DSP_ShowSprite(s, 1);
}

// A part entering by its progress m: offset to the right and upward while
// m < 64, fading in, then standing.
void Enter(int s, int slot, int y, int y0, int h, int64_t m) {
  if (m < 64) {
    int64_t o = Sq128(64 - m);
    Part(s, slot, (int)(kX + o), (int)(y - o), y0, h, 4 * m);
  } else {
    Part(s, slot, kX, y, y0, h, 256);
  }
}

void StaffPicture(int e, int64_t m, int64_t m2) {
  int slot = 78 + e;
  int h = avg_SlotHeight(slot);
  bool keepsHeading = e == 3 || e == 9 || e == 18;
  bool sharesHeading = e == 4 || e == 10 || e == 19;
  if (m >= 256) {
    int64_t o = Sq128(m - 256);
    int64_t level = 256 - 4 * (m - 256);
    if (level < 0) level = 0;
    if (keepsHeading) {
      Part(kTop, slot, kX, kY, 0, kHeading, 256);
      Part(kRest, slot, (int)(kX - o), (int)(kY + kHeading + o), kHeading, h - kHeading, level);
    } else {
      Part(kTop, slot, (int)(kX - o), (int)(kY + o), 0, h, level);
    }
    return;
  }
  Enter(kTop, slot, kY, 0, kHeading, sharesHeading ? 64 : m);
  Enter(kRest, slot, kY + kHeading, kHeading, h - kHeading, sharesHeading ? m : m2);
}

// Returns 1 when the phase ended.
int Phase1(CreditsState& c) {
  int64_t T = avg_Span(c.callTime, c.end[0]);
  int64_t d = T / 21;
  if (d <= 0) {
    c.phase = 5;  // straight to the teardown
    return 1;
  }
  if (avg_Reached(c.end[0])) {
    g_ResyncRequest = 1;
    avg_FlatRect(kAnim, 0, 0, 0, 640, 480, 0);
    DSP_ClearSprite(kTop);
    DSP_ClearSprite(kRest);
    c.phase = 2;
    return 1;
  }
  int64_t E = avg_Span(c.callTime, (int32_t)avg_CreditsNow());
  int64_t e = E / d, inSlot = E % d;
  DSP_SetSpriteBlend(kAnim, ((uint32_t)45 | (uint32_t)c.steps << 8) << 16 | kBlendWarpGhost);
  DSP_SetSpritePos(kAnim, 0, (int)(E * 800 / T - 800));
  DSP_ShowSprite(kTop, 0);
  DSP_ShowSprite(kRest, 0);
  if (e == 0) {
    DSP_SetSpriteGray(kAnim, (int)(E * 128 / d));
  } else if (e <= 19) {
    int64_t m = inSlot * 384 / d;
    if (m > 384) m = 384;
    int64_t late = inSlot - T / 168;
    if (late < 0) late = 0;
    int64_t m2 = late * 384 / d;
    if (m2 > 384) m2 = 384;
    DSP_SetSpriteGray(kAnim, 128);
    StaffPicture((int)e, m, m2);
  } else if (e == 20) {
    int64_t g = avg_Clamp(128 - inSlot * 144 / d, 0, 128);
    int b = (int)((128 - g) / 2);
    DSP_SetSpriteGray(kAnim, (int)g);
    DSP_SetSpriteClip(kAnim, 0, b, 640, 480 - 2 * b);
    avg_FlatRect(kTop, 1, 0, 0, 640, b, 0);
    avg_FlatRect(kRest, 1, 0, 480 - b, 640, b, 0);
  } else {
    DBG_Log("21\n");
  }
  return 0;
}

}  // namespace

void avg_CreditsStaffStep() {
  CreditsState& c = g_CreditsState;
  uint32_t now = avg_CreditsNow();
  // A phase that ends hands the same step to the next one.
  for (;;) switch (c.phase) {
    case 0:
      DSP_SetBmpSprite(kTop, AVG_SLOT_CREDITS, 1, 0, 255);
      DSP_SetBmpSprite(kRest, AVG_SLOT_CREDITS, 1, 0, 255);
      DSP_ShowSprite(kAnim, 1);
      c.phase = 1;
      continue;
    case 1:
      if (Phase1(c)) continue;
      return;
    case 2: {
      int64_t T = avg_Span(c.end[0], c.end[1]);
      if (avg_Reached(c.end[1]) || T <= 0) {
        c.phase = 3;
        continue;
      }
      int64_t E = avg_Span(c.end[0], (int32_t)now);
      avg_FlatRect(kAnim, 0, 0, 64, 640, 352, (int)avg_Clamp(E * 15 / 1000, 0, 15));
      avg_ClimbRoll(kTop, 99, 0, E, T);
      return;
    }
    case 3: {
      int64_t T = avg_Span(c.end[1], c.end[2]);
      if (avg_Reached(c.end[2]) || T <= 0) {
        for (int s = AVG_SPR_CREDITS; s <= AVG_SPR_CREDITS + 3; ++s) DSP_ClearSprite(s);
        c.phase = 4;
        continue;
      }
      int64_t E = avg_Span(c.end[1], (int32_t)now);
      DSP_SetSpriteGray(kAnim, (int)avg_Clamp(45 - E * 45 / T, 0, 15));
      avg_ShowBitmap(kTop, 99, 1, 0);
      DSP_SetSpritePos(kTop, 0, 416 - avg_SlotHeight(99));
      DSP_SetSpriteClip(kTop, 0, 64, 640, 352);
      DSP_SetSpriteGray(kTop, (int)avg_Clamp(384 - E * 384 / T, 0, 128));
      return;
    }
    case 4: {
      int64_t T = avg_Span(c.end[2], c.end[3]);
      if (avg_Reached(c.end[3]) || T <= 0) {
        c.phase = 5;
        continue;
      }
      int64_t E = avg_Span(c.end[2], (int32_t)now);
      int64_t f = avg_Clamp(E * 1024 / T, 0, 128);
      avg_ShowBitmap(kAnim, 100, 2, -1);
      avg_ShowBitmap(kTop, 98, 3, -1);
      DSP_SetSpriteBlend(kTop, kBlendSub);
      int64_t grey = 255 - 2 * f;
      DSP_SetSpriteGray(kTop, (int)(grey < 0 ? 0 : grey));
      return;
    }
    default: avg_CreditsTeardown(); return;
  }
}
