// The adventure step: the latch of the sub-states, the order of its calls
// in each game state, the reset, the first step of a game, the debug
// restart, the watch words and the in-game menu trigger.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_trace.h"
#include "tests/support/adv_harness.h"

namespace {

// Checks the adventure step mostly through the harness's call trace: which calls it makes in each
// game state, in what order, and what the latch leaves behind. Requests are written to
// g_AvgSubStateRequest and reach g_AvgSubState only at the latch, the last call of the step. The
// expected sequences are put together from shared lists, and StepTrace cuts the recorded trace
// down to the same names. The remaining tests set the globals directly and call the latch or the
// menu functions without running a step.
const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

using Names = std::vector<std::string>;

// Compared as an exact sequence, so moving a call within the game's step means moving it here too.
const Names kPlayChain = {"AVG_CheckMenuOpen", "AVG_UpdateScene",      "AVG_UpdateChars",  "AVG_UpdateMessageLayer",
                          "AVG_UpdateFreeText", "AVG_UpdateCredits",   "AVG_UpdateFlare",  "AVG_UpdateRain",
                          "AVG_UpdateBgWave",   "AVG_UpdateChoice",    "AVG_UpdateMenuState"};
// Runs in every game state, 6 included. The latch comes last, so a request made anywhere in the
// step takes hold at its end.
const Names kTail = {"AVG_UpdateSound", "AVG_UpdateLoadSequence", "AVG_UpdateTitleSequence", "AVG_UpdateTint",
                     "AVG_LatchSubStates"};

Names Cat(std::initializer_list<Names> parts) {
  Names out;
  for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The names the step's own calls use (not those of the calls inside them).
const Names kStepNames = Cat({{"AVG_Step", "AVG_UpdateInput", "AVG_ResetScene", "SCR_SetSystemScriptOn",
                               "AVG_RequestSubState", "DSP_FreeSlot", "SCR_StartGameScript"},
                              kPlayChain, kTail});

// The step's own calls in one step, from AVG_Step on, with the reset's
// inner calls left out.
Names StepTrace(AdvHarness& h) {
  h.clearTrace();
  h.step(1);
  Names all = h.trace();
  Names out;
  bool inReset = false;
  for (const std::string& n : all) {
    if (n == "AVG_ResetScene") {
      out.push_back(n);
      inReset = true;
      continue;
    }
    if (inReset) {
      // Relies on SND_StopAll being the reset's last call, which ResetOrder checks. If another
      // call came after it, a listed name among the later ones would appear as the step's own.
      if (n != "SND_StopAll") continue;
      inReset = false;
      continue;
    }
    // The search doesn't stop at a match, so a name listed twice in kStepNames would be reported
    // twice.
    for (const std::string& k : kStepNames)
      if (n == k) out.push_back(n);
  }
  return out;
}

TEST(AdvLatch, LastRequestHoldsAndTheStepSeesTheOldValue) {
  g_AvgSubState[0] = 1;
  g_AvgSubStateRequest[0] = 1;
  // The request hands back the value it was given, and the second one replaces the first: 4, then
  // 2, and only 2 is latched.
  EXPECT_EQ(AVG_RequestSubState(0, 4), 4);
  EXPECT_EQ(AVG_RequestSubState(0, 2), 2);
  EXPECT_EQ(g_AvgSubState[0], 1) << "the step sees the old value until the latch";
  AVG_LatchSubStates();
  EXPECT_EQ(g_AvgSubState[0], 2);
  EXPECT_EQ(g_AvgSubStateSteps[0], 0) << "a change restarts the counter";
  for (int i = 1; i <= 3; ++i) {
    AVG_LatchSubStates();
    EXPECT_EQ(g_AvgSubStateSteps[0], i);
  }
  // Words 3 and 4 latch like the others.
  AVG_RequestSubState(4, 9);
  AVG_LatchSubStates();
  EXPECT_EQ(g_AvgSubState[4], 9);
  EXPECT_EQ(g_AvgSubStateSteps[4], 0);
  // Word 3 hasn't changed, so it has counted every latch so far: one, three in the loop, and one
  // more make 5. Word 4 started over at 0 with its new value.
  EXPECT_EQ(g_AvgSubStateSteps[3], 5);
  // Out-of-range words are not written.
  EXPECT_EQ(AVG_RequestSubState(5, 7), 7);
  EXPECT_EQ(AVG_RequestSubState(-1, 7), 7);
}

TEST(AdvLatch, ResetZeroesTheWordsAndCountersButKeepsTheRequests) {
  for (int i = 0; i < AVG_SUB_COUNT; ++i) {
    // Each word gets its own value, 10 to 10 + AVG_SUB_COUNT - 1, so mixed-up words would show.
    AVG_RequestSubState(i, 10 + i);
    g_AvgSubState[i] = 10 + i;
    g_AvgSubStateSteps[i] = 5;
  }
  AVG_ResetScene();
  for (int i = 0; i < AVG_SUB_COUNT; ++i) {
    EXPECT_EQ(g_AvgSubState[i], 0) << i;
    EXPECT_EQ(g_AvgSubStateSteps[i], 0) << i;
    // A pending request outlives the reset, and the next latch would still apply it.
    EXPECT_EQ(g_AvgSubStateRequest[i], 10 + i) << i;
  }
}

TEST(AdvStep, ResetOrder) {
  AdvHarness h;
  // Made non-zero first, so the checks after the reset can tell cleared from never set.
  g_ChipRateMode = 1;
  g_SkipKeyDisabled = 1;
  g_MenuReturnState = 1;
  g_EventFlags[17] = 3;
  h.clearTrace();
  AVG_ResetScene();
  // The whole trace is compared, so any traced call added to the reset or moved within it fails
  // here.
  EXPECT_EQ(h.trace(), (Names{"AVG_ClearSceneEx", "SCR_ClearEventFlags", "AVG_ResetSceneBlock", "AVG_SetBgColor",
                              "AVG_SetTimeOfDay", "AVG_ClearChars", "AVG_ResetEffects", "AVG_ResetBgmChannels",
                              "AVG_StopAllSE", "AVG_ResetGameMenu", "MNU_ResetSaveLoad", "AVG_ResetTint",
                              "DSP_ReleaseAll", "INP_ClearAllAreas", "AVG_ResetMessageLayer", "SND_StopAll"}));
  EXPECT_EQ(g_ChipRateMode, 0);
  EXPECT_EQ(g_SkipKeyDisabled, 0);
  EXPECT_EQ(g_MenuReturnState, 0);
  EXPECT_EQ(g_EventFlags[17], 0);
}

TEST(AdvStep, CallOrderByGameState) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  h.start();
  h.step(2);
  struct Row {
    int state;
    Names calls;
    int mode;
  };
  const Names start = {"AVG_ResetScene", "SCR_SetSystemScriptOn", "AVG_RequestSubState"};
  // States 0 and 9 both start the game: reset, script on, request of state 1, then the whole play
  // chain in the same step. States 2 to 5 run only the menu step before the tail, and state 6
  // leaves the game.
  const Row rows[] = {
      {1, Cat({{"AVG_Step", "AVG_UpdateInput"}, kPlayChain, kTail}), 3},
      {0, Cat({{"AVG_Step", "AVG_UpdateInput"}, start, kPlayChain, kTail}), 3},
      {9, Cat({{"AVG_Step", "AVG_UpdateInput"}, start, kPlayChain, kTail}), 3},
      {2, Cat({{"AVG_Step", "AVG_UpdateInput", "AVG_UpdateMenuState"}, kTail}), 3},
      {3, Cat({{"AVG_Step", "AVG_UpdateInput", "AVG_UpdateMenuState"}, kTail}), 3},
      {4, Cat({{"AVG_Step", "AVG_UpdateInput", "AVG_UpdateMenuState"}, kTail}), 3},
      {5, Cat({{"AVG_Step", "AVG_UpdateInput", "AVG_UpdateMenuState"}, kTail}), 3},
      {6, Cat({{"AVG_Step", "AVG_UpdateInput", "DSP_FreeSlot", "AVG_RequestSubState"}, kTail}), 7},
  };
  for (const Row& r : rows) {
    g_MainMode = 3;
    // Differs from the main mode 3, so the move to end_next in state 6 can be seen.
    g_Settings.end_next = 7;
    g_AvgSubState[0] = r.state;
    // The request must match the forced state; otherwise the latch at the end of the step would
    // bring in the request left by the row before.
    g_AvgSubStateRequest[0] = r.state;
    EXPECT_EQ(StepTrace(h), r.calls) << "game state " << r.state;
    EXPECT_EQ(g_MainMode, r.mode) << "game state " << r.state;
    // State 6 leaves 0 for the next game, 0 and 9 go on to 1, and the others stay as they are.
    int after = r.state == 6 ? 0 : (r.state == 0 || r.state == 9) ? 1 : r.state;
    EXPECT_EQ(g_AvgSubState[0], after) << "game state " << r.state;
  }
}

TEST(AdvStep, F12RestartsTheGameOnlyInDebugMode) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  h.start();
  h.step(3);
  // The reset appears twice. The restart's own reset sets the game state to 0, so the same step
  // goes on through the start branch, which resets again and requests state 1.
  const Names restart = {"AVG_Step", "AVG_UpdateInput", "DSP_FreeSlot", "AVG_ResetScene", "SCR_StartGameScript",
                         "AVG_ResetScene", "SCR_SetSystemScriptOn", "AVG_RequestSubState"};
  g_Debug = 0;
  h.press(INP_KEY_F1 + 11);
  Names t = StepTrace(h);
  EXPECT_EQ(Names(t.begin(), t.begin() + 3), (Names{"AVG_Step", "AVG_UpdateInput", "AVG_CheckMenuOpen"}));
  // A step without the key between the two presses, so the second F12 is a new press.
  h.step(1);
  g_Debug = 1;
  h.press(INP_KEY_F1 + 11);
  t = StepTrace(h);
  // The next line reads restart.size() entries of the trace, so a shorter one has to end the test
  // here.
  ASSERT_GE(t.size(), restart.size());
  EXPECT_EQ(Names(t.begin(), t.begin() + (long)restart.size()), restart);
  EXPECT_EQ(g_AvgSubState[0], 1);
  EXPECT_EQ(g_SystemScript.pc, 0) << "the game script starts again";
}

