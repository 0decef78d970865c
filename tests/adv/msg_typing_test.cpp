// Messages: typing by the text speed, read skip, clicks, page marks with
// the sparkles, the page cursor, the done check and the wait modes, auto
// mode and timed auto-advance.
#include <gtest/gtest.h>
#include <string>
#include "game/adv/avg_msg.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_rand.h"
#include "platform/plt_text.h"
#include "tests/adv/msg_support.h"

namespace {

#define SJS(lit) std::string(SJ(lit))

// Runs until the message is active; fails the test at the bound.
void UntilShown(AdvHarness& h) { ASSERT_GE(h.runUntil([] { return g_Msg.active != 0; }, 10, "a message"), 0); }

TEST(MsgTyping, TextSpeedZeroShowsThePageInTheFirstStep) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n MsgShow 0, \"あいうえお\", 1\n");
  UntilShown(h);
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN);
  EXPECT_EQ(g_TextObjects[4].shown, -1);
  EXPECT_EQ(g_TextObjects[4].page, -1);
}

TEST(MsgTyping, TextSpeedThreeTypesOneStepPerLogicStep) {
  AdvHarness h;
  MsgSettings s;
  s.msgWait = 3;
  MsgTest_Start(h, " WindowOpen 1\n MsgShow 0, \"あいうえお\", 1\n", s);
  UntilShown(h);
  EXPECT_EQ(g_Msg.total, 5 + 8);
  for (int k = 1; k < 13; ++k) {
    EXPECT_EQ(g_Msg.typed, k) << k;
    EXPECT_EQ(g_TextObjects[4].shown, k) << k;
    EXPECT_EQ(g_Msg.state, AVG_MSG_TYPING);
    h.step(1);
  }
  h.step(1);
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN);
}

TEST(MsgTyping, ReadSkipOfAReadTextCompletesAtOnce) {
  AdvHarness h;
  MsgSettings s;
  s.msgWait = 3;
  MsgTest_Start(h, " WindowOpen 1\n MsgShow 0, \"あいうえおかきくけこ\", 7\n", s);
  g_Settings.scene_replay = 1;  // every numbered text counts as read
  g_SkipRead = 1;
  UntilShown(h);
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN);
}

TEST(MsgTyping, AClickCompletesThePage) {
  AdvHarness h;
  MsgSettings s;
  s.msgWait = 3;
  MsgTest_Start(h, " WindowOpen 1\n MsgShow 0, \"あいうえおかきくけこ\", 1\n", s);
  UntilShown(h);
  h.step(2);
  EXPECT_EQ(g_Msg.typed, 3);
  h.click(0);
  h.step(1);
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN);
  EXPECT_EQ(g_TextObjects[4].shown, -1);
}

TEST(MsgTyping, AClickDuringTheOpeningCompletesTheFirstTyping) {
  AdvHarness h;
  MsgSettings s;
  s.msgWait = 3;
  s.wait = 2;
  MsgTest_Start(h, "", s);
  h.step(2);
  AVG_OpenMsgWindow(0);
  AVG_ShowMessage(0, SJS("あいうえおかきくけこ").c_str(), 0, 0, -1, -1);
  h.step(3);
  EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPENING);
  EXPECT_EQ(g_Msg.typed, 3);
  h.click(0);
  h.step(1);
  EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPEN);
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN);
}

// The generator's next value from a state.
int NextRand(uint32_t* state) {
  *state = *state * 214013u + 2531011u;
  return (int)((*state >> 16) & 0x7FFF);
}

