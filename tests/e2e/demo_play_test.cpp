// The demo game played from start-up to exit on the fake back end, as a
// player plays it: the logo and the title movie, the title menu, a new
// game, its messages, page marks, the backlog and the choices, the endings
// and the title again, quitting with the question answered; with the
// frames, the sound, "Sys.sav", the boxes and the log checked where the
// player would notice them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/mnu.h"
#include "game/adv/avg_scene.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_present.h"
#include "tests/e2e/demo_manifest.h"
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

// The fields of a save record that say where the script stands: the pc of
// the script context (after its block table, stack and registers), the
// script's name, the block indices and the flags.
std::string ScriptStateOfSave(const std::string& rec) {
  if (rec.size() != 5456u) return "size " + std::to_string(rec.size());
  const size_t pc = 24 + 4 * (SCR_BLOCKS + SCR_STACK + SCR_REGS);
  return rec.substr(pc, 4) + rec.substr(3324, 16 + 4 + 4 + 1024);
}

// The text of the message (text object 4), "" when none.
std::string MessageText() {
  const TextObject& t = g_TextObjects[4];
  return t.inUse && t.text ? std::string(t.text) : "";
}

// A choice takes input.
bool AtTheChoice() { return AVG_IsChoiceOpen() && AVG_IsChoiceIdle() && g_AvgSubState[AVG_SUB_GAME] == 1; }

// Run A up to the save at the second choice; the save record's bytes.
std::string RunAToTheSave(Player& p) {
  p.Begin({});
  EXPECT_EQ(g_Settings.sound, 0);

  // The logo and the title movie watched to their ends, then the menu.
  std::vector<TitleLeg> legs = p.ToMenu(false);
  EXPECT_NEAR(LegFrames(legs, 1), 1933 / 16, 3) << "the logo";
  EXPECT_NEAR(LegFrames(legs, 6), 5000 / 16, 3) << "the title movie";
  EXPECT_EQ(LegFrames(legs, 8), 180);
  p.h.step(2);
  EXPECT_EQ(p.MenuDiff(), 0) << "the menu is the title picture outside the buttons";
  EXPECT_EQ(INP_IsAreaEnabled(0, 1), 0) << "no save yet: no load button";
  p.h.step(60);
  EXPECT_EQ(p.HeardSince(p.menuMusicAt, {demoplay::kTrack04}), std::vector<int>{demoplay::kTrack04})
      << "CD track 4 in the menu";

  // A new game: the first message types over the day background.
  p.StartNewGame();
  EXPECT_EQ(std::string(g_ScriptName), "memo9999.sdt");
  EXPECT_GE(p.h.runUntil([] { return g_PendingText == 1 && g_Msg.state == AVG_MSG_TYPING; }, 3000, "text 1 typing"), 0);
  int typedAtStart = g_Msg.typed;
  p.h.step(2);
  EXPECT_GT(g_Msg.typed, typedAtStart) << "the message types";
  if (!p.ReadToText(9999, 1)) return "";
  EXPECT_EQ(UpperRowsDiff("b01000.bmp"), 0) << "rows 0-359 are the background";
  EXPECT_EQ(g_Chapter, 0);
  EXPECT_EQ(p.HeardSince(p.gameStartedAt, {demoplay::kTrack03, demoplay::kSe005}),
            (std::vector<int>{demoplay::kTrack03, demoplay::kSe005}))
      << "CD track 3, the storm in its slot";

  // Text 2 stops at its page mark, then types on.
  if (!p.ReadToText(9999, 2, true) || !p.ReadToText(9999, 2)) return "";

  // The backlog back and forth.
  if (!p.ReadToText(9999, 3)) return "";
  p.h.wheel(1);
  if (p.h.runUntil([] { return g_Msg.state == AVG_MSG_BACKLOG; }, 200, "the backlog view") < 0) return "";
  EXPECT_LT(g_Backlog.position, 0);
  p.h.wheel(-1);
  if (p.h.runUntil([] { return g_Msg.state == AVG_MSG_SHOWN && g_Backlog.position == 0; }, 200, "back to the message") < 0)
    return "";

  // Choice 1 by the mouse: up to the lantern room.
  if (!p.ReadToChoice()) return "";
  EXPECT_TRUE(play::ClickArea(p.h, 0, 16));
  EXPECT_EQ(p.Listen(20, {demoplay::kSe998}), std::vector<int>{demoplay::kSe998}) << "the choice's sound";
  if (p.Read([] { return std::string(g_ScriptName) == "memo0101.sdt"; }, 2000, "chapter 1") < 0) return "";

  // Saved at the second choice from the in-game menu, into the empty row 0.
  // (The harness's pace over chapter 1, the busiest scene, is printed for
  // the record: steps per second of real time beside the game's 60.)
  const auto wallFrom = std::chrono::steady_clock::now();
  const uint32_t clockFrom = FakeTime();
  if (!p.ReadToChoice()) return "";
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallFrom).count();
  printf("[ pace     ] chapter 1: %.0f steps in %.2f s, %.0f steps per second (real time: 60)\n",
         (FakeTime() - clockFrom) / 16.0, wall, (FakeTime() - clockFrom) / 16.0 / wall);
  if (!p.OpenGameMenu() || !p.SaveToEmptySlot(0) || !p.CloseGameMenu()) return "";
  std::string save = p.File("save_00.sav");
  EXPECT_EQ(save.size(), 5456u);
  EXPECT_EQ(play::U32(save, 0), 1u) << "format word";
  EXPECT_EQ(play::U32(save, 4), 1u) << "chapter";
  EXPECT_EQ(save.substr(3324, 13), std::string("memo0101.sdt\0", 13));
  EXPECT_EQ(play::U32(save, 3348 + 4 * 10), 1u) << "flag 10";
  return save;
}

