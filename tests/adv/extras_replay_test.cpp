// The scene-replay screen through the title on the demo's data: the
// unlocked cells and their faces, the keys, the choice that replays a
// scene, and the way back to this screen without the capture.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/script/scr.h"
#include "tests/adv/extras_support.h"
#include "tests/support/ref_blend.h"

namespace {

void OpenReplay(AdvHarness& h, const SysSav& sys) {
  Extras_Start(h, sys);
  Extras_Open(h, 5);
  Extras_UntilRunning(h, g_Replay.state);
  h.clearCalls();
}

TEST(ExtrasReplay, AreasAndTheTableOfScenes) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenReplay(h, SysSav().extras());
  for (int i = 0; i < 12; ++i) {
    int x = 0, y = 0, w = 0, hh = 0;
    EXPECT_EQ(INP_GetArea(kGroup, i, &x, &y, &w, &hh), i < 10 ? 1 : 0) << "cells 10 and 11 disabled";
    EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({36 + 146 * (i % 4), 77 + 110 * (i / 4), 130, 98}));
  }
  int x = 0, y = 0, w = 0, hh = 0;
  EXPECT_EQ(INP_GetArea(kGroup, 12, &x, &y, &w, &hh), 1);
  EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({267, 419, 106, 35}));
  const int thumbs[10] = {20000, 20600, 40000, 40200, 30100, 30700, 30300, 90000, 10200, 60000};
  const int flags[10] = {4, 5, 0, 1, 7, 2, 3, 8, 6, 9};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(g_ReplayScenes[i].thumbnail, thumbs[i]);
    EXPECT_EQ(g_ReplayScenes[i].flag, flags[i]);
  }
  EXPECT_EQ(g_CurrentBgm, 15);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// Only the cells whose flag is set get their thumbnails, plain (lit) and
// under the overlay, the latter baked into the background.
TEST(ExtrasReplay, UnlockedCellsGetTheirThumbnails) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenReplay(h, SysSav().extras().scene(4).scene(9));
  DSP_LoadBmp(200, IMG_FMT_F, "h20000s.bmp", nullptr, 256);
  EXPECT_EQ(Extras_Pixels(kS + 29, 0, 0, 130, 98), Extras_Pixels(200, 0, 0, 130, 98)) << "lit: as it is";
  std::vector<uint8_t> want = Extras_Pixels(200, 0, 0, 130, 98), over = Extras_Pixels(kS + 41, 0, 0, 130, 98);
  const int tone[3] = {128, 128, 128};
  for (size_t i = 0; i < want.size(); i += 3) ref::PixelPlain(DRW_MODE_HARDLIGHT, 0, &over[i], tone, &want[i]);
  EXPECT_EQ(Extras_Pixels(kS + 5, 0, 0, 130, 98), want);
  EXPECT_EQ(Extras_Pixels(kS + 1, 36, 77, 130, 98), want) << "baked into the background at cell 0";
  EXPECT_TRUE(DSP_IsSlotUsed(kS + 5 + 9));
  for (int i = 1; i < 9; ++i) {
    EXPECT_FALSE(DSP_IsSlotUsed(kS + 5 + i)) << i;
    EXPECT_FALSE(DSP_IsSlotUsed(kS + 29 + i)) << i;
  }
}

TEST(ExtrasReplay, HoverFacesTitlesAndBack) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenReplay(h, SysSav().extras().scene(4).scene(9));
  Extras_Hover(h, 9);
  h.step(2);
  const SpriteEntry& lit = g_Sprites[kP + 15];
  const SpriteEntry& title = g_Sprites[kP + 16];
  ASSERT_TRUE(lit.inUse);
  EXPECT_EQ(lit.slot, kS + 29 + 9);
  EXPECT_EQ(std::vector<int>({lit.point[0].x, lit.point[0].y, lit.layer}), std::vector<int>({36 + 146, 77 + 220, 10}));
  ASSERT_TRUE(title.inUse);
  EXPECT_EQ(title.slot, kS + 43);
  EXPECT_EQ(std::vector<int>({title.point[0].x, title.point[0].y, title.src[0].x, title.src[0].y, title.w, title.h}),
            std::vector<int>({404, 30, 0, 24 * 9, 160, 24}));
  // A locked cell: nothing shows and a click does nothing.
  Extras_Click(h, 1);
  EXPECT_FALSE(DSP_IsSpriteUsed(kP + 15));
  EXPECT_FALSE(DSP_IsSpriteUsed(kP + 16));
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{});
  EXPECT_EQ(g_Replay.state, 4);
  // Back: hovered row 112, pressed row 168 with 997, then the wipe out.
  EXPECT_EQ(g_Sprites[kP + 18].src[0].y, 0);
  Extras_Hover(h, 12);
  h.step(2);
  EXPECT_EQ(g_Sprites[kP + 18].src[0].y, 112);
  EXPECT_EQ(g_Sprites[kP + 18].src[0].x, 136);
  h.click(0);
  h.step(1);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{997});
  EXPECT_EQ(g_Replay.state, 3);
  h.runUntil([] { return TitleStep() == 12; }, 100, "back in the menu");
  EXPECT_EQ(g_CurrentBgm, 4);
  for (int s = kS; s <= kS + 61; ++s) EXPECT_FALSE(DSP_IsSlotUsed(s)) << s;
  for (int s = kP; s <= kP + 35; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
}

