// A player of the demo game on the adventure harness: the real start-up
// through the title in a fresh folder linked to the demo's data, the
// settings put into the store first, on the scripted clock with the sound
// recorded as the clock moves; clicks through the messages, the choices,
// the title's buttons, and the checks each run makes at its milestones.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/adv_harness.h"
#include "tests/support/adv_play.h"

namespace demoplay {

// The held notes of the demo's sounds (demo/manifest.tsv), in Hz.
enum : int {
  kSe001 = 1040, kSe002 = 1080, kSe005 = 1200, kSe997 = 1400, kSe998 = 1440, kSe999 = 1480,
  kTrack02 = 470, kTrack03 = 480, kTrack04 = 490, kTrack05 = 500, kTrack07 = 520,
  kBgm002 = 220, kBgm003 = 230, kBgm004 = 240, kBgm005 = 250, kBgm007 = 270,
};

bool HaveDemo();
#define DEMOPLAY_NEED_DEMO() \
  if (!demoplay::HaveDemo()) GTEST_SKIP() << "no demo data (build the `demo` target)"

// Stored settings by name ("sound", "level", ...), written into the store
// before the game starts.
using Settings = std::map<std::string, int>;

// One step lane 1 of the title left, with the frames it stayed.
struct TitleLeg {
  int step, frames;
};

class Player {
 public:
  Player();
  AdvHarness h;

  // The data linked, the settings stored, the sound recorded, the game
  // started (start-up and the first step: the title begins).
  void Begin(const Settings& settings);

  // ---- the title ----
  // Steps until the title menu takes input (lane 1 in step 12), clicking
  // through the logo and the intro when click is set; returns the legs.
  std::vector<TitleLeg> ToMenu(bool click, int bound = 4000);
  // The frame equals the title picture t0002.bmp outside the shown buttons
  // (0 when it does; else the pixels that differ).
  int MenuDiff();
  // A click on title button area (0 start, 1 load, 2 settings, 3 quit,
  // 4-7 extras), the cursor on it one step before.
  void ClickTitleButton(int area);
  // Start pressed: steps until the game runs (main mode 3).
  void StartNewGame();

  // ---- the story ----
  // Steps, the reader clicking the picture (every other step) once a
  // message has waited in the open window for 3 steps or nothing has moved
  // for 90,
  // until pred holds; fails at the bound with where the game stands.
  int Read(const std::function<bool()>& pred, int bound, const std::string& what);
  // (Each gives false after its failure.)
  // Reads on until text n of the scenario is shown whole (or stops at a
  // page mark with page set).
  bool ReadToText(int scenario, int n, bool page = false);
  // Reads on until a choice takes input.
  bool ReadToChoice(int bound = 12000);
  // Reads on until the title runs again (through the credits, when the
  // ending has them: their kinds go to creditsKinds).
  bool ReadToTitle(int bound = 20000);

  // ---- the in-game menu and the screens ----
  // A right click in the picture: steps until the in-game menu is open.
  bool OpenGameMenu();
  // The menu's back button: steps until it has closed.
  bool CloseGameMenu();
  // From the open in-game menu: the save list, an empty row saved at
  // once, back to the menu.
  bool SaveToEmptySlot(int slot);
  // The load list (from the title's load button, or from the open in-game
  // menu), the row, its question answered Yes: steps until the loaded game
  // runs.
  bool LoadSlot(int slot, bool fromTitle);
  // The settings screen (from the title's button, or from the open in-game
  // menu): the faces chosen in turn (the screen has cells for 0 to 2), then
  // back.
  bool SettingsFaces(bool fromTitle, const std::vector<int>& faces = {0, 1, 2});

  // ---- sound ----
  // The held notes among pitches heard in the coming steps.
  std::vector<int> Listen(int steps, const std::vector<int>& pitches);
  // The held notes among pitches heard from the clock reading from to now
  // (each sound's note is its first second: listen from its start).
  std::vector<int> HeardSince(uint32_t from, const std::vector<int>& pitches);
  std::vector<int> creditsKinds;
  uint32_t menuMusicAt = 0;  // the clock when the title's menu set-up (lane 1 step 9) began
  uint32_t gameStartedAt = 0;  // the clock when the last new game began (the sound recorded from there)

  // ---- leaving ----
  // The quit asked for by ask (the window closed when none), its question
  // answered Yes; the message loop runs to its end on the scripted clock.
  // Returns its exit code (99 when it had not ended 20 s later).
  int QuitAnsweredYes(const std::function<void()>& ask = nullptr);

  // Boxes beyond the ones the run expected, log lines of missing files.
  void ExpectNoStrayBoxOrMissingFile();
  // Every data file the game opened is one of the manifest's (or an archive
  // of its members, a file the game writes, or what the music library and
  // the help command open); returns the manifest paths opened.
  // (also kept in opened).
  std::set<std::string> ExpectOpenedFilesInManifest();
  std::set<std::string> opened;
  size_t boxesExpected = 0;

  // Bytes of a file of the run's folder.
  std::string File(const std::string& name) { return play::FileBytes(h, name); }
};

// A path as the manifest writes it: "/" between names, letters folded,
// "ARCHIVE:member" for a member.
std::string ManifestForm(const std::string& gamePath);

// "Sys.sav": the read bit of text n of a scenario (9999, 101, 102, ...).
bool TextReadInSysFile(const std::string& sys, int scenario, int n);
int32_t SysVarInSysFile(const std::string& sys, int i);
int SceneFlagInSysFile(const std::string& sys, int i);

// Runs fn in a child process and returns what it wrote to out; a failure in
// the child is reported (its count) in the parent.
std::string InChild(const std::function<void(std::string* out)>& fn);

}  // namespace demoplay

namespace demoplay {

// The pitch (Hz) of the held note a sound of the manifest opens with (its
// format's last word, "1040Hz"); 0 when the path is not a sound of it.
int ManifestPitch(const std::string& manifestPath);

}  // namespace demoplay
