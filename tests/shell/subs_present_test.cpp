// The subtitles of track 24 through the game's own present: the program
// links the music library, whose load hooked the platform's blit entry;
// with the credits record at (1, 11) and track 24 playing inside a cue,
// the presented frame holds the box and the text, and the game's back
// buffer keeps its own pixels.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "game/adv/avg_credits.h"
#include "game/shell/sys_display.h"
#include "platform/fake/fake_control.h"
#include "tests/shell/sys_harness.h"
#include "tests/support/subs_disc.h"

extern "C" MCIERROR mciSendCommandA(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param);

namespace {

TEST(SubtitlesPresent, EndingElevenShowsTheCueAndKeepsTheBackBuffer) {
  SysTempDir dir;
  FakeSetLibraryFolder(dir.path());
  ASSERT_TRUE(SubsTest_MakeDisc());
  ASSERT_TRUE(SubsTest_WriteCues(dir.file("track24_subs.tsv"), "500\t9000\tThe end \xe9\x9b\xaa\\nsecond line\n"));
  SysMakeWindow();
  ASSERT_NE(SubsTest_PlayTrack24(mciSendCommandA, g_MainWindow), 0u);
  g_CreditsState.active = 1;
  g_CreditsState.kind = 11;
  ImageF& f = g_BackBuffers.f;
  ASSERT_NE(f.pixels, nullptr);
  const size_t bytes = (size_t)f.width * 3 * (size_t)f.height;
  for (size_t i = 0; i < bytes; ++i) f.pixels[i] = (uint8_t)(i % 251);
  const std::vector<uint8_t> before(f.pixels, f.pixels + bytes);
  SYS_PresentFrame();
  ASSERT_FALSE(FakeFrames().empty());
  const FakeFrame& frame = FakeFrames().back();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  // The box: darkened at its corner; the text: pure white inside it.
  const uint8_t* corner = &frame.bgr[((size_t)393 * 640 + 25) * 3];
  const uint8_t* old = &before[((size_t)393 * 640 + 25) * 3];
  for (int c = 0; c < 3; ++c) EXPECT_EQ(corner[c], old[c] * 80 / 255);
  int white = 0;
  for (int y = 392; y < 472; ++y)
    for (int x = 36; x < 604; ++x) {
      const uint8_t* p = &frame.bgr[((size_t)y * 640 + x) * 3];
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
    }
  EXPECT_GT(white, 50);
  EXPECT_EQ(0, memcmp(&frame.bgr[0], &before[0], (size_t)392 * 640 * 3)) << "above the box";
  EXPECT_TRUE(std::vector<uint8_t>(f.pixels, f.pixels + bytes) == before) << "the back buffer changed";
  g_CreditsState.active = 0;
  FakeSetLibraryFolder("");
}

}  // namespace
