// Threads and events. Every event shares one lock and one condition
// variable: the sound code has a handful of events, and one lock makes a
// wait on several of them a plain predicate wait.
#include <pthread.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>
#include "platform/common/plt_thread_host.h"
#include "platform/plt_clock.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a thread is doing, as far as events are concerned.
struct ThreadState {
  bool platform = false;  // started by PLT_CreateThread
  bool ended = false;
  bool waiting = false;
  uint64_t waitEntries = 0;  // waits begun so far
  std::vector<uint64_t> waitIds;
  bool clockWait = false;     // the current wait ends on the platform's clock
  uint32_t clockDeadline = 0;  // its end (clock reading)
  bool clockWorker = false;
};

struct EventRec {
  bool manual = false;
  bool signalled = false;
  uint64_t takes = 0;
  std::shared_ptr<ThreadState> taker;  // the thread whose wait took it last
  uint64_t takerEntries = 0;           // its wait count at that moment
};

struct ThreadRec {
  std::shared_ptr<ThreadState> state;
  std::thread thread;
  uint32_t exitCode = PLT_STILL_ACTIVE;
  bool joined = false;
};

// Never destroyed: threads may still use them while the process exits.
std::mutex& s_Lock = *new std::mutex;
std::condition_variable& s_Cond = *new std::condition_variable;
auto& s_Events = *new std::unordered_map<uint64_t, std::shared_ptr<EventRec>>;
auto& s_Threads = *new std::unordered_map<uint64_t, std::shared_ptr<ThreadRec>>;
auto& s_Live = *new std::vector<std::shared_ptr<ThreadState>>;  // started, not ended
uint64_t s_NextId = 1;
auto& s_ClockWorkers = *new std::vector<std::shared_ptr<ThreadState>>;
// Set during static initialisation (constant-initialised atomics).
std::atomic<bool (*)()> s_Scripted{nullptr};
std::atomic<uint32_t (*)()> s_Ticks{nullptr};
std::atomic<uint32_t> s_NextThreadId{1};

// The calling thread's state. Not a thread_local with a destructor: the
// first use of one registers that destructor under the loader's lock, so a
// thread started just before a library's exit routine runs inside dlclose
// (which holds that lock and waits for the thread) would never get past
// its first line. A thread key frees the slot when the thread ends.
thread_local std::shared_ptr<ThreadState>* t_State = nullptr;
thread_local uint32_t t_ThreadId = 0;
pthread_key_t s_StateKey;
pthread_once_t s_StateKeyOnce = PTHREAD_ONCE_INIT;

void plt_FreeStateSlot(void* slot) { delete static_cast<std::shared_ptr<ThreadState>*>(slot); }
void plt_MakeStateKey() { pthread_key_create(&s_StateKey, plt_FreeStateSlot); }

// The slot of the calling thread's state, made at its first use.
std::shared_ptr<ThreadState>& plt_StateSlot() {
  if (!t_State) {
    pthread_once(&s_StateKeyOnce, plt_MakeStateKey);
    t_State = new std::shared_ptr<ThreadState>;
    pthread_setspecific(s_StateKey, t_State);
  }
  return *t_State;
}

// The calling thread's state, or null when it has none yet.
const std::shared_ptr<ThreadState>& s_NoState = *new std::shared_ptr<ThreadState>;
const std::shared_ptr<ThreadState>& plt_Mine() { return t_State ? *t_State : s_NoState; }

bool plt_ScriptedClock() {
  bool (*scripted)() = s_Scripted.load();
  return scripted && s_Ticks.load() && scripted();
}
uint32_t plt_Ticks() {
  uint32_t (*ticks)() = s_Ticks.load();
  return ticks ? ticks() : 0;
}
int32_t plt_TickDiff(uint32_t a, uint32_t b) { return (int32_t)(a - b); }

ThreadState& plt_Self() {
  std::shared_ptr<ThreadState>& slot = plt_StateSlot();
  if (!slot) slot = std::make_shared<ThreadState>();
  return *slot;
}

uint64_t plt_Id(const void* handle) { return (uint64_t)(uintptr_t)handle; }

