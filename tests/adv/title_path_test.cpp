// The title's path on the demo's data: logo, title movie, menu set-up and
// intro, the clicks that shorten it, the skip key, the return to the logo
// after thirty idle seconds, and the data without the movies.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

#include "game/adv/avg_sound.h"
#include "game/sound/snd.h"
#include "game/adv/mnu.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "platform/fake/fake_control.h"
#include "tests/adv/title_support.h"

namespace {

struct PathCase {
  int level;
  int movieLength;  // frames of the title AVI that opened
};

class TitlePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(TitlePath, WithoutInputRunsLogoMovieAndIntroToTheMenu) {
  TITLE_NEED_DEMO();
  const PathCase c = GetParam();
  AdvHarness h;
  TitleStart(h);
  g_Settings.level = c.level;
  int logoSoundPlaying = -1;
  int seStep = -1, seFrames = -1, grey15 = -1, aviLength = -1, bgmAt5 = -1, bgmAt9 = -1;
  bool logoScaled = false;
  std::vector<TitleLeave> path = TitleRun(h, 12, 4000, nullptr, [&](int s, int f) {
    if (g_TitleLogoSound >= 0 && seStep < 0) {
      seStep = s;
      seFrames = f;
      logoSoundPlaying = SND_SlotIsPlaying(g_TitleLogoSound);
    }
    if (s == 0) {
      const SpriteEntry& e = g_Sprites[0];
      logoScaled = e.inUse && e.mode == DSP_MODE_ZOOM && e.w == 640 && e.h == 480 && e.srcW == 320 && e.srcH == 240;
    }
    if (s == 3 && f == 15) grey15 = g_Sprites[0].colour[0].r;
    if (s == 5) {
      aviLength = DSP_GetAviLength(0);
      bgmAt5 = g_CurrentBgm;
    }
    if (s == 9) bgmAt9 = g_CurrentBgm;
  });
  ASSERT_GE(path.size(), 11u);
  // The logo's and the movie's lengths come from their files; the rest is fixed.
  int logoEnd = path[1].frames, movieEnd = path[6].frames;
  std::vector<TitleLeave> want = {{0, path[0].frames}, {1, logoEnd}, {2, 60}, {3, 60}, {4, 0}, {5, 0}, {6, movieEnd},
                                  {8, 180}, {9, 0}, {10, 60}, {11, 60}};
  EXPECT_EQ(path, want);
  // The logo: 30 frames at 15 per second; the movie: 5 seconds (steps of 16 ms).
  EXPECT_NEAR(logoEnd, 1933 / 16, 3);
  EXPECT_NEAR(movieEnd, 5000 / 16, 3);
  EXPECT_TRUE(logoScaled);
  EXPECT_EQ(seStep, 1);
  EXPECT_EQ(seFrames, 10);
  EXPECT_EQ(logoSoundPlaying, 1) << "se_000 on its sound slot";
  EXPECT_EQ(grey15, 96);
  EXPECT_EQ(aviLength, c.movieLength);
  EXPECT_EQ(bgmAt5, 2);
  EXPECT_EQ(bgmAt9, 4);
  // In CD mode: track 2 once without fade, then track 4 looping.
  EXPECT_EQ(h.callsOf("CDA_Play"), (std::vector<std::string>{"CDA_Play(2, 0, 0)", "CDA_Play(4, 0, 1)"}));
  EXPECT_EQ(g_TitleLogoMovie, -1);
  EXPECT_EQ(g_TitleLogoSound, -1);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(TitleModule, TitlePath, ::testing::Values(PathCase{1, 150}, PathCase{0, 75}),
                         [](const ::testing::TestParamInfo<PathCase>& i) {
                           return "Level" + std::to_string(i.param.level);
                         });

// In the menu the frame is the title picture wherever no button lies.
TEST(TitleModule, MenuFrameIsTheTitlePictureOutsideTheButtons) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  TitleToMenu(h);
  h.step(2);
  FakeRecordFrames(true);
  h.step(1);
  FakeRecordFrames(false);
  ASSERT_FALSE(FakeFrames().empty());
  const FakeFrame& f = FakeFrames().back();
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  const ImageF& pic = g_BitmapSlots[0].image24;
  ASSERT_EQ(pic.width, 640u);
  int differ = 0, compared = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      bool inButton = false;
      for (int a = 0; a < 4; ++a) {
        int bx = 0, by = 0;
        MNU_TitleButtonPos(a, &bx, &by);
        if (x >= bx && x < bx + 200 && y >= by && y < by + 24) inButton = true;
      }
      if (inButton) continue;
      ++compared;
      if (memcmp(&f.bgr[((size_t)y * 640 + x) * 3], &pic.pixels[((size_t)y * 640 + x) * 3], 3) != 0) ++differ;
    }
  EXPECT_EQ(differ, 0) << "of " << compared;
  for (int s = 1; s <= 3; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  // Without a save the load button shows its 0 row and has no area.
  EXPECT_EQ(g_Sprites[5].src[0].y, 96);
  EXPECT_EQ(g_Sprites[4].src[0].y, 24);
  EXPECT_EQ(INP_IsAreaEnabled(0, 1), 0);
}

// The logo's sound slot: taken at frame 10, and not at all with effects off
// or after a click before frame 10; freed with the logo.
struct LogoSoundCase {
  std::string name;
  int se;
  int clickAtFrame;  // -1 none
  bool taken;
};

class TitleLogoSound : public ::testing::TestWithParam<LogoSoundCase> {};

TEST_P(TitleLogoSound, SlotOnlyWhenPlayed) {
  TITLE_NEED_DEMO();
  const LogoSoundCase c = GetParam();
  AdvHarness h;
  TitleStart(h);
  g_Settings.se = c.se;
  bool taken = false, clicked = false;
  // Without a click the logo ends and the movie opens (step 5); a click
  // leads to the menu.
  TitleRun(h, c.clickAtFrame >= 0 ? 12 : 5, 600,
           [&](int s, int f) {
             if (s == 1 && f == c.clickAtFrame && !clicked) {
               h.click(0);
               clicked = true;
             }
           },
           [&](int, int) {
             if (g_TitleLogoSound >= 0) taken = true;
           });
  EXPECT_EQ(taken, c.taken);
  EXPECT_EQ(g_TitleLogoSound, -1);
  EXPECT_EQ(g_TitleLogoMovie, -1);
}

INSTANTIATE_TEST_SUITE_P(TitleModule, TitleLogoSound,
                         ::testing::Values(LogoSoundCase{"Played", 1, -1, true}, LogoSoundCase{"EffectsOff", 0, -1, false},
                                           LogoSoundCase{"EarlyClick", 1, 3, false}),
                         [](const ::testing::TestParamInfo<LogoSoundCase>& i) { return i.param.name; });

// A click, by the step it comes in: where lane 1 goes and whether the title
// movie opened.
struct ClickCase {
  int inStep;
  std::vector<int> then;  // the steps lane 1 takes after the click's step
  bool movieOpened;
};

class TitleClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TitleClick, ShortensThePath) {
  TITLE_NEED_DEMO();
  const ClickCase c = GetParam();
  AdvHarness h;
  TitleStart(h);
  bool clicked = false, opened = false;
  std::vector<int> steps;
  TitleRun(h, 12, 4000,
           [&](int s, int f) {
             if (s == c.inStep && f >= 3 && !clicked) {
               h.click(0);
               clicked = true;
             }
           },
           [&](int s, int) {
             if (DSP_GetAviState(0) >= 0) opened = true;
             if (clicked && (steps.empty() || steps.back() != TitleStep())) steps.push_back(TitleStep());
             (void)s;
           });
  ASSERT_TRUE(clicked);
  // The first entries: the click's step (seen one call late), then the ones it leads to.
  ASSERT_GE(steps.size(), c.then.size());
  std::vector<int> got;
  for (int s : steps)
    if (s != c.inStep && got.size() < c.then.size()) got.push_back(s);
  EXPECT_EQ(got, c.then);
  EXPECT_EQ(opened, c.movieOpened);
  EXPECT_EQ(DSP_GetAviState(0), -1) << "no movie left open";
}

