// Run C of the demo game: the four endings in new games from the title,
// the texts read before skipped, each ending's credits to the title; then
// the title's extras as a player opens them with the "Sys.sav" the endings
// wrote: the gallery with the pictures seen and no other, the replay of
// the endings' scenes and back, the opening movie at both levels, the
// music room in CD mode and with the streamed waves.
//
// The endings are played in three tests that each start from what the
// game wrote: a later test plays the games it needs before its own in a
// child process, holding the skip key, and starts from that "Sys.sav".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/adv/mnu_extras.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/sound/cda.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_text.h"
#include "platform/plt_window.h"
#include "tests/e2e/demo_manifest.h"
#include "tests/e2e/demo_play.h"
#include "tests/e2e/extras_screens.h"

namespace {

using demoplay::Player;

// ---- the endings -----------------------------------------------------------------

// How the reader goes through a game: every message read; read-text
// skipping switched on (Shift) at the first message; or the skip key
// (Ctrl) held through the game, the credits of an ending seen before cut
// short by a click, as the game lets a player.
enum class Reading { kEvery, kSkipRead, kSkipAll };

// A new game from the title menu to the title again, taking item first of
// the first choice and item second of the chapter's. Returns the steps the
// first chapter took (-1 after a failure).
int PlayToAnEnding(Player& p, int first, int second, Reading reading) {
  p.StartNewGame();
  int steps = 0;
  if (p.h.runUntil([] { return g_PendingText == 1 && g_Msg.state != AVG_MSG_HIDDEN; }, 3000, "text 1") < 0) return -1;
  if (reading == Reading::kSkipRead) {
    p.h.press(INP_KEY_SHIFT);
    p.h.step(1);
    EXPECT_EQ(g_SkipRead, 1) << "Shift turns read-text skipping on";
  }
  if (reading == Reading::kSkipAll) play::HoldCtrl(p.h, true);
  uint32_t startedAt = FakeTime();
  if (!p.ReadToChoice()) return -1;
  steps = (int)(FakeTime() - startedAt) / 16;
  if (!play::ClickArea(p.h, 0, 16 + first)) return -1;
  const char* chapter = first == 0 ? "memo0101.sdt" : "memo0102.sdt";
  if (p.Read([&] { return std::string(g_ScriptName) == chapter; }, 2000, chapter) < 0) return -1;
  if (!p.ReadToChoice()) return -1;
  play::TypeDigit(p.h, second + 1);
  if (reading == Reading::kSkipAll) {
    if (p.Read([] { return g_MainMode == 1 || g_CreditsState.active; }, 20000, "the title or the credits") < 0) return -1;
    if (g_CreditsState.active && g_CreditsState.seenBefore) {
      p.h.click(0);
      p.h.step(1);
    }
  }
  if (!p.ReadToTitle()) return -1;
  if (reading == Reading::kSkipAll) play::HoldCtrl(p.h, false);
  p.ToMenu(true);
  p.h.step(2);
  return steps;
}

struct Ending {
  int first, second;
};
constexpr Ending kEndingA{0, 0}, kEndingB{0, 1}, kEndingC{1, 0}, kEndingD{1, 1};

// The endings played in a child process from a fresh folder, the skip key
// held, and the game quit from the title: the "Sys.sav" it wrote.
std::string SysFileAfter(const std::vector<Ending>& endings) {
  std::string sys = demoplay::InChild([&](std::string* out) {
    Player p;
    p.Begin({});
    p.ToMenu(true);
    p.h.step(2);
    for (const Ending& e : endings) ASSERT_GT(PlayToAnEnding(p, e.first, e.second, Reading::kSkipAll), 0);
    EXPECT_EQ(p.QuitAnsweredYes([&] { p.ClickTitleButton(3); }), 0);
    *out = p.File("Sys.sav");
  });
  EXPECT_EQ(sys.size(), (size_t)SAV_FILE_BYTES);
  return sys;
}

// The game started on a "Sys.sav" the game wrote, to the title's menu.
void BeginWith(Player& p, const std::string& sys) {
  p.h.writeFile("Sys.sav", sys);
  p.Begin({});
  p.ToMenu(true);
  p.h.step(2);
}

void ExpectCleanQuit(Player& p) {
  EXPECT_EQ(p.QuitAnsweredYes([&] { p.ClickTitleButton(3); }), 0);
  p.ExpectNoStrayBoxOrMissingFile();
}

void ExpectOpened(Player& p, const std::vector<std::string>& files) {
  std::set<std::string> opened = p.ExpectOpenedFilesInManifest();
  for (const std::string& f : files) EXPECT_EQ(opened.count(f), 1u) << f;
}

// ---- the music room ---------------------------------------------------------------------

// The music room's piece k as CD track k + 2 and as the stream bgm_(k + 2).
std::string TrackFile(int k, bool streamed) {
  static const char* const kContainers[] = {"ogg", "flac", "mp3", "wav"};
  char name[40];
  if (streamed)
    snprintf(name, sizeof name, "ueb/bgm_%03d.ueb", k + 2);
  else
    snprintf(name, sizeof name, "music/Track%02d.%s", k + 2, kContainers[k % 4]);
  return name;
}

// Every piece's note (the room's pieces, the extra one included).
std::vector<int> PiecePitches(bool streamed) {
  std::vector<int> out;
  for (int k = 0; k <= MNU_EXTRA_TRACK; ++k) {
    out.push_back(demoplay::ManifestPitch(TrackFile(k, streamed)));
    EXPECT_GT(out.back(), 0) << TrackFile(k, streamed) << " is a sound of the manifest";
  }
  return out;
}

// Piece k clicked: the notes of the pieces heard from a quarter second
// after it began (the piece before fades out meanwhile) to 40 steps later.
// In CD mode the piece begins once the CD layer's fade-out of the one
// before has ended.
std::vector<int> PlayPiece(Player& p, int k, const std::vector<int>& pitches) {
  extras::Click(p.h, 1, k);
  EXPECT_EQ(g_MusicRoom.current, k);
  if (g_Settings.sound == 0)
    p.h.runUntil([k] { return g_CdAudio && g_CdAudio->current == k + 2 && g_CdAudio->state == CDA_PLAYING; }, 120,
                 "the CD track playing");
  const uint32_t from = FakeTime();
  p.h.step(40);
  return play::TonesHeard(from + 250, FakeTime(), pitches);
}

// The music room opened from the title, the cursor off its areas: its
// background whole (t3000.bmp, or t3001.bmp with the extra piece).
void OpenMusicRoom(Player& p, const char* background) {
  extras::OpenFromTitle(p.h, 7, g_MusicRoom.state);
  ASSERT_EQ(g_MusicRoom.state, 4);
  p.h.cursor(2, 2);
  p.h.step(2);
  EXPECT_EQ(play::RegionDiff(play::LoadPicture(background), {0, 0, 640, 480}), 0) << background;
}

// ---- the endings' tests ----------------------------------------------------------------

// Endings A and B from a fresh start, B's game skipping the texts read in A's.
TEST(DemoPlay, RunCEndingsAAndBTheReadChapterSkipped) {
  DEMOPLAY_NEED_DEMO();
  Player p;
  p.Begin({});
  p.ToMenu(true);
  p.h.step(2);
  EXPECT_EQ(MNU_CountExtras(), 0);
  int firstChapter = PlayToAnEnding(p, kEndingA.first, kEndingA.second, Reading::kEvery);
  ASSERT_GT(firstChapter, 0);
  int skipped = PlayToAnEnding(p, kEndingB.first, kEndingB.second, Reading::kSkipRead);
  ASSERT_GT(skipped, 0);
  EXPECT_LT(skipped * 2, firstChapter) << "the texts read before went by skipped";
  EXPECT_EQ(p.creditsKinds, (std::vector<int>{10, 3})) << "each ending's credits, each to the title";
  for (int v : {0, 1}) EXPECT_EQ(SAV_GetSysVar(v), 1) << "the variable of an ending: " << v;
  for (int f : {4, 5}) EXPECT_NE(SAV_GetSceneFlag(f), 0) << f;
  // The gallery, the replay and the opening movie (the staff credits set
  // variable 3 as well).
  EXPECT_EQ(MNU_CountExtras(), 3);
  for (int a = 4; a < 7; ++a) EXPECT_EQ(INP_IsAreaEnabled(0, a), 1) << a;
  EXPECT_EQ(p.MenuDiff(), 0);
  ExpectCleanQuit(p);
  ExpectOpened(p, {"sdt/memo0101.sdt", "grp.pak:v10100.bmp", "grp.pak:v60000.bmp"});
}

// Endings D and C after A and B (played in a child, their "Sys.sav"
// kept): the four extras buttons. Between them, the music room before its
// extra piece (ending C's) is unlocked, in CD mode.
TEST(DemoPlay, RunCEndingsCAndDAfterAAndBGiveFourExtras) {
  DEMOPLAY_NEED_DEMO();
  const std::string sys = SysFileAfter({kEndingA, kEndingB});
  ASSERT_EQ(demoplay::SysVarInSysFile(sys, 0), 1);
  ASSERT_EQ(demoplay::SysVarInSysFile(sys, 1), 1);
  Player p;
  BeginWith(p, sys);
  EXPECT_EQ(MNU_CountExtras(), 3) << "the endings of the Sys.sav";
  ASSERT_GT(PlayToAnEnding(p, kEndingD.first, kEndingD.second, Reading::kSkipRead), 0);

  // The music room: 22 pieces, piece 6 is CD track 8.
  ASSERT_EQ(MNU_CountExtras(), 4);
  ASSERT_EQ(g_Settings.sound, 0);
  OpenMusicRoom(p, "t3000.bmp");
  EXPECT_EQ(INP_IsAreaEnabled(1, MNU_EXTRA_TRACK), 0) << "no extra piece before ending C";
  const std::vector<int> cd = PiecePitches(false);
  EXPECT_EQ(PlayPiece(p, 6, cd), std::vector<int>{cd[6]}) << TrackFile(6, false);
  extras::BackToMenu(p.h);

  ASSERT_GT(PlayToAnEnding(p, kEndingC.first, kEndingC.second, Reading::kSkipRead), 0);
  EXPECT_EQ(p.creditsKinds, (std::vector<int>{2, 11})) << "each ending's credits, each to the title";
  for (int v : {0, 1, 2, 4}) EXPECT_EQ(SAV_GetSysVar(v), 1) << "the variable of an ending: " << v;
  for (int f : {0, 1, 4, 5}) EXPECT_NE(SAV_GetSceneFlag(f), 0) << f;

  // Four extras buttons.
  EXPECT_EQ(MNU_CountExtras(), 4);
  for (int a = 4; a < 8; ++a) EXPECT_EQ(INP_IsAreaEnabled(0, a), 1) << a;
  EXPECT_EQ(p.MenuDiff(), 0);
  ExpectCleanQuit(p);
  ExpectOpened(p, {"sdt/memo0102.sdt", "grp.pak:v10400.bmp", "grp.pak:v10410.bmp"});
}

// ---- the gallery ---------------------------------------------------------------------

// The frame's cell i (of the extras' 4 x 3 grid) against a picture: the
// whole picture when it is a cell's size, else its part under the cell.
int CellDiff(int i, const play::Picture& pic) {
  int x = 0, y = 0;
  MNU_CellPos(i, &x, &y);
  const bool small = pic.width == MNU_CELL_W && pic.height == MNU_CELL_H;
  return play::RegionDiff(pic, {x, y, MNU_CELL_W, MNU_CELL_H}, {}, small ? -x : 0, small ? -y : 0);
}

std::string Thumbnail(int code) {
  char name[32];
  MNU_GalleryPictureName(code, 1, name, sizeof name);
  return name;
}

// What the four endings showed: cells of page 1 and their variations. The
// lamp in both chapters, the dawn of A with the lamp lit of D (one cell),
// B's boat, C's letter, and the picture B's staff credits show.
const std::map<int, std::vector<int>> kSeenCells = {
    {0, {6000}}, {1, {1000}}, {2, {1010, 1041}}, {3, {1040}}, {4, {1210}},
};

// A cell chosen: steps until it is shown whole.
bool ViewCell(Player& p, int cell) {
  extras::Click(p.h, 1, cell);
  if (p.h.runUntil([] { return g_Gallery.sub == 7; }, 120, "the picture shown") < 0) return false;
  p.h.step(1);
  return true;
}

bool Browsing(Player& p) {
  return p.h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.subCounter > 0; }, 120, "browsing") >= 0;
}

