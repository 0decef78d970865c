// The script wait timer by kind, wait setting and skipping, with its
// command; falling lines: the scatter, the lines drawn each step at both
// effect levels, their clip, fall and restart, the easing of the count
// and the stop.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/sav_game.h"
#include "game/adv/sav_snapshot.h"
#include "game/display/dsp.h"
#include "game/adv/avg_scene.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/inp.h"
#include "game/shell/sys_rand.h"
#include "tests/adv/fx_support.h"

namespace {

// Polls until the timer reports done; the polls it took.
int PollsToDone() {
  int polls = 0;
  // The cap turns a timer that never finishes into a wrong count instead of a hang. The poll that
  // reports done is counted too, so the smallest result is 1.
  while (polls < 10000) {
    ++polls;
    if (AVG_IsWaitDone()) break;
  }
  return polls;
}

TEST(FxWait, StepsByKindWaitAndSkipping) {
  struct Row {
    int kind, plain, skipping;
  };
  // With a wait setting of 2 and a length of 60, kind 0 is scaled to 120 polls and skipping drops
  // it to nothing; kind 1 ignores the setting and runs a third, 20, when skipping; -1 ignores the
  // setting but can be skipped; 2 and 7 are changed by neither.
  const Row rows[] = {{0, 120, 0}, {1, 60, 20}, {-1, 60, 0}, {2, 60, 60}, {7, 60, 60}};
  AdvHarness h;
  FxSettings s;
  s.wait = 2;
  FxTest_Start(h, "", s);
  for (const Row& r : rows) {
    for (int skipping : {0, 1}) {
      g_SkipKeyHeld = skipping;
      AVG_StartWait(r.kind, 60);
      int want = skipping ? r.skipping : r.plain;
      // A wait of no length still needs one poll to report that it is done.
      EXPECT_EQ(PollsToDone(), want > 0 ? want : 1) << r.kind << " skipping " << skipping;
      // Reporting done also ends the wait, so a second poll answers 0.
      EXPECT_EQ(AVG_IsWaitDone(), 0) << "once";
    }
  }
  g_ChipMode = 1;
  g_SkipKeyHeld = 1;
  // Kind -1 took a single poll with the skip key held in the table above; chip mode gives it its
  // full 60 again.
  AVG_StartWait(-1, 60);
  EXPECT_EQ(PollsToDone(), 60) << "not skippable in chip mode";
  g_ChipMode = 0;
  g_SkipKeyHeld = 0;
}

// 207 (60) started in step k: the next instruction runs in step k + 60,
// whatever the wait setting; with skip held, in step k + 1.
TEST(FxWait, WaitCommandTakesSixtyStepsOrOneWhileSkipping) {
  struct Row {
    int wait;
    bool skip;
    int steps;
  };
  for (Row r : {Row{1, false, 60}, Row{2, false, 60}, Row{1, true, 1}}) {
    AdvHarness h;
    FxSettings s;
    s.wait = r.wait;
    FxTest_Start(h, " waitframes 3\n set r1, 1\n Wait 60\n set r2, 1\n", s);
    if (r.skip) h.hold(INP_KEY_CTRL);  // held before the wait starts
    ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 10, "the start"), 1);
    // Read after the step that ran both the set and the start of the wait: a normal wait is still
    // marked as started, while a skipped one carries no mark by the end of that step.
    EXPECT_EQ(g_StartedFlags[207], r.skip ? 0 : 1);
    int k = h.runUntil([] { return g_SystemScript.regs[2] == 1; }, 200, "the next instruction");
    EXPECT_EQ(k, r.steps) << "wait " << r.wait << " skip " << r.skip;
  }
}

class FxRain : public ::testing::Test {
 protected:
  void SetUp() override {
    FxTest_Start(h_, "");
    // Three different channel values, so that swapped channels would show in the line colours.
    g_Scene.fadeR = 200;
    g_Scene.fadeG = 100;
    g_Scene.fadeB = 50;
  }
  AdvHarness h_;
};

TEST_F(FxRain, StartScattersTheTwoHundredFromTheGenerator) {
  // The model draws from a copy of the state taken before the start, and so must see the same
  // numbers as the game.
  uint32_t st = g_RandState;
  AVG_StartRain(0, 10, 100, 50);
  for (int i = 0; i < AVG_RAIN_MAX; ++i) {
    // Each particle draws x and then y, and swapping the two would change every later position. x
    // falls in 40 to 719 and y in -1999 to 0, and all 200 are scattered although only 50 are
    // shown.
    int x = 40 + FxTest_NextRand(&st) % 680;
    int y = -(FxTest_NextRand(&st) % 2000);
    ASSERT_EQ(g_Rain.x[i], x) << i;
    ASSERT_EQ(g_Rain.y[i], y) << i;
  }
  // Equal states mean the start drew exactly two numbers per particle, 400 in all.
  EXPECT_EQ(g_RandState, st);
  EXPECT_EQ(g_Rain.count, 50);
  EXPECT_EQ(g_Rain.targetCount, 50);
  EXPECT_EQ(g_Rain.wind, 10);
  EXPECT_EQ(g_Rain.speed, 100);
}

