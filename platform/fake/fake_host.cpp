// The fake back end's host: scripted clock and actions, windows without a
// screen, the desktop and processor the tests choose, and the records of
// what the game did.
#include "platform/common/plt_host.h"
#include "platform/common/plt_thread_host.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_clock.h"
#include "platform/plt_cpu.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <time.h>

namespace {

// Runs the game against a clock that tests move, or against the system's monotonic clock, with no
// screen behind its windows. Host functions installed at load serve the main loop: its pump runs
// the actions that are due, and its wait can step the scripted clock to the next one. Each
// scripted move calls plt_ClockWillMove, changes s_Now and then calls fake_NoteClockMove, in that
// order. Observers record messages and posts for the tests; the posts have their own lock.
// Desktop, processor and window answers come from values the tests set.
struct Action {
  uint32_t at;
  uint64_t order;
  std::function<void()> run;
};

std::atomic<uint32_t> s_Now{0};  // read by any thread (PLT_GetTicks)
bool s_RealClock = false;
bool s_WaitAdvances = false;
std::vector<Action> s_Actions;
uint64_t s_ActionOrder = 0;
std::vector<FakeWait> s_Waits;
std::vector<FakeMessage> s_Messages;
bool s_QuitPosted = false;
int s_DesktopW = 1920, s_DesktopH = 1080, s_DesktopBpp = 32;
uint32_t s_Cpu[4] = {0, 0, 0, 0};
std::vector<int> s_FullscreenCalls;
bool s_FailWindows = false;
std::mutex s_WakeLock;
std::condition_variable s_WakeCond;
bool s_Woken = false;

uint32_t fake_RealTicks() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Summed in 64 bits and then cut to 32: 5 s and 250000000 ns give 5250. The result wraps after
  // about 49.7 days, so ticks are compared through PLT_TickDiff.
  return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

uint32_t fake_Ticks() { return s_RealClock ? fake_RealTicks() : s_Now.load(); }

}  // namespace

// Called after every move of the scripted clock (the fake sound output
// renders what fell due).
void (*fake_ClockMoved)() = nullptr;

namespace {

void fake_NoteClockMove() {
  if (fake_ClockMoved) fake_ClockMoved();
  // Waits on the clock that fell due end now; their threads are waited
  // for until they wait again, so what they post carries this time.
  plt_ClockMoved(2000);
}

bool fake_Scripted() { return !s_RealClock; }

void fake_RunDueActions() {
  for (;;) {
    uint32_t now = fake_Ticks();
    // The earliest action is searched for again on each pass, since the one just run may have
    // added others or moved the clock. Two actions set for the same time run in the order they
    // were added.
    auto it = std::min_element(s_Actions.begin(), s_Actions.end(), [](const Action& a, const Action& b) {
      int32_t d = PLT_TickDiff(a.at, b.at);
      return d != 0 ? d < 0 : a.order < b.order;
    });
    if (it == s_Actions.end() || PLT_TickDiff(now, it->at) < 0) return;
    // Moved out and erased before it runs: the action may call FakeAt, which can reallocate
    // s_Actions and leave the iterator dangling.
    std::function<void()> run = std::move(it->run);
    s_Actions.erase(it);
    run();
  }
}

void fake_Pump() { fake_RunDueActions(); }

void fake_Wait(uint32_t timeoutMs) {
  s_Waits.push_back(FakeWait{fake_Ticks(), timeoutMs});
  if (s_RealClock) {
    std::unique_lock<std::mutex> g(s_WakeLock);
    // The flag keeps a wake that came before the wait began, so this returns at once instead of
    // sleeping through it. Several wakes before one wait count as one.
    s_WakeCond.wait_for(g, std::chrono::milliseconds(timeoutMs), [] { return s_Woken; });
    s_Woken = false;
    return;
  }
  // With neither mode on, the wait is only recorded and returns at once with the time unchanged.
  if (!s_WaitAdvances) return;
  // Stops at the nearest action: at clock 1000 with a timeout of 50 and an action at 1020, the
  // step is 20. An overdue action makes the step 0, so the clock stays put until the pump has run
  // it.
  uint32_t step = timeoutMs;
  for (const Action& a : s_Actions) {
    int32_t left = PLT_TickDiff(a.at, s_Now);
    if (left < 0) left = 0;
    if ((uint32_t)left < step) step = (uint32_t)left;
  }
  if (!step) return;
  plt_ClockWillMove(2000);
  s_Now += step;
  fake_NoteClockMove();
}

void fake_Wake() {
  {
    // Set under the lock so that a waiter between testing the flag and going to sleep cannot miss
    // the wake.
    std::lock_guard<std::mutex> g(s_WakeLock);
    s_Woken = true;
  }
  s_WakeCond.notify_all();
}

void fake_Observe(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam) {
  s_Messages.push_back(FakeMessage{window, message, wParam, lParam});
}

std::mutex s_PostLock;
std::vector<FakePost> s_Posts;  // the first 65536
const size_t kMaxPosts = 65536;

void fake_RecordPost(const FakePost& p) {
  // Both callers hold s_PostLock. Once the log is full, new posts are dropped and the old ones
  // stay.
  if (s_Posts.size() < kMaxPosts) s_Posts.push_back(p);
}

void fake_ObservePost(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam) {
  std::lock_guard<std::mutex> g(s_PostLock);
  // Kept apart from the log, so it is set even when the log is full, and FakeClearPosts does not
  // undo it.
  if (message == PLT_WM_QUIT) s_QuitPosted = true;
  fake_RecordPost(FakePost{fake_Ticks(), window, 0, message, wParam, lParam});
}

void fake_ObserveThreadPost(uint32_t thread, uint32_t message, PltWParam wParam, PltLParam lParam) {
  std::lock_guard<std::mutex> g(s_PostLock);
  fake_RecordPost(FakePost{fake_Ticks(), nullptr, thread, message, wParam, lParam});
}

// Runs at load and again from PLT_RegisterWindowClass; each run sets the same functions.
void fake_Install() {
  plt_SetHost(PltHost{fake_Pump, fake_Wait, fake_Wake, fake_Ticks});
  plt_SetMessageObserver(fake_Observe);
  plt_SetPostObserver(fake_ObservePost);
  plt_SetThreadPostObserver(fake_ObserveThreadPost);
  plt_SetScriptedClock(fake_Scripted, fake_Ticks);
}

// Tests may post before any class is registered: install the host at load.
const bool s_Installed = (fake_Install(), true);

}  // namespace

