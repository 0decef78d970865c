// Whole-file helpers: read all, read a head or a range, write, append,
// patch a range, existence and extensions. Nothing stays open between calls.
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_file.h"
#include "platform/plt_text.h"
#include <cstdlib>
#include <cstring>
#include <string>

uint32_t FIL_ReadWhole(const char* path, uint8_t** out) {
  PltFileId id;
  int fd = PLT_OpenRead(path, &id);
  if (fd < 0) return 0;
  if (id.size == 0) {
    PLT_Close(fd);
    return 0;
  }
  if (id.size > 0xFFFFFFFFull) {
    // Beyond what a 32-bit size can carry: treated as not loadable.
    PLT_Close(fd);
    DBG_Log(SJ("ファイルが大き過ぎます[%s]\n"), path);
    return 0;
  }
  uint32_t size = (uint32_t)id.size;
  uint8_t* buffer = static_cast<uint8_t*>(calloc(1, size));
  if (!buffer) {
    PLT_Close(fd);
    DBG_Log(SJ("メモリが確保できません[%s]\n"), path);
    return 0;
  }
  size_t got = PLT_ReadAt(fd, buffer, size, 0);
  PLT_Close(fd);
  *out = buffer;
  if (got != size) DBG_Log(SJ("ファイルサイズと読みこみサイズが違うなり、何ゆえ？"));
  return size;
}

uint32_t FIL_ReadHead(const char* path, void* buffer, uint32_t length) {
  return FIL_ReadAt(path, buffer, 0, length);
}

uint32_t FIL_ReadAt(const char* path, void* buffer, uint32_t offset, uint32_t length) {
  int fd = PLT_OpenRead(path);
  if (fd < 0) return 0;
  size_t got = length ? PLT_ReadAt(fd, buffer, length, offset) : 0;
  PLT_Close(fd);
  return (uint32_t)got;
}

uint32_t FIL_WriteFile(const char* path, const void* data, uint32_t length) {
  if (!PLT_WriteFileAtomic(path, data, length)) return 0;
  return length;
}

uint32_t FIL_AppendFile(const char* path, const void* data, uint32_t length) {
  long n = PLT_AppendFile(path, data, length);
  return n < 0 ? 0 : (uint32_t)n;
}

uint32_t FIL_PatchFile(const char* path, const void* data, uint32_t offset, uint32_t length, int* failed) {
  int dummy = 0;
  int& fail = failed ? *failed : dummy;
  fail = 1;
  uint8_t* old = nullptr;
  uint32_t s = FIL_ReadWhole(path, &old);
  if (s == 0) {
    // Nothing read: a missing or empty file counts as empty, one that does
    // not open is not replaced.
    PltFileId id;
    if (FIL_GetFileId(path, &id) < 0) {
      free(old);
      return 0;
    }
  }
  uint64_t end = (uint64_t)offset + length;
  if (end > 0xFFFFFFFFull) {
    // The patched file could not be described by a 32-bit size.
    free(old);
    return s;
  }
  if (s < end) {
    uint8_t* grown = static_cast<uint8_t*>(calloc(1, (size_t)end ? (size_t)end : 1));
    if (grown) {
      if (s) memcpy(grown, old, s);
      if (length) memcpy(grown + offset, data, length);
      if (FIL_WriteFile(path, grown, (uint32_t)end) == (uint32_t)end) fail = 0;
      free(grown);
    }
  } else {
    if (length) memcpy(old + offset, data, length);
    if (FIL_WriteFile(path, old, s) == s) fail = 0;
  }
  free(old);
  return s;
}

uint32_t FIL_OverwriteAt(const char* path, const void* data, uint32_t offset, uint32_t length, uint32_t partEnd,
                         PltFileId* identity) {
  long n = PLT_WriteInPlace(path, data, offset, length, partEnd, identity);
  return n < 0 ? 0 : (uint32_t)n;
}

int FIL_GetFileId(const char* path, PltFileId* identity) {
  *identity = PltFileId{};
  int fd = PLT_OpenRead(path, identity);
  if (fd >= 0) {
    PLT_Close(fd);
    return 1;
  }
  // Its identity all the same, when it exists.
  return PLT_GetFileId(path, identity) ? -1 : 0;
}

int FIL_FileExists(const char* path) {
  int fd = PLT_OpenRead(path);
  if (fd < 0) return 0;
  PLT_Close(fd);
  return 1;
}

const char* FIL_GetExtension(const char* name) {
  if (!name) return nullptr;
  const char* dot = strrchr(name, '.');
  if (!dot || dot == name) return nullptr;
  return dot + 1;
}
