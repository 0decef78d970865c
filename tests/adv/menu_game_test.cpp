// The in-game menu: opened by a right click on a message, its fade with
// the items' staggered alphas, closing from the reached level, the scene
// replay's items, the screens it opens and their return, and the question
// before returning to the title.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/mnu.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_pacer.h"
#include "tests/adv/msg_support.h"
#include "tests/adv/screen_support.h"

namespace {

// The newlines split this into three script commands. WaitKey keeps the script waiting on the
// message, so it cannot run on while a test opens and closes the menu.
const char* kBody = " WindowOpen\n MsgShow 0, \"メニューの下の文\", 1\n WaitKey\n";

// A message is up; the menu opens on a right click and is counted from the
// step of the click (its first opening step).
void OpenMenu(AdvHarness& h, const MsgSettings& s = MsgSettings{}) {
  // A failed ASSERT returns only from this helper, not from the calling test, so the caller's own
  // checks still run afterwards.
  MsgTest_Start(h, kBody, s);
  h.runUntil([] { return AVG_IsMessageShown() && AVG_IsMsgWindowIdle(); }, 60, "the message");
  h.step(2);
  // Calls recorded while the message came up are dropped here. The opening test compares the whole
  // list of sounds and expects only the one from the click.
  h.clearCalls();
  h.cursor(600, 20);
  h.click(1);
  h.step(1);
  ASSERT_EQ(g_GameMenu.open, 1);
}

// Expected alpha of item i at fade level c, where c runs from 0 to 256. Each item saturates at its
// own level k, 40 lower than that of the item before. At c = 136 item 0 has 136 * 256 / 240 = 145,
// while item 4 has k = 80 and is already at 256. The index must stay below 6, since k would be 0
// there; callers pass 0 to 4.
int ItemAlpha(int c, int i) {
  const int k = 240 - 40 * i;
  return (c < k ? c : k) * 256 / k;
}

TEST(GameMenu, OpensOverFifteenStepsWithStaggeredItems) {
  AdvHarness h;
  OpenMenu(h);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_GAME], AVG_GAME_MENU);
  EXPECT_EQ(g_MenuReturnState, 1);
  EXPECT_EQ(g_SystemScriptOn, 0);
  EXPECT_EQ(ScreenTest_Sounds(h), std::vector<int>{998});
  EXPECT_EQ(ScreenTest_Utf8(14), "セーブ");
  EXPECT_EQ(ScreenTest_Utf8(17), "タイトルに戻る");
  EXPECT_EQ(g_TextObjects[16].x, 111);
  EXPECT_EQ(g_TextObjects[16].charSpacing, 10);
  EXPECT_EQ(g_Sprites[73].slot, 25);
  EXPECT_EQ(INP_GetAreaGroup(), 1);
  // The loop checks first and steps afterwards, because OpenMenu has already taken opening step 1.
  // The level goes from 17 at step 1 to 238 at step 14, and the last h.step in the loop is the
  // fifteenth step.
  for (int step = 1; step < 15; ++step) {
    const int c = step * 256 / 15;
    EXPECT_EQ(g_GameMenu.state, 1) << step;
    EXPECT_EQ(ScreenTest_Alpha(73), c) << step;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g_TextObjects[14 + i].alpha, ItemAlpha(c, i)) << step << " " << i;
    h.step(1);
  }
  EXPECT_EQ(g_GameMenu.state, 3) << "open at step 15";
  EXPECT_EQ(ScreenTest_Alpha(73), 256);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g_TextObjects[14 + i].alpha, 256);
  EXPECT_FALSE(g_Sprites[1].visible) << "the scene under the menu is hidden";
}

// The menu is closed part way, and the close has to start from the level reached. With k = 3 that
// is 3 * 256 / 15 = 51, and going back from there takes three steps, not fifteen.
TEST(GameMenu, ClosingDuringTheOpeningTakesTheStepsItHadTaken) {
  for (int k : {3, 9}) {
    AdvHarness h;
    OpenMenu(h);
    // The counter is already 1 after OpenMenu, so k - 1 more steps bring it to k.
    h.step(k - 1);
    ASSERT_EQ(g_GameMenu.counter, k);
    AVG_StartGameMenuClose(AVG_FramesScaledByWait(-1));
    EXPECT_EQ(g_GameMenu.state, 2);
    int steps = 0;
    // The limit of 40 turns a menu that never closes into a failed count instead of an endless
    // loop.
    while (g_GameMenu.open && steps < 40) {
      h.step(1);
      ++steps;
    }
    EXPECT_EQ(steps, k) << k;
    // One step after the menu has closed, play has resumed: the sub state is back, the script is
    // on and the message is visible.
    h.step(1);
    EXPECT_EQ(g_AvgSubState[AVG_SUB_GAME], AVG_GAME_PLAY);
    EXPECT_EQ(g_SystemScriptOn, 1);
    EXPECT_TRUE(g_TextObjects[4].visible) << "the message is shown again";
  }
}

