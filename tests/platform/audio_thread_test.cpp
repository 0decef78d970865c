// Threads and events: timed joins, auto- and manual-reset events, the wait
// on several events and its failures, and signals passed between threads.
#include <gtest/gtest.h>
#include <atomic>
#include <vector>
#include "platform/plt_thread.h"

namespace {

// Lives on the stack of the test that uses it, and the thread reads it through a pointer, so that
// test has to join the thread before it returns.
struct Gate {
  PltEvent go;
  std::atomic<int> ran{0};
};

// The exit code tells the test how the wait ended: 42 when the event was taken, 7 for any other
// result.
uint32_t WaitForGo(void* arg) {
  Gate* g = static_cast<Gate*>(arg);
  g->ran = 1;
  return PLT_WaitEvent(g->go, PLT_INFINITE) == PLT_WAIT_OBJECT_0 ? 42u : 7u;
}

TEST(AudioThreads, ATimedJoinOfAThreadThatDoesNotEndReportsIt) {
  Gate g;
  g.go = PLT_CreateEvent(0, 0);
  PltThread t = PLT_CreateThread(WaitForGo, &g);
  ASSERT_NE(t, nullptr);
  // Nobody has set go yet, so the thread can't get past its endless wait and the join has to run
  // out.
  EXPECT_EQ(PLT_WaitThread(t, 30), PLT_WAIT_TIMEOUT);
  uint32_t code = 0;
  ASSERT_EQ(PLT_GetThreadExitCode(t, &code), 1);
  EXPECT_EQ(code, (uint32_t)PLT_STILL_ACTIVE);
  PLT_SetEvent(g.go);
  EXPECT_EQ(PLT_WaitThread(t, 10000), PLT_WAIT_OBJECT_0);
  ASSERT_EQ(PLT_GetThreadExitCode(t, &code), 1);
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(PLT_WaitThread(t, 0), PLT_WAIT_OBJECT_0);  // an ended thread stays ended
  EXPECT_EQ(PLT_CloseThread(t), 1);
  // From here on the handle is dead: a second close returns 0, and waiting on it or on null
  // reports a failure instead of a timeout.
  EXPECT_EQ(PLT_CloseThread(t), 0);
  EXPECT_EQ(PLT_WaitThread(t, 0), PLT_WAIT_FAILED);
  EXPECT_EQ(PLT_WaitThread(nullptr, 0), PLT_WAIT_FAILED);
  PLT_CloseEvent(g.go);
}

struct Relay {
  PltEvent go, done;
  std::atomic<int> onPlatform{0};
};

uint32_t RelayGo(void* arg) {
  Relay* r = static_cast<Relay*>(arg);
  // Stored before the wait and before done is set, so a test that has seen done can read the
  // value.
  r->onPlatform = PLT_OnPlatformThread();
  PLT_WaitEvent(r->go, PLT_INFINITE);
  PLT_SetEvent(r->done);
  return 0;
}

TEST(AudioThreads, AClosedHandleLeavesTheThreadRunning) {
  static Relay r;  // outlives the test: the thread may still return after it
  r.go = PLT_CreateEvent(1, 0);
  r.done = PLT_CreateEvent(1, 0);
  PltThread t = PLT_CreateThread(RelayGo, &r);
  ASSERT_NE(t, nullptr);
  // The thread is still running at this point, because go is not set until the next line. With the
  // handle gone it can't be joined, so done takes the place of the join.
  EXPECT_EQ(PLT_CloseThread(t), 1);
  PLT_SetEvent(r.go);
  EXPECT_EQ(PLT_WaitEvent(r.done, 10000), PLT_WAIT_OBJECT_0);  // it ran on to its end
  EXPECT_EQ(r.onPlatform.load(), 1);
  EXPECT_EQ(PLT_OnPlatformThread(), 0);
}

TEST(AudioThreads, ManualResetEventsStaySignalledAutoResetEventsDoNot) {
  struct Case {
    int manual;
    uint32_t second;  // the second wait's result
  } cases[] = {{1, PLT_WAIT_OBJECT_0}, {0, PLT_WAIT_TIMEOUT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manual);
    // The second argument creates the event already signalled, so the first wait succeeds for both
    // kinds and only the second tells them apart.
    PltEvent e = PLT_CreateEvent(c.manual, 1);
    EXPECT_EQ(PLT_WaitEvent(e, 0), PLT_WAIT_OBJECT_0);
    EXPECT_EQ(PLT_WaitEvent(e, 0), c.second);
    // Needed for the manual-reset event, which is still set; the auto-reset one was already
    // cleared by the first wait.
    PLT_ResetEvent(e);
    EXPECT_EQ(PLT_WaitEvent(e, 20), PLT_WAIT_TIMEOUT);
    PLT_SetEvent(e);
    PLT_SetEvent(e);  // signals do not add up
    EXPECT_EQ(PLT_WaitEvent(e, 0), PLT_WAIT_OBJECT_0);
    EXPECT_EQ(PLT_WaitEvent(e, 0), c.second);
    PLT_CloseEvent(e);
  }
}

TEST(AudioThreads, TheLowestSignalledIndexWins) {
  PltEvent e[3] = {PLT_CreateEvent(0, 0), PLT_CreateEvent(1, 0), PLT_CreateEvent(0, 0)};
  EXPECT_EQ(PLT_WaitEvents(3, e, 0), PLT_WAIT_TIMEOUT);
  // Set before the lower index, so that the result 1 below shows that position decides and not the
  // order of the signals.
  PLT_SetEvent(e[2]);
  PLT_SetEvent(e[1]);
  EXPECT_EQ(PLT_WaitEvents(3, e, 0), PLT_WAIT_OBJECT_0 + 1);
  EXPECT_EQ(PLT_WaitEvents(3, e, 0), PLT_WAIT_OBJECT_0 + 1);  // manual: still set
  PLT_ResetEvent(e[1]);
  EXPECT_EQ(PLT_WaitEvents(3, e, 0), PLT_WAIT_OBJECT_0 + 2);  // only the one taken is reset
  EXPECT_EQ(PLT_WaitEvents(3, e, 0), PLT_WAIT_TIMEOUT);
  PLT_SetEvent(e[0]);
  PLT_SetEvent(e[2]);
  EXPECT_EQ(PLT_WaitEvents(3, e, 0), PLT_WAIT_OBJECT_0);
  EXPECT_EQ(PLT_WaitEvent(e[2], 0), PLT_WAIT_OBJECT_0);
  for (PltEvent x : e) PLT_CloseEvent(x);
}

TEST(AudioThreads, ANullOrClosedHandleFailsTheWait) {
  // Signalled and auto-reset: a failing call that took it by mistake would make the last wait of
  // the test time out.
  PltEvent a = PLT_CreateEvent(0, 1);
  PltEvent closed = PLT_CreateEvent(0, 1);
  ASSERT_EQ(PLT_CloseEvent(closed), 1);
  PltEvent withNull[2] = {a, nullptr};
  PltEvent withClosed[2] = {a, closed};
  EXPECT_EQ(PLT_WaitEvents(2, withNull, 0), PLT_WAIT_FAILED);
  EXPECT_EQ(PLT_WaitEvents(2, withClosed, 0), PLT_WAIT_FAILED);
  EXPECT_EQ(PLT_WaitEvents(0, withNull, 0), PLT_WAIT_FAILED);
  std::vector<PltEvent> many(PLT_MAXIMUM_WAIT_OBJECTS + 1, a);
  EXPECT_EQ(PLT_WaitEvents((uint32_t)many.size(), many.data(), 0), PLT_WAIT_FAILED);
  EXPECT_EQ(PLT_WaitEvent(closed, 0), PLT_WAIT_FAILED);
  EXPECT_EQ(PLT_SetEvent(closed), 0);
  EXPECT_EQ(PLT_ResetEvent(closed), 0);
  EXPECT_EQ(PLT_CloseEvent(closed), 0);
  EXPECT_EQ(PLT_WaitEvent(a, 0), PLT_WAIT_OBJECT_0);  // the failed waits took nothing
  PLT_CloseEvent(a);
}

// Two threads pass a count back and forth through a pair of auto-reset
// events while a third watches both with waits on several.
struct PingPong {
  PltEvent ping, pong, quit;
  std::atomic<int> pongs{0};
};

uint32_t Ponger(void* arg) {
  PingPong* p = static_cast<PingPong*>(arg);
  // Quit comes first because the lowest signalled index wins, so it is obeyed even when ping is
  // set as well.
  PltEvent ev[2] = {p->quit, p->ping};
  for (;;) {
    uint32_t r = PLT_WaitEvents(2, ev, 10000);
    // Only ping, index 1, keeps the loop going. Quit ends the thread with 0, a timeout or failure
    // with 1.
    if (r != PLT_WAIT_OBJECT_0 + 1) return r == PLT_WAIT_OBJECT_0 ? 0 : 1;
    // Counted before pong is set, so the total is complete once the test has received its last
    // pong.
    p->pongs++;
    PLT_SetEvent(p->pong);
  }
}

TEST(AudioEventThreads, SignalsPassBetweenThreadsOneWaitPerSignal) {
  PingPong p;
  p.ping = PLT_CreateEvent(0, 0);
  p.pong = PLT_CreateEvent(0, 0);
  p.quit = PLT_CreateEvent(1, 0);
  PltThread t = PLT_CreateThread(Ponger, &p);
  ASSERT_NE(t, nullptr);
  // Each round waits for pong before the next ping. Two pings in a row could merge into one
  // signal, and the count would fall short of 2000.
  for (int i = 0; i < 2000; ++i) {
    PLT_SetEvent(p.ping);
    ASSERT_EQ(PLT_WaitEvent(p.pong, 10000), PLT_WAIT_OBJECT_0);
  }
  EXPECT_EQ(p.pongs.load(), 2000);
  PLT_SetEvent(p.quit);
  EXPECT_EQ(PLT_WaitThread(t, 10000), PLT_WAIT_OBJECT_0);
  // Neither of the thread's exit codes, so a call that left it unwritten would be noticed.
  uint32_t code = 9;
  PLT_GetThreadExitCode(t, &code);
  EXPECT_EQ(code, 0u);
  PLT_CloseThread(t);
  for (PltEvent e : {p.ping, p.pong, p.quit}) PLT_CloseEvent(e);
}

uint32_t WaitOnClosing(void* arg) {
  PltEvent* e = static_cast<PltEvent*>(arg);
  return PLT_WaitEvents(2, e, 10000);
}

TEST(AudioEventThreads, AWaitInProgressOutlivesTheCloseOfItsEvent) {
  PltEvent e[2] = {PLT_CreateEvent(0, 0), PLT_CreateEvent(0, 0)};
  PltThread t = PLT_CreateThread(WaitOnClosing, e);
  ASSERT_NE(t, nullptr);
  PLT_CloseEvent(e[0]);  // whether before or during the wait, nothing is freed under it
  // If the thread was already waiting, this signal ends the wait with index 1. If the close came
  // first, the wait finds a closed handle and fails. Both are accepted below, a timeout is not.
  PLT_SetEvent(e[1]);
  ASSERT_EQ(PLT_WaitThread(t, 10000), PLT_WAIT_OBJECT_0);
  uint32_t code = 0;
  PLT_GetThreadExitCode(t, &code);
  EXPECT_TRUE(code == PLT_WAIT_OBJECT_0 + 1 || code == PLT_WAIT_FAILED) << code;
  PLT_CloseThread(t);
  PLT_CloseEvent(e[1]);
}

}  // namespace
