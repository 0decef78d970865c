// The title's menu: the intro's frames, the buttons, the keys, the hover
// faces, the glow and the pulsing highlight, and what each choice does.
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "game/adv/avg_sound.h"
#include "game/sound/cda.h"
#include "game/adv/mnu.h"
#include "game/adv/mnu_screens.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_box.h"
#include "tests/adv/title_support.h"

namespace {

// The blend fields are 16.16 fixed point, so the shift keeps the whole level and drops the
// fraction: 128 << 16 reads back as 128. The tests below meet levels from 0 to 256, not 255.
int Level(int s) { return (int)(g_Sprites[s].blend >> 16); }
int Amount(int s) { return (int)(g_Sprites[s].secondBlend >> 16); }
// Reads red of the first colour entry alone, which stands for the sprite's grey only while its
// channels are equal.
int Grey(int s) { return g_Sprites[s].colour[0].r; }

// To the menu set-up the quick way (a click during the logo).
void ToSetUp(AdvHarness& h) {
  // The callback runs ahead of every step and a click is seen a call late, so its condition would
  // hold again. The flag keeps it to one click.
  bool clicked = false;
  TitleRun(h, 9, 400, [&](int s, int f) {
    if (s == 1 && f >= 2 && !clicked) {
      h.click(0);
      clicked = true;
    }
  });
}

// No click is sent once the set-up is reached, so steps 9, 10 and 11 run at full length and the
// sampled frame counts do occur.
TEST(TitleModule, IntroFramesOfItsTwoParts) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  ToSetUp(h);
  struct Seen {
    int level1, x3, grey3;
  };
  std::vector<Seen> intro;
  std::vector<int> reveal;
  int level0 = -1;
  bool hidden13 = false;
  TitleRun(h, 12, 200, nullptr, [&](int s, int f) {
    // The callback gets the step and count from before the call but looks at the sprites after it.
    // Step 9 goes on into step 10 within one call, so its sample is the intro's frame 0; counts 30
    // and 60 are the middle and the end.
    if ((s == 9) || (s == 10 && (f == 30 || f == 60))) {
      int x = 0, y = 0;
      DSP_GetSpritePos(3, &x, &y);
      intro.push_back({Level(1), x, Grey(3)});
    }
    if (s == 11 && f == 30) {
      for (int b = 4; b <= 7; ++b) reveal.push_back(Amount(b));
      level0 = Level(0);
      hidden13 = !DSP_GetSpriteVisible(1) && !DSP_GetSpriteVisible(3);
    }
  });
  ASSERT_EQ(intro.size(), 3u);
  EXPECT_EQ(intro[0].level1, 0);
  EXPECT_EQ(intro[1].level1, 128);
  EXPECT_EQ(intro[2].level1, 256);
  EXPECT_EQ(intro[0].x3, 123);
  // The slide slows down: of the 120 pixels from 123 to 243, the first half of the time covers 90
  // (213) and the second half 30. Blend and grey are linear, at exactly half by frame 30.
  EXPECT_EQ(intro[1].x3, 213);
  EXPECT_EQ(intro[2].x3, 243);
  EXPECT_EQ(intro[0].grey3, 0);
  EXPECT_EQ(intro[1].grey3, 64);
  EXPECT_EQ(intro[2].grey3, 128);
  // The buttons appear staggered, each 32 behind the one before it, so halfway through step 11 the
  // first is at 192 and the fourth at 96.
  EXPECT_EQ(reveal, (std::vector<int>{192, 160, 128, 96}));
  EXPECT_EQ(level0, 0);
  EXPECT_TRUE(hidden13);
}

