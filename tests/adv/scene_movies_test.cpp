// Movies in scenes: overlays, the placement of the overlay sprites, AVI
// movies in their slots, the title movie with its music, the opening movie
// with its skip and end fades, and the scene's visibility.
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_movie.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/sound/snd.h"
#include "game/sound/snd_stream.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "tests/adv/title_support.h"
#include "tests/support/wav_writer.h"

namespace {

// The script loops on 1000-frame waits and issues no scene command itself, so what a test sees
// comes from the functions the test calls directly.
const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

// A game of the idle script on the demo's data, at rate 60 and wait 1.
void StartGame(AdvHarness& h, bool link = true) {
  // Pass link = false when the test has already linked the data and changed it, so that a second
  // linking cannot undo the change.
  if (link) h.linkData(TitleDemoData());
  h.writeGameScript(kIdleScript);
  FakeRecordFrames(false);
  h.start();
  // The step counts expected below are worked out as milliseconds / 16, the length of one step at
  // this rate: a movie of 5000 ms gives 312 steps.
  g_FrameRate = 60;
  g_Settings.wait = 1;
  h.step(2);
}

// Finds the text anywhere within a line, so a caller can give just the start of a message. It
// searches everything logged so far, not the output of the last call.
bool LogHas(const AdvHarness& h, const std::string& text) {
  for (const std::string& l : h.logLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST(SceneMovies, OverlaysInTheirSlotsAndOnTheScreen) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  StartGame(h);
  // These are the two ends of the range of slots that own a sprite. The slot is an offset into
  // both tables: 19 uses sprite 483 + 19 = 502 and bitmap 59 + 19 = 78.
  for (int slot : {0, 19}) {
    AVG_LoadOverlayAnime(slot, 2, "Fenn.apc", 1, 7, 0);
    const SpriteEntry& e = g_Sprites[483 + slot];
    EXPECT_TRUE(e.inUse) << slot;
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.layer, 7);
    EXPECT_EQ(e.slot, 59 + slot);
    EXPECT_EQ(e.key, 0);
    EXPECT_EQ(e.point[0].x, 0);
    EXPECT_EQ(e.point[0].y, 0);
    EXPECT_TRUE(DSP_IsSlotUsed(59 + slot));
    EXPECT_EQ(g_Overlays[slot].inUse, 1);
    EXPECT_EQ(AVG_IsOverlayAnimeDone(slot), 0);
  }
  // Slot -1 is the overlay of the whole screen. It has a record but no sprite, so the list of used
  // sprites must be the same before and after the load.
  std::vector<int> before = h.spritesInUse();
  AVG_LoadOverlayAnime(-1, 2, "Fenn.apc", 1, 7, 0);
  EXPECT_EQ(g_Overlays[AVG_OVERLAY_SCREEN_RECORD].inUse, 1);
  EXPECT_EQ(h.spritesInUse(), before) << "no sprite for the screen's overlay";
  // A second load closes the first.
  const int first = g_Overlays[0].handle;
  AVG_LoadOverlayAnime(0, 2, "Fenn.apc", 2, 7, 0);
  const int second = g_Overlays[0].handle;
  int open = 0;
  // Counts the open handles instead of comparing their numbers. Slot 0, slot 19 and the screen's
  // record make 3; if the second load of slot 0 left the first one open, there would be 4.
  for (int i = 0; i < MOV_HANDLES; ++i) open += g_BmpAnimeHandles[i].open ? 1 : 0;
  EXPECT_EQ(open, 3) << "handles " << first << " then " << second;
  // Done once the loops have played: 19 after one, 0 after two.
  int k19 = h.runUntil([] { return AVG_IsOverlayAnimeDone(19) != 0; }, 400, "slot 19 played once");
  EXPECT_EQ(AVG_IsOverlayAnimeDone(0), 0);
  int k0 = h.runUntil([] { return AVG_IsOverlayAnimeDone(0) != 0; }, 400, "slot 0 played twice");
  // One pass of the animation lasts 1933 ms, about 120 steps. No step runs between the loads
  // above, so both slots start at the same fake time.
  EXPECT_NEAR(k19, 1933 / 16, 4);
  // k0 counts on from where k19 stopped, so the sum is the whole running time of slot 0: two
  // loops, about 240 steps.
  EXPECT_NEAR(k19 + k0, 2 * k19, 4);
  // Freeing: -1 and 20 name the screen's record; others do nothing.
  AVG_FreeOverlayAnime(21);
  AVG_FreeOverlayAnime(-2);
  EXPECT_EQ(g_Overlays[AVG_OVERLAY_SCREEN_RECORD].inUse, 1);
  // Freeing accepts 20 for the screen's record although loading into slot 20 is refused; loading
  // reaches that record through -1.
  AVG_FreeOverlayAnime(20);
  EXPECT_EQ(g_Overlays[AVG_OVERLAY_SCREEN_RECORD].inUse, 0);
  AVG_FreeOverlayAnime(0);
  EXPECT_EQ(g_Overlays[0].inUse, 0);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

TEST(SceneMovies, ScriptIndicesOutsideTheTablesAreRefused) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  StartGame(h);
  std::vector<int> sprites = h.spritesInUse();
  AVG_LoadOverlayAnime(20, 2, "Fenn.apc", 1, 7, 0);
  AVG_LoadOverlayAnime(-2, 2, "Fenn.apc", 1, 7, 0);
  EXPECT_TRUE(LogHas(h, "AVG_LoadOverlayAnime: slot 20"));
  EXPECT_TRUE(LogHas(h, "AVG_LoadOverlayAnime: slot -2"));
  for (const OverlayRecord& r : g_Overlays) EXPECT_EQ(r.inUse, 0);
  // The second argument picks the sprite and bitmap and is checked as well as the movie slot, so a
  // valid movie slot 0 is still refused with layer 20.
  AVG_PlayMovie(0, 20, 320, 240, 9, "Title320_15.avi");
  AVG_PlayMovie(4, 0, 320, 240, 9, "Title320_15.avi");
  AVG_PlayMovie(-1, 0, 320, 240, 9, "Title320_15.avi");
  EXPECT_TRUE(LogHas(h, "AVG_PlayMovie: movie slot 0 (0..3) or layer 20"));
  EXPECT_TRUE(LogHas(h, "AVG_PlayMovie: movie slot 4"));
  EXPECT_EQ(h.spritesInUse(), sprites);
  // A state of -1 means that no movie is bound, so a refused call must not have got as far as
  // opening the file.
  for (int b = 0; b < DSP_AVI_BINDINGS; ++b) EXPECT_EQ(DSP_GetAviState(b), -1);
  // A slot outside the table answers "done", so that a loop waiting on a bad index ends instead of
  // hanging. The movie query below keeps the same rule.
  for (int slot : {-2, 21, 1000}) EXPECT_EQ(AVG_IsOverlayAnimeDone(slot), 1) << slot;
  for (int slot : {-1, 4, 1000}) EXPECT_EQ(AVG_IsMovieStopped(slot), 1) << slot;
  // A movie that does not open counts as stopped; a failed overlay leaves its record unused.
  AVG_PlayMovie(2, 3, 320, 240, 9, "none.avi");
  EXPECT_EQ(AVG_IsMovieStopped(2), 1);
  AVG_LoadOverlayAnime(3, 2, "none.apc", 1, 7, 0);
  EXPECT_EQ(g_Overlays[3].inUse, 0);
  EXPECT_EQ(AVG_IsOverlayAnimeDone(3), 1);
}

// The four placement operations, outside the chip theatre and in it.
struct PlaceCase {
  int chip;
  int op;  // 0 pos, 1 source rectangle, 2 scaled rectangle, 3 zoom
  // In the chip theatre y moves down by the stage's top edge, 20 + 32 = 52, while x stays at 10 in
  // both modes.
  int wantY;
  ClipArea clip;
};

const ClipArea kPicture{0, 0, 640, 480};
// The stage's top edge of 32 is also the offset added to y, so a sprite placed at y = 0 starts at
// the first row that is not clipped.
const ClipArea kStage{0, 32, 640, 384};

// Builds names such as "RectChip" for the test list. The operation indexes the array directly and
// so must stay within 0..3, and the names must differ from case to case.
std::string PlaceName(const ::testing::TestParamInfo<PlaceCase>& i) {
  static const char* ops[4] = {"Pos", "Src", "Rect", "Zoom"};
  return std::string(ops[i.param.op]) + (i.param.chip ? "Chip" : "Plain");
}

class ScenePlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ScenePlacement, FollowsTheStage) {
  const PlaceCase c = GetParam();
  // No harness is started here: the placement functions work on the sprite table alone, so a
  // bitmap and a sprite made by hand are enough.
  DSP_CreateSlot(59, 2, 64, 48);
  DSP_SetBmpSprite(483, 59, 3, 1, -1);
  g_ChipMode = c.chip;
  switch (c.op) {
    case 0: AVG_SetSpritePos(483, 10, 20); break;
    case 1: AVG_SetSpriteSrc(483, 10, 20, 4, 5, 30, 20); break;
    case 2: AVG_SetSpriteRect(483, 10, 20, 128, 96); break;
    default: AVG_SetSpriteZoom(483, 10, 20, 64); break;
  }
  // The mode is global, so it is put back before the first check; a failing ASSERT below returns
  // at once and would otherwise leave it set for later tests.
  g_ChipMode = 0;
  const SpriteEntry& e = g_Sprites[483];
  // Zooming keeps its position in zoomX and zoomY, not in the corner point that the other three
  // operations set, so the shift has to be checked there.
  if (c.op == 3) {
    EXPECT_EQ(e.zoomX, 10);
    EXPECT_EQ(e.zoomY, c.wantY);
    EXPECT_EQ(e.zoom, 64);
  } else {
    EXPECT_EQ(e.point[0].x, 10);
    EXPECT_EQ(e.point[0].y, c.wantY);
  }
  if (c.op == 1) {
    EXPECT_EQ(e.src[0].x, 4);
    EXPECT_EQ(e.src[0].y, 5);
  }
  if (c.op == 2) {
    EXPECT_EQ(e.mode, DSP_MODE_ZOOM);
    EXPECT_EQ(e.w, 128);
  }
  // This has to be an ASSERT, since the lines below read through the pointer.
  ASSERT_NE(e.clip, nullptr);
  EXPECT_EQ(e.clip->left, c.clip.left);
  EXPECT_EQ(e.clip->top, c.clip.top);
  EXPECT_EQ(e.clip->right, c.clip.right);
  EXPECT_EQ(e.clip->bottom, c.clip.bottom);
}