TEST_F(FxRain, LinesOfEachStepAtBothLevels) {
  struct Row {
    int level;
    int c0[3], c1[3];
    int blend, dxPerLen, dyPerLen;
  };
  // At level 1 the lines blend from black to half the fade colour, 200, 100, 50 giving 100, 50,
  // 25. At level 0 they are drawn without blending and at half the length.
  const Row rows[] = {{1, {0, 0, 0}, {100, 50, 25}, 1, 4, 8}, {0, {255, 171, 85}, {255, 199, 99}, 0, 2, 4}};
  for (const Row& r : rows) {
    g_Settings.level = r.level;
    AVG_StartRain(0, 10, 100, 50);
    // Fills the sprites of particles 50 to 199 (183 + 50 = 233, 183 + 199 = 382), so the update
    // has to free them and not merely leave them unset.
    for (int s = 233; s <= 382; ++s) DSP_SetPrimSprite(s, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 0, 1);
    // A line is drawn at the position its particle had before the step, and the update then moves
    // the particle, so the old positions are kept for comparison.
    int x0[AVG_RAIN_MAX], y0[AVG_RAIN_MAX];
    for (int i = 0; i < AVG_RAIN_MAX; ++i) x0[i] = g_Rain.x[i], y0[i] = g_Rain.y[i];
    AVG_UpdateRain();
    for (int i : {0, 17, 49}) {
      const SpriteEntry& e = g_Sprites[183 + i];
      ASSERT_TRUE(e.inUse) << i;
      EXPECT_EQ(e.kind, DSP_SHADE_GOURAUD);
      EXPECT_EQ(e.mode, DSP_SHAPE_LINE);
      EXPECT_EQ(e.layer, 17);
      EXPECT_EQ(e.ownColour, 1);
      EXPECT_EQ(e.blend, (uint32_t)r.blend);
      // Particle 17 has length 100 x 49 / 800 = 6, so at level 1 its line ends at x - 2 + 1 and y
      // + 47. The divisions drop their remainders, and their order matters to the result.
      int len = 100 * (i % 64 + 32) / 800;
      EXPECT_EQ(e.point[0].x, x0[i]) << i;
      EXPECT_EQ(e.point[0].y, y0[i]) << i;
      EXPECT_EQ(e.point[1].x, x0[i] - r.dxPerLen * 10 * len / 100 + 1) << i;
      EXPECT_EQ(e.point[1].y, y0[i] + r.dyPerLen * len - 1) << i;
      EXPECT_EQ((int)e.colour[0].r, r.c0[0]);
      EXPECT_EQ((int)e.colour[0].g, r.c0[1]);
      EXPECT_EQ((int)e.colour[0].b, r.c0[2]);
      EXPECT_EQ((int)e.colour[1].r, r.c1[0]);
      EXPECT_EQ((int)e.colour[1].g, r.c1[1]);
      EXPECT_EQ((int)e.colour[1].b, r.c1[2]);
    }
    for (int s = 233; s <= 382; ++s) ASSERT_FALSE(DSP_IsSpriteUsed(s)) << s;
  }
}

TEST_F(FxRain, ClippedToTheStageInChipModeElseTheSceneClip) {
  AVG_SetSceneClip(0, 64, 640, 352);
  AVG_StartRain(0, 0, 100, 10);
  AVG_UpdateRain();
  ASSERT_NE(g_Sprites[183].clip, nullptr);
  EXPECT_EQ(g_Sprites[183].clip->left, g_Scene.clipX);
  EXPECT_EQ(g_Sprites[183].clip->top, g_Scene.clipY);
  EXPECT_EQ(g_Sprites[183].clip->right, g_Scene.clipX + g_Scene.clipW);
  EXPECT_EQ(g_Sprites[183].clip->bottom, g_Scene.clipY + g_Scene.clipH);
  g_ChipMode = 1;
  AVG_UpdateRain();
  g_ChipMode = 0;
  EXPECT_EQ(g_Sprites[183].clip->left, 0);
  // The stage runs from row 32 to row 384, whatever scene clip was set above.
  EXPECT_EQ(g_Sprites[183].clip->top, 32);
  EXPECT_EQ(g_Sprites[183].clip->right, 640);
  EXPECT_EQ(g_Sprites[183].clip->bottom, 384);
}

