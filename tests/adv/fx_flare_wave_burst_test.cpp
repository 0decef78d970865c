// The lens flare (its pictures and discs, the sweep by the sine table on
// either side, the blink, the end), the background wave (the blend word of
// sprite 1 as the amplitude eases, the phase, the instant form, the stop)
// and the burst (its states, the spawns the generator picks, the end).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_rand.h"
#include "tests/adv/fx_support.h"

namespace {

// One disc of the flare as the tests expect it: its picture slot, colour and square size, then a
// divisor and an offset for each axis. The x is D / dDiv + E - dOff and the y is G / gDiv - gOff,
// where D and G come from the sine table and E is the side's edge.
struct Disc {
  int slot, r, g, b, size, dDiv, dOff, gDiv, gOff;
};
// In sprite order from 183. Each dOff is half the size, which centres the disc on its x, and each
// gOff is that half plus 100: a size of 200 gives 100 and 200.
const Disc kDiscs[6] = {{36, 32, 32, 64, 200, 6, 100, 18, 200}, {35, 128, 64, 128, 320, 4, 160, 12, 260},
                        {36, 16, 16, 64, 32, 5, 16, 15, 116},   {35, 64, 64, 32, 160, 8, 80, 24, 180},
                        {36, 64, 32, 32, 128, 7, 64, 21, 164},  {37, 16, 64, 16, 16, 12, 8, 36, 108}};

// GoogleTest builds a new fixture, and so a new harness, for each test. The loops inside one test
// share it, so a pass has to end its flare before the next one starts.
class FxFlare : public ::testing::Test {
 protected:
  void SetUp() override {
    FxTest_EffectPictures(h_);
    FxTest_Start(h_, "");
  }
  AdvHarness h_;
};

TEST_F(FxFlare, PicturesAndDiscs) {
  for (int chip : {0, 1}) {
    g_ChipMode = chip;
    AVG_StartFlare(0, 0, 60);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(DSP_IsSlotUsed(35 + i));
      EXPECT_EQ(g_BitmapSlots[35 + i].format, (uint32_t)IMG_FMT_B);
    }
    for (int i = 0; i < 6; ++i) {
      const SpriteEntry& e = g_Sprites[183 + i];
      ASSERT_TRUE(e.inUse) << i;
      EXPECT_EQ(e.visible, 0);
      EXPECT_EQ(e.slot, kDiscs[i].slot);
      EXPECT_EQ(e.layer, 17);
      EXPECT_EQ(e.key, 0);
      EXPECT_EQ(e.blend, 1u);
      EXPECT_EQ((int)e.colour[0].r, kDiscs[i].r);
      EXPECT_EQ((int)e.colour[0].g, kDiscs[i].g);
      EXPECT_EQ((int)e.colour[0].b, kDiscs[i].b);
      // Only chip mode 1 gives the discs a clip, keeping them to rows 32 to 384.
      if (chip) {
        ASSERT_NE(e.clip, nullptr);
        EXPECT_EQ(e.clip->top, 32);
        EXPECT_EQ(e.clip->bottom, 384);
      } else {
        EXPECT_EQ(e.clip, nullptr);
      }
    }
    AVG_StopFlare();
  }
  // The mode is a global that outlives the fixture, so it is put back for the tests that follow.
  g_ChipMode = 0;
}

