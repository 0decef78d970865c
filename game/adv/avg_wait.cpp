// The script wait timer: a duration in ticks converted by its kind and
// counted in the polls of the waiting command.
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"

WaitTimerState g_WaitTimer;

void AVG_StartWait(int kind, int ticks) {
  g_WaitTimer.active = 1;
  g_WaitTimer.kind = kind;
  g_WaitTimer.counter = 0;
  g_WaitTimer.ticks = ticks;
}

static int avg_WaitSteps() {
  int t = g_WaitTimer.ticks;
  switch (g_WaitTimer.kind) {
    case 0: return AVG_FramesScaledByWait(t);
    case 1: return AVG_FramesFastWhenSkipping(t);
    case -1: return g_ChipMode ? AVG_Frames(t) : AVG_FramesSkippable(t);
    default: return AVG_Frames(t);
  }
}

int AVG_IsWaitDone() {
  if (!g_WaitTimer.active) return 0;
  int n = avg_WaitSteps();
  g_WaitTimer.counter += 1;
  if (g_WaitTimer.counter < n) return 0;
  g_WaitTimer.active = 0;
  return 1;
}