// s = speed × (i mod 64 + 32), fall = (s × 30 / rate) / 800, len = s / 800;
// a particle moves by fall × wind / 100 left and 2 × fall down.
TEST_F(FxRain, FallAndLengthByParticleAndRate) {
  struct Row {
    int rate, i, fall, len;
  };
  // Particle 63 has s = 100 x 95 = 9500: at rate 60 it falls 4750 / 800 = 5, at rate 30 9500 / 800
  // = 11, and its length is 11 at both. Particle 64 starts the cycle again with the values of
  // particle 0.
  const Row rows[] = {{60, 0, 2, 4},  {60, 63, 5, 11}, {60, 64, 2, 4},  {60, 199, 2, 4},
                      {30, 0, 4, 4},  {30, 63, 11, 11}, {30, 64, 4, 4}, {30, 199, 4, 4}};
  for (const Row& r : rows) {
    g_FrameRate = r.rate;
    AVG_StartRain(0, 50, 100, 200);
    // Replaces the random scatter with one known position, so the movement can be read off
    // directly.
    for (int i = 0; i < AVG_RAIN_MAX; ++i) g_Rain.x[i] = 300, g_Rain.y[i] = 100;
    AVG_UpdateRain();
    EXPECT_EQ(g_Rain.y[r.i], 100 + 2 * r.fall) << r.rate << " " << r.i;
    EXPECT_EQ(g_Rain.x[r.i], 300 - r.fall * 50 / 100) << r.rate << " " << r.i;
    // Only the fall depends on the rate. The line's end is still measured from y = 100, where the
    // particle stood before it moved.
    EXPECT_EQ(g_Sprites[183 + r.i].point[1].y, 100 + 8 * r.len - 1) << r.rate << " " << r.i;
  }
  g_FrameRate = 60;
}

TEST_F(FxRain, AParticleBelowTheScreenRestartsAboveIt) {
  AVG_StartRain(0, 10, 100, 1);
  g_Rain.y[0] = 479;  // falls by 4 to 483
  // Copied after the scatter, since the restart takes the next number from the same generator.
  uint32_t st = g_RandState;
  AVG_UpdateRain();
  int x = 20 + FxTest_NextRand(&st) % (60 + 640);
  EXPECT_EQ(g_Rain.x[0], x);
  // Particle 0 has length 4, so it restarts at -64, twice the 32 rows its line covers. Only x is
  // drawn at random.
  EXPECT_EQ(g_Rain.y[0], -16 * 4);
  g_Rain.y[0] = 476;  // to 480: not below
  AVG_UpdateRain();
  EXPECT_EQ(g_Rain.y[0], 480);
}

TEST_F(FxRain, ModeOneShowsNothingUntilTheSetters) {
  AVG_StartRain(1, 10, 100, 50);
  EXPECT_EQ(g_Rain.on, 1);
  EXPECT_EQ(g_Rain.count, 0);
  EXPECT_EQ(g_Rain.targetCount, 0);
  EXPECT_EQ(g_Rain.x[0], 0) << "the particles are not scattered";
  AVG_SetRainWind(10);
  AVG_SetRainSpeed(100);
  AVG_SetRainCount(50);
  AVG_UpdateRain();
  // One step eases the count from 0 to 4, which lights sprites 183 to 186 and leaves 187 free.
  EXPECT_EQ(g_Rain.count, 4);
  EXPECT_TRUE(DSP_IsSpriteUsed(186));
  EXPECT_FALSE(DSP_IsSpriteUsed(187));
}

TEST_F(FxRain, TheCountEasesByTheTextSpeedAndJumpsWhenSkippingReadText) {
  AVG_StartRain(0, 10, 100, 0);
  AVG_SetRainCount(50);
  AVG_SetRainWind(30);
  for (int k = 1; k <= 3; ++k) {
    AVG_UpdateRain();
    EXPECT_EQ(g_Rain.count, 4 * k) << "4 per step at text speed 1";
  }
  // Wind eases at the same pace as the count: 10 + 3 x 4 = 22, still short of 30.
  EXPECT_EQ(g_Rain.wind, 22);
  g_Settings.scene_replay = 1;  // every text counts as read
  g_SkipRead = 1;
  // With a text pending that counts as read and skipping on, the next update goes straight to both
  // targets instead of adding 4.
  g_PendingText = 1;
  AVG_UpdateRain();
  EXPECT_EQ(g_Rain.count, 50);
  EXPECT_EQ(g_Rain.wind, 30);
  g_SkipRead = 0;
  g_Settings.scene_replay = 0;
}

