// The archive directory cache of the pak reader (tests and benchmarks look
// at it; the game goes through FIL_FindInPak and FIL_LoadFromPak).
#pragma once
#include <cstdint>
#include "platform/plt_file.h"

enum { FIL_PAK_CACHE_SLOTS = 8 };
enum { FIL_PAK_NOT_ARCHIVE = 0, FIL_PAK_BROKEN = 1, FIL_PAK_GOOD = 2 };
enum { FIL_PAK_BAD_NAME = 1, FIL_PAK_BAD_RANGE = 2 };

struct PakDirEntry {
  char name[24];    // NUL-terminated
  uint32_t offset;  // of the stored block
  uint32_t stored;  // byte length of the stored block
};

struct PakCacheSlot {
  int used;
  PltFileId id;          // identity of the file the directory was read from
  int kind;              // FIL_PAK_NOT_ARCHIVE, FIL_PAK_BROKEN or FIL_PAK_GOOD
  uint32_t count;        // entries
  PakDirEntry* entries;  // calloc'd, count entries
  uint8_t* bad;          // per entry: 0 good, FIL_PAK_BAD_NAME, FIL_PAK_BAD_RANGE
  uint32_t* index;       // open-addressed hash of entry index + 1, 0 empty
  uint32_t mask;         // hash size - 1
  uint32_t lastUse;
};

extern PakCacheSlot g_PakCache[FIL_PAK_CACHE_SLOTS];

// The cached directory of the open archive (read when the identity is new).
PakCacheSlot* FIL_GetPakDirectory(int fd, const PltFileId& id, const char* pak);
// 1-based index of the first good entry of that name, 0 when none.
uint32_t FIL_FindInDirectory(const PakCacheSlot* slot, const char* name);
// Drops every cached directory.
void FIL_ClearPakCache();
