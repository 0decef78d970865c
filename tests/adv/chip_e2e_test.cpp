// The chip theatre end to end on the harness: a script opens a stage with
// an animated chip and a picture chip at parallax 50, walks a character
// whose steps sound, pans the camera, changes the stage through a
// transition and loads a background. Every step is checked against the
// stage's rules; the end leaves nothing of the theatre behind; two runs
// give the same frames and sounds.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/sound/snd.h"
#include "platform/fake/fake_control.h"
#include "tests/adv/chip_support.h"

namespace {

const char* kScript =
    "block 0\n waitframes 0\n"
    " ChipStage 1, 0, 0, 0, 0\n"
    " ChipBgAdd 0, 0, 0, 64, 64, 200, 10, 100, -1, 0, 0\n"  // the animation, every 200 px
    " ChipBgAdd 1, 300, 100, 64, 64, 0, 1, 50, -1, 1, 0\n"  // the picture, at parallax 50
    " ChipCharAdd 1, 0, 100, 150, 0, 2\n"
    " ChipCharVelocity 1, 200, 0, 0\n"
    " FlagSet 8, 1\n"
    " ChipCamMove 120, 0, 40, 0\n"
    " ChipCamWait\n"
    " ChipTransition 1, 16\n"
    " BgLoad 100, -1\n"
    " FlagSet 9, 1\n"
    "L: waitframes 1000\n goto L\n";

struct Played {
  std::vector<std::string> steps;   // what each step showed and sounded
  std::vector<uint64_t> frames;     // a hash of each presented frame
  int checkedSteps = 0;
};

uint64_t Hash(const std::vector<uint8_t>& b) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t c : b) h = (h ^ c) * 1099511628211ull;
  return h;
}

Played Play() {
  Played run;
  AdvHarness h;
  ChipWriteChipAni(h, "tb01000.ani");
  ChipWritePicture(h, "tb01001.bmp", 64, 64, 200);
  ChipWriteCharAni(h, "tc0100000.ani", 10, 1);
  ChipWriteSe(h, 1);
  ChipWritePicture(h, "b01000.bmp", 640, 480, 60);
  const size_t firstFrame = FakeFrames().size();
  ChipStart(h, kScript);
  EXPECT_GE(h.runUntil([] { return g_EventFlags[8] != 0; }, 20, "the stage"), 0);
  const size_t boxes = h.boxes().size();
  h.clearCalls();
  for (int k = 0; k < 200 && !g_EventFlags[9]; k++) {
    // The menu does not open in chip mode.
    if (k == 5) h.click(1);
    h.step(1);
    if (k == 6) {
      EXPECT_EQ(h.subState(AVG_SUB_GAME), AVG_GAME_PLAY) << "no menu in chip mode";
    }
    std::string line;
    std::vector<std::string> se = h.callsOf("AVG_PlaySEPanned");
    h.clearCalls();
    if (g_ChipMode && !AVG_IsBgTransition() && g_Sprites[51].visible) {
      // The stage's rules at this step's camera.
      const int cam = AVG_ChipTrunc(g_ChipCameraX);
      const SpriteEntry& picture = g_Sprites[g_ChipRecords[1].work[0] + 1];
      EXPECT_EQ(picture.point[0].x, 300 - AVG_ChipTrunc(50 * g_ChipCameraX * 0.01)) << k;
      // The animation's first work sprite shows its first repeat on the screen.
      const SpriteEntry& first = g_Sprites[g_ChipRecords[0].work[0] + 1];
      const int left = -cam, k0 = left + 64 <= 0 ? -(left + 64) / 200 + 1 : 0;
      EXPECT_EQ(first.point[0].x, left + 200 * k0) << k;
      EXPECT_EQ(g_Sprites[51].point[0].x, AVG_ChipTrunc(g_ChipChars[0].x - g_ChipCameraX)) << k;
      for (const std::string& s : se) {
        int w = 0, hh = 0;
        DSP_GetSpriteImageSize(51, &w, &hh);
        EXPECT_EQ(s, "AVG_PlaySEPanned(1, 0, 255, " + std::to_string(w / 2 + g_Sprites[51].point[0].x - 320) + ")")
            << k;
      }
      run.checkedSteps++;
    }
    line = "camera " + std::to_string(g_ChipCameraX) + " chip " + std::to_string(g_Sprites[1].point[0].x) +
           " picture " + std::to_string(g_Sprites[6].point[0].x) + " walker " +
           std::to_string(g_Sprites[51].point[0].x);
    for (const std::string& s : se) line += " " + s + " pan " + std::to_string(g_SoundSlots[0].pan);
    run.steps.push_back(line);
  }
  EXPECT_EQ(g_EventFlags[9], 1) << h.state();
  // Nothing of the theatre is left.
  EXPECT_EQ(g_ChipMode, 0);
  EXPECT_TRUE(DSP_IsSpriteUsed(1)) << "the new background";
  EXPECT_EQ(g_Sprites[1].slot, 0);
  for (int s = 2; s <= 58; s++) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  for (int a = 0; a <= 57; a++) EXPECT_FALSE(g_AniSlots[a].inUse) << a;
  for (int n = 0; n < AVG_CHIP_CHAR_IDS; n++) EXPECT_EQ(g_ChipCharLookup[n], 255) << n;
  for (int i = 0; i < AVG_CHIP_WORK; i++) EXPECT_EQ(g_ChipWork[i], 0) << i;
  EXPECT_EQ(h.boxes().size(), boxes);
  for (size_t i = firstFrame; i < FakeFrames().size(); i++) run.frames.push_back(Hash(FakeFrames()[i].bgr));
  return run;
}

TEST(ChipE2e, StageWalkPanTransitionAndBackground) {
  Played a = Play();
  EXPECT_GT(a.checkedSteps, 30);
  int sounds = 0;
  for (const std::string& s : a.steps) sounds += s.find("PlaySEPanned") != std::string::npos ? 1 : 0;
  EXPECT_GE(sounds, 3) << "the walk sounds every ten steps";
  Played b = Play();
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.frames, b.frames) << "two runs give the same frames";
  EXPECT_FALSE(a.frames.empty());
}

}  // namespace
