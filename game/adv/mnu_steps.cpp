// The five-lane step machine of the title and the idle screen, each on a
// table of its own.
#include "game/adv/mnu.h"

// Callers choose a lane's next step at any time, and the advance makes it current with its frame
// count back at 0, so a change takes effect one advance later and the last one set wins.
StepLane g_TitleSteps[MNU_LANES];
StepLane g_IdleSteps[MNU_LANES];

int MNU_LaneWait(StepLane* lanes, int lane, int next, int n) {
  if (lane < 0 || lane >= MNU_LANES) return 0;
  // frames is 0 in a step's first call, so n = 60 passes in the 61st and n = 0 at once.
  if (lanes[lane].frames < n) return 0;
  lanes[lane].next = next;
  return 1;
}

void MNU_LaneSetNext(StepLane* lanes, int lane, int step) {
  if (lane < 0 || lane >= MNU_LANES) return;
  lanes[lane].next = step;
}

void MNU_LanesAdvance(StepLane* lanes) {
  for (int i = 0; i < MNU_LANES; ++i) {
    StepLane& l = lanes[i];
    if (l.next == l.step) {
      if (l.frames < INT32_MAX) ++l.frames;
    } else {
      l.step = l.next;
      l.frames = 0;
    }
  }
}

int MNU_StepWait(int lane, int next, int n) { return MNU_LaneWait(g_TitleSteps, lane, next, n); }
void MNU_SetNextStep(int lane, int step) { MNU_LaneSetNext(g_TitleSteps, lane, step); }
void MNU_StepAdvance() { MNU_LanesAdvance(g_TitleSteps); }
void AVG_IdleSetNextStep(int lane, int step) { MNU_LaneSetNext(g_IdleSteps, lane, step); }
void AVG_IdleStepAdvance() { MNU_LanesAdvance(g_IdleSteps); }
