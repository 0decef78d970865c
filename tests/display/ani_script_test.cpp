// The frame-script machine step by step: which frame shows, which event
// is raised, whether the slot plays and where the stop request stands,
// over timed frames, loops, repeat counts, hold, break and stop; the
// restart by ANI_Play; the look-ahead; scripts that would never yield.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/display/ani.h"
#include "tests/display/ani_fixture.h"

namespace {

// One token per step: the frame drawn (script[pc].a) while playing, "h"
// and the frame when only hold keeps it drawn, "." when nothing is drawn;
// then "!n" for an event taken after the step and "s2" once the stop
// request is reached.
std::string Trace(int slot, int frameRate, int steps, const std::function<void(int)>& before = {}) {
  std::string out;
  for (int i = 0; i < steps; i++) {
    if (before) before(i);
    ANI_StepAll(frameRate);
    const AniSlot& a = g_AniSlots[slot];
    if (!out.empty()) out += ' ';
    if (a.playing) out += std::to_string(a.script[a.pc].a);
    else if (a.hold) out += "h" + std::to_string(a.script[a.pc].a);
    else out += ".";
    const int e = ANI_TakeEvent(slot);
    if (e) out += "!" + std::to_string(e);
    if (ANI_GetStopState(slot) == 2) out += "s2";
  }
  return out;
}

struct TraceCase {
  const char* name;
  const char* script;  // description lines after the rate
  int rate, frameRate;
  int hold, repeat;
  int steps;
  const char* want;
};

const TraceCase kTraces[] = {
    // One tick per step; the event on the first tick; the wrap loses no step.
    {"timed", "show 0 3 5\n", 60, 60, 0, 0, 7, "0!5 0 0 0!5 0 0 0!5"},
    // 50 units a step: a 2-tick word lasts 4 steps.
    {"half rate", "show 0 2\nshow 1 1\n", 30, 60, 0, 0, 8, "0 0 0 0 1 1 0 0"},
    // Two ticks a step.
    {"double rate", "show 0 2\nshow 1 2\n", 120, 60, 0, 0, 4, "0 1 0 1"},
    // A quarter of the frame rate (the chip theatre): four ticks a step; an
    // event not taken is overwritten by the next.
    {"quarter frame rate", "show 0 2 5\nshow 1 2 6\n", 60, 15, 0, 0, 2, "1!6 1!6"},
    // 2500 / 60 truncates to 41 units a step.
    {"truncated gain", "show 0 1\nshow 1 1\n", 25, 60, 0, 0, 8, "0 0 1 1 0 0 0 1"},
    {"zero-tick word passed at once", "show 0 0\nshow 1 1\n", 60, 60, 0, 0, 3, "1 1 1"},
    // Loop with a = 1: the body runs twice.
    {"loop twice", "loop 1\nshow 0 1\nnext\nshow 1 1\n", 60, 60, 0, 0, 6, "0 0 1 0 0 1"},
    // The loop end goes back to the nearest loop start, whatever its depth:
    // the outer loop's second pass skips the inner loop's start.
    {"nested loops take the nearest start", "loop 1\nloop 2\nshow 0 1\nnext\nshow 1 1\nnext\nshow 2 1\n", 60,
     60, 0, 0, 9, "0 0 0 1 0 1 2 0 0"},
    // a = 255 makes the counter 0: endless.
    {"loop 255 endless", "loop 255\nshow 0 1\nnext\nshow 1 1\n", 60, 60, 0, 0, 5, "0 0 0 0 0"},
    {"loop end outside a loop skipped", "next\nshow 0 1\nshow 1 1\n", 60, 60, 0, 0, 3, "0 1 0"},
    // Repeat 1: playing ends at the end word; hold keeps the last frame.
    {"repeat 1 hold", "show 0 1\nshow 1 2\n", 60, 60, 1, 1, 5, "0 1 1 h1 h1"},
    {"repeat 1 no hold", "show 0 1\nshow 1 2\n", 60, 60, 0, 1, 5, "0 1 1 . ."},
    {"repeat 3", "show 0 1\nshow 1 1\n", 60, 60, 0, 3, 7, "0 1 0 1 0 1 ."},
    {"events of each word", "show 0 1 7\nshow 1 2 8\n", 60, 60, 0, 0, 4, "0!7 1!8 1 0!7"},
    // An end word alone still spends its time.
    {"end word alone", "", 60, 60, 0, 0, 2, "0 0"},
};

class AniTraceTest : public AniTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(AniTraceTest, FramesEventsAndPlayState) {
  const TraceCase& c = GetParam();
  ASSERT_EQ(AniTest_Load(0, "t.ani", "rate " + std::to_string(c.rate) + "\n" + c.script), 1);
  ANI_Play(0, 1, c.hold, c.repeat, 0);
  EXPECT_EQ(Trace(0, c.frameRate, c.steps), c.want);
  // Every one of these gives its time back within the word bound.
  EXPECT_EQ(AniTest_LogCount("アニメのスクリプトが先へ進みません"), 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, AniTraceTest, ::testing::ValuesIn(kTraces),
                         [](const ::testing::TestParamInfo<TraceCase>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return n;
                         });

using AniScriptTest = AniTest;

TEST_F(AniScriptTest, BreakLeavesTheEndlessLoopAtItsNextEnd) {
  ASSERT_EQ(AniTest_Load(0, "t.ani", "loop 0\nshow 0 1\nnext\nshow 1 1\n"), 1);
  ANI_Play(0, 1, 0, 0, 0);
  EXPECT_EQ(Trace(0, 60, 5, [](int step) { if (step == 2) ANI_BreakLoop(0); }), "0 0 1 0 0");
  EXPECT_EQ(g_AniSlots[0].breakRequest, 0);
  EXPECT_EQ(g_AniSlots[0].loopDepth, 1);  // back in the loop after the wrap
}

TEST_F(AniScriptTest, StopRequestIsReachedOnTheLastTickBeforeALoopEndAndStopsNothing) {
  ASSERT_EQ(AniTest_Load(0, "t.ani", "loop 0\nshow 0 3\nshow 1 2\nnext\n"), 1);
  ANI_Play(0, 1, 0, 0, 0);
  EXPECT_EQ(ANI_RequestStop(0), 1);
  EXPECT_EQ(ANI_GetStopState(0), 1);
  // Frame 0's last tick is not before the loop end; frame 1's second is.
  EXPECT_EQ(Trace(0, 60, 7), "0 0 0 1 1s2 0s2 0s2");
  EXPECT_EQ(ANI_IsPlaying(0), 1);
}

TEST_F(AniScriptTest, ControlOfASlotNotInUse) {
  EXPECT_EQ(ANI_RequestStop(3), 0);
  EXPECT_EQ(ANI_GetStopState(3), 0);
  EXPECT_EQ(ANI_IsPlaying(3), 0);
  EXPECT_EQ(ANI_TakeEvent(3), 0);
  EXPECT_EQ(ANI_BreakLoop(3), 1);
  EXPECT_EQ(ANI_SetRepeat(3, 1, 1), 1);
  ANI_SetPlaying(3, 1);
  EXPECT_EQ(g_AniSlots[3].breakRequest, 0);
  EXPECT_EQ(g_AniSlots[3].hold, 0);
  EXPECT_EQ(g_AniSlots[3].playing, 0);
  // ANI_Play marks the slot in use, but without records it is neither
  // stepped nor drawn.
  EXPECT_EQ(ANI_Play(3, 1, 0, 0, 0), 1);
  EXPECT_EQ(ANI_IsPlaying(3), 1);
  ANI_StepAll(60);
  EXPECT_EQ(g_AniSlots[3].time, 0);
}

TEST_F(AniScriptTest, PlayRestartsFromTheFirstWordAndKeepsTicksTimeStopAndEvent) {
  ASSERT_EQ(AniTest_Load(0, "t.ani", "rate 30\nloop 3\nshow 0 4 9\nnext\nshow 1 1\n"), 1);
  ANI_Play(0, 1, 0, 0, 0);
  ANI_RequestStop(0);
  ANI_StepAll(60);  // time 50: ticks 1, event 9, time -50
  ANI_BreakLoop(0);
  AniSlot& a = g_AniSlots[0];
  ASSERT_EQ(a.pc, 1);
  ASSERT_EQ(a.loopDepth, 1);
  a.stopState = 2;
  ANI_Play(0, 1, 1, 2, 1);
  EXPECT_EQ(a.pc, 0);
  EXPECT_EQ(a.loopDepth, 0);
  EXPECT_EQ(a.loopCounters[0], 0);
  EXPECT_EQ(a.breakRequest, 0);
  EXPECT_EQ(a.ticks, 1);
  EXPECT_EQ(a.time, -50);
  EXPECT_EQ(a.stopState, 2);
  EXPECT_EQ(a.event, 9);
  EXPECT_EQ(a.hold, 1);
  EXPECT_EQ(a.repeat, 2);
  EXPECT_EQ(a.lookAhead, 1);
  EXPECT_EQ(a.playing, 1);
}

TEST_F(AniScriptTest, SetRepeatChangesAFinitePlayInFlight) {
  ASSERT_EQ(AniTest_Load(0, "t.ani", "show 0 1\nshow 1 1\n"), 1);
  ANI_Play(0, 1, 0, 0, 0);
  EXPECT_EQ(Trace(0, 60, 3, [](int step) { if (step == 1) ANI_SetRepeat(0, 1, 1); }), "0 1 h1");
}

TEST_F(AniScriptTest, HiddenSpritePausesItsAnimationAndShowingResumesIt) {
  ASSERT_EQ(AniTest_Load(2, "t.ani", "show 0 1\nshow 1 1\nshow 2 1\n"), 1);
  EXPECT_EQ(DSP_SetAniSprite(5, 2, 3, 1, 0, 0, 0), 1);
  EXPECT_EQ(Trace(2, 60, 6,
                  [](int step) {
                    if (step == 1) DSP_ShowSprite(5, 0);
                    if (step == 4) DSP_ShowSprite(5, 1);
                  }),
            "0 . . . 1 2");
  EXPECT_EQ(g_Sprites[5].kind, DSP_KIND_ANI);
}

TEST_F(AniScriptTest, LookAheadNamesTheNextShowWord) {
  ASSERT_EQ(AniTest_Load(0, "t.ani", "show 0 2\nloop 1\nshow 1 1\nnext\nshow 2 1\n"), 1);
  ANI_Play(0, 1, 0, 0, 1);
  const int want[] = {2, 2, 2, 4, 0};  // nextPc after each step
  for (int w : want) {
    ANI_StepAll(60);
    EXPECT_EQ(g_AniSlots[0].nextPc, w);
  }
  EXPECT_EQ(AniTest_LogCount("無限ﾙｰﾌﾟ専用なりよ"), 0);
  // The look-ahead serves endless animations: with a repeat count every
  // step says so.
  ANI_SetRepeat(0, 0, 5);
  ANI_StepAll(60);
  ANI_StepAll(60);
  EXPECT_EQ(AniTest_LogCount("無限ﾙｰﾌﾟ専用なりよ"), 2);
}

TEST_F(AniScriptTest, PeekOnCopiesLeavesTheSlotAlone) {
  ASSERT_EQ(AniTest_Load(0, "t.ani", "loop 2\nshow 0 3\nnext\n"), 1);
  ANI_Play(0, 1, 0, 0, 0);
  ANI_StepAll(60);
  AniSlot& a = g_AniSlots[0];
  int32_t ticks = a.ticks, pc = a.pc;
  uint8_t depth = a.loopDepth, counters[16];
  memcpy(counters, a.loopCounters, 16);
  EXPECT_EQ(ANI_PeekScript(a.script, &ticks, &pc, &depth, counters), 1);
  EXPECT_EQ(pc, 1);  // back to the same word, not yet begun
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(counters[0], 2);
  EXPECT_EQ(a.loopCounters[0], 3);
  EXPECT_EQ(a.ticks, 1);
}

// Scripts that would never give their time back end the step's run, leave
// the play state alone and are logged once.
struct StuckCase {
  const char* name;
  const char* script;
  int hold, repeat, lookAhead;
};

const StuckCase kStuck[] = {
    {"endless loop of no-time words", "show 0 1\nloop 0\nnext\n", 0, 0, 0},
    {"unknown word", "show 0 1\nword 7 0 0 0\n", 0, 0, 0},
    {"zero-tick word held at the end", "show 0 1\nshow 1 0\n", 1, 1, 0},
    {"hold in a script without show words", "loop 0\nnext\n", 1, 1, 0},
    {"look-ahead never finds a frame", "show 0 3\nloop 0\nnext\n", 0, 0, 1},
};

class AniStuckTest : public AniTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(AniStuckTest, RunEndsAndIsLoggedOnce) {
  const StuckCase& c = GetParam();
  ASSERT_EQ(AniTest_Load(0, "t.ani", c.script), 1);
  ANI_Play(0, 1, c.hold, c.repeat, c.lookAhead);
  for (int i = 0; i < 5; i++) ANI_StepAll(60);
  const AniSlot& a = g_AniSlots[0];
  EXPECT_EQ(AniTest_LogCount("アニメのスクリプトが先へ進みません[0]"), 1);
  EXPECT_GE(a.pc, 0);
  EXPECT_LE((uint32_t)a.pc, a.scriptLength);
  EXPECT_LE(a.loopDepth, ANI_LOOP_DEPTH);
  if (c.hold == 0) {
    EXPECT_EQ(a.playing, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, AniStuckTest, ::testing::ValuesIn(kStuck),
                         [](const ::testing::TestParamInfo<StuckCase>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return n;
                         });

TEST_F(AniScriptTest, OpenLoopsAcrossTheWrapStayWithinTheirCounters) {
  // The end word wraps with the loop still open: every pass opens one more.
  ASSERT_EQ(AniTest_Load(0, "t.ani", "loop 4\nshow 0 1\n"), 1);
  ANI_Play(0, 1, 0, 0, 0);
  for (int i = 0; i < 40; i++) ANI_StepAll(60);
  const AniSlot& a = g_AniSlots[0];
  EXPECT_EQ(a.loopDepth, ANI_LOOP_DEPTH);
  EXPECT_EQ(a.loopCounters[ANI_LOOP_DEPTH - 1], 5);
  EXPECT_EQ(a.reserved, 0);
  EXPECT_EQ(a.ticks, 1);
  EXPECT_EQ(a.pc, 1);
}

TEST_F(AniScriptTest, RunStateFromTheFileIsTakenButTheDepthKeepsToSixteen) {
  std::string counters;
  for (int i = 0; i < 16; i++) counters += " 1";
  ASSERT_EQ(AniTest_Load(0, "t.ani", "state ticks 0 pc 1 time 100 depth 200 counters" + counters +
                                         "\nshow 0 1\nnext\nshow 1 1\n"),
            1);
  const AniSlot& a = g_AniSlots[0];
  EXPECT_EQ(a.pc, 1);
  EXPECT_EQ(a.time, 100);
  // Not played yet: a step runs nothing. Set it playing as it stands.
  ANI_SetPlaying(0, 1);
  // time 200: the loop end at pc 1 closes the innermost of the 16 loops,
  // frame 1 takes a tick, the script wraps and frame 0 takes the other.
  ANI_StepAll(60);
  EXPECT_EQ(a.loopDepth, 15);
  EXPECT_EQ(a.pc, 0);
  EXPECT_EQ(a.ticks, 1);
  EXPECT_EQ(a.time, 0);
}

}  // namespace