INSTANTIATE_TEST_SUITE_P(SceneMovies, ScenePlacement,
                         ::testing::Values(PlaceCase{0, 0, 20, kPicture}, PlaceCase{1, 0, 52, kStage},
                                           PlaceCase{0, 1, 20, kPicture}, PlaceCase{1, 1, 52, kStage},
                                           PlaceCase{0, 2, 20, kPicture}, PlaceCase{1, 2, 52, kStage},
                                           PlaceCase{0, 3, 20, kPicture}, PlaceCase{1, 3, 52, kStage}),
                         PlaceName);

TEST(SceneMovies, AviMoviePlaysStopsAndReports) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  StartGame(h);
  AVG_PlayMovie(1, 3, 320, 240, 9, "Title320_15.avi");
  // Sprite and bitmap follow the layer argument, not the movie slot: layer 3 gives sprite 483 + 3
  // = 486 and bitmap 59 + 3 = 62. The record and the AVI binding go by movie slot 1.
  const SpriteEntry& e = g_Sprites[486];
  EXPECT_TRUE(e.inUse);
  EXPECT_TRUE(e.visible);
  EXPECT_EQ(e.layer, 9);
  EXPECT_EQ(e.slot, 62);
  EXPECT_EQ(e.key, -1);
  EXPECT_EQ(g_Movies[1].inUse, 1);
  EXPECT_EQ(g_Movies[1].layer, 3);
  EXPECT_EQ(AVG_IsMovieStopped(1), 0);
  int k = h.runUntil([] { return AVG_IsMovieStopped(1) != 0; }, 600, "the movie ends");
  EXPECT_NEAR(k, 5000 / 16, 4);
  AVG_StopMovie(1);
  EXPECT_FALSE(DSP_IsSpriteUsed(486));
  EXPECT_EQ(g_Movies[1].inUse, 0);
  EXPECT_EQ(DSP_GetAviState(1), -1);
  // Stopped early.
  AVG_PlayMovie(1, 3, 320, 240, 9, "Title320_15.avi");
  // Ten steps are about 160 ms of the 5000 ms movie, so the stop comes while it is still playing.
  h.step(10);
  AVG_StopMovie(1);
  EXPECT_EQ(AVG_IsMovieStopped(1), 1);
  EXPECT_FALSE(DSP_IsSpriteUsed(486));
}

