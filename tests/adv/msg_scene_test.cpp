// A whole message-and-choice scene assembled and played on the harness by
// a reader's clicks and digits: the window, two numbered messages with a
// page mark and an append, the waits, a three-item choice with a branch on
// it, free text lines and a labelled choice chaining to its "memo" script;
// then the same scene run by read skip and by auto mode, a right click to
// the menu, and what the message's text changes on the screen.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/adv/avg_msg.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/inp.h"
#include "platform/plt_text.h"
#include "tests/adv/msg_support.h"
#include "tests/support/msg_fixture.h"

namespace {

#define SJS(lit) std::string(SJ(lit))

// r9 counts the stops the script has passed: 1 after the first message,
// 2 after the second, 3 after the choice and its branch, 4 after the free
// text, 5 after the third message.
const char* kScene =
    " WindowOpen\n"
    " MsgShow 0, \"ひとつめの文\\kつづきの文\", 1\n"
    " MsgAppend 0, \"たした文\"\n"
    " set r9, 1\n"
    " WaitKey\n"
    " MsgShow 0, \"ふたつめの文\", 2\n"
    " set r9, 2\n"
    " WaitKey\n"
    " ChoiceAdd \"みぎ\"\n ChoiceAdd \"ひだり\"\n ChoiceAdd \"まえ\"\n"
    " ChoiceRun r5\n"
    " if r5 == 1 goto SECOND\n"
    " set r7, 99\n"
    " goto FREE\n"
    "SECOND: set r7, 2\n"
    "FREE: set r9, 3\n"
    " FreeTextArea 40, 40, 560, 400, 20\n"
    " FreeTextShow 0, \"じゆうな行\"\n"
    " FreeTextShow 1, \"つぎの行\"\n"
    " FreeTextClear\n"
    " set r9, 4\n"
    " MsgShow 0, \"みっつめの文\", 3\n"
    " set r9, 5\n"
    " WaitKey\n"
    " ChoiceAddLabel \"のこる\", \"0104\"\n ChoiceAddLabel \"いく\", \"0105\"\n"
    " ChoiceRunJump\n"
    " set r8, 1\n";

const char* kMemo = "block 0\n set r2, 105\nL: waitframes 1000\n goto L\n";

// The game script memo9999.sdt sets the read-text row 9999.
const int kGameRow = 9999;

// The read bit of text t of the game script's row, as "Sys.sav" holds it.
bool ReadInSysFile(const AdvHarness& h, int t) {
  std::string f = h.sysFile();
  size_t at = (size_t)kGameRow * 64 + (size_t)t / 8;
  return at < f.size() && ((uint8_t)f[at] >> (t % 8)) & 1;
}

// One-shot effects number asked for since the last clearCalls.
int Sounds(const AdvHarness& h, int number) {
  return (int)h.callsOf("AVG_PlaySE(" + std::to_string(number) + ",").size();
}

std::vector<std::string> BacklogTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < g_Backlog.count; ++i) {
    int e = (g_Backlog.head - g_Backlog.count + i + AVG_BACKLOG_ENTRIES) % AVG_BACKLOG_ENTRIES;
    texts.push_back(g_Backlog.text[e]);
  }
  return texts;
}

bool WindowSpritesVisible() {
  for (int s = AVG_SPR_WIN_BODY; s <= AVG_SPR_KNOB; ++s)
    if (!DSP_IsSpriteUsed(s) || !g_Sprites[s].visible) return false;
  return true;
}

// Clicks for one step on no button, then lets the layer see it.
void Click(AdvHarness& h) {
  h.click(0);
  h.step(1);
}