TEST_F(FxFlare, SweepsBySideAndDirectionAndBlinks) {
  for (int side : {0, 1}) {
    for (int reverse : {0, 1}) {
      AVG_StartFlare(side, reverse, 60);
      for (int c = 1; c < 60; ++c) {
        AVG_UpdateFlare();
        ASSERT_EQ(g_Flare.counter, c);
        // Two steps shown, then two hidden: steps 1 and 2 show, 3 and 4 do not, 5 shows again.
        bool shown = (c - 1) % 4 < 2;
        for (int i = 0; i < 6; ++i) ASSERT_EQ(g_Sprites[183 + i].visible, shown ? 1 : 0) << c;
        // Both steps are shown ones. Step 1 tells the directions apart (b is 241 forward, 335 in
        // reverse), while at step 30 both meet at 288.
        if (c != 1 && c != 30) continue;
        int b = reverse ? 336 - c * 96 / 60 : 240 + c * 96 / 60;
        // b runs between 240 and 336, past the table's 256 entries, so each index is masked. At b
        // = 288 the left side reads entry 96 for D and 32 for G; the right side reads 160 and 96.
        int D = side ? g_SineTable[(b + 128) & 255] : g_SineTable[(b + 64) & 255];
        int G = side ? g_SineTable[(b + 64) & 255] : g_SineTable[b & 255];
        int E = side ? 640 : 0;
        for (int i = 0; i < 6; ++i) {
          const SpriteEntry& e = g_Sprites[183 + i];
          const Disc& d = kDiscs[i];
          EXPECT_EQ(e.point[0].x, D / d.dDiv + E - d.dOff) << side << reverse << " c " << c << " disc " << i;
          EXPECT_EQ(e.point[0].y, G / d.gDiv - d.gOff) << side << reverse << " c " << c << " disc " << i;
          EXPECT_EQ(e.w, d.size);
          EXPECT_EQ(e.h, d.size);
        }
      }
      // The 60th step ends it.
      for (int s = 189; s <= 202; ++s) DSP_SetPrimSprite(s, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 0, 1);
      AVG_UpdateFlare();
      EXPECT_EQ(g_Flare.on, 0);
      // The end clears sprites up to 202, not just the six discs; the rectangles put in 189 to 202
      // prove it.
      for (int s = 183; s <= 202; ++s) ASSERT_FALSE(DSP_IsSpriteUsed(s)) << s;
      for (int slot = 35; slot <= 37; ++slot) EXPECT_FALSE(DSP_IsSlotUsed(slot)) << slot;
    }
  }
}

TEST(FxFlareCommand, StartsAndContinues) {
  AdvHarness h;
  FxTest_EffectPictures(h);
  FxTest_Start(h, " Flare 1, 0, 60\n set r1, 1\n");
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 5, "204"), 0);
  EXPECT_EQ(g_Flare.on, 1);
  EXPECT_EQ(g_Flare.side, 1);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
  // The command does not hold the script, so r1 is set while most of the flare's 60 steps are
  // still to come.
  ASSERT_GE(h.runUntil([] { return g_Flare.on == 0; }, 70, "the flare's end"), 50);
}

class FxWave : public ::testing::Test {
 protected:
  void SetUp() override { FxTest_Start(h_, ""); }
  AdvHarness h_;
};

// Packs the mode in the low 16 bits, the amplitude in bits 16 to 23 and the phase in the top byte.
// Mode 18, amplitude 20 and phase 29 give 0x1D140012. A phase above 255 loses its high bits in the
// shift.
uint32_t WaveWord(int mode, int amplitude, int phase) {
  return ((uint32_t)(amplitude & 255) | (uint32_t)phase << 8) << 16 | (uint32_t)mode;
}

TEST_F(FxWave, BlendWordAsTheAmplitudeEases) {
  for (int level : {1, 0}) {
    g_Settings.level = level;
    // A running wave keeps its phase through a new start, so without this stop the second pass
    // would not begin at phase 0.
    AVG_StopBgWave();
    AVG_StartBgWave(40, 60);
    for (int k = 1; k <= 62; ++k) {
      AVG_UpdateBgWave();
      int amp = k <= 60 ? 40 * k / 60 : 40;
      EXPECT_EQ(g_BgWave.amplitude, amp) << k;
      if (k == 1 || k == 30 || k == 60) {
        // The word takes the phase before the step advances it, hence k - 1.
        EXPECT_EQ(g_Sprites[1].blend, WaveWord(level ? 18 : 17, amp, k - 1)) << k;
      }
    }
    EXPECT_EQ(AVG_IsBgWaveDone(), 1);
  }
}

