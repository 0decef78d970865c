// Pattern fades through a mask picture and colour fades in chip mode.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "tests/support/adv_harness.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// Starts pattern fades, colour fades, tints and quakes by direct calls and checks sprites, slots
// and colours at chosen points. The game script does nothing but idle, so whatever moves was
// started by the test. Start puts up background 100 at neutral 128, and the expected values count
// from there. Most checks stop half way through a 16-frame fade and again at its end, where the
// temporary sprite and slot must be free.
const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

void WriteFiles(AdvHarness& h) {
  MkBmpPicture bg;
  bg.bits = 24;
  bg.width = 640;
  bg.height = 480;
  bg.pixels.assign((size_t)640 * 480 * 3, 100);
  std::vector<uint8_t> b = MKBMP_Write(bg);
  h.writeFile("grp/b01000.bmp", std::string(b.begin(), b.end()));
  // An 8-bit grey ramp mask.
  MkBmpPicture m;
  m.bits = 8;
  m.width = 16;
  m.height = 16;
  for (int i = 0; i < 256; i++) m.table.insert(m.table.end(), {(uint8_t)i, (uint8_t)i, (uint8_t)i, 0});
  // The 16 x 16 picture uses each index once, in order, so it is a ramp through the whole palette.
  for (int i = 0; i < 256; i++) m.pixels.push_back((uint8_t)i);
  b = MKBMP_Write(m);
  h.writeFile("grp/f0003.bmp", std::string(b.begin(), b.end()));
  std::string nega(256, 0);
  // Inverts a level: 10 becomes 245, the 0xF5 that the palette check expects.
  for (int i = 0; i < 256; i++) nega[i] = (char)(255 - i);
  h.writeFile("grp/nega.amp", nega);
}

void Start(AdvHarness& h, int level) {
  h.writeGameScript(kIdleScript);
  WriteFiles(h);
  h.start();
  g_FrameRate = 60;
  g_Settings.wait = 1;
  g_Settings.level = level;
  h.step(1);
  // Fixes the colour that fades start from. Half way to 255 is then (8 * 255 + 8 * 128) / 16 =
  // 191.
  AVG_SetBgColor(128, 128, 128);
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
}

// Masks off the top byte, leaving the 24 bits of colour to compare.
uint32_t Palette(int slot, int i) { return g_BitmapSlots[slot].image8.palette[i] & 0xFFFFFF; }

TEST(SceneFade, PatternFadesByTypeThroughTheMask) {
  struct Row {
    const char* what;
    // The two switches fix the rest of a row: grey adds 1 to the type and white adds 16, so both
    // give 17. The target is 128 with grey, otherwise 255 with white and 0 without.
    int grey, white, target, type;
    uint32_t blend;
    // Half way, 8 * 255 / 16 = 127. Fades toward neutral count down from 255 and so stand at 128;
    // the others count up and stand at 127.
    int levelAt8;  // sprite 403's tone at counter 8 of 16
  };
  // Commands 78, 79, 80, 81.
  const Row rows[] = {
      {"toward neutral", 1, 0, 128, 1, 3, 255 - 8 * 255 / 16},
      {"toward black", 0, 0, 0, 0, 3, 8 * 255 / 16},
      {"toward neutral, adding", 1, 1, 128, 17, 1, 255 - 8 * 255 / 16},
      {"toward white", 0, 1, 255, 16, 1, 8 * 255 / 16},
  };
  for (const Row& r : rows) {
    for (int nega : {0, 1}) {
      AdvHarness h;
      Start(h, 1);
      AVG_StartPatternFade(r.grey, r.white, 3, 16, nega);
      EXPECT_EQ(g_Scene.pattern, 3) << r.what;
      EXPECT_EQ(g_Scene.patternType, r.type) << r.what;
      EXPECT_EQ(g_BitmapSlots[49].format, (uint32_t)IMG_FMT_B) << r.what << ": an 8-bit mask";
      // The inversion goes into the palette of the loaded mask: entry 10 turns from 0x0A into
      // 0xF5.
      EXPECT_EQ(Palette(49, 10), nega ? 0xF5F5F5u : 0x0A0A0Au) << r.what << " nega " << nega;
      const SpriteEntry& e = g_Sprites[403];
      EXPECT_EQ(e.slot, 49) << r.what;
      EXPECT_EQ(e.layer, 12) << r.what;
      EXPECT_EQ(e.key, -1) << r.what;
      EXPECT_EQ(e.blend, r.blend) << r.what;
      EXPECT_EQ(e.clip, nullptr) << r.what;
      h.step(8);
      EXPECT_EQ(e.colour[0].r, r.levelAt8) << r.what;
      EXPECT_EQ(g_Sprites[1].colour[0].r, 128) << r.what << ": the background neutral meanwhile";
      // The background takes the target colour at the end, when the mask sprite and its slot are
      // released.
      h.step(8);
      EXPECT_EQ(AVG_IsBgColorFade(), 0) << r.what;
      EXPECT_EQ(g_Scene.pattern, -1) << r.what;
      EXPECT_FALSE(DSP_IsSpriteUsed(403)) << r.what;
      EXPECT_FALSE(DSP_IsSlotUsed(49)) << r.what;
      EXPECT_EQ(g_Scene.bgR, r.target) << r.what;
      EXPECT_EQ(g_Sprites[1].colour[0].g, r.target) << r.what;
    }
    // The level off: a plain fade to the same colour.
    AdvHarness h;
    Start(h, 0);
    AVG_StartPatternFade(r.grey, r.white, 3, 16, 0);
    EXPECT_EQ(g_Scene.pattern, -1) << r.what;
    EXPECT_FALSE(DSP_IsSlotUsed(49)) << r.what;
    EXPECT_EQ(g_Scene.fadeTargetB, r.target) << r.what;
    h.step(8);
    // Without a mask the background itself is toned: half way it is 64 toward black, 191 toward
    // white and still 128 toward neutral.
    EXPECT_EQ(g_Sprites[1].colour[0].b, (8 * r.target + 8 * 128) / 16) << r.what;
    g_Settings.level = 1;
  }
}