void RunA(Player& p) {
  std::string save = RunAToTheSave(p);
  ASSERT_FALSE(save.empty());
  const std::string savedMessage = MessageText();
  ASSERT_FALSE(savedMessage.empty());

  // Choice 2 by a digit key: the lamp kept.
  ASSERT_TRUE(AtTheChoice());
  play::TypeDigit(p.h, 1);
  EXPECT_EQ(p.Listen(20, {demoplay::kSe998}), std::vector<int>{demoplay::kSe998}) << "the choice's sound";
  ASSERT_TRUE(p.ReadToText(101, 21));
  g_EventFlags[10] = 0;  // the load must bring the flags back
  play::ForgetSound();
  const uint32_t loadAt = FakeTime();

  // Loaded after its question: the message, the flags, the music and the
  // looping effect are back.
  ASSERT_TRUE(p.OpenGameMenu());
  ASSERT_TRUE(p.LoadSlot(0, false));
  ASSERT_GE(p.h.runUntil(AtTheChoice, 300, "the saved choice"), 0);
  EXPECT_EQ(std::string(g_ScriptName), "memo0101.sdt");
  EXPECT_EQ(g_EventFlags[10], 1);
  EXPECT_EQ(MessageText(), savedMessage) << "the message is back";
  p.h.step(60);
  EXPECT_EQ(p.HeardSince(loadAt, {demoplay::kTrack05, demoplay::kSe005}),
            (std::vector<int>{demoplay::kTrack05, demoplay::kSe005}))
      << "CD track 5 and the storm again";

  // The other item: out to the boat (ending B), then the title.
  play::TypeDigit(p.h, 2);
  ASSERT_TRUE(p.ReadToText(101, 20));
  ASSERT_TRUE(p.ReadToTitle());
  EXPECT_EQ(p.creditsKinds, std::vector<int>{3}) << "ending B's staff credits, through their teardown";

  // "Sys.sav": the texts passed are read, the ending's variable and replay flag.
  std::string sys = p.File("Sys.sav");
  ASSERT_EQ(sys.size(), 643540u);
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(demoplay::TextReadInSysFile(sys, 9999, n)) << n;
  for (int n : {11, 12, 13, 14, 15, 16, 17, 19}) EXPECT_TRUE(demoplay::TextReadInSysFile(sys, 101, n)) << n;
  EXPECT_FALSE(demoplay::TextReadInSysFile(sys, 102, 1));
  EXPECT_EQ(demoplay::SysVarInSysFile(sys, 1), 1) << "ending B";
  EXPECT_EQ(demoplay::SceneFlagInSysFile(sys, 5), 1);
  EXPECT_EQ(demoplay::SysVarInSysFile(sys, 0), 0) << "ending A was left before its end";

  // The title again, with the gallery and load buttons.
  p.ToMenu(true);
  p.h.step(2);
  EXPECT_GE(MNU_CountExtras(), 1);
  EXPECT_EQ(INP_IsAreaEnabled(0, 4), 1) << "the gallery button";
  EXPECT_EQ(INP_IsAreaEnabled(0, 1), 1) << "the load button";
  EXPECT_EQ(p.MenuDiff(), 0);

  // Settings from the title, then a load from the title.
  ASSERT_TRUE(p.SettingsFaces(true));
  ASSERT_GE(p.h.runUntil([] { return g_TitleSteps[1].step == 12; }, 300, "the menu again"), 0);
  ASSERT_TRUE(p.LoadSlot(0, true));
  ASSERT_GE(p.h.runUntil(AtTheChoice, 300, "the saved choice"), 0);
  EXPECT_EQ(std::string(g_ScriptName), "memo0101.sdt");

  // Settings from the game.
  ASSERT_TRUE(p.OpenGameMenu());
  ASSERT_TRUE(p.SettingsFaces(false));
  ASSERT_TRUE(p.CloseGameMenu());

  // The window closed, answered Yes.
  EXPECT_EQ(p.QuitAnsweredYes(), 0);
  ASSERT_GE(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes().back().caption, "終了");
  p.ExpectNoStrayBoxOrMissingFile();
  std::set<std::string> opened = p.ExpectOpenedFilesInManifest();
  for (const char* f : {"mov/fenn.apc", "mov/title640_30.avi", "grp.pak:t0002.bmp", "sdt/memo9999.sdt",
                        "sdt/memo0101.sdt", "grp.pak:b01000.bmp", "pak/ueb.pak:se_998.wav", "fnt/font24.fd0",
                        "fnt/font24.fd1", "fnt/font24.fd2", "grp.pak:p0100.bmp", "grp.pak:p0200.bmp",
                        "grp.pak:p0111c.bmp", "grp.pak:p0101c.bmp"})
    EXPECT_EQ(opened.count(f), 1u) << f;
}