std::shared_ptr<EventRec> plt_FindEvent(uint64_t id) {
  auto it = s_Events.find(id);
  return it == s_Events.end() ? nullptr : it->second;
}

std::shared_ptr<ThreadRec> plt_FindThread(uint64_t id) {
  auto it = s_Threads.find(id);
  return it == s_Threads.end() ? nullptr : it->second;
}

Clock::time_point plt_Deadline(uint32_t timeoutMs) {
  return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

}  // namespace

PltThread PLT_CreateThread(PltThreadProc proc, void* arg) {
  if (!proc) return nullptr;
  auto rec = std::make_shared<ThreadRec>();
  rec->state = std::make_shared<ThreadState>();
  rec->state->platform = true;
  uint64_t id;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    id = s_NextId++;
    s_Threads[id] = rec;
    s_Live.push_back(rec->state);
  }
  try {
    // The thread keeps its record alive: a closed handle's thread runs on.
    rec->thread = std::thread([rec, proc, arg] {
      plt_StateSlot() = rec->state;
      uint32_t code = proc(arg);
      std::lock_guard<std::mutex> g(s_Lock);
      rec->exitCode = code;
      rec->state->ended = true;
      s_Live.erase(std::remove(s_Live.begin(), s_Live.end(), rec->state), s_Live.end());
      s_Cond.notify_all();
    });
  } catch (...) {
    std::lock_guard<std::mutex> g(s_Lock);
    s_Threads.erase(id);
    s_Live.erase(std::remove(s_Live.begin(), s_Live.end(), rec->state), s_Live.end());
    return nullptr;
  }
  return (PltThread)(uintptr_t)id;
}

uint32_t PLT_WaitThread(PltThread thread, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> g(s_Lock);
  std::shared_ptr<ThreadRec> rec = plt_FindThread(plt_Id(thread));
  if (!rec || rec->state == plt_Mine()) return PLT_WAIT_FAILED;
  auto done = [&] { return rec->state->ended; };
  if (timeoutMs == PLT_INFINITE)
    s_Cond.wait(g, done);
  else if (!s_Cond.wait_until(g, plt_Deadline(timeoutMs), done))
    return PLT_WAIT_TIMEOUT;
  if (!rec->joined && rec->thread.joinable()) {
    // It has returned from its procedure; the join only collects it.
    rec->joined = true;
    g.unlock();
    rec->thread.join();
  }
  return PLT_WAIT_OBJECT_0;
}

int PLT_GetThreadExitCode(PltThread thread, uint32_t* exitCode) {
  std::lock_guard<std::mutex> g(s_Lock);
  std::shared_ptr<ThreadRec> rec = plt_FindThread(plt_Id(thread));
  if (!rec) return 0;
  if (exitCode) *exitCode = rec->state->ended ? rec->exitCode : (uint32_t)PLT_STILL_ACTIVE;
  return 1;
}

int PLT_CloseThread(PltThread thread) {
  std::shared_ptr<ThreadRec> rec;
  bool join = false;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    rec = plt_FindThread(plt_Id(thread));
    if (!rec) return 0;
    s_Threads.erase(plt_Id(thread));
    if (!rec->joined && rec->thread.joinable()) {
      rec->joined = true;
      join = rec->state->ended && rec->state != plt_Mine();
    }
  }
  if (join)
    rec->thread.join();
  else if (rec->thread.joinable())
    rec->thread.detach();
  return 1;
}

int PLT_OnPlatformThread() { return plt_Mine() && plt_Mine()->platform ? 1 : 0; }

void PLT_Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

PltEvent PLT_CreateEvent(int manualReset, int initiallySignalled) {
  auto ev = std::make_shared<EventRec>();
  ev->manual = manualReset != 0;
  ev->signalled = initiallySignalled != 0;
  std::lock_guard<std::mutex> g(s_Lock);
  uint64_t id = s_NextId++;
  s_Events[id] = ev;
  return (PltEvent)(uintptr_t)id;
}

