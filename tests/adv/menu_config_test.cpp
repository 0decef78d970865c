// The settings screen: each row's cells and the settings they set, values
// that light no cell, full screen on the release, the window menu moving
// row 0, the keys, the font cell, the cross-fade and the opening halves.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_file.h"
#include "platform/fake/fake_input.h"
#include "platform/fake/fake_registry.h"
#include "platform/plt_window.h"
#include "tests/adv/screen_support.h"

namespace {

// Drives the settings screen by mouse, keys and window messages, and compares the settings, the
// row state in g_Config and the sprites. Open makes the dimmed sprite and texts of an owner and
// opens the screen above them; OpenFully also steps until it is ready. The screen's state is 1
// while opening, 3 when open and 2 while closing. Mouse areas are numbered 4 x row + cell, with 36
// for back, and each row remembers a cell number, which is translated to and from the setting's
// value.
void Open(const ScreenBases& b, int variant) {
  SCR_SetSystemScriptOn(0);
  // The owner's dimmed sprite and its five texts.
  DSP_CreateSlot(b.S + 20, 2, 8, 8);
  DSP_SetBmpSprite(b.dim, b.S + 20, 23, 1, -1);
  for (int i = 0; i < 5; ++i) DSP_SetTextObject(b.F + i, 23, 20, 1, "%s", "item");
  AVG_RequestSubState(AVG_SUB_GAME, AVG_GAME_SETTINGS);
  // Variant 0, the in-game menu, opens in area group 2 and hands back to group 1; variant 1, the
  // title, uses groups 1 and 0.
  MNU_OpenConfig(b.S, b.P, b.T, b.dim, b.F, variant ? 1 : 2, variant ? 0 : 1, variant);
}

// Opened from the in-game menu and fully open.
void OpenFully(AdvHarness& h) {
  Open(kMenuBases, 0);
  h.runUntil([] { return g_Config.state == 3; }, 40, "the screen is open");
  h.step(1);
}

// Each row owns six sprites from P + 3, and its cells start at the third: row 3, cell 2 is P + 3 +
// 18 + 2 + 2 = P + 25.
int CellSprite(int row, int cell) { return kMenuBases.P + 3 + 6 * row + 2 + cell; }

TEST(ConfigScreen, CellsAndValuesBothWays) {
  // Cell order is not value order: the third cell of row 3 stands for 1 and its second for 2. Row
  // 2 uses 1 and 2, so 0 lights nothing there.
  struct Row {
    int row;
    std::vector<int> values;  // the value of each cell
    std::vector<int> unlit;   // values that light no cell
  } rows[] = {
      {0, {0, 1}, {2}},    {1, {1, 0}, {5}},   {2, {1, 2}, {0, 3}}, {3, {0, 2, 1}, {4}}, {4, {0, 1}, {2}},
      {5, {0, 1}, {-1}},   {6, {0, 1}, {7}},   {7, {2, 1, 0}, {3}}, {8, {0, 1, 2}, {3}},
  };
  for (const Row& r : rows) {
    for (int c = 0; c < (int)r.values.size(); ++c) {
      EXPECT_EQ(MNU_ConfigValueOf(r.row, c), r.values[c]) << r.row << " " << c;
      EXPECT_EQ(MNU_ConfigCellOf(r.row, r.values[c]), c) << r.row << " " << c;
    }
    for (int v : r.unlit) EXPECT_EQ(MNU_ConfigCellOf(r.row, v), -1) << r.row << " " << v;
  }
}

TEST(ConfigScreen, ClickingEachCellSetsItsSetting) {
  AdvHarness h;
  ScreenTest_FontFaces(h);
  ScreenTest_Start(h);
  OpenFully(h);
  // Row 0 has no pointer and is left out of the loop, because it acts on the button's release and
  // is tested separately.
  int32_t* settings[9] = {nullptr, &g_Settings.level, &g_Settings.win_bld, &g_Settings.wait, &g_Settings.bgm,
                          &g_Settings.cd_fade, &g_Settings.se, &g_Settings.msg_wait, &g_Settings.msg_font};
  const int cells[9] = {2, 2, 2, 3, 2, 2, 2, 3, 3};
  for (int row = 1; row < 9; ++row) {
    // Going from the last cell down to the first leaves each row on cell 0, which is why the wait
    // setting ends at 0.
    for (int c = cells[row] - 1; c >= 0; --c) {
      // Cleared before each click, so exactly one sound must come from that click.
      h.clearCalls();
      ScreenTest_Click(h, 2, 4 * row + c);
      EXPECT_EQ(*settings[row], MNU_ConfigValueOf(row, c)) << row << " " << c;
      EXPECT_EQ(g_Config.current[row], c);
      EXPECT_EQ(ScreenTest_Sounds(h), std::vector<int>{997}) << row;
    }
  }
  EXPECT_EQ(g_Settings.wait, 0);
  EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
}

TEST(ConfigScreen, ValuesWithoutACellLightNothingAndStay) {
  AdvHarness h;
  ScreenTest_Start(h);
  // None of these four values belongs to a cell of its row; opening the screen must neither light
  // a cell nor correct the setting.
  g_Settings.wait = 4;
  g_Settings.msg_wait = 3;
  g_Settings.win_bld = 0;
  g_Settings.msg_font = 3;
  Open(kMenuBases, 0);
  h.runUntil([] { return g_Config.state == 3; }, 200, "open");
  h.step(1);
  for (int row : {2, 3, 7, 8}) {
    EXPECT_EQ(g_Config.current[row], -1) << row;
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(g_Sprites[CellSprite(row, c)].visible) << row << " " << c;
  }
  EXPECT_EQ(g_Settings.wait, 4);
  EXPECT_EQ(g_Settings.msg_wait, 3);
  EXPECT_EQ(g_Settings.win_bld, 0);
  ScreenTest_Click(h, 2, 4 * 3 + 2);
  EXPECT_EQ(g_Settings.wait, 1) << "kept until a cell is chosen";
  EXPECT_TRUE(g_Sprites[CellSprite(3, 2)].visible);
}

TEST(ConfigScreen, FullScreenOnTheRelease) {
  AdvHarness h;
  ScreenTest_Start(h);
  ASSERT_EQ(g_Settings.screen, 0);
  OpenFully(h);
  ScreenTest_Hover(h, 2, 1);
  h.step(1);
  h.clearCalls();
  // Messages sent before this point are not counted.
  const size_t messages = FakeMessages().size();
  h.button(0, true);
  h.step(1);
  EXPECT_EQ(g_Settings.screen, 0) << "the press does nothing";
  EXPECT_TRUE(ScreenTest_Sounds(h).empty());
  h.button(0, false);
  h.step(1);
  EXPECT_EQ(g_Settings.screen, 1);
  std::vector<std::pair<uint32_t, unsigned>> sent;
  for (size_t i = messages; i < FakeMessages().size(); ++i) {
    const FakeMessage& m = FakeMessages()[i];
    if (m.message == PLT_WM_COMMAND || m.message == PLT_WM_LBUTTONUP)
      sent.push_back({m.message, m.message == PLT_WM_COMMAND ? (unsigned)PLT_LoWord(m.wParam) : 0u});
  }
  // The full screen command, the same one the window menu sends, has to come before the button's
  // release message.
  EXPECT_EQ(sent, (std::vector<std::pair<uint32_t, unsigned>>{{PLT_WM_COMMAND, 40004u}, {0x0202u, 0u}}));
  EXPECT_EQ(ScreenTest_Sounds(h), std::vector<int>{997});
  EXPECT_EQ(g_Config.current[0], 1);
}

TEST(ConfigScreen, WindowMenuSwitchMovesRowZeroOnTheNextStep) {
  AdvHarness h;
  ScreenTest_Start(h);
  OpenFully(h);
  ASSERT_EQ(g_Config.current[0], 0);
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40004, 0);
  ASSERT_EQ(g_Settings.screen, 1);
  // The setting changes while the message is handled, but the row only compares itself with the
  // setting in the screen's next step.
  EXPECT_EQ(g_Config.current[0], 0);
  h.step(1);
  EXPECT_EQ(g_Config.current[0], 1);
  EXPECT_EQ(g_Config.previous[0], 0) << "cross-fading from the old cell";
  EXPECT_LT(g_Config.level[0], 256);
}

