// The save and load screen: its layout for both owners, the opening and
// closing levels, the rows and their keys, saving at once or after the
// overwrite question, the load question and its hand-over, the panel's
// slide, the pulsing bar, and a damaged file refused at "yes".
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/mnu.h"
#include "game/adv/sav_game.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_input.h"
#include "tests/adv/save_support.h"
#include "tests/adv/screen_support.h"

namespace {

// Opens the screen as its owner does, in the game state of its mode.
void Open(AdvHarness& h, int load, const ScreenBases& b) {
  // The menu has switched the script off.
  SCR_SetSystemScriptOn(0);
  // The sub state and the screen's mode are both taken from the one load argument, so they cannot
  // disagree. The list is filled during this call, so save files a test wants to see in the rows
  // must be written before it.
  AVG_RequestSubState(AVG_SUB_GAME, load ? AVG_GAME_LOAD : AVG_GAME_SAVE);
  MNU_OpenSaveLoad(load, b.S, b.P, b.T, b.dim, b.F, 0, 0);
  (void)h;
}

// Writes one valid record per slot, under the name the game itself gives that slot. The record
// points at label "L" of the idle script, so it can be resumed there. An empty list writes
// nothing.
void WriteSaves(AdvHarness& h, std::vector<int> slots) {
  for (int s : slots) {
    SaveBytes r = SaveTest_ValidRecord(ScrTest_Label(ScreenTest_Idle(), "L"));
    char name[16];
    SAV_SaveName(s, name, sizeof name);
    h.writeFile(name, r.str());
  }
}

// Counts the requests since the trace was last cleared. A test that wants the effect of one click
// has to call clearTrace before it.
int LoadRequests(const AdvHarness& h) {
  const auto& t = h.trace();
  return (int)std::count(t.begin(), t.end(), std::string("AVG_RequestLoad"));
}

TEST(SaveLoadScreen, LayoutForBothOwners) {
  // Two owners and two modes give four fresh screens. Everything is addressed relative to the
  // owner's bases, so the same expectations hold for the title and for the menu.
  for (const ScreenBases& b : {kTitleBases, kMenuBases}) {
    for (int load = 0; load < 2; ++load) {
      AdvHarness h;
      ScreenTest_Start(h);
      // A single used slot lets load mode show one enabled row among nine disabled ones, while
      // save mode must leave all ten enabled.
      WriteSaves(h, {2});
      Open(h, load, b);
      const int P = b.P, T = b.T, S = b.S;
      EXPECT_EQ(g_ResyncRequest, 1);
      EXPECT_EQ(INP_GetAreaGroup(), 2);
      EXPECT_EQ(g_Sprites[P].slot, S);
      EXPECT_EQ(g_Sprites[P].point[0].x, 118);
      EXPECT_EQ(g_Sprites[P].point[0].y, 32);
      EXPECT_EQ(g_Sprites[P].w, 405);
      EXPECT_EQ(g_Sprites[P].h, 34);
      EXPECT_EQ(g_Sprites[P].layer, 23);
      EXPECT_EQ(g_Sprites[P + 1].src[0].y, 62);
      EXPECT_EQ(g_Sprites[P + 1].point[0].y, 420);
      EXPECT_EQ(g_Sprites[P + 1].key, 0);
      EXPECT_EQ(ScreenTest_Utf8(T + 10), load ? "読み込み" : " 保  存 ");
      EXPECT_EQ(g_TextObjects[T + 10].x, 280);
      EXPECT_EQ(ScreenTest_Utf8(T + 11), "戻　る");
      EXPECT_EQ(g_TextObjects[T + 11].layer, 24);
      EXPECT_EQ(g_TextObjects[T + 11].x, 290);
      EXPECT_EQ(g_TextObjects[T + 11].y, 424);
      int x = 0, y = 0, w = 0, hh = 0;
      EXPECT_EQ(INP_GetArea(2, 10, &x, &y, &w, &hh), 1);
      EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({216, 420, 208, 28}));
      for (int i = 0; i < 10; ++i) {
        // Rows are 34 pixels apart, from 76 for row 0 to 382 for row 9. Text, background, shades
        // and click area are all placed relative to this one value.
        const int ry = 76 + 34 * i;
        EXPECT_EQ(g_TextObjects[T + i].x, 152) << i;
        EXPECT_EQ(g_TextObjects[T + i].y, ry + 2) << i;
        EXPECT_EQ(g_TextObjects[T + i].columns, 30);
        EXPECT_EQ(g_Sprites[P + 10 + i].point[0].y, ry - 2);
        EXPECT_EQ(g_Sprites[P + 10 + i].src[0].y, 34);
        EXPECT_EQ(g_Sprites[P + 10 + i].w, 404);
        // Each row's shade is two sprites: P + 20 + i starts at the row's top and P + 30 + i 12
        // pixels further down.
        EXPECT_EQ(g_Sprites[P + 20 + i].point[0].y, ry);
        EXPECT_EQ(g_Sprites[P + 30 + i].point[0].y, ry + 12);
        EXPECT_EQ(g_Sprites[P + 20 + i].kind, DSP_SHADE_GRADIENT);
        const SpriteColour top = g_Sprites[P + 20 + i].colour[0];
        EXPECT_EQ(std::vector<int>({top.r, top.g, top.b}),
                  load ? std::vector<int>({56, 149, 255}) : std::vector<int>({255, 87, 87}));
        // The result tells whether the area is enabled, and the rectangle is filled in either way.
        // The position check on the next line therefore holds for disabled rows too.
        const bool enabled = INP_GetArea(2, i, &x, &y, &w, &hh);
        EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({157, ry - 2, 327, 28}));
        EXPECT_EQ(enabled, !load || i == 2) << "load mode: only the saved slot";
        EXPECT_EQ(g_SaveLoad.slotOk[i], i == 2 ? 1 : 0);
      }
      EXPECT_TRUE(h.boxes().empty());
    }
  }
}