struct KeyCase {
  int hovered, key, warp;
};

std::string ReplayKeyName(const ::testing::TestParamInfo<KeyCase>& i) {
  return Extras_KeyCaseName(i.param.hovered, i.param.key);
}

class ReplayKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ReplayKeys, WarpTheCursor) {
  TITLE_NEED_DEMO();
  const KeyCase c = GetParam();
  AdvHarness h;
  OpenReplay(h, SysSav().extras());
  Extras_CheckKeyWarp(h, c.hovered, c.key, c.warp);
}

INSTANTIATE_TEST_SUITE_P(
    ExtrasReplay, ReplayKeys,
    ::testing::Values(KeyCase{-1, INP_KEY_LEFT, 0}, KeyCase{-1, INP_KEY_RIGHT, 0}, KeyCase{-1, INP_KEY_DOWN, 3},
                      KeyCase{-1, INP_KEY_UP, -1}, KeyCase{1, INP_KEY_LEFT, 0}, KeyCase{0, INP_KEY_LEFT, 0},
                      KeyCase{8, INP_KEY_RIGHT, 9}, KeyCase{9, INP_KEY_RIGHT, -1}, KeyCase{5, INP_KEY_DOWN, 9},
                      KeyCase{6, INP_KEY_DOWN, -1}, KeyCase{9, INP_KEY_UP, 5}, KeyCase{2, INP_KEY_UP, -1},
                      KeyCase{12, INP_KEY_UP, 8}, KeyCase{12, INP_KEY_LEFT, -1}),
    ReplayKeyName);

// A chosen scene: 998, the title replays "memo9000.sdt" with every text
// read; its GoTitle brings the title straight back to this screen, which
// fades up from black without the capture.
TEST(ExtrasReplay, ChosenSceneReplaysAndReturnsToTheScreen) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenReplay(h, SysSav().extras().scene(4));
  Extras_Click(h, 0);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{998});
  EXPECT_EQ(g_TitleResult, MNU_RESULT_REPLAY);
  EXPECT_EQ(g_TitleReplayScene, 0);
  for (int s = kS; s <= kS + 61; ++s) EXPECT_FALSE(DSP_IsSlotUsed(s)) << s;
  h.runUntil([] { return g_MainMode == 3; }, 300, "the replay starts");
  EXPECT_STREQ(g_ScriptName, "memo9000.sdt");
  EXPECT_EQ(g_SceneReplayMode, 1);
  EXPECT_EQ(SAV_IsTextRead(), 1) << "every text counts as read";
  h.hold(INP_KEY_CTRL);
  h.runUntil([] { return g_MainMode == 1; }, 3000, "GoTitle");
  h.hold(INP_KEY_CTRL, false);
  h.runUntil([] { return TitleStep() == 16; }, 100, "the replay screen again");
  EXPECT_EQ(g_TitleLogoMovie, -1) << "not the logo";
  EXPECT_EQ(g_Replay.capture, 0);
  // The intro: the background and the back button from black.
  std::vector<int> greys, buttons;
  h.runUntil([] { return g_Replay.state == 2; }, 10, "the intro");
  for (int c = 0; c < 60; ++c) {
    h.step(1);
    greys.push_back(g_Sprites[kP + 1].colour[0].r);
    buttons.push_back(g_Sprites[kP + 18].colour[0].r);
  }
  for (int c = 0; c < 60; ++c) {
    EXPECT_EQ(greys[c], c * 128 / 60) << c;
    EXPECT_EQ(buttons[c], c * 128 / 60) << c;
  }
  h.step(1);
  EXPECT_EQ(g_Replay.state, 4);
  EXPECT_EQ(g_Sprites[kP + 1].colour[0].r, 128);
  EXPECT_FALSE(DSP_GetSpriteVisible(kP)) << "the title's picture stays hidden";
  EXPECT_EQ(g_CurrentBgm, 15);
  // Back: the wipe out over the title's picture, then the menu.
  h.click(1);
  h.runUntil([] { return TitleStep() == 12; }, 100, "back in the menu");
  EXPECT_EQ(INP_GetAreaGroup(), 0);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

}  // namespace
