// The demo game played from start-up to exit on the fake back end, as a
// player plays it: the logo and the title movie, the title menu, a new
// game, its messages, page marks, the backlog and the choices, the endings
// and the title again, quitting with the question answered; with the
// frames, the sound, "Sys.sav", the boxes and the log checked where the
// player would notice them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/mnu.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_present.h"
#include "tests/e2e/demo_play.h"

namespace {

using demoplay::Player;
using demoplay::TitleLeg;

// The frames lane 1 of the title stayed in step s (the first time); -1 never.
int LegFrames(const std::vector<TitleLeg>& legs, int s) {
  for (const TitleLeg& l : legs)
    if (l.step == s) return l.frames;
  return -1;
}

// Rows 0 to 359 of the frame against a background picture.
int UpperRowsDiff(const char* picture) {
  return play::RegionDiff(play::LoadPicture(picture), {0, 0, 640, 360});
}

// ---- run A: default settings --------------------------------------------------

TEST(DemoPlay, RunAWithDefaultSettings) {
  DEMOPLAY_NEED_DEMO();
  Player p;
  p.Begin({});
  ASSERT_EQ(g_Settings.sound, 0);

  // The logo and the title movie watched to their ends, then the menu.
  std::vector<TitleLeg> legs = p.ToMenu(false);
  EXPECT_NEAR(LegFrames(legs, 1), 1933 / 16, 3) << "the logo";
  EXPECT_NEAR(LegFrames(legs, 6), 5000 / 16, 3) << "the title movie";
  EXPECT_EQ(LegFrames(legs, 8), 180);
  p.h.step(2);
  EXPECT_EQ(p.MenuDiff(), 0) << "the menu is the title picture outside the buttons";
  EXPECT_EQ(INP_IsAreaEnabled(0, 1), 0) << "no save yet: no load button";

  // A new game: the first message over the day background.
  p.StartNewGame();
  EXPECT_EQ(std::string(g_ScriptName), "memo9999.sdt");
  ASSERT_GE(p.h.runUntil([] { return g_PendingText == 1 && g_Msg.state == AVG_MSG_TYPING; }, 3000, "text 1 typing"), 0);
  int typedAtStart = g_Msg.typed;
  p.h.step(2);
  EXPECT_GT(g_Msg.typed, typedAtStart) << "the message types";
  ASSERT_TRUE(p.ReadToText(9999, 1));
  EXPECT_EQ(UpperRowsDiff("b01000.bmp"), 0) << "rows 0-359 are the background";
  EXPECT_EQ(g_Chapter, 0);

  // Text 2 stops at its page mark, then types on.
  ASSERT_TRUE(p.ReadToText(9999, 2, true));
  ASSERT_TRUE(p.ReadToText(9999, 2));

  // The backlog back and forth.
  ASSERT_TRUE(p.ReadToText(9999, 3));
  p.h.wheel(1);
  ASSERT_GE(p.h.runUntil([] { return g_Msg.state == AVG_MSG_BACKLOG; }, 200, "the backlog view"), 0);
  EXPECT_LT(g_Backlog.position, 0);
  p.h.wheel(-1);
  ASSERT_GE(p.h.runUntil([] { return g_Msg.state == AVG_MSG_SHOWN && g_Backlog.position == 0; }, 200, "back to the message"), 0);

  // Choice 1 by the mouse: up to the lantern room.
  ASSERT_TRUE(p.ReadToChoice());
  ASSERT_TRUE(play::ClickArea(p.h, 0, 16));
  std::vector<int> heard = p.Listen(20, {demoplay::kSe998});
  EXPECT_EQ(heard, std::vector<int>{demoplay::kSe998}) << "the choice's sound";
  p.Read([] { return std::string(g_ScriptName) == "memo0101.sdt"; }, 2000, "chapter 1");

  // Choice 2 by a digit key: the lamp kept (ending A).
  ASSERT_TRUE(p.ReadToChoice());
  play::TypeDigit(p.h, 1);
  heard = p.Listen(20, {demoplay::kSe998});
  EXPECT_EQ(heard, std::vector<int>{demoplay::kSe998}) << "the choice's sound";
  ASSERT_TRUE(p.ReadToTitle());

  // "Sys.sav": the texts passed are read, the ending's variable and replay flag.
  std::string sys = p.File("Sys.sav");
  ASSERT_EQ(sys.size(), 643540u);
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(demoplay::TextReadInSysFile(sys, 9999, n)) << n;
  for (int n : {11, 12, 13, 14, 15, 16, 17, 19}) EXPECT_TRUE(demoplay::TextReadInSysFile(sys, 101, n)) << n;
  EXPECT_FALSE(demoplay::TextReadInSysFile(sys, 102, 1));
  EXPECT_EQ(demoplay::SysVarInSysFile(sys, 0), 1);
  EXPECT_EQ(demoplay::SceneFlagInSysFile(sys, 4), 1);
  EXPECT_EQ(demoplay::SysVarInSysFile(sys, 1), 0);

  // The title again, with the first extras button.
  p.ToMenu(true);
  p.h.step(2);
  EXPECT_EQ(MNU_CountExtras(), 1);
  EXPECT_EQ(INP_IsAreaEnabled(0, 4), 1) << "the gallery button";
  EXPECT_EQ(INP_IsAreaEnabled(0, 5), 0);
  EXPECT_EQ(p.MenuDiff(), 0);

  // Quit from the title, answered Yes.
  EXPECT_EQ(p.QuitAnsweredYes([&] { p.ClickTitleButton(3); }), 0);
  ASSERT_GE(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes().back().caption, "終了");
  p.ExpectNoStrayBoxOrMissingFile();
  std::set<std::string> opened = p.ExpectOpenedFilesInManifest();
  for (const char* f : {"mov/fenn.apc", "mov/title640_30.avi", "grp.pak:t0002.bmp", "sdt/memo9999.sdt",
                        "sdt/memo0101.sdt", "grp.pak:b01000.bmp", "pak/ueb.pak:se_998.wav",
                        "fnt/font24.fd0"})
    EXPECT_EQ(opened.count(f), 1u) << f;
}

// ---- run B: the fastest settings ---------------------------------------------

const demoplay::Settings kFastest = {{"sound", 1}, {"level", 0}, {"wait", 0}, {"msg_wait", 0}, {"win_eff", 0}, {"msg_font", 3}};

// The hashes of the presented frames, through the present's entry.
std::vector<uint64_t>* s_Hashes;
PltBlitFn s_NextBlit;
int HashingBlit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy) {
  if (s_Hashes) s_Hashes->push_back(play::FrameHash());
  return s_NextBlit(window, x, y, w, h, source, sx, sy);
}

