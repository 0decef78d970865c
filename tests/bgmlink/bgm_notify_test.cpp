// Notifications on the scripted clock, the output pulled in step (441
// frames per 10 ms): wake-ups while a play runs, MM_MCINOTIFY at its end,
// and the codes of aborted, superseded, waited-for and failed commands.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_notify.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_thread.h"
#include "tests/bgmlink/bgm_cd_mci.h"

namespace {

const uint32_t kWholeTrack1 = 0x00000001u;  // TMSF track 1 from its start
const uint32_t kTrack1End = 0x00000101u;    // TMSF (1, 0:01:00)

// Starts each test with an open device in TMSF and an empty post list, so that the posts a test
// sees come from its own commands.
class CdNotify : public CdMci {
 protected:
  void SetUp() override {
    CdMci::SetUp();
    CdTest_WriteTrack(1, 1000);
    CdTest_WriteTrack(2, 1000);
    id_ = OpenCd();
    ASSERT_EQ(SetFormat(id_, MCI_FORMAT_TMSF), 0u);
    Step(20);  // the open's notification is out of the way
    FakeClearPosts();
  }
  MCIDEVICEID id_ = 0;
};

TEST_F(CdNotify, AWholeTrackPlayWakesItsThreadThenEnds) {
  const uint32_t t0 = FakeTime();
  ASSERT_EQ(PlayTmsf(id_, MCI_NOTIFY | MCI_FROM | MCI_TO, kWholeTrack1, kTrack1End), 0u);
  uint32_t lastPulledAt = 0;
  for (int i = 0; i < 130; ++i) {
    // Pulling and advancing are done separately here to note the clock at the pull of the last
    // frame: 100 pulls of 441 frames make the 44100 of track 1, so that pull is step 99.
    Pull(441);
    if (i == 99) lastPulledAt = FakeTime();
    ASSERT_TRUE(Posts(MM_MCINOTIFY).empty() || i >= 99) << "no end before the last frame, step " << i;
    FakeAdvanceTime(10);
  }
  const auto wake = Posts(PLT_WM_USER);
  // Wake-ups come every 100 ms from the start of the play, at 100 to 900 ms. The check that finds
  // the play ended posts the notification instead of a tenth one.
  ASSERT_EQ(wake.size(), 9u);
  for (size_t i = 0; i < wake.size(); ++i) {
    EXPECT_EQ(wake[i].at, t0 + 100 * (uint32_t)(i + 1));
    EXPECT_EQ(wake[i].thread, PLT_GetCurrentThreadId());
    EXPECT_EQ(wake[i].wParam, 0u);
    EXPECT_EQ(wake[i].lParam, 0);
  }
  const auto end = Posts(MM_MCINOTIFY);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].window, window_);
  EXPECT_EQ(end[0].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(end[0].lParam, (PltLParam)id_);
  EXPECT_GE(end[0].at, lastPulledAt);
  // The end is seen at the next 100 ms check after the last frame, which with one 10 ms step of
  // slack gives at most 110.
  EXPECT_LE(end[0].at, lastPulledAt + 110);
}

TEST_F(CdNotify, StopOrPauseDuringTheWatchAbortsAtOnce) {
  for (uint32_t command : {MCI_STOP, MCI_PAUSE}) {
    SCOPED_TRACE(command);
    FakeClearPosts();
    ASSERT_EQ(PlayTmsf(id_, MCI_NOTIFY | MCI_FROM | MCI_TO, kWholeTrack1, kTrack1End), 0u);
    // At 150 ms the watch has made its first check and is waiting for the second, so the abort has
    // to interrupt it.
    Step(15);
    MCI_GENERIC_PARMS g = {(DWORD_PTR)window_};
    const uint32_t at = FakeTime();
    ASSERT_EQ(mciSendCommandA(id_, command, MCI_NOTIFY, (DWORD_PTR)&g), 0u);
    // No step lies between the command and this look at the posts: the abort is posted within the
    // call itself, while the command's own success follows 100 ms later.
    auto n = Posts(MM_MCINOTIFY);
    ASSERT_EQ(n.size(), 1u) << "ABORTED before the call returns";
    EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_ABORTED);
    EXPECT_EQ(n[0].at, at);
    Step(15);
    n = Posts(MM_MCINOTIFY);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[1].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(n[1].at, at + 100);
  }
}

TEST_F(CdNotify, AStatusWithNotifySupersedesTheWatch) {
  ASSERT_EQ(PlayTmsf(id_, MCI_NOTIFY | MCI_FROM | MCI_TO, kWholeTrack1, kTrack1End), 0u);
  // After 50 ms the watch has not made its first check yet, and it has to be replaced even so.
  Step(5);
  const uint32_t at = FakeTime();
  EXPECT_EQ(StatusItem(id_, MCI_STATUS_MODE, MCI_NOTIFY), (uint32_t)MCI_MODE_PLAY);
  auto n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_SUPERSEDED);
  EXPECT_EQ(n[0].at, at);
  // The 1500 ms reach well past the end of the track, where a watch still alive would have posted
  // a second success.
  Step(150);
  n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 2u) << "no end-of-play message after";
  EXPECT_EQ(n[1].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(n[1].at, at + 100);
}

// The play with MCI_WAIT runs on a thread of its own that lives by the
// clock, so that the clock stands while it runs between its waits: the
// reading it takes as the call returns is the one the deferred
// notification counts from.
struct WaitedPlay {
  MCIDEVICEID id;
  MCI_PLAY_PARMS play;
  MCIERROR error = 0;
  // These start at the opposite of what the test expects, so a worker that never gets past its
  // call cannot pass by accident.
  bool playing = true, reachedEnd = false, notifiedBefore = true;
  uint32_t returnedAt = 0;
  std::atomic<bool> started{false}, done{false};
};