void GalleryLeg(Player& p) {
  extras::OpenFromTitle(p.h, 4, g_Gallery.state);
  ASSERT_EQ(g_Gallery.state, 4);
  p.h.step(2);

  // Every page's seen cells: the endings' pictures and no other.
  std::map<int, std::vector<int>> seen;
  for (int page = 0; page < MNU_GALLERY_PAGES; ++page)
    for (int c = 0; c < MNU_CELLS; ++c)
      for (int k = 0; k < MNU_CELL_CODES && g_GallerySeen[page][c][k] > 0; ++k)
        seen[page * MNU_CELLS + c].push_back(g_GallerySeen[page][c][k]);
  EXPECT_EQ(seen, kSeenCells);

  // On the screen: the cells of what was seen hold a picture, the others
  // are the gallery's background; under the cursor a seen cell shows its
  // thumbnail as it is.
  const play::Picture background = play::LoadPicture("t1000.bmp");
  ASSERT_EQ(background.width, 640);
  for (int c = 0; c < MNU_CELLS; ++c) {
    if (kSeenCells.count(c))
      EXPECT_GT(CellDiff(c, background), MNU_CELL_W * MNU_CELL_H / 2) << "cell " << c << " shows a picture";
    else
      EXPECT_EQ(CellDiff(c, background), 0) << "cell " << c << " is blank";
  }
  for (const auto& [c, codes] : kSeenCells) {
    extras::Hover(p.h, 1, c);
    p.h.step(2);
    const size_t row = (size_t)(g_Sprites[g_ExtrasBases.P + 3].src[0].y / MNU_CELL_H);
    ASSERT_LT(row, codes.size()) << "cell " << c;
    EXPECT_EQ(CellDiff(c, play::LoadPicture(Thumbnail(codes[row]).c_str())), 0)
        << "cell " << c << " under the cursor: " << Thumbnail(codes[row]);
  }

  // A cell nothing was seen of does not open.
  extras::Click(p.h, 1, 5);
  p.h.step(10);
  EXPECT_EQ(g_Gallery.sub, 0) << "cell 5 is locked";

  // B's boat whole, then back into its cell.
  ASSERT_TRUE(ViewCell(p, 0));
  EXPECT_EQ(play::RegionDiff(play::LoadPicture("v60000.bmp"), {0, 0, 640, 480}), 0) << "ending B's picture, whole";
  extras::ClickAway(p.h);
  ASSERT_TRUE(Browsing(p));
  // A's dawn, a click, D's lamp lit: the two variations of cell 2.
  ASSERT_TRUE(ViewCell(p, 2));
  EXPECT_EQ(play::RegionDiff(play::LoadPicture("v10100.bmp"), {0, 0, 640, 480}), 0) << "ending A's picture, whole";
  extras::ClickAway(p.h);
  ASSERT_GE(p.h.runUntil([] { return g_Gallery.sub == 7 && g_Gallery.shown == 1; }, 120, "the next variation"), 0);
  p.h.step(1);
  EXPECT_EQ(play::RegionDiff(play::LoadPicture("v10410.bmp"), {0, 0, 640, 480}), 0) << "ending D's picture, whole";
  extras::ClickAway(p.h);
  ASSERT_TRUE(Browsing(p));

  // Page 2: nothing of it was seen.
  extras::Click(p.h, 1, 14);
  ASSERT_GE(p.h.runUntil([] { return g_Gallery.page == 1 && g_Gallery.sub == 0 && g_Gallery.subCounter > 0; }, 200,
                         "page 2"),
            0);
  for (int c = 0; c < MNU_CELLS; ++c) EXPECT_EQ(CellDiff(c, background), 0) << "page 2, cell " << c;

  // Its back button: the title's menu.
  extras::Click(p.h, 1, 13);
  ASSERT_GE(p.h.runUntil([] { return extras::TitleStep() == 12; }, 300, "back in the menu"), 0);
  p.h.step(2);
}

