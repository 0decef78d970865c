// The ending credits on the fake clock: each kind's pictures, the phase
// boundaries of the four timelines, what each phase shows, kind 3's staff
// pictures, a start time long past, skipping a seen ending, and the
// teardown back to the title.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/inp.h"
#include "bgmlink/bgm_time.h"
#include "platform/fake/fake_control.h"
#include "tests/adv/fx_support.h"

namespace {

// Tests move the clock by hand around this base and mostly call the credits' update directly, so
// each check sees the result of one update at an exact millisecond. The base must exceed the
// largest negative start offset used below, 400000, and still fit the int32_t that the start call
// takes.
const uint32_t kBase = 50000000;  // the start call's time

class Credits : public ::testing::Test {
 protected:
  // The pictures are written before the game starts, so they are in place for the start calls that
  // load them.
  void SetUp() override {
    FxTest_CreditsPictures(h_);
    FxTest_Start(h_, "");
  }
  // The credits of kind started at kBase with t0 = kBase + t0Offset.
  void Start(int kind, int t0Offset = 0) {
    // The clock is set before the start call, so the call happens at kBase even when t0 lies
    // earlier. A negative t0Offset makes the timeline look already partly over at the first
    // update.
    FakeSetTime(kBase);
    AVG_StartEndingCredits(kind, (int32_t)(kBase + t0Offset));
  }
  // One step of the credits at kBase + ms.
  void At(int64_t ms) {
    // This runs no harness step, so input and sub-state requests are not processed here. Tests
    // that need them set the key array or read the request themselves.
    FakeSetTime((uint32_t)(kBase + ms));
    AVG_UpdateCredits();
  }
  AdvHarness h_;
};

int Grey(int s) { return g_Sprites[s].colour[0].r; }

TEST_F(Credits, EachKindLoadsItsPictures) {
  Start(3);
  EXPECT_TRUE(g_AniSlots[10].inUse);
  const SpriteEntry& a = g_Sprites[513];
  EXPECT_EQ(a.kind, DSP_KIND_ANI);
  EXPECT_EQ(a.slot, 10);
  EXPECT_EQ(a.layer, 0);
  EXPECT_EQ(a.visible, 1);
  for (int slot = 79; slot <= 99; ++slot) {
    ASSERT_TRUE(DSP_IsSlotUsed(slot)) << slot;
    EXPECT_EQ(g_BitmapSlots[slot].format, (uint32_t)IMG_FMT_B) << slot;
  }
  EXPECT_EQ(g_BitmapSlots[100].format, (uint32_t)IMG_FMT_F);
  // The seen bits are packed eight to a byte: 1210 is bit 2 of byte 151.
  EXPECT_TRUE(g_CgSeenBits[0][1210 / 8] & (1 << (1210 % 8)));
  AVG_ResetCredits();
  struct Row {
    int kind;
    int height;  // of bitmap 79
  };
  for (Row r : {Row{10, 1200}, Row{11, 1200}, Row{2, 1200}}) {
    // Slot 79 is emptied first, so the size and format read below must come from this start and
    // not from the previous kind.
    DSP_FreeSlot(79);
    Start(r.kind);
    int w = 0, hgt = 0;
    DSP_GetSlotSize(79, &w, &hgt);
    EXPECT_EQ(w, r.kind == 2 ? 320 : 640) << r.kind;
    EXPECT_EQ(g_BitmapSlots[79].format, (uint32_t)IMG_FMT_B);
  }
  // This looks at the pictures of the last kind started, so kind 2 has to stay last in the loop
  // above.
  for (int slot = 80; slot <= 88; ++slot) EXPECT_EQ(g_BitmapSlots[slot].format, (uint32_t)IMG_FMT_F) << slot;
  EXPECT_EQ(h_.boxes(), std::vector<std::string>{});
}

// Each boundary is tested one millisecond before and exactly on it, so the new phase must begin in
// the very update that reaches the offset. For kind 10, 113999 is still phase 2 and 114000 is
// phase 3.
TEST_F(Credits, PhaseBoundariesOfTheFourTimelines) {
  struct Boundary {
    int64_t at;
    int before, after;  // phase at − 1 ms and at the offset; −1: ended
  };
  struct Row {
    int kind;
    std::vector<Boundary> boundaries;
  };
  const Row rows[] = {
      {3, {{213500, 1, 2}, {377110, 2, 3}, {387110, 3, 4}, {397110, 4, -1}}},
      {10, {{1000, 1, 2}, {114000, 2, 3}, {124000, 3, -1}}},
      {11, {{1000, 1, 2}, {213000, 2, 3}, {223000, 3, -1}}},
      {2, {{377110, 1, 2}, {387110, 2, -1}}},
  };
  for (const Row& r : rows) {
    Start(r.kind);
    At(0);
    for (const Boundary& b : r.boundaries) {
      At(b.at - 1);
      ASSERT_EQ(g_CreditsState.phase, b.before) << r.kind << " at " << b.at - 1;
      EXPECT_EQ(g_CreditsActive, 1);
      EXPECT_EQ(g_CreditsKind, r.kind);
      At(b.at);
      if (b.after < 0) {
        EXPECT_EQ(g_CreditsActive, 0) << r.kind << " at " << b.at;
        EXPECT_EQ(g_CreditsKind, 0) << r.kind;
      } else {
        EXPECT_EQ(g_CreditsState.phase, b.after) << r.kind << " at " << b.at;
      }
    }
    // The teardown leaves a title request behind, and no harness step consumes it here. It is
    // cleared so that it does not carry over into the next kind.
    g_AvgSubStateRequest[AVG_SUB_TITLE] = 0;
  }
}

TEST_F(Credits, RollPhases) {
  Start(10);
  At(0);
  for (int64_t e : {0, 250, 500, 999}) {
    At(e);
    // The grey climbs by 30 a second and stops at 15: 250 ms gives 7, 500 ms gives 15, and 999 ms
    // would give 29 but is capped. The three sprites split the 480 lines into bars of 64 above and
    // below a band of 352.
    EXPECT_EQ(Grey(514), (int)std::min<int64_t>(e * 30 / 1000, 15)) << e;
    EXPECT_EQ(g_Sprites[514].kind, DSP_SHADE_FLAT);
    EXPECT_EQ(g_Sprites[514].point[0].y, 64);
    EXPECT_EQ(g_Sprites[514].h, 352);
    EXPECT_EQ(g_Sprites[515].h, 64);
    EXPECT_EQ(g_Sprites[516].point[0].y, 416);
  }
  for (int64_t e : {0, 56500, 112999}) {
    At(1000 + e);
    EXPECT_FALSE(DSP_IsSpriteUsed(514));
    EXPECT_EQ(g_Sprites[513].slot, 79);
    EXPECT_EQ(g_Sprites[513].layer, 1);
    // The 1200-line roll starts with its top at the band's lower edge, 416, and ends with its foot
    // there. Halfway, at 56500 ms, its top is at 416 - 600 = -184. The clip keeps it out of both
    // bars.
    EXPECT_EQ(g_Sprites[513].point[0].y, (int)(416 - 1200 * e / 113000)) << e;
    ASSERT_NE(g_Sprites[513].clip, nullptr);
    EXPECT_EQ(g_Sprites[513].clip->top, 64);
    EXPECT_EQ(g_Sprites[513].clip->bottom, 416);
  }
  for (int64_t e : {0, 8750, 9000, 9999}) {
    At(114000 + e);
    EXPECT_EQ(g_Sprites[513].point[0].y, 416 - 1200);
    // The cap holds full brightness, 128, for most of the phase. At 8750 ms the formula gives
    // exactly 128, at 9000 ms it gives 103 and at 9999 ms 1, so the visible fade takes only the
    // last 1250 ms.
    int64_t want = 1024 - e * 1024 / 10000;
    EXPECT_EQ(Grey(513), (int)(want > 128 ? 128 : want)) << e;
  }
}

TEST_F(Credits, DefaultTimelineSlidesAndCrossFades) {
  Start(2);
  // The phase is cut into ten slots of s = 37711 ms, and a fade fills the first eighth of a slot.
  // Since s / 8 rounds down to 4713, the level there is 127, just short of the full 128.
  const int64_t T = 377110, s = T / 10;
  struct Row {
    int64_t e;
    int under, over;  // bitmaps of sprites 515 and 516, −1 none
    int underGrey;    // −1: not checked
    int level;        // 516's blend level, −1 none
  };
  const Row rows[] = {
      {0, 80, -1, 0, -1},
      {s / 8, 80, -1, (int)(s / 8 * 1024 / s), -1},
      {s / 4, 80, -1, 128, -1},
      {s + s / 8, 80, 81, -1, (int)(s / 8 * 1024 / s)},
      {3 * s / 2, -1, 81, -1, -1},
      {9 * s + s / 8, 88, 89, -1, (int)(s / 8 * 1024 / s)},
  };
  for (const Row& r : rows) {
    At(r.e);
    if (r.under < 0) {
      EXPECT_FALSE(DSP_IsSpriteUsed(515)) << r.e;
    } else {
      EXPECT_EQ(g_Sprites[515].slot, r.under) << r.e;
      EXPECT_EQ(g_Sprites[515].point[0].x, 320);
      if (r.underGrey >= 0) {
        EXPECT_EQ(Grey(515), r.underGrey) << r.e;
      }
    }
    if (r.over < 0) {
      EXPECT_FALSE(DSP_IsSpriteUsed(516)) << r.e;
    } else {
      EXPECT_EQ(g_Sprites[516].slot, r.over) << r.e;
      EXPECT_EQ(g_Sprites[516].blend, r.level < 0 ? 0u : (uint32_t)r.level << 16 | 10) << r.e;
    }
    // The roll starts 60 lines below the 480-line screen and travels 1260 lines, ending at -720,
    // where its foot meets the screen's bottom edge.
    int64_t y = 540 - (1200 + 60) * r.e / T;
    EXPECT_EQ(g_Sprites[513].point[0].y, (int)y) << r.e;
    EXPECT_EQ(g_Sprites[513].layer, 4);
    // The backdrop grey is checked only while the roll's top is still below the screen's top. The
    // last row, with y = -609, is therefore left out.
    if (y > 0) {
      EXPECT_EQ(Grey(514), (int)std::min<int64_t>(r.e / 200, 15)) << r.e;
    }
  }
  // The end of the first phase: the roll at its foot, bitmap 88 on the right.
  At(T);
  EXPECT_EQ(g_Sprites[513].point[0].y, 480 - 1200);
  EXPECT_EQ(g_Sprites[513].layer, 1);
  EXPECT_EQ(g_Sprites[514].slot, 88);
  EXPECT_EQ(g_Sprites[514].point[0].x, 320);
  EXPECT_FALSE(DSP_IsSpriteUsed(515));
  EXPECT_FALSE(DSP_IsSpriteUsed(516));
  At(T + 9000);
  EXPECT_EQ(Grey(513), (int)(1024 - 9000 * 1024 / 10000));
  // The picture on the right and the roll darken together, both at 103 after 9000 ms.
  EXPECT_EQ(Grey(514), Grey(513));
}

// Kind 3: slot length d = T / 21 with T = 213500; within slot e the
// progress m = (E mod d) × 384 / d, the rest's m' one 168th of T later.
TEST_F(Credits, StaffPicturesEnterStandAndLeave) {
  Start(3);
  const int64_t T = 213500, d = T / 21;
  // Rounding up gives the first millisecond at which the integer progress reaches m. With d =
  // 10166, m 32 is reached at 848 ms, while 847 ms still gives 31.
  auto inSlotFor = [d](int64_t m) { return (m * d + 383) / 384; };
  auto at = [&](int e, int64_t inSlot) { At(e * d + inSlot); };
  auto expectPart = [](int s, int slot, int x, int y, int srcY, int h, uint32_t blend, const char* what) {
    const SpriteEntry& p = g_Sprites[s];
    EXPECT_EQ(p.visible, 1) << what;
    EXPECT_EQ(p.slot, slot) << what;
    EXPECT_EQ(p.point[0].x, x) << what;
    EXPECT_EQ(p.point[0].y, y) << what;
    EXPECT_EQ(p.src[0].y, srcY) << what;
    EXPECT_EQ(p.h, h) << what;
    EXPECT_EQ(p.blend, blend) << what;
  };
  At(0);
  at(0, d / 2);
  EXPECT_EQ(Grey(513), (int)(d / 2 * 128 / d)) << "the animation fades in";
  // The step count of this step (it grows after the step's work).
  EXPECT_EQ(g_Sprites[513].blend, ((uint32_t)45 | (uint32_t)(g_CreditsState.steps - 1) << 8) << 16 | 18);
  EXPECT_EQ(g_Sprites[514].visible, 0);
  // An ordinary picture (1): heading and rest enter, stand, leave as one.
  at(1, inSlotFor(0));
  // A part enters from 32 right and 32 above its place, with an offset of (64 - m)² / 128 and a
  // blend level of 4m. At m 32 that is an offset of 8 and level 128. The 100-line picture splits
  // into a heading of 28 lines and a rest of 72.
  expectPart(514, 79, 48 + 32, 160 - 32, 0, 28, 10, "heading at m 0");
  expectPart(515, 79, 48 + 32, 188 - 32, 28, 72, 10, "rest at m' 0");
  at(1, inSlotFor(32));
  expectPart(514, 79, 48 + 8, 160 - 8, 0, 28, 128u << 16 | 10, "heading at m 32");
  at(1, inSlotFor(64));
  expectPart(514, 79, 48, 160, 0, 28, 0, "heading standing");
  // The rest lags by T / 168 = 1270 ms. When the heading arrives at 1695 ms, the rest is only 425
  // ms in, so m2 is 16, its offset 18 and its level 64.
  int64_t m2 = (inSlotFor(64) - T / 168) * 384 / d;
  int64_t o2 = (64 - m2) * (64 - m2) / 128;
  expectPart(515, 79, (int)(48 + o2), (int)(188 - o2), 28, 72, (uint32_t)(4 * m2) << 16 | 10, "rest entering");
  at(1, inSlotFor(256));
  // Once both parts stand, one sprite draws all 100 lines and 515 is hidden, so the picture leaves
  // as a single piece.
  expectPart(514, 79, 48, 160, 0, 100, 0, "the whole picture leaving at m 256");
  EXPECT_EQ(g_Sprites[515].visible, 0);
  at(1, inSlotFor(320));
  expectPart(514, 79, 48 - 32, 160 + 32, 0, 100, 10, "gone at m 320");
  // 3 keeps its heading while its rest leaves; 4 shows it from the start.
  at(3, inSlotFor(320));
  // The bitmap is 78 plus the slot number, so slot 3 uses 81 and slot 4 uses 82.
  expectPart(514, 81, 48, 160, 0, 28, 0, "3's heading stays");
  expectPart(515, 81, 48 - 32, 188 + 32, 28, 72, 10, "3's rest leaves");
  at(4, inSlotFor(0));
  expectPart(514, 82, 48, 160, 0, 28, 0, "4's heading standing");
  expectPart(515, 82, 48 + 32, 188 - 32, 28, 72, 10, "4's rest enters by m");
  at(10, inSlotFor(0));
  expectPart(514, 88, 48, 160, 0, 28, 0, "10's heading standing");
  at(19, inSlotFor(32));
  expectPart(514, 97, 48, 160, 0, 28, 0, "19's heading standing");
  // Slot 20: the bars.
  at(20, d / 2);
  // Halfway through the slot the grey is 128 - 72 = 56 and each bar is 36 lines high, so the clip
  // runs from 36 to 444.
  int g = (int)(128 - d / 2 * 144 / d), b = (128 - g) / 2;
  EXPECT_EQ(Grey(513), g);
  ASSERT_NE(g_Sprites[513].clip, nullptr);
  EXPECT_EQ(g_Sprites[513].clip->top, b);
  EXPECT_EQ(g_Sprites[513].clip->bottom, 480 - b);
  EXPECT_EQ(g_Sprites[514].kind, DSP_SHADE_FLAT);
  EXPECT_EQ(g_Sprites[514].h, b);
  EXPECT_EQ(g_Sprites[515].point[0].y, 480 - b);
  // Slot 21, the few milliseconds T leaves over: the line "21".
  auto count21 = [this] {
    int n = 0;
    for (const std::string& l : h_.logLines()) n += l == "21" || l == "21\n";
    return n;
  };
  // Lines are counted as a difference because the log may already hold some. Slot 21 starts at 21
  // × 10166 = 213486, 14 ms before T, so phase 1 is still running.
  int before = count21();
  at(21, 0);
  int lines = count21() - before;
  EXPECT_EQ(lines, 1);
  // Phase 2: the roll through the letterbox; 3: its fade; 4: the mask.
  At(T + 82000);
  EXPECT_EQ(g_Sprites[513].kind, DSP_SHADE_FLAT);
  EXPECT_EQ(Grey(513), 15);
  EXPECT_EQ(g_Sprites[514].slot, 99);
  EXPECT_EQ(g_Sprites[514].point[0].y, (int)(416 - 1200 * 82000 / (377110 - T)));
  At(377110 + 5000);
  // After 5000 ms the formula gives 192, which the cap holds at 128.
  EXPECT_EQ(Grey(514), (int)(384 - 5000 * 384 / 10000 > 128 ? 128 : 384 - 5000 * 384 / 10000));
  EXPECT_EQ(g_Sprites[514].point[0].y, 416 - 1200);
  At(387110 + 625);
  EXPECT_EQ(g_Sprites[513].slot, 100);
  EXPECT_EQ(g_Sprites[513].layer, 2);
  EXPECT_EQ(g_Sprites[514].slot, 98);
  EXPECT_EQ(g_Sprites[514].layer, 3);
  EXPECT_EQ(g_Sprites[514].blend, 3u);
  EXPECT_EQ(Grey(514), 255 - 2 * 64);
}

TEST_F(Credits, AStartTimeLongPastEndsTheFirstPhaseAtOnce) {
  Start(10, -5000);
  At(0);
  EXPECT_EQ(g_CreditsState.phase, 2);
  AVG_ResetCredits();
  Start(2, -400000);
  At(0);
  EXPECT_EQ(g_CreditsActive, 0) << "both phases over: the teardown";
  // An elapsed time of 300000 lies between kind 3's first two boundaries, yet the first update
  // does not enter phase 2 but tears everything down.
  Start(3, -300000);
  At(0);
  EXPECT_EQ(g_CreditsActive, 0) << "kind 3 goes to the teardown";
  EXPECT_FALSE(g_AniSlots[10].inUse);
}

// The system variable with the kind's number marks that ending as seen. For a seen kind 10 the key
// sets phase 4, one past its last phase, and the next update tears down.
TEST_F(Credits, OnlyASeenEndingIsSkipped) {
  for (int seen : {0, 1}) {
    SAV_SetSysVar(10, seen);
    Start(10);
    At(0);
    At(2000);
    g_KeyPressed[INP_KEY_SPACE] = 1;
    At(2016);
    // The key is released by hand after one update, since no harness step clears it.
    g_KeyPressed[INP_KEY_SPACE] = 0;
    if (seen) {
      EXPECT_EQ(g_CreditsState.phase, 4);
      At(2032);
      EXPECT_EQ(g_CreditsActive, 0);
    } else {
      EXPECT_EQ(g_CreditsState.phase, 2);
      g_KeyPressed[INP_KEY_ESC] = 1;
      At(2032);
      g_KeyPressed[INP_KEY_ESC] = 0;
      EXPECT_EQ(g_CreditsState.phase, 2);
      // The step count shows that the credits kept running through both keys and were not merely
      // stuck in phase 2.
      EXPECT_GT(g_CreditsState.steps, 2);
      AVG_ResetCredits();
    }
  }
}

TEST_F(Credits, ASeenEndingEndsAtTheFirstClick) {
  SAV_SetSysVar(11, 1);
  // This test runs whole harness steps, so it starts from the harness's own clock. The title
  // request is also carried out, which is why the active sub-state is checked and not the request.
  AVG_StartEndingCredits(11, (int32_t)timeGetTime());
  h_.step(10);
  EXPECT_EQ(g_CreditsActive, 1);
  h_.click(1);
  ASSERT_GE(h_.runUntil([] { return g_CreditsActive == 0; }, 3, "the skip"), 1);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_TITLE], 1) << "the title sequence runs";
}

TEST_F(Credits, TeardownFreesEverythingAndTheTitleZeroesARunningRecord) {
  Start(3);
  At(0);
  // A single update jumps from phase 1 to the very end, so the teardown must release everything
  // without passing through the later phases.
  At(397110);
  EXPECT_EQ(g_CreditsActive, 0);
  for (int slot = 79; slot <= 100; ++slot) EXPECT_FALSE(DSP_IsSlotUsed(slot)) << slot;
  EXPECT_FALSE(g_AniSlots[10].inUse);
  for (int s = 513; s <= 516; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  CreditsState zero{};
  // Comparing the raw bytes covers the whole record, including fields added later.
  EXPECT_EQ(memcmp(&g_CreditsState, &zero, sizeof zero), 0);
  EXPECT_EQ(g_AvgSubStateRequest[AVG_SUB_TITLE], 1);
  Start(11);
  At(5000);
  ASSERT_EQ(g_CreditsActive, 1);
  // Here kind 11 is still in phase 2, so the title request itself has to zero the record.
  AVG_RequestTitle();
  EXPECT_EQ(memcmp(&g_CreditsState, &zero, sizeof zero), 0);
}

}  // namespace