TEST(SceneFade, ChipModeTonesTheBarsOnlyWhenTheFadeCoversThem) {
  for (int covers : {0, 1}) {
    AdvHarness h;
    Start(h, 1);
    // The two bars and an overlay are set up by hand, since no letterbox has been started.
    DSP_SetBmpSprite(93, 0, 2, 1, -1);
    DSP_SetBmpSprite(94, 0, 2, 1, -1);
    DSP_SetBmpSprite(495, 0, 5, 1, -1);
    g_ChipMode = 1;
    AVG_SetFadeCoversBars(covers);
    AVG_StartBgColor(255, 0, 128, 16);
    h.step(8);
    EXPECT_EQ(g_Sprites[1].colour[0].r, 128) << covers << ": the background is the stage's";
    EXPECT_EQ(g_Scene.fadeR, (8 * 255 + 8 * 128) / 16) << covers;
    EXPECT_EQ(g_Sprites[495].colour[0].r, (8 * 255 + 8 * 128) / 16) << covers << ": overlays always";
    const int r = (8 * 255 + 8 * 128) / 16, b = 128;
    // Half way the fade stands at 191, 64, 128. Covered bars get twice that less 256, never below
    // 0: red 126, green 0, blue 0. Bars that aren't covered keep 128.
    EXPECT_EQ(g_Sprites[93].colour[0].r, covers ? 2 * r - 256 : 128) << covers;
    EXPECT_EQ(g_Sprites[94].colour[0].g, covers ? 0 : 128) << covers;
    EXPECT_EQ(g_Sprites[94].colour[0].b, covers ? 2 * b - 256 : 128) << covers;
    h.step(8);
    EXPECT_EQ(AVG_IsBgColorFade(), 0);
    // A pattern is kept to the stage unless the fade covers the bars.
    AVG_StartPatternFade(0, 0, 3, 16, 0);
    if (covers) {
      EXPECT_EQ(g_Sprites[403].clip, nullptr);
    } else {
      // ASSERT, because the next lines read through the pointer.
      ASSERT_NE(g_Sprites[403].clip, nullptr);
      EXPECT_EQ(g_Sprites[403].clip->top, 32);
      EXPECT_EQ(g_Sprites[403].clip->bottom, 384);
    }
    // Both are globals that outlive the harness, so they are put back for the next pass and the
    // tests after it.
    g_ChipMode = 0;
    AVG_SetFadeCoversBars(0);
  }
}

}  // namespace

namespace {

TEST(SceneTint, ReturnOfZeroComesBackOverOneTick) {
  AdvHarness h;
  Start(h, 1);
  AVG_StartTintEx(0, 0, 0, 4, 0);
  // A return of 0 frames is raised to 1, so the way back still takes a step of its own.
  EXPECT_EQ(g_Tint.returnFrames, 1);
  EXPECT_EQ(h.runUntil([] { return g_Tint.capture == 0; }, 10, "the fade to black"), 4);
  EXPECT_EQ(h.runUntil([] { return AVG_IsTintActive() == 0; }, 10, "the way back"), 1);
  EXPECT_FALSE(DSP_IsSpriteUsed(523));
  EXPECT_TRUE(DSP_GetSpriteVisible(1));
}

TEST(SceneQuake, ResyncEveryStepAndTheSameLengthWhileSkipping) {
  for (bool skip : {false, true}) {
    AdvHarness h;
    Start(h, 1);
    if (skip) h.hold(INP_KEY_CTRL);
    // One step with the key held, so that skipping is in force before the quake starts.
    h.step(1);
    AVG_StartQuake(1, 8, 16, 4);
    int steps = 0;
    while (AVG_IsQuake() && steps < 40) {
      // Cleared before every update, so a request seen below was made by that update. The update
      // that ends the quake is not checked for one.
      g_ResyncRequest = 0;
      AVG_UpdateQuake();
      steps++;
      if (AVG_IsQuake()) {
        EXPECT_EQ(g_ResyncRequest, 1) << steps;
      }
    }
    EXPECT_EQ(steps, 16) << "skip " << skip;
    EXPECT_EQ(g_ScreenOffset.y, 0);
    // A background transition of the same length ends at once while skipping.
    AVG_LoadBg(100, 0, 0, 1, 0, 0, 0, 16);
    // The contrast to the quake: a single update finishes this 16-frame transition when skipping
    // and leaves it running otherwise.
    AVG_UpdateBgTransition();
    EXPECT_EQ(AVG_IsBgTransition(), skip ? 0 : 1);
    h.hold(INP_KEY_CTRL, false);
  }
}

}  // namespace