// ---- the scene replay -----------------------------------------------------------------

// The text of the message (text object 4), "" when none.
std::string MessageText() {
  const TextObject& t = g_TextObjects[4];
  return t.inUse && t.text ? std::string(t.text) : "";
}

// The replays of the endings, in the screen's first four cells (the
// thumbnails and the unlocking flags the endings set), with their first
// message.
struct ReplayCell {
  const char* script;
  const char* thumbnail;
  const char* firstMessage;  // UTF-8, the line break kept as the script writes it, a backslash and "n"
};
const ReplayCell kReplays[] = {
    {"memo9000.sdt", "h20000s.bmp", "「朝まで、灯りを守ろう」\\nふたりは黙って、光の帯を見ていた。"},
    {"memo9001.sdt", "h20600s.bmp", "旅人は階段を駆け下り、\\n嵐の岸へ出た。"},
    {"memo9002.sdt", "h40000s.bmp", "瓶の中の紙は、\\n少しも濡れていなかった。"},
    {"memo9003.sdt", "h40200s.bmp", "錆びた信号灯に、\\n老人が火を入れた。"},
};

bool BackOnTheReplayScreen() { return g_MainMode == 1 && extras::TitleStep() == 16 && g_Replay.state == 4; }

void ReplayLeg(Player& p) {
  extras::OpenFromTitle(p.h, 5, g_Replay.state);
  ASSERT_EQ(g_Replay.state, 4);
  p.h.step(2);

  // The scenes of the endings seen are offered, the others are the
  // screen's background; under the cursor an offered one shows its
  // thumbnail as it is.
  const play::Picture background = play::LoadPicture("t2000.bmp");
  ASSERT_EQ(background.width, 640);
  for (int c = 4; c < MNU_REPLAY_CELLS; ++c) EXPECT_EQ(CellDiff(c, background), 0) << "cell " << c << " is locked";
  for (int c = 0; c < 4; ++c) {
    extras::Hover(p.h, 1, c);
    p.h.step(2);
    EXPECT_EQ(CellDiff(c, play::LoadPicture(kReplays[c].thumbnail)), 0) << "cell " << c << " under the cursor";
  }

  // Each scene replayed: the game enters it and its first message shows;
  // at its end the replay screen comes back. The first is read to its
  // end, the others skipped through after their first message.
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(kReplays[c].script);
    extras::Click(p.h, 1, c);
    ASSERT_GE(p.h.runUntil([] { return g_MainMode == 3; }, 400, "the replay"), 0);
    EXPECT_STREQ(g_ScriptName, kReplays[c].script);
    EXPECT_EQ(g_SceneReplayMode, 1);
    ASSERT_GE(p.Read([] { return g_PendingText == 1 && g_Msg.state == AVG_MSG_SHOWN; }, 3000, "the first message"), 0);
    EXPECT_EQ(PLT_Utf8FromCp932(MessageText().c_str()), kReplays[c].firstMessage);
    if (c == 0) {
      // Ending A's dawn over the message window.
      ASSERT_GE(p.Read([] { return g_PendingText == 2 && g_Msg.state == AVG_MSG_SHOWN; }, 3000, "the second message"),
                0);
      EXPECT_EQ(play::RegionDiff(play::LoadPicture("v10100.bmp"), {0, 0, 640, 360}), 0);
    } else {
      play::HoldCtrl(p.h, true);
    }
    ASSERT_GE(p.Read(BackOnTheReplayScreen, 3000, "the replay screen again"), 0);
    play::HoldCtrl(p.h, false);
    EXPECT_EQ(g_Replay.capture, 0) << "opened again from the title's own step";
    EXPECT_EQ(g_SceneReplayMode, 0);
    p.h.step(2);
  }
  extras::BackToMenu(p.h);
  ASSERT_EQ(extras::TitleStep(), 12);
}

