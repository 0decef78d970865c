// Free text lines: their place in the script's rectangle, typing one step
// per logic step, the advance that completes and then finishes a line, the
// backlog, clearing and sizes below 1.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/adv/avg_msg.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "tests/adv/msg_support.h"
#include "tests/support/msg_fixture.h"

namespace {

TEST(MsgFreeText, LinesOfTheAreaAndTheirBox) {
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(1);
  // The last argument is the character size. It gives 560 / 20 = 28 columns and 400 / 20 = 20
  // rows, and with the spacing of 8 a distance of 28 between lines.
  AVG_SetFreeTextArea(40, 40, 560, 400, 20);
  AVG_ShowFreeText(0, "one");
  AVG_ShowFreeText(1, "two");
  AVG_ShowFreeText(2, "three");
  for (int i = 0; i < 3; ++i) {
    // Line i is held by text object 74 + i.
    const TextObject& t = g_TextObjects[74 + i];
    EXPECT_EQ(t.x, 40);
    EXPECT_EQ(t.y, 40 + 28 * i) << "28 pixels apart";
    EXPECT_EQ(t.columns, 28);
    EXPECT_EQ(t.rows, 20);
    EXPECT_EQ(t.layer, 20);
    EXPECT_EQ(t.fontSize, 20);
    EXPECT_EQ(t.lineSpacing, 8);
    // An alpha of -1 leaves the text to the fade by character count; a new line starts with none
    // of it shown.
    EXPECT_EQ(t.alpha, -1);
    EXPECT_EQ(t.style, 2);
    EXPECT_EQ(t.shown, 0);
  }
  EXPECT_EQ(g_FreeText.lineCounter, 3);
  // 242 clears every line and the counter.
  AVG_ClearAllFreeText();
  EXPECT_EQ(g_FreeText.lineCounter, 0);
  EXPECT_FALSE(g_TextObjects[74].inUse);
  AVG_ShowFreeText(5, "again");
  EXPECT_EQ(g_TextObjects[79].y, 40);
}

TEST(MsgFreeText, TypesOneStepPerLogicStepWhateverTheSpeed) {
  AdvHarness h;
  MsgSettings s;
  // The message speed is set to show that it has no effect here: one more character per step all
  // the same.
  s.msgWait = 1;
  MsgTest_Start(h, "", s);
  h.step(1);
  AVG_SetFreeTextArea(40, 40, 560, 400, 20);
  std::string thirty(30, 'a');
  AVG_ShowFreeText(3, thirty.c_str());
  EXPECT_EQ(g_FreeText.line[3].total, 30);
  for (int k = 1; k <= 30; ++k) {
    h.step(1);
    EXPECT_EQ(g_TextObjects[77].shown, k);
  }
  EXPECT_EQ(g_FreeText.line[3].shown, g_FreeText.line[3].total) << "its total in 30 steps";
}

// The line fades in character by character: the last of 30 characters is
// drawn at alpha 16 at count 30 and whole at count 45 (as drawn at an
// explicit alpha, over the same black).
TEST(MsgFreeText, TheLastCharacterFadesInFromCountThirtyToFortyFive) {
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(1);
  // The font is installed at size 20, the same as the area's, so the line is drawn with the test's
  // own glyphs.
  MsgTest_InstallFont(20, MsgTest_MakeFont(20, MsgTest_Solid));
  AVG_SetFreeTextArea(40, 40, 560, 400, 20);
  AVG_ShowFreeText(3, std::string(30, 'a').c_str());
  const int t = 77, slot = 120;
  // The middle of the last character's cell, and its look at an alpha.
  auto lastCell = [&]() {
    DSP_RenderToSlot(slot, 24);
    const TextObject& o = g_TextObjects[t];
    // Rows are 640 pixels of 3 bytes. The end position lies behind the last character, so 5 to the
    // left and 10 down is the middle of its 10 by 20 cell.
    const uint8_t* p = g_BitmapSlots[slot].image24.pixels + ((size_t)(o.endY + 10) * 640 + o.endX - 5) * 3;
    return std::vector<uint8_t>(p, p + 3);
  };
  // Draws the whole line at one fixed alpha for comparison, then puts back both the fade setting
  // and the count; otherwise the loop's next step would go on from a changed count.
  auto drawnAt = [&](int alpha) {
    int shown = g_TextObjects[t].shown;
    DSP_SetTextAlpha(t, alpha);
    DSP_SetTextVisibleChars(t, -1);
    std::vector<uint8_t> v = lastCell();
    DSP_SetTextAlpha(t, -1);
    DSP_SetTextVisibleChars(t, shown);
    return v;
  };
  const std::vector<uint8_t> black(3, 0);
  // The count runs on past the 30 characters because the last one needs 15 more steps. Its alpha
  // is (count - 29) * 16: 0 at 29, 16 at 30, 240 at 44 and 256 at 45.
  for (int k = 1; k <= 45; ++k) {
    h.step(1);
    ASSERT_EQ(g_TextObjects[t].shown, k);
    if (k == 29) {
      EXPECT_EQ(lastCell(), black) << "not yet begun at count 29";
    }
    if (k == 30) {
      EXPECT_EQ(lastCell(), drawnAt(16)) << "alpha 16 at count 30";
      EXPECT_NE(lastCell(), black);
      EXPECT_NE(lastCell(), drawnAt(256));
    }
    if (k == 44) {
      EXPECT_EQ(lastCell(), drawnAt(240));
    }
    if (k == 45) {
      EXPECT_EQ(lastCell(), drawnAt(256)) << "whole at count 45";
    }
  }
}

TEST(MsgFreeText, ClickCompletesTheLineASecondFinishesTheCommand) {
  AdvHarness h;
  MsgTest_Start(h, " FreeTextArea 40, 40, 560, 400, 20\n FreeTextShow 0, \"abcdefghijklmnopqrstuvwxyz\"\n"
                   " set r1, 1\n");
  ASSERT_GE(h.runUntil([] { return g_FreeText.line[0].used != 0; }, 10, "the line"), 0);
  // Two steps leave most of the 26 characters hidden, so the click has something to complete.
  h.step(2);
  h.click(0);
  h.step(2);
  // That is 26 + 8 + 1 = 35, far beyond what typing alone could have reached in these few steps.
  EXPECT_EQ(g_FreeText.line[0].shown, g_FreeText.line[0].total + 8 + 1) << "completed, counting on";
  EXPECT_EQ(g_StartedFlags[241], 1) << "a further advance is needed";
  h.step(3);
  h.click(0);
  // The started flag of 241 stays up until the second click, so r1 can be set no earlier than the
  // step after it.
  EXPECT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 4, "241 finished"), 1);
}

