// Resources by folder and name: the loose file first, then the folder's
// archives "%s.pak" and "pak\%s.pak".
#include "game/script/scr.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_file.h"
#include "platform/plt_text.h"
#include <cstdio>

// The script folder, also the stem of the script archives: the pointer is
// kept, not a copy.
void SCR_SetScriptDir(const char* folder) { g_ScriptDir = folder; }

// Formats a path; false when it does not fit (such a path is never tried).
static bool fil_Format(char (&out)[1024], const char* format, const char* a, const char* b = nullptr) {
  int n = b ? snprintf(out, sizeof out, format, a, b) : snprintf(out, sizeof out, format, a);
  return n >= 0 && (size_t)n < sizeof out;
}

// A name from data must stay below its folder.
static bool fil_NameAllowed(const char* name) {
  if (PLT_IsContainedName(name)) return true;
  DBG_Log(SJ("フォルダの外を指すファイル名は読みません[%s]\n"), name ? name : "");
  return false;
}

uint32_t FIL_LoadFile(const char* folder, const char* name, uint8_t** out) {
  if (!name) name = "";
  char path[1024];
  if (!folder) {
    uint32_t n = fil_Format(path, "%s", name) ? FIL_ReadWhole(path, out) : 0;
    if (n == 0) DBG_ErrorBox(nullptr, SJ("ファイルが開けません[%s]"), name);
    return n;
  }
  if (fil_NameAllowed(name)) {
    uint32_t n = 0;
    if (fil_Format(path, "%s\\%s", folder, name)) n = FIL_ReadWhole(path, out);
    if (n) return n;
    // An empty loose file counts as absent; its buffer was never set.
    if (fil_Format(path, "%s.pak", folder)) n = FIL_LoadFromPak(path, name, out);
    if (n) return n;
    if (fil_Format(path, "pak\\%s.pak", folder)) n = FIL_LoadFromPak(path, name, out);
    if (n) return n;
  }
  DBG_ErrorBox(nullptr, SJ("ファイルが開けません[%s,%s]"), folder, name);
  return 0;
}

// A loose file FIL_ReadWhole gives data for: one that opens, not empty and
// not beyond a 32-bit size.
static int fil_LooseLoadable(const char* path) {
  PltFileId id;
  int fd = PLT_OpenRead(path, &id);
  if (fd < 0) return 0;
  PLT_Close(fd);
  return id.size > 0 && id.size <= 0xFFFFFFFFull ? 1 : 0;
}

// Answers as FIL_LoadFile would: non-zero exactly for what it gives data
// for (a member passes the same check of its entry and block head).
int FIL_ResourceExists(const char* folder, const char* name) {
  if (!name) return 0;
  char path[1024];
  if (!folder) return fil_Format(path, "%s", name) ? fil_LooseLoadable(path) : 0;
  if (!fil_NameAllowed(name)) return 0;
  int r = 0;
  if (fil_Format(path, "%s.pak", folder)) r = FIL_FindInPak(path, name);
  if (r) return r;
  if (fil_Format(path, "pak\\%s.pak", folder)) r = FIL_FindInPak(path, name);
  if (r) return r;
  if (fil_Format(path, "%s\\%s", folder, name)) r = fil_LooseLoadable(path);
  return r;
}