uint32_t RunWaitedPlay(void* arg) {
  WaitedPlay& w = *(WaitedPlay*)arg;
  // The thread is marked before started is raised, because the test begins to step the clock as
  // soon as it sees that flag.
  PLT_MarkClockWorker();
  w.started = true;
  w.error = mciSendCommandA(w.id, MCI_PLAY, MCI_WAIT | MCI_NOTIFY | MCI_FROM | MCI_TO, (DWORD_PTR)&w.play);
  w.returnedAt = FakeTime();
  w.playing = AudioEngine::IsPlaying();
  w.reachedEnd = AudioEngine::HasReachedEnd();
  w.notifiedBefore = false;
  for (const FakePost& p : FakePosts()) w.notifiedBefore = w.notifiedBefore || p.message == MM_MCINOTIFY;
  // Set last: the test reads the plain fields only after seeing this flag and waiting for the
  // thread.
  w.done = true;
  return 0;
}

TEST_F(CdNotify, APlayWithWaitReturnsAtTheEnd) {
  WaitedPlay w{id_, {(DWORD_PTR)window_, kWholeTrack1, kTrack1End}};
  const uint32_t t0 = FakeTime();
  PltThread caller = PLT_CreateThread(RunWaitedPlay, &w);
  ASSERT_NE(caller, nullptr);
  // The clock is not stepped until the worker runs, and the wait is bounded so that a thread that
  // fails to start fails the test.
  for (int ms = 0; ms < 10000 && !w.started; ++ms) PLT_Sleep(1);
  ASSERT_TRUE(w.started);
  while (!w.done && FakeTime() < t0 + 5000) Step(1);
  // The worker holds a pointer to w on this stack, so it must be finished before the test returns.
  ASSERT_EQ(PLT_WaitThread(caller, 10000), PLT_WAIT_OBJECT_0);
  PLT_CloseThread(caller);
  ASSERT_TRUE(w.done);
  EXPECT_EQ(w.error, 0u);
  EXPECT_FALSE(w.playing);
  EXPECT_TRUE(w.reachedEnd);
  EXPECT_FALSE(w.notifiedBefore);
  EXPECT_GE(w.returnedAt, t0 + 1000) << "the whole second of track 1";
  const uint32_t returnedAt = w.returnedAt;
  while (Posts(MM_MCINOTIFY).empty() && FakeTime() < returnedAt + 1000) Step(1);
  const auto n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
  // The delay of 100 ms counts from the return of the waited call and not from the end of the
  // sound.
  EXPECT_GE(n[0].at, returnedAt + 100);
  EXPECT_LE(n[0].at, returnedAt + 110);
}

TEST_F(CdNotify, WaitingWithNothingPlayingIsAnError) {
  // With no play running the wait reports an error at once instead of waiting for an end that
  // cannot come.
  EXPECT_EQ(NotifyManager::WaitPlayback(id_, window_, 1), (uint32_t)MCIERR_INTERNAL);
}

TEST_F(CdNotify, APlayPausedBeforeItsFirstCheckFails) {
  ASSERT_EQ(PlayTmsf(id_, MCI_NOTIFY | MCI_FROM | MCI_TO, kWholeTrack1, kTrack1End), 0u);
  Step(5);
  // The engine is paused directly and not by MCI_PAUSE, so nothing aborts the watch. Its check at
  // 100 ms finds the play neither running nor at its end and reports failure.
  AudioEngine::Pause();
  Step(10);
  const auto n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_FAILURE);
}

TEST_F(CdNotify, ANullCallbackPostsNothingButWakesItsThread) {
  // The zeroed structure leaves the callback null while MCI_NOTIFY is still set. The watch runs as
  // usual, with its nine wake-ups, but has no window to post the end to.
  MCI_PLAY_PARMS play = {};
  play.dwFrom = kWholeTrack1;
  play.dwTo = kTrack1End;
  ASSERT_EQ(mciSendCommandA(id_, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, (DWORD_PTR)&play), 0u);
  Step(130);
  EXPECT_TRUE(Posts(MM_MCINOTIFY).empty());
  EXPECT_EQ(Posts(PLT_WM_USER).size(), 9u);
}

TEST_F(CdNotify, ACloseWithNotifyDeliversNothing) {
  MCI_GENERIC_PARMS g = {(DWORD_PTR)window_};
  ASSERT_EQ(mciSendCommandA(id_, MCI_CLOSE, MCI_NOTIFY, (DWORD_PTR)&g), 0u);
  // 300 ms are three times the usual delay, so a success that was merely late would have shown up.
  Step(30);
  EXPECT_TRUE(Posts(MM_MCINOTIFY).empty());
}

TEST_F(CdNotify, APlaySentToIdZeroCarriesLParamZero) {
  // ID 0 reaches the open device, but the notification repeats the ID the command was sent to and
  // not the one it was resolved to.
  ASSERT_EQ(PlayTmsf(0, MCI_NOTIFY | MCI_FROM | MCI_TO, kWholeTrack1, kTrack1End), 0u);
  Step(130);
  const auto n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(n[0].lParam, 0);
}

TEST_F(CdNotify, APlayArmedFromAThreadWithoutAQueueStillEnds) {
  std::thread caller([&] { EXPECT_EQ(PlayTmsf(id_, MCI_NOTIFY | MCI_FROM | MCI_TO, kWholeTrack1, kTrack1End), 0u); });
  // The thread is gone before the clock moves, so the watch has to finish without it. The wake-ups
  // find no queue, while the end is posted to the window and still arrives.
  caller.join();
  Step(130);
  EXPECT_TRUE(Posts(PLT_WM_USER).empty()) << "its thread has no queue";
  const auto n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
}

}  // namespace
