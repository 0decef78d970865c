// The music room through the title on the demo's data: its areas and the
// extra piece, the clicks that play and stop, the keys, the mode buttons,
// what happens at the end of a streamed piece in each mode, and the way out.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/shell/sys_pacer.h"
#include "game/shell/sys_rand.h"
#include "platform/fake/fake_sound.h"
#include <unistd.h>
#include "tests/adv/extras_support.h"
#include "tests/support/wav_writer.h"

namespace {

void OpenRoom(AdvHarness& h, SysSav sys, bool streamed = false) {
  Extras_Start(h, sys.extras());
  if (streamed) {
    // The window menu's source command: the title's music goes on the stream.
    AVG_SetBgmSource(1);
    g_Settings.bgm = 0;
    FakeSoundFollowClock(true);
  }
  Extras_Open(h, 7);
  Extras_UntilRunning(h, g_MusicRoom.state);
  h.clearCalls();
}

// The pieces as streams of the given seconds (8 at least, to play through
// the ring: a piece then reports its end two seconds after its start).
void StreamPieces(AdvHarness& h, int seconds) {
  for (int n = 2; n <= 24; ++n) {
    char name[32];
    snprintf(name, sizeof name, "ueb/bgm_%03d.ueb", n);
    h.writeFile(name, WavTest_PcmFile(1, 8000, 8, std::string((size_t)8000 * seconds, '\x90')));
  }
}

// Streamed music with the music switched off.
void StartStreamed(AdvHarness& h, const SysSav& sys, int seconds) {
  StreamPieces(h, seconds);
  OpenRoom(h, sys, true);
}

const BgmChannel& Main() { return g_BgmChannels[g_MainBgmChannel]; }

void TrackPos(int k, int* x, int* y) {
  *x = 5 + 192 * (k / 8) + 8 * (k % 8);
  *y = 73 + 38 * (k % 8);
}

class MusicAreas : public ::testing::TestWithParam<int> {};

TEST_P(MusicAreas, WithAndWithoutTheExtraPiece) {
  TITLE_NEED_DEMO();
  {
    const int extra = GetParam();
    AdvHarness h;
    OpenRoom(h, extra ? SysSav().var(11, 1) : SysSav());
    EXPECT_EQ(MNU_MusicExtraTracks(), 22 + extra);
    for (int k = 0; k < 22; ++k) {
      int x = 0, y = 0, w = 0, hh = 0, wx = 0, wy = 0;
      TrackPos(k, &wx, &wy);
      EXPECT_EQ(INP_GetArea(kGroup, k, &x, &y, &w, &hh), 1) << k;
      EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({wx, wy, 192, 38})) << k;
    }
    int x = 0, y = 0, w = 0, hh = 0;
    EXPECT_EQ(INP_GetArea(kGroup, 22, &x, &y, &w, &hh), extra);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({445, 339}));
    EXPECT_EQ(INP_IsAreaEnabled(kGroup, 23), 0);
    struct Want {
      int area, x, y, w, h;
    };
    for (const Want& c : {Want{24, 45, 434, 76, 18}, Want{25, 121, 434, 76, 18}, Want{26, 197, 434, 76, 18},
                          Want{27, 516, 430, 100, 28}}) {
      EXPECT_EQ(INP_GetArea(kGroup, c.area, &x, &y, &w, &hh), 1);
      EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({c.x, c.y, c.w, c.h})) << c.area;
    }
    // The background: "t3001.bmp" only with the extra piece.
    DSP_LoadBmp(200, IMG_FMT_F, extra ? "t3001.bmp" : "t3000.bmp", nullptr, 256);
    EXPECT_EQ(Extras_Pixels(kS + 1, 0, 300, 640, 60), Extras_Pixels(200, 0, 300, 640, 60)) << extra;
  }
}

INSTANTIATE_TEST_SUITE_P(ExtrasMusic, MusicAreas, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return i.param ? std::string("Extra") : std::string("NoExtra");
                         });