TEST_F(FxWave, PhaseGrowsByTheRateAndARunningWaveKeepsIt) {
  g_FrameRate = 30;
  AVG_StartBgWave(20, 30);
  for (int k = 0; k < 5; ++k) AVG_UpdateBgWave();
  EXPECT_EQ(g_BgWave.phase, 10) << "2 a step at 30";
  AVG_StartBgWave(0, 30);
  EXPECT_EQ(g_BgWave.phase, 10);
  // The new easing begins at the amplitude reached so far, so a change of target does not make the
  // picture jump.
  EXPECT_EQ(g_BgWave.start, g_BgWave.amplitude);
  g_FrameRate = 60;
  AVG_UpdateBgWave();
  EXPECT_EQ(g_BgWave.phase, 11);
}

TEST_F(FxWave, ZeroTicksSetsTheAmplitudeAtOnce) {
  // No update is called here: the start alone has to set the amplitude and count as done.
  AVG_StartBgWave(30, 0);
  EXPECT_EQ(g_BgWave.amplitude, 30);
  EXPECT_EQ(AVG_IsBgWaveDone(), 1);
}

TEST(FxWaveCommand, WaitsForTheAmplitudeThenTheStopClearsTheWord) {
  AdvHarness h;
  FxTest_Start(h, " Wave 40, 20\n set r1, 1\n waitframes 3\n Wave 10, 0\n set r2, 1\n waitframes 2\n WaveOff\n set r3, 1\n");
  int k = h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 40, "205");
  EXPECT_GE(k, 20);
  EXPECT_LE(k, 22);
  EXPECT_EQ(g_BgWave.amplitude, 40);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[2] == 1; }, 10, "205 with 0 ticks"), 1);
  EXPECT_EQ(g_StartedFlags[205], 0) << "done at its first poll";
  EXPECT_EQ(g_BgWave.amplitude, 10);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[3] == 1; }, 6, "206"), 0);
  EXPECT_EQ(g_Sprites[1].blend, 0u);
  EXPECT_EQ(g_BgWave.on, 0);
}

class FxBurst : public ::testing::Test {
 protected:
  void SetUp() override {
    FxTest_EffectPictures(h_);
    FxTest_Start(h_, "");
  }
  AdvHarness h_;
};

TEST_F(FxBurst, FirstStepsHideTheSceneAndBlackTheScreen) {
  h_.clearTrace();
  // Cleared so that the 1 checked below can only come from the burst's first call.
  g_ResyncRequest = 0;
  EXPECT_EQ(AVG_BurstEffect(2, 5, 128), 0);
  EXPECT_EQ(h_.traceOf({"AVG_HideScene", "AVG_ShowScene"}), std::vector<std::string>{"AVG_HideScene"});
  // Each animation's picture is in the image cache.
  for (int a = 0; a < 9; ++a) {
    char name[32];
    snprintf(name, sizeof name, "e10%d%dp.bmp", a / 3, a % 3);
    bool cached = false;
    // The cache is searched by name, since the order of its entries is not part of the test.
    for (const AniImage& i : g_AniImages) cached = cached || (i.name && i.count && strcmp(i.name, name) == 0);
    EXPECT_TRUE(cached) << name;
  }
  const SpriteEntry& e = g_Sprites[183];
  EXPECT_TRUE(e.inUse);
  EXPECT_EQ(e.kind, DSP_SHADE_FLAT);
  EXPECT_EQ(e.layer, 0);
  EXPECT_EQ(e.point[0].x, 0);
  EXPECT_EQ(e.w, 640);
  EXPECT_EQ(e.h, 480);
  EXPECT_EQ((int)e.colour[0].r, 0);
  EXPECT_EQ(g_ResyncRequest, 1);
  EXPECT_EQ(g_Burst.state, 1);
  // The generator's state is copied before the call, so the draw can be predicted without using it
  // up. Rate 5 spawns when the draw divides by 5 + 2.
  uint32_t st = g_RandState;
  bool spawns = FxTest_NextRand(&st) % 7 == 0;
  AVG_BurstEffect(2, 5, 128);
  EXPECT_EQ(g_Burst.state, 2);
  // The black rectangle and the first spawn share sprite 183, so after the clearing it is in use
  // only if this step spawned.
  EXPECT_EQ(DSP_IsSpriteUsed(183), spawns) << "cleared, then perhaps a spawn";
}