int PLT_SetEvent(PltEvent event) {
  std::lock_guard<std::mutex> g(s_Lock);
  std::shared_ptr<EventRec> ev = plt_FindEvent(plt_Id(event));
  if (!ev) return 0;
  ev->signalled = true;
  s_Cond.notify_all();
  return 1;
}

int PLT_ResetEvent(PltEvent event) {
  std::lock_guard<std::mutex> g(s_Lock);
  std::shared_ptr<EventRec> ev = plt_FindEvent(plt_Id(event));
  if (!ev) return 0;
  ev->signalled = false;
  return 1;
}

int PLT_CloseEvent(PltEvent event) {
  std::lock_guard<std::mutex> g(s_Lock);
  if (s_Events.erase(plt_Id(event)) == 0) return 0;
  s_Cond.notify_all();
  return 1;
}

uint32_t PLT_WaitEvent(PltEvent event, uint32_t timeoutMs) { return PLT_WaitEvents(1, &event, timeoutMs); }

namespace {

// A wait on events (count may be 0 for a sleep on the clock). On the
// scripted clock its timeout is a clock reading, reached only as the
// clock is moved; otherwise real time.
uint32_t plt_Wait(uint32_t count, const PltEvent* events, uint32_t timeoutMs, bool onClock) {
  std::unique_lock<std::mutex> g(s_Lock);
  std::vector<std::shared_ptr<EventRec>> recs(count);
  std::vector<uint64_t> ids(count);
  for (uint32_t i = 0; i < count; ++i) {
    ids[i] = plt_Id(events[i]);
    recs[i] = plt_FindEvent(ids[i]);
    if (!recs[i]) return PLT_WAIT_FAILED;
  }
  ThreadState& self = plt_Self();
  const bool clock = onClock && timeoutMs != PLT_INFINITE && plt_ScriptedClock();
  self.waiting = true;
  self.waitEntries++;
  self.waitIds = ids;
  self.clockWait = clock;
  self.clockDeadline = clock ? plt_Ticks() + timeoutMs : 0;
  s_Cond.notify_all();
  uint32_t hit = PLT_WAIT_TIMEOUT;
  bool due = false;
  auto ready = [&] {
    for (uint32_t i = 0; i < count; ++i)
      if (recs[i]->signalled) {
        hit = i;
        return true;
      }
    if (clock && plt_TickDiff(plt_Ticks(), self.clockDeadline) >= 0) due = true;
    return due;
  };
  if (timeoutMs == PLT_INFINITE || clock)
    s_Cond.wait(g, ready);
  else
    s_Cond.wait_until(g, plt_Deadline(timeoutMs), ready);
  if (hit != PLT_WAIT_TIMEOUT) {
    EventRec& ev = *recs[hit];
    if (!ev.manual) ev.signalled = false;
    ev.takes++;
    ev.taker = plt_Mine();
    ev.takerEntries = self.waitEntries;
  }
  self.waiting = false;
  self.clockWait = false;
  self.waitIds.clear();
  s_Cond.notify_all();
  return hit == PLT_WAIT_TIMEOUT ? PLT_WAIT_TIMEOUT : PLT_WAIT_OBJECT_0 + hit;
}

}  // namespace

uint32_t PLT_WaitEvents(uint32_t count, const PltEvent* events, uint32_t timeoutMs) {
  if (count == 0 || count > PLT_MAXIMUM_WAIT_OBJECTS || !events) return PLT_WAIT_FAILED;
  return plt_Wait(count, events, timeoutMs, false);
}

uint32_t PLT_WaitEventsOnClock(uint32_t count, const PltEvent* events, uint32_t timeoutMs) {
  if (count == 0 || count > PLT_MAXIMUM_WAIT_OBJECTS || !events) return PLT_WAIT_FAILED;
  return plt_Wait(count, events, timeoutMs, true);
}

void PLT_SleepOnClock(uint32_t ms) {
  if (!plt_ScriptedClock()) {
    PLT_Sleep(ms);
    return;
  }
  plt_Wait(0, nullptr, ms, true);
}

uint32_t PLT_GetCurrentThreadId() {
  if (!t_ThreadId) t_ThreadId = s_NextThreadId.fetch_add(1);
  return t_ThreadId;
}

