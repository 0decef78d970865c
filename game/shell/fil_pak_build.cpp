// Writing side of the archives, for the content tool and the tests: an LZSS
// encoder that fits FIL_DecodeLzss and an archive builder that can also
// produce the damaged archives the reader must survive. The game itself
// never writes archives.
#include "game/shell/fil_pak_build.h"
#include <cstdlib>
#include <cstring>

enum { LZ_RING = 4096, LZ_MAX = 18, LZ_MIN = 3, LZ_START = 4078, LZ_WINDOW = 4078, LZ_HASH = 1 << 14, LZ_DEPTH = 256 };

static uint32_t fil_Hash3(const uint8_t* p) { return ((uint32_t)p[0] * 0x2E35u ^ (uint32_t)p[1] * 0x9Du ^ (uint32_t)p[2]) & (LZ_HASH - 1); }

uint32_t FIL_EncodeLzss(const uint8_t* src, uint32_t length, uint8_t* dst) {
  // Hash chains over positions of the input; a match only ever points at
  // bytes this stream has written, never at the initial spaces, and at most
  // LZ_WINDOW bytes back, so it cannot reach bytes the ring has overwritten.
  int32_t* head = static_cast<int32_t*>(malloc(sizeof(int32_t) * LZ_HASH));
  int32_t* prev = static_cast<int32_t*>(malloc(sizeof(int32_t) * (length ? length : 1)));
  if (!head || !prev) {
    free(head);
    free(prev);
    return 0;
  }
  for (int i = 0; i < LZ_HASH; ++i) head[i] = -1;
  uint32_t out = 0;
  uint32_t flagAt = 0;
  int items = 8;
  uint32_t i = 0;
  auto insert = [&](uint32_t at) {
    if (at + LZ_MIN > length) return;
    uint32_t h = fil_Hash3(src + at);
    prev[at] = head[h];
    head[h] = (int32_t)at;
  };
  while (i < length) {
    if (items == 8) {
      flagAt = out;
      dst[out++] = 0;
      items = 0;
    }
    uint32_t bestLen = 0, bestPos = 0;
    if (i + LZ_MIN <= length) {
      uint32_t limit = length - i < (uint32_t)LZ_MAX ? length - i : (uint32_t)LZ_MAX;
      int depth = LZ_DEPTH;
      for (int32_t j = head[fil_Hash3(src + i)]; j >= 0 && depth-- > 0; j = prev[j]) {
        if (i - (uint32_t)j > LZ_WINDOW) break;
        uint32_t k = 0;
        while (k < limit && src[(uint32_t)j + k] == src[i + k]) ++k;
        if (k > bestLen) {
          bestLen = k;
          bestPos = (uint32_t)j;
          if (k == limit) break;
        }
      }
    }
    if (bestLen >= LZ_MIN) {
      uint32_t p = (LZ_START + bestPos) & (LZ_RING - 1);
      dst[out++] = (uint8_t)(p & 0xFF);
      dst[out++] = (uint8_t)(((p >> 4) & 0xF0) | (bestLen - LZ_MIN));
      for (uint32_t k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      dst[flagAt] |= (uint8_t)(1u << items);
      dst[out++] = src[i];
      insert(i);
      ++i;
    }
    ++items;
  }
  free(head);
  free(prev);
  return out;
}

static void fil_Put32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
  p[2] = (uint8_t)(v >> 16);
  p[3] = (uint8_t)(v >> 24);
}

uint8_t* FIL_BuildPak(const PakMember* members, uint32_t count, int fault, uint32_t* outLength) {
  *outLength = 0;
  // Upper bound of the archive: header, directory, and per member its
  // 8-byte block header plus the worst-case stream (9 bytes per 8 input).
  uint64_t bound = 8 + 32ull * count;
  for (uint32_t m = 0; m < count; ++m) bound += 8 + FIL_LZSS_BOUND(members[m].length);
  if (bound > 0x7FFFFFFFull) return nullptr;
  uint8_t* pak = static_cast<uint8_t*>(calloc(1, (size_t)bound + 64));
  if (!pak) return nullptr;
  memcpy(pak, fault == FIL_PAK_FAULT_BAD_MAGIC ? "KCAQ" : "KCAP", 4);
  fil_Put32(pak + 4, fault == FIL_PAK_FAULT_COUNT_PAST_END ? count + 1000 : count);
  uint32_t at = 8 + 32 * count;
  for (uint32_t m = 0; m < count; ++m) {
    uint8_t* e = pak + 8 + 32 * m;
    size_t nameLength = strlen(members[m].name);
    if (nameLength > 23) nameLength = 23;
    memcpy(e, members[m].name, nameLength);
    uint8_t* block = pak + at;
    uint32_t stream = FIL_EncodeLzss(members[m].data, members[m].length, block + 8);
    uint32_t declared = members[m].length;
    uint32_t stored = 8 + stream;
    bool first = m == 0;
    if (first && fault == FIL_PAK_FAULT_NAME_UNTERMINATED) memset(e, 'x', 24);
    if (first && fault == FIL_PAK_FAULT_TRUNCATED_STREAM && stream > 1) stored = 8 + stream / 2;
    if (first && fault == FIL_PAK_FAULT_SIZE_LARGER) declared = declared + 100;
    if (first && fault == FIL_PAK_FAULT_SIZE_SMALLER) declared = declared / 2;
    if (first && fault == FIL_PAK_FAULT_SIZE_HUGE) declared = 0xFFFFFFF0u;
    if (first && fault == FIL_PAK_FAULT_STORED_BELOW_8) stored = 4;
    fil_Put32(block, 0);
    fil_Put32(block + 4, declared);
    fil_Put32(e + 24, first && fault == FIL_PAK_FAULT_ENTRY_PAST_END ? 0x7FFFFF00u : at);
    fil_Put32(e + 28, first && fault == FIL_PAK_FAULT_ENTRY_PAST_END ? 4096u : stored);
    at += 8 + stream;
  }
  uint32_t length = at;
  if (fault == FIL_PAK_FAULT_FILE_TRUNCATED) length = at > 8 + 32 * count ? (8 + 32 * count + at) / 2 : at;
  if (fault == FIL_PAK_FAULT_HEADER_ONLY) length = 6;
  *outLength = length;
  return pak;
}

const char* const g_PakFaultNames[FIL_PAK_FAULT_COUNT] = {
    "none",           "bad-magic",      "count-past-end", "entry-past-end", "truncated-stream",
    "size-larger",    "size-smaller",   "size-huge",      "name-unterminated", "stored-below-8",
    "file-truncated", "header-only",
};
