// DeviceInfo: the device table and the device's description.
#include "bgmlink/bgm_devinfo.h"
#include <atomic>
#include <cstring>
#include <mutex>
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_path.h"
#include "bgmlink/bgm_services.h"
#include "platform/plt_thread.h"

namespace {

// Keeps the device records and the fixed description in one table behind one lock. Initialize must
// run first: until it has, lookups and setters fail and getters fail or give their defaults.
// CreateDevice hands back the device already there or fills a free record, taking its ID from the
// system library; Destroy clears the record for reuse. The setters and getters by ID go through
// WithDevice, which finds the record and runs a small function on it under the lock.
const int kTableSize = 16;

// Built on first use and never destroyed: the notification worker may
// still look devices up while the program exits.
struct Table {
  std::mutex lock;
  std::once_flag once;
  std::atomic<bool> inited{false};
  DeviceContext rec[kTableSize];
  uint32_t lastID = DeviceInfo::kFallbackDeviceID;
  DeviceDescription info{};  // zero: not filled yet
};

Table& T() {
  static Table* t = new Table;
  return *t;
}

typedef std::lock_guard<std::mutex> Guard;

// A null text gives an empty string. Capacity counts characters, not bytes, and must be at least
// 1.
void CopyWide(WCHAR* out, size_t capacity, const WCHAR* in) {
  size_t i = 0;
  for (; in && in[i] && i + 1 < capacity; ++i) out[i] = in[i];
  out[i] = 0;
}

void CopyAnsi(char* out, size_t capacity, const char* in) {
  size_t i = 0;
  for (; in[i] && i + 1 < capacity; ++i) out[i] = in[i];
  out[i] = 0;
}

// Zeroing also clears inUse, which frees the slot; only then is the default format, MSF, put back.
void ClearRecord(DeviceContext* d) {
  memset(d, 0, sizeof *d);
  d->timeFormat = 2;
}

void FillDeviceInfo(DeviceDescription* i) {
  if (i->filled) return;
  i->wMid = 2;
  i->wPid = 401;
  i->vDriverVersion = 0x00010000;
  CopyAnsi(i->productA, sizeof i->productA, "WinMM Virtual CD");
  CopyWide(i->productW, 32, u"WinMM Virtual CD");
  i->wTechnology = AUXCAPS_CDAUDIO;
  i->dwSupport = AUXCAPS_VOLUME | AUXCAPS_LRVOLUME;
  CopyAnsi(i->upcA, sizeof i->upcA, "777777777777");
  CopyWide(i->upcW, 13, u"777777777777");
  CopyWide(i->identityW, 17, u"cafecafecafecafe");
  i->filled = 1;
}

// Lock held.
DeviceContext* FirstDevice() {
  // Needs hubOpened as well as inUse, but not isOpen, so a device after Close is still found.
  for (DeviceContext& d : T().rec)
    if (d.inUse && d.hubOpened) return &d;
  return nullptr;
}

// Call with the lock held. The inUse test keeps cleared records, whose ID is 0, from matching.
DeviceContext* ByID(uint32_t id) {
  for (DeviceContext& d : T().rec)
    if (d.inUse && d.deviceID == id) return &d;
  return nullptr;
}

// Acquire pairs with the release store in Initialize, so a thread that sees true also sees the
// prepared records.
bool Started() { return T().inited.load(std::memory_order_acquire); }

// Runs fn on the record in use with that ID, under the lock.
template <class F>
bool WithDevice(uint32_t id, F fn) {
  if (!Started()) return false;
  Guard g(T().lock);
  DeviceContext* d = ByID(id);
  if (!d) return false;
  // fn must not call a DeviceInfo function that takes the lock: the mutex isn't recursive.
  fn(d);
  return true;
}

}  // namespace

namespace DeviceInfo {

int Initialize() {
  Table& t = T();
  std::call_once(t.once, [&t] {
    Guard g(t.lock);
    PreferenceLoader::Initialize();
    FillDeviceInfo(&t.info);
    for (DeviceContext& d : t.rec) ClearRecord(&d);
    // Set last, so other threads fail early instead of using a table still being filled.
    t.inited.store(true, std::memory_order_release);
  });
  return 1;
}

bool IsStarted() { return Started(); }

bool CreateDevice(const WCHAR* alias, uint32_t* deviceID) {
  if (!Started() || !deviceID) return false;
  Table& t = T();
  Guard g(t.lock);
  // An existing device is returned as it is, and the new alias is ignored.
  if (DeviceContext* d = FirstDevice()) {
    *deviceID = d->deviceID;
    return true;
  }
  DeviceContext* d = nullptr;
  for (DeviceContext& r : t.rec)
    if (!r.inUse) {
      d = &r;
      break;
    }
  if (!d) return false;
  ClearRecord(d);
  d->inUse = d->isOpen = d->hubOpened = 1;
  d->timeFormat = 2;
  MCI_OPEN_PARMSW open = {};
  // MCI_OPEN_TYPE_ID means this pointer field holds a type number, not a string.
  open.lpstrDeviceType = (const WCHAR*)(uintptr_t)MCI_DEVTYPE_WAVEFORM_AUDIO;
  open.lpstrAlias = u"cdaudio";
  // The placeholder stays open so the system library keeps its ID for this device until Destroy
  // closes it.
  if (sys_mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ALIAS, (DWORD_PTR)&open) == 0) {
    d->deviceID = open.wDeviceID;
    t.lastID = open.wDeviceID;
  } else {
    // Without a placeholder the last ID obtained is used again, or 77 if there was none.
    d->deviceID = t.lastID;
  }
  CopyWide(d->alias, 64, alias && alias[0] ? alias : u"cdaudio");
  d->ownerThreadID = d->notifyThreadID = PLT_GetCurrentThreadId();
  *deviceID = d->deviceID;
  return true;
}

