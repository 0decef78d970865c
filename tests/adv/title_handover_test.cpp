// The title's hand-overs: the opening movie from the extras button, and a
// scene replay and the title it returns to.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

#include "game/adv/avg_sound.h"
#include "game/adv/avg_movie.h"
#include "game/adv/mnu.h"
#include "game/adv/mnu_extras.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "game/sound/snd.h"
#include "game/sound/snd_stream.h"
#include "tests/adv/title_support.h"

namespace {

// "Sys.sav" with the first n persistent variables set.
void WriteSysWithExtras(AdvHarness& h, int n) {
  std::string f(SAV_FILE_BYTES, '\0');
  for (int i = 0; i < n; ++i) f[SAV_OFFSET_VARS + 4 * i] = 1;
  h.writeFile("Sys.sav", f);
}

TEST(TitleModule, OpeningMovieFromTheExtrasButton) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  WriteSysWithExtras(h, 3);
  TitleStart(h);
  ASSERT_EQ(MNU_CountExtras(), 3);
  TitleToMenu(h);
  h.step(1);
  EXPECT_TRUE(DSP_GetSpriteVisible(10)) << "the opening-movie button";
  EXPECT_FALSE(DSP_GetSpriteVisible(11)) << "no music-room button";
  TitleHover(h, 6);
  h.step(2);
  h.click(0);
  std::vector<TitleLeave> path = TitleRun(h, 19, 200);
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path[1], (TitleLeave{22, 60}));
  EXPECT_EQ(path[2], (TitleLeave{23, 0}));
  EXPECT_EQ(path[3], (TitleLeave{18, 0}));
  EXPECT_EQ(DSP_GetAviState(0), 1);
  EXPECT_EQ(DSP_GetAviLength(0), 300) << "the 30-frame file, 10 s";
  int w = 0, hh = 0;
  DSP_GetSlotSize(0, &w, &hh);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(hh, 352);
  int x = -1, y = -1;
  DSP_GetSpritePos(0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 64);
  EXPECT_TRUE(g_SoundStream.loaded) << "ueb\\Yukimori.ueb on the stream";
  EXPECT_EQ(SND_StreamIsPlaying(), 1);
  // A click fades music and picture over one second.
  h.step(30);
  h.click(0);
  int volume30 = -1, grey30 = -1;
  path = TitleRun(h, 12, 300, nullptr, [&](int s, int f) {
    if (s == 20 && f == 30) {
      volume30 = g_SoundStream.volume;
      grey30 = g_Sprites[0].colour[0].r;
    }
  });
  ASSERT_GE(path.size(), 4u);
  EXPECT_EQ(path[0].step, 19);
  EXPECT_EQ(path[1], (TitleLeave{20, 60}));
  EXPECT_EQ(path[2], (TitleLeave{21, 0}));
  EXPECT_EQ(path[3], (TitleLeave{9, 0}));
  EXPECT_EQ(volume30, 128);
  EXPECT_EQ(grey30, 64);
  EXPECT_EQ(g_SoundStream.loaded, 0) << "stream released";
  EXPECT_EQ(g_CurrentBgm, 4) << "the menu's set-up again";
}

TEST(TitleModule, OpeningMovieTakesTheSmallFileWithoutEffects) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  WriteSysWithExtras(h, 3);
  TitleStart(h);
  g_Settings.level = 0;
  TitleToMenu(h);
  g_TitleResult = MNU_RESULT_OPENING;
  MNU_SetNextStep(1, 22);
  TitleRun(h, 19, 200);
  EXPECT_EQ(DSP_GetAviLength(0), 150) << "the 15-frame file";
  int w = 0, hh = 0;
  DSP_GetSlotSize(0, &w, &hh);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(hh, 352);
}

// A replay chosen on the replay screen: mode 3 with its script; its GoTitle
// brings the title straight back to the replay screen.
TEST(TitleModule, SceneReplayHandOverAndReturn) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  h.writeScript("memo9001.sdt", "block 0\n waitframes 0\n waitframes 2\n GoTitle\n halt\n");
  TitleToMenu(h);
  g_TitleResult = MNU_RESULT_REPLAY;
  g_TitleReplayScene = 1;
  MNU_SetNextStep(1, 22);
  INP_SetAreaGroup(3);
  TitleRun(h, -1, 200);
  EXPECT_EQ(g_MainMode, 3);
  EXPECT_STREQ(g_ScriptName, "memo9001.sdt");
  EXPECT_EQ(g_TextBlock * 1000 + g_TextRow, 9001);
  EXPECT_EQ(g_SceneReplayMode, 1);
  EXPECT_EQ(INP_GetAreaGroup(), 0);
  g_Settings.wait = 0;
  h.runUntil([] { return g_MainMode == 1; }, 100, "GoTitle leaves for the title");
  std::vector<TitleLeave> path = TitleRun(h, 16, 10);
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(path[0].step, 0) << "from 0 straight to the set-up and 16";
  EXPECT_EQ(g_SceneReplayMode, 0);
  EXPECT_EQ(g_Replay.capture, 0) << "the replay screen opened without its capture";
  EXPECT_EQ(INP_GetAreaGroup(), 1);
  EXPECT_EQ(g_TitleLogoMovie, -1) << "no logo";
  EXPECT_TRUE(DSP_IsSlotUsed(10));
  EXPECT_TRUE(DSP_IsSpriteUsed(20));
  EXPECT_FALSE(DSP_GetSpriteVisible(20));
  for (int s : {0, 4, 5, 6, 7}) EXPECT_FALSE(DSP_GetSpriteVisible(s)) << s;
  // Closed by a cancel: back in the menu.
  h.runUntil([] { return g_Replay.state == 4; }, 200, "the replay screen lists");
  h.cursor(620, 20);
  h.click(1);
  path = TitleRun(h, 12, 300);
  ASSERT_GE(path.size(), 1u);
  EXPECT_EQ(path.back().step, 16);
  EXPECT_EQ(INP_GetAreaGroup(), 0);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// A game left for the title during its opening movie: the title forgets the
// movie's records, so the next game's first scene step leaves the stream alone.
TEST(TitleModule, EnteringForgetsTheGamesMovieRecords) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  h.writeGameScript("block 0\n waitframes 0\nL: waitframes 1000\n goto L\n");
  TitleStart(h);
  h.enterGame();
  h.step(3);
  AVG_PlayOpeningMovie();
  AVG_LoadOverlayAnime(2, 2, "Fenn.apc", 1, 7, 0);
  h.step(5);
  ASSERT_EQ(AVG_IsOpeningMovieDone(), 0);
  DSP_ClearAll();  // as the title sequence does
  g_MainMode = 1;
  h.step(1);
  EXPECT_EQ(g_Movies[0].inUse, 0);
  EXPECT_EQ(g_Overlays[2].inUse, 0);
  EXPECT_EQ(g_SceneHidden, 0);
  EXPECT_EQ(AVG_IsOpeningMovieDone(), 1);
}

}  // namespace