TEST(GameMenu, WaitZeroOpensAndClosesAtOnce) {
  AdvHarness h;
  MsgSettings s;
  s.wait = 0;
  OpenMenu(h, s);
  EXPECT_EQ(g_GameMenu.state, 3) << "open in its first step";
  // The cursor gets a step of its own in the corner before the right click. Even with wait 0 the
  // close is visible as state 2 after the click's step, and the following step frees sprite 73 and
  // slot 25.
  h.cursor(2, 2);
  h.step(1);
  h.click(1);
  h.step(1);
  EXPECT_EQ(g_GameMenu.state, 2);
  h.step(1);
  EXPECT_EQ(g_GameMenu.open, 0);
  EXPECT_FALSE(DSP_IsSpriteUsed(73));
  EXPECT_FALSE(DSP_IsSlotUsed(25));
}

TEST(GameMenu, SceneReplayGreysSaveAndLoad) {
  AdvHarness h;
  MsgTest_Start(h, kBody);
  // The flag has to be set between the start and the right click. OpenMenu does both in one go, so
  // its steps are written out here.
  g_Settings.scene_replay = 1;
  h.runUntil([] { return AVG_IsMessageShown() && AVG_IsMsgWindowIdle(); }, 60, "the message");
  h.step(2);
  h.cursor(600, 20);
  h.click(1);
  // Fifteen steps for the fade and one more, so the areas and colours are read from a fully open
  // menu.
  h.step(16);
  EXPECT_FALSE(INP_IsAreaEnabled(1, 0));
  EXPECT_FALSE(INP_IsAreaEnabled(1, 1));
  EXPECT_TRUE(INP_IsAreaEnabled(1, 2));
  EXPECT_EQ(g_TextObjects[14].colour, 2);
  EXPECT_EQ(g_TextObjects[15].colour, 2);
  EXPECT_EQ(ScreenTest_Utf8(17), "選択画面に戻る");
  // Item 3 stays usable in a replay, but both its label and its question name the selection screen
  // instead of the title.
  ScreenTest_Click(h, 1, 3);
  EXPECT_EQ(ScreenTest_Utf8(34), "シーンリプレイを中断して、選択画面に戻ります\n　　　　　よろしいですか？");
}

TEST(GameMenu, ItemsOpenTheirScreensWithTheMenusBases) {
  struct Case {
    int item, gameState;
  } cases[] = {{0, AVG_GAME_SAVE}, {1, AVG_GAME_LOAD}, {2, AVG_GAME_SETTINGS}};
  for (const Case& k : cases) {
    AdvHarness h;
    OpenMenu(h);
    h.step(15);
    h.clearCalls();
    ScreenTest_Click(h, 1, k.item);
    EXPECT_EQ(ScreenTest_Sounds(h), std::vector<int>{998}) << k.item;
    EXPECT_EQ(g_AvgSubState[AVG_SUB_GAME], k.gameState) << k.item;
    EXPECT_EQ(g_GameMenu.state, 4);
    if (k.item < 2) {
      EXPECT_EQ(g_SaveLoad.open, 1);
      // Items 0 and 1 open the same screen, and the item number doubles as the expected load flag:
      // 0 saves, 1 loads.
      EXPECT_EQ(g_SaveLoad.load, k.item);
      EXPECT_EQ(g_SaveLoad.sprite, 113);
      EXPECT_EQ(g_SaveLoad.slot, 31);
      EXPECT_EQ(g_SaveLoad.text, 34);
      // The screen is told to dim the menu's own sprite 73 and to fade the menu's texts from 14
      // on. That is why sprite 73 must be back at grey 128 and texts 14 to 18 visible once it has
      // closed.
      EXPECT_EQ(g_SaveLoad.dim, 73);
      EXPECT_EQ(g_SaveLoad.fade, 14);
    } else {
      EXPECT_EQ(g_Config.open, 1);
      EXPECT_EQ(g_Config.sprite, 113);
      EXPECT_EQ(g_Config.group, 2);
      EXPECT_EQ(g_Config.returnGroup, 1);
      EXPECT_EQ(g_Config.variant, 0);
    }
    // Closing the screen gives the menu back.
    h.runUntil([] { return g_SaveLoad.state == 6 || g_Config.state == 3; }, 60, "the screen is open");
    h.cursor(2, 2);
    h.step(1);
    h.click(1);
    // Only one of the two screens was opened, so waiting for both flags to be 0 serves all three
    // cases.
    h.runUntil([] { return !g_SaveLoad.open && !g_Config.open; }, 60, "the screen closes");
    h.step(1);
    EXPECT_EQ(g_AvgSubState[AVG_SUB_GAME], AVG_GAME_MENU);
    EXPECT_EQ(g_GameMenu.state, 3);
    EXPECT_EQ(ScreenTest_Grey(73), 128);
    for (int t = 14; t <= 18; ++t) EXPECT_TRUE(g_TextObjects[t].visible) << "menu item " << t;
    EXPECT_EQ(INP_GetAreaGroup(), 1);
    EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
  }
}

