// Reading and writing single values of the settings key in the store of
// the current user. Key path and names are CP932; the store takes UTF-8.
#include "game/shell/cfg.h"
#include "platform/plt_registry.h"
#include "platform/plt_text.h"
#include <cstdio>

char g_RegistryPath[256];

void CFG_SetRegistryPath(const char* path) { snprintf(g_RegistryPath, sizeof g_RegistryPath, "%s", path ? path : ""); }

static std::string cfg_Key() { return PLT_Utf8FromCp932(g_RegistryPath); }
static std::string cfg_Name(const char* name) { return PLT_Utf8FromCp932(name ? name : ""); }

int CFG_WriteDword(const char* name, uint32_t value) {
  std::string key = cfg_Key();
  if (PLT_RegCreateKey(key.c_str()) != PLT_REG_OK) return -1;
  uint8_t bytes[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
  return PLT_RegSetValue(key.c_str(), cfg_Name(name).c_str(), PLT_REG_DWORD, bytes, 4) == PLT_REG_OK ? 1 : 0;
}

int CFG_ReadDword(const char* name, int32_t* out) {
  std::string key = cfg_Key();
  if (PLT_RegOpenKey(key.c_str()) != PLT_REG_OK) return -1;
  uint8_t bytes[4];
  uint32_t size = sizeof bytes;
  int32_t r = PLT_RegQueryValue(key.c_str(), cfg_Name(name).c_str(), nullptr, bytes, &size);
  if (r != PLT_REG_OK) return r;
  // A word is exactly four bytes, whatever type the value is stored as.
  if (size != 4) return PLT_REG_ERR_INVALID;
  *out = (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24);
  return 0;
}

int CFG_WriteBinary(const char* name, const void* data, uint32_t length) {
  std::string key = cfg_Key();
  if (PLT_RegCreateKey(key.c_str()) != PLT_REG_OK) return -1;
  return PLT_RegSetValue(key.c_str(), cfg_Name(name).c_str(), PLT_REG_BINARY, data, length);
}

int CFG_ReadValue(const char* name, void* buffer, uint32_t size) {
  std::string key = cfg_Key();
  if (PLT_RegOpenKey(key.c_str()) != PLT_REG_OK) return -1;
  uint32_t got = size;
  return PLT_RegQueryValue(key.c_str(), cfg_Name(name).c_str(), nullptr, buffer, &got);
}