// Run B's path; the presented frames' hashes go to hashes when given.
void RunB(Player& p, std::vector<uint64_t>* hashes) {
  p.Begin(kFastest);
  ASSERT_EQ(g_Settings.sound, 1);
  if (hashes) {
    s_Hashes = hashes;
    s_NextBlit = PLT_SetBlitEntry(HashingBlit);
  }
  // Ctrl held through the title: its fixed waits and its movies keep their lengths.
  play::HoldCtrl(p.h, true);
  std::vector<TitleLeg> legs = p.ToMenu(false);
  EXPECT_NEAR(LegFrames(legs, 1), 1933 / 16, 3) << "the logo";
  EXPECT_NEAR(LegFrames(legs, 6), 5000 / 16, 3) << "the title movie";
  EXPECT_EQ(LegFrames(legs, 8), 180);
  play::HoldCtrl(p.h, false);
  p.h.step(2);
  EXPECT_EQ(p.MenuDiff(), 0);
  EXPECT_EQ(p.Listen(20, {demoplay::kBgm004}), std::vector<int>{demoplay::kBgm004}) << "BGM 4 streamed";

  // Durations scaled by the wait setting are none; the music's fades and the
  // skippable waits keep their lengths; messages show whole at once.
  EXPECT_EQ(AVG_FramesScaledByWait(60), 0);
  EXPECT_EQ(AVG_FramesScaledByWait(-1), 0);
  EXPECT_EQ(AVG_Frames(60), 60);
  EXPECT_EQ(AVG_FramesSkippable(60), 60);
  p.StartNewGame();
  ASSERT_GE(p.h.runUntil([] { return g_PendingText == 1 && g_Msg.state != AVG_MSG_HIDDEN; }, 3000, "text 1"), 0);
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN) << "no typing";
  EXPECT_EQ(g_Msg.typed, g_Msg.total);
  EXPECT_EQ(UpperRowsDiff("b01000.bmp"), 0);
  EXPECT_EQ(p.Listen(20, {demoplay::kBgm003, demoplay::kSe005}),
            (std::vector<int>{demoplay::kBgm003, demoplay::kSe005}))
      << "BGM 3 streamed, the storm in its slot";

  ASSERT_TRUE(p.ReadToChoice());
  ASSERT_TRUE(play::ClickArea(p.h, 0, 17));  // by the fire: chapter 2
  ASSERT_GE(p.Read([] { return std::string(g_ScriptName) == "memo0102.sdt"; }, 2000, "chapter 2"), 0);
  ASSERT_TRUE(p.ReadToChoice());
  play::TypeDigit(p.h, 1);
  ASSERT_TRUE(p.ReadToTitle());
  ASSERT_EQ(p.ToMenu(true).empty(), false);
  p.h.step(2);
  EXPECT_EQ(p.QuitAnsweredYes([&] { p.ClickTitleButton(3); }), 0);
  if (hashes) PLT_SetBlitEntry(s_NextBlit);
  s_Hashes = nullptr;
  p.ExpectNoStrayBoxOrMissingFile();
  p.ExpectOpenedFilesInManifest();
}

