// The default credits timeline: the staff roll climbing on the left half
// over a dim panel while the right half shows nine pictures in turn, each
// cross-fading in during the first quarter of its tenth of the phase; then
// both halves fade out and the teardown follows.
#include "game/adv/avg_credits_data.h"
#include "game/display/dsp.h"
#include "game/shell/sys_pacer.h"

enum { kBlendLevel = 10 };

static void avg_SlidesEnd(CreditsState& c) {
  const int roll = AVG_SPR_CREDITS, panel = AVG_SPR_CREDITS + 1;
  DSP_ClearSprite(AVG_SPR_CREDITS + 2);
  DSP_ClearSprite(AVG_SPR_CREDITS + 3);
  avg_ShowBitmap(roll, AVG_SLOT_CREDITS, 1, -1);
  DSP_SetSpritePos(roll, 0, 480 - avg_SlotHeight(AVG_SLOT_CREDITS));
  avg_ShowBitmap(panel, 88, 1, -1);
  DSP_SetSpritePos(panel, 320, 0);
  g_ResyncRequest = 1;
  c.phase = 2;
}

void avg_CreditsSlidesStep() {
  CreditsState& c = g_CreditsState;
  const int roll = AVG_SPR_CREDITS, panel = AVG_SPR_CREDITS + 1;
  const int under = AVG_SPR_CREDITS + 2, over = AVG_SPR_CREDITS + 3;
  uint32_t now = avg_CreditsNow();
  // A phase that ends hands the same step to the next one.
  for (;;) switch (c.phase) {
    case 0:
      c.phase = 1;
      continue;
    case 1: {
      int64_t T = avg_Span(c.callTime, c.end[0]);
      int64_t s = T / 10;
      if (avg_Reached(c.end[0]) || s <= 0) {
        avg_SlidesEnd(c);
        continue;
      }
      int64_t E = avg_Span(c.callTime, (int32_t)now);
      int64_t h = avg_SlotHeight(AVG_SLOT_CREDITS);
      int64_t y = 540 - (h + 60) * E / T;
      avg_ShowBitmap(roll, AVG_SLOT_CREDITS, 4, -1);
      DSP_SetSpritePos(roll, 0, (int)y);
      if (y > 0) avg_FlatRect(panel, 0, 0, 0, 320, 480, (int)avg_Clamp(E / 200, 0, 15));
      else DSP_ClearSprite(panel);
      int64_t q = E / s, r = E % s;
      if (q == 0) {
        avg_ShowBitmap(under, 80, 1, -1);
        DSP_SetSpritePos(under, 320, 0);
        DSP_SetSpriteGray(under, (int)avg_Clamp(r * 1024 / s, 0, 128));
        DSP_ClearSprite(over);
      } else {
        int64_t f = r * 1024 / s;
        if (f < 256) {
          avg_ShowBitmap(under, (int)(79 + q), 1, -1);
          DSP_SetSpritePos(under, 320, 0);
          avg_ShowBitmap(over, (int)(80 + q), 2, -1);
          DSP_SetSpritePos(over, 320, 0);
          DSP_SetSpriteBlend(over, (uint32_t)f << 16 | kBlendLevel);
        } else {
          DSP_ClearSprite(under);
          avg_ShowBitmap(over, (int)(80 + q), 2, -1);
          DSP_SetSpritePos(over, 320, 0);
        }
      }
      return;
    }
    case 2: {
      int64_t T = avg_Span(c.end[0], c.end[1]);
      if (avg_Reached(c.end[1]) || T <= 0) {
        DSP_SetSpriteGray(roll, 0);
        DSP_SetSpriteGray(panel, 0);
        g_ResyncRequest = 1;
        c.phase = 4;
        continue;
      }
      int64_t E = avg_Span(c.end[0], (int32_t)now);
      int grey = (int)avg_Clamp(1024 - E * 1024 / T, 0, 128);
      DSP_SetSpriteGray(roll, grey);
      DSP_SetSpriteGray(panel, grey);
      return;
    }
    default: avg_CreditsTeardown(); return;
  }
}