TEST(AdvStep, FirstStepResetsWhatTheFirstInstructionsSet) {
  AdvHarness h;
  // The waitframes 0 splits the script over two steps. Flag 5 is set in the first, before the
  // reset wipes it; flag 6 is set in the second and lasts. A game script therefore has to wait
  // once before it sets anything it wants to keep.
  h.writeGameScript("block 0\n FlagSet 5, 1\n waitframes 0\n FlagSet 6, 1\nL: waitframes 1000\n goto L\n");
  h.start();
  h.step(1);
  EXPECT_EQ(g_EventFlags[5], 0) << "set by the script before the step's reset";
  EXPECT_EQ(g_AvgSubState[0], 1);
  EXPECT_EQ(g_SystemScriptOn, 1);
  h.step(1);
  EXPECT_EQ(g_EventFlags[6], 1);
  EXPECT_EQ(g_EventFlags[5], 0);
}

TEST(AdvStep, WatchWords) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  h.start();
  h.step(2);
  // Three different values, so two watch words swapped with each other would fail.
  g_TimeOfDay = 3;
  g_CharToneOverride = 2;
  g_BgVariantOverride = 5;
  h.step(1);
  EXPECT_EQ(g_DebugWatch[0], 3);
  EXPECT_EQ(g_DebugWatch[1], 2);
  EXPECT_EQ(g_DebugWatch[2], 5);
}