TEST(MsgScene, PlayedByClicksAndDigits) {
  AdvHarness h;
  h.writeScript("memo0105.sdt", kMemo);
  MsgTest_Start(h, kScene);
  h.clearCalls();

  // The window opens over ten steps at wait 1.
  ASSERT_GE(h.runUntil([] { return g_Msg.windowState == AVG_WIN_OPEN; }, 20, "the window"), 9);
  EXPECT_TRUE(WindowSpritesVisible());

  // The first message stops at its page mark: state 2, the first page shown
  // whole, the sparkle from its second step on.
  ASSERT_GE(h.runUntil([] { return g_Msg.active != 0; }, 5, "the first message"), 0);
  EXPECT_EQ(g_Msg.state, AVG_MSG_PAGE);
  EXPECT_EQ(g_TextObjects[4].page, 0);
  EXPECT_EQ(g_TextObjects[4].shown, -1);
  EXPECT_EQ(MsgTest_Text(4), SJS("ひとつめの文\\kつづきの文"));
  EXPECT_EQ(g_PendingText, 1);
  EXPECT_EQ(g_TextBlock * 1000 + g_TextRow, kGameRow);
  EXPECT_FALSE(ReadInSysFile(h, 1));
  h.step(3);
  EXPECT_TRUE(DSP_IsSpriteUsed(AVG_SPR_CURSOR1)) << "the sparkle";
  EXPECT_EQ(g_Sprites[AVG_SPR_CURSOR1].slot, AVG_SLOT_SPARKLE);
  EXPECT_EQ(g_SystemScript.regs[9], 0) << "178 waits at the page mark";

  // A click shows the second page; the message then waits for a further
  // click (more pages were marked) before the append joins it as a page of
  // its own.
  Click(h);
  ASSERT_GE(h.runUntil([] { return g_Msg.state == AVG_MSG_SHOWN; }, 5, "the second page"), 0);
  EXPECT_EQ(g_TextObjects[4].page, -1) << "the last page: no stop";
  h.step(3);
  EXPECT_EQ(g_Sprites[AVG_SPR_CURSOR1].slot, AVG_SLOT_WINDOW) << "the page cursor";
  EXPECT_EQ(g_SystemScript.regs[9], 0);
  Click(h);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[9] == 1; }, 5, "the append"), 0);
  EXPECT_EQ(MsgTest_Text(4), SJS("ひとつめの文\\kつづきの文\\kたした文"));
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN);
  // 186 waits for the click.
  h.step(10);
  EXPECT_EQ(g_SystemScript.regs[9], 1);
  EXPECT_FALSE(ReadInSysFile(h, 1)) << "marked only when the next text is set";
  Click(h);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[9] == 2; }, 5, "the second message"), 0);
  EXPECT_EQ(MsgTest_Text(4), SJS("ふたつめの文"));
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN);
  EXPECT_TRUE(ReadInSysFile(h, 1));
  EXPECT_FALSE(ReadInSysFile(h, 2));
  EXPECT_EQ(g_PendingText, 2);
  h.step(5);
  EXPECT_EQ(g_SystemScript.regs[9], 2) << "186 waits";
  EXPECT_EQ(g_Choice.count, 0);
  Click(h);

  // The three-item choice: opened (30 steps at wait 1), the second item
  // taken by its digit; the pick sounds 998 and the script branches.
  ASSERT_GE(h.runUntil([] { return g_Choice.active != 0 && g_Choice.phase == 0; }, 60, "the choice"), 1);
  EXPECT_EQ(g_Choice.count, 3);
  EXPECT_TRUE(g_Sprites[AVG_SPR_CHOICE].visible);
  EXPECT_EQ(g_Sprites[AVG_SPR_CHOICE].h, 90);
  EXPECT_EQ(MsgTest_Text(25), SJS("２.ひだり"));
  EXPECT_EQ(g_SystemScript.regs[5], -1);
  EXPECT_EQ(Sounds(h, 998), 0);
  h.step(2);
  h.press(INP_KEY_0 + 2);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[9] == 3; }, 60, "the pick and the branch"), 1);
  EXPECT_EQ(g_SystemScript.regs[5], 1);
  EXPECT_EQ(g_SystemScript.regs[7], 2) << "the branch of the second item";
  EXPECT_EQ(Sounds(h, 998), 1);
  EXPECT_EQ(g_Choice.active, 0);
  EXPECT_FALSE(g_Sprites[AVG_SPR_CHOICE].visible && DSP_IsSpriteUsed(AVG_SPR_CHOICE));

  // Free text: each line types one step per logic step; a click completes
  // it, a second finishes its command; 242 clears both.
  ASSERT_GE(h.runUntil([] { return g_FreeText.line[0].used != 0; }, 5, "the first free line"), 0);
  EXPECT_EQ(MsgTest_Text(74), SJS("じゆうな行"));
  EXPECT_EQ(g_TextObjects[74].x, 40);
  EXPECT_EQ(g_TextObjects[74].y, 40);
  h.step(2);
  EXPECT_LT(g_FreeText.line[0].shown, g_FreeText.line[0].total);
  Click(h);
  h.step(1);
  EXPECT_GE(g_FreeText.line[0].shown, g_FreeText.line[0].total);
  EXPECT_EQ(g_FreeText.line[1].used, 0);
  h.step(3);
  Click(h);
  ASSERT_GE(h.runUntil([] { return g_FreeText.line[1].used != 0; }, 5, "the second free line"), 0);
  EXPECT_EQ(g_TextObjects[75].y, 68);
  h.step(2);
  Click(h);
  h.step(3);
  Click(h);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[9] >= 4; }, 5, "242"), 0);
  EXPECT_FALSE(g_TextObjects[74].inUse);
  EXPECT_FALSE(g_TextObjects[75].inUse);

  // The third message; then the labelled choice chains into memo0105.sdt.
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[9] == 5; }, 5, "the third message"), 0);
  EXPECT_TRUE(ReadInSysFile(h, 2));
  EXPECT_FALSE(ReadInSysFile(h, 3));
  h.step(2);
  Click(h);
  ASSERT_GE(h.runUntil([] { return g_Choice.active != 0 && g_Choice.phase == 0; }, 60, "the labelled choice"), 1);
  EXPECT_EQ(g_Choice.count, 2);
  EXPECT_EQ(AVG_GetChoiceLabel(), nullptr);
  h.step(2);
  h.press(INP_KEY_0 + 2);
  ASSERT_GE(h.runUntil([] { return std::string(g_ScriptName) == "memo0105.sdt"; }, 60, "the chain"), 1);
  h.step(3);
  EXPECT_EQ(g_SystemScript.regs[2], 105);
  EXPECT_EQ(g_SystemScript.regs[8], 0) << "the instruction after 190 never runs";
  EXPECT_EQ(Sounds(h, 998), 2) << "one per pick";
  EXPECT_EQ(Sounds(h, 999), 0) << "no button was pressed";
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});

  // The backlog holds the texts in order, the append inside its message.
  EXPECT_EQ(BacklogTexts(), (std::vector<std::string>{SJS("ひとつめの文\\kつづきの文\\kたした文"), SJS("ふたつめの文"),
                                                      SJS("じゆうな行"), SJS("つぎの行"), SJS("みっつめの文")}));
}

