// The CD device across threads (run under ThreadSanitizer too): the buffer
// mode changed on a thread while the game's thread plays, seeks and asks;
// and a thousand play, status and stop cycles while the notification
// worker posts and another thread polls the facade.
#include <gtest/gtest.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <thread>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_forward.h"
#include "platform/fake/fake_sound.h"
#include "tests/bgmlink/bgm_cd_mci.h"

namespace {

class CdFacadeThreads : public CdDisc {};

TEST_F(CdFacadeThreads, BufferModesChangeWhileTheGameThreadPlaysSeeksAndAsks) {
  CdTest_WriteTrack(1, 300);
  CdTest_WriteTrack(2, 300);
  std::atomic<bool> done{false};
  std::thread prefs([&] {
    int mode = 0;
    while (!done) {
      AudioEngine::SetBufferMode(mode);
      mode = (mode + 1) % 4;
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 150; ++i) {
    AudioEngine::PlayRange(1, (uint32_t)(i % 5) * 50, 2, 0xFFFFFFFFu, i % 2, nullptr);
    int t;
    uint32_t ms;
    AudioEngine::GetCurrentTrackPosition(&t, &ms);
    AudioEngine::IsPlaying();
    AudioEngine::CurrentTrack();
    AudioEngine::CurrentPositionMs();
    if (i % 3 == 0) AudioEngine::Seek(2, 100);
    if (i % 7 == 0) AudioEngine::StopAll();
  }
  done = true;
  prefs.join();
  AudioEngine::SetBufferMode(0);
  EXPECT_TRUE(AudioEngine::PlayRange(1, 0, 1, 0, 0, nullptr));
}

class CdNotifyThreads : public CdMci {};

TEST_F(CdNotifyThreads, AThousandPlayStatusAndStopCycles) {
  CdTest_WriteTrack(1, 200);
  const MCIDEVICEID id = OpenCd();
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_TMSF), 0u);
  std::atomic<bool> done{false};
  std::thread poller([&] {
    while (!done) {
      int t;
      uint32_t ms;
      AudioEngine::GetCurrentTrackPosition(&t, &ms);
      AudioEngine::IsPlaying();
      AudioEngine::HasReachedEnd();
      AudioEngine::CurrentTrack();
    }
  });
  std::thread clock([&] {
    while (!done) {
      FakeAdvanceTime(10);
      std::this_thread::yield();
    }
  });
  MCI_GENERIC_PARMS g = {(DWORD_PTR)window_};
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(PlayTmsf(id, MCI_NOTIFY | MCI_FROM, 1, 0), 0u);
    StatusItem(id, MCI_STATUS_MODE, i % 2 ? (uint32_t)MCI_NOTIFY : 0u);
    ASSERT_EQ(mciSendCommandA(id, MCI_STOP, MCI_NOTIFY, (DWORD_PTR)&g), 0u);
  }
  done = true;
  poller.join();
  clock.join();
  EXPECT_FALSE(Posts(MM_MCINOTIFY).empty());
}

}  // namespace

namespace {

// The end of the program while a watched play runs: the exit routine stops
// the notification worker and the engine; nothing they use goes away under
// them.
class CdExitThreads : public CdDisc {};

void WatchedPlayThenExit() {
  atexit(BGM_Unload);  // as the shared library registers it at start
  MCI_OPEN_PARMSA open = {};
  open.lpstrDeviceType = (const char*)(uintptr_t)MCI_DEVTYPE_CD_AUDIO;
  if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, (DWORD_PTR)&open) != 0) _exit(3);
  MCI_PLAY_PARMS play = {};  // from the disc's start (MSF 0)
  if (mciSendCommandA(open.wDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM, (DWORD_PTR)&play) != 0) _exit(4);
  for (int i = 0; i < 30; ++i) {
    FakeSoundRender(441);
    FakeAdvanceTime(10);
  }
  exit(0);
}

TEST_F(CdExitThreads, ExitingWhileAWatchedPlayRuns) {
  CdTest_WriteTrack(1, 2000);
  EXPECT_EXIT(WatchedPlayThenExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