INSTANTIATE_TEST_SUITE_P(TitleModule, TitleClick,
                         ::testing::Values(ClickCase{1, {4, 9}, false}, ClickCase{2, {4, 9}, false},
                                           ClickCase{3, {4, 9}, false}, ClickCase{6, {9}, true},
                                           ClickCase{10, {12}, true}),
                         [](const ::testing::TestParamInfo<ClickCase>& i) {
                           return "InStep" + std::to_string(i.param.inStep);
                         });

// Ctrl held all through: every skippable wait takes one call at its end value.
TEST(TitleModule, SkipHeldTakesEveryWaitAtItsEndInOneCall) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  // extras 3: the opening-movie button
  TitleStart(h);
  for (int i = 0; i < 3; ++i) g_SysVars[i] = 1;
  h.hold(INP_KEY_CTRL);
  std::vector<TitleLeave> path = TitleRun(h, 12, 4000);
  // Step 10 runs its one call within the set-up's call (9 goes on to 10 at once).
  std::vector<TitleLeave> tail(path.begin() + 2, path.end());
  std::vector<TitleLeave> want = {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, path[6].frames}, {8, 180}, {9, 0}, {11, 0}};
  EXPECT_EQ(tail, want);
  EXPECT_EQ(g_Sprites[0].blend, 0u) << "the picture at its end value";
  // Start: the fade-out in one call.
  TitleHover(h, 0);
  h.step(2);
  h.click(0);
  path = TitleRun(h, -1, 200);
  bool fade1 = false;
  for (const TitleLeave& l : path)
    if (l.step == 22) fade1 = l.frames == 0;
  EXPECT_TRUE(fade1);
  EXPECT_EQ(g_MainMode, 3);
}