// A click plays even with the music off, with 999 and a resync; the faces
// of a started, playing, hovered-while-playing and stopping track; the
// playing track stops on a click and starts from its beginning at the next.
TEST(ExtrasMusic, ClickPlaysStopsAndPlaysAgain) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  StartStreamed(h, SysSav(), 20);
  Extras_Hover(h, 3);
  h.step(2);
  EXPECT_EQ(g_Sprites[kP + 15].src[0].x, 0) << "hovered";
  h.click(0);
  h.step(1);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{999});
  EXPECT_EQ(g_ResyncRequest, 2) << "the pacer resynchronised after the click";
  EXPECT_EQ(g_MusicRoom.current, 3);
  EXPECT_EQ(g_CurrentBgm, 5);
  EXPECT_EQ(Main().number, 5);
  EXPECT_EQ(Main().loop, 0);
  EXPECT_EQ(Main().frames, 1) << "fade 1";
  EXPECT_EQ(std::vector<int>({g_Sprites[kP + 15].src[0].x, g_Sprites[kP + 15].src[0].y}),
            std::vector<int>({192, 3 * 38}))
      << "started";
  h.step(1);
  EXPECT_EQ(g_Sprites[kP + 15].src[0].x, 576) << "hovered while playing";
  const SpriteEntry& playing = g_Sprites[kP + 16];
  int x = 0, y = 0;
  TrackPos(3, &x, &y);
  EXPECT_EQ(std::vector<int>({playing.point[0].x, playing.point[0].y, playing.src[0].x, playing.src[0].y, playing.layer}),
            std::vector<int>({x, y, 384, 3 * 38, 9}));
  const SpriteEntry& title = g_Sprites[kP + 18];
  const SpriteEntry& label = g_Sprites[kP + 19];
  EXPECT_EQ(std::vector<int>({title.point[0].x, title.point[0].y, title.src[0].y, title.w, title.h}),
            std::vector<int>({70, 398, 3 * 20, 180, 20}));
  EXPECT_EQ(std::vector<int>({label.point[0].x, label.point[0].y, label.src[0].y, label.w, label.h}),
            std::vector<int>({317, 418, 3 * 32, 148, 32}));
  h.step(30);
  ASSERT_EQ(Main().state, AVG_BGM_STEADY);
  // Stop.
  h.clearCalls();
  h.click(0);
  h.step(1);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{999});
  EXPECT_EQ(g_MusicRoom.current, -1);
  EXPECT_EQ(g_CurrentBgm, -1);
  EXPECT_EQ(Main().state, AVG_BGM_FADE_OUT);
  EXPECT_EQ(g_Sprites[kP + 15].src[0].x, 768) << "stopping";
  h.step(1);
  EXPECT_FALSE(DSP_IsSpriteUsed(kP + 16));
  EXPECT_FALSE(DSP_IsSpriteUsed(kP + 18));
  // Again: from its beginning.
  h.step(60);
  h.click(0);
  h.step(1);
  EXPECT_EQ(g_MusicRoom.current, 3);
  EXPECT_EQ(Main().number, 5);
  EXPECT_EQ(Main().state, AVG_BGM_FADE_IN) << "a new fade from the start";
  EXPECT_EQ(Main().counter, 1);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// The title's music is track 2's piece: a click starts it over, once.
TEST(ExtrasMusic, TheTitleMusicsTrackStartsOver) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  StartStreamed(h, SysSav(), 8);
  AVG_PlayBgm(4, 0, 1, 255, 1);  // the title's music, looping, on the stream
  h.step(5);
  ASSERT_EQ(Main().loop, 1);
  Extras_Click(h, 2);
  EXPECT_EQ(g_MusicRoom.current, 2);
  EXPECT_EQ(Main().number, 4);
  EXPECT_EQ(Main().loop, 0);
  EXPECT_EQ(Main().state, AVG_BGM_FADE_IN);
}

struct KeyCase {
  int extra, hovered, key, warp;
};