TEST(ConfigScreen, DownFromTheWaitRowsThirdCellLandsOnTheMusicRowsSecond) {
  AdvHarness h;
  ScreenTest_Start(h);
  OpenFully(h);
  ScreenTest_Hover(h, 2, 4 * 3 + 2);
  h.step(1);
  h.press(INP_KEY_DOWN);
  h.step(1);
  ASSERT_FALSE(FakeInput_Warps().empty());
  // Row 4 has only two cells, so moving down from a third cell lands on its last one.
  EXPECT_EQ(FakeInput_Warps().back().x, 389) << "row 4, cell 1";
  EXPECT_EQ(FakeInput_Warps().back().y, 246 + 28 - 1);
  // From the last row down to back, and keys aiming outside the areas refused.
  ScreenTest_Hover(h, 2, 4 * 8 + 2);
  h.step(1);
  h.press(INP_KEY_DOWN);
  h.step(1);
  EXPECT_EQ(FakeInput_Warps().back().x, 218) << "back";
  EXPECT_EQ(FakeInput_Warps().back().y, 438 + 28 - 1);
  // A refused key moves no cursor, so the number of warps must stay the same over both presses.
  const size_t warps = FakeInput_Warps().size();
  ScreenTest_Hover(h, 2, 36);
  h.step(1);
  h.press(INP_KEY_DOWN);
  h.step(1);
  h.press(INP_KEY_RIGHT);
  h.step(1);
  EXPECT_EQ(FakeInput_Warps().size(), warps) << "nothing below or right of back";
}