TEST(TitleModule, SkipHeldEndsTheOpeningMovieFadeInOneCall) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  for (int i = 0; i < 3; ++i) g_SysVars[i] = 1;
  TitleToMenu(h);
  h.hold(INP_KEY_CTRL);
  TitleHover(h, 6);
  h.step(2);
  h.click(0);
  TitleRun(h, 19, 100);
  h.step(40);
  h.click(0);
  std::vector<TitleLeave> path = TitleRun(h, 12, 100);
  ASSERT_GE(path.size(), 2u);
  std::vector<TitleLeave> want = {{19, path[0].frames}, {20, 0}, {21, 0}, {9, 0}, {11, 0}};
  EXPECT_EQ(path, want);
}

// Thirty seconds in the menu without a choice, hovering all the while:
// the fade-out and the logo again; a visit to a screen restarts the count.
TEST(TitleModule, ThirtyIdleSecondsInTheMenuReturnToTheLogo) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  TitleToMenu(h);
  int k = 0, grey30 = -1;
  std::vector<TitleLeave> path = TitleRun(
      h, 1, 2100,
      [&](int, int) {
        TitleHover(h, (k++ / 20) % 4);  // the mouse moves over the buttons
      },
      [&](int s, int f) {
        if (s == 22 && f == 30) grey30 = g_Sprites[0].colour[0].r;
        if (s == 22 && f == 30) {
          for (int sp = 4; sp <= 12; ++sp) {
            if (DSP_IsSpriteUsed(sp)) {
              EXPECT_EQ(g_Sprites[sp].colour[0].r, 64) << sp;
            }
          }
        }
      });
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path[0], (TitleLeave{12, 1800}));
  EXPECT_EQ(path[1], (TitleLeave{22, 60}));
  EXPECT_EQ(path[2].step, 23);
  EXPECT_EQ(grey30, 64);
  EXPECT_EQ(g_MainMode, 1);
  EXPECT_NE(g_TitleLogoMovie, -1) << "the logo plays again";
}

TEST(TitleModule, AVisitToTheSettingsRestartsTheIdleCount) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  TitleToMenu(h);
  h.step(1000);
  TitleHover(h, 2);
  h.step(1);
  h.click(0);
  std::vector<TitleLeave> path = TitleRun(h, 14, 20);
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(path[0].step, 12);
  EXPECT_GE(path[0].frames, 1000);
  EXPECT_EQ(g_Config.open, 1);
  EXPECT_EQ(g_Config.variant, 1);
  h.runUntil([] { return g_Config.state == 3; }, 60, "the settings are open");
  h.cursor(630, 470);
  h.step(1);
  h.click(1);
  path = TitleRun(h, 12, 80);
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(path[0].step, 14) << "back from the settings";
  h.cursor(620, 20);
  path = TitleRun(h, 22, 2000);
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(path[0], (TitleLeave{12, 1800}));
}

// Without the logo and the title movies: their boxes, then the menu.
TEST(TitleModule, WithoutTheMoviesShowsTheBoxesAndReachesTheMenu) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  for (const char* f : {"mov/Fenn.apc", "mov/Title640_30.avi", "mov/Title320_15.avi"})
    ASSERT_EQ(unlink(h.path(f).c_str()), 0) << f;
  TitleRun(h, 12, 1000);
  EXPECT_GE(h.boxes().size(), 2u);
  EXPECT_EQ(TitleStep(), 12);
}

}  // namespace