std::string MusicKeyName(const ::testing::TestParamInfo<KeyCase>& i) {
  return std::string(i.param.extra ? "Extra" : "") + Extras_KeyCaseName(i.param.hovered, i.param.key);
}

class MusicKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MusicKeys, WarpTheCursor) {
  TITLE_NEED_DEMO();
  const KeyCase c = GetParam();
  AdvHarness h;
  OpenRoom(h, c.extra ? SysSav().var(11, 1) : SysSav());
  Extras_CheckKeyWarp(h, c.hovered, c.key, c.warp);
}

INSTANTIATE_TEST_SUITE_P(
    ExtrasMusic, MusicKeys,
    ::testing::Values(
        KeyCase{0, 5, INP_KEY_UP, 4}, KeyCase{0, 5, INP_KEY_DOWN, 6}, KeyCase{0, 0, INP_KEY_UP, 0},
        KeyCase{0, 21, INP_KEY_DOWN, 24}, KeyCase{1, 21, INP_KEY_DOWN, 22}, KeyCase{1, 22, INP_KEY_DOWN, 24},
        KeyCase{0, 5, INP_KEY_RIGHT, 13}, KeyCase{0, 13, INP_KEY_LEFT, 5}, KeyCase{0, 5, INP_KEY_LEFT, -1},
        KeyCase{0, 14, INP_KEY_RIGHT, -1}, KeyCase{1, 14, INP_KEY_RIGHT, 22}, KeyCase{0, 24, INP_KEY_LEFT, 21},
        KeyCase{0, 24, INP_KEY_UP, 21}, KeyCase{1, 24, INP_KEY_UP, 22}, KeyCase{0, 25, INP_KEY_LEFT, 24},
        KeyCase{0, 24, INP_KEY_RIGHT, 25}, KeyCase{0, 26, INP_KEY_DOWN, 27}, KeyCase{0, 27, INP_KEY_RIGHT, 27},
        KeyCase{0, -1, INP_KEY_RIGHT, 7}, KeyCase{0, -1, INP_KEY_LEFT, 0}, KeyCase{0, -1, INP_KEY_UP, 0},
        KeyCase{0, -1, INP_KEY_DOWN, 0}),
    MusicKeyName);

// The mode buttons toggle; the indicator shows the mode's row.
TEST(ExtrasMusic, ModeButtonsToggle) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenRoom(h, SysSav());
  struct Row {
    int area, mode, ix, iy, faceX, faceY;
  };
  for (const Row& r : {Row{24, 1, 60, 0, 41, 18}, Row{25, 2, 128, 12, 117, 54}, Row{26, 3, 196, 24, 192, 90}}) {
    Extras_Hover(h, r.area);
    h.step(2);
    EXPECT_EQ(g_Sprites[kP + 15].src[0].y, r.faceY - 18) << "hovered face";
    EXPECT_EQ(g_Sprites[kP + 15].key, 0xFF00);
    h.clearCalls();
    h.click(0);
    h.step(1);
    EXPECT_EQ(Extras_Sounds(h), std::vector<int>{997});
    EXPECT_EQ(g_MusicRoom.mode, r.mode);
    const SpriteEntry& face = g_Sprites[kP + 15];
    EXPECT_EQ(std::vector<int>({face.point[0].x, face.point[0].y, face.src[0].y, face.w, face.h}),
              std::vector<int>({r.faceX, 434, r.faceY, 84, 18}));
    const SpriteEntry& ind = g_Sprites[kP + 17];
    ASSERT_TRUE(ind.inUse);
    EXPECT_EQ(std::vector<int>({ind.point[0].x, ind.point[0].y, ind.src[0].y, ind.w, ind.h}),
              std::vector<int>({r.ix, 418, r.iy, 68, 12}));
  }
  h.step(1);
  h.click(0);
  h.step(1);
  EXPECT_EQ(g_MusicRoom.mode, 0) << "the active mode's button turns it off";
  EXPECT_FALSE(DSP_IsSpriteUsed(kP + 17));
}

