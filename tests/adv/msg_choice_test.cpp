// Choices: the window and items by count, picking by digit, mouse and
// arrows, the opening and closing animation, the pulsing bar, the items'
// texts and labels.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "game/adv/avg_msg.h"
#include "game/render/render.h"
#include "game/script/scr.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "platform/plt_text.h"
#include "tests/adv/msg_support.h"

namespace {

// Gives a std::string, so that pieces can be joined with + and compared byte by byte.
#define SJS(lit) std::string(SJ(lit))

// Zero is a valid item index, so a zeroed state alone would read as a pick of the first item; -1
// stands for no pick yet.
void ClearChoice() {
  g_Choice = ChoiceState{};
  g_Choice.result = g_Choice.pending = -1;
}

// A game with n items added and the choice started.
void StartChoice(AdvHarness& h, int n, const MsgSettings& s = MsgSettings{}) {
  // The script is empty and the choice is built by direct calls, so no script command polls or
  // closes it. The choice is left in its opening phase; the caller has to step it.
  MsgTest_Start(h, "", s);
  h.step(1);
  for (int i = 0; i < n; ++i) AVG_AddChoice(("item" + std::to_string(i)).c_str());
  AVG_StartChoice();
}

TEST(MsgChoice, GeometryByItemCount) {
  struct Row {
    int n, y, sy, h;
  };
  // Each further item adds 22 to the height and moves the top up by 11, which keeps the window
  // centred. The source rows are stacked from five items down: 0, then 134, then 134 + 112 = 246,
  // then 246 + 90 = 336. One item starts at the same row as two.
  const Row rows[] = {{1, 104, 336, 46}, {2, 93, 336, 68}, {3, 82, 246, 90}, {4, 71, 134, 112}, {5, 60, 0, 134}};
  for (const Row& r : rows) {
    AdvHarness h;
    MsgSettings s;
    // Without the animation a single step brings the choice to phase 0, where the geometry is
    // final.
    s.winEff = 0;
    StartChoice(h, r.n, s);
    h.step(1);
    ASSERT_EQ(g_Choice.phase, 0) << r.n;
    const SpriteEntry& w = g_Sprites[103];
    EXPECT_EQ(w.point[0].x, 120) << r.n;
    EXPECT_EQ(w.point[0].y, r.y) << r.n;
    EXPECT_EQ(w.src[0].y, r.sy) << r.n;
    EXPECT_EQ(w.w, 400);
    EXPECT_EQ(w.h, r.h) << r.n;
    EXPECT_EQ(w.slot, 27);
    EXPECT_EQ(w.layer, 21);
    EXPECT_EQ(w.ownColour, 1);
    for (int i = 0; i < r.n; ++i) {
      int x = 0, y = 0, aw = 0, ah = 0;
      EXPECT_EQ(INP_GetArea(0, 16 + i, &x, &y, &aw, &ah), 1);
      EXPECT_EQ(x, 120);
      // Areas are 22 high without gaps and begin 11 below the window's top: with three items, 93,
      // 115 and 137 in a window at 82. The text sits 3 lower than its area and 16 further right.
      EXPECT_EQ(y, 22 * i - 11 * r.n + 126) << r.n << " item " << i;
      EXPECT_EQ(aw, 400);
      EXPECT_EQ(ah, 22);
      const TextObject& t = g_TextObjects[24 + i];
      EXPECT_EQ(t.x, 136);
      EXPECT_EQ(t.y, (2 * i - r.n) * 11 + 129) << r.n << " item " << i;
      EXPECT_EQ(t.columns, 19);
      EXPECT_EQ(t.rows, 1);
    }
    if (r.n == 3) {
      int x = 0, y = 0, aw = 0, ah = 0;
      INP_GetArea(0, 16, &x, &y, &aw, &ah);
      EXPECT_EQ(y, 93) << "three items: area 0 at y 93";
    }
  }
}

TEST(MsgChoice, DigitsPickWithoutTheMouse) {
  struct Row {
    int digit, result;
  };
  // Digit d picks index d - 1. With three items, 0 and 4 lie just outside and must leave the
  // choice open.
  for (Row r : {Row{2, 1}, Row{1, 0}, Row{3, 2}, Row{0, -1}, Row{4, -1}}) {
    AdvHarness h;
    MsgSettings s;
    s.winEff = 0;
    StartChoice(h, 3, s);
    h.step(2);
    // Set so that the pick can be seen to clear it. It is reset at the end of the loop for the
    // digits that pick nothing.
    g_SkipRead = 1;
    h.clearCalls();
    h.press(INP_KEY_0 + r.digit);
    h.step(1);
    // A pick first goes to pending and starts phase 2; the result stays -1 until the closing is
    // over, here one step later.
    EXPECT_EQ(g_Choice.pending, r.result) << r.digit;
    EXPECT_EQ(g_Choice.phase, r.result >= 0 ? 2 : 0) << r.digit;
    EXPECT_EQ(AVG_GetChoiceResult(), -1) << "taken over at the end of the closing";
    h.step(1);
    EXPECT_EQ(AVG_GetChoiceResult(), r.result) << r.digit;
    if (r.result >= 0) {
      EXPECT_EQ(h.callsOf("AVG_PlaySE("), std::vector<std::string>{"AVG_PlaySE(998, 255)"});
      EXPECT_EQ(g_SkipRead, 0);
      EXPECT_EQ(AVG_IsChoiceOpen(), 0);
      EXPECT_FALSE(DSP_IsSpriteUsed(103));
      EXPECT_FALSE(DSP_IsSlotUsed(27));
      EXPECT_FALSE(DSP_IsSlotUsed(28));
    } else {
      EXPECT_TRUE(h.callsOf("AVG_PlaySE(").empty());
      EXPECT_EQ(AVG_IsChoiceOpen(), 1);
    }
    g_SkipRead = 0;
  }
}

TEST(MsgChoice, APickReturnsTheBacklogToTheNewest) {
  AdvHarness h;
  MsgSettings s;
  s.winEff = 0;
  MsgTest_Start(h, "", s);
  h.step(1);
  AVG_OpenMsgWindow(1);
  for (const char* t : {"a", "b", "c"}) AVG_ShowMessage(0, t, 1, 0, -1, -1);
  // Two back from the newest of three entries, so "a" is on display when the choice starts and the
  // return to "c" is a visible change.
  AVG_SetBacklogPosition(-2);
  AVG_AddChoice("x");
  AVG_AddChoice("y");
  AVG_StartChoice();
  h.step(2);
  h.press(INP_KEY_0 + 1);
  h.step(1);
  EXPECT_EQ(g_Backlog.position, 0);
  EXPECT_EQ(MsgTest_Text(4), "c");
  EXPECT_EQ(g_Backlog.knobY, 451);
}

TEST(MsgChoice, ArrowsWarpTheCursorAndTheHoveredItemLights) {
  AdvHarness h;
  MsgSettings s;
  s.winEff = 0;
  StartChoice(h, 3, s);
  h.step(2);
  // Over item 0; down warps onto item 1's last row.
  h.cursor(300, 95);
  // With three items, item 0 covers rows 93 to 114, so y 95 is inside it. The bar is drawn one row
  // below the area's top, at 94.
  h.step(1);
  EXPECT_EQ(g_TextObjects[24].colour, 7);
  EXPECT_EQ(g_TextObjects[25].colour, 0);
  EXPECT_TRUE(g_Sprites[104].visible);
  EXPECT_EQ(g_Sprites[104].point[0].y, 22 * 0 - 33 + 127);
  // The warped cursor is read by the step after the warp.
  h.press(INP_KEY_DOWN);
  h.step(2);
  int x = 0, y = 0;
  INP_GetCursorPos(&x, &y);
  // The warp goes to the left edge of the area and its last row: 22 - 33 + 126 + 21 = 136, while
  // item 1 covers 115 to 136.
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 22 * 1 - 33 + 126 + 21);
  h.step(1);
  EXPECT_EQ(g_TextObjects[25].colour, 7);
  EXPECT_EQ(g_Sprites[104].point[0].y, 22 * 1 - 33 + 127);
  h.press(INP_KEY_UP);
  h.step(2);
  INP_GetCursorPos(&x, &y);
  EXPECT_EQ(y, 22 * 0 - 33 + 126 + 21);
  // Nothing hovered: up and down go to the first item.
  h.cursor(300, 300);
  // Row 300 is far below the last item, which ends at 158, so nothing is hovered and the bar is
  // hidden.
  h.step(2);
  EXPECT_FALSE(g_Sprites[104].visible);
  h.press(INP_KEY_UP);
  h.step(2);
  INP_GetCursorPos(&x, &y);
  EXPECT_EQ(y, 22 * 0 - 33 + 126 + 21);
  // A click on an item picks it.
  h.cursor(300, 22 * 2 - 33 + 130);
  // The cursor is at 44 - 33 + 130 = 141, inside item 2's rows 137 to 158. The hover is taken in
  // before the click; the two steps after it are the pick and the closing.
  h.step(1);
  h.click(0);
  h.step(2);
  EXPECT_EQ(AVG_GetChoiceResult(), 2);
}