TEST(DemoPlay, RunBWithTheFastestSettings) {
  DEMOPLAY_NEED_DEMO();
  Player p;
  RunB(p, nullptr);
  std::string sys = p.File("Sys.sav");
  ASSERT_EQ(sys.size(), 643540u);
  EXPECT_EQ(demoplay::SysVarInSysFile(sys, 2), 1) << "ending C";
  EXPECT_EQ(demoplay::SceneFlagInSysFile(sys, 0), 1);
}

// Two runs of B give the same frames and the same files.
TEST(DemoPlay, RunBTwiceGivesTheSameFramesAndFiles) {
  DEMOPLAY_NEED_DEMO();
  auto run = [](std::string* out) {
    Player p;
    std::vector<uint64_t> hashes;
    RunB(p, &hashes);
    *out = std::to_string(hashes.size()) + "\n";
    for (uint64_t h : hashes) *out += std::to_string(h) + "\n";
    *out += p.File("Sys.sav");
  };
  std::string first = demoplay::InChild(run), second = demoplay::InChild(run);
  ASSERT_GT(first.size(), 643540u);
  EXPECT_TRUE(first == second) << "the runs differ";
  size_t lines = (size_t)atoi(first.c_str());
  EXPECT_GT(lines, 500u) << "frames presented";
}

// ---- the idle screen ------------------------------------------------------------

TEST(DemoPlay, IdleScreenBlendsItsPicturesAndStaysIdle) {
  DEMOPLAY_NEED_DEMO();
  Player p;
  p.Begin({});
  g_MainMode = 0;
  p.h.step(3);
  uint64_t first = play::FrameHash();
  std::vector<uint64_t> seen;
  for (int i = 0; i < 1000; ++i) {
    p.h.step(1);
    if (i % 100 == 0) seen.push_back(play::FrameHash());
  }
  EXPECT_EQ(g_MainMode, 0);
  EXPECT_EQ(g_IdleSteps[0].step, 2) << "still idle";
  int changed = 0;
  for (uint64_t h : seen) changed += h != first;
  EXPECT_GE(changed, 5) << "the pictures blend and move";
  p.ExpectNoStrayBoxOrMissingFile();
  p.ExpectOpenedFilesInManifest();
}

// ---- a title run on an 8-bit desktop ----------------------------------------------

TEST(DemoPlay, TitleOnAnEightBitDesktop) {
  DEMOPLAY_NEED_DEMO();
  Player p;
  FakeSetDesktop(640, 480, 8);
  p.Begin({});
  p.boxesExpected = FakeBoxes().size();
  std::vector<TitleLeg> legs = p.ToMenu(false);
  EXPECT_GE(LegFrames(legs, 6), 100) << "the title movie played";
  p.h.step(2);
  EXPECT_EQ(g_SurfaceDepth, 8);
  EXPECT_EQ(p.MenuDiff(), 0) << "composed as on any desktop";
  EXPECT_EQ(p.QuitAnsweredYes([&] { p.ClickTitleButton(3); }), 0);
  p.ExpectNoStrayBoxOrMissingFile();
  p.ExpectOpenedFilesInManifest();
}

}  // namespace