// Runs the scene up to its first choice with no input but the given
// switches; returns the steps it took, or -1.
int RunToTheChoiceUnaided(AdvHarness& h) {
  return h.runUntil([] { return g_Choice.active != 0 && g_Choice.phase == 0; }, 3000, "the choice, unaided");
}

// A reader who clicks and takes item 2 by its digit now and then plays the
// scene through to the chain.
void PlayThrough(AdvHarness& h) {
  int turn = 0;
  ASSERT_GE(h.runUntil(
                [&h, &turn] {
                  if (std::string(g_ScriptName) == "memo0105.sdt") return true;
                  if (++turn % 4 == 0) {
                    h.click(0);
                    h.press(INP_KEY_0 + 2);
                  }
                  return false;
                },
                3000, "the chain to memo0105"),
            1);
}

TEST(MsgScene, ANewGameWithReadSkipPassesEveryTextBeforeTheChoice) {
  AdvHarness h;
  h.writeScript("memo0105.sdt", kMemo);
  MsgTest_Start(h, kScene);
  PlayThrough(h);
  ASSERT_TRUE(ReadInSysFile(h, 1));
  ASSERT_TRUE(ReadInSysFile(h, 2));
  // A new game from the title, read skip on, no input at all.
  for (int i = 0; i < AVG_SUB_COUNT; ++i) g_AvgSubState[i] = g_AvgSubStateRequest[i] = 0;
  h.enterGame();
  h.step(1);
  g_SkipRead = 1;
  ASSERT_GE(RunToTheChoiceUnaided(h), 1);
  EXPECT_EQ(g_SystemScript.regs[9], 2);
  EXPECT_EQ(BacklogTexts().back(), SJS("ふたつめの文"));
  EXPECT_EQ(g_SkipRead, 1);
  h.press(INP_KEY_0 + 1);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[9] >= 3; }, 60, "the pick"), 1);
  EXPECT_EQ(g_SystemScript.regs[7], 99);
  EXPECT_EQ(g_SkipRead, 0) << "a pick ends the read skip";
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