bool Destroy(uint32_t deviceID) {
  if (!Started()) return false;
  Table& t = T();
  Guard g(t.lock);
  // Sent before the lookup, with its result ignored, so the close goes out even for an ID without
  // a record.
  sys_mciSendCommandW(deviceID, MCI_CLOSE, 0, 0);
  DeviceContext* d = ByID(deviceID);
  if (!d) return false;
  ClearRecord(d);
  return true;
}

DeviceContext* GetFirstDevice() {
  if (!Started()) return nullptr;
  Guard g(T().lock);
  return FirstDevice();
}

DeviceContext* FindByDeviceID(uint32_t deviceID) {
  if (!Started()) return nullptr;
  Guard g(T().lock);
  return ByID(deviceID);
}

DeviceContext* FindByElementID(uint32_t elementID) {
  if (!Started()) return nullptr;
  Guard g(T().lock);
  // A record never given an element ID holds 0 and so matches 0.
  for (DeviceContext& d : T().rec)
    if (d.inUse && d.elementID == elementID) return &d;
  return nullptr;
}

DeviceContext* FindByAlias(const WCHAR* name) {
  if (!Started() || !name || !name[0]) return nullptr;
  Guard g(T().lock);
  for (DeviceContext& d : T().rec)
    if (d.inUse && BGM_WideEqualNoCase(d.alias, name)) return &d;
  return nullptr;
}

DeviceContext* FindByElement(const WCHAR* name) {
  // An empty name is refused because it would match a record whose element was never set.
  if (!Started() || !name || !name[0]) return nullptr;
  Guard g(T().lock);
  for (DeviceContext& d : T().rec)
    if (d.inUse && BGM_WideEqualNoCase(d.element, name)) return &d;
  return nullptr;
}

bool SetAlias(uint32_t id, const WCHAR* text) {
  return text && WithDevice(id, [&](DeviceContext* d) { CopyWide(d->alias, 64, text); });
}

bool SetElement(uint32_t id, const WCHAR* text) {
  return text && WithDevice(id, [&](DeviceContext* d) { CopyWide(d->element, 64, text); });
}

bool SetNotifyHWND(uint32_t id, void* window) {
  const uint32_t self = PLT_GetCurrentThreadId();
  return WithDevice(id, [&](DeviceContext* d) {
    d->notifyWnd = window;
    d->notifyThreadID = self;
  });
}

bool SetDeviceTimeFormat(uint32_t id, uint32_t format) {
  if (format != 0 && format != 2 && format != 10) return false;
  return WithDevice(id, [&](DeviceContext* d) { d->timeFormat = format; });
}

bool SetOpenFlags(uint32_t id, uint32_t flags) {
  return WithDevice(id, [&](DeviceContext* d) { d->openFlags = flags; });
}

bool SetElementId(uint32_t id, uint32_t elementID) {
  return WithDevice(id, [&](DeviceContext* d) { d->elementID = elementID; });
}

bool SetOpenState(uint32_t id, int open) {
  return WithDevice(id, [&](DeviceContext* d) { d->isOpen = open ? 1 : 0; });
}

bool SetHubOpened(uint32_t id, int opened) {
  return WithDevice(id, [&](DeviceContext* d) { d->hubOpened = opened ? 1 : 0; });
}

bool SetCallerID(uint32_t id, uint32_t callerID) {
  return WithDevice(id, [&](DeviceContext* d) { d->callerID = callerID; });
}

void* GetNotifyHWND(uint32_t id) {
  void* w = nullptr;
  WithDevice(id, [&](DeviceContext* d) { w = d->notifyWnd; });
  return w;
}

uint32_t GetDeviceTimeFormat(uint32_t id) {
  uint32_t f = 2;
  WithDevice(id, [&](DeviceContext* d) { f = d->timeFormat; });
  return f;
}

uint32_t GetOpenFlags(uint32_t id) {
  uint32_t v = 0;
  WithDevice(id, [&](DeviceContext* d) { v = d->openFlags; });
  return v;
}

uint32_t GetElementId(uint32_t id) {
  uint32_t v = 0;
  WithDevice(id, [&](DeviceContext* d) { v = d->elementID; });
  return v;
}

bool GetOpenState(uint32_t id, int* open) {
  if (!open) return false;
  return WithDevice(id, [&](DeviceContext* d) { *open = d->isOpen; });
}

bool GetNotifyTarget(uint32_t id, uint32_t* callerID, uint32_t* notifyThreadID) {
  // Both values are copied under one hold of the lock, so they belong to the same moment.
  return WithDevice(id, [&](DeviceContext* d) {
    if (callerID) *callerID = d->callerID;
    if (notifyThreadID) *notifyThreadID = d->notifyThreadID;
  });
}

const DeviceDescription* GetDeviceInfo() {
  if (!Started()) return nullptr;
  Guard g(T().lock);
  FillDeviceInfo(&T().info);
  // The pointer outlives the lock; the description is written once and then only read.
  return &T().info;
}

void Shutdown() {
  if (!Started()) return;
  Table& t = T();
  Guard g(t.lock);
  // Done under the lock: a setter that passed the started test and then waited for the lock finds
  // no record in use.
  for (DeviceContext& d : t.rec) ClearRecord(&d);
  t.inited.store(false, std::memory_order_release);
}

}  // namespace DeviceInfo