TEST(MsgTyping, PageMarksStopTwiceWithSparklesThenThePageCursor) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n MsgShow 0, \"あい\\kうえ\\kおか\", 1\n");
  UntilShown(h);
  EXPECT_EQ(g_Msg.state, AVG_MSG_PAGE);
  EXPECT_EQ(g_Msg.morePages, 1);
  EXPECT_EQ(g_TextObjects[4].page, 0);
  // Step counters 0 and 1: no sparkle yet.
  h.step(1);
  EXPECT_FALSE(DSP_IsSpriteUsed(71));
  h.step(1);
  EXPECT_EQ(g_Msg.stepCounter, 2);
  EXPECT_FALSE(DSP_IsSpriteUsed(71));
  for (int c = 0; c < 60; ++c) {
    h.step(1);
    ASSERT_TRUE(DSP_IsSpriteUsed(71)) << c;
    const SpriteEntry& e = g_Sprites[71];
    EXPECT_EQ(e.src[0].x, (c / 3 % 30) * 24) << c;
    EXPECT_EQ(e.slot, 110);
    EXPECT_EQ(e.layer, 23);
    EXPECT_EQ(e.blend, 1u);
    EXPECT_EQ(e.point[0].x, g_TextObjects[4].endX - 2);
    EXPECT_EQ(e.point[0].y, g_TextObjects[4].endY - 2);
    EXPECT_EQ(g_Msg.sparkle[1], -1) << "the second sparkle waits for the trigger";
  }
  // Counter 60 meets trigger 60: the second sparkle restarts with a trigger
  // drawn from the shared generator.
  uint32_t r = g_RandState;
  int expected = 75 + NextRand(&r) % 120;
  h.step(1);
  EXPECT_EQ(g_Msg.sparkle[1], 1);
  EXPECT_EQ(g_Msg.trigger[1], expected);
  EXPECT_TRUE(DSP_IsSpriteUsed(72));
  // Second page.
  h.click(0);
  h.step(1);
  EXPECT_EQ(g_Msg.page, 1);
  h.runUntil([] { return g_Msg.state == AVG_MSG_PAGE; }, 20, "the second mark");
  EXPECT_EQ(g_Msg.morePages, 1);
  h.step(3);
  h.click(0);
  h.step(1);
  h.runUntil([] { return g_Msg.state == AVG_MSG_SHOWN; }, 20, "the end");
  h.step(2);
  // The page cursor bobs with the tick of the step that placed it (the
  // tick counts on after each step).
  for (int k = 0; k < 30; ++k) {
    int tick = g_Tick60;
    h.step(1);
    ASSERT_TRUE(DSP_IsSpriteUsed(71));
    const SpriteEntry& c = g_Sprites[71];
    EXPECT_EQ(c.slot, 109);
    EXPECT_EQ(c.point[0].x, 304);
    EXPECT_EQ(c.point[0].y, 464);
    EXPECT_EQ(c.src[0].x, 192);
    EXPECT_EQ(c.src[0].y, 144 + (tick / 6) % 4) << tick;
    EXPECT_EQ(c.w, 32);
    EXPECT_EQ(c.h, 16);
    EXPECT_FALSE(DSP_IsSpriteUsed(72));
  }
}

TEST(MsgTyping, ShowVariantsByYSizeAndChipMode) {
  struct Row {
    const char* what;
    int chip, windowShown, y, size;
    int x0, y0, columns, rows, fontSize, lineGap;
  };
  // A text of 10 full-width characters: widest line 20 half-width columns.
  const Row rows[] = {
      {"window box", 0, 1, -1, -1, 70, 374, 25, 4, 20, 4},
      {"at y, size 20", 0, 1, 100, -1, (60 - 20) * 24 / 4 + 20, 100, 60, 95, 20, 4},
      {"at y, size 24", 0, 1, 120, 24, (50 - 20) * 24 / 4 + 20, 120, 50, 95, 24, 4},
      {"chip mode, window hidden", 1, 0, -1, -1, (50 - 20) * 24 / 4 + 20, 404, 25, 4, 24, 8},
      {"chip mode, size 20 at y", 1, 0, 200, 20, (60 - 20) * 24 / 4 + 20, 200, 25, 4, 20, 8},
      {"chip mode with the window", 1, 1, -1, -1, 70, 374, 25, 4, 20, 4},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    MsgTest_Start(h, "");
    h.step(2);
    if (r.windowShown) AVG_OpenMsgWindow(1);
    g_ChipMode = r.chip;
    AVG_ShowMessage(0, SJS("あいうえおかきくけこ").c_str(), 0, 0, r.y, r.size);
    const TextObject& t = g_TextObjects[4];
    EXPECT_EQ(t.x, r.x0) << r.what;
    EXPECT_EQ(t.y, r.y0) << r.what;
    EXPECT_EQ(t.columns, r.columns) << r.what;
    EXPECT_EQ(t.rows, r.rows) << r.what;
    EXPECT_EQ(t.fontSize, r.fontSize) << r.what;
    EXPECT_EQ(t.lineSpacing, r.lineGap) << r.what;
    EXPECT_EQ(t.alpha, -1) << r.what;
    EXPECT_EQ(t.layer, 22) << r.what;
    g_ChipMode = 0;
  }
}

TEST(MsgTyping, ChipModeWithTheWindowHiddenShowsItsBoxOnce) {
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(2);
  g_ChipMode = 1;
  AVG_ShowMessage(0, SJS("あいう").c_str(), 0, 0, -1, -1);
  h.step(1);
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN);
  EXPECT_EQ(AVG_IsMessageDone(), 1) << "done at once without the window";
  g_Msg.state = AVG_MSG_PAGE;  // a state that does not come in chip mode
  h.step(5);
  g_ChipMode = 0;
  EXPECT_EQ(h.boxes(), std::vector<std::string>{"チップ劇モードでは、来ないはずのメッセージが来ています。"});
}

