// The fake back end's settings store: the store model in memory.
#include "platform/fake/fake_registry.h"
#include <mutex>

namespace {
PltRegStore s_Store;
bool s_FailWrites = false;
int s_Writes = 0;
std::mutex s_Lock;
}  // namespace

PltRegStore& FakeRegistry() { return s_Store; }
void FakeRegistryFailWrites(bool on) { s_FailWrites = on; }
int FakeRegistryWriteCount() { return s_Writes; }

int32_t PLT_RegOpenKey(const char* key) {
  std::lock_guard<std::mutex> g(s_Lock);
  return PLT_RegFindKey(&s_Store, key) ? PLT_REG_OK : PLT_REG_ERR_NOT_FOUND;
}

int32_t PLT_RegCreateKey(const char* key) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Writes;
  if (s_FailWrites) return PLT_REG_ERR_ACCESS;
  if (PLT_RegFindKey(&s_Store, key)) return PLT_REG_OK;
  std::string k = PLT_RegNormaliseKey(key);
  if (k.empty() || k.find_first_of("\r\n") != std::string::npos) return PLT_REG_ERR_INVALID;
  s_Store.keys.push_back(PltRegKey{k, {}});
  return PLT_REG_OK;
}

int32_t PLT_RegQueryValue(const char* key, const char* name, uint32_t* type, void* data, uint32_t* size) {
  std::lock_guard<std::mutex> g(s_Lock);
  return PLT_RegStoreQuery(&s_Store, key, name, type, data, size);
}

int32_t PLT_RegSetValue(const char* key, const char* name, uint32_t type, const void* data, uint32_t size) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Writes;
  if (s_FailWrites) return PLT_REG_ERR_ACCESS;
  return PLT_RegStoreSet(&s_Store, key, name, type, data, size);
}

int32_t PLT_RegDeleteValue(const char* key, const char* name) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Writes;
  if (s_FailWrites) return PLT_REG_ERR_ACCESS;
  return PLT_RegStoreDelete(&s_Store, key, name);
}