TEST(MsgFreeText, LinesGoIntoTheBacklogAndLineTenSurvivesPushes) {
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(1);
  AVG_OpenMsgWindow(1);
  AVG_SetFreeTextArea(40, 40, 560, 400, 20);
  AVG_ShowFreeText(10, "ten");
  // Free lines and messages share one backlog in the order they were shown, so the count goes from
  // 1 to 3 over the next two texts.
  EXPECT_EQ(g_Backlog.count, 1);
  EXPECT_STREQ(g_Backlog.text[0], "ten");
  AVG_ShowMessage(0, "after", 1, 0, -1, -1);
  AVG_ShowFreeText(11, "eleven");
  EXPECT_EQ(g_Backlog.count, 3);
  EXPECT_EQ(MsgTest_Text(84), "ten") << "the backlog measures elsewhere";
}

TEST(MsgFreeText, SizesBelowOneCountAsTwentyAndLinesOutsideAreIgnored) {
  // Both a zero and a negative size fall back to 20, which gives 560 / 20 = 28 columns and puts
  // the second line at 40 + 28 = 68.
  for (int size : {0, -8}) {
    AdvHarness h;
    MsgTest_Start(h, "");
    h.step(1);
    AVG_SetFreeTextArea(40, 40, 560, 400, size);
    AVG_ShowFreeText(0, "x");
    AVG_ShowFreeText(1, "y");
    EXPECT_EQ(g_TextObjects[74].fontSize, 20) << size;
    EXPECT_EQ(g_TextObjects[74].columns, 28) << size;
    EXPECT_EQ(g_TextObjects[75].y, 68) << size;
  }
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(1);
  // The two nearest numbers outside the range. Neither text may reach a line or the backlog.
  AVG_ShowFreeText(24, "x");
  AVG_ShowFreeText(-1, "x");
  // A line outside the range counts as done, so a wait on it would end at once.
  EXPECT_EQ(AVG_IsFreeTextDone(24), 1);
  int lines = 0;
  for (const std::string& l : h.logLines()) lines += l.find("outside 0..23") != std::string::npos;
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(g_Backlog.count, 0);
}

}  // namespace