TEST(MsgTyping, AppendsWithAndWithoutAShownText) {
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(2);
  AVG_OpenMsgWindow(1);
  // Nothing shown: the piece starts a message, its leading line breaks dropped.
  AVG_AppendMessage(3, (std::string("\\n\\n") + SJS("あい")).c_str(), 0, 0);
  EXPECT_EQ(MsgTest_Text(4), SJS("あい"));
  EXPECT_EQ(g_Msg.waitMode, 2);
  EXPECT_EQ(g_Msg.id, 3);
  EXPECT_EQ(g_Backlog.count, 1);
  h.step(2);
  ASSERT_EQ(g_Msg.state, AVG_MSG_SHOWN) << "wait mode 2 stops at its end";
  int total = g_Msg.total;
  AVG_AppendMessage(0, SJS("うえ").c_str(), 1, 0);
  EXPECT_EQ(MsgTest_Text(4), SJS("あい") + "\\n\\k" + SJS("うえ"));
  EXPECT_EQ(g_Msg.state, AVG_MSG_TYPING);
  EXPECT_EQ(g_Msg.typed, total);
  EXPECT_EQ(g_Backlog.count, 1) << "the newest entry grows";
  EXPECT_EQ(std::string(g_Backlog.text[0]), SJS("あい") + "\\n\\k" + SJS("うえ"));
  AVG_AppendMessage(0, "%%x", 0, 0);
  EXPECT_EQ(MsgTest_Text(4), SJS("あい") + "\\n\\k" + SJS("うえ") + "\\k%x");
}

TEST(MsgTyping, AppendsStopAt1023BytesWithoutSplittingACharacter) {
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(2);
  AVG_OpenMsgWindow(1);
  AVG_ShowMessage(0, std::string(1000, 'a').c_str(), 0, 0, -1, -1);
  AVG_AppendMessage(0, SJS("あいうえおかきくけこさしすせそ").c_str(), 0, 0);
  // 1000 + "\k" + 10 characters = 1022; the next one would split.
  EXPECT_EQ(MsgTest_Text(4).size(), 1022u);
  EXPECT_EQ(std::string(g_Backlog.text[0]).size(), 1022u);
  EXPECT_EQ(MsgTest_Text(4), std::string(g_Backlog.text[0]));
}

TEST(MsgDone, EveryCaseOfTheDoneCheck) {
  struct Row {
    const char* what;
    int state, prev, msgWait, skip, waitMode, morePages, click;
    int done;
  };
  const Row rows[] = {
      {"shown, shown before", 3, 3, 2, 0, 0, 0, 0, 1},
      {"shown, typing before, speed 2", 3, 1, 2, 0, 0, 0, 0, 0},
      {"shown, typing before, speed 0", 3, 1, 0, 0, 0, 0, 0, 1},
      {"shown, typing before, skip held", 3, 1, 2, 1, 0, 0, 0, 1},
      {"shown, waiting for the reader", 3, 3, 2, 0, 2, 0, 0, 0},
      {"shown, waiting, a click", 3, 3, 2, 0, 2, 0, 1, 1},
      {"shown, more pages", 3, 3, 2, 0, 0, 1, 0, 0},
      {"passed, passed before", 8, 8, 2, 0, 1, 0, 0, 1},
      {"passed, wait mode 3", 8, 8, 2, 0, 3, 0, 0, 0},
      {"passed, wait mode 3, a click", 8, 8, 2, 0, 3, 0, 1, 1},
      {"passed, page before", 8, 2, 2, 0, 1, 0, 1, 0},
      {"passed, wait mode 0", 8, 8, 2, 0, 0, 0, 1, 0},
      {"at a page mark", 2, 2, 2, 0, 0, 1, 1, 0},
      {"typing", 1, 1, 0, 0, 0, 0, 1, 0},
  };
  for (const Row& r : rows) {
    g_Msg = MessageState{};
    g_Msg.autoFrames = -1;
    g_ChipMode = 0;
    g_SkipRead = 0;
    g_AutoMode = 0;
    g_Msg.state = (uint8_t)r.state;
    g_Msg.prevState = (uint8_t)r.prev;
    g_Settings.msg_wait = r.msgWait;
    g_AvgInput = AvgInput{};
    g_AvgInput.skip2 = r.skip;
    g_AvgInput.decide = r.click;
    g_HoverArea = -1;
    g_Msg.waitMode = (int16_t)r.waitMode;
    g_Msg.morePages = (int16_t)r.morePages;
    g_Msg.stepCounter = 5;
    g_Msg.typed = 9;
    EXPECT_EQ(AVG_IsMessageDone(), r.done) << r.what;
    EXPECT_EQ(g_Msg.stepCounter, r.done ? 0 : 5) << r.what;
    EXPECT_EQ(g_Msg.typed, r.done ? 0 : 9) << r.what;
  }
  g_AvgInput = AvgInput{};
}

