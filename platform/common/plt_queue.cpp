// The message queue shared by every back end: posted messages (from any
// thread), the quit message, window timers fired on the main thread, send
// as a direct call, and the wait that the main loop idles in.
#include "platform/common/plt_host.h"
#include "platform/plt_clock.h"
#include "platform/plt_thread.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <mutex>
#include <vector>

namespace {

struct ClassEntry {
  std::string name;
  PltWindowProc proc;
};

// Window and id together identify a timer. due is a 32-bit tick value that can wrap, so it is
// compared through PLT_TickDiff and not with a plain less-than.
struct TimerEntry {
  PltWindow window;
  uintptr_t id;
  uint32_t period;
  uint32_t due;
  PltTimerProc proc;
};

std::mutex s_Lock;  // guards s_Posted only: posting may come from other threads
std::deque<PltMessage> s_Posted;
std::vector<ClassEntry> s_Classes;
std::vector<TimerEntry> s_Timers;
// Windows live until the process ends (the game never destroys its own);
// the table itself is never destroyed either, so they stay reachable.
std::vector<PltWindowRec*>& s_Windows = *new std::vector<PltWindowRec*>;
std::mutex& s_WindowsLock = *new std::mutex;  // the table's changes against posts from other threads
// Queues of threads other than the main loop's, by thread id.
std::mutex& s_ThreadLock = *new std::mutex;
// An entry appears when its own thread calls PLT_CreateThreadQueue; until then, posts to that
// thread are refused.
auto& s_ThreadQueues = *new std::unordered_map<uint32_t, std::deque<PltMessage>>;
// 0 until the first successful plt_RegisterClass, whose thread then counts as the main loop's.
std::atomic<uint32_t> s_MainThread{0};
PltThreadPostObserver s_ThreadPostObserver = nullptr;
PltHost s_Host = {nullptr, nullptr, nullptr, nullptr};
PltMessageObserver s_Observer = nullptr;
PltMessageObserver s_PostObserver = nullptr;

uint32_t plt_Now() { return s_Host.ticks ? s_Host.ticks() : 0; }

void plt_Pump() {
  if (s_Host.pump) s_Host.pump();
}

// The first timer that is due now, or null.
TimerEntry* plt_DueTimer() {
  uint32_t now = plt_Now();
  TimerEntry* best = nullptr;
  for (TimerEntry& t : s_Timers) {
    // Picks the timer that has been due longest, so one with a short period cannot keep the others
    // from firing. At tick 100, dues of 90 and 95 yield the one at 90; on a tie the earlier entry
    // stays.
    if (PLT_TickDiff(now, t.due) >= 0 && (!best || PLT_TickDiff(t.due, best->due) < 0)) best = &t;
  }
  // Points into s_Timers, so it must be used before a timer is added or erased.
  return best;
}

bool plt_TakePosted(PltMessage* out, bool remove) {
  std::lock_guard<std::mutex> g(s_Lock);
  if (s_Posted.empty()) return false;
  if (out) *out = s_Posted.front();
  if (remove) s_Posted.pop_front();
  return true;
}

// Looks for the next message: posted ones first, then a due timer.
bool plt_NextMessage(PltMessage* out, bool remove) {
  // Pumping comes first so that a message posted during the pump is found by this same call.
  plt_Pump();
  if (plt_TakePosted(out, remove)) return true;
  TimerEntry* t = plt_DueTimer();
  if (!t) return false;
  // The procedure travels in lParam, where PLT_DispatchMessage takes it out again. A timer without
  // one gives 0 there, and its message goes to the window procedure instead.
  if (out) *out = PltMessage{t->window, PLT_WM_TIMER, t->id, (PltLParam)(uintptr_t)t->proc};
  if (remove) {
    // The next firing counts from now, as window timers do: a late timer
    // fires once, not once per missed period.
    t->due = plt_Now() + t->period;
  }
  return true;
}

}  // namespace

void plt_SetHost(const PltHost& host) { s_Host = host; }

void plt_SetMessageObserver(PltMessageObserver observer) { s_Observer = observer; }

void plt_SetPostObserver(PltMessageObserver observer) { s_PostObserver = observer; }

void plt_SetThreadPostObserver(PltThreadPostObserver observer) { s_ThreadPostObserver = observer; }

void plt_WakeHost() {
  if (s_Host.wake) s_Host.wake();
}

// Clears messages, timers, classes and windows; the host, the observers, the main thread id and
// the other threads' queues stay. Window pointers handed out earlier are dead afterwards.
void plt_ResetQueue() {
  {
    std::lock_guard<std::mutex> g(s_Lock);
    s_Posted.clear();
  }
  s_Timers.clear();
  s_Classes.clear();
  std::lock_guard<std::mutex> g(s_WindowsLock);
  for (PltWindowRec* w : s_Windows) delete w;
  s_Windows.clear();
}

PltWindowProc plt_FindClassProc(const char* className) {
  for (const ClassEntry& c : s_Classes)
    if (className && c.name == className) return c.proc;
  return nullptr;
}