TEST(AdvMenu, ReadSkipSwitchedByTheKeys) {
  struct Row {
    const char* what;
    AvgInput in;
    int autoMode, before, after;
  };
  // Takes a pointer to a member, so each row can name the one flag it turns on; all others stay 0.
  auto with = [](int32_t AvgInput::*f) {
    AvgInput in{};
    in.*f = 1;
    return in;
  };
  // The digits are an array, which the member pointer above can't name, so this input is built by
  // hand.
  AvgInput digit{};
  digit.digit[4] = 1;
  // Shift flips read skip, except in auto mode, where it ends at 0 from either value. The click,
  // menu and paging keys only turn it off; arrows and digits leave it alone.
  const Row rows[] = {
      {"cancel", with(&AvgInput::cancel), 0, 1, 0},
      {"decide", with(&AvgInput::decide), 0, 1, 0},
      {"return", with(&AvgInput::enter), 0, 1, 0},
      {"skip held", with(&AvgInput::skip), 0, 1, 0},
      {"home", with(&AvgInput::home), 0, 1, 0},
      {"end", with(&AvgInput::end), 0, 1, 0},
      {"page up", with(&AvgInput::pageUp), 0, 1, 0},
      {"page down", with(&AvgInput::pageDown), 0, 1, 0},
      {"an arrow", with(&AvgInput::up), 0, 1, 1},
      {"a digit", digit, 0, 1, 1},
      {"nothing", AvgInput{}, 0, 1, 1},
      {"shift turns it on", with(&AvgInput::readSkip), 0, 0, 1},
      {"shift turns it off", with(&AvgInput::readSkip), 0, 1, 0},
      {"shift in auto mode: off", with(&AvgInput::readSkip), 1, 1, 0},
      {"shift in auto mode stays off", with(&AvgInput::readSkip), 1, 0, 0},
  };
  for (const Row& r : rows) {
    g_AvgInput = r.in;
    g_AutoMode = r.autoMode;
    g_SkipRead = r.before;
    AVG_CheckMenuOpen();
    EXPECT_EQ(g_SkipRead, r.after) << r.what;
  }
}

