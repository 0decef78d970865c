// Pak archives: "KCAP", an entry count, 32-byte directory entries and
// LZSS-compressed members.
//
// The directory of an archive is read once and kept in a small cache keyed
// on the file's identity (device, inode, size and modification time in
// nanoseconds), so a changed or replaced archive is read again. Before use
// the count is checked against the file's size, and each entry's name,
// offset and stored size against the file; a bad entry counts as absent.
// Names are found through a hash index built in directory order, so the
// first of two entries with the same name wins.
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "game/shell/fil_pak.h"
#include "platform/plt_file.h"
#include "platform/plt_text.h"
#include <cstdlib>
#include <cstring>

PakCacheSlot g_PakCache[FIL_PAK_CACHE_SLOTS];
static uint32_t g_PakCacheClock;

static uint32_t fil_Le32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Hash of a name with single-byte ASCII letters folded (the same folding as
// PLT_NameEqualNoCase).
static uint32_t fil_NameHash(const char* name) {
  uint32_t h = 2166136261u;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
  while (*p) {
    unsigned char c = *p++;
    if (PLT_IsCp932Lead(c) && *p) {
      h = (h ^ c) * 16777619u;
      c = *p++;
    } else if (c >= 'A' && c <= 'Z') {
      c = (unsigned char)(c - 'A' + 'a');
    }
    h = (h ^ c) * 16777619u;
  }
  return h;
}

void FIL_ClearPakCache() {
  for (PakCacheSlot& s : g_PakCache) {
    free(s.entries);
    free(s.bad);
    free(s.index);
    memset(&s, 0, sizeof s);
  }
}

static void fil_LogBadEntries(const char* pak, const PakCacheSlot& slot) {
  uint32_t shown = 0, total = 0;
  for (uint32_t i = 0; i < slot.count; ++i) {
    if (!slot.bad[i]) continue;
    ++total;
    if (shown >= 8) continue;
    ++shown;
    if (slot.bad[i] == FIL_PAK_BAD_NAME)
      DBG_Log(SJ("アーカイブのメンバー名が終端されていません[%s:%u]\n"), pak, i + 1);
    else
      DBG_Log(SJ("アーカイブのメンバーがファイルの外を指しています[%s:%s]\n"), pak, slot.entries[i].name);
  }
  if (total > shown) DBG_Log(SJ("アーカイブの壊れたメンバー、他%u個[%s]\n"), total - shown, pak);
}

// Reads and checks the directory of the open file into the slot.
static void fil_ReadDirectory(int fd, const char* pak, PakCacheSlot* slot) {
  slot->kind = FIL_PAK_NOT_ARCHIVE;
  uint8_t header[8];
  if (slot->id.size < 8 || PLT_ReadAt(fd, header, 8, 0) != 8 || memcmp(header, "KCAP", 4) != 0) return;
  uint32_t n = fil_Le32(header + 4);
  if (8 + (uint64_t)n * 32 > slot->id.size) {
    slot->kind = FIL_PAK_BROKEN;
    DBG_Log(SJ("アーカイブのエントリ数がファイルに収まりません[%s]\n"), pak);
    return;
  }
  uint8_t* raw = static_cast<uint8_t*>(calloc(1, (size_t)n * 32 + 1));
  slot->entries = static_cast<PakDirEntry*>(calloc(n ? n : 1, sizeof(PakDirEntry)));
  slot->bad = static_cast<uint8_t*>(calloc(n ? n : 1, 1));
  uint32_t size = 16;
  while (size < 2 * (uint64_t)n) size <<= 1;
  slot->index = static_cast<uint32_t*>(calloc(size, sizeof(uint32_t)));
  slot->mask = size - 1;
  if (!raw || !slot->entries || !slot->bad || !slot->index || PLT_ReadAt(fd, raw, (size_t)n * 32, 8) != (size_t)n * 32) {
    free(raw);
    slot->kind = FIL_PAK_BROKEN;
    DBG_Log(SJ("アーカイブのディレクトリが読めません[%s]\n"), pak);
    return;
  }
  slot->count = n;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* e = raw + (size_t)i * 32;
    PakDirEntry& d = slot->entries[i];
    d.offset = fil_Le32(e + 24);
    d.stored = fil_Le32(e + 28);
    if (!memchr(e, 0, 24)) {
      memcpy(d.name, e, 23);  // kept for the log only; never matched
      slot->bad[i] = FIL_PAK_BAD_NAME;
      continue;
    }
    memcpy(d.name, e, 24);
    if (d.stored < 8 || (uint64_t)d.offset + d.stored > slot->id.size) {
      slot->bad[i] = FIL_PAK_BAD_RANGE;
      continue;
    }
    // Index the first good entry of each name.
    uint32_t h = fil_NameHash(d.name) & slot->mask;
    for (;; h = (h + 1) & slot->mask) {
      uint32_t at = slot->index[h];
      if (!at) {
        slot->index[h] = i + 1;
        break;
      }
      if (PLT_NameEqualNoCase(slot->entries[at - 1].name, d.name)) break;
    }
  }
  free(raw);
  slot->kind = FIL_PAK_GOOD;
  fil_LogBadEntries(pak, *slot);
}

