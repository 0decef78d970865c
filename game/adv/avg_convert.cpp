// Script durations (1/60-second ticks, -1 and -2 the two defaults) turned
// into logic steps at the current frame rate, and the typing speed.
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/shell/cfg.h"
#include <cstdint>

int AVG_IsSkipping() {
  if (g_SkipKeyHeld) return 1;
  return (g_SkipRead && SAV_IsTextRead()) ? 1 : 0;
}

// rate x scale x ticks / 60, truncating, held within 32 bits.
static int avg_Steps(int64_t scale, int64_t ticks) {
  int64_t v = (int64_t)g_FrameRate * scale * ticks / 60;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (int)v;
}

// The ticks of the two defaults of the plain conversions.
static int64_t avg_PlainTicks(int ticks) {
  if (ticks == -1) return 30;
  if (ticks == -2) return 60;
  return ticks;
}

int AVG_FramesScaledByWait(int ticks) {
  if (AVG_IsSkipping()) return 0;
  int64_t t = ticks == -1 ? 15 : ticks == -2 ? 30 : ticks;
  return avg_Steps(g_Settings.wait, t);
}

int AVG_FramesFastWhenSkipping(int ticks) {
  int n = avg_Steps(1, avg_PlainTicks(ticks));
  return AVG_IsSkipping() ? n / 3 : n;
}

int AVG_Frames(int ticks) { return avg_Steps(1, avg_PlainTicks(ticks)); }

int AVG_FramesSkippable(int ticks) {
  if (AVG_IsSkipping()) return 0;
  return avg_Steps(1, avg_PlainTicks(ticks));
}

int AVG_CharsPerStep() {
  if (g_SkipRead && SAV_IsTextRead()) return 256;
  int rate = g_FrameRate > 0 ? g_FrameRate : 1;
  int n;
  switch (g_Settings.msg_wait) {
    case 1: n = 240 / rate; break;
    case 2: n = 120 / rate; break;
    case 3: n = 60 / rate; break;
    default: n = 256; break;
  }
  return n == 0 ? 1 : n;
}