// Returns the number of classes after the addition, so success is nonzero: the first class gives
// 1. Null arguments and a name already in the table give 0.
int plt_RegisterClass(const char* className, PltWindowProc proc) {
  if (!className || !proc) return 0;
  for (ClassEntry& c : s_Classes) {
    if (c.name == className) return 0;  // already registered
  }
  s_Classes.push_back(ClassEntry{className, proc});
  uint32_t none = 0;
  // The exchange succeeds only while the id is still 0, so later registrations from other threads
  // do not move the main loop's role.
  s_MainThread.compare_exchange_strong(none, PLT_GetCurrentThreadId());
  return (int)s_Classes.size();
}

// Existing windows go on working, because plt_NewWindow put the procedure into their own record.
int PLT_UnregisterWindowClass(const char* className) {
  for (size_t i = 0; i < s_Classes.size(); ++i) {
    if (className && s_Classes[i].name == className) {
      s_Classes.erase(s_Classes.begin() + (long)i);
      return 1;
    }
  }
  return 0;
}

PltWindowRec* plt_NewWindow(const char* className, const char* caption, int x, int y, int w, int h) {
  PltWindowProc proc = plt_FindClassProc(className);
  // This also covers a null class name, for which plt_FindClassProc finds nothing, so className
  // can be used below.
  if (!proc) return nullptr;
  PltWindowRec* rec = new PltWindowRec{className, caption ? caption : "", proc, x, y, w, h, 0, nullptr};
  std::lock_guard<std::mutex> g(s_WindowsLock);
  s_Windows.push_back(rec);
  return rec;
}

// Kept apart from plt_NewWindow, which sends nothing. The size query goes out before the create
// message, as Win32 windows expect. info lives on the stack, which works because PLT_SendMessage
// returns after the procedure has run.
void plt_AnnounceWindow(PltWindowRec* window) {
  PltMinMaxInfo info = {};
  info.maxSize = PltPoint{window->clientWidth, window->clientHeight};
  info.minTrackSize = info.maxSize;
  info.maxTrackSize = info.maxSize;
  PLT_SendMessage(window, PLT_WM_GETMINMAXINFO, 0, (PltLParam)&info);
  PLT_SendMessage(window, PLT_WM_CREATE, 0, 0);
}

int PLT_IsWindow(PltWindow window) {
  // Null answers 1 without a lookup, unlike PLT_PostWindowMessage, which refuses it.
  if (!window) return 1;
  std::lock_guard<std::mutex> g(s_WindowsLock);
  for (PltWindowRec* w : s_Windows)
    if (w == window) return 1;
  return 0;
}

PltWindowRec* plt_MainWindow() {
  std::lock_guard<std::mutex> g(s_WindowsLock);
  // Windows are kept in creation order, so the main window is the oldest one.
  return s_Windows.empty() ? nullptr : s_Windows.front();
}

void PLT_GetClientSize(PltWindow window, int* width, int* height) {
  int w = window ? window->clientWidth : 0, h = window ? window->clientHeight : 0;
  if (width) *width = w;
  if (height) *height = h;
}

// Runs the procedure on the calling thread, ahead of whatever is queued. No lock of the queue is
// held here, so the procedure may itself send, post or set timers.
PltLResult PLT_SendMessage(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam) {
  if (!window || !window->proc) return 0;
  if (s_Observer) s_Observer(window, message, wParam, lParam);
  return window->proc(window, message, wParam, lParam);
}

// Does not check the window; PLT_PostWindowMessage does that first. The observer sees the message
// before it is queued.
int PLT_PostMessage(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam) {
  if (s_PostObserver) s_PostObserver(window, message, wParam, lParam);
  {
    std::lock_guard<std::mutex> g(s_Lock);
    s_Posted.push_back(PltMessage{window, message, wParam, lParam});
  }
  // Woken after the lock is released, so the main loop can take the message at once.
  plt_WakeHost();
  return 1;
}

int PLT_PostWindowMessage(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam) {
  {
    // The lock ends with this block, so it is not held together with s_Lock during the post.
    std::lock_guard<std::mutex> g(s_WindowsLock);
    if (!window || std::find(s_Windows.begin(), s_Windows.end(), window) == s_Windows.end()) return 0;
  }
  return PLT_PostMessage(window, message, wParam, lParam);
}

int PLT_PostThreadMessage(uint32_t threadId, uint32_t message, PltWParam wParam, PltLParam lParam) {
  // s_MainThread is also 0 before a class is registered, so 0 has to be refused before the
  // comparison below.
  if (threadId == 0) return 0;
  bool queued = false;
  if (threadId == s_MainThread.load()) {
    {
      std::lock_guard<std::mutex> g(s_Lock);
      s_Posted.push_back(PltMessage{nullptr, message, wParam, lParam});
    }
    plt_WakeHost();
    queued = true;
  } else {
    std::lock_guard<std::mutex> g(s_ThreadLock);
    auto it = s_ThreadQueues.find(threadId);
    if (it != s_ThreadQueues.end()) {
      it->second.push_back(PltMessage{nullptr, message, wParam, lParam});
      queued = true;
    }
  }
  // Both queue locks are released by now, so the observer may post in turn. It hears of accepted
  // messages only.
  if (queued && s_ThreadPostObserver) s_ThreadPostObserver(threadId, message, wParam, lParam);
  return queued ? 1 : 0;
}

