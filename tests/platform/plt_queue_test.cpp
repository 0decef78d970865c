// The shared message queue on the fake back end: send, post (also from
// another thread, waking a wait), the quit message, timers, waits.
#include <gtest/gtest.h>
#include <atomic>
#include <csignal>
#include <thread>
#include <vector>
#include "platform/fake/fake_control.h"
#include "platform/plt_clock.h"
#include "platform/plt_window.h"

namespace {

// The window procedure records what reaches it, so sent and dispatched messages are checked in
// g_Seen, while posted messages and timers are checked by reading the queue. Time is set by hand
// on the fake clock, except in the thread test, which uses the real one. The record outlives a
// single test and creating a window already adds to it, so tests clear it before counting; the
// creation test needs it to start empty.
std::vector<PltMessage> g_Seen;

// The result depends on the message, so a sender can tell that the procedure's own answer came
// back.
PltLResult TestProc(PltWindow w, uint32_t msg, PltWParam wp, PltLParam lp) {
  g_Seen.push_back(PltMessage{w, msg, wp, lp});
  return (PltLResult)(msg + 1000);
}

// Uses EXPECT because the ASSERT macros work only in functions returning void.
PltWindow MakeWindow() {
  EXPECT_NE(PLT_RegisterWindowClass("test", TestProc), 0);
  PltWindow w = PLT_CreateWindow("test", "caption", 0, 0, 640, 480);
  EXPECT_NE(w, nullptr);
  return w;
}

TEST(Queue, CreationSendsMinMaxThenCreate) {
  PltWindow w = MakeWindow();
  // Both messages arrive before PLT_CreateWindow returns, with no queue reading in between.
  ASSERT_EQ(g_Seen.size(), 2u);
  EXPECT_EQ(g_Seen[0].message, PLT_WM_GETMINMAXINFO);
  EXPECT_EQ(g_Seen[1].message, PLT_WM_CREATE);
  int cw, ch;
  PLT_GetClientSize(w, &cw, &ch);
  EXPECT_EQ(cw, 640);
  EXPECT_EQ(ch, 480);
  EXPECT_EQ(PLT_CreateWindow("no such class", "x", 0, 0, 1, 1), nullptr);
}

TEST(Queue, SendIsADirectCall) {
  PltWindow w = MakeWindow();
  g_Seen.clear();
  EXPECT_EQ(PLT_SendMessage(w, PLT_WM_COMMAND, 40006, 7), (PltLResult)(PLT_WM_COMMAND + 1000));
  ASSERT_EQ(g_Seen.size(), 1u);
  EXPECT_EQ(g_Seen[0].wParam, 40006u);
  EXPECT_EQ(g_Seen[0].lParam, 7);
  EXPECT_EQ(PLT_PeekMessage(nullptr), 0);  // nothing was queued
}

TEST(Queue, PostedInOrderThenQuit) {
  PltWindow w = MakeWindow();
  PLT_PostMessage(w, PLT_WM_USER + 1, 1, 0);
  PLT_PostQuitMessage(3);
  PLT_PostMessage(w, PLT_WM_USER + 2, 2, 0);
  PltMessage m;
  ASSERT_EQ(PLT_PeekMessage(&m), 1);
  EXPECT_EQ(m.message, PLT_WM_USER + 1);
  ASSERT_EQ(PLT_PeekMessage(&m), 1);  // peeking leaves it queued
  EXPECT_EQ(m.message, PLT_WM_USER + 1);
  EXPECT_EQ(PLT_GetMessage(&m), 1);
  g_Seen.clear();
  PLT_DispatchMessage(&m);
  ASSERT_EQ(g_Seen.size(), 1u);
  EXPECT_EQ(g_Seen[0].message, PLT_WM_USER + 1);
  // Quit keeps its place in the queue: it is answered with 0 and its exit code while the later
  // post is still waiting.
  EXPECT_EQ(PLT_GetMessage(&m), 0);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_TRUE(FakeQuitPosted());
}

TEST(Queue, TimersFireOnTheMainThreadAfterTheirPeriod) {
  PltWindow w = MakeWindow();
  FakeSetTime(100);
  PLT_SetTimer(w, 1, 50);
  // Due at 200, the same moment as the second firing of timer 1 (150 + 50).
  PLT_SetTimer(w, 9000, 100);
  FakeSetTime(149);
  EXPECT_EQ(PLT_PeekMessage(nullptr), 0);
  FakeSetTime(150);
  PltMessage m;
  ASSERT_EQ(PLT_GetMessage(&m), 1);
  EXPECT_EQ(m.message, PLT_WM_TIMER);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(PLT_PeekMessage(nullptr), 0);  // next firing counts from now
  FakeSetTime(200);
  ASSERT_EQ(PLT_GetMessage(&m), 1);
  EXPECT_EQ(m.wParam, 1u);  // due at 200 like 9000, but due first
  ASSERT_EQ(PLT_GetMessage(&m), 1);
  EXPECT_EQ(m.wParam, 9000u);
  // A late timer fires once, not once per missed period.
  FakeSetTime(1000);
  // Timer 1 was next due at 250 and has missed many periods by 1000, yet each timer gives just one
  // message.
  ASSERT_EQ(PLT_GetMessage(&m), 1);
  ASSERT_EQ(PLT_GetMessage(&m), 1);
  EXPECT_EQ(PLT_PeekMessage(nullptr), 0);
  EXPECT_EQ(PLT_KillTimer(w, 1), 1);
  EXPECT_EQ(PLT_KillTimer(w, 1), 0);
  FakeSetTime(5000);
  ASSERT_EQ(PLT_GetMessage(&m), 1);
  EXPECT_EQ(m.wParam, 9000u);
}

TEST(Queue, WaitIsShortenedByADueTimerAndSkippedWithMessages) {
  PltWindow w = MakeWindow();
  FakeSetTime(0);
  PLT_SetTimer(w, 1, 30);
  FakeSetTime(20);
  PLT_WaitMessage(100);
  ASSERT_EQ(FakeWaits().size(), 1u);
  // The timer is due at 30 and the clock stands at 20, so the requested 100 is cut to 10.
  EXPECT_EQ(FakeWaits()[0].timeout, 10u);
  PLT_PostMessage(w, PLT_WM_USER, 0, 0);
  PLT_WaitMessage(100);
  EXPECT_EQ(FakeWaits().size(), 1u);  // a message waits: no wait at all
}

TEST(Queue, ScriptedActionsRunWhenTheirTimeComes) {
  PltWindow w = MakeWindow();
  FakeSetTime(0);
  FakePostAt(40, PLT_WM_KEYDOWN, 0x1B, 0);
  // Nothing else moves the clock here; without this the wait would never reach 40.
  FakeSetWaitAdvancesClock(true);
  PltMessage m;
  ASSERT_EQ(PLT_GetMessage(&m), 1);  // waits (in simulated time) until 40
  EXPECT_EQ(m.message, PLT_WM_KEYDOWN);
  EXPECT_EQ(m.window, w);
  EXPECT_EQ(FakeTime(), 40u);
}

// A post from another thread ends a real wait at once.
TEST(Queue, PostFromAnotherThreadWakesTheWait) {
  PltWindow w = MakeWindow();
  FakeUseRealClock(true);
  uint32_t start = PLT_GetTicks();
  std::thread poster([w] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PLT_PostMessage(w, PLT_WM_USER + 5, 0, 0);
  });
  while (!PLT_PeekMessage(nullptr) && PLT_TickDiff(PLT_GetTicks(), start) < 5000) PLT_WaitMessage(5000);
  uint32_t waited = PLT_GetTicks() - start;
  // Joined before the ASSERT, since leaving the test with a joinable thread would end the program.
  poster.join();
  EXPECT_GE(waited, 25u);
  // Far below the 5000 timeout, which shows that the post ended the wait.
  EXPECT_LT(waited, 2000u);
  PltMessage m;
  ASSERT_EQ(PLT_GetMessage(&m), 1);
  EXPECT_EQ(m.message, PLT_WM_USER + 5);
}

TEST(Clock, SignedDifferenceAcrossTheWrap) {
  // 0xFFFFFFFB is 5 ticks before the wrap, so reaching 5 takes 5 + 5 = 10.
  EXPECT_EQ(PLT_TickDiff(5, 0xFFFFFFFBu), 10);
  EXPECT_EQ(PLT_TickDiff(0xFFFFFFFBu, 5), -10);
  EXPECT_EQ(PLT_TickDiff(0, 0), 0);
}

TEST(Signals, TerminateOnlyRaisesAFlag) {
  // Must come before the raise calls, as the default action of both signals ends the process.
  PLT_InstallTerminateHandler();
  EXPECT_EQ(PLT_TakeTerminateRequest(), 0);
  raise(SIGTERM);
  // Taking the request also clears it, so one signal is reported once.
  EXPECT_EQ(PLT_TakeTerminateRequest(), 1);
  EXPECT_EQ(PLT_TakeTerminateRequest(), 0);
  raise(SIGINT);
  EXPECT_EQ(PLT_TakeTerminateRequest(), 1);
}

}  // namespace