void PLT_MarkClockWorker() {
  std::lock_guard<std::mutex> g(s_Lock);
  ThreadState& self = plt_Self();
  if (self.clockWorker) return;
  self.clockWorker = true;
  s_ClockWorkers.push_back(plt_Mine());
}

void plt_SetScriptedClock(bool (*scripted)(), uint32_t (*ticks)()) {
  s_Ticks.store(ticks);
  s_Scripted.store(scripted);
}

namespace {

// Waits up to boundMs of real time until every clock worker but the caller
// that is running waits, and every one whose wait will end (its time has
// come, or one of its events is signalled) has waited again or ended.
void plt_SettleClockWorkers(std::unique_lock<std::mutex>& g, uint32_t boundMs) {
  // Ended workers are forgotten; the others are waited for.
  s_ClockWorkers.erase(std::remove_if(s_ClockWorkers.begin(), s_ClockWorkers.end(),
                                      [](const std::shared_ptr<ThreadState>& t) { return t->ended; }),
                       s_ClockWorkers.end());
  struct Watch {
    std::shared_ptr<ThreadState> t;
    uint64_t entries;
    bool fellDue;
  };
  std::vector<Watch> watch;
  const uint32_t now = plt_Ticks();
  for (const std::shared_ptr<ThreadState>& t : s_ClockWorkers) {
    if (t == plt_Mine()) continue;
    bool fellDue = t->waiting && t->clockWait && plt_TickDiff(now, t->clockDeadline) >= 0;
    if (t->waiting && !fellDue)
      for (uint64_t id : t->waitIds) {
        std::shared_ptr<EventRec> ev = plt_FindEvent(id);
        if (ev && ev->signalled) fellDue = true;
      }
    if (fellDue || !t->waiting) watch.push_back(Watch{t, t->waitEntries, fellDue});
  }
  if (watch.empty()) return;
  auto settled = [&] {
    for (const Watch& w : watch) {
      if (w.t->ended) continue;
      if (!w.t->waiting) return false;
      if (w.fellDue && w.t->waitEntries == w.entries) return false;
    }
    return true;
  };
  s_Cond.wait_until(g, plt_Deadline(boundMs), settled);
}

}  // namespace

void plt_ClockWillMove(uint32_t boundMs) {
  std::unique_lock<std::mutex> g(s_Lock);
  plt_SettleClockWorkers(g, boundMs);
}

void plt_ClockMoved(uint32_t boundMs) {
  std::unique_lock<std::mutex> g(s_Lock);
  s_Cond.notify_all();
  plt_SettleClockWorkers(g, boundMs);
}

uint64_t plt_EventTakes(PltEvent event) {
  std::lock_guard<std::mutex> g(s_Lock);
  std::shared_ptr<EventRec> ev = plt_FindEvent(plt_Id(event));
  return ev ? ev->takes : 0;
}

void plt_SettleEvent(PltEvent event, uint64_t takesBefore, uint32_t boundMs) {
  uint64_t id = plt_Id(event);
  Clock::time_point deadline = plt_Deadline(boundMs);
  std::unique_lock<std::mutex> g(s_Lock);
  for (;;) {
    std::shared_ptr<EventRec> ev = plt_FindEvent(id);
    if (!ev) return;
    if (ev->takes > takesBefore) {
      const ThreadState& taker = *ev->taker;
      if (taker.ended || (taker.waiting && taker.waitEntries > ev->takerEntries)) return;
    } else {
      bool someone = false;
      for (const std::shared_ptr<ThreadState>& t : s_Live) {
        if (t == plt_Mine()) continue;
        if (!t->waiting || std::find(t->waitIds.begin(), t->waitIds.end(), id) != t->waitIds.end()) {
          someone = true;
          break;
        }
      }
      if (!someone) return;
    }
    if (s_Cond.wait_until(g, deadline) == std::cv_status::timeout) return;
  }
}

int plt_EventAlive(PltEvent event) {
  std::lock_guard<std::mutex> g(s_Lock);
  return plt_FindEvent(plt_Id(event)) ? 1 : 0;
}
