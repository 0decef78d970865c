// The settings store of the real back end: the text file of the current
// user (PLT_RegDefaultStorePath), read and written on every call.
#include "platform/plt_registry.h"

int32_t PLT_RegOpenKey(const char* key) { return PLT_RegFileOpenKey(PLT_RegDefaultStorePath(), key); }

int32_t PLT_RegCreateKey(const char* key) { return PLT_RegFileCreateKey(PLT_RegDefaultStorePath(), key); }

int32_t PLT_RegQueryValue(const char* key, const char* name, uint32_t* type, void* data, uint32_t* size) {
  return PLT_RegFileQuery(PLT_RegDefaultStorePath(), key, name, type, data, size);
}

int32_t PLT_RegSetValue(const char* key, const char* name, uint32_t type, const void* data, uint32_t size) {
  return PLT_RegFileSet(PLT_RegDefaultStorePath(), key, name, type, data, size);
}

int32_t PLT_RegDeleteValue(const char* key, const char* name) {
  return PLT_RegFileDelete(PLT_RegDefaultStorePath(), key, name);
}
