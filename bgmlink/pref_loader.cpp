// PreferenceLoader: the start (fresh profile, companion), the watcher, the
// heartbeat, the shutdown and the request for the waveOut engine.
//
// Everything here is built on first use and never destroyed, since the
// shutdown runs from the library's exit routine after the program's static
// objects are gone. A watcher that outlives the shutdown's bound keeps its
// record and its events and frees them itself when it ends.
#include <atomic>
#include <mutex>
#include "bgmlink/pref_loader.h"
#include "platform/plt_clock.h"
#include "platform/plt_file.h"
#include "platform/plt_instance.h"
#include "platform/plt_process.h"
#include "platform/plt_registry.h"
#include "platform/plt_thread.h"

namespace PreferenceLoader {
const Facade& CurrentFacade();
}

namespace {

using namespace PreferenceLoader;

const uint32_t kShutdownWaitMs = 3000;
const uint32_t kHeartbeatMs = 10000;
const uint32_t kWatchTimeoutMs = 1000;
const uint32_t kCompanionStartMs = 500;

// What the watcher thread works on; the shutdown hands it over when the
// thread does not end in time.
struct Watch {
  std::string globalKey, appKey;
  bool globalOpen = false, appOpen = false;
  PltEvent stop = nullptr;
  std::mutex lock;  // ended / orphaned
  bool ended = false, orphaned = false;
};

struct PrefState {
  std::mutex lock;  // start, shutdown and the waveOut request
  std::string exePath;
  uint32_t pid = 0;
  std::string guidKey, appKey;
  std::atomic<bool> rootOpen{false}, globalOpen{false}, appOpen{false};
  PltThread thread = nullptr;
  Watch* watch = nullptr;
};

PrefState& S() {
  static PrefState* s = new PrefState;
  return *s;
}

void WriteDword(const std::string& key, const char* name, uint32_t v) {
  uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
  PLT_RegSetValue(key.c_str(), name, PLT_REG_DWORD, b, 4);
}

void WriteLastSeen(const std::string& key) {
  const uint64_t now = PLT_GetSystemTimeAsFileTime();
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = (uint8_t)(now >> (8 * i));
  PLT_RegSetValue(key.c_str(), "LastSeen", PLT_REG_QWORD, b, 8);
}

// The program's path, id and key name (at each start; the waveOut request
// fills them when nothing has).
void FillIdentity(PrefState& s, bool again) {
  if (!again && !s.guidKey.empty()) return;
  s.exePath = PLT_GetProgramPath();
  s.pid = PLT_GetProcessId();
  s.guidKey = KeyNameForPath(s.exePath);
  s.appKey = std::string(kRootKey) + "\\" + s.guidKey;
}

bool EnsureRootAndGlobal(PrefState& s) {
  if (!s.rootOpen) {
    if (PLT_RegCreateKey(kRootKey) != PLT_REG_OK) return false;
    s.rootOpen = true;
  }
  if (s.globalOpen) return true;
  if (PLT_RegCreateKey(kGlobalKey) != PLT_REG_OK) return false;
  s.globalOpen = true;
  uint32_t v;
  if (!ReadDword(kGlobalKey, "Override", &v)) WriteDword(kGlobalKey, "Override", 100);
  return true;
}

bool EnsureAppKey(PrefState& s) {
  if (s.appOpen) return true;
  if (PLT_RegCreateKey(s.appKey.c_str()) != PLT_REG_OK) return false;
  s.appOpen = true;
  const char* key = s.appKey.c_str();
  // The default value: the path as last seen, letter case included.
  uint32_t type = 0, size = 0;
  bool same = false;
  if (PLT_RegQueryValue(key, "", &type, nullptr, &size) == PLT_REG_OK &&
      (type == PLT_REG_SZ || type == PLT_REG_EXPAND_SZ)) {
    std::string text(size, '\0');
    if (PLT_RegQueryValue(key, "", &type, text.data(), &size) == PLT_REG_OK) {
      text.resize(size);
      if (!text.empty() && text.back() == '\0') text.pop_back();
      same = text == s.exePath;
    }
  }
  if (!same) PLT_RegSetValue(key, "", PLT_REG_SZ, s.exePath.c_str(), (uint32_t)s.exePath.size() + 1);
  uint32_t v;
  if (!ReadDword(s.appKey, "ProcessID", &v) || v != s.pid) WriteDword(s.appKey, "ProcessID", s.pid);
  if (!ReadDword(s.appKey, "Override", &v)) WriteDword(s.appKey, "Override", 100);
  uint64_t q;
  if (!ReadQword(s.appKey, "LastSeen", &q)) WriteLastSeen(s.appKey);
  return true;
}

void PostToCompanion(uint32_t message, uint64_t wParam) {
  if (PLT_FindPeerWindow(kCompanionClass)) PLT_PostPeerMessage(kCompanionClass, message, wParam, 0);
}

// The companion runs while its mutex is held; when it is free, the
// companion beside the program is started.
void StartCompanion(const PrefState& s) {
  PltInstanceLock* mutex = PLT_AcquireInstanceLock(kCompanionMutex);
  if (!mutex) return;  // held: it runs (or the lock cannot be made)
  PLT_ReleaseInstanceLock(mutex);
  const size_t slash = s.exePath.rfind('/');
  if (slash == std::string::npos) return;
  const std::string dir = slash == 0 ? "/" : s.exePath.substr(0, slash);
  const std::string companion = (slash == 0 ? "" : dir) + "/" + kCompanionFile;
  if (!PLT_HostFileExists(companion)) return;
  if (PLT_SpawnDetached(companion, {companion, "--spawned"}, dir)) PLT_WaitForStartedProgram(kCompanionStartMs);
}

std::atomic<uint64_t> s_WatcherWaits{0};

uint32_t WatcherThreadProc(void* arg) {
  Watch* w = (Watch*)arg;
  PLT_MarkClockWorker();
  PltEvent globalEv = PLT_CreateEvent(0, 0);
  PltEvent appEv = PLT_CreateEvent(0, 0);
  if (w->globalOpen && globalEv) PLT_RegNotifyChange(w->globalKey.c_str(), globalEv);
  if (w->appOpen && appEv) PLT_RegNotifyChange(w->appKey.c_str(), appEv);
  uint32_t g = w->globalOpen ? ReadOverride(w->globalKey) : 100;
  uint32_t a = w->appOpen ? ReadOverride(w->appKey) : 100;
  Applied last;
  Apply(&last, g, a, CurrentFacade());
  uint32_t t0 = PLT_GetTicks();
  // The wait set in the order stop, global, program (what exists of it).
  PltEvent set[3];
  int which[3];
  uint32_t count = 0;
  set[count] = w->stop, which[count++] = 0;
  if (globalEv) set[count] = globalEv, which[count++] = 1;
  if (appEv) set[count] = appEv, which[count++] = 2;
  for (;;) {
    s_WatcherWaits.fetch_add(1, std::memory_order_relaxed);
    const uint32_t r = PLT_WaitEventsOnClock(count, set, kWatchTimeoutMs);
    const int hit = r < count ? which[r] : -1;
    if (hit == 0) break;
    if (hit == 1) {
      PLT_RegNotifyChange(w->globalKey.c_str(), globalEv);
      g = ReadOverride(w->globalKey);
      Apply(&last, g, a, CurrentFacade());
    } else if (hit == 2) {
      // The heartbeat goes before the arm, so this write wakes nothing.
      WriteLastSeen(w->appKey);
      PLT_RegNotifyChange(w->appKey.c_str(), appEv);
      a = ReadOverride(w->appKey);
      Apply(&last, g, a, CurrentFacade());
    } else {
      if (r == PLT_WAIT_FAILED) PLT_Sleep(10);
      const uint32_t now = PLT_GetTicks();
      if (now - t0 >= kHeartbeatMs) {
        if (w->appOpen) WriteLastSeen(w->appKey);
        t0 = now;
      }
    }
  }
  if (globalEv) PLT_CloseEvent(globalEv);
  if (appEv) PLT_CloseEvent(appEv);
  bool orphan;
  {
    std::lock_guard<std::mutex> l(w->lock);
    w->ended = true;
    orphan = w->orphaned;
  }
  if (orphan) {
    PLT_CloseEvent(w->stop);
    delete w;
  }
  return 0;
}

}  // namespace

