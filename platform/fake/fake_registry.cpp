// The fake back end's settings store: the store model in memory, or the
// file store at a path a test names; change notifications on either.
#include "platform/fake/fake_registry.h"
#include <algorithm>
#include <atomic>
#include <mutex>
#include "platform/common/plt_thread_host.h"

namespace {
// Never destroyed: the music library's threads may use the store at exit.
PltRegStore& s_Store = *new PltRegStore;
std::atomic<bool> s_FailWrites{false};
std::atomic<int> s_Writes{0};
std::mutex& s_Lock = *new std::mutex;
std::string& s_File = *new std::string;  // the file store in use, or empty
// A one-shot request for a change notification on the store in memory. It leaves the list when a
// write to its key fires it, or when a scan finds its event no longer alive.
struct MemArm {
  std::string key;
  PltEvent event;
};
std::vector<MemArm>& s_Arms = *new std::vector<MemArm>;

// Hands out a copy, so each call picks its store once and then runs the file store's functions
// without holding s_Lock.
std::string fake_File() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_File;
}

// After a write to key (the lock released): its arms fire once.
void fake_Signal(const char* key) {
  // Events are gathered under the lock and set only after it is released, so a thread they wake
  // can enter the store at once.
  std::vector<PltEvent> fire;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    const std::string k = PLT_RegNormaliseKey(key ? key : "");
    // Erasing moves the next arm into slot i, so i advances only past an arm that is kept.
    for (size_t i = 0; i < s_Arms.size();) {
      // Dead events are dropped whatever their key, before they could be set.
      if (!plt_EventAlive(s_Arms[i].event)) {
        s_Arms.erase(s_Arms.begin() + (long)i);
      } else if (PLT_RegNameEqual(s_Arms[i].key, k)) {
        fire.push_back(s_Arms[i].event);
        s_Arms.erase(s_Arms.begin() + (long)i);
      } else {
        ++i;
      }
    }
  }
  for (PltEvent e : fire) PLT_SetEvent(e);
}
}  // namespace

PltRegStore& FakeRegistry() { return s_Store; }
void FakeRegistryFailWrites(bool on) { s_FailWrites = on; }
int FakeRegistryWriteCount() { return s_Writes.load(); }
void FakeRegistryUseFile(const std::string& path) {
  std::lock_guard<std::mutex> g(s_Lock);
  // Arms made on the store in memory stay listed while a file is in use; writes to the file return
  // before fake_Signal and do not fire them.
  s_File = path;
}

int32_t PLT_RegOpenKey(const char* key) {
  std::string file = fake_File();
  if (!file.empty()) return PLT_RegFileOpenKey(file, key);
  std::lock_guard<std::mutex> g(s_Lock);
  return PLT_RegFindKey(&s_Store, key) ? PLT_REG_OK : PLT_REG_ERR_NOT_FOUND;
}

int32_t PLT_RegCreateKey(const char* key) {
  std::string file = fake_File();
  int32_t r;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    // Counted for both stores and before the outcome is known, so creating a key that already
    // exists counts too.
    ++s_Writes;
    if (s_FailWrites) return PLT_REG_ERR_ACCESS;
  }
  if (!file.empty()) return PLT_RegFileCreateKey(file, key);
  {
    std::lock_guard<std::mutex> g(s_Lock);
    // An existing key is a success that changes nothing, so it returns without firing the arms.
    if (PLT_RegFindKey(&s_Store, key)) return PLT_REG_OK;
    std::string k = PLT_RegNormaliseKey(key);
    if (k.empty() || k.find_first_of("\r\n") != std::string::npos) return PLT_REG_ERR_INVALID;
    s_Store.keys.push_back(PltRegKey{k, {}});
    r = PLT_REG_OK;
  }
  // fake_Signal takes s_Lock itself, and a std::mutex cannot be locked twice by one thread, so the
  // block above must end first.
  fake_Signal(key);
  return r;
}

int32_t PLT_RegQueryValue(const char* key, const char* name, uint32_t* type, void* data, uint32_t* size) {
  std::string file = fake_File();
  if (!file.empty()) return PLT_RegFileQuery(file, key, name, type, data, size);
  // Reads are neither counted nor affected by FakeRegistryFailWrites.
  std::lock_guard<std::mutex> g(s_Lock);
  return PLT_RegStoreQuery(&s_Store, key, name, type, data, size);
}

int32_t PLT_RegSetValue(const char* key, const char* name, uint32_t type, const void* data, uint32_t size) {
  std::string file = fake_File();
  int32_t r;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    ++s_Writes;
    if (s_FailWrites) return PLT_REG_ERR_ACCESS;
  }
  // The file store is called with s_Lock released; the block above holds it only for the count and
  // the forced failure.
  if (!file.empty()) return PLT_RegFileSet(file, key, name, type, data, size);
  {
    std::lock_guard<std::mutex> g(s_Lock);
    r = PLT_RegStoreSet(&s_Store, key, name, type, data, size);
  }
  fake_Signal(key);
  return r;
}

int32_t PLT_RegDeleteValue(const char* key, const char* name) {
  std::string file = fake_File();
  int32_t r;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    ++s_Writes;
    if (s_FailWrites) return PLT_REG_ERR_ACCESS;
  }
  if (!file.empty()) return PLT_RegFileDelete(file, key, name);
  {
    std::lock_guard<std::mutex> g(s_Lock);
    r = PLT_RegStoreDelete(&s_Store, key, name);
  }
  fake_Signal(key);
  return r;
}

int32_t PLT_RegNotifyChange(const char* key, PltEventRec* event) {
  std::string file = fake_File();
  if (!file.empty()) return PLT_RegFileNotifyChange(file, key, event);
  if (!key || !event || !plt_EventAlive(event)) return PLT_REG_ERR_INVALID;
  std::lock_guard<std::mutex> g(s_Lock);
  // The key is stored normalised, as fake_Signal normalises the written key before comparing.
  // Arming the same key twice adds two entries, and the next write to it removes both.
  s_Arms.push_back(MemArm{PLT_RegNormaliseKey(key), event});
  return PLT_REG_OK;
}