TEST_F(FxBurst, SpawnsFollowTheGenerator) {
  for (int rate : {5, 0}) {
    // Starts the burst over at state 0 and slot 0; the call after it is the black step, which
    // spawns nothing.
    g_Burst = BurstState{};
    AVG_BurstEffect(2, rate, 128);
    int slot = 0, spawned = 0;
    for (int step = 0; step < 60; ++step) {
      uint32_t st = g_RandState;
      bool spawn = FxTest_NextRand(&st) % (rate + 2) == 0;
      int a = 0, r1 = 0, r2 = 0;
      if (spawn) {
        // The order of the draws matters: the animation first, then the y, then the x. A step
        // without a spawn uses up one number, a spawn four.
        a = FxTest_NextRand(&st) % 9;
        r1 = FxTest_NextRand(&st);
        r2 = FxTest_NextRand(&st);
      }
      ASSERT_EQ(AVG_BurstEffect(2, rate, 128), 0);
      // Equal states show that the step drew exactly as many numbers as predicted.
      EXPECT_EQ(g_RandState, st) << step;
      if (!spawn) continue;
      (void)a;
      const SpriteEntry& e = g_Sprites[183 + slot];
      ASSERT_TRUE(e.inUse) << step;
      EXPECT_EQ(e.kind, DSP_KIND_ANI);
      EXPECT_EQ(e.slot, slot);
      EXPECT_EQ(e.layer, 1);
      EXPECT_EQ(e.point[0].x, r2 % 640);
      EXPECT_EQ(e.point[0].y, r1 % 480);
      EXPECT_EQ(e.blend, 1u);
      // Slots go round through 0 to 99, so the sprites stay within 183 to 282.
      slot = (slot + 1) % 100;
      ++spawned;
    }
    EXPECT_EQ(g_Burst.slot, slot);
    // About one step in 7 spawns at rate 5 and one in 2 at rate 0, some 8 and 30 of the 60; the
    // bounds sit well below.
    EXPECT_GT(spawned, rate == 0 ? 15 : 2) << rate;
    EXPECT_EQ(h_.boxes(), std::vector<std::string>{});
  }
}

// The black step and one spawning step run whatever the length, so lengths of 1 and 2 both end on
// the third call.
TEST_F(FxBurst, ShortBurstsEndAfterTheirFirstSpawningStep) {
  for (int steps : {1, 2}) {
    g_Burst = BurstState{};
    EXPECT_EQ(AVG_BurstEffect(2, 5, steps), 0);
    EXPECT_EQ(AVG_BurstEffect(2, 5, steps), 0);
    EXPECT_EQ(g_Burst.state, 3);
    EXPECT_EQ(AVG_BurstEffect(2, 5, steps), 1);
  }
}

TEST(FxBurstCommand, DefaultsRunToTheEndAndLeaveNothing) {
  AdvHarness h;
  FxTest_EffectPictures(h);
  FxTest_Start(h, " set r1, 1\n Burst\n set r2, 1\n");
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 5, "the start"), 0);
  // The burst's first call falls in the step that sets r1, so this drops its AVG_HideScene and
  // leaves only the AVG_ShowScene of the end.
  h.clearTrace();
  int k = h.runUntil([] { return g_SystemScript.regs[2] == 1; }, 200, "237's end");
  EXPECT_EQ(k, 129) << "128 steps and the ending step; the next instruction a step later";
  EXPECT_EQ(h.traceOf({"AVG_HideScene", "AVG_ShowScene"}), std::vector<std::string>{"AVG_ShowScene"});
  for (int s = 183; s <= 282; ++s) ASSERT_FALSE(DSP_IsSpriteUsed(s)) << s;
  for (int slot = 0; slot < 100; ++slot) ASSERT_FALSE(g_AniSlots[slot].inUse) << slot;
  // State 0 lets a later burst begin from its first step again.
  EXPECT_EQ(g_Burst.state, 0);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

}  // namespace