PakCacheSlot* FIL_GetPakDirectory(int fd, const PltFileId& id, const char* pak) {
  ++g_PakCacheClock;
  PakCacheSlot* victim = &g_PakCache[0];
  for (PakCacheSlot& s : g_PakCache) {
    if (s.used && s.id.device == id.device && s.id.inode == id.inode && s.id.size == id.size &&
        s.id.mtimeNs == id.mtimeNs) {
      s.lastUse = g_PakCacheClock;
      return &s;
    }
    if (!s.used) {
      if (victim->used) victim = &s;
    } else if (victim->used && s.lastUse < victim->lastUse) {
      victim = &s;
    }
  }
  free(victim->entries);
  free(victim->bad);
  free(victim->index);
  memset(victim, 0, sizeof *victim);
  victim->used = 1;
  victim->id = id;
  victim->lastUse = g_PakCacheClock;
  fil_ReadDirectory(fd, pak, victim);
  return victim;
}

uint32_t FIL_FindInDirectory(const PakCacheSlot* slot, const char* name) {
  if (slot->kind != FIL_PAK_GOOD || !name) return 0;
  for (uint32_t h = fil_NameHash(name) & slot->mask;; h = (h + 1) & slot->mask) {
    uint32_t at = slot->index[h];
    if (!at) return 0;
    if (PLT_NameEqualNoCase(slot->entries[at - 1].name, name)) return at;
  }
}

// Most bytes a stream of the given length can decode to, rounded up to
// whole groups: each flag byte governs at most 16 further bytes, which give
// at most 8 matches of 18.
static uint64_t fil_MaxDecoded(uint32_t streamLength) { return ((uint64_t)streamLength + 16) / 17 * 144; }

enum { FIL_MEMBER_OK = 0, FIL_MEMBER_UNREADABLE = 1, FIL_MEMBER_BAD_SIZE = 2 };

// The one check of a member before it counts as present: its block's head
// is read and its declared size must be one its stream can reach (not 0);
// the stream's first item must be whole, so a member that passes decodes to
// at least one byte. Entries whose name or range is broken never reach here
// (they are not in the index). *declared receives the declared size.
static int fil_CheckMember(int fd, const PakDirEntry& e, uint32_t* declared) {
  uint8_t head[11] = {};
  size_t want = e.stored < sizeof head ? e.stored : sizeof head;
  if (PLT_ReadAt(fd, head, want, e.offset) != want) return FIL_MEMBER_UNREADABLE;
  *declared = fil_Le32(head + 4);
  uint32_t streamLength = e.stored - 8;
  if (*declared == 0 || *declared > fil_MaxDecoded(streamLength)) return FIL_MEMBER_BAD_SIZE;
  // A literal needs the flag byte and one more, a match two more.
  bool literal = streamLength >= 1 && (head[8] & 1);
  if (streamLength < (literal ? 2u : 3u)) return FIL_MEMBER_BAD_SIZE;
  return FIL_MEMBER_OK;
}

int FIL_FindInPak(const char* pak, const char* name) {
  PltFileId id;
  int fd = PLT_OpenRead(pak, &id);
  if (fd < 0) return 0;
  PakCacheSlot* slot = FIL_GetPakDirectory(fd, id, pak);
  uint32_t at = FIL_FindInDirectory(slot, name);
  uint32_t declared = 0;
  if (at && fil_CheckMember(fd, slot->entries[at - 1], &declared) != FIL_MEMBER_OK) at = 0;
  PLT_Close(fd);
  return (int)at;
}

uint32_t FIL_LoadFromPak(const char* pak, const char* name, uint8_t** out) {
  PltFileId id;
  int fd = PLT_OpenRead(pak, &id);
  if (fd < 0) return 0;
  PakCacheSlot* slot = FIL_GetPakDirectory(fd, id, pak);
  uint32_t at = FIL_FindInDirectory(slot, name);
  if (!at) {
    PLT_Close(fd);
    return 0;
  }
  PakDirEntry e = slot->entries[at - 1];
  uint32_t decoded = 0;
  int check = fil_CheckMember(fd, e, &decoded);
  if (check == FIL_MEMBER_BAD_SIZE) {
    // A declared size that no stream of this length can reach (or none at
    // all), or a stream that gives nothing: the member counts as absent.
    PLT_Close(fd);
    DBG_Log(SJ("アーカイブのメンバーの展開サイズが不正です[%s:%s]\n"), pak, e.name);
    return 0;
  }
  uint8_t* block = check == FIL_MEMBER_OK ? static_cast<uint8_t*>(malloc(e.stored)) : nullptr;
  if (!block || PLT_ReadAt(fd, block, e.stored, e.offset) != e.stored) {
    free(block);
    PLT_Close(fd);
    DBG_Log(SJ("アーカイブのメンバーが読めません[%s:%s]\n"), pak, e.name);
    return 0;
  }
  PLT_Close(fd);
  PLT_NoteArchiveMember(pak, name);
  uint32_t streamLength = e.stored - 8;
  uint8_t* buffer = static_cast<uint8_t*>(calloc(1, decoded));
  if (!buffer) {
    free(block);
    DBG_Log(SJ("メモリが確保できません[%s:%s]\n"), pak, e.name);
    return 0;
  }
  uint32_t count = FIL_DecodeLzss(buffer, decoded, block + 8, streamLength);
  free(block);
  if (count != decoded)
    DBG_ErrorBox(nullptr, SJ("デコーディングサイズと、確保バッファサイズが同一ではありません。[%s]"), e.name);
  if (count == 0) {
    // Nothing decoded: absent, and the out pointer stays untouched.
    free(buffer);
    return 0;
  }
  *out = buffer;
  // Never more than the buffer holds; a short member keeps its zero tail.
  return count < decoded ? count : decoded;
}