TEST(MsgDone, OnceFlagSwitchesTheAutoAdvanceOffAtTheAdvance) {
  for (int once = 0; once <= 1; ++once) {
    g_Msg = MessageState{};
    g_AvgInput = AvgInput{};
    g_ChipMode = 0;
    g_SkipRead = 0;
    g_AutoMode = 0;
    AVG_SetMessageAutoAdvance(5, once);
    g_Msg.state = g_Msg.prevState = AVG_MSG_SHOWN;
    g_Msg.stepCounter = 5;
    EXPECT_EQ(AVG_IsMessageDone(), 1);
    EXPECT_EQ(g_Msg.autoFrames, 5) << "not past its frames: no advance";
    g_Msg.stepCounter = 6;
    EXPECT_EQ(AVG_IsMessageDone(), 1);
    EXPECT_EQ(g_Msg.autoFrames, once ? -1 : 5) << once;
  }
}

TEST(MsgDone, ShowDoneWhenShownWaitKeyWaitsForTheClick) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n MsgShow 0, \"あいう\", 1\n set r1, 1\n WaitKey\n set r2, 1\n");
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 10, "178 done"), 0);
  h.step(30);
  EXPECT_EQ(g_SystemScript.regs[2], 0) << "186 waits";
  h.click(0);
  EXPECT_GE(h.runUntil([] { return g_SystemScript.regs[2] == 1; }, 4, "186 after the click"), 2);
}

TEST(MsgDone, WaitModeOnePassesOnWaitModeThreeWaits) {
  for (int mode : {1, 3}) {
    AdvHarness h;
    MsgTest_Start(h, " WindowOpen 1\n MsgShowLong \"あいう\", " + std::to_string(mode) +
                         ", 1\n set r1, 1\n");
    UntilShown(h);
    EXPECT_EQ(g_Msg.state, AVG_MSG_PAGE) << mode;
    h.step(1);
    EXPECT_EQ(g_Msg.state, AVG_MSG_PASSED) << mode;
    h.step(20);
    if (mode == 1) {
      EXPECT_EQ(g_SystemScript.regs[1], 1) << "passed without a click";
    } else {
      EXPECT_EQ(g_SystemScript.regs[1], 0) << "waits for an advance";
      h.click(0);
      EXPECT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 4, "after the advance"), 2);
    }
  }
}

TEST(MsgAuto, AutoModeAdvancesTheFirstPageMarkAtThe120thCheckWithoutCursors) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n MsgShow 0, \"あ\\kい\", 1\n WaitKey\n set r1, 1\n");
  g_AutoMode = 1;
  UntilShown(h);
  ASSERT_EQ(g_Msg.state, AVG_MSG_PAGE);
  int checks = 0;
  while (g_Msg.state == AVG_MSG_PAGE && checks < 300) {
    h.step(1);
    ++checks;
    EXPECT_FALSE(DSP_IsSpriteUsed(71));
    EXPECT_FALSE(DSP_IsSpriteUsed(72));
  }
  EXPECT_EQ(checks, 120);
  // A message of more pages waits for an advance at its end too: the timer
  // gives it at the 120th check again; 186 then moves on at once.
  int n = 0;
  while (g_StartedFlags[178] && n < 300) {
    h.step(1);
    ++n;
    EXPECT_FALSE(DSP_IsSpriteUsed(71));
  }
  EXPECT_GE(n, 120);
  EXPECT_LE(n, 130);
  h.step(2);
  EXPECT_EQ(g_SystemScript.regs[1], 1) << "186 in auto mode";
}

TEST(MsgAuto, AutoAdvanceFramesTakeThePlaceOfTheClick) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n MsgAutoAdvance 10\n MsgShow 0, \"あ\\kい\", 1\n");
  UntilShown(h);
  ASSERT_EQ(g_Msg.state, AVG_MSG_PAGE);
  EXPECT_EQ(g_Msg.autoFrames, 10);
  EXPECT_EQ(g_Msg.autoOnce, 0);
  h.click(0);  // a click does not advance while the frames run
  h.step(1);
  EXPECT_EQ(g_Msg.state, AVG_MSG_PAGE);
  int n = 1;
  while (g_Msg.state == AVG_MSG_PAGE && n < 100) {
    h.step(1);
    ++n;
  }
  EXPECT_EQ(n, 11) << "the step counter exceeds 10";
  EXPECT_FALSE(DSP_IsSpriteUsed(71));
}

}  // namespace