// ---- the end of a streamed piece --------------------------------------------------------

// Runs steps steps and returns the tracks that started, in order (each
// change of the channel's piece or a restart of it).
std::vector<int> RunRoom(AdvHarness& h, int steps) {
  std::vector<int> started;
  int lastCounter = Main().counter, lastNumber = Main().number, lastMain = g_MainBgmChannel;
  for (int i = 0; i < steps; ++i) {
    h.step(1);
    const bool restarted = g_MainBgmChannel != lastMain || Main().number != lastNumber ||
                           (Main().state == AVG_BGM_FADE_IN && Main().counter < lastCounter);
    if (restarted && Main().number >= 0) started.push_back(Main().number - 2);
    lastCounter = Main().counter, lastNumber = Main().number, lastMain = g_MainBgmChannel;
  }
  return started;
}

void SetMode(AdvHarness& h, int mode) {
  if (mode > 0) Extras_Click(h, 23 + mode);
  ASSERT_EQ(g_MusicRoom.mode, mode);
}

TEST(ExtrasMusic, OnceStopsAtTheEnd) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  StartStreamed(h, SysSav(), 8);
  Extras_Click(h, 4);
  h.cursor(2, 2);
  ASSERT_EQ(g_MusicRoom.current, 4);
  h.runUntil([] { return g_MusicRoom.current < 0; }, 400, "the piece ends");
  EXPECT_EQ(g_CurrentBgm, -1);
  EXPECT_EQ(RunRoom(h, 60), std::vector<int>{}) << "nothing more plays";
}

TEST(ExtrasMusic, RepeatReplaysTheTrackAtItsEnd) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  StartStreamed(h, SysSav(), 8);
  SetMode(h, 1);
  Extras_Click(h, 4);
  h.cursor(2, 2);
  std::vector<int> started = RunRoom(h, 500);
  ASSERT_GE(started.size(), 3u);
  EXPECT_LE(started.size(), 4u) << "a streamed piece plays until its channel is idle, not restarted each step";
  for (int t : started) EXPECT_EQ(t, 4);
  EXPECT_EQ(g_MusicRoom.current, 4);
  EXPECT_EQ(Main().loop, 0);
}

class MusicSequence : public ::testing::TestWithParam<int> {};

TEST_P(MusicSequence, WrapsFromTheLastTrack) {
  TITLE_NEED_DEMO();
  {
    const int extra = GetParam();
    AdvHarness h;
    StartStreamed(h, extra ? SysSav().var(11, 1) : SysSav(), 8);
    SetMode(h, 2);
    Extras_Click(h, 20);
    h.cursor(2, 2);
    std::vector<int> started = RunRoom(h, 500);
    ASSERT_GE(started.size(), 3u) << extra;
    const std::vector<int> want = extra ? std::vector<int>{21, 22, 0} : std::vector<int>{21, 0, 1};
    EXPECT_EQ(std::vector<int>(started.begin(), started.begin() + 3), want) << extra;
  }
}

INSTANTIATE_TEST_SUITE_P(ExtrasMusic, MusicSequence, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return i.param ? std::string("Extra") : std::string("NoExtra");
                         });