TEST(MsgChoice, BarPulsesAbout128) {
  struct Row {
    int tick, level;
  };
  // The three ticks give 40 above the middle, 40 below it and the middle itself.
  for (Row r : {Row{0, 168}, Row{16, 88}, Row{24, 128}}) {
    AdvHarness h;
    MsgSettings s;
    s.winEff = 0;
    StartChoice(h, 2, s);
    // With two items, item 1 covers rows 126 to 147, so y 130 hovers it and the bar is shown.
    h.cursor(300, 22 * 1 - 22 + 130);
    h.step(2);
    g_Tick60 = r.tick;  // the step reads it before counting on
    h.step(1);
    // The level sits in the upper 16 bits and the constant 10 in the lower: 168 gives 0xA8000A.
    EXPECT_EQ(g_Sprites[104].blend, (uint32_t)r.level << 16 | 10) << r.tick;
    EXPECT_EQ(g_Sprites[104].key, -2);
  }
}

TEST(MsgChoice, WithoutTheAnimationOpenAndCloseTakeOneStepEach) {
  AdvHarness h;
  MsgSettings s;
  s.winEff = 0;
  // The same wait gives a 30-step animation when winEff is left on; here it must have no
  // influence.
  s.wait = 2;
  StartChoice(h, 2, s);
  EXPECT_EQ(AVG_IsChoiceIdle(), 0);
  h.step(1);
  EXPECT_EQ(AVG_IsChoiceIdle(), 1);
  h.press(INP_KEY_0 + 2);
  h.step(1);
  EXPECT_EQ(g_Choice.phase, 2);
  h.step(1);
  EXPECT_EQ(AVG_GetChoiceResult(), 1);
}