TEST(AdvMenu, CanOpenMenuRefusedByEachConditionAlone) {
  struct Row {
    const char* what;
    // A plain function pointer: lambdas without captures convert to it, so a row can only change
    // globals.
    void (*set)();
    int expected;
  };
  const Row rows[] = {
      {"at rest with a message", [] {}, 1},
      {"at rest with a choice", [] { g_Msg.active = 0; g_Choice.active = 1; }, 1},
      {"letterbox", [] { g_Scene.barsAnimating = 1; g_Scene.barsTarget = 1; }, 0},
      {"view motion", [] { g_Scene.moveActive = 1; }, 0},
      {"background transition", [] { g_Scene.transActive = 1; }, 0},
      {"colour fade", [] { g_Scene.fadeActive = 1; }, 0},
      {"quake", [] { g_Scene.quakeActive = 1; }, 0},
      {"a character animating", [] { g_CharSlots[2].used = 1; g_CharSlots[2].state = AVG_CHAR_MOVING; }, 0},
      {"a character waiting for the next background", [] { g_CharSlots[1].used = 1; g_CharSlots[1].state = AVG_CHAR_WAITING_BG; }, 0},
      {"choice window animating", [] { g_Choice.phase = 1; }, 0},
      {"tint", [] { g_Tint.active = 1; }, 0},
      {"message window animating", [] { g_Msg.windowShown = 1; g_Msg.windowState = AVG_WIN_OPENING; }, 0},
      {"neither a message nor a choice", [] { g_Msg.active = 0; }, 0},
      {"chip mode", [] { g_ChipMode = 1; }, 0},
  };
  for (const Row& r : rows) {
    // Rebuilds the resting state for each row, with a message active and nothing moving. The row's
    // change has to come after this, so that it is the only thing that can refuse the menu.
    g_Msg = MessageState{};
    g_Choice = ChoiceState{};
    g_Scene = AvgSceneRecord{};
    g_Tint.active = 0;
    for (CharSlot& c : g_CharSlots) c = CharSlot{};
    g_ChipMode = 0;
    g_Msg.active = 1;
    r.set();
    EXPECT_EQ(AVG_CanOpenMenu(), r.expected) << r.what;
  }
}

TEST(AdvMenu, CancelAtRestOpensTheMenu) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  h.start();
  h.step(2);
  // Escape without a message shown does nothing.
  h.press(INP_KEY_ESC);
  h.step(1);
  EXPECT_EQ(g_AvgSubState[0], 1);
  EXPECT_EQ(g_SystemScriptOn, 1);
  h.step(1);
  g_Msg.active = 1;
  // Both the current and the previous state are set, so the message counts as fully shown and not
  // as just arriving.
  g_Msg.state = g_Msg.prevState = AVG_MSG_SHOWN;
  g_SkipRead = 1;
  h.press(INP_KEY_ESC);
  h.clearTrace();
  h.step(1);
  Names opening = h.traceOf({"SCR_SetSystemScriptOn", "AVG_HideChoice", "AVG_HideMsgWindow", "AVG_HideCharSprites",
                             "AVG_StopFlare", "AVG_OpenGameMenu", "AVG_RequestSubState"});
  // The script is stopped before anything is hidden, and state 2 is requested only once the menu
  // is open.
  EXPECT_EQ(opening, (Names{"SCR_SetSystemScriptOn", "AVG_HideChoice", "AVG_HideMsgWindow", "AVG_HideCharSprites",
                            "AVG_StopFlare", "AVG_OpenGameMenu", "AVG_RequestSubState"}));
  // Already 2 after a single step, because the latch runs at the end of the step that made the
  // request.
  EXPECT_EQ(g_AvgSubState[0], 2);
  EXPECT_EQ(g_MenuReturnState, 1);
  EXPECT_EQ(g_SystemScriptOn, 0);
  EXPECT_EQ(g_SkipRead, 0);
  // The menu state runs only the menu step.
  EXPECT_EQ(StepTrace(h), Cat({{"AVG_Step", "AVG_UpdateInput", "AVG_UpdateMenuState"}, kTail}));
}

}  // namespace