TEST(DemoPlay, RunAWithDefaultSettings) {
  DEMOPLAY_NEED_DEMO();
  Player p;
  RunA(p);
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
// Returns the save made at the second choice.
std::string RunB(Player& p, std::vector<uint64_t>* hashes) {
  p.Begin(kFastest);
  EXPECT_EQ(g_Settings.sound, 1);
  if (hashes) {
    s_Hashes = hashes;
    s_NextBlit = PLT_SetBlitEntry(HashingBlit);
  }
  std::string save;
  [&] {
    // Ctrl held through the title: its fixed waits and its movies keep their lengths.
    play::HoldCtrl(p.h, true);
    std::vector<TitleLeg> legs = p.ToMenu(false);
    EXPECT_NEAR(LegFrames(legs, 1), 1933 / 16, 3) << "the logo";
    EXPECT_NEAR(LegFrames(legs, 6), 5000 / 16, 3) << "the title movie";
    EXPECT_EQ(LegFrames(legs, 8), 180);
    play::HoldCtrl(p.h, false);
    p.h.step(2);
    EXPECT_EQ(p.MenuDiff(), 0);
    EXPECT_EQ(p.HeardSince(p.menuMusicAt, {demoplay::kBgm004}), std::vector<int>{demoplay::kBgm004})
        << "BGM 4 streamed";
    // The title's settings at face 3 (it has no cell there), left as they are.
    ASSERT_TRUE(p.SettingsFaces(true, {}));
    ASSERT_GE(p.h.runUntil([] { return g_TitleSteps[1].step == 12; }, 300, "the menu again"), 0);

    // Durations scaled by the wait setting are none; the music's fades and
    // the skippable waits keep their lengths; messages show whole at once.
    EXPECT_EQ(AVG_FramesScaledByWait(60), 0);
    EXPECT_EQ(AVG_FramesScaledByWait(-1), 0);
    EXPECT_EQ(AVG_Frames(60), 60);
    EXPECT_EQ(AVG_FramesSkippable(60), 60);
    p.StartNewGame();
    ASSERT_GE(p.h.runUntil([] { return g_PendingText == 1 && g_Msg.state != AVG_MSG_HIDDEN; }, 3000, "text 1"), 0);
    EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN) << "no typing";
    EXPECT_EQ(g_Msg.typed, g_Msg.total);
    EXPECT_EQ(UpperRowsDiff("b01000.bmp"), 0);
    p.h.step(60);
    EXPECT_EQ(p.HeardSince(p.gameStartedAt, {demoplay::kBgm003, demoplay::kSe005}),
              (std::vector<int>{demoplay::kBgm003, demoplay::kSe005}))
        << "BGM 3 streamed, the storm in its slot";

    // The same path as run A to the second choice, saved there.
    ASSERT_TRUE(p.ReadToChoice());
    ASSERT_TRUE(play::ClickArea(p.h, 0, 16));
    ASSERT_GE(p.Read([] { return std::string(g_ScriptName) == "memo0101.sdt"; }, 2000, "chapter 1"), 0);
    // The quake keeps its 40 steps (it is not scaled by the wait setting).
    int quakeSteps = 0;
    ASSERT_GE(p.Read(
                  [&] {
                    quakeSteps += AVG_IsQuake() ? 1 : 0;
                    return AtTheChoice();
                  },
                  12000, "the second choice"),
              0);
    EXPECT_NEAR(quakeSteps, 40, 1);
    ASSERT_TRUE(p.OpenGameMenu());
    ASSERT_TRUE(p.SaveToEmptySlot(0));
    save = p.File("save_00.sav");
    ASSERT_TRUE(p.SettingsFaces(false));
    ASSERT_TRUE(p.CloseGameMenu());

    // Out to the boat, the title; a second game by the fire (chapter 2);
    // quit from the title.
    play::TypeDigit(p.h, 2);
    ASSERT_TRUE(p.ReadToTitle());
    p.ToMenu(true);
    p.h.step(2);
    p.StartNewGame();
    ASSERT_TRUE(p.ReadToChoice());
    ASSERT_TRUE(play::ClickArea(p.h, 0, 17));
    ASSERT_GE(p.Read([] { return std::string(g_ScriptName) == "memo0102.sdt"; }, 2000, "chapter 2"), 0);
    ASSERT_TRUE(p.ReadToChoice());
    play::TypeDigit(p.h, 1);
    ASSERT_TRUE(p.ReadToTitle());
    p.ToMenu(true);
    p.h.step(2);
    EXPECT_EQ(p.QuitAnsweredYes([&] { p.ClickTitleButton(3); }), 0);
  }();
  if (hashes) PLT_SetBlitEntry(s_NextBlit);
  s_Hashes = nullptr;
  p.ExpectNoStrayBoxOrMissingFile();
  p.ExpectOpenedFilesInManifest();
  return save;
}