// The title movie with the demo's 12-second ring-mode music, at wait 1, 2, 0.
struct TitleMovieCase {
  int wait;
  // The number of updates that still return 1 during the fade, which is 60 x wait; at wait 0 the
  // first update in the fade already ends the movie.
  int fadeSteps;
};

class SceneTitleMovie : public ::testing::TestWithParam<TitleMovieCase> {};

TEST_P(SceneTitleMovie, RunsWhileTheMusicPlaysThenFades) {
  TITLE_NEED_DEMO();
  const TitleMovieCase c = GetParam();
  AdvHarness h;
  StartGame(h);
  // This must follow StartGame, which sets the wait to 1.
  g_Settings.wait = c.wait;
  FakeSoundFollowClock(true);
  AVG_StartTitleMovie();
  EXPECT_EQ(AVG_UpdateTitleMovie(), 1);
  const uint32_t start = FakeTime();
  EXPECT_EQ(g_SoundStream.ringMode, 1);
  EXPECT_EQ(g_Sprites[483].layer, 10);
  EXPECT_EQ(DSP_GetAviLength(0), 150);
  int steps = 0;
  // State 1 lasts as long as the music is left to play and state 2 is the fade. The limit of 2000
  // steps ends the loop if the state does not change.
  while (g_TitleMovie.state == 1 && steps < 2000) {
    h.step(1);
    ASSERT_EQ(AVG_UpdateTitleMovie(), 1);
    ++steps;
  }
  ASSERT_EQ(g_TitleMovie.state, 2);
  const uint32_t heard = FakeTime() - start;
  // The fade starts with between 6 and 7 seconds of the 12-second music left, so 5000 to 6000 ms
  // have been heard, plus up to one step of 16 ms before the update notices.
  EXPECT_GE(heard, 12000u - 7000u);
  EXPECT_LE(heard, 12000u - 6000u + 16u) << "seen at the first step after";
  int fade = 0, grey30 = -1;
  for (;;) {
    h.step(1);
    int r = AVG_UpdateTitleMovie();
    // The colour is read before the exit below, and grey30 stays -1 if the counter skips 31, which
    // fails the check. Halfway through 60 steps the neutral 128 has dropped to 64.
    if (g_TitleMovie.counter == 31 && c.fadeSteps == 60) grey30 = g_Sprites[483].colour[0].r;
    if (!r) break;
    // The count goes up inside the assertion, so it covers just the updates that returned 1; the
    // last one, which returns 0, has left the loop already.
    ASSERT_LT(++fade, 500);
  }
  FakeSoundFollowClock(false);
  EXPECT_EQ(fade, c.fadeSteps);
  if (c.fadeSteps == 60) {
    EXPECT_EQ(grey30, 64);
  }
  EXPECT_EQ(g_TitleMovie.running, 0);
  EXPECT_EQ(g_SoundStream.loaded, 0) << "stream released";
  EXPECT_EQ(g_Movies[0].inUse, 0);
  EXPECT_EQ(DSP_GetAviState(0), -1);
  EXPECT_FALSE(DSP_IsSpriteUsed(483));
}

