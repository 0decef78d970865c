// Script values the effects and credits must survive: particle counts
// outside 0..200, huge winds and speeds, a burst rate or kind near the
// 32-bit limit, a roll taller than the 32-bit arithmetic allows, a phase of
// length 0, the clock across its wraps, missing credit pictures.
#include <gtest/gtest.h>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/display/dsp.h"
#include "platform/fake/fake_control.h"
#include "tests/adv/fx_support.h"

namespace {

TEST(FxBadInput, RainValuesOutsideTheirRange) {
  struct Row {
    int wind, speed, count;
    int wantCount;
  };
  const Row rows[] = {{10, 100, 201, 200},     {10, 100, 1000, 200},   {10, 100, -1, 0},
                      {1 << 29, 100, 50, 50},  {-(1 << 29), 100, 50, 50}, {10, 1 << 24, 50, 50},
                      {INT_MAX, INT_MAX, INT_MAX, 200}, {INT_MIN, INT_MIN, INT_MIN, 0}};
  for (const Row& r : rows) {
    AdvHarness h;
    FxTest_Start(h, "");
    // The sprites on either side of the effect's range stay as they are.
    DSP_SetPrimSprite(182, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 3, 1);
    DSP_SetPrimSprite(383, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 3, 1);
    AVG_StartRain(0, r.wind, r.speed, r.count);
    EXPECT_EQ(g_Rain.count, r.wantCount) << r.count;
    for (int k = 0; k < 30; ++k) AVG_UpdateRain();
    AVG_SetRainCount(r.count);
    AVG_SetRainWind(r.wind);
    AVG_SetRainSpeed(r.speed);
    EXPECT_EQ(g_Rain.targetCount, r.wantCount);
    for (int k = 0; k < 30; ++k) AVG_UpdateRain();
    EXPECT_GE(g_Rain.count, 0);
    EXPECT_LE(g_Rain.count, 200);
    EXPECT_TRUE(DSP_IsSpriteUsed(182)) << r.count;
    EXPECT_TRUE(DSP_IsSpriteUsed(383)) << r.count;
    EXPECT_EQ(g_Sprites[182].kind, DSP_SHADE_FLAT);
    EXPECT_EQ(g_Sprites[383].kind, DSP_SHADE_FLAT);
  }
}

TEST(FxBadInput, BurstRateAndKindNearTheLimit) {
  struct Row {
    int kind, rate;
  };
  for (Row r : {Row{INT_MAX, 5}, Row{2, INT_MAX}, Row{INT_MAX, INT_MAX}, Row{-1, -7}, Row{INT_MIN, INT_MIN}}) {
    AdvHarness h;
    FxTest_Start(h, "");
    int calls = 0;
    while (!AVG_BurstEffect(r.kind, r.rate, 40) && calls < 100) ++calls;
    EXPECT_EQ(calls, 40) << r.kind << " " << r.rate;
    for (int s = 183; s <= 282; ++s) ASSERT_FALSE(DSP_IsSpriteUsed(s)) << s;
  }
}

// A roll 12000 rows tall over kind 11's 212-second phase: its y follows
// the 64-bit product h × E / T.
TEST(FxBadInput, ATallRollClimbsSmoothly) {
  AdvHarness h;
  FxTest_CreditsPictures(h, 12000);
  FxTest_Start(h, "");
  const uint32_t base = 70000000;
  FakeSetTime(base);
  AVG_StartEndingCredits(11, (int32_t)base);
  int last = 1 << 30;
  for (int64_t e = 0; e < 212000; e += 1000) {
    FakeSetTime((uint32_t)(base + 1000 + e));
    AVG_UpdateCredits();
    int y = g_Sprites[513].point[0].y;
    int64_t want = 416 - (int64_t)12000 * e / 212000;
    // Sprite positions are 16-bit: compare where they hold it.
    if (want >= -32768) {
      EXPECT_EQ(y, (int)want) << e;
    }
    EXPECT_LE(y, last) << "never jumps back" << e;
    last = y;
  }
}

// A t0 exactly 1000 ms before the start makes kind 10's first phase 0 ms
// long: it ends at once and draws nothing.
TEST(FxBadInput, AFirstPhaseOfLengthZeroEndsAtOnce) {
  AdvHarness h;
  FxTest_CreditsPictures(h);
  FxTest_Start(h, "");
  FakeSetTime(5000000);
  AVG_StartEndingCredits(10, 5000000 - 1000);
  AVG_UpdateCredits();
  EXPECT_EQ(g_CreditsState.phase, 2);
  EXPECT_FALSE(DSP_IsSpriteUsed(514));
  EXPECT_FALSE(DSP_IsSpriteUsed(515));
}

// The clock across 2^31 and 2^32: the phases end at their offsets.
TEST(FxBadInput, TheClockAcrossItsWraps) {
  for (uint64_t wrap : {(uint64_t)1 << 31, (uint64_t)1 << 32}) {
    AdvHarness h;
    FxTest_CreditsPictures(h);
    FxTest_Start(h, "");
    uint32_t start = (uint32_t)(wrap - 500);
    FakeSetTime(start);
    AVG_StartEndingCredits(10, (int32_t)start);
    FakeSetTime(start + 999);
    AVG_UpdateCredits();
    EXPECT_EQ(g_CreditsState.phase, 1) << wrap;
    EXPECT_EQ(g_Sprites[514].colour[0].r, 15) << "E × 30 / T across the wrap";
    FakeSetTime(start + 1000);
    AVG_UpdateCredits();
    EXPECT_EQ(g_CreditsState.phase, 2) << wrap;
    FakeSetTime(start + 1000 + 56500);
    AVG_UpdateCredits();
    EXPECT_EQ(g_Sprites[513].point[0].y, 416 - 600) << wrap;
    FakeSetTime(start + 124000);
    AVG_UpdateCredits();
    EXPECT_EQ(g_CreditsActive, 0) << wrap;
  }
}

// Without the credits' pictures the loader reports each, and the credits
// still end on time.
TEST(FxBadInput, MissingCreditPicturesGiveTheLoadersBoxes) {
  AdvHarness h;
  FxTest_Start(h, "");
  FakeSetTime(9000000);
  size_t before = h.boxes().size();
  AVG_StartEndingCredits(10, 9000000);
  EXPECT_EQ(h.boxes().size() - before, 1u);
  before = h.boxes().size();
  for (uint32_t t = 0; t <= 124000; t += 4000) {
    FakeSetTime(9000000 + t);
    AVG_UpdateCredits();
  }
  EXPECT_EQ(g_CreditsActive, 0);
  EXPECT_EQ(h.boxes().size(), before) << "no box while running";
  AVG_StartEndingCredits(3, 9000000);
  EXPECT_GE(h.boxes().size() - before, 20u);
}

}  // namespace