namespace PreferenceLoader {

uint64_t WatcherWaits() { return s_WatcherWaits.load(); }

std::atomic<int> s_InitializeCalls{0};
int InitializeCalls() { return s_InitializeCalls.load(); }

int Initialize() {
  s_InitializeCalls.fetch_add(1);
  PrefState& s = S();
  std::lock_guard<std::mutex> l(s.lock);
  if (s.thread) return 1;
  FillIdentity(s, true);
  if (!EnsureRootAndGlobal(s)) return 0;
  if (!EnsureAppKey(s)) return 0;
  StartCompanion(s);
  PltEvent stop = PLT_CreateEvent(1, 0);
  if (!stop) return 0;
  Watch* w = new Watch;
  w->globalKey = kGlobalKey;
  w->appKey = s.appKey;
  w->globalOpen = s.globalOpen;
  w->appOpen = s.appOpen;
  w->stop = stop;
  s.thread = PLT_CreateThread(WatcherThreadProc, w);
  if (s.thread) {
    s.watch = w;
  } else {
    PLT_CloseEvent(stop);
    delete w;
  }
  PostToCompanion(kCompanionMsgHostStarted, s.pid);
  return s.thread ? 1 : 0;
}

int Shutdown() {
  PrefState& s = S();
  std::lock_guard<std::mutex> l(s.lock);
  if (s.appOpen) {
    WriteDword(s.appKey, "ProcessID", 0);
    WriteLastSeen(s.appKey);
    PostToCompanion(kCompanionMsgHostChanged, 0);
  }
  if (Watch* w = s.watch) {
    PLT_SetEvent(w->stop);
    PLT_WaitThread(s.thread, kShutdownWaitMs);
    bool ended;
    {
      std::lock_guard<std::mutex> g(w->lock);
      ended = w->ended;
      if (!ended) w->orphaned = true;  // it frees its record as it ends
    }
    if (ended) {
      PLT_CloseEvent(w->stop);
      delete w;
    }
    s.watch = nullptr;
  }
  if (s.thread) PLT_CloseThread(s.thread);
  s.thread = nullptr;
  s.appOpen = false;
  s.globalOpen = false;
  s.rootOpen = false;
  return PLT_REG_OK;
}

std::atomic<int> s_ForceCalls{0};
int ForceWaveOutCalls() { return s_ForceCalls.load(); }

int ForceWaveOutEngineForApp() {
  s_ForceCalls.fetch_add(1);
  PrefState& s = S();
  std::lock_guard<std::mutex> l(s.lock);
  FillIdentity(s, false);
  if (!EnsureRootAndGlobal(s) || !EnsureAppKey(s)) return 0;
  uint32_t v;
  v = ReadDword(s.appKey, "Override", &v) ? v | 0xC00 : 0xC64;
  uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
  if (PLT_RegSetValue(s.appKey.c_str(), "Override", PLT_REG_DWORD, b, 4) != PLT_REG_OK) return 0;
  WriteLastSeen(s.appKey);
  PostToCompanion(kCompanionMsgHostChanged, 0);
  return 1;
}

}  // namespace PreferenceLoader