// Shuffle: every piece once before any repeats, in the order the game's
// random source gives, and never the extra piece.
TEST(ExtrasMusic, ShufflePlaysEveryTrackOnceInRandOrder) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  StartStreamed(h, SysSav().var(11, 1), 8);
  SetMode(h, 3);
  Extras_Click(h, 5);
  h.cursor(2, 2);
  std::vector<int> order = {5};
  for (int i = 0; i < 4000 && order.size() < 23; ++i) {
    // The pick the room makes if the piece ends in this step.
    uint32_t saved = g_RandState;
    int played[22];
    for (int k = 0; k < 22; ++k) played[k] = g_MusicRoom.played[k];
    int left = 0;
    for (int k = 0; k < 22; ++k) left += !played[k];
    if (left == 0) {
      for (int& p : played) p = 0;
      left = 22;
    }
    int n = SYS_Rand() % left, want = -1;
    g_RandState = saved;
    for (int k = 0; k < 22 && want < 0; ++k)
      if (!played[k] && n-- == 0) want = k;
    const int beforeMain = g_MainBgmChannel;
    h.step(1);
    if (g_MainBgmChannel != beforeMain) {
      EXPECT_EQ(g_MusicRoom.current, want) << "pick " << order.size();
      order.push_back(g_MusicRoom.current);
    }
  }
  ASSERT_EQ(order.size(), 23u);
  std::vector<int> seen(22, 0);
  for (int i = 0; i < 22; ++i) {
    ASSERT_GE(order[i], 0);
    ASSERT_LT(order[i], 22) << "never the extra piece";
    ++seen[order[i]];
  }
  EXPECT_EQ(seen, std::vector<int>(22, 1)) << "every piece once before any repeats";
  EXPECT_LT(order[22], 22) << "then a new round";
}

// ---- the end of a CD track -------------------------------------------------------------------

// CD tracks 2 to 24 of a second each, made here in place of the demo's.
void CdTracks(AdvHarness& h) {
  for (int n = 2; n <= 24; ++n) {
    char name[32];
    for (const char* ext : {"wav", "ogg", "mp3", "flac"}) {
      snprintf(name, sizeof name, "music/Track%02d.%s", n, ext);
      unlink(h.path(name).c_str());
    }
    snprintf(name, sizeof name, "music/Track%02d.wav", n);
    h.writeFile(name, WavTest_PcmFile(2, 44100, 16, std::string((size_t)44100 * 4, '\x20')));
  }
}

// The tracks the room played since the last clearCalls: (track, fade, loop).
std::vector<std::vector<int>> CdPlays(const AdvHarness& h) {
  std::vector<std::vector<int>> out;
  for (const std::string& c : h.callsOf("CDA_Play(")) {
    int t = 0, f = 0, l = 0;
    if (sscanf(c.c_str(), "CDA_Play(%d, %d, %d)", &t, &f, &l) == 3) out.push_back({t, f, l});
  }
  return out;
}

struct CdCase {
  int mode, extra, first;
  const char* name;
};

class MusicCdEnd : public ::testing::TestWithParam<CdCase> {};