// Buttons by hasSave and extras: which areas are enabled, where, how large.
TEST(TitleModule, ButtonsByTheSaveAndTheExtras) {
  // Two slanted columns of four: each button lies 30 right of and 41 below the one above. Areas 0
  // to 3 form the left column, 4 to 7 the extras column.
  const int x[8] = {86, 116, 146, 176, 320, 350, 380, 410};
  const int y[8] = {288, 329, 370, 411, 288, 329, 370, 411};
  for (int hasSave = 0; hasSave <= 1; ++hasSave)
    for (int extras = 0; extras <= 4; ++extras) {
      INP_DefineArea(5, 3, 0, 0, 10, 10, 1);  // another group, cleared by the definition
      MNU_DefineTitleButtons(hasSave, extras);
      EXPECT_EQ(INP_GetAreaGroup(), 0);
      EXPECT_EQ(INP_IsAreaEnabled(5, 3), 0);
      for (int a = 0; a < 8; ++a) {
        // Area 1 (load) follows the save, and area a from 4 up needs at least a - 3 extras: area
        // 6, the opening movie, needs 3. The other three are enabled in every case.
        int want = a == 1 ? hasSave : a >= 4 ? (extras >= a - 3) : 1;
        int ax = -1, ay = -1, aw = -1, ah = -1;
        EXPECT_EQ(INP_GetArea(0, a, &ax, &ay, &aw, &ah), want) << hasSave << " " << extras << " " << a;
        if (want) {
          EXPECT_EQ(ax, x[a]);
          EXPECT_EQ(ay, y[a]);
          EXPECT_EQ(aw, 200);
          EXPECT_EQ(ah, 24);
        }
      }
      EXPECT_EQ(INP_IsAreaEnabled(0, 8), 0);
    }
}

TEST(TitleModule, ExtrasCountAndTheSaveTest) {
  for (int i = 0; i < 256; ++i) g_SysVars[i] = 0;
  // Two non-zero values, 1 and 7, must count as 2: a variable counts once whatever its value.
  const int32_t some[6] = {1, 0, 0, 0, 0, 7};
  for (int i = 0; i < 6; ++i) g_SysVars[i] = some[i];
  g_SysVars[6] = 5;  // not an extras variable
  EXPECT_EQ(MNU_CountExtras(), 2);
  for (int i = 0; i < 6; ++i) g_SysVars[i] = i + 1;
  // Six set variables still give 4, the number of extras buttons.
  EXPECT_EQ(MNU_CountExtras(), 4);
  AdvHarness h;  // a fresh working folder
  EXPECT_EQ(MNU_SaveExists(), 0);
  h.writeFile("save_09.sav", "x");
  EXPECT_EQ(MNU_SaveExists(), 1);
  h.writeFile("save_10.sav", "x");
  // save_09 has to be gone before the last check, or it would answer for save_10. Alone, save_10
  // does not count as a save.
  ASSERT_EQ(unlink(h.path("save_09.sav").c_str()), 0);
  EXPECT_EQ(MNU_SaveExists(), 0);
}

// The arrows in the menu: (hovered, key, hasSave, extras) -> where the cursor goes.
struct KeyCase {
  int hovered;
  // Keys pressed ahead of the same step, so a case with two of them tests which one wins.
  std::vector<int> keys;
  int hasSave, extras;
  int warp;  // area the cursor lands on, -1 none
};

class TitleKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TitleKeys, WarpTheCursor) {
  TITLE_NEED_DEMO();
  const KeyCase c = GetParam();
  AdvHarness h;
  if (c.hasSave) h.writeFile("save_03.sav", "x");
  TitleStart(h);
  // Sets the first c.extras of four variables, so 2 gives 1, 1, 0, 0. This comes before the menu
  // is reached, as the extras decide which buttons exist.
  for (int i = 0; i < 4; ++i) g_SysVars[i] = i < c.extras ? 1 : 0;
  TitleToMenu(h);
  if (c.hovered >= 0) TitleHover(h, c.hovered);
  else h.cursor(620, 20);
  h.step(3);
  // The starting hover must have taken effect, or the key would be judged from another button.
  // With no button under the cursor the call gives -1, the same value the cases use.
  ASSERT_EQ(INP_GetClickedAreaOfGroup(-1, 0), c.hovered);
  int cx0 = 0, cy0 = 0;
  INP_GetCursorPos(&cx0, &cy0);
  for (int k : c.keys) h.press(k);
  h.step(2);  // the keys are read at the next call
  int cx = 0, cy = 0;
  INP_GetCursorPos(&cx, &cy);
  if (c.warp < 0) {
    EXPECT_EQ(cx, cx0);
    EXPECT_EQ(cy, cy0);
  } else {
    int ax = 0, ay = 0;
    MNU_TitleButtonPos(c.warp, &ax, &ay);
    EXPECT_EQ(cx, ax);
    // The cursor lands on the button's left edge in its last row: the area is 24 high, so row 23
    // is still inside and the hover check below finds it.
    EXPECT_EQ(cy, ay + 23);
    EXPECT_EQ(INP_GetClickedAreaOfGroup(-1, 0), c.warp);
  }
}

