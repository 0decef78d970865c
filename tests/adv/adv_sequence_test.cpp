// The two long sequences of the adventure step: loading a saved game and
// the return to the title.
#include <gtest/gtest.h>
#include "game/sound/cda.h"
#include "platform/fake/fake_control.h"
#include <algorithm>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_pacer.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/sav_game.h"
#include "tests/adv/save_support.h"
#include "tests/support/adv_harness.h"
#include "tests/support/scr_fixture.h"

namespace {

// Runs loading and the return to the title step by step and checks the state between the steps.
// Loading goes from the request through a tint and the end of the CD fade to reading the save; the
// scene is then rebuilt off screen in slot 111 and faded in through sprite 523. The title request
// ends the game through game state 6. Both move through the latched words of g_AvgSubState, so a
// request shows its effect only after a later latch. The system script is off from the request on,
// and a finished load turns it on again.
const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

// A save of slot `slot` whose scene has background 100 (sprite 1).
void WriteSave(AdvHarness& h, int slot) {
  SaveBytes r = SaveTest_ValidRecord(ScrTest_Label(kIdleScript, "L"));
  r.put32(kRecSnap + kSnBgNumber, 100);
  char name[16];
  SAV_SaveName(slot, name, sizeof name);
  h.writeFile(name, r.str());
}

// What the rebuilt scene holds besides its background: a hidden sprite, a
// visible and a hidden text.
void AddToRebuiltScene() {
  DSP_SetBmpSprite(2, 0, 1, 0, -1);
  DSP_SetTextObject(4, 20, 24, 1, "a");
  DSP_SetTextObject(5, 20, 24, 0, "b");
}

TEST(AdvLoad, SequenceFadesTheRebuiltSceneInFromOffScreen) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  h.writeBmp("grp/b01000.bmp", SaveTest_Picture(640, 480, 9, 9, 9));
  h.start();
  g_FrameRate = 20;
  g_Settings.wait = 1;
  // The default tint at rate 20, wait 1: 20 x 1 x 15 / 60 = 5 steps.
  WriteSave(h, 3);
  h.step(2);
  DSP_SetBmpSprite(7, 0, 3, 1, -1);  // a sprite of the old scene
  AVG_RequestLoad(3);
  // The script stops inside the request itself, before any further step.
  EXPECT_EQ(g_SystemScriptOn, 0);
  ASSERT_GE(h.runUntil([] { return g_RenderTarget == 111; }, 20, "the rebuilt scene renders off screen"), 5);
  EXPECT_EQ(g_Scene.bgNumber, 100) << "slot 3's scene";
  AddToRebuiltScene();
  EXPECT_EQ(g_AvgSubState[AVG_SUB_LOAD], 2);
  EXPECT_TRUE(DSP_IsSlotUsed(111));
  EXPECT_FALSE(DSP_IsSpriteUsed(7)) << "the old scene is reset";
  EXPECT_EQ(g_SystemScriptOn, 0);
  // This step turns rendering back to the screen and hides the scene's own objects, so only sprite
  // 523, showing the picture in slot 111, is seen.
  h.step(1);
  EXPECT_EQ(g_RenderTarget, -1);
  EXPECT_EQ(h.visibleSprites(0, 523), (std::vector<int>{523}));
  EXPECT_EQ(g_Sprites[523].slot, 111);
  EXPECT_EQ(g_Sprites[523].layer, 29);
  EXPECT_FALSE(DSP_GetTextVisible(4));
  EXPECT_EQ(g_AvgSubState[AVG_SUB_LOAD], 3);
  ASSERT_GE(h.runUntil([] { return g_AvgSubState[AVG_SUB_LOAD] == 0; }, 20, "the fade-in ends"), 4);
  EXPECT_EQ(h.visibleSprites(0, 523), (std::vector<int>{1}));
  EXPECT_TRUE(DSP_IsSpriteUsed(2)) << "what the rebuilt scene hid stays hidden";
  EXPECT_TRUE(DSP_GetTextVisible(4));
  EXPECT_FALSE(DSP_GetTextVisible(5));
  // The fade's sprite and slot must be given back, or they would stay in use during play.
  EXPECT_FALSE(DSP_IsSpriteUsed(523));
  EXPECT_FALSE(DSP_IsSlotUsed(111));
  EXPECT_EQ(g_AvgSubState[AVG_SUB_GAME], 1);
  EXPECT_EQ(g_SystemScriptOn, 1);
}

