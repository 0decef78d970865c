// The scene: backgrounds by number and time of day, quakes, transitions,
// colour fades and the tint, and the scene commands on the harness.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"
#include "tests/support/adv_harness.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// The idle loop keeps the script from touching the scene while a test steps it; the last test
// below brings a script of its own.
const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

// A plain 24-bit picture whose width tells which file was loaded.
void WriteBmp(AdvHarness& h, const std::string& name, int width, int height = 8, uint8_t grey = 200) {
  MkBmpPicture p;
  p.bits = 24;
  p.width = width;
  p.height = height;
  p.pixels.assign((size_t)width * height * 3, grey);
  std::vector<uint8_t> bmp = MKBMP_Write(p);
  // The string is built from the iterator range because the bitmap contains zero bytes, at which a
  // C string would end.
  h.writeFile("grp/" + name, std::string(bmp.begin(), bmp.end()));
}

// Started, at rate 60 and wait 1, one step in.
void StartAtRate60(AdvHarness& h) {
  h.start();
  g_FrameRate = 60;
  g_Settings.wait = 1;
  g_Settings.level = 1;
  h.step(1);
}

// The background is loaded into bitmap 0, and each test file has its own width, so 12 means that
// b12203.bmp was taken.
int Slot0Width() {
  int w = 0, hh = 0;
  DSP_GetSlotSize(0, &w, &hh);
  return w;
}

TEST(SceneBg, LoadingByNumberTimeAndKind) {
  struct Row {
    const char* what;
    // The variant replaces the tens digit of a background's number: 1203 at time 2 becomes b12203,
    // and the base picture is b12003. A variant other than -1 overrides the time of day.
    int number, time, variant, kind, tone;
    bool variantFilePresent;
    int width;  // of the file expected in bitmap 0, 0 for none
    // The tone expected in the scene afterwards. It can differ from the one passed in: variant 4
    // turns the CG's 2 into 3, and time 4 without a picture of its own turns 0 into 3.
    int tone2;
    const char* log;
    // Where the CG is marked as seen: group 0 for the v files and 1 for the h files, at index
    // number / 10, so 1234 gives 123. Group -1 skips the check.
    int cgGroup, cgIndex;
  };
  const Row rows[] = {
      {"time 2, present", 1203, 2, -1, 0, 0, true, 12, 0, nullptr, -1, 0},
      {"time 2, missing", 1203, 2, -1, 0, 0, false, 10, 0, "背景ファイルが見つかりません。[b12203.bmp]\n", -1, 0},
      {"time 4, missing: silent sepia", 1203, 4, -1, 0, 0, false, 10, 3, nullptr, -1, 0},
      {"override 1 at time 2", 1203, 2, 1, 0, 0, true, 11, 0, nullptr, -1, 0},
      {"CG v at variant 4", 1234, 0, 4, 1, 2, true, 20, 3, nullptr, 0, 123},
      {"CG h", 1234, 0, -1, 2, 0, true, 21, 0, nullptr, 1, 123},
      {"a negative number", -5, 0, -1, 0, 0, true, 0, 0, nullptr, -1, 0},
  };
  for (const Row& r : rows) {
    // A new harness for each row keeps files, time of day and variant from carrying over to the
    // next.
    AdvHarness h;
    h.writeGameScript(kIdleScript);
    WriteBmp(h, "b12003.bmp", 10);
    WriteBmp(h, "b12103.bmp", 11);
    if (r.variantFilePresent) WriteBmp(h, "b12203.bmp", 12);
    WriteBmp(h, "v01234.bmp", 20);
    WriteBmp(h, "h01234.bmp", 21);
    StartAtRate60(h);
    AVG_SetTimeOfDay(r.time);
    if (r.variant != -1) AVG_SetBgVariant(r.variant);
    // The start also writes to the log, so its length is noted here and just the lines added by
    // the load are compared.
    const size_t logsBefore = h.logLines().size();
    // The fourth argument is the transition, with -1 for none, and the last its duration, with -2
    // for the default. Without a transition the result can be checked at once.
    AVG_LoadBg(r.number, 0, 0, -1, r.tone, 0, r.kind, -2);
    if (r.width) {
      EXPECT_EQ(Slot0Width(), r.width) << r.what;
      EXPECT_EQ(g_Scene.tone, r.tone2) << r.what;
      EXPECT_EQ(g_Scene.bgPresent, 1) << r.what;
      EXPECT_TRUE(DSP_IsSlotUsed(8)) << r.what << ": the clean copy";
      EXPECT_EQ(g_Sprites[1].slot, 0) << r.what;
    } else {
      EXPECT_FALSE(DSP_IsSlotUsed(0)) << r.what;
      EXPECT_EQ(g_Scene.bgPresent, 0) << r.what;
    }
    std::vector<std::string> logs = h.logLines();
    std::vector<std::string> added(logs.begin() + (long)logsBefore, logs.end());
    if (r.log)
      EXPECT_EQ(added, (std::vector<std::string>{r.log})) << r.what;
    else
      EXPECT_TRUE(added.empty()) << r.what;
    if (r.cgGroup >= 0) {
      EXPECT_EQ(SAV_IsCgSeen(r.cgGroup, r.cgIndex), 1) << r.what;
    }
  }
}