TEST(MsgChoice, AtWaitTwoTheAnimationRuns30Steps) {
  for (int winBld : {0, 1}) {
    AdvHarness h;
    MsgSettings s;
    s.wait = 2;
    s.winBld = winBld;
    StartChoice(h, 3, s);
    const int d = 30;
    int steps = 0;
    // The cap of 100 turns an animation that never ends into a failed count instead of a hanging
    // test.
    while (g_Choice.phase == 1 && steps < 100) {
      h.step(1);
      ++steps;
      int c = steps;
      if (c < d) {
        // The blend grows with the square of the step, in whole numbers. At step 15 it is 225 *
        // 128 / 900 = 32 with winBld and 64 without, while the zoom has fallen to 675 * 128 / 900
        // = 96. Step 30 is left out because the opening has then ended and the final blend
        // applies.
        int q = winBld ? c * c * 128 / (d * d) : c * c * 256 / (d * d);
        EXPECT_EQ(g_Sprites[103].blend, (uint32_t)q << 16 | 10) << c;
        EXPECT_EQ(g_Sprites[103].zoom, (d * d - c * c) * 128 / (d * d)) << c;
      }
    }
    EXPECT_EQ(steps, d) << "opening";
    EXPECT_EQ(g_Sprites[103].blend, winBld ? 0x80000Au : 0u);
    h.press(INP_KEY_0 + 1);
    h.step(1);
    steps = 0;
    while (g_Choice.phase == 2 && steps < 100) {
      h.step(1);
      ++steps;
      // The closing runs the same curve backwards: after 10 steps c is 20, giving 400 * 128 / 900
      // = 56 with winBld and 113 without.
      int c = d - steps;
      if (steps < d) {
        int q = winBld ? c * c * 128 / (d * d) : c * c * 256 / (d * d);
        EXPECT_EQ(g_Sprites[103].blend, (uint32_t)q << 16 | 10) << steps;
      }
    }
    EXPECT_EQ(steps, d) << "closing";
    EXPECT_EQ(AVG_GetChoiceResult(), 0);
  }
}

TEST(MsgChoice, ItemsLabelsAndTheSixthAdd) {
  // There is no harness in this test, so the global choice state is cleared by hand before and
  // after it.
  ClearChoice();
  EXPECT_EQ(AVG_GetChoiceLabel(), nullptr) << "null before a pick";
  AVG_AddChoiceLabel("go", "0105");
  AVG_AddChoice("100%% sure");
  AVG_AddChoiceLabel(SJ("あいう"), SJ("あいう"));  // 6 bytes: cut to 5 without splitting
  EXPECT_EQ(g_Choice.count, 3);
  EXPECT_EQ(g_Choice.labelFlag, 1);
  // The number in front takes 3 bytes, a two-byte digit and a dot. With the terminator that leaves
  // 60 of the 64 bytes for the text.
  EXPECT_EQ(std::string(g_Choice.items[0]), SJS("１.") + "go");
  EXPECT_EQ(std::string(g_Choice.items[1]), SJS("２.") + "100% sure");
  EXPECT_STREQ(g_Choice.labels[0], "0105");
  EXPECT_EQ(std::string(g_Choice.labels[2]), SJS("あい"));
  AVG_AddChoice(std::string(100, 'z').c_str());  // cut to fit the 64-byte field
  EXPECT_EQ(std::string(g_Choice.items[3]), SJS("４.") + std::string(60, 'z'));
  std::string longSj;
  for (int i = 0; i < 40; ++i) longSj += SJS("あ");
  AVG_AddChoice(longSj.c_str());  // cut at a whole character
  // The text is 80 bytes long; 30 whole two-byte characters fill the 60 bytes exactly.
  EXPECT_EQ(std::string(g_Choice.items[4]).size(), 3u + 60u);
  AVG_AddChoice("sixth");
  EXPECT_EQ(g_Choice.count, 0) << "a sixth add stores nothing and wraps";
  // Stands in for a pick of the first item. The label is found through result, so it can still be
  // read although the count has wrapped to 0.
  g_Choice.result = 0;
  EXPECT_STREQ(AVG_GetChoiceLabel(), "0105");
  ClearChoice();
}

}  // namespace