int PLT_CreateThreadQueue() {
  const uint32_t self = PLT_GetCurrentThreadId();
  if (self == s_MainThread.load()) return 1;
  std::lock_guard<std::mutex> g(s_ThreadLock);
  // Indexing creates an empty queue if there is none; a repeated call keeps the messages already
  // waiting.
  s_ThreadQueues[self];
  return 1;
}

int PLT_TakeThreadMessage(PltMessage* out) {
  std::lock_guard<std::mutex> g(s_ThreadLock);
  auto it = s_ThreadQueues.find(PLT_GetCurrentThreadId());
  if (it == s_ThreadQueues.end() || it->second.empty()) return 0;
  if (out) *out = it->second.front();
  it->second.pop_front();
  return 1;
}

// The quit message joins the end of the queue, so messages posted earlier are handled before the
// loop ends.
void PLT_PostQuitMessage(int exitCode) { PLT_PostMessage(nullptr, PLT_WM_QUIT, (PltWParam)exitCode, 0); }

int PLT_PeekMessage(PltMessage* out) { return plt_NextMessage(out, false) ? 1 : 0; }

// Blocks until there is a message and returns 0 for quit, which ends the usual loop. The wait is
// cut into pieces of at most 1000 ms, after which the host is pumped and the queue looked at
// again.
int PLT_GetMessage(PltMessage* out) {
  PltMessage m;
  while (!plt_NextMessage(&m, true)) PLT_WaitMessage(1000);
  if (out) *out = m;
  return m.message == PLT_WM_QUIT ? 0 : 1;
}

PltLResult PLT_DispatchMessage(const PltMessage* message) {
  if (message && message->message == PLT_WM_TIMER && message->lParam != 0) {
    // Only a procedure that a live timer names is called: a posted timer
    // message cannot make the loop jump to an arbitrary address.
    PltTimerProc proc = (PltTimerProc)(uintptr_t)message->lParam;
    // A timer that was killed or given another procedure after its message was fetched no longer
    // matches, and the message is dropped.
    bool known = std::any_of(s_Timers.begin(), s_Timers.end(), [&](const TimerEntry& t) {
      return t.proc == proc && t.window == message->window && t.id == message->wParam;
    });
    // Called after the search over s_Timers is done, so the procedure may set or kill timers, its
    // own included.
    if (known) proc(message->window, PLT_WM_TIMER, message->wParam, plt_Now());
    return 0;
  }
  if (!message || !message->window) return 0;
  return PLT_SendMessage(message->window, message->message, message->wParam, message->lParam);
}

PltLResult PLT_DefWindowProc(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam) {
  return 0;
}

void PLT_WaitMessage(uint32_t timeoutMs) {
  // A peek: the message that ends the wait stays for the next PLT_GetMessage.
  if (plt_NextMessage(nullptr, false)) return;
  // A timer due before the timeout shortens the wait.
  uint32_t now = plt_Now();
  for (const TimerEntry& t : s_Timers) {
    int32_t left = PLT_TickDiff(t.due, now);
    // A timer that became due since the peek counts as 0 and ends the wait at once. With a timeout
    // of 1000 and a timer due in 250, the host waits 250.
    if (left < 0) left = 0;
    if ((uint32_t)left < timeoutMs) timeoutMs = (uint32_t)left;
  }
  if (timeoutMs == 0) return;
  if (s_Host.wait) s_Host.wait(timeoutMs);
}

int PLT_SetTimer(PltWindow window, uintptr_t id, uint32_t periodMs, PltTimerProc proc) {
  // With a period of 0 the timer would be due again at each look.
  if (periodMs == 0) periodMs = 1;
  uint32_t due = plt_Now() + periodMs;
  for (TimerEntry& t : s_Timers) {
    // Setting an existing pair again restarts it in place, so a pair occurs once and PLT_KillTimer
    // has one entry to erase.
    if (t.window == window && t.id == id) {
      t.period = periodMs;
      t.due = due;
      t.proc = proc;
      return 1;
    }
  }
  s_Timers.push_back(TimerEntry{window, id, periodMs, due, proc});
  return 1;
}

int PLT_KillTimer(PltWindow window, uintptr_t id) {
  auto it = std::find_if(s_Timers.begin(), s_Timers.end(),
                         [&](const TimerEntry& t) { return t.window == window && t.id == id; });
  if (it == s_Timers.end()) return 0;
  s_Timers.erase(it);
  return 1;
}
