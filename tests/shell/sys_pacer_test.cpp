// The frame pacer on the fake clock: one table of cases, each a setup and a
// run of paced calls with what must hold after each call.
#include "game/adv/avg.h"
#include "game/shell/cfg.h"
#include "sys_harness.h"

namespace {

struct Call {
  uint32_t t;             // clock of the paced call
  int steps;              // g_FrameCount after it
  int presents;           // frames presented so far
  int64_t nextTick = -1;  // g_NextTick after it (-1: not checked)
  int skip = -1;          // g_SkipFrames after it (-1: not checked)
  int64_t wait = -2;      // the wait this call made (-1: none; -2: not checked)
};

struct PacerCase {
  const char* name;
  std::function<void()> setup;
  std::vector<Call> calls;
  std::function<void()> check;
};

// A running game whose mode steps run no module (main mode 2).
void RunningGame() {
  SysMakeWindow();
  g_MainState = 1;
  g_NextMainState = 1;
  g_MainMode = 2;
}

// Acts inside the logic steps: action(n) runs in the n-th step from now on.
void InStep(std::function<void(int)> action) {
  auto count = std::make_shared<int>(0);
  SysStartTrace();
  SysTraceHook() = [=](const std::string& name) {
    if (name == "ANI_StepAll") action(++*count);
  };
}

std::vector<Call> SlotRun(int rate) {
  uint32_t slot = 1000 / rate;
  return {
      {1000, 0, 0, 1000, -1, 1},                        // the first call only seeds
      {1000, 0, 0, 1000, -1, 1},                        // not strictly past the slot start
      {1001, 1, 1, 1000 + slot, 0, -1},                 // a slot runs once past its start
      {1000 + slot, 1, 1, 1000 + slot, -1, 1},
      {1001 + slot, 2, 2, 1000 + 2 * slot, 0, -1},
      {1002, 2, 2, 1000 + 2 * slot, -1, 2 * slot - 1},  // waits until the slot is strictly past
  };
}

PacerCase RateCase(const char* name, int rate) {
  return {name, [rate] { RunningGame(); g_FrameRate = rate; }, SlotRun(rate), [rate] {
            EXPECT_EQ(g_Tick60, 2 * 60 / rate);
          }};
}

std::vector<Call> StallRun() {
  std::vector<Call> c = {
      {1000, 0, 0, 1000},
      {1001, 1, 1, 1016, 0},
      // 3 s late: one step, presented; 10 skipped presents to come; the slot
      // start jumps to now + slot.
      {4001, 2, 2, 4017, 10},
  };
  for (int k = 0; k < 10; ++k) c.push_back({4018u + 16u * k, 3 + k, 2, 4033 + 16 * k, 9 - k});
  c.push_back({4178, 13, 3});
  return c;
}

const std::vector<PacerCase>& Cases() {
  static const std::vector<PacerCase> cases = {
      RateCase("rate15_slot66", 15),
      RateCase("rate20_slot50", 20),
      RateCase("rate30_slot33", 30),
      RateCase("rate45_slot22", 45),
      RateCase("rate60_slot16", 60),
      {"stall_3s_then_ten_skipped_presents", RunningGame, StallRun(), nullptr},
      {"late_200ms_skips_at_most_10",
       RunningGame,
       {{1000, 0, 0}, {1200, 1, 1, 1016, 10}, {1201, 2, 1, 1032, 9}},
       nullptr},
      {"catch_up_in_chip_theatre_with_skip_held",
       [] { RunningGame(); g_ChipMode = 1; g_SkipKeyHeld = 1; },
       {{1000, 0, 0}, {1001, 10, 1, 1016}},
       nullptr},
      {"no_catch_up_with_skip_held_outside_chip_theatre",
       [] { RunningGame(); g_SkipKeyHeld = 1; g_SkipRead = 1; },
       {{1000, 0, 0}, {1001, 1, 1, 1016}},
       nullptr},
      {"no_catch_up_in_chip_theatre_without_skip",
       [] { RunningGame(); g_ChipMode = 1; },
       {{1000, 0, 0}, {1001, 1, 1, 1016}},
       nullptr},
      {"catch_up_stops_on_quit_request_and_still_presents",
       [] {
         RunningGame();
         g_ChipMode = 1;
         g_SkipKeyHeld = 1;
         InStep([](int n) { if (n == 3) SYS_RequestQuit(); });
       },
       {{1000, 0, 0}, {1001, 3, 1, 1016}},
       [] { EXPECT_EQ(g_MainState, 2); EXPECT_FALSE(SysLogHas("NextMainStep\n")); }},
      {"catch_up_stops_on_resync",
       [] {
         RunningGame();
         g_ChipMode = 1;
         g_SkipKeyHeld = 1;
         InStep([](int n) { if (n == 4) { g_ResyncRequest = 1; FakeAdvanceTime(300); } });
       },
       {{1000, 0, 0}, {1001, 4, 1, 1001 + 300 + 16, 0}},
       [] { EXPECT_EQ(g_ResyncRequest, 2); }},
      {"catch_up_stops_in_state_2_with_its_log_line",
       [] { RunningGame(); g_ChipMode = 1; g_SkipKeyHeld = 1; g_MainState = 2; g_NextMainState = 2; },
       {{1000, 0, 0}, {1001, 1, 1}},
       [] { EXPECT_TRUE(SysLogHas("NextMainStep\n")); EXPECT_TRUE(SysLogHas("main_term\n")); }},
      {"resync_uses_a_fresh_reading_and_presents_at_once",
       [] {
         RunningGame();
         InStep([](int n) { if (n == 1) { g_ResyncRequest = 1; FakeAdvanceTime(700); } });
       },
       // 100 ms late would skip 6 presents; the resynchronisation drops that.
       {{1000, 0, 0}, {1100, 1, 1, 1100 + 700 + 16, 0}},
       [] { EXPECT_EQ(g_ResyncRequest, 2); }},
      {"resync_word_2_back_to_0_at_the_next_stepping_call",
       [] {
         RunningGame();
         InStep([](int n) { if (n == 1) g_ResyncRequest = 1; });
       },
       {{1000, 0, 0}, {1001, 1, 1, 1017}, {1017, 1, 1}, {1018, 2, 2, 1033}},
       [] { EXPECT_EQ(g_ResyncRequest, 0); }},
      {"rule_of_500ms_only_on_presenting_calls",
       [] { RunningGame(); },
       {{1000, 0, 0},
        {1001, 1, 1, 1016, 0},
        // pretend two presents are still to be skipped
        {1001, 1, 1}},
       [] {
         g_SkipFrames = 2;
         FakeSetTime(1700);
         SYS_IdleFrame();  // skips: the slot start only advances
         EXPECT_EQ(g_NextTick, 1032u);
         EXPECT_EQ(g_SkipFrames, 1);
         FakeSetTime(1701);
         SYS_IdleFrame();
         EXPECT_EQ(g_NextTick, 1048u);
         EXPECT_EQ(g_SkipFrames, 0);
         EXPECT_EQ(FakeFrameCount(), 1);
         FakeSetTime(1702);
         SYS_IdleFrame();  // presents: more than 500 ms behind, jump to now + slot
         EXPECT_EQ(FakeFrameCount(), 2);
         EXPECT_EQ(g_NextTick, 1702u + 16u);
         EXPECT_EQ(g_SkipFrames, 10);
       }},
      {"tick60_at_the_quarter_rate",
       [] { RunningGame(); },
       {{1000, 0, 0}},
       [] {
         uint32_t t = 1001;
         for (int i = 0; i < 8; ++i, t += 16) {
           FakeSetTime(t);
           SYS_IdleFrame();
         }
         EXPECT_EQ(g_FrameCount, 8);
         EXPECT_EQ(g_Tick60, 8);
         g_ChipMode = 1;
         g_ChipRateMode = 1;
         uint32_t before = g_NextTick;
         FakeSetTime(before + 1);
         SYS_IdleFrame();
         EXPECT_EQ(g_Tick60, 9 * 4);                // recomputed from the whole count
         EXPECT_EQ(g_NextTick, before + 66);         // 1000 / 15
         g_ChipRateMode = 0;
         FakeSetTime(g_NextTick + 1);
         SYS_IdleFrame();
         EXPECT_EQ(g_Tick60, 10);
       }},
      {"clock_wrap_with_a_slot_exactly_on_0",
       [] { RunningGame(); },
       {{0xFFFFFFE0u, 0, 0, 0xFFFFFFE0u},
        {0xFFFFFFE1u, 1, 1, 0xFFFFFFF0u},
        {0xFFFFFFF1u, 2, 2, 0},
        {0, 2, 2, 0, -1, 1},  // the slot at 0 is a slot: not yet strictly past
        {1, 3, 3, 16},
        {17, 4, 4, 32}},
       nullptr},
      {"clock_wrap_with_a_backlog",
       [] { RunningGame(); },
       {{0xFFFFFF00u, 0, 0}, {0x10u, 1, 1, 0xFFFFFF10u, 10}},
       nullptr},
  };
  return cases;
}

class PacerTable : public ::testing::TestWithParam<size_t> {};

TEST_P(PacerTable, Run) {
  const PacerCase& c = Cases()[GetParam()];
  c.setup();
  for (size_t i = 0; i < c.calls.size(); ++i) {
    const Call& call = c.calls[i];
    SCOPED_TRACE(testing::Message() << c.name << ", call " << i << " at " << call.t);
    size_t waitsBefore = FakeWaits().size();
    FakeSetTime(call.t);
    SYS_IdleFrame();
    EXPECT_EQ(g_FrameCount, call.steps);
    EXPECT_EQ(FakeFrameCount(), call.presents);
    if (call.nextTick >= 0) { EXPECT_EQ(g_NextTick, (uint32_t)call.nextTick); }
    if (call.skip >= 0) { EXPECT_EQ(g_SkipFrames, call.skip); }
    if (call.wait == -1) { EXPECT_EQ(FakeWaits().size(), waitsBefore); }
    if (call.wait >= 0) {
      ASSERT_EQ(FakeWaits().size(), waitsBefore + 1);
      EXPECT_EQ(FakeWaits().back().timeout, (uint32_t)call.wait);
    }
  }
  if (c.check) c.check();
}

INSTANTIATE_TEST_SUITE_P(Cases, PacerTable, ::testing::Range<size_t>(0, Cases().size()),
                         [](const testing::TestParamInfo<size_t>& i) { return std::string(Cases()[i.param].name); });

// With the waiting turned off a call with nothing due returns at once.
TEST(Pacer, NoWaitWhenWaitingIsOff) {
  RunningGame();
  g_PacerWaits = 0;
  FakeSetTime(1000);
  SYS_IdleFrame();
  SYS_IdleFrame();
  EXPECT_TRUE(FakeWaits().empty());
}

// The counts of the last full second.
TEST(Pacer, PerSecondCounts) {
  RunningGame();
  FakeSetTime(1000);
  SYS_IdleFrame();
  for (uint32_t t = 1001; t < 2001; t += 16) {
    FakeSetTime(t);
    SYS_IdleFrame();
  }
  EXPECT_EQ(g_StepsPerSecond, 0);
  FakeSetTime(2001 + 15);
  SYS_IdleFrame();
  // 63 steps ran in [1001, 2001); the window closes at the first step at or
  // after 1000 ms, before that step is counted.
  EXPECT_EQ(g_StepsPerSecond, 63);
  EXPECT_EQ(g_RendersPerSecond, 63);
  EXPECT_EQ(g_StepsThisSecond, 1);
}

}  // namespace