// Down from 0 skips the load button without a save (2) and stops on it with one (1). Down from 3
// does not cross into the extras column, and right from 3 with two extras finds no area 7. With
// nothing hovered, up and down both go to 0. Down on 7 warps within 7 itself. Right pressed
// together with up acts as right.
INSTANTIATE_TEST_SUITE_P(
    TitleModule, TitleKeys,
    ::testing::Values(KeyCase{2, {INP_KEY_UP}, 0, 0, 0}, KeyCase{0, {INP_KEY_DOWN}, 0, 0, 2},
                      KeyCase{0, {INP_KEY_DOWN}, 1, 0, 1}, KeyCase{3, {INP_KEY_DOWN}, 0, 4, -1},
                      KeyCase{4, {INP_KEY_UP}, 0, 4, -1}, KeyCase{3, {INP_KEY_RIGHT}, 0, 2, -1},
                      KeyCase{1, {INP_KEY_RIGHT}, 1, 2, 5}, KeyCase{5, {INP_KEY_LEFT}, 1, 2, 1},
                      KeyCase{-1, {INP_KEY_UP}, 0, 0, 0}, KeyCase{-1, {INP_KEY_DOWN}, 0, 0, 0},
                      KeyCase{7, {INP_KEY_DOWN}, 0, 4, 7}, KeyCase{1, {INP_KEY_RIGHT, INP_KEY_UP}, 1, 2, 5}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return "Case" + std::to_string(i.index); });

TEST(TitleModule, HighlightPulsesOverAHoveredButton) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  TitleToMenu(h);
  // Area 1 is left out: no save was written, so the load button is disabled.
  for (int area : {0, 2, 3}) {
    h.cursor(620, 20);
    h.step(2);
    EXPECT_FALSE(DSP_IsSpriteUsed(12));
    EXPECT_EQ(g_TitlePulse, 0);
    TitleHover(h, area);
    std::vector<int> levels;
    for (int n = 1; n <= 64; ++n) {
      h.step(1);
      // A pulse of 0 means the hover has not been picked up yet, so this call must not count; n is
      // held back to make the first pulsing call number 1.
      if (g_TitlePulse == 0) {  // the hover is seen one call later
        --n;
        continue;
      }
      if (n == 1 || n == 16 || n == 32 || n == 48 || n == 64) levels.push_back(Level(12));
    }
    // The level moves by 8 a call: 256 - 8 = 248 at the first, 128 at the 16th, 0 at the 32nd,
    // then up again to 256 at the 64th.
    EXPECT_EQ(levels, (std::vector<int>{248, 128, 0, 128, 256})) << area;
    const SpriteEntry& e = g_Sprites[12];
    EXPECT_EQ(e.layer, 5);
    EXPECT_EQ(e.point[0].x, 86 + 30 * area);
    EXPECT_EQ(e.point[0].y, 288 + 41 * area);
    // Each button has 96 rows of faces in the picture, the hovered one at 48 and the highlight at
    // 72. For area 2 these are rows 240 and 264.
    EXPECT_EQ(e.src[0].y, 96 * area + 72);
    EXPECT_EQ(g_Sprites[4 + area].src[0].y, 96 * area + 48) << "the hovered face";
  }
}

TEST(TitleModule, ExtrasButtonsGlowBeforeTheHighlight) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  for (int i = 0; i < 4; ++i) g_SysVars[i] = 1;
  TitleToMenu(h);
  // The gallery button: 16 a step, row 72 without highlight until 256.
  TitleHover(h, 4);  // the hover is seen in the call of the step it happens in
  std::vector<int> glow;
  for (int n = 1; n <= 16; ++n) {
    h.step(1);
    // g_ExtraGlow is indexed from the first extras button, so entry 0 belongs to area 4.
    glow.push_back(g_ExtraGlow[0]);
    if (n < 16) {
      EXPECT_EQ(g_Sprites[8].src[0].y, 4 * 96 + 72) << n;
      EXPECT_FALSE(DSP_IsSpriteUsed(12)) << n;
    }
  }
  EXPECT_EQ(glow.front(), 16);
  EXPECT_EQ(glow.back(), 256);
  EXPECT_TRUE(DSP_IsSpriteUsed(12));
  // At full glow the highlight sprite takes over and the button changes from row 456 to its
  // hovered face at row 432.
  EXPECT_EQ(g_Sprites[8].src[0].y, 4 * 96 + 48);
  EXPECT_EQ(Amount(8), 256) << "slot 5 at its glow";
  EXPECT_EQ(g_Sprites[8].secondSlot, 5);
  // Over the replay button the gallery's glow falls by 4 a step.
  TitleHover(h, 5);
  h.step(2);
  // Both glows move in the same two calls: the one left behind drops 2 * 4 to 248 while the
  // hovered one gains 2 * 16.
  EXPECT_EQ(g_ExtraGlow[0], 256 - 2 * 4);
  EXPECT_EQ(g_ExtraGlow[1], 32);
  EXPECT_EQ(Amount(8), 248);
}

