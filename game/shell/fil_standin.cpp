// Stand-in file helpers until the real file layer lands: loose files only,
// "\" turned into "/", no archives.
#include "game/shell/fil.h"
#include "game/shell/dbg.h"
#include <cstdio>
#include <cstdlib>
#include <string>

// Reads, writes and tests files through C stdio, with a handle opened and closed inside each call.
// FIL_LoadFile joins folder and name and reads through FIL_ReadWhole, whose buffer the caller must
// free. Paths are converted only at fopen, so error boxes show folder and name as given.
uint8_t g_LzssRing[4096];

static std::string fil_HostPath(const char* path) {
  std::string s(path);
  for (char& c : s) if (c == '\\') c = '/';
  return s;
}

uint32_t FIL_ReadWhole(const char* path, uint8_t** out) {
  FILE* f = fopen(fil_HostPath(path).c_str(), "rb");
  if (!f) return 0;
  fseek(f, 0, SEEK_END);
  long n = ftell(f);
  fseek(f, 0, SEEK_SET);
  // An empty file or a failed ftell (-1) ends here, leaving the out pointer untouched.
  if (n <= 0) { fclose(f); return 0; }
  uint8_t* buf = static_cast<uint8_t*>(calloc(1, (size_t)n));
  size_t got = fread(buf, 1, (size_t)n, f);
  fclose(f);
  *out = buf;
  return (uint32_t)got;
}

uint32_t FIL_LoadFile(const char* folder, const char* name, uint8_t** out) {
  std::string p = folder ? std::string(folder) + "\\" + name : std::string(name);
  uint32_t n = FIL_ReadWhole(p.c_str(), out);
  // An empty file also reads as 0, so it raises the same error box as a missing one.
  if (n == 0) {
    if (folder) DBG_ErrorBox(nullptr, "ファイルが開けません[%s,%s]", folder, name);
    else DBG_ErrorBox(nullptr, "ファイルが開けません[%s]", name);
  }
  return n;
}

int FIL_FileExists(const char* path) {
  FILE* f = fopen(fil_HostPath(path).c_str(), "rb");
  if (!f) return 0;
  fclose(f);
  return 1;
}

uint32_t FIL_WriteFile(const char* path, const void* data, uint32_t length) {
  FILE* f = fopen(fil_HostPath(path).c_str(), "wb");
  if (!f) return 0;
  size_t n = fwrite(data, 1, length, f);
  fclose(f);
  // Zero length also returns 0, though the file has been created or emptied.
  return (uint32_t)n;
}

uint32_t FIL_AppendFile(const char* path, const void* data, uint32_t length) {
  FILE* f = fopen(fil_HostPath(path).c_str(), "ab");
  if (!f) return 0;
  size_t n = fwrite(data, 1, length, f);
  fclose(f);
  return (uint32_t)n;
}