TEST(GameMenu, ReturnAsksAndYesGoesToTheTitle) {
  AdvHarness h;
  OpenMenu(h);
  h.step(15);
  ScreenTest_Click(h, 1, 3);
  EXPECT_EQ(g_GameMenu.state, 5);
  EXPECT_EQ(ScreenTest_Utf8(34), "ゲームを中断して、タイトル画面に戻ります\n　　　　　よろしいですか？");
  EXPECT_EQ(ScreenTest_Utf8(35), " はい");
  EXPECT_TRUE(AVG_IsTintActive());
  // The answers are clicked only after the panel has come to rest, which is slideState 2 with its
  // left edge at x = 0.
  h.runUntil([] { return g_GameMenu.slideState == 2; }, 30, "the panel is in");
  EXPECT_EQ(g_Sprites[113].point[0].x, 0);
  // Cleared just before the answer, so the count of 1 below belongs to this click alone.
  h.clearTrace();
  ScreenTest_Click(h, 3, 0);
  const auto& t = h.trace();
  EXPECT_EQ(std::count(t.begin(), t.end(), std::string("AVG_RequestTitle")), 1);
  EXPECT_EQ(g_GameMenu.state, 4);
  h.runUntil([&h] { return h.mode() == 1; }, 120, "the title");
}

TEST(GameMenu, NoAndCancelTintBackAndSlideOut) {
  for (int cancel = 0; cancel < 2; ++cancel) {
    AdvHarness h;
    OpenMenu(h);
    h.step(15);
    ScreenTest_Click(h, 1, 3);
    // The tint that came with the question must have finished as well. Otherwise the IsTintActive
    // check below could pass on that old tint instead of the one back to neutral.
    h.runUntil([] { return g_GameMenu.slideState == 2 && !AVG_IsTintActive(); }, 30, "the panel is in");
    if (cancel) {
      h.cursor(2, 2);
      h.step(1);
      h.click(1);
      h.step(1);
    } else {
      ScreenTest_Click(h, 3, 1);
    }
    EXPECT_EQ(g_GameMenu.slideState, 1) << cancel;
    EXPECT_TRUE(AVG_IsTintActive());
    EXPECT_EQ(g_Tint.capture, 0) << "back to neutral without capture";
    EXPECT_EQ(g_Tint.targetR, 128);
    h.step(5);
    // The slide out starts slowly and speeds up. After 5 of 15 steps the linear distance is 213,
    // and 213 * 213 / 640 puts the panel at 70.
    const int x = 5 * 640 / 15;
    EXPECT_EQ(g_Sprites[113].point[0].x, x * x / 640) << "sliding out";
    h.runUntil([] { return g_GameMenu.state == 3; }, 30, "the menu again");
    EXPECT_FALSE(DSP_IsSpriteUsed(113));
    EXPECT_EQ(INP_GetAreaGroup(), 1);
    // Still in the game's mode: neither answer may lead to the title, which is mode 1 in the test
    // above.
    EXPECT_EQ(h.mode(), 3);
  }
}

}  // namespace
