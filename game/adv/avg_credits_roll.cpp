// The roll of endings 10 and 11: a letterbox window fading up from black,
// the staff roll climbing through it, resting, fading out in its last
// eighth, then the teardown.
#include "game/adv/avg_credits_data.h"
#include "game/display/dsp.h"
#include "game/shell/sys_pacer.h"

void avg_CreditsRollStep() {
  CreditsState& c = g_CreditsState;
  const int roll = AVG_SPR_CREDITS, window = AVG_SPR_CREDITS + 1;
  uint32_t now = avg_CreditsNow();
  // A phase that ends hands the same step to the next one.
  for (;;) switch (c.phase) {
    case 0:
      g_ResyncRequest = 1;
      c.phase = 1;
      continue;
    case 1: {
      int64_t T = avg_Span(c.callTime, c.end[0]);
      if (avg_Reached(c.end[0]) || T <= 0) {
        for (int s = window; s <= window + 2; ++s) DSP_ClearSprite(s);
        c.phase = 2;
        continue;
      }
      int64_t E = avg_Span(c.callTime, (int32_t)now);
      avg_FlatRect(window, 0, 0, 64, 640, 352, (int)avg_Clamp(E * 30 / T, 0, 15));
      avg_FlatRect(window + 1, 0, 0, 0, 640, 64, 0);
      avg_FlatRect(window + 2, 0, 0, 416, 640, 64, 0);
      return;
    }
    case 2: {
      int64_t T = avg_Span(c.end[0], c.end[1]);
      if (avg_Reached(c.end[1]) || T <= 0) {
        c.phase = 3;
        continue;
      }
      avg_ClimbRoll(roll, AVG_SLOT_CREDITS, -1, avg_Span(c.end[0], (int32_t)now), T);
      return;
    }
    case 3: {
      int64_t T = avg_Span(c.end[1], c.end[3]);
      if (avg_Reached(c.end[3]) || T <= 0) {
        c.phase = 4;
        continue;
      }
      int64_t E = avg_Span(c.end[1], (int32_t)now);
      int h = avg_SlotHeight(AVG_SLOT_CREDITS);
      avg_ShowBitmap(roll, AVG_SLOT_CREDITS, 1, -1);
      DSP_SetSpritePos(roll, 0, 416 - h);
      DSP_SetSpriteClip(roll, 0, 64, 640, 352);
      DSP_SetSpriteGray(roll, (int)avg_Clamp(1024 - E * 1024 / T, 0, 128));
      return;
    }
    default: avg_CreditsTeardown(); return;
  }
}