TEST(AdvLoad, WaitsForTheCdFadeAfterTheTint) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  h.start();
  g_Settings.wait = 0;  // the tint ends in its first step
  h.step(2);
  // CD music plays on the music library's device; the load's stop starts
  // its fade-out, which answers 0x200 until its 17th tick of 50 ms.
  g_Settings.sound = 0;
  AVG_PlayBgmCd(4, 0, 1);
  ASSERT_EQ(CDA_GetState(), CDA_PLAYING);
  WriteSave(h, 1);
  AVG_RequestLoad(1);
  h.step(1);  // the request latches
  h.clearTrace();
  const uint32_t from = FakeTime();
  ASSERT_GE(h.runUntil([] { return g_AvgSubState[AVG_SUB_LOAD] != 1; }, 200, "the fade ends"), 2);
  // The fade ends on its 17th tick, so 16 full ticks of 50 ms must pass: 16 x 50 = 800.
  EXPECT_GE(FakeTime() - from, 800u) << "sixteen steps of the fade";
  EXPECT_LE(FakeTime() - from, 1100u);
  std::vector<std::string> stops = h.traceOf({"AVG_StopBgmCd", "SAV_ReadSave"});
  // At least two stop calls and the one read. The stop is called again while the fade runs, which
  // is how the sequence learns that it has ended.
  ASSERT_GE(stops.size(), 3u);
  EXPECT_EQ(stops.back(), "SAV_ReadSave") << "read once the fade has ended";
  stops.pop_back();
  for (const std::string& s : stops) EXPECT_EQ(s, "AVG_StopBgmCd") << "nothing is read while the fade runs";
  EXPECT_EQ(CDA_GetState(), CDA_IDLE);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_LOAD], 2);
}

TEST(AdvTitle, GoTitleLeavesForTheTitleInTheThirdStep) {
  AdvHarness h;
  h.writeGameScript("block 0\n waitframes 0\n waitframes 2\n GoTitle\n halt\n");
  h.start();
  g_Settings.wait = 0;
  h.step(2);
  // Set to 1 so that GoTitle can be seen to clear them; the sprite, text and slot below are
  // leftovers that leaving the game must free.
  g_AutoMode = 1;
  g_SkipRead = 1;
  DSP_SetBmpSprite(9, 0, 2, 1, -1);
  DSP_SetTextObject(30, 4, 24, 1, "x");
  DSP_CreateSlot(40, 2, 8, 8);
  // Looks for the request in the trace, which is cleared just before the run, so an earlier call
  // can't match.
  auto requested = [&h] {
    const auto& t = h.trace();
    return std::find(t.begin(), t.end(), "AVG_RequestTitle") != t.end();
  };
  h.clearTrace();
  ASSERT_GE(h.runUntil(requested, 10, "GoTitle runs"), 1);
  EXPECT_EQ(g_AutoMode, 0);
  EXPECT_EQ(g_SkipRead, 0);
  EXPECT_EQ(g_SystemScriptOn, 0);
  h.step(2);
  EXPECT_EQ(h.mode(), 3);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_GAME], 6);
  h.step(1);
  EXPECT_EQ(h.mode(), 1) << "the step of game state 6 returns the title";
  // Game state 6 takes the next main mode from end_next, so the 1 here goes with the mode above.
  EXPECT_EQ(g_Settings.end_next, 1);
  EXPECT_EQ(h.spritesInUse(), std::vector<int>{});
  EXPECT_EQ(h.textsInUse(), std::vector<int>{});
  EXPECT_EQ(h.slotsInUse(), std::vector<int>{110}) << "only the message layer's cursor stays loaded";
  EXPECT_EQ(g_SystemScript.codeArea, nullptr);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_GAME], 0) << "the title enters the next game with state 0";
  EXPECT_EQ(g_AvgSubState[AVG_SUB_TITLE], 0);
}

TEST(AdvTitle, GoTitlePolledAgainRequestsNothing) {
  std::string src = "block 0\nT: GoTitle\n halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  ScrTest_Step();
  EXPECT_EQ(g_AvgSubStateRequest[AVG_SUB_TITLE], 1);
  EXPECT_EQ(g_SystemScriptOn, 0);
  // Undoes by hand what the first run did, so a second request would show in either value. The
  // script stays on the same instruction, and its started flag keeps it from requesting again.
  g_AvgSubStateRequest[AVG_SUB_TITLE] = 0;
  g_SystemScriptOn = 1;
  for (int i = 0; i < 3; ++i) {
    ScrTest_Step();
    EXPECT_EQ(g_AvgSubStateRequest[AVG_SUB_TITLE], 0);
    EXPECT_EQ(g_SystemScriptOn, 1);
    EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "T"));
    EXPECT_EQ(g_StartedFlags[117], 1);
  }
}

}  // namespace