INSTANTIATE_TEST_SUITE_P(SceneMovies, SceneTitleMovie,
                         ::testing::Values(TitleMovieCase{1, 60}, TitleMovieCase{2, 120}, TitleMovieCase{0, 0}),
                         [](const ::testing::TestParamInfo<TitleMovieCase>& i) {
                           return "Wait" + std::to_string(i.param.wait);
                         });

TEST(SceneMovies, TitleMovieWithAWholeFileStreamKeepsRunning) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  // Three seconds of sound, 3 x 22050 samples per channel, are short enough for the stream to be
  // held whole, not played through the ring.
  h.writeFile("ueb/bgm_000.ueb", WavTest_PcmFile(2, 22050, 16, WavTest_IndexPcm(3 * 22050, 2, 16)));
  StartGame(h);
  FakeSoundFollowClock(true);
  AVG_StartTitleMovie();
  EXPECT_EQ(AVG_UpdateTitleMovie(), 1);
  EXPECT_EQ(g_SoundStream.ringMode, 0);
  // 600 steps are about 9.6 seconds, more than three times the length of the music, and the movie
  // must still not have begun its fade.
  for (int i = 0; i < 600; ++i) {
    h.step(1);
    ASSERT_EQ(AVG_UpdateTitleMovie(), 1) << i;
  }
  FakeSoundFollowClock(false);
  EXPECT_EQ(g_TitleMovie.state, 1);
}

}  // namespace

