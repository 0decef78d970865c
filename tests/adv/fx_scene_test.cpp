// Effects and credits end to end on the harness: an ending's credits
// rolling over its music and returning to the title, a seen ending
// clicked away, and a scene with rain, a flare and a wave that plays the
// same frames every time.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "bgmlink/bgm_time.h"
#include "platform/fake/fake_control.h"
#include "tests/adv/fx_support.h"

namespace {

// Plays an ending script and an effects scene through the harness and judges them by script
// registers, credits state and presented frames. An ending run passes in order through register 1,
// the credits phase, g_CreditsActive falling to 0 and then main mode 1, with register 5 as the
// start its times are measured from. The effects scene is played in forked children so that each
// run begins from the same process state, and the frame hashes come back to the parent through a
// temporary file.
const char* kEnding = " GetTime r5\n BgmPlay 24, 0\n Ending 10, r5\n set r1, 1\n";

int32_t SysFileVar(const AdvHarness& h, int i) {
  std::string f = h.sysFile();
  // The variables lie as 4-byte words from 642516, so variable 10 is read at 642556; a file too
  // short to hold the word gives 0, the same as an unset variable.
  size_t at = 642516 + (size_t)i * 4;
  int32_t v = 0;
  if (at + 4 <= f.size()) memcpy(&v, f.data() + at, 4);
  return v;
}

// The credits present thousands of frames: counted, not kept.
class FxEnding : public ::testing::Test {
 protected:
  void SetUp() override { FakeRecordFrames(false); }
  void TearDown() override { FakeRecordFrames(true); }
};

TEST_F(FxEnding, RollsThroughTheLetterboxAndReturnsToTheTitle) {
  AdvHarness h;
  FxTest_CreditsPictures(h);
  FxTest_Start(h, kEnding);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 5, "217"), 0);
  EXPECT_EQ(g_CreditsActive, 1);
  EXPECT_EQ(g_CreditsKind, 10);
  const int32_t t0 = g_SystemScript.regs[5];
  EXPECT_EQ(SysFileVar(h, 10), 1) << "variable 10 set when the credits start";
  // The roll climbs through the letterbox.
  ASSERT_GE(h.runUntil([] { return g_CreditsState.phase == 2; }, 200, "the roll"), 1);
  // Starts far below the screen so that the first position passes the check; that first step also
  // counts as a rise.
  int last = 1 << 20;
  int rises = 0;
  ASSERT_GE(h.runUntil(
                [&] {
                  // Tested first, so the sprite is looked at only while the roll is still running.
                  if (g_CreditsState.phase != 2) return true;
                  int y = g_Sprites[513].point[0].y;
                  EXPECT_LE(y, last);
                  rises += y < last;
                  last = y;
                  EXPECT_TRUE(DSP_IsSpriteUsed(513));
                  return false;
                },
                8000, "the roll's end"),
            1);
  EXPECT_GT(rises, 1000);
  // The roll is 1200 rows high and the window ends at 416, so its top stops at -784 or, one pixel
  // short, at -783.
  EXPECT_GE(last, 416 - 1200);
  EXPECT_LE(last, 416 - 1200 + 1) << "the roll's foot at the window's foot";
  ASSERT_GE(h.runUntil([] { return g_CreditsActive == 0; }, 1000, "the teardown"), 1);
  // The unsigned subtraction stays right if the millisecond clock wraps during the two minutes.
  EXPECT_GE((int32_t)(timeGetTime() - (uint32_t)t0), 124000);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_TITLE], 1);
  ASSERT_GE(h.runUntil([&h] { return h.mode() == 1; }, 100, "the title"), 1);
  EXPECT_EQ(SysFileVar(h, 10), 1);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

TEST_F(FxEnding, ASecondViewingClickedAwayReachesTheTitle) {
  AdvHarness h;
  FxTest_CreditsPictures(h);
  FxTest_Start(h, kEnding);
  // Set before the step that runs the Ending command, so the credits start on an ending already
  // marked as seen.
  SAV_SetSysVar(10, 1);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 5, "217"), 0);
  const uint32_t t0 = (uint32_t)g_SystemScript.regs[5];
  ASSERT_GE(h.runUntil([t0] { return timeGetTime() - t0 >= 5000; }, 1000, "t0 + 5000"), 1);
  h.click(0);
  ASSERT_GE(h.runUntil([] { return g_CreditsActive == 0; }, 5, "the skip"), 1);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_TITLE], 1) << "through the title sequence";
  ASSERT_GE(h.runUntil([&h] { return h.mode() == 1; }, 100, "the title"), 1);
}

// Hashes of the frames of one run of the scene.
std::vector<uint64_t> PlayEffects() {
  AdvHarness h;
  FxTest_EffectPictures(h);
  FxTest_Picture(h, "b12003.bmp", 640, 480, 24, 77);
  FxTest_Start(h,
               " TimeOfDay 0\n BgLoadFull 1203, 0, 0, 1, 0, 0, 16\n RainStart 0, 20, 120, 150\n Flare 0, 0, 60\n"
               " Wave 30, 40\n Wait 60\n set r1, 1\n");
  // Frames presented during the start are left out; only those of the scene's body are hashed.
  size_t first = FakeFrames().size();
  EXPECT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 200, "the scene"), 60);
  std::vector<uint64_t> sums;
  const auto& frames = FakeFrames();
  for (size_t i = first; i < frames.size(); ++i) {
    uint64_t sum = 1469598103934665603ull;
    // Xor then multiply, wrapping at 64 bits, makes the sum depend on the order of the bytes as
    // well as their values.
    for (uint8_t c : frames[i].bgr) sum = (sum ^ c) * 1099511628211ull;
    sums.push_back(sum);
  }
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
  return sums;
}

// One run in a child process (a fresh game): its frames' hashes.
std::vector<uint64_t> PlayEffectsInChild(const std::string& out) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<uint64_t> sums = PlayEffects();
    std::ofstream f(out, std::ios::binary);
    for (uint64_t v : sums) f << v << "\n";
    f.close();
    // A failure in the child can't reach the parent's results, so it travels as the exit status,
    // together with a failed write. _exit skips the exit handlers and output buffers inherited
    // from the test runner.
    _exit(::testing::Test::HasFailure() || !f ? 1 : 0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed";
  std::ifstream f(out, std::ios::binary);
  std::vector<uint64_t> sums;
  for (uint64_t v; f >> v;) sums.push_back(v);
  std::remove(out.c_str());
  return sums;
}

TEST(FxScene, RainFlareAndWaveGiveTheSameFramesInEveryRun) {
  std::string base = "/tmp/fxtwice-" + std::to_string(getpid());
  std::vector<uint64_t> a = PlayEffectsInChild(base + "-1");
  std::vector<uint64_t> b = PlayEffectsInChild(base + "-2");
  // Two runs that gave no frames would compare equal, so the length is checked first.
  ASSERT_GT(a.size(), 60u);
  EXPECT_EQ(a, b);
  // And they move: the frames are not all one picture.
  size_t distinct = 0;
  // Adds 1 for each frame that differs from the one before it.
  for (size_t i = 1; i < a.size(); ++i) distinct += a[i] != a[i - 1];
  EXPECT_GT(distinct, a.size() / 2);
}

}  // namespace
