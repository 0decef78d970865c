// A palette-and-index movie on the screen through the real frame pacer: at
// the frame rate of 60 the pacer presents every 16 ms, and each present's
// render decodes the movie frame due by the fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "tests/shell/sys_harness.h"
#include "tests/support/fil_tempdir.h"
#include "tools/mkmov/mkmov_write.h"

namespace {

TEST(MovPacerTest, FifteenPerSecondOnThePacersSixtyPerSecondPresents) {
  SysTempDir dir;
  MkMovMovie m;
  m.width = 320;
  m.height = 240;
  m.rate = 15;
  for (int k = 0; k < 20; k++) m.frames.push_back(MKMOV_Pattern(320, 240, (uint32_t)k, true));
  std::vector<uint8_t> bytes = MKMOV_Build(m);
  FilTest_Write("mov/p.mov", std::string(bytes.begin(), bytes.end()));

  SysMakeWindow();
  g_MainState = 1;
  g_NextMainState = 1;
  g_MainMode = 2;
  FakeSetTime(1000);
  SYS_IdleFrame();  // the first call seeds the slots
  int h = DSP_LoadBmpAnime(-1, IMG_FMT_F, "p.mov");
  ASSERT_GE(h, 0);
  DSP_PlayBmpAnime(h, 1, 1);  // starts at 1000
  const size_t before = FakeFrames().size();
  // Paced calls just past each slot start: presents at 1001, 1017, 1033 ...
  for (uint32_t t = 1001; t < 1001 + 16 * 22; t += 16) {
    FakeSetTime(t);
    SYS_IdleFrame();
  }
  ASSERT_EQ(FakeFrames().size() - before, 22u);
  // The movie frame each present shows (the doubled first pixel's red is
  // 3 k for pattern frame k): frame k is due at 1000 + k * 1000 / 15.
  std::vector<int> shown;
  for (size_t i = before; i < FakeFrames().size(); i++) {
    ASSERT_EQ(FakeFrames()[i].width, 640);
    shown.push_back(FakeFrames()[i].bgr[2] / 3);
  }
  const std::vector<int> want = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5};
  EXPECT_EQ(shown, want);
  DSP_ClearAll();
}

}  // namespace