TEST(SaveLoadScreen, OpeningLevelsAtStepEight) {
  AdvHarness h;
  ScreenTest_Start(h);
  Open(h, 1, kMenuBases);
  WriteSaves(h, {});
  // Eight of the fifteen steps give the level c = 8 * 256 / 15 = 136, on which all the numbers
  // below are based.
  h.step(8);
  const int P = kMenuBases.P, T = kMenuBases.T;
  EXPECT_EQ(g_SaveLoad.state, 1);
  EXPECT_EQ(ScreenTest_Alpha(P), 238) << "title bar: c 136 x 448 / 256";
  EXPECT_EQ(g_TextObjects[T + 10].alpha, 238);
  // The expected alphas fit a stagger of 16. From the title bar's 238, row 0 is one stage behind
  // (222), row 9 ten stages (78) and the bottom bar eleven (62).
  EXPECT_EQ(ScreenTest_Alpha(P + 1), 62) << "bottom bar";
  EXPECT_EQ(ScreenTest_Alpha(P + 10), 222) << "row 0";
  EXPECT_EQ(ScreenTest_Alpha(P + 19), 78) << "row 9";
  EXPECT_EQ(ScreenTest_Grey(kMenuBases.dim), 86) << "dim colour 128 - 136 x 80 / 256";
  // Owner text F + 0 fades out by min(c, 240).
  EXPECT_EQ(g_TextObjects[kMenuBases.F].alpha, 256 - 136 * 256 / 240);
  // The owner's texts fade out at staggered limits too. At level 136 the first is still at 256 -
  // 145 = 111, while the fifth has passed its lower limit and is gone.
  EXPECT_EQ(g_TextObjects[kMenuBases.F + 4].alpha, 0);
  h.step(7);
  EXPECT_EQ(g_SaveLoad.state, 6) << "open after 15 steps";
  // The full level takes the whole 80 off the neutral grey: 128 - 80 = 48.
  EXPECT_EQ(ScreenTest_Grey(kMenuBases.dim), 48);
  EXPECT_EQ(ScreenTest_Alpha(P), 256);
  EXPECT_FALSE(DSP_GetTextVisible(kMenuBases.F));
}