// Start: the decide sound, the fade-out, and a new game in mode 3.
TEST(TitleModule, StartBeginsANewGame) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  TitleToMenu(h);
  TitleHover(h, 0);
  h.step(2);
  // Drops the calls made on the way to the menu and by the hover, so the lists below hold only
  // what the click causes.
  h.clearCalls();
  h.click(0);
  std::vector<TitleLeave> path = TitleRun(h, -1, 200);
  EXPECT_EQ(h.callsOf("AVG_PlaySE"), std::vector<std::string>{"AVG_PlaySE(998, 255)"});
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path[1], (TitleLeave{22, 60}));
  EXPECT_EQ(path[2], (TitleLeave{23, 0}));
  // AVG_StopBgm(1) in CD mode: the CD fade-out, asked at 22's first step and in 23.
  std::vector<std::string> fades = h.callsOf("CDA_FadeOut");
  EXPECT_EQ(fades.size(), 2u);
  EXPECT_EQ(g_CurrentBgm, -1);
  EXPECT_EQ(g_MainMode, 3);
  EXPECT_STREQ(g_ScriptName, "memo9999.sdt");
  // Block and row together spell the number in the script's name: 9999 for memo9999.sdt.
  EXPECT_EQ(g_TextBlock * 1000 + g_TextRow, 9999);
  EXPECT_EQ(g_SceneReplayMode, 0);
  EXPECT_EQ(g_SystemScriptOn, 1);
  EXPECT_EQ(g_TitleResult, 0);
}

TEST(TitleModule, InCdModeTheLastStepWaitsForTheFade) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  g_Settings.sound = 0;
  TitleToMenu(h);
  AVG_PlayBgmCd(4, 0, 1);  // CD music plays on the device
  ASSERT_EQ(CDA_GetState(), CDA_PLAYING);
  TitleHover(h, 0);
  h.step(2);
  h.click(0);
  // Stops as lane 1 enters step 23, before that step's own call, so the next run records it as its
  // first entry.
  TitleRun(h, 23, 200);
  std::vector<TitleLeave> path = TitleRun(h, -1, 200);
  ASSERT_GE(path.size(), 1u);
  EXPECT_EQ(path[0].step, 23);
  // The fade needs 17 * 50 = 850 ms, while step 22 takes 61 calls of 16 ms, 976 ms, so step 23
  // finds it finished and leaves at count 0.
  EXPECT_EQ(path[0].frames, 0) << "the fade asked in step 22 ran out there (17 ticks of 50 ms)";
  EXPECT_EQ(CDA_GetState(), CDA_IDLE);
  EXPECT_EQ(g_MainMode, 3);
}

// Load and settings: the screen in slot 1 on sprite 1, the menu hidden,
// the real screen opened with the title's bases and its first step run;
// back once a cancel has closed it.
struct ScreenCase {
  int area;
  // The step lane 1 stays in while the screen is open, 13 for load and 14 for settings.
  int lane;
  bool ownColour;
};

class TitleScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(TitleScreens, OpenOverTheCopiedScreenAndReturn) {
  TITLE_NEED_DEMO();
  const ScreenCase c = GetParam();
  AdvHarness h;
  // Without a save file the load button would be disabled and the click on area 1 would do
  // nothing.
  h.writeFile("save_00.sav", "x");
  TitleStart(h);
  TitleToMenu(h);
  TitleHover(h, c.area);
  h.step(2);
  h.click(0);
  TitleRun(h, c.lane, 10);
  if (c.lane == 13) {
    EXPECT_EQ(g_SaveLoad.open, 1);
    EXPECT_EQ(g_SaveLoad.load, 1);
    EXPECT_EQ(std::vector<int>({g_SaveLoad.slot, g_SaveLoad.sprite, g_SaveLoad.text, g_SaveLoad.dim, g_SaveLoad.fade}),
              std::vector<int>({10, 20, 10, 1, 0}));
  } else {
    EXPECT_EQ(g_Config.open, 1);
    EXPECT_EQ(std::vector<int>({g_Config.slot, g_Config.sprite, g_Config.text, g_Config.dim, g_Config.fade,
                                g_Config.group, g_Config.returnGroup, g_Config.variant}),
              std::vector<int>({10, 20, 10, 1, 0, 1, 0, 1}));
  }
  EXPECT_TRUE(DSP_IsSlotUsed(1));
  EXPECT_TRUE(DSP_GetSpriteVisible(1));
  EXPECT_EQ(g_Sprites[1].layer, 1);
  EXPECT_EQ(g_Sprites[1].ownColour, c.ownColour ? 1 : 0);
  // The menu's sprites are only hidden, and the picture must show again after the return.
  for (int s : {0, 4, 5, 6, 7, 12}) EXPECT_FALSE(DSP_GetSpriteVisible(s)) << s;
  // Open, then a cancel closes it.
  h.runUntil([] { return g_SaveLoad.state == 6 || g_Config.state == 3; }, 60, "the screen is open");
  h.cursor(630, 470);
  // The new cursor position gets a step of its own before the cancel click.
  h.step(1);
  h.click(1);
  std::vector<TitleLeave> path = TitleRun(h, 12, 80);
  // A single entry means the screen's step leads straight back to the menu, without the set-up or
  // the intro.
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(path[0].step, c.lane);
  EXPECT_FALSE(g_SaveLoad.open);
  EXPECT_FALSE(g_Config.open);
  EXPECT_FALSE(DSP_IsSpriteUsed(1));
  EXPECT_FALSE(DSP_IsSlotUsed(1));
  EXPECT_EQ(INP_IsAreaEnabled(0, 1), 1) << "the buttons defined again";
  h.step(1);
  EXPECT_TRUE(DSP_GetSpriteVisible(0));
}

INSTANTIATE_TEST_SUITE_P(TitleModule, TitleScreens,
                         ::testing::Values(ScreenCase{1, 13, true}, ScreenCase{2, 14, false}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                           return i.param.area == 1 ? std::string("Load") : std::string("Settings");
                         });

TEST(TitleModule, AGameLoadedFromTheLoadScreenEndsTheTitle) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  h.writeFile("save_00.sav", "x");
  TitleStart(h);
  TitleToMenu(h);
  TitleHover(h, 1);
  h.step(2);
  h.click(0);
  TitleRun(h, 13, 10);
  // Set by hand, because save_00.sav holds just an "x" and is no real saved game.
  g_TitleLoaded = 1;
  // Step 23 waits for the CD music's fade on the device (17 ticks of 50 ms).
  std::vector<TitleLeave> path = TitleRun(h, -1, 80);
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path[0], (TitleLeave{13, 0}));
  // The count is left open here: this path skips step 22, so step 23 itself has to wait for the
  // fade.
  EXPECT_EQ(path[1].step, 23);
  EXPECT_EQ(g_TitleLoaded, 0);
  EXPECT_EQ(g_MainMode, 3);
  EXPECT_EQ(g_SceneReplayMode, 0);
}

class TitleQuit : public ::testing::TestWithParam<int> {};

TEST_P(TitleQuit, AsksAndLeavesOnYes) {
  TITLE_NEED_DEMO();
  {
    const int answer = GetParam();
    AdvHarness h;
    TitleStart(h);
    TitleToMenu(h);
    TitleHover(h, 3);
    h.step(2);
    size_t boxes = h.boxes().size();
    // The answer is queued ahead of the click, since the box is asked and answered within the
    // steps that follow.
    FakePushBoxAnswer(answer);
    h.click(0);
    h.step(3);
    ASSERT_EQ(h.boxes().size(), boxes + 1);
    EXPECT_NE(h.boxes().back().find("終了してもよろしいですか"), std::string::npos);
    if (answer == PLT_IDNO) {
      // No leaves the title running in the menu step.
      EXPECT_EQ(g_QuitRequested, 0);
      EXPECT_EQ(TitleStep(), 12);
    } else {
      EXPECT_EQ(g_QuitRequested, 1);
      // The quit is first only a request; the following steps turn it into the posted quit.
      h.step(3);
      EXPECT_TRUE(FakeQuitPosted());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TitleModule, TitleQuit, ::testing::Values(PLT_IDNO, PLT_IDYES),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return i.param == PLT_IDYES ? std::string("Yes") : std::string("No");
                         });

}  // namespace
