// The overlay and movie commands (213-222) on the real overlays and
// movies of the demo's data: what each leaves in the overlay and movie
// records, the sprites and bitmaps, and when the waiting ones move on.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_movie.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/render/render.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/sound/snd_stream.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "tests/adv/fx_support.h"
#include "tests/adv/title_support.h"

namespace {

int Reg(int i) { return g_SystemScript.regs[i]; }

// The body on the demo's data, frames counted, not kept.
void Start(AdvHarness& h, const std::string& body) {
  h.linkData(TitleDemoData());
  FakeRecordFrames(false);
  FxTest_Start(h, body);
}

class PicMovieCommands : public ::testing::Test {
 protected:
  void TearDown() override {
    FakeRecordFrames(true);
    FakeSoundFollowClock(false);
  }
  AdvHarness h_;
};

// 213 (slot, file, layer, key, loops) loads an 8-bit overlay on sprite
// 483 + slot over bitmap 59 + slot (slot -1 onto the screen, no sprite);
// 214 frees it at once; 215 waits until its loops have played, then frees
// it and its sprite.
TEST_F(PicMovieCommands, OverlayLoadFreeAndWait) {
  TITLE_NEED_DEMO();
  Start(h_,
        " AnimLoad 3, \"Fenn.apc\", 7, 0, 1\n AnimLoad 4, \"Fenn.apc\", 6, -1, 5\n"
        " AnimLoad -1, \"Fenn.apc\", 8, 0, 1\n set r1, 1\n waitframes 2\n"
        " AnimFree 4\n AnimFree -1\n set r2, 1\n"
        " AnimWait 3\n set r3, 1\n");
  ASSERT_GE(h_.runUntil([] { return Reg(1) == 1; }, 5, "213"), 0);
  struct Want {
    int slot, layer, key, loops;
  };
  for (Want w : {Want{3, 7, 0, 1}, Want{4, 6, -1, 5}}) {
    const SpriteEntry& e = g_Sprites[483 + w.slot];
    ASSERT_TRUE(e.inUse) << w.slot;
    EXPECT_EQ(e.visible, 1);
    EXPECT_EQ(e.slot, 59 + w.slot);
    EXPECT_EQ(e.layer, w.layer);
    EXPECT_EQ(e.key, w.key);
    EXPECT_EQ(e.point[0].x, 0);
    EXPECT_EQ(e.point[0].y, 0);
    EXPECT_EQ(g_BitmapSlots[59 + w.slot].format, (uint32_t)IMG_FMT_B) << "format 0";
    ASSERT_EQ(g_Overlays[w.slot].inUse, 1);
    EXPECT_EQ(DSP_GetBmpAnimeLoops(g_Overlays[w.slot].handle), w.loops);
    EXPECT_EQ(DSP_GetBmpAnimeState(g_Overlays[w.slot].handle), MOV_STATE_PLAYING);
  }
  EXPECT_EQ(g_Overlays[AVG_OVERLAY_SCREEN_RECORD].inUse, 1);
  EXPECT_EQ(DSP_GetBmpAnimeLoops(g_Overlays[AVG_OVERLAY_SCREEN_RECORD].handle), 1);
  EXPECT_FALSE(DSP_IsSpriteUsed(482)) << "the screen's overlay has no sprite";
  ASSERT_GE(h_.runUntil([] { return Reg(2) == 1; }, 5, "214"), 0);
  EXPECT_EQ(g_Overlays[4].inUse, 0);
  EXPECT_FALSE(DSP_IsSpriteUsed(487));
  EXPECT_FALSE(DSP_IsSlotUsed(63));
  EXPECT_EQ(g_Overlays[AVG_OVERLAY_SCREEN_RECORD].inUse, 0);
  EXPECT_EQ(g_Overlays[3].inUse, 1) << "the others stay";
  // 215 moves on in the step the one loop of its 1.93-second movie has played.
  int k = h_.runUntil([] { return Reg(3) == 1; }, 400, "215");
  EXPECT_NEAR(k, 1933 / 16, 4);
  EXPECT_EQ(g_Overlays[3].inUse, 0);
  EXPECT_FALSE(DSP_IsSpriteUsed(486));
  EXPECT_FALSE(DSP_IsSlotUsed(62));
  EXPECT_EQ(h_.boxes(), std::vector<std::string>{});
}

// 218 (layer, w, h, priority, file) plays an AVI in movie slot 0 on
// sprite 483 + layer; 220 waits for its end, 219 stops it and clears the
// sprite; stopped early, 220 moves on at once.
TEST_F(PicMovieCommands, MoviePlayWaitAndStop) {
  TITLE_NEED_DEMO();
  Start(h_,
        " MoviePlay 2, 320, 240, 9, \"Title320_15.avi\"\n set r1, 1\n"
        " MovieWait\n set r2, 1\n MovieStop\n set r3, 1\n waitframes 2\n"
        " MoviePlay 5, 320, 240, 4, \"Title320_15.avi\"\n waitframes 10\n MovieStop\n MovieWait\n set r4, 1\n");
  ASSERT_GE(h_.runUntil([] { return Reg(1) == 1; }, 5, "218"), 0);
  const SpriteEntry& e = g_Sprites[485];
  ASSERT_TRUE(e.inUse);
  EXPECT_EQ(e.visible, 1);
  EXPECT_EQ(e.slot, 61);
  EXPECT_EQ(e.layer, 9);
  EXPECT_EQ(e.key, -1);
  EXPECT_EQ(g_Movies[0].inUse, 1);
  EXPECT_EQ(g_Movies[0].layer, 2);
  EXPECT_EQ(DSP_GetAviState(0), 1);
  int w = 0, hgt = 0;
  DSP_GetSlotSize(61, &w, &hgt);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(hgt, 240);
  // 220 waits out the 5-second movie; 219 in the same step.
  int k = h_.runUntil([] { return Reg(2) == 1; }, 600, "220");
  EXPECT_NEAR(k, 5000 / 16, 4);
  EXPECT_EQ(Reg(3), 1);
  EXPECT_EQ(g_Movies[0].inUse, 0);
  EXPECT_FALSE(DSP_IsSpriteUsed(485));
  EXPECT_EQ(DSP_GetAviState(0), -1);
  // Stopped after ten frames: 220 does not wait.
  ASSERT_GE(h_.runUntil([] { return g_Movies[0].inUse && g_Movies[0].layer == 5; }, 10, "the second 218"), 1);
  EXPECT_TRUE(DSP_IsSpriteUsed(488));
  EXPECT_EQ(g_Sprites[488].layer, 4);
  k = h_.runUntil([] { return Reg(4) == 1; }, 30, "219 early, then 220");
  EXPECT_GE(k, 10);
  EXPECT_LE(k, 13) << "the wait of 10 frames, not the movie's 300 steps";
  EXPECT_FALSE(DSP_IsSpriteUsed(488));
  EXPECT_EQ(AVG_IsMovieStopped(0), 1);
  EXPECT_EQ(h_.boxes(), std::vector<std::string>{});
}

// 221 starts the opening movie (the scene hidden, the picture on sprite
// 483 at layer 12) and 222 waits for its end fade; 216 runs the title
// movie while its music plays and moves on after its fade.
TEST_F(PicMovieCommands, OpeningAndTitleMovies) {
  TITLE_NEED_DEMO();
  Start(h_, " OpeningMovie\n set r1, 1\n OpeningMovieWait\n set r2, 1\n TitleMovie\n set r3, 1\n");
  FakeSoundFollowClock(true);  // both run with their music
  ASSERT_GE(h_.runUntil([] { return Reg(1) == 1; }, 5, "221"), 0);
  EXPECT_EQ(g_Movies[0].opening, 1);
  EXPECT_EQ(AVG_IsOpeningMovieDone(), 0);
  EXPECT_EQ(g_SceneHidden, 1);
  EXPECT_EQ(g_Sprites[483].layer, 12);
  EXPECT_EQ(g_Sprites[483].point[0].y, 64);
  EXPECT_EQ(g_SoundStream.loaded, 1);
  // The 10-second movie ends through its end fade; 222 moves on then.
  int k = h_.runUntil([] { return Reg(2) == 1; }, 1000, "222");
  EXPECT_NEAR(k, 10000 / 16, 12);
  EXPECT_EQ(AVG_IsOpeningMovieDone(), 1);
  EXPECT_EQ(g_SceneHidden, 0);
  // 216 started in the same step: the title movie on sprite 483, layer 10.
  EXPECT_EQ(g_StartedFlags[216], 1);
  EXPECT_EQ(g_TitleMovie.running, 1);
  ASSERT_GE(h_.runUntil([] { return g_TitleMovie.state == 2; }, 1200, "the title music's end"), 1);
  EXPECT_EQ(Reg(3), 0) << "216 waits for the fade";
  k = h_.runUntil([] { return Reg(3) == 1; }, 200, "216");
  EXPECT_GE(k, 60);
  EXPECT_LE(k, 62) << "the fade of 60 ticks at wait 1";
  EXPECT_EQ(g_StartedFlags[216], 0);
  EXPECT_EQ(g_TitleMovie.running, 0);
  EXPECT_EQ(g_Movies[0].inUse, 0);
  EXPECT_FALSE(DSP_IsSpriteUsed(483));
  EXPECT_EQ(g_SoundStream.loaded, 0);
  EXPECT_EQ(h_.boxes(), std::vector<std::string>{});
}

}  // namespace