TEST(ConfigScreen, FontCellReloadsTheFontsAndThePicture) {
  for (int variant = 0; variant < 2; ++variant) {
    AdvHarness h;
    ScreenTest_FontFaces(h);
    ScreenTest_Start(h);
    g_Settings.msg_font = 0;
    Open(variant ? kTitleBases : kMenuBases, variant);
    // The letter in the picture's name follows the font face, a for 0 and b for 1.
    EXPECT_GT(FakeFileOpens(variant ? "p0111a.bmp" : "p0101a.bmp"), 0);
    h.runUntil([] { return g_Config.state == 3; }, 40, "open");
    h.step(1);
    // The font file has been opened before, so the test needs a rise in the count and not just a
    // count above 0.
    const int fontOpens = FakeFileOpens("font20.fd1");
    ScreenTest_Click(h, variant ? 1 : 2, 4 * 8 + 1);
    EXPECT_EQ(g_Settings.msg_font, 1);
    EXPECT_GT(FakeFileOpens(variant ? "p0111b.bmp" : "p0101b.bmp"), 0) << variant;
    EXPECT_GT(FakeFileOpens("font20.fd1"), fontOpens) << "the fonts reload in face 1";
  }
}

TEST(ConfigScreen, CellCrossFadesOverThirteenSteps) {
  AdvHarness h;
  ScreenTest_Start(h);
  g_Settings.level = 1;
  OpenFully(h);
  ScreenTest_Click(h, 2, 4 * 1 + 1);  // level 0
  // The click's step raised the level by 20 already.
  EXPECT_EQ(g_Config.level[1], 20);
  EXPECT_EQ(g_Sprites[CellSprite(1, 1)].blend >> 16, 20u);
  // The two cells' weights add up to 256: 20 for the new one and 236 for the old.
  EXPECT_EQ(g_Sprites[CellSprite(1, 0)].blend >> 16, 236u);
  int steps = 1;
  while (g_Config.level[1] < 256 && steps < 40) {
    h.step(1);
    ++steps;
  }
  // At 20 a step, twelve steps reach 240 and the thirteenth passes 256. The limit of 40 in the
  // loop stops a fade that never ends.
  EXPECT_EQ(steps, 13);
  // Once the fade is over the previous cell equals the current one, and the old cell's sprite is
  // hidden.
  EXPECT_EQ(g_Config.previous[1], 1);
  EXPECT_FALSE(g_Sprites[CellSprite(1, 0)].visible);
}