// ---- the opening movie -----------------------------------------------------------------

// The opening movie from its extras button, watched to its end: the AVI it
// opened and the steps it ran.
int WatchOpeningMovie(Player& p) {
  p.ClickTitleButton(6);
  int steps = 0;
  if (p.h.runUntil([] { return g_TitleSteps[1].step == 19; }, 600, "the opening movie") < 0) return -1;
  while (g_TitleSteps[1].step == 19 && steps < 2000) {
    p.h.step(1);
    ++steps;
  }
  EXPECT_LT(steps, 2000) << "the opening movie ended";
  p.h.runUntil([] { return g_TitleSteps[1].step == 12; }, 1200, "the menu after the opening movie");
  return steps;
}

int Opens(const std::string& manifestPath) {
  int n = 0;
  for (const std::string& g : play::GameOpenedFiles()) n += demoplay::ManifestForm(g) == manifestPath;
  return n;
}

// At level 1, and again after the settings screen has set level 0.
void OpeningMovieLeg(Player& p) {
  ASSERT_EQ(g_Settings.level, 1);
  int steps = WatchOpeningMovie(p);
  EXPECT_NEAR(steps, 10000 / 16, 40);
  const int opens640 = Opens("mov/yukimori640_30.avi");
  EXPECT_GE(opens640, 1);
  EXPECT_EQ(Opens("mov/yukimori320_15.avi"), 0);
  p.ClickTitleButton(2);
  ASSERT_GE(p.h.runUntil([] { return g_Config.open && g_Config.state == 3; }, 240, "the settings screen"), 0);
  ASSERT_TRUE(play::ClickArea(p.h, g_Config.group, 4 * 1 + 1));
  EXPECT_EQ(g_Settings.level, 0);
  ASSERT_TRUE(play::ClickArea(p.h, g_Config.group, 36));
  ASSERT_GE(p.h.runUntil([] { return g_TitleSteps[1].step == 12; }, 300, "the menu again"), 0);
  steps = WatchOpeningMovie(p);
  EXPECT_NEAR(steps, 10000 / 16, 40);
  EXPECT_GE(Opens("mov/yukimori320_15.avi"), 1);
  EXPECT_EQ(Opens("mov/yukimori640_30.avi"), opens640) << "the small movie at level 0";
}

