// NotifyManager: the pending notification and its worker thread.
#include "bgmlink/bgm_notify.h"
#include <atomic>
#include <mutex>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_devinfo.h"
#include "platform/plt_clock.h"
#include "platform/plt_mm.h"
#include "platform/plt_thread.h"
#include "platform/plt_window.h"

namespace {

const uint32_t kPeriodMs = 100;
const uint32_t kShutdownWaitMs = 3000;
const uint32_t kWaitSleepMs = 50;

enum { kWatch = 1, kDeferred = 2 };

struct Pending {
  int active = 0;
  uint32_t deviceID = 0;
  void* window = nullptr;
  uint32_t threadID = 0;
  int kind = 0;
  int stage = 0;
  uint32_t code = 0;
  uint32_t deadline = 0;  // clock reading
  // Beyond the published record: a failed wake-up post ends only the
  // wake-ups; the generation tells an arming from the one before it.
  bool wakeups = true;
  uint64_t generation = 0;
};

// Built on first use and never destroyed.
struct Unit {
  std::mutex lock;
  std::once_flag once;
  std::atomic<bool> inited{false};
  Pending state;
  PltEvent quit = nullptr, wake = nullptr, ready = nullptr;
  PltThread worker = nullptr;
};

Unit& U() {
  static Unit* u = new Unit;
  return *u;
}

typedef std::unique_lock<std::mutex> Lock;

// Posts MM_MCINOTIFY for a device that still exists; never with the
// notification lock held.
void Post(uint32_t deviceID, void* window, uint32_t code) {
  uint32_t caller = 0;
  if (!window || !DeviceInfo::GetNotifyTarget(deviceID, &caller, nullptr)) return;
  PLT_PostWindowMessage((PltWindow)window, MM_MCINOTIFY, code, (PltLParam)caller);
}

// Clears the pending notification and posts it with code; the lock is
// released for the post and held again afterwards.
void Withdraw(Lock& g, uint32_t code) {
  Pending& s = U().state;
  if (!s.active) return;
  const uint32_t id = s.deviceID;
  void* window = s.window;
  s.active = 0;
  s.deviceID = 0;
  s.window = nullptr;
  s.kind = 0;
  s.stage = 0;
  s.generation++;
  g.unlock();
  Post(id, window, code);
  g.lock();
}

void Arm(uint32_t deviceID, void* window, int kind, uint32_t code, uint32_t endCode) {
  NotifyManager::Initialize();
  Unit& u = U();
  {
    Lock g(u.lock);
    Withdraw(g, endCode);
    uint32_t thread = 0;
    DeviceInfo::GetNotifyTarget(deviceID, nullptr, &thread);
    Pending& s = u.state;
    s.active = 1;
    s.deviceID = deviceID;
    s.window = window;
    s.kind = kind;
    s.stage = kind == kWatch ? 1 : 0;
    s.code = code;
    s.deadline = PLT_GetTicks() + kPeriodMs;
    s.threadID = thread;
    s.wakeups = true;
    s.generation++;
  }
  PLT_SetEvent(u.wake);
}

uint32_t WorkerProc(void*) {
  PLT_MarkClockWorker();
  Unit& u = U();
  PLT_SetEvent(u.ready);
  Pending& s = u.state;
  const PltEvent events[2] = {u.quit, u.wake};
  Lock g(u.lock);
  for (;;) {
    uint32_t wait = PLT_INFINITE;
    if (s.active) {
      const uint32_t now = PLT_GetTicks();
      const int32_t left = PLT_TickDiff(s.deadline, now);
      if (left > 0) {
        wait = (uint32_t)left;
      } else if (s.kind == kDeferred) {
        const uint32_t code = s.code;
        Withdraw(g, code);
        continue;
      } else if (AudioEngine::IsPlaying()) {
        if (s.wakeups) {
          const uint64_t gen = s.generation;
          const uint32_t thread = s.threadID;
          g.unlock();
          const int ok = PLT_PostThreadMessage(thread, PLT_WM_USER, 0, 0);
          g.lock();
          if (s.generation != gen) continue;  // withdrawn or armed anew meanwhile
          if (!ok) s.wakeups = false;
        }
        s.stage = 2;
        s.deadline = now + kPeriodMs;
        continue;
      } else {
        uint32_t code = MCI_NOTIFY_SUCCESSFUL;
        if (s.stage == 1 && !AudioEngine::HasReachedEnd()) code = MCI_NOTIFY_FAILURE;
        Withdraw(g, code);
        continue;
      }
    }
    g.unlock();
    const uint32_t r = PLT_WaitEventsOnClock(2, events, wait);
    g.lock();
    if (r != PLT_WAIT_OBJECT_0 + 1 && r != PLT_WAIT_TIMEOUT) break;
  }
  return 0;
}

}  // namespace

namespace NotifyManager {

int Initialize() {
  Unit& u = U();
  std::call_once(u.once, [&u] {
    u.quit = PLT_CreateEvent(1, 0);
    u.wake = PLT_CreateEvent(0, 0);
    u.ready = PLT_CreateEvent(1, 0);
    u.worker = PLT_CreateThread(WorkerProc, nullptr);
    // The worker lives by the platform's clock from its first wait on: a
    // test's clock must not move on before it is there.
    if (u.worker) PLT_WaitEvent(u.ready, kShutdownWaitMs);
    u.inited.store(true, std::memory_order_release);
  });
  return 1;
}

void LazyNotify(uint32_t deviceID, void* window, uint32_t code) {
  Arm(deviceID, window, kDeferred, code, MCI_NOTIFY_SUPERSEDED);
}

void RegisterPlaybackNotify(uint32_t deviceID, void* window) {
  Arm(deviceID, window, kWatch, 0, MCI_NOTIFY_ABORTED);
}

void UnregisterPlaybackNotify(uint32_t) {
  Unit& u = U();
  if (!u.inited.load(std::memory_order_acquire)) return;
  {
    Lock g(u.lock);
    Withdraw(g, MCI_NOTIFY_ABORTED);
  }
  PLT_SetEvent(u.wake);
}

uint32_t WaitPlayback(uint32_t deviceID, void* window, int notify) {
  Initialize();
  UnregisterPlaybackNotify(deviceID);
  if (!AudioEngine::IsPlaying()) return MCIERR_INTERNAL;
  while (AudioEngine::IsPlaying()) PLT_SleepOnClock(kWaitSleepMs);
  if (notify) LazyNotify(deviceID, window, MCI_NOTIFY_SUCCESSFUL);
  return 0;
}

void Shutdown() {
  Unit& u = U();
  if (!u.inited.load(std::memory_order_acquire)) return;
  PLT_SetEvent(u.quit);
  PLT_WaitThread(u.worker, kShutdownWaitMs);
  PLT_CloseThread(u.worker);
  PLT_CloseEvent(u.wake);
  PLT_CloseEvent(u.quit);
  u.inited.store(false, std::memory_order_release);
}

}  // namespace NotifyManager