TEST(MsgScene, UnreadTextsStopTheReadSkip) {
  AdvHarness h;
  MsgTest_Start(h, kScene);
  g_SkipRead = 1;  // a new game: nothing read yet
  h.step(200);
  EXPECT_EQ(g_SystemScript.regs[9], 0) << "the first, unread text waits for the reader";
  EXPECT_EQ(g_Msg.state, AVG_MSG_PAGE);
}

TEST(MsgScene, AutoModeRunsToTheChoiceAndADigitTakesIt) {
  AdvHarness h;
  MsgTest_Start(h, kScene);
  g_AutoMode = 1;
  ASSERT_GE(RunToTheChoiceUnaided(h), 1);
  EXPECT_EQ(g_SystemScript.regs[9], 2);
  EXPECT_EQ(g_Backlog.count, 2);
  h.step(2);
  h.press(INP_KEY_0 + 3);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[9] >= 3; }, 60, "the pick"), 1);
  EXPECT_EQ(g_SystemScript.regs[5], 2);
  EXPECT_EQ(g_SystemScript.regs[7], 99);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

TEST(MsgScene, ARightClickOnAMessageHidesWindowAndTextsAndAsksForTheMenu) {
  AdvHarness h;
  MsgTest_Start(h, kScene);
  ASSERT_GE(h.runUntil([] { return g_Msg.state == AVG_MSG_PAGE; }, 30, "the first message"), 0);
  h.step(3);
  h.click(1);
  ASSERT_GE(h.runUntil([] { return g_AvgSubStateRequest[AVG_SUB_GAME] == 2 || g_AvgSubState[AVG_SUB_GAME] == 2; }, 3,
                       "the menu request"),
            0);
  h.step(1);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_GAME], 2);
  EXPECT_FALSE(g_TextObjects[4].visible);
  for (int s = AVG_SPR_WIN_BODY; s <= AVG_SPR_CURSOR2; ++s) EXPECT_FALSE(g_Sprites[s].visible) << s;
}

// The screen with and without the message's text differs only inside the
// window's text clip, with the build's fonts.
TEST(MsgScene, TheTextChangesTheScreenOnlyInsideItsClip) {
  if (MsgTest_BuildFontDir().empty()) GTEST_SKIP() << "the build's fonts were not made";
  AdvHarness h;
  MsgTest_Start(h, kScene);
  ASSERT_GE(h.runUntil([] { return g_Msg.state == AVG_MSG_PAGE; }, 30, "the first message"), 0);
  h.step(3);
  const int slot = 120;
  DSP_RenderToSlot(slot, 24);
  std::vector<uint8_t> with(g_BitmapSlots[slot].image24.pixels, g_BitmapSlots[slot].image24.pixels + 640 * 480 * 3);
  DSP_ShowText(4, 0);
  DSP_RenderToSlot(slot, 24);
  const uint8_t* without = g_BitmapSlots[slot].image24.pixels;
  DSP_ShowText(4, 1);
  int inside = 0, outside = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      size_t i = ((size_t)y * 640 + x) * 3;
      if (!memcmp(&with[i], without + i, 3)) continue;
      bool in = x >= 60 && x < 60 + 530 && y >= 372 && y < 372 + 95;
      (in ? inside : outside)++;
    }
  EXPECT_GT(inside, 200) << "the text is drawn";
  EXPECT_EQ(outside, 0);
}

}  // namespace