TEST(SceneQuake, DecayingWobbleShakeAndDirections) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  StartAtRate60(h);
  // Mode 0, amplitude 16 over 16 steps, direction 0 (vertical only).
  AVG_StartQuake(0, 16, 16, 0);
  std::vector<int> ys;
  for (int c = 1; c <= 14; c++) {
    g_ResyncRequest = 0;
    h.step(1);
    ASSERT_EQ(g_ScreenOffset.x, 0);
    ys.push_back(g_ScreenOffset.y);
  }
  // ys[c - 1] is the offset at counter c. The swing crosses zero at counter 8, and its peaks
  // shrink from 14 at counter 2 to 9 at counter 10.
  EXPECT_EQ(ys[0], 10);
  EXPECT_EQ(ys[1], 14);
  EXPECT_EQ(ys[7], 0);
  EXPECT_EQ(ys[9], 9);
  EXPECT_EQ(ys[13], -8);
  // Steps 15 and 16 use up the duration, and the screen must be back at its exact place, not at
  // the last offset.
  h.step(2);
  EXPECT_EQ(AVG_IsQuake(), 0);
  EXPECT_EQ(g_ScreenOffset.x, 0);
  EXPECT_EQ(g_ScreenOffset.y, 0);
  // Mode 1 alternates; each direction has its signs.
  const int signs[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};
  for (int d = 0; d < 8; d++) {
    // The quake of the previous direction has run for just 2 of its 16 steps, so this also relies
    // on a new start replacing a running one.
    AVG_StartQuake(1, 16, 16, d);
    h.step(1);
    EXPECT_EQ(g_ScreenOffset.x, signs[d][0] * 16) << d;
    // Mode 1 does not decay here: the first step gives the full +16 and the second -16.
    EXPECT_EQ(g_ScreenOffset.y, signs[d][1] * 16) << d;
    h.step(1);
    EXPECT_EQ(g_ScreenOffset.y, signs[d][1] * -16) << d;
  }
  // Outside the known modes and directions: no offset, same length.
  AVG_StartQuake(7, 16, 16, 9);
  h.step(1);
  EXPECT_EQ(g_ScreenOffset.x, 0);
  EXPECT_EQ(g_ScreenOffset.y, 0);
  // One of the 16 steps has been taken above, so 15 remain, although the quake moves nothing.
  EXPECT_EQ(h.runUntil([] { return !AVG_IsQuake(); }, 20, "the odd quake ends"), 15);
}

TEST(SceneTransition, BlendWordsAtCounterEight) {
  struct Row {
    const char* what;
    int kind, level;
    bool copies;
    // The blend mode is in the low 16 bits and the level in the high 16. Counter 8 of 16 gives 8 x
    // 256 / 16 = 128 for a plain mix.
    uint32_t blend1;
    int zoom1;
  };
  const Row rows[] = {
      {"alpha", 1, 1, true, 10u | (128u << 16), 0},
      {"dither with the level off", 1, 0, false, 12u | (128u << 16), 0},
      {"dissolve", 21, 1, true, 13u | (128u << 16), 0},
      {"zoom in", 11, 1, false, 10u | (32u << 16), 64},
      {"zoom in, level off", 11, 0, false, 12u | (64u << 16), 64},
      {"an unknown kind", 30, 1, false, 0, 0},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    h.writeGameScript(kIdleScript);
    WriteBmp(h, "b01000.bmp", 640, 480);
    StartAtRate60(h);
    // This must come after StartAtRate60, which sets the level to 1.
    g_Settings.level = r.level;
    AVG_SetBgColor(128, 128, 128);
    AVG_LoadBg(100, 0, 0, r.kind, 0, 0, 0, 16);
    // Sprite 2 carries the copy of the old screen. The plain mix does without it when the level is
    // off.
    EXPECT_EQ(g_Sprites[2].inUse != 0, r.copies) << r.what;
    h.step(8);
    EXPECT_EQ(g_Sprites[1].blend, r.blend1) << r.what;
    if (r.zoom1) {
      EXPECT_EQ(g_Sprites[1].zoom, r.zoom1) << r.what;
    }
    // This holds for the unknown kind too: it changes nothing on the sprites but still takes its
    // full duration.
    EXPECT_EQ(AVG_IsBgTransition(), 1) << r.what;
    h.step(8);
    EXPECT_EQ(AVG_IsBgTransition(), 0) << r.what;
    EXPECT_EQ(g_Sprites[1].blend, 0u) << r.what;
    EXPECT_FALSE(DSP_IsSpriteUsed(2)) << r.what;
    EXPECT_FALSE(DSP_IsSlotUsed(1)) << r.what;
    // The setting is global and outlives the harness, so it is put back for the tests that follow.
    g_Settings.level = 1;
  }
}