TEST(SaveLoadScreen, LoadWithNoSaveDisablesEveryRowAndKeysLandOnBack) {
  AdvHarness h;
  ScreenTest_Start(h);
  Open(h, 1, kMenuBases);
  h.step(16);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(INP_IsAreaEnabled(2, i)) << i;
  for (int key : {INP_KEY_UP, INP_KEY_DOWN}) {
    // The first key warps the cursor onto back, so it is returned to the corner to let both keys
    // start from the same place.
    h.cursor(2, 2);
    h.step(1);
    h.press(key);
    h.step(1);
    EXPECT_TRUE(DSP_IsSpriteUsed(kMenuBases.P + 2)) << key << ": the bar is on back";
    EXPECT_EQ(g_Sprites[kMenuBases.P + 2].point[0].y, 422);
    EXPECT_EQ(g_TextObjects[kMenuBases.T + 11].colour, 7);
    // Calling back() on an empty list is undefined, so the test stops here if no warp was
    // recorded.
    ASSERT_FALSE(FakeInput_Warps().empty());
    EXPECT_EQ(FakeInput_Warps().back().x, 216) << "the cursor is warped onto back";
    // The warp goes to the left edge and the last pixel row of the back area: 420 + 28 - 1 = 447,
    // still inside it.
    EXPECT_EQ(FakeInput_Warps().back().y, 420 + 28 - 1);
  }
}

TEST(SaveLoadScreen, EmptySlotSavesAtOnceWithoutAPanel) {
  AdvHarness h;
  ScreenTest_Start(h);
  Open(h, 0, kMenuBases);
  h.step(16);
  // Drops what the opening recorded, so the list of sounds below holds only the one for the save.
  h.clearCalls();
  ScreenTest_Click(h, 2, 3);
  EXPECT_EQ(SaveTest_ReadFile(h.path("save_03.sav")).size(), 5456u);
  EXPECT_EQ(g_SaveLoad.state, 6) << "no panel";
  EXPECT_FALSE(DSP_IsSpriteUsed(kMenuBases.P + 40));
  EXPECT_EQ(g_SaveLoad.slotOk[3], 1) << "the rows are rebuilt";
  EXPECT_EQ(ScreenTest_Sounds(h), std::vector<int>{997});
  EXPECT_TRUE(h.boxes().empty());
}

TEST(SaveLoadScreen, UsedSlotAsksAndNoLeavesTheFile) {
  AdvHarness h;
  ScreenTest_Start(h);
  WriteSaves(h, {4});
  // Read before the screen is opened, to prove later that "no" has not rewritten the file.
  const std::string before = SaveTest_ReadFile(h.path("save_04.sav"));
  Open(h, 0, kMenuBases);
  h.step(16);
  ScreenTest_Click(h, 2, 4);
  EXPECT_EQ(g_SaveLoad.state, 3) << "the panel slides in";
  char line[SAV_LINE_MAX];
  // The question quotes the slot's line in the list, so the expected text is built from the same
  // function and does not depend on the record's contents.
  SAV_GetSlotLine(4, line);
  EXPECT_EQ(ScreenTest_Text(kMenuBases.T + 12),
            std::string("<c15") + line + SJ(">　に上書きします\n　　　　　　　　　よろしいですか？"));
  EXPECT_EQ(ScreenTest_Utf8(kMenuBases.T + 13), " はい");
  EXPECT_EQ(ScreenTest_Utf8(kMenuBases.T + 14), "いいえ");
  EXPECT_TRUE(AVG_IsTintActive()) << "the screen dims";
  // The answer areas are clicked in state 5, when the panel has arrived, not during its slide in
  // state 3.
  h.runUntil([] { return g_SaveLoad.state == 5; }, 20, "the panel is in");
  h.clearCalls();
  ScreenTest_Click(h, 3, 1);
  EXPECT_EQ(g_SaveLoad.state, 4);
  EXPECT_EQ(ScreenTest_Sounds(h), std::vector<int>{998});
  h.runUntil([] { return g_SaveLoad.state == 6; }, 20, "the panel is out");
  EXPECT_EQ(SaveTest_ReadFile(h.path("save_04.sav")), before) << "byte-identical";
  EXPECT_FALSE(DSP_IsSpriteUsed(kMenuBases.P + 40));
  // Group 2 is the list's. Getting it back lets the second round below click row 4 again, which
  // also shows that "no" leaves the list usable.
  EXPECT_EQ(INP_GetAreaGroup(), 2);
  // "yes" overwrites.
  ScreenTest_Click(h, 2, 4);
  h.runUntil([] { return g_SaveLoad.state == 5; }, 20, "the panel is in");
  ScreenTest_Click(h, 3, 0);
  // The file differs already while the panel is still sliding out, so the save does not wait for
  // the end of the slide.
  EXPECT_NE(SaveTest_ReadFile(h.path("save_04.sav")), before);
  EXPECT_EQ(g_SaveLoad.state, 4);
}