TEST(DemoPlay, RunBWithTheFastestSettings) {
  DEMOPLAY_NEED_DEMO();
  // Run A's save at the same message, in a process of its own.
  std::string saveA = demoplay::InChild([](std::string* out) {
    Player a;
    *out = RunAToTheSave(a);
  });
  Player p;
  std::string saveB = RunB(p, nullptr);
  EXPECT_EQ(ScriptStateOfSave(saveB), ScriptStateOfSave(saveA)) << "script, blocks, pc and flags as run A saved them";
  std::string sys = p.File("Sys.sav");
  ASSERT_EQ(sys.size(), 643540u);
  EXPECT_EQ(demoplay::SysVarInSysFile(sys, 1), 1) << "ending B";
  EXPECT_EQ(demoplay::SceneFlagInSysFile(sys, 5), 1);
  EXPECT_EQ(demoplay::SysVarInSysFile(sys, 2), 1) << "ending C";
  EXPECT_EQ(demoplay::SceneFlagInSysFile(sys, 0), 1);
}

// Two runs of B give the same frames and the same files (the save's time aside).
TEST(DemoPlay, RunBTwiceGivesTheSameFramesAndFiles) {
  DEMOPLAY_NEED_DEMO();
  auto run = [](std::string* out) {
    Player p;
    std::vector<uint64_t> hashes;
    std::string save = RunB(p, &hashes);
    if (save.size() > 24) save.replace(8, 16, 16, '\0');
    *out = std::to_string(hashes.size()) + "\n";
    for (uint64_t h : hashes) *out += std::to_string(h) + "\n";
    *out += p.File("Sys.sav") + save;
  };
  std::string first = demoplay::InChild(run), second = demoplay::InChild(run);
  ASSERT_GT(first.size(), 643540u + 5456u);
  EXPECT_TRUE(first == second) << "the runs differ";
  size_t lines = (size_t)atoi(first.c_str());
  EXPECT_GT(lines, 500u) << "frames presented";
}

// ---- the idle screen ------------------------------------------------------------

void IdleRun(Player& p) {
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

TEST(DemoPlay, IdleScreenBlendsItsPicturesAndStaysIdle) {
  DEMOPLAY_NEED_DEMO();
  Player p;
  IdleRun(p);
}

// ---- a title run on an 8-bit desktop ----------------------------------------------

void EightBitTitleRun(Player& p) {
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

TEST(DemoPlay, TitleOnAnEightBitDesktop) {
  DEMOPLAY_NEED_DEMO();
  Player p;
  EightBitTitleRun(p);
}

}  // namespace
