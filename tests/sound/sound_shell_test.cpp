// The whole game on the fake back end: start-up opens the sound device,
// the first step sets the stored output format, the window menu's six
// formats switch the output, and shutdown leaves nothing behind.
#include <csignal>
#include "game/shell/sys_main.h"
#include "game/sound/snd.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_window.h"
#include "tests/shell/sys_harness.h"

namespace {

// WinMain blocks until the game quits, so the checks are queued beforehand with FakeAt and run
// inside its loop at fake times: start-up at 1300, six switches from 1400 to 1650, quit at 1800.
TEST(SoundShell, StartUpOpensTheDeviceTheMenuSwitchesItAndShutdownReleasesIt) {
  SysTempDir dir;
  FakeSetTime(1000);
  FakeSetWaitAdvancesClock(true);
  struct Format {
    unsigned command;
    uint32_t rate;
    uint16_t bits;
  };
  // The game starts at 44100 Hz and 16 bits, so the command for that format comes last. Each
  // command then changes the output, and one that did nothing would be noticed.
  const Format formats[] = {{40040, 22050, 16}, {40041, 11025, 16}, {40042, 44100, 8},
                            {40043, 22050, 8},  {40044, 11025, 8},  {40039, 44100, 16}};
  bool checkedStart = false;
  int switched = 0;
  FakeAt(1300, [&] {
    EXPECT_EQ(FakeSoundLiveDevices(), 1);
    // A failed ASSERT leaves just this callback, not the test. checkedStart then stays false and
    // is caught after WinMain returns.
    ASSERT_NE(g_DirectSound, nullptr);
    FakeSoundRender(8);
    const FakeSoundSegment seg = FakeSoundCapture().back();
    EXPECT_EQ(seg.rate, 44100u);
    EXPECT_EQ(seg.bits, 16);
    EXPECT_EQ(seg.channels, 2);
    checkedStart = true;
  });
  for (int i = 0; i < 6; i++) {
    // The index is captured by value because the loop has ended by the time the callback runs.
    FakeAt(1400 + 50 * i, [&, i] {
      PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, formats[i].command, 0);
      FakeSoundRender(8);
      const FakeSoundSegment seg = FakeSoundCapture().back();
      EXPECT_EQ(seg.rate, formats[i].rate) << formats[i].command;
      EXPECT_EQ(seg.bits, formats[i].bits) << formats[i].command;
      EXPECT_EQ(g_PrimaryFormat.nSamplesPerSec, formats[i].rate);
      EXPECT_EQ(g_PrimaryFormat.wBitsPerSample, formats[i].bits);
      ++switched;
    });
  }
  FakeAt(1800, [] { SYS_RequestQuit(); });
  // A game that ignores the quit request would hang the test, so the process is ended here.
  FakeAt(7000, [] {
    ADD_FAILURE() << "still running";
    raise(SIGTERM);
  });
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
  EXPECT_TRUE(checkedStart);
  EXPECT_EQ(switched, 6);
  EXPECT_EQ(FakeSoundLiveBuffers(), 0);
  EXPECT_EQ(FakeSoundLiveDevices(), 0);
  EXPECT_EQ(g_DirectSound, nullptr);
}

}  // namespace
