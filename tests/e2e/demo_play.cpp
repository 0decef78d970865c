/*
 * Plays the demo game for the end-to-end tests: input goes in through the harness, and the game's
 * own globals tell when a screen is ready for the next input. Begin comes first, since it prepares
 * the folder, the stored settings, the clock and the sound recording before the game starts;
 * QuitAnsweredYes comes last, since it ends in SYS_Cleanup. Between them a run goes from ToMenu to
 * StartNewGame to the Read functions, with the menu and screen functions used where the game
 * stands idle. Waits are bounded in steps, and a negative result from the harness means the
 * awaited state never came. The remaining functions compare opened files with the manifest, decode
 * bytes of "Sys.sav" and run a whole game in a child process.
 */
#include "tests/e2e/demo_play.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/mnu.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_box.h"
#include "platform/plt_clock.h"
#include "platform/plt_file.h"
#include "platform/plt_registry.h"
#include "platform/plt_text.h"
#include "platform/plt_window.h"
#include "tests/e2e/demo_manifest.h"

namespace demoplay {

// Two files stand for the whole data set, so a folder that holds both but lacks others counts as
// present, and the run itself then meets the gaps.
bool HaveDemo() {
  struct stat st;
  return stat((demo::DataDir() + "/mov/Fenn.apc").c_str(), &st) == 0 &&
         stat((demo::DataDir() + "/sdt/memo9999.sdt").c_str(), &st) == 0;
}

Player::Player() {}

// The order matters: the data, the settings, the local time and the sound recording must be in
// place before h.start, which runs the start-up. The ASSERTs leave only this function, so a caller
// that must stop after a failed start has to check for it.
void Player::Begin(const Settings& settings) {
  ASSERT_EQ(mkdir(h.path("err").c_str(), 0755), 0);
  h.linkData(demo::DataDir());
  for (const auto& [name, value] : settings) {
    uint32_t v = (uint32_t)value;
    ASSERT_EQ(PLT_RegSetValue("SoftWare\\Fenn\\雪森 -ゆきもり-\\config", name.c_str(), PLT_REG_DWORD, &v, 4),
              PLT_REG_OK)
        << name;
  }
  // A fixed local time, so that the save rows show the same date in every run.
  FakeSetLocalTime(PltLocalTime{2026, 12, 0, 27, 10, 30, 0, 0});
  FakeRecordFrames(false);
  play::RecordSound();
  h.start(false);
  ASSERT_EQ(g_MainMode, 1);
  ASSERT_EQ(g_FrameRate, 60);
  h.cursor(620, 20);  // away from every button
}

// The loop goes round bound + 1 times but steps at most bound times: the last round only looks at
// the state the last step left. On failure the legs gathered so far are still returned.
std::vector<TitleLeg> Player::ToMenu(bool click, int bound) {
  std::vector<TitleLeg> legs;
  bool clickedLogo = false, clickedIntro = false;
  for (int i = 0; i <= bound; ++i) {
    const StepLane& l = g_TitleSteps[1];
    // At least one step must run before the menu counts as reached, so lane values already
    // standing at 2 and 12 on entry do not end the call at once.
    if (g_MainMode == 1 && g_TitleSteps[0].step == 2 && l.step == 12 && i > 0) return legs;
    if (i == bound) break;
    // Copied before the step because l refers to the live lane, which h.step changes; the leg
    // needs the values from just before the lane moved on.
    int s = l.step, f = l.frames;
    if (click && s == 1 && f >= 2 && !clickedLogo) {
      h.click(0);
      clickedLogo = true;
    }
    if (click && s == 10 && !clickedIntro) {
      h.click(0);
      clickedIntro = true;
    }
    h.step(1);
    if (g_TitleSteps[1].step != s) legs.push_back({s, f});
    if (g_TitleSteps[1].step == 9 && s != 9) menuMusicAt = FakeTime();
  }
  ADD_FAILURE() << "the title menu not reached within " << bound << " steps\n" << h.state();
  return legs;
}

// The button list must match what is drawn: four fixed buttons plus the extras now unlocked. With
// one extra, areas 0 to 4 are left out of the comparison, each as a 200 by 24 box.
int Player::MenuDiff() {
  play::Picture pic = play::LoadPicture("t0002.bmp");
  EXPECT_EQ(pic.width, 640);
  std::vector<play::Rect> buttons;
  int extras = MNU_CountExtras();
  for (int a = 0; a < 4 + extras; ++a) {
    int x = 0, y = 0;
    MNU_TitleButtonPos(a, &x, &y);
    buttons.push_back({x, y, 200, 24});
  }
  return play::RegionDiff(pic, {0, 0, 640, 480}, buttons);
}

void Player::ClickTitleButton(int area) {
  EXPECT_TRUE(play::ClickArea(h, 0, area)) << "title button " << area << "\n" << h.state();
}

void Player::StartNewGame() {
  ClickTitleButton(0);
  h.runUntil([] { return g_MainMode == 3; }, 600, "the new game");
  // The old sound is dropped and the clock read together, so HeardSince(gameStartedAt) covers the
  // new game and nothing of the title.
  play::ForgetSound();
  gameStartedAt = FakeTime();
}

int Player::Read(const std::function<bool()>& pred, int bound, const std::string& what) {
  int turn = 0, still = 0, lastPc = -1, lastState = -1;
  h.cursor(320, 200);
  return h.runUntil(
      [&] {
        // Tested before any click, so the state the caller asked for is not clicked away.
        if (pred()) return true;
        // A reader clicks once a message has waited in the open window for
        // a few steps; or, when nothing has moved for a second and a half,
        // to go on (a page of free text, a movie). A click while the window
        // opens would show the next message whole, as it does for a player.
        still = ((int)g_SystemScript.pc == lastPc && g_Msg.state == lastState) ? still + 1 : 0;
        // Both the script position and the message state must stay the same for still to grow; a
        // change in either starts the count again at 0.
        lastPc = (int)g_SystemScript.pc;
        lastState = g_Msg.state;
        bool waiting = g_Msg.windowState == AVG_WIN_OPEN && (g_Msg.state == AVG_MSG_SHOWN || g_Msg.state == AVG_MSG_PAGE);
        // turn advances only while a click is due, because of the short circuit. Starting from 0,
        // a waiting message gets turn 1 at still 3 and the click at still 4; the step without a
        // click in between keeps two clicks from falling on successive steps.
        if (((waiting && still >= 3) || still >= 90) && ++turn % 2 == 0) h.click(0);
        return false;
      },
      bound, what);
}

// The scenario number is split as the game keeps it: 9999 is block 9, row 999, and 101 is block 0,
// row 101. The message state is compared too, since the text number alone already matches while
// the text is typing.
bool Player::ReadToText(int scenario, int n, bool page) {
  return Read(
      [&] {
        return g_TextBlock == scenario / 1000 && g_TextRow == scenario % 1000 && g_PendingText == n &&
               g_Msg.state == (page ? AVG_MSG_PAGE : AVG_MSG_SHOWN);
      },
      5000, "text " + std::to_string(n) + " of " + std::to_string(scenario) + (page ? " at its page mark" : "")) >= 0;
}

bool Player::ReadToChoice(int bound) {
  return Read([] { return g_Choice.active && g_Choice.phase == 0 && INP_IsAreaEnabled(0, 16); }, bound, "a choice") >= 0;
}

bool Player::ReadToTitle(int bound) {
  if (Read([] { return g_MainMode == 1 || g_CreditsState.active; }, bound, "the title or the credits") < 0) return false;
  if (g_MainMode == 1) return true;
  // The credits run minutes on the clock: stepped with the renders of nine
  // slots in ten dropped (the clock kept 160 ms ahead of the pacer's slot,
  // as when the game is behind), to their teardown and the title.
  creditsKinds.push_back(g_CreditsState.kind);
  for (int i = 0; i < 60000; ++i) {
    if (g_MainMode == 1 && !g_CreditsState.active) return true;
    FakeSetTime(g_NextTick + 161);
    SYS_IdleFrame();
  }
  ADD_FAILURE() << "the credits of kind " << g_CreditsState.kind << " did not end\n" << h.state();
  return false;
}

// The cursor is moved and one step run before the right click, so the game has seen the pointer
// over the picture and off any button.
bool Player::OpenGameMenu() {
  h.cursor(320, 200);
  h.step(1);
  h.click(1);
  h.step(1);
  return h.runUntil([] { return g_GameMenu.open && g_GameMenu.state == 3; }, 180, "the in-game menu") >= 0;
}

bool Player::CloseGameMenu() {
  if (!play::ClickArea(h, 1, 4)) return false;
  return h.runUntil([] { return !g_GameMenu.open; }, 180, "the in-game menu closed") >= 0;
}

bool Player::SaveToEmptySlot(int slot) {
  if (!play::ClickArea(h, 1, 0)) return false;
  if (h.runUntil([] { return g_SaveLoad.state == 6; }, 180, "the save list") < 0) return false;
  EXPECT_FALSE(g_SaveLoad.slotOk[slot]) << "row " << slot << " is empty";
  if (!play::ClickArea(h, 2, slot)) return false;
  // Checked with no wait after the click: the row must be marked as filled by the time ClickArea
  // returns, with no question in between.
  EXPECT_TRUE(g_SaveLoad.slotOk[slot]) << "saved at once";
  if (!play::ClickArea(h, 2, 10)) return false;
  return h.runUntil([] { return !g_SaveLoad.open && g_GameMenu.state == 3; }, 180, "the menu again") >= 0;
}

bool Player::LoadSlot(int slot, bool fromTitle) {
  if (fromTitle)
    ClickTitleButton(1);
  else if (!play::ClickArea(h, 1, 1))
    return false;
  if (h.runUntil([] { return g_SaveLoad.state == 6; }, 240, "the load list") < 0) return false;
  if (!play::ClickArea(h, 2, slot)) return false;
  if (h.runUntil([] { return g_SaveLoad.state == 5; }, 120, "the load question") < 0) return false;
  if (!play::ClickArea(h, 3, 0)) return false;
  // The game mode alone would not do, since a load from the in-game menu starts in mode 3 already;
  // the load must also have finished and both screens closed.
  return h.runUntil([] { return g_MainMode == 3 && g_AvgSubState[AVG_SUB_LOAD] == 0 && !g_GameMenu.open && !g_SaveLoad.open; },
                    600, "the loaded game") >= 0;
}

bool Player::SettingsFaces(bool fromTitle, const std::vector<int>& faces) {
  if (fromTitle)
    ClickTitleButton(2);
  else if (!play::ClickArea(h, 1, 2))
    return false;
  if (h.runUntil([] { return g_Config.open && g_Config.state == 3; }, 240, "the settings screen") < 0) return false;
  for (int face : faces) {
    // The faces are cells of row 4 with eight areas to a row, so face 2 is area 34; area 36 is the
    // way back. The group is read from g_Config rather than fixed. An empty list just opens and
    // closes the screen.
    if (!play::ClickArea(h, g_Config.group, 4 * 8 + face)) return false;
    EXPECT_EQ(g_Settings.msg_font, face);
    h.step(15);
  }
  if (!play::ClickArea(h, g_Config.group, 36)) return false;
  return h.runUntil([] { return !g_Config.open; }, 240, "the settings screen closed") >= 0;
}

std::vector<int> Player::HeardSince(uint32_t from, const std::vector<int>& pitches) {
  return play::TonesHeard(from, FakeTime(), pitches);
}

std::vector<int> Player::Listen(int steps, const std::vector<int>& pitches) {
  uint32_t from = FakeTime();
  h.step(steps);
  return play::TonesHeard(from, FakeTime(), pitches);
}

int Player::QuitAnsweredYes(const std::function<void()>& ask) {
  // Queued before the question is asked, as the box takes its answer while the request is being
  // handled. The box is also counted, so ExpectNoStrayBoxOrMissingFile does not report it.
  FakePushBoxAnswer(PLT_IDYES);
  ++boxesExpected;
  if (ask)
    ask();
  else
    PLT_SendMessage(g_MainWindow, PLT_WM_CLOSE, 0, 0);
  // The shutdown step runs in the steps after the answer; then the message
  // loop takes the quit message.
  if (h.runUntil([] { return FakeQuitPosted(); }, 300, "the quit message") < 0) return 99;
  int code = SYS_MessageLoop();
  SYS_Cleanup();
  return code;
}

void Player::ExpectNoStrayBoxOrMissingFile() {
  EXPECT_EQ(play::BoxesAfter(boxesExpected), std::vector<std::string>{});
  EXPECT_EQ(play::LogLinesWith("ファイルが開けません"), std::vector<std::string>{});
  EXPECT_EQ(play::LogLinesWith("ファイルが見つかりません"), std::vector<std::string>{});
}

std::string ManifestForm(const std::string& gamePath) {
  std::string out;
  for (size_t i = 0; i < gamePath.size(); ++i) {
    unsigned char c = (unsigned char)gamePath[i];
    // A CP932 two-byte character is copied whole, because its second byte can have the value of a
    // backslash or a capital letter and must not be folded. A lead byte at the very end has no
    // partner and is handled as a single byte.
    if (PLT_IsCp932Lead(c) && i + 1 < gamePath.size()) {
      out += gamePath[i];
      out += gamePath[++i];
      continue;
    }
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = (unsigned char)(c - 'A' + 'a');
    out += (char)c;
  }
  return out;
}

// Opened by someone else than the game's own loaders, or written by the game.
static bool OpenedOutsideTheManifest(const std::string& p) {
  if (p.rfind("music/", 0) == 0 || p == "track24_subs.tsv" || p == "help/help.html") return true;
  if (p == "sys.sav" || p.rfind("err/", 0) == 0) return true;
  // "save_00.sav" has 11 characters: five of prefix, two for the slot, and the suffix from index
  // 7.
  return p.size() == 11 && p.rfind("save_", 0) == 0 && p.compare(7, 4, ".sav") == 0;
}

std::set<std::string> Player::ExpectOpenedFilesInManifest() {
  std::set<std::string> known, archives, opened;
  for (const demo::Entry& e : demo::Manifest()) {
    known.insert(ManifestForm(e.path));
    if (!e.archive.empty()) archives.insert(ManifestForm(e.archive));
  }
  for (const std::string& g : play::GameOpenedFiles()) {
    std::string p = ManifestForm(g);
    if (known.count(p)) {
      opened.insert(p);
      continue;
    }
    // An archive opened as such is accepted but not put in opened; only its members, listed under
    // their own paths, count as manifest files.
    if (archives.count(p) || OpenedOutsideTheManifest(p)) continue;
    ADD_FAILURE() << "the game opened \"" << g << "\", which is not in demo/manifest.tsv";
  }
  // The member gathers the paths over repeated calls, while the local set of the same name holds
  // this call's result.
  this->opened.insert(opened.begin(), opened.end());
  return opened;
}

// Gives the offset of the byte, not of the bit: text 21 lies in byte 2 of its scenario's row, and
// the caller picks bit 5 (21 % 8).
static size_t TextBitAt(int scenario, int n) {
  return ((size_t)(scenario / 1000) * 1000 + (size_t)(scenario % 1000)) * SAV_ROW_BYTES + (size_t)n / 8;
}

bool TextReadInSysFile(const std::string& sys, int scenario, int n) {
  size_t at = TextBitAt(scenario, n);
  // A file too short to hold the byte reads as unread, so callers check the file's size first
  // where that difference matters.
  return at < sys.size() && ((uint8_t)sys[at] >> (n % 8) & 1) != 0;
}

int32_t SysVarInSysFile(const std::string& sys, int i) { return (int32_t)play::U32(sys, SAV_OFFSET_VARS + 4 * (size_t)i); }

int SceneFlagInSysFile(const std::string& sys, int i) {
  size_t at = SAV_OFFSET_SCENE + (size_t)i;
  // -1 sets a file that is too short apart from a flag that is 0.
  return at < sys.size() ? (uint8_t)sys[at] : -1;
}

std::string InChild(const std::function<void(std::string* out)>& fn) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe";
    return "";
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string out;
    fn(&out);
    // The leading letter carries the verdict and also makes the message non-empty even when fn
    // wrote nothing, so an empty read in the parent means the child ended before it could report.
    std::string msg = std::string(::testing::Test::HasFailure() ? "F" : "P") + out;
    size_t done = 0;
    while (done < msg.size()) {
      ssize_t n = write(fds[1], msg.data() + done, msg.size() - done);
      if (n <= 0) break;
      done += (size_t)n;
    }
    close(fds[1]);
    // _exit skips the exit handlers and the rest of the test program, which belong to the parent.
    _exit(0);
  }
  // The parent's write end must be closed before reading, or the read loop would never see the end
  // of the pipe.
  close(fds[1]);
  std::string got;
  char buf[65536];
  // Read to the end before waitpid: a pipe holds a limited amount, and a child with more to write
  // would block for ever if the parent waited first.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, (size_t)n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  if (got.empty()) {
    ADD_FAILURE() << "the child wrote nothing";
    return "";
  }
  EXPECT_EQ(got[0], 'P') << "the run failed in its child process (its output is above)";
  return got.substr(1);
}

}  // namespace demoplay

namespace demoplay {

int ManifestPitch(const std::string& manifestPath) {
  for (const demo::Entry& e : demo::Manifest()) {
    // The path is compared exactly as the manifest writes it, without ManifestForm's folding.
    if (e.path != manifestPath || e.format.empty()) continue;
    const std::string& w = e.format.back();
    if (w.size() < 3 || w.compare(w.size() - 2, 2, "Hz") != 0) return 0;
    // atoi stops at the unit, so "1040Hz" gives 1040.
    return atoi(w.c_str());
  }
  return 0;
}

}  // namespace demoplay
