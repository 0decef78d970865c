// Timers with a procedure of their own: the dispatch calls it with the
// id and the clock, and the window procedure never sees those ticks.
#include <gtest/gtest.h>
#include <vector>
#include "platform/fake/fake_control.h"
#include "platform/plt_window.h"

namespace {

struct Call {
  PltWindow window;
  uint32_t message;
  uintptr_t id;
  uint32_t time;
};
std::vector<Call> g_Calls;
std::vector<uint32_t> g_WindowMessages;

void TimerProc(PltWindow w, uint32_t message, uintptr_t id, uint32_t time) {
  g_Calls.push_back(Call{w, message, id, time});
}

PltLResult Proc(PltWindow, uint32_t message, PltWParam, PltLParam) {
  g_WindowMessages.push_back(message);
  return 0;
}

PltWindow MakeWindow() {
  EXPECT_NE(PLT_RegisterWindowClass("timers", Proc), 0);
  return PLT_CreateWindow("timers", "t", 0, 0, 64, 64);
}

int Pump() {
  int n = 0;
  PltMessage m;
  while (PLT_PeekMessage(nullptr) && PLT_GetMessage(&m)) {
    PLT_DispatchMessage(&m);
    ++n;
  }
  return n;
}

TEST(AudioTimerProc, TheProcedureGetsTheIdAndTheClockInsteadOfTheWindow) {
  PltWindow w = MakeWindow();
  FakeSetTime(1000);
  PLT_SetTimer(w, 9003, 100, TimerProc);
  PLT_SetTimer(w, 7, 100);
  g_WindowMessages.clear();
  FakeSetTime(1150);
  EXPECT_EQ(Pump(), 2);
  ASSERT_EQ(g_Calls.size(), 1u);
  EXPECT_EQ(g_Calls[0].window, w);
  EXPECT_EQ(g_Calls[0].message, PLT_WM_TIMER);
  EXPECT_EQ(g_Calls[0].id, 9003u);
  EXPECT_EQ(g_Calls[0].time, 1150u);
  ASSERT_EQ(g_WindowMessages.size(), 1u);  // only the timer without a procedure
  EXPECT_EQ(g_WindowMessages[0], PLT_WM_TIMER);
  for (const FakeMessage& m : FakeMessages()) {
    if (m.message == PLT_WM_TIMER) {
      EXPECT_EQ(m.wParam, 7u);
    }
  }
  FakeSetTime(1300);
  Pump();
  ASSERT_EQ(g_Calls.size(), 2u);
  EXPECT_EQ(g_Calls[1].time, 1300u);
  // Set again without a procedure: the window procedure gets it.
  PLT_SetTimer(w, 9003, 100);
  g_WindowMessages.clear();
  FakeSetTime(1400);
  Pump();
  EXPECT_EQ(g_Calls.size(), 2u);
  EXPECT_EQ(g_WindowMessages.size(), 2u);
  PLT_KillTimer(w, 9003);
  PLT_KillTimer(w, 7);
}

TEST(AudioTimerProc, APostedTimerMessageCallsNoUnknownProcedure) {
  PltWindow w = MakeWindow();
  PLT_SetTimer(w, 1, 100, TimerProc);
  // Another id, or another procedure address, is not a live timer's.
  PLT_PostMessage(w, PLT_WM_TIMER, 2, (PltLParam)(uintptr_t)TimerProc);
  PLT_PostMessage(w, PLT_WM_TIMER, 1, (PltLParam)(uintptr_t)&Pump);
  g_WindowMessages.clear();
  Pump();
  EXPECT_TRUE(g_Calls.empty());
  EXPECT_TRUE(g_WindowMessages.empty());
}

}  // namespace