// In CD mode the end of a piece is the device gone idle: once stops, repeat
// plays the track again, sequence goes on (wrapping), shuffle plays every
// track once in the random source's order; each at the track's end only.
TEST_P(MusicCdEnd, AtTheTracksEnd) {
  TITLE_NEED_DEMO();
  const CdCase c = GetParam();
  AdvHarness h;
  SysSav sys = c.extra ? SysSav().var(11, 1) : SysSav();
  Extras_Start(h, sys.extras(), true, [&] { CdTracks(h); });
  g_Settings.sound = 0;
  g_Settings.bgm = 0;
  FakeSoundFollowClock(true);  // the device's output pulled as the clock moves
  Extras_Open(h, 7);
  Extras_UntilRunning(h, g_MusicRoom.state);
  if (c.mode > 0) Extras_Click(h, 23 + c.mode);
  ASSERT_EQ(g_MusicRoom.mode, c.mode);
  h.clearCalls();
  Extras_Click(h, c.first);
  h.cursor(2, 2);
  ASSERT_EQ(CdPlays(h), (std::vector<std::vector<int>>{{c.first + 2, 1, 0}})) << "the click, with the music off";
  std::vector<int> picks;
  uint32_t randBefore = g_RandState;
  std::vector<int> want;  // shuffle: the picks the random source gives
  int lastPick = 0;
  for (int i = 0; i < 1800 && picks.size() < 23; ++i) {
    const size_t before = CdPlays(h).size();
    int played[22];
    for (int k = 0; k < 22; ++k) played[k] = g_MusicRoom.played[k];
    randBefore = g_RandState;
    h.step(1);
    const std::vector<std::vector<int>> plays = CdPlays(h);
    if (plays.size() == before) continue;
    ASSERT_EQ(plays.size(), before + 1);
    EXPECT_EQ(plays.back()[1], 0) << "no fade";
    EXPECT_EQ(plays.back()[2], 0) << "not looping";
    picks.push_back(plays.back()[0] - 2);
    EXPECT_GE(i - lastPick, 50) << "a track of one second plays to its end first";
    lastPick = i;
    if (c.mode == 3) {
      uint32_t keep = g_RandState;
      g_RandState = randBefore;
      int left = 0;
      for (int k = 0; k < 22; ++k) left += !played[k];
      if (left == 0) {
        for (int& p : played) p = 0;
        left = 22;
      }
      int n = SYS_Rand() % left, pick = -1;
      for (int k = 0; k < 22 && pick < 0; ++k)
        if (!played[k] && n-- == 0) pick = k;
      g_RandState = keep;
      want.push_back(pick);
    }
    if (c.mode != 3 && picks.size() >= 3) break;
  }
  switch (c.mode) {
    case 0:
      EXPECT_EQ(picks, std::vector<int>{});
      EXPECT_EQ(g_MusicRoom.current, -1);
      EXPECT_EQ(h.callsOf("CDA_Stop()").size() + h.callsOf("CDA_FadeOut()").size() >= 1, true);
      break;
    case 1: EXPECT_EQ(picks, (std::vector<int>{c.first, c.first, c.first})); break;
    case 2:
      EXPECT_EQ(picks, c.extra ? (std::vector<int>{22, 0, 1}) : (std::vector<int>{0, 1, 2}));
      break;
    default: {
      ASSERT_EQ(picks.size(), 23u);
      EXPECT_EQ(picks, want);
      std::vector<int> seen(22, 0);
      for (int i = 0; i < 21; ++i) {
        ASSERT_LT(picks[i], 22) << "never the extra piece";
        ++seen[picks[i]];
      }
      ++seen[c.first];
      EXPECT_EQ(seen, std::vector<int>(22, 1)) << "every piece once before any repeats";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ExtrasMusic, MusicCdEnd,
                         ::testing::Values(CdCase{0, 0, 4, "Once"}, CdCase{1, 0, 6, "Repeat"},
                                           CdCase{2, 0, 21, "Sequence"}, CdCase{2, 1, 21, "SequenceExtra"},
                                           CdCase{3, 1, 5, "Shuffle"}),
                         [](const ::testing::TestParamInfo<CdCase>& i) { return std::string(i.param.name); });

// Cancel: 997, the flags cleared, mode 0, nothing current; the release
// stops the music and the title's comes back.
TEST(ExtrasMusic, CancelStopsTheMusicAndTheTitleMusicReturns) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  StartStreamed(h, SysSav(), 20);
  SetMode(h, 3);
  Extras_Click(h, 6);
  ASSERT_EQ(g_MusicRoom.played[6], 1);
  h.clearCalls();
  h.click(1);
  h.step(1);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{997});
  EXPECT_EQ(g_MusicRoom.mode, 0);
  EXPECT_EQ(g_MusicRoom.current, -1);
  for (int k = 0; k < 23; ++k) EXPECT_EQ(g_MusicRoom.played[k], 0) << k;
  EXPECT_EQ(g_MusicRoom.state, 3);
  EXPECT_EQ(g_CurrentBgm, 8) << "playing on until the release";
  h.runUntil([] { return TitleStep() == 12; }, 100, "back in the menu");
  EXPECT_EQ(g_CurrentBgm, 4);
  for (int s = kS; s <= kS + 61; ++s) EXPECT_FALSE(DSP_IsSlotUsed(s)) << s;
  for (int s = kP; s <= kP + 35; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  for (int a = 0; a < 64; ++a) EXPECT_FALSE(INP_IsAreaEnabled(kGroup, a)) << a;
}

}  // namespace
