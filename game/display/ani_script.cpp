// The frame-script machine: time in hundredths of a tick, show words,
// loops with break, the stop request, events, repeat and hold; the
// look-ahead that finds the next frame; and the step over all slots.
//
// The closing end word and a current word inside the script are checked
// at load, so pc stays within the script. The loop nesting keeps to its 16
// counters: a loop start at full depth reuses the innermost counter.
#include <climits>
#include <cstdint>

#include "game/display/ani.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {

void ani_LoopStart(const AniOp& w, int32_t* pc, uint8_t* loopDepth, uint8_t* loopCounters) {
  const uint8_t n = w.a != 0 ? (uint8_t)(w.a + 1) : 0;
  if (*loopDepth < ANI_LOOP_DEPTH) {
    loopCounters[*loopDepth] = n;
    *loopDepth += 1;
  } else {
    loopCounters[ANI_LOOP_DEPTH - 1] = n;
  }
  *pc += 1;
}

// A loop end at depth > 0 that does not leave its loop: back to the word
// after the nearest loop start at or before it.
void ani_LoopEnd(const AniOp* script, int32_t* pc, uint8_t* loopDepth, uint8_t* loopCounters) {
  uint8_t* n = &loopCounters[*loopDepth - 1];
  if (*n == 1) {
    *n = 0;
    *loopDepth -= 1;
    *pc += 1;
    return;
  }
  if (*n >= 2) *n -= 1;
  int32_t p = *pc;
  while (p >= 0 && script[p].op != ANI_OP_LOOP) p--;
  *pc = p + 1;
}

}  // namespace

int ANI_RunScript(AniOp* script, int32_t* ticks, int32_t* pc, int32_t* time, uint8_t* loopDepth,
                  uint8_t* loopCounters, AniSlot* slot) {
  if (*loopDepth > ANI_LOOP_DEPTH) *loopDepth = ANI_LOOP_DEPTH;
  int words = 0;
  while (*time > 0) {
    if (++words > ANI_SCRIPT_BOUND) return 0;
    const AniOp w = script[*pc];
    switch (w.op) {
      case ANI_OP_END:
        if (*pc == 0) *time -= 100;
        if (slot->repeat == 0) {
          *pc = 0;
        } else if (slot->repeat == 1) {
          slot->playing = 0;
          if (slot->hold) {
            int32_t p = *pc;
            while (p > 0 && script[p].op != ANI_OP_SHOW) p--;
            *pc = p;
            *ticks = 0;
          } else {
            *time = 0;
          }
        } else {
          if (slot->repeat != INT32_MIN) slot->repeat -= 1;
          *pc = 0;
        }
        break;
      case ANI_OP_SHOW:
        if (*ticks >= w.b) {  // ticks + 1 > b
          *pc += 1;
          *ticks = 0;
          break;
        }
        *ticks += 1;
        if (*ticks == 1 && w.c != 0) slot->event = w.c;
        if (slot->stopState == 1 && *ticks + 1 > w.b && script[*pc + 1].op == ANI_OP_NEXT) slot->stopState = 2;
        *time -= 100;
        break;
      case ANI_OP_LOOP: ani_LoopStart(w, pc, loopDepth, loopCounters); break;
      case ANI_OP_NEXT:
        if (*loopDepth == 0) {
          *pc += 1;
        } else if (slot->breakRequest) {
          slot->breakRequest = 0;
          loopCounters[*loopDepth - 1] = 0;
          *loopDepth -= 1;
          *pc += 1;
        } else {
          ani_LoopEnd(script, pc, loopDepth, loopCounters);
        }
        break;
      default:
        // A word the machine does not know changes nothing; the run ends
        // there instead of spinning on it.
        return 0;
    }
  }
  return 1;
}

int ANI_PeekScript(AniOp* script, int32_t* ticks, int32_t* pc, uint8_t* loopDepth, uint8_t* loopCounters) {
  if (*loopDepth > ANI_LOOP_DEPTH) *loopDepth = ANI_LOOP_DEPTH;
  for (int words = 0; words < ANI_SCRIPT_BOUND; words++) {
    const AniOp w = script[*pc];
    switch (w.op) {
      case ANI_OP_END:
        if (*pc == 0) return 1;  // a script without show words
        *pc = 0;
        break;
      case ANI_OP_SHOW:
        if (*ticks == 0) return 1;
        if (*ticks >= w.b) {
          *pc += 1;
          *ticks = 0;
        } else {
          *ticks += 1;
        }
        break;
      case ANI_OP_LOOP: ani_LoopStart(w, pc, loopDepth, loopCounters); break;
      case ANI_OP_NEXT:
        if (*loopDepth == 0) *pc += 1;
        else ani_LoopEnd(script, pc, loopDepth, loopCounters);
        break;
      default: return 0;
    }
  }
  return 0;
}

void ANI_StepAll(int frameRate) {
  if (frameRate <= 0) return;
  for (int i = 0; i < ANI_SLOTS; i++) {
    AniSlot* a = &g_AniSlots[i];
    if (!a->inUse || a->playing == 0 || !a->script || !a->sequences) continue;
    const int64_t t = (int64_t)a->time + (int64_t)a->rate * 100 / frameRate;
    a->time = t > INT32_MAX ? INT32_MAX : (int32_t)t;
    int ok = ANI_RunScript(a->script, &a->ticks, &a->pc, &a->time, &a->loopDepth, a->loopCounters, a);
    if (a->lookAhead) {
      if (a->repeat != 0) DBG_Log(SJ("無限ﾙｰﾌﾟ専用なりよ\n"));
      int32_t ticks = a->ticks, pc = a->pc;
      uint8_t depth = a->loopDepth;
      uint8_t counters[ANI_LOOP_DEPTH];
      for (int k = 0; k < ANI_LOOP_DEPTH; k++) counters[k] = a->loopCounters[k];
      if (!ANI_PeekScript(a->script, &ticks, &pc, &depth, counters)) ok = 0;
      a->nextPc = pc;
    }
    if (!ok && !a->stuckLogged) {
      a->stuckLogged = 1;
      DBG_Log(SJ("アニメのスクリプトが先へ進みません[%d]\n"), i);
    }
  }
}