namespace {

// The opening movie: (quality, auto, text read, click at movie frame) ->
// what happens.
struct OpeningCase {
  std::string name;
  int level;
  bool small640Missing;
  int autoMode;
  bool read;
  int clickAt;  // movie frame; -1 no click
  int wantR;    // frame rate of the file that opened
  // 1 is the fade after a skip, 2 the fade near the movie's end, and 0 means that no fade was
  // seen.
  int wantPhase;  // the phase right after the click (or at the end without one)
};

void MarkCurrentTextRead() {
  // This call selects text 5 but does not make it count as read; the test's unread case makes the
  // same call with 6 and expects 0. The bit is therefore set by hand.
  SAV_SetTextRead(5);
  // Each block takes 1000 rows in the table, so block 2, row 34 begins at 2034 x SAV_ROW_BYTES.
  // Text 5 is then bit 5 of the row's first byte.
  const uint32_t row = ((uint32_t)g_TextBlock * 1000 + (uint32_t)g_TextRow) * SAV_ROW_BYTES;
  g_ReadTextBits[row] |= 1 << 5;
}

class SceneOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(SceneOpening, SkipAndEndFades) {
  TITLE_NEED_DEMO();
  const OpeningCase c = GetParam();
  AdvHarness h;
  if (c.small640Missing) {
    h.linkData(TitleDemoData());
    // The file must be gone before the game starts, and StartGame is then told not to link the
    // data again.
    ASSERT_EQ(unlink(h.path("mov/Yukimori640_30.avi").c_str()), 0);
  }
  StartGame(h, !c.small640Missing);
  g_Settings.level = c.level;
  // A scene: a few sprites inside and outside the hidden ranges.
  DSP_CreateSlot(30, 2, 8, 8);
  for (int s : {0, 1, 50, 51, 484, 502, 503}) DSP_SetBmpSprite(s, 30, 2, 1, -1);
  if (c.read) MarkCurrentTextRead();
  else SAV_SetTextRead(6);
  ASSERT_EQ(SAV_IsTextRead(), c.read ? 1 : 0);
  g_AutoMode = c.autoMode;
  AVG_PlayOpeningMovie();
  EXPECT_EQ(AVG_IsOpeningMovieDone(), 0);
  EXPECT_EQ(g_Movies[0].highQuality, c.wantR == 30 ? 1 : 0);
  // Both files last 10 seconds, so the length in frames, 300 or 150, shows which of them was
  // opened.
  EXPECT_EQ(DSP_GetAviLength(0), 10 * c.wantR);
  const SpriteEntry& m = g_Sprites[483];
  EXPECT_EQ(m.layer, 12);
  // The picture is centred in the height of the screen: 64 + 352 + 64 = 480.
  EXPECT_EQ(m.point[0].y, 64);
  EXPECT_EQ(m.w, 640);
  EXPECT_EQ(m.h, 352);
  EXPECT_TRUE(m.visible);
  // Hiding the scene covers sprites 1..50 and 483..502. The movie's own sprite 483 lies in that
  // range and must still be visible.
  EXPECT_EQ(h.visibleSprites(0, 600), (std::vector<int>{0, 51, 483, 503})) << "the scene hidden";
  bool clicked = false;
  int clickFrame = -1, fadeStart = -1, steps = 0;
  std::vector<int> phases;
  while (!AVG_IsOpeningMovieDone() && steps < 1200) {
    // The frame is read before the step, so that it can be compared with the phaseStart which the
    // update records during that step.
    const int f = DSP_GetAviFrame(0);  // the frame the next step's update sees
    if (c.clickAt >= 0 && !clicked && f >= c.clickAt) {
      h.click(0);
      clicked = true;
      clickFrame = f;
    }
    const int phaseBefore = g_Movies[0].phase;
    h.step(1);
    ++steps;
    // Leaving here keeps the change of phase that comes with the end of the movie out of the list.
    if (AVG_IsOpeningMovieDone()) break;
    if (g_Movies[0].phase != phaseBefore) {
      phases.push_back(g_Movies[0].phase);
      if (phaseBefore == 0) fadeStart = g_Movies[0].phaseStart;
    }
    if (g_Movies[0].phase == 0) {
      EXPECT_EQ(h.visibleSprites(0, 600), (std::vector<int>{0, 51, 483, 503})) << f;
    } else {
      // The scene returns as soon as a fade begins, not when it ends, because the fading movie
      // lets it show through.
      EXPECT_EQ(g_SceneHidden, 0);
      for (int s : {1, 50, 484, 502}) EXPECT_TRUE(DSP_GetSpriteVisible(s)) << s;
    }
    if (g_Movies[0].phase == 1 && f - fadeStart == 30) {
      EXPECT_EQ(g_SoundStream.volume, 127);
      // At 30 frames a second the skip fade lasts 2r = 60 frames, so 30 frames in the blend level
      // is half of 256.
      EXPECT_EQ((int)(m.blend >> 16), 128);
      EXPECT_EQ(m.blend & 0xFFFF, 10u);
    }
    if (g_Movies[0].phase == 2 && f - fadeStart == 10) {
      EXPECT_EQ(m.blend, 1u) << "Add";
      // The end fade darkens from 128 to 0 over 35 frames, or 17 for the slower file: after 10
      // frames 128 - 36 = 92, or 128 - 75 = 53.
      EXPECT_EQ(m.colour[0].r, 128 - 10 * 128 / (c.wantR == 30 ? 35 : 17));
    }
  }
  EXPECT_EQ(AVG_IsOpeningMovieDone(), 1);
  EXPECT_FALSE(DSP_IsSpriteUsed(483));
  EXPECT_EQ(g_SoundStream.loaded, 0);
  EXPECT_EQ(DSP_GetAviState(0), -1);
  EXPECT_EQ(g_SceneHidden, 0);
  for (int s : {0, 1, 50, 51, 484, 502, 503}) EXPECT_TRUE(DSP_GetSpriteVisible(s)) << s;
  switch (c.wantPhase) {
    case 1:
      ASSERT_EQ(phases.size(), 1u);
      EXPECT_EQ(phases[0], 1);
      EXPECT_NEAR(fadeStart, clickFrame, 1);
      // A click at frame 70 of the 30-frame file ends the movie at frame 130, that is after about
      // 4333 ms. The margin of 40 ms allows for whole steps.
      EXPECT_NEAR(steps * 16, (clickFrame + 2 * c.wantR) * 1000 / c.wantR, 40) << "gone at F0 + 2r";
      break;
    case 2:
      ASSERT_GE(phases.size(), 1u);
      EXPECT_EQ(phases[0], 2);
      // The fade begins on the first frame after seven of the ten seconds: frame 211 at rate 30,
      // 106 at rate 15.
      EXPECT_EQ(fadeStart, 10 * c.wantR - 3 * c.wantR + 1);
      break;
    default: EXPECT_EQ(phases, std::vector<int>{}) << "no fade"; break;
  }
}

// The first three cases differ in one thing at a time: a click at frame 50 is ignored where one at
// 70 skips, and the same click at 70 does nothing when the text is unread.
INSTANTIATE_TEST_SUITE_P(
    SceneMovies, SceneOpening,
    ::testing::Values(OpeningCase{"EarlyClick", 1, false, 0, true, 50, 30, 2},
                      OpeningCase{"ReadClick", 1, false, 0, true, 70, 30, 1},
                      OpeningCase{"UnreadClick", 1, false, 0, false, 70, 30, 2},
                      OpeningCase{"LowLevel", 0, false, 0, true, 40, 15, 1},
                      OpeningCase{"Missing640", 1, true, 0, true, -1, 15, 2},
                      OpeningCase{"NoClick", 1, false, 0, true, -1, 30, 2},
                      OpeningCase{"AutoMode", 1, false, 1, true, 70, 30, 0}),
    [](const ::testing::TestParamInfo<OpeningCase>& i) { return i.param.name; });

TEST(SceneMovies, HideAndShowTheScene) {
  DSP_CreateSlot(30, 2, 8, 8);
  for (int s : {0, 1, 2, 50, 51, 482, 483, 502, 503}) DSP_SetBmpSprite(s, 30, 2, 1, -1);
  AVG_HideScene();
  EXPECT_EQ(g_SceneHidden, 1);
  std::vector<int> shown;
  // The whole table is scanned, so a sprite shown or hidden by mistake outside the chosen ones is
  // found too. The chosen numbers lie on both sides of the limits of the two hidden ranges.
  for (int s = 0; s < DSP_SPRITES; ++s)
    if (DSP_GetSpriteVisible(s)) shown.push_back(s);
  EXPECT_EQ(shown, (std::vector<int>{0, 51, 482, 503}));
  AVG_ShowScene();
  EXPECT_EQ(g_SceneHidden, 0);
  for (int s : {0, 1, 2, 50, 51, 482, 483, 502, 503}) EXPECT_TRUE(DSP_GetSpriteVisible(s)) << s;
}

}  // namespace
