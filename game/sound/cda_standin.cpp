// Stand-in CD audio until the real one lands: no device is ever ready, so
// every call answers as an unopened device does (nothing, 0). Each of the
// music layer's calls names itself with its arguments to the call trace,
// and a test can queue the answers of CDA_FadeOut.
#include <deque>
#include "game/shell/sys_trace.h"
#include "game/sound/cda.h"

static std::deque<int> s_FadeOutAnswers;

// Test control: the next CDA_FadeOut answers answer (after those queued before).
void CDA_StandInQueueFadeOut(int answer) { s_FadeOutAnswers.push_back(answer); }
void CDA_StandInReset() { s_FadeOutAnswers.clear(); }

int CDA_Open(PltWindow, const char*) { return 0; }
void CDA_Close() {}
void CDA_PollVolume() {}

void CDA_Play(int track, int fade, int loop) { SYS_TraceCall("CDA_Play(%d, %d, %d)", track, fade, loop); }

void CDA_Stop() { SYS_TraceCall("CDA_Stop()"); }

int CDA_FadeOut() {
  SYS_TraceCall("CDA_FadeOut()");
  if (s_FadeOutAnswers.empty()) return 0;
  int answer = s_FadeOutAnswers.front();
  s_FadeOutAnswers.pop_front();
  return answer;
}

void CDA_SetVolume(int level) { SYS_TraceCall("CDA_SetVolume(%d)", level); }

int CDA_GetState() {
  SYS_TraceCall("CDA_GetState()");
  return 0;
}