extern "C" uint32_t PLT_GetTicks(void) { return fake_Ticks(); }

void FakeSetTime(uint32_t ms) {
  plt_ClockWillMove(2000);
  s_Now = ms;
  fake_NoteClockMove();
}
void FakeAdvanceTime(uint32_t ms) {
  plt_ClockWillMove(2000);
  s_Now += ms;
  fake_NoteClockMove();
}
uint32_t FakeTime() { return fake_Ticks(); }

void PLT_SleepGameThread(uint32_t ms) {
  if (s_RealClock) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  // A scripted sleep takes its time from the clock. Actions that fall due meanwhile wait for the
  // next pump, as nothing here runs them.
  FakeAdvanceTime(ms);
}
void FakeUseRealClock(bool on) { s_RealClock = on; }
void FakeSetWaitAdvancesClock(bool on) { s_WaitAdvances = on; }

void FakeAt(uint32_t ms, std::function<void()> action) {
  // The time is an absolute clock value, not a delay; one already past runs at the next pump.
  s_Actions.push_back(Action{ms, s_ActionOrder++, std::move(action)});
}

void FakePostAt(uint32_t ms, uint32_t message, PltWParam wParam, PltLParam lParam) {
  // The main window is looked up when the action runs, so a post can be scheduled before the
  // window exists.
  FakeAt(ms, [=] { PLT_PostMessage(plt_MainWindow(), message, wParam, lParam); });
}

const std::vector<FakeWait>& FakeWaits() { return s_Waits; }

void FakeSetDesktop(int width, int height, int bitsPerPixel) {
  s_DesktopW = width;
  s_DesktopH = height;
  s_DesktopBpp = bitsPerPixel;
}

void FakeSetCpuId(uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx) {
  s_Cpu[0] = eax;
  s_Cpu[1] = ebx;
  s_Cpu[2] = ecx;
  s_Cpu[3] = edx;
}

const std::vector<int>& FakeFullscreenCalls() { return s_FullscreenCalls; }
const std::vector<FakeMessage>& FakeMessages() { return s_Messages; }
bool FakeQuitPosted() {
  std::lock_guard<std::mutex> g(s_PostLock);
  return s_QuitPosted;
}
PltWindow FakeMainWindow() { return plt_MainWindow(); }

std::vector<FakePost> FakePosts() {
  std::lock_guard<std::mutex> g(s_PostLock);
  // Returned as a copy, because other threads may add posts once the lock is released.
  return s_Posts;
}

void FakeClearPosts() {
  std::lock_guard<std::mutex> g(s_PostLock);
  s_Posts.clear();
}
void FakeFailWindowCreation(bool on) { s_FailWindows = on; }

void PLT_CpuId1(uint32_t regs[4]) {
  for (int i = 0; i < 4; ++i) regs[i] = s_Cpu[i];
}

int PLT_RegisterWindowClass(const char* className, PltWindowProc proc) {
  (void)s_Installed;
  fake_Install();
  return plt_RegisterClass(className, proc);
}

PltWindow PLT_CreateWindow(const char* className, const char* caption, int x, int y, int clientWidth,
                           int clientHeight) {
  if (s_FailWindows) return nullptr;
  PltWindowRec* rec = plt_NewWindow(className, caption, x, y, clientWidth, clientHeight);
  if (!rec) return nullptr;
  // Announced only once the record exists; a failed creation returns null above without an
  // announcement.
  plt_AnnounceWindow(rec);
  return rec;
}

void PLT_ShowWindow(PltWindow) {}

int PLT_GetDesktopMode(int* width, int* height) {
  if (width) *width = s_DesktopW;
  if (height) *height = s_DesktopH;
  // The colour depth is the return value, and either pointer may be null when the caller does not
  // need that size.
  return s_DesktopBpp;
}

int PLT_SetFullscreen(PltWindow window, int on) {
  // Recorded even for a null window, with any non-zero request stored as 1.
  s_FullscreenCalls.push_back(on ? 1 : 0);
  if (window) window->fullscreen = on ? 1 : 0;
  return 0;
}