TEST(SaveLoadScreen, LoadAsksAndYesHandsOverOnce) {
  AdvHarness h;
  ScreenTest_Start(h);
  WriteSaves(h, {6});
  Open(h, 1, kMenuBases);
  h.step(16);
  ScreenTest_Click(h, 2, 6);
  char line[SAV_LINE_MAX];
  SAV_GetSlotLine(6, line);
  EXPECT_EQ(ScreenTest_Text(kMenuBases.T + 12),
            std::string("<c17") + line + SJ(">　を読み込みます\n　　　　　　　　　よろしいですか？"));
  h.runUntil([] { return g_SaveLoad.state == 5; }, 20, "the panel is in");
  // Not cleared again in this test, so the second count of 1 includes the first request and proves
  // that the extra click added none.
  h.clearTrace();
  ScreenTest_Click(h, 3, 0);
  EXPECT_EQ(g_TitleLoaded, 1);
  EXPECT_EQ(LoadRequests(h), 1);
  EXPECT_EQ(g_PendingLoadSlot, 6);
  // The cursor is still on "yes", so this click would ask for a second load if the hand-over did
  // not block it.
  h.click(0);
  h.step(1);
  EXPECT_EQ(LoadRequests(h), 1) << "once a load has started nothing else happens";
  EXPECT_TRUE(h.boxes().empty());
}

TEST(SaveLoadScreen, DamagedFileAtYesShowsTheBoxAndClosesThePanel) {
  AdvHarness h;
  ScreenTest_Start(h);
  SaveBytes r = SaveTest_ValidRecord(ScrTest_Label(ScreenTest_Idle(), "L"));
  r.put8(kRecCtx + kCtxState, 2);
  r.put32(kRecCtx + kCtxPc, 99999);  // past the code: listed, refused at "yes"
  h.writeFile("save_05.sav", r.str());
  Open(h, 1, kMenuBases);
  h.step(16);
  // The row is enabled although the position is past the code: the list does not check it, so the
  // refusal has to come at "yes".
  EXPECT_TRUE(INP_IsAreaEnabled(2, 5));
  ScreenTest_Click(h, 2, 5);
  h.runUntil([] { return g_SaveLoad.state == 5; }, 20, "the panel is in");
  // Taken with the panel open, just before "yes". The script context and the flags must equal it
  // afterwards, so a refused load may not leave the game half changed.
  SaveTest_GameState before = SaveTest_GameState::Take(h);
  h.clearTrace();
  ScreenTest_Click(h, 3, 0);
  EXPECT_EQ(SaveTest_FailBoxes(h, "save_05.sav"), 1);
  EXPECT_EQ(LoadRequests(h), 0);
  EXPECT_EQ(g_TitleLoaded, 0);
  EXPECT_EQ(g_SaveLoad.state, 4) << "closed as for no";
  EXPECT_EQ(before.context, SaveTest_GameState::Take(h).context);
  EXPECT_EQ(before.flags, SaveTest_GameState::Take(h).flags);
  h.runUntil([] { return g_SaveLoad.state == 6; }, 20, "back in the list");
  // No load may be left pending once the list is back, or it would still be carried out later.
  EXPECT_EQ(g_AvgSubState[AVG_SUB_LOAD], 0);
}

