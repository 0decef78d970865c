// The chip stage's transition: the stage rendered into bitmap 0 over the
// last frame in bitmap 1, on sprites 383-386 through the transition kinds,
// with the stage and its characters hidden and still meanwhile.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "tests/adv/chip_support.h"

namespace {

uint32_t Blend(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }

// A stage with one chip (sprite 1) and one drifting character (sprite 51)
// under a drifting camera, stepped once.
void StartDrifting(AdvHarness& h, const std::string& script = kChipIdleScript) {
  ChipWriteChipAni(h, "tb01000.ani");
  ChipWriteCharAni(h, "tc0100000.ani");
  ChipStart(h, script);
  AVG_StartChipStage(1, 0, 0, 0, 0);
  ASSERT_EQ(AVG_AddChip(0, 10, 10, 64, 64, 0, 1, 100, -1, 0, 0, 0), 1);
  ASSERT_EQ(AVG_AddChipChar(1, 0, 100, 50, 1, 0, 0), 1);
  AVG_SetChipCharVelocity(1, 100, 0, 0);
  AVG_SetChipCameraVelocity(100, 0, 0);
  h.step(1);
}

bool StageShown(bool shown) {
  for (int s : {1, 51, 93, 94})
    if ((g_Sprites[s].visible != 0) != shown) return false;
  return true;
}

TEST(ChipTransition, KindOneOverSixteenFrames) {
  AdvHarness h;
  StartDrifting(h);
  ASSERT_TRUE(StageShown(true));
  AVG_ChipTransition(1, 16);
  // The stage and the characters stepped once more before the picture was taken.
  const float camera = g_ChipCameraX, walker = g_ChipChars[0].x;
  EXPECT_EQ(camera, 2.0f);
  EXPECT_EQ(walker, 102.0f);
  const SpriteEntry& n = g_Sprites[383];
  const SpriteEntry& o = g_Sprites[384];
  EXPECT_TRUE(n.inUse && n.visible);
  EXPECT_EQ(n.slot, 0);
  EXPECT_EQ(n.layer, 1) << "above the old screen";
  EXPECT_TRUE(o.inUse && o.visible);
  EXPECT_EQ(o.slot, 1);
  EXPECT_EQ(o.layer, 0);
  int w = 0, hh = 0;
  DSP_GetSlotSize(0, &w, &hh);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(hh, 480);
  EXPECT_TRUE(DSP_IsSlotUsed(1));
  EXPECT_TRUE(StageShown(false));
  EXPECT_EQ(AVG_IsBgTransition(), 1);
  h.step(8);
  EXPECT_EQ(n.blend, Blend(10, 128)) << "counter 8 of 16";
  EXPECT_EQ(g_ChipCameraX, camera) << "the stage does not step";
  EXPECT_EQ(g_ChipChars[0].x, walker) << "nor do the characters";
  EXPECT_TRUE(StageShown(false));
  h.step(7);
  EXPECT_EQ(AVG_IsBgTransition(), 1);
  h.step(1);
  EXPECT_EQ(AVG_IsBgTransition(), 0);
  for (int s = 383; s <= 386; s++) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  EXPECT_FALSE(DSP_IsSlotUsed(0));
  EXPECT_FALSE(DSP_IsSlotUsed(1));
  EXPECT_TRUE(StageShown(true));
  h.step(1);
  EXPECT_EQ(g_ChipCameraX, camera + 1) << "the stage steps again";
}

TEST(ChipTransition, KindMinusOneLeavesTheFrozenStage) {
  AdvHarness h;
  StartDrifting(h);
  AVG_ChipTransition(-1, 16);
  EXPECT_EQ(AVG_IsBgTransition(), 0);
  EXPECT_TRUE(g_Sprites[383].inUse && g_Sprites[383].visible);
  EXPECT_EQ(g_Sprites[383].slot, 0);
  EXPECT_EQ(g_Sprites[383].layer, 0);
  EXPECT_FALSE(DSP_IsSpriteUsed(384));
  h.step(3);
  EXPECT_TRUE(g_Sprites[383].inUse && g_Sprites[383].visible) << "until a scene clear";
  EXPECT_FALSE(g_Sprites[51].visible);
  EXPECT_FALSE(g_Sprites[93].visible);
  AVG_ClearScene();
  EXPECT_FALSE(DSP_IsSpriteUsed(383));
  EXPECT_EQ(g_ChipMode, 0);
}

// Every kind runs over its sprites and ends with the stage shown again.
TEST(ChipTransition, EveryKindEnds) {
  for (int kind = 0; kind < 22; kind++) {
    SCOPED_TRACE(kind);
    AdvHarness h;
    StartDrifting(h);
    AVG_ChipTransition(kind, 8);
    ASSERT_GE(h.runUntil([] { return AVG_IsBgTransition() == 0; }, 40, "the end"), 0);
    for (int s = 383; s <= 386; s++) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
    EXPECT_TRUE(StageShown(true));
  }
}

// 123 without arguments: kind 0 over the default duration (doubled on a
// coloured background), a neutral background colour after, then on.
TEST(ChipTransition, CommandDefaults) {
  AdvHarness h;
  StartDrifting(h, "block 0\n waitframes 5\n FlagSet 8, 1\n ChipTransition\n FlagSet 9, 1\nL: waitframes 1000\n goto L\n");
  AVG_SetBgColor(200, 100, 50);
  ASSERT_GE(h.runUntil([] { return g_EventFlags[8] != 0; }, 20, "the start"), 0);
  EXPECT_EQ(g_Scene.transKind, 0);
  EXPECT_EQ(g_Scene.transFrames, -2);
  EXPECT_EQ(h.runUntil([] { return AVG_IsBgTransition() == 0; }, 100, "the end"), 59) << "60 steps from the start";
  EXPECT_EQ(g_EventFlags[9], 0);
  EXPECT_EQ(g_Scene.bgR, 128);
  EXPECT_EQ(g_Scene.bgG, 128);
  EXPECT_EQ(g_Scene.bgB, 128);
  h.step(1);  // 123 moves on and ends its step
  EXPECT_EQ(g_EventFlags[9], 0);
  h.step(1);
  EXPECT_EQ(g_EventFlags[9], 1);
}

}  // namespace