TEST(ConfigScreen, OpensOverThirtyStepsInTwoHalves) {
  AdvHarness h;
  ScreenTest_Start(h);
  const int P = kMenuBases.P;
  Open(kMenuBases, 0);
  h.step(10);
  EXPECT_EQ(g_Config.state, 1);
  EXPECT_FALSE(g_Sprites[P].visible) << "first half: the screen hidden";
  EXPECT_TRUE(g_Sprites[kMenuBases.dim].visible);
  // d = 10 x 256 / 30 = 85, e = 170: dim grey 128 - 85.
  EXPECT_EQ(ScreenTest_Grey(kMenuBases.dim), 128 - 170 / 2);
  // 85 x 256 / 240 = 90, so the owner's texts are at 166.
  EXPECT_EQ(g_TextObjects[kMenuBases.F].alpha, 256 - 85 * 256 / 240);
  h.step(6);
  // Just past the middle of the 30 steps, where the dimmed owner gives way to the screen and its
  // overlay.
  EXPECT_EQ(g_Config.counter, 16);
  EXPECT_TRUE(g_Sprites[P].visible) << "second half: screen and overlay";
  EXPECT_TRUE(g_Sprites[P + 1].visible);
  EXPECT_FALSE(g_Sprites[kMenuBases.dim].visible);
  // d = 16 x 256 / 30 = 136, e = 16: overlay grey 239.
  EXPECT_EQ(ScreenTest_Grey(P + 1), 255 - 16);
  // Step 29 is still part of the opening; only the next one opens the screen.
  h.step(13);
  EXPECT_EQ(g_Config.state, 1);
  h.step(1);
  EXPECT_EQ(g_Config.state, 3) << "open at step 30";
  EXPECT_EQ(INP_GetAreaGroup(), 2);
  EXPECT_FALSE(g_Sprites[P + 1].visible);
}

TEST(ConfigScreen, MenuChecksFollowEveryChangeAndTheStoreIsUntouched) {
  AdvHarness h;
  ScreenTest_Start(h);
  OpenFully(h);
  // Changing settings and closing the screen must not write to the registry, so the count is
  // compared after the clicks and again at the end.
  const int writes = FakeRegistryWriteCount();
  h.clearTrace();
  ScreenTest_Click(h, 2, 4 * 7 + 0);
  ScreenTest_Click(h, 2, 4 * 5 + 0);
  const auto& t = h.trace();
  // One call for each of the two clicks; the trace was cleared after the opening.
  EXPECT_EQ(std::count(t.begin(), t.end(), std::string("SYS_SyncMenuChecks")), 2);
  EXPECT_EQ(FakeRegistryWriteCount(), writes);
  // Back closes the screen; the owner's group returns.
  ScreenTest_Click(h, 2, 36);
  EXPECT_EQ(g_Config.state, 2);
  h.runUntil([] { return g_Config.open == 0; }, 40, "closed");
  EXPECT_EQ(INP_GetAreaGroup(), 1);
  // Closing also releases the bitmap slots the screen took, which start above S.
  EXPECT_FALSE(DSP_IsSlotUsed(kMenuBases.S + 3));
  EXPECT_EQ(FakeRegistryWriteCount(), writes);
}

}  // namespace