TEST(FxRainCommand, StopThinsTheLinesMovesOnWhenStoppedAndTurnsOff) {
  AdvHarness h;
  FxTest_Start(h, " RainStart 0, 10, 100, 50\n waitframes 5\n RainStop\n set r1, 1\n");
  // Sprite 232 is the last of the 50 lines, 183 + 49.
  ASSERT_GE(h.runUntil([] { return g_Rain.count == 50 && DSP_IsSpriteUsed(232); }, 5, "the rain"), 0);
  ASSERT_GE(h.runUntil([] { return g_StartedFlags[203] != 0; }, 20, "203"), 1);
  int last = g_Rain.count;
  int k = h.runUntil(
      [&last] {
        EXPECT_LE(g_Rain.count, last);
        last = g_Rain.count;
        return g_SystemScript.regs[1] == 1;
      },
      40, "the stop");
  // Going from 50 to 0 by 4 takes 13 steps; the bound is 12 because the step that set the started
  // flag is not part of k and may already have thinned the lines.
  EXPECT_GE(k, 12) << "50 lines thin out at 4 a step";
  EXPECT_EQ(g_Rain.on, 0);
  EXPECT_EQ(AVG_IsRainStopped(), 1);
  for (int s = 183; s <= 382; ++s) ASSERT_FALSE(DSP_IsSpriteUsed(s)) << s;
}

}  // namespace

namespace {

TEST(FxSnapshot, EffectFieldsAndTheirRestore) {
  AdvHarness h;
  FxTest_Start(h, "");
  AVG_StartRain(0, 10, 100, 50);
  AVG_SetRainWind(-30);
  AVG_SetRainSpeed(150);
  AVG_SetRainCount(120);
  AVG_StartBgWave(40, 60);
  SceneSnapshot snap;
  // A fill that none of the saved values has, so a write outside the seven words at 788 to 815
  // would show.
  memset(&snap, 0xEE, sizeof snap);
  AVG_SaveEffectState(&snap);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&snap);
  int32_t words[7];
  memcpy(words, b + 788, sizeof words);
  // The words are rain on, mode, wind, speed and count, then wave on and amplitude. The rain
  // values are the targets from the setters: no update has run, so the current count is still 50
  // while 120 is saved.
  EXPECT_EQ(std::vector<int32_t>(words, words + 7), (std::vector<int32_t>{1, 0, -30, 150, 120, 1, 40}));
  EXPECT_EQ(b[787], 0xEE) << "the fields before are untouched";
  EXPECT_EQ(b[816], 0xEE) << "the fields after are untouched";
  // Clears the live effects, so the values checked below can only come from the snapshot.
  AVG_ResetEffects();
  snap.particleCount = 1000;  // from a file: more than the 200 lines
  AVG_RestoreEffectState(&snap);
  EXPECT_EQ(g_Rain.on, 1);
  EXPECT_EQ(g_Rain.count, 200);
  EXPECT_EQ(g_Rain.wind, -30);
  EXPECT_EQ(g_BgWave.amplitude, 40);
  // The restored wave is at its full amplitude and does not build up again.
  EXPECT_EQ(AVG_IsBgWaveDone(), 1);
  // The lower bound: a negative count becomes 0.
  snap.particleCount = -5;
  AVG_RestoreEffectState(&snap);
  EXPECT_EQ(g_Rain.count, 0);
}

// A saved game's scene: the record's bytes carry the rain and the wave, and
// its load starts them again (the wave at its amplitude at once).
TEST(FxSnapshot, ASavedSceneRestartsTheRainAndTheWave) {
  AdvHarness h;
  FxTest_Start(h, "");
  AVG_StartRain(0, 10, 100, 50);
  AVG_SetRainWind(-30);
  AVG_StartBgWave(40, 60);
  SceneSnapshot saved;
  AVG_SaveSceneState(&saved);
  std::vector<uint8_t> bytes(SAV_SNAPSHOT_BYTES, 0);
  // Goes through the record's bytes instead of reusing the struct, so the packing and unpacking of
  // these fields are tested as well.
  SAV_PutSnapshot(&saved, bytes.data());
  AVG_ResetEffects();
  SceneSnapshot loaded;
  SAV_GetSnapshot(&loaded, bytes.data());
  AVG_LoadSceneState(loaded, 1);
  EXPECT_EQ(g_Rain.on, 1);
  EXPECT_EQ(g_Rain.mode, 0);
  EXPECT_EQ(g_Rain.targetWind, -30);
  EXPECT_EQ(g_Rain.targetSpeed, 100);
  EXPECT_EQ(g_Rain.targetCount, 50);
  EXPECT_EQ(g_BgWave.on, 1);
  EXPECT_EQ(g_BgWave.amplitude, 40);
}

}  // namespace
