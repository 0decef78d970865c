// Writing archives: the LZSS encoder and the archive builder used by the
// content tool (tools/mkpak) and the tests. Not used by the game.
#pragma once
#include <cstdint>

// Worst case of an encoded stream: one flag byte per 8 literals.
#define FIL_LZSS_BOUND(n) ((uint64_t)(n) + (uint64_t)(n) / 8 + 2)

// Encodes length bytes into dst (room for FIL_LZSS_BOUND(length) bytes);
// returns the stream length. Matches refer only to bytes the stream itself
// has written, so the stream decodes the same whatever the ring held.
uint32_t FIL_EncodeLzss(const uint8_t* src, uint32_t length, uint8_t* dst);

struct PakMember {
  const char* name;  // CP932, at most 23 bytes (longer names are cut)
  const uint8_t* data;
  uint32_t length;
};

// Damage the builder can apply, for tests of the reader (applied to the
// header or to the first member).
enum {
  FIL_PAK_FAULT_NONE,
  FIL_PAK_FAULT_BAD_MAGIC,          // "KCAQ"
  FIL_PAK_FAULT_COUNT_PAST_END,     // entry count 1000 above the real one
  FIL_PAK_FAULT_ENTRY_PAST_END,     // first member's block lies past the end
  FIL_PAK_FAULT_TRUNCATED_STREAM,   // first member's stream cut in half
  FIL_PAK_FAULT_SIZE_LARGER,        // first member declares 100 bytes more
  FIL_PAK_FAULT_SIZE_SMALLER,       // first member declares half its size
  FIL_PAK_FAULT_SIZE_HUGE,          // first member declares 0xFFFFFFF0 bytes
  FIL_PAK_FAULT_NAME_UNTERMINATED,  // first name fills all 24 bytes
  FIL_PAK_FAULT_STORED_BELOW_8,     // first member's stored size is 4
  FIL_PAK_FAULT_FILE_TRUNCATED,     // the file cut halfway through the blocks
  FIL_PAK_FAULT_HEADER_ONLY,        // 6 bytes: not even a whole header
  FIL_PAK_FAULT_COUNT
};
extern const char* const g_PakFaultNames[FIL_PAK_FAULT_COUNT];

// Builds an archive of the members in the given order; returns a malloc'd
// image of *outLength bytes (null when it cannot be built).
uint8_t* FIL_BuildPak(const PakMember* members, uint32_t count, int fault, uint32_t* outLength);