TEST(SceneFade, BlackFadeTonesBackgroundAndOverlays) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteBmp(h, "b01000.bmp", 640, 480);
  StartAtRate60(h);
  AVG_SetBgColor(128, 128, 128);
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
  // Sprite 490 is in the range of the overlays and shares the background's bitmap; the fade must
  // colour it as well.
  DSP_SetBmpSprite(490, 0, 5, 1, -1);
  AVG_StartBgColor(0, 0, 0, 16);
  h.step(8);
  // Halfway from the neutral 128 to black the colour is 64.
  EXPECT_EQ(g_Sprites[1].colour[0].r, 64);
  EXPECT_EQ(g_Sprites[490].colour[0].g, 64);
  EXPECT_EQ(AVG_IsBgColorFade(), 1);
  h.step(8);
  EXPECT_EQ(AVG_IsBgColorFade(), 0);
  EXPECT_EQ(g_Scene.bgR, 0);
  EXPECT_EQ(g_Sprites[1].colour[0].b, 0);
}

TEST(SceneTint, CaptureHidesTheSceneAndTheWayBackShowsIt) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  StartAtRate60(h);
  DSP_SetBmpSprite(7, 0, 3, 1, -1);
  DSP_SetBmpSprite(8, 0, 3, 1, -1);
  DSP_SetSpriteOwnColor(8, 1);
  DSP_SetBmpSprite(9, 0, 3, 0, -1);  // hidden before: shown at the end
  // The last two arguments are the steps to the colour and the steps back. A capture of the screen
  // then stands in for the sprites, which are hidden behind it.
  AVG_StartTintEx(0, 0, 0, 16, 16);
  EXPECT_FALSE(DSP_GetSpriteVisible(7));
  EXPECT_TRUE(DSP_GetSpriteVisible(8)) << "own colour stays";
  EXPECT_EQ(g_Sprites[523].slot, 111);
  h.step(8);
  EXPECT_EQ(g_Sprites[523].colour[0].r, 64);
  h.step(8);
  // The tint stays active after its first 16 steps because the way back follows, and the scene
  // remains hidden until that is over.
  EXPECT_EQ(AVG_IsTintActive(), 1) << "the way back runs";
  EXPECT_FALSE(DSP_GetSpriteVisible(7));
  ASSERT_GE(h.runUntil([] { return !AVG_IsTintActive(); }, 20, "the way back ends"), 1);
  EXPECT_TRUE(DSP_GetSpriteVisible(7));
  EXPECT_TRUE(DSP_GetSpriteVisible(9));
  EXPECT_FALSE(DSP_IsSpriteUsed(523));
  EXPECT_FALSE(DSP_IsSlotUsed(111));
  // A capture without a way back stays frozen.
  AVG_StartTint(0, 0, 0, 1, 4);
  // Six steps are more than the four of the tint, so the capture must stay on screen after the
  // tint has stopped being active.
  h.step(6);
  EXPECT_EQ(AVG_IsTintActive(), 0);
  EXPECT_TRUE(DSP_IsSpriteUsed(523));
  EXPECT_FALSE(DSP_GetSpriteVisible(7));
}

TEST(SceneE2E, BackgroundCommandWaitsForItsTransition) {
  AdvHarness h;
  // FlagSet comes straight after the load, so the moment the flag appears shows how long the load
  // command held up the script.
  h.writeGameScript("block 0\n waitframes 0\n TimeOfDay 2\n BgLoadFull 1203, 0, 0, 1, 0, 0, 16\n FlagSet 3, 1\n"
                    "L: waitframes 1000\n goto L\n");
  WriteBmp(h, "b12003.bmp", 640, 480);
  h.start(false);
  // Rate and wait are set between the start and enterGame, so that they apply from the script's
  // first command.
  g_FrameRate = 60;
  g_Settings.wait = 1;
  h.enterGame();
  const int k = h.runUntil([] { return AVG_IsBgTransition() != 0; }, 10, "the load starts");
  ASSERT_GE(k, 0);
  std::vector<std::string> logs = h.logLines();
  EXPECT_NE(std::find(logs.begin(), logs.end(), "背景ファイルが見つかりません。[b12203.bmp]\n"), logs.end());
  const int more = h.runUntil([] { return g_EventFlags[3] != 0; }, 40, "the flag after the load");
  // 16 steps of the transition and one more until the script has set the flag.
  EXPECT_EQ(more, 17);
}

}  // namespace
