// Control of a slot's playback, and the display layer's forwarders.
#include "game/display/ani.h"

// Sets the playback fields of a slot in g_AniSlots, which are acted on later; no script word runs
// here. ANI_Play marks its slot in use whatever it held, while the other calls change nothing on a
// slot not in use. Loading zeroes the whole slot, so it has to come before the start. The slot
// number indexes the array directly and must be 0 to 255.
int ANI_Play(int slot, int playing, int hold, int repeat, int lookAhead) {
  AniSlot* a = &g_AniSlots[slot];
  a->playing = playing;
  a->hold = hold;
  a->repeat = repeat;
  a->lookAhead = lookAhead;
  a->inUse = 1;
  // A restart from the first word; ticks, time, the stop state and the
  // event keep their values.
  a->breakRequest = 0;
  a->pc = 0;
  a->loopDepth = 0;
  for (int k = 0; k < ANI_LOOP_DEPTH; k++) a->loopCounters[k] = 0;
  return 1;
}

int ANI_SetRepeat(int slot, int hold, int repeat) {
  AniSlot* a = &g_AniSlots[slot];
  if (a->inUse) {
    a->hold = hold;
    a->repeat = repeat;
  }
  return 1;
}

int ANI_BreakLoop(int slot) {
  AniSlot* a = &g_AniSlots[slot];
  if (a->inUse) a->breakRequest = 1;
  return 1;
}

int ANI_RequestStop(int slot) {
  AniSlot* a = &g_AniSlots[slot];
  if (!a->inUse) return 0;
  // A repeated request puts a state of 2 back to 1.
  a->stopState = 1;
  return 1;
}

int ANI_GetStopState(int slot) {
  const AniSlot* a = &g_AniSlots[slot];
  return a->inUse ? a->stopState : 0;
}

int ANI_IsPlaying(int slot) {
  const AniSlot* a = &g_AniSlots[slot];
  // Only 1 counts here, although ANI_Draw accepts any nonzero value of playing.
  return a->inUse && a->playing == 1 ? 1 : 0;
}

void ANI_SetPlaying(int slot, int flag) {
  AniSlot* a = &g_AniSlots[slot];
  if (a->inUse) a->playing = flag;
}

int ANI_TakeEvent(int slot) {
  AniSlot* a = &g_AniSlots[slot];
  if (!a->inUse) return 0;
  const int e = a->event;
  // Reading clears the event, so the next call returns 0 until it is set again.
  a->event = 0;
  return e;
}

int DSP_PlayAni(int slot, int hold, int repeat, int lookAhead) { return ANI_Play(slot, 1, hold, repeat, lookAhead); }
int DSP_SetAniRepeat(int slot, int hold, int repeat) { return ANI_SetRepeat(slot, hold, repeat); }
int DSP_BreakAniLoop(int slot) { return ANI_BreakLoop(slot); }
int DSP_RequestAniStop(int slot) { return ANI_RequestStop(slot); }
int DSP_GetAniStopState(int slot) { return ANI_GetStopState(slot); }
int DSP_IsAniPlaying(int slot) { return ANI_IsPlaying(slot); }
int DSP_TakeAniEvent(int slot) { return ANI_TakeEvent(slot); }