TEST(SaveLoadScreen, CancelClosesTheListOrOnlyThePanel) {
  AdvHarness h;
  ScreenTest_Start(h);
  WriteSaves(h, {1});
  Open(h, 1, kMenuBases);
  h.step(16);
  ScreenTest_Click(h, 2, 1);
  h.runUntil([] { return g_SaveLoad.state == 5; }, 20, "the panel is in");
  h.cursor(2, 2);
  h.click(1);
  h.step(1);
  EXPECT_EQ(g_SaveLoad.state, 4) << "cancel in the panel closes only the panel";
  h.runUntil([] { return g_SaveLoad.state == 6; }, 20, "back in the list");
  EXPECT_EQ(g_SaveLoad.open, 1);
  // The same right click at the same place now closes the whole screen, because the panel is gone
  // and the list takes the cancel.
  h.click(1);
  h.step(1);
  EXPECT_EQ(g_SaveLoad.state, 2) << "cancel in the list closes the screen";
  h.runUntil([] { return g_SaveLoad.open == 0; }, 20, "closed");
  // Walks the whole range of 70 sprites from P, panel included, so that nothing stays on screen in
  // the owner's numbers.
  for (int s = kMenuBases.P; s < kMenuBases.P + 70; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  EXPECT_FALSE(DSP_IsSlotUsed(kMenuBases.S));
  EXPECT_EQ(INP_GetAreaGroup(), 1);
}

TEST(SaveLoadScreen, PanelSlidesInOverTheSteps) {
  AdvHarness h;
  ScreenTest_Start(h);
  WriteSaves(h, {1});
  Open(h, 1, kMenuBases);
  h.step(16);
  // Hover, click and step are written out so that the slide's steps can be counted exactly from
  // the click.
  ScreenTest_Hover(h, 2, 1);
  h.step(1);
  h.click(0);
  h.step(1);
  EXPECT_EQ(g_Sprites[kMenuBases.P + 40].point[0].x, 640) << "b = 640 at once";
  h.step(5);
  EXPECT_EQ(g_SaveLoad.counter, 5);
  // The slide in slows down towards its end. After 5 of 15 steps the linear distance is 213, which
  // leaves 427, and 427 * 427 / 640 = 284. Sprites P + 40 and P + 41 use it with opposite signs,
  // so they come in from opposite sides.
  EXPECT_EQ(g_Sprites[kMenuBases.P + 40].point[0].x, 284);
  EXPECT_EQ(g_Sprites[kMenuBases.P + 41].point[0].x, -284);
  EXPECT_EQ(g_Sprites[kMenuBases.P + 42].point[0].x, 228 - 284);
  EXPECT_EQ(g_TextObjects[kMenuBases.T + 12].x, 284 + 80);
}

TEST(SaveLoadScreen, BarPulsesWithTheTick) {
  AdvHarness h;
  ScreenTest_Start(h);
  for (int tick : {0, 16, 32}) {
    // The tick is set by hand and no step is run, so each alpha depends on the tick alone. It
    // falls from 168 through 128 to 88, which is 40 to either side of the middle.
    g_Tick60 = tick;
    MNU_DrawBar(200, 10, 20, 100, 24);
    const int expected = tick == 0 ? 168 : (tick == 16 ? 128 : 88);
    EXPECT_EQ(ScreenTest_Alpha(200), expected) << tick;
    EXPECT_EQ(ScreenTest_Alpha(201), expected) << tick;
    EXPECT_EQ(g_Sprites[200].blend & 0xFFFF, 10u);
  }
  // The bar's 24 pixels are split over two sprites of 12. The second starts at 20 + 12 = 32.
  EXPECT_EQ(g_Sprites[200].h, 12);
  EXPECT_EQ(g_Sprites[201].point[0].y, 32);
  EXPECT_EQ(g_Sprites[200].layer, 24);
  MNU_ClearBar(200);
  EXPECT_FALSE(DSP_IsSpriteUsed(200));
  EXPECT_FALSE(DSP_IsSpriteUsed(201));
}

TEST(SaveLoadScreen, SkipHeldOpensAndClosesInOneStepWithoutASlide) {
  AdvHarness h;
  ScreenTest_Start(h);
  WriteSaves(h, {1});
  // Held before the screen opens, because the opening itself must already be cut to one step.
  h.hold(INP_KEY_CTRL);
  Open(h, 0, kMenuBases);
  h.step(1);
  EXPECT_EQ(g_SaveLoad.state, 6) << "open in one step";
  // Space decides on the row under the cursor. Slot 1 is in use, so in save mode it leads to the
  // question and not straight to a save.
  ScreenTest_Hover(h, 2, 1);
  h.step(1);
  // A click interrupts skipping for its step, so the panel is opened by key
  // with skip held: decide by Space.
  h.press(INP_KEY_SPACE);
  h.step(1);
  EXPECT_EQ(g_SaveLoad.state, 3);
  // State 3 still lasts for the step of the key. The next step ends the slide at once, with the
  // panel at x = 0.
  h.step(1);
  EXPECT_EQ(g_SaveLoad.state, 5) << "no slide";
  EXPECT_EQ(g_Sprites[kMenuBases.P + 40].point[0].x, 0);
  // The first Esc closes only the panel and the second one the list. Each needs one step to take
  // the key and one to finish.
  h.press(INP_KEY_ESC);
  h.step(1);
  h.step(1);
  EXPECT_EQ(g_SaveLoad.state, 6);
  h.press(INP_KEY_ESC);
  h.step(1);
  h.step(1);
  EXPECT_EQ(g_SaveLoad.open, 0) << "closed in one step";
  h.hold(INP_KEY_CTRL, false);
}

}  // namespace