// ---- the music room, streamed --------------------------------------------------------

void MusicRoomLeg(Player& p) {
  // The streamed waves (the window menu's choice): every piece in turn,
  // with the extra one ending C unlocked.
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40031, 0);
  p.h.step(2);
  ASSERT_EQ(g_Settings.sound, 1);
  EXPECT_EQ(MNU_MusicExtraTracks(), MNU_TRACKS + 1);
  OpenMusicRoom(p, "t3001.bmp");
  const std::vector<int> streamed = PiecePitches(true);
  const int pieces = MNU_MusicExtraTracks();
  for (int k = 0; k < pieces; ++k)
    EXPECT_EQ(PlayPiece(p, k, streamed), std::vector<int>{streamed[(size_t)k]}) << TrackFile(k, true);
  extras::BackToMenu(p.h);
}

// After the four endings (played in a child): the gallery, the replays,
// the opening movie and the music room, from the title.
TEST(DemoPlay, RunCTheExtrasAfterTheFourEndings) {
  DEMOPLAY_NEED_DEMO();
  const std::string sys = SysFileAfter({kEndingA, kEndingB, kEndingC, kEndingD});
  Player p;
  BeginWith(p, sys);
  ASSERT_EQ(MNU_CountExtras(), 4);
  GalleryLeg(p);
  ReplayLeg(p);
  OpeningMovieLeg(p);
  MusicRoomLeg(p);
  const int pieces = MNU_MusicExtraTracks();
  ExpectCleanQuit(p);

  std::vector<std::string> files = {"grp.pak:t1000.bmp", "grp.pak:t1001.bmp", "grp.pak:t1002.bmp",
                                    "grp.pak:t1010.bmp", "ueb/yukimori.ueb"};
  for (const ReplayCell& r : kReplays) {
    files.push_back(demoplay::ManifestForm(std::string("sdt/") + r.script));
    files.push_back(demoplay::ManifestForm(std::string("grp.pak:") + r.thumbnail));
  }
  for (const auto& [c, codes] : kSeenCells)
    for (int code : codes) files.push_back(demoplay::ManifestForm("grp.pak:" + Thumbnail(code)));
  for (int k = 0; k < pieces; ++k) files.push_back(TrackFile(k, true));
  ExpectOpened(p, files);
}

}  // namespace
