// Reads the values a drawing fuzz target needs from its input bytes; past
// the end every read gives 0, so any input is a complete case.
#pragma once
#include <cstddef>
#include <cstdint>

struct FuzzInput {
  const uint8_t* d;
  size_t n, at;
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= (uint32_t)(at < n ? d[at++] : 0) << (8 * i);
    return v;
  }
  uint8_t U8() { return at < n ? d[at++] : 0; }
  // A coordinate or size: mostly near the pictures, sometimes anywhere.
  int Coord() {
    uint8_t k = U8();
    if (k < 200) return (int)(int8_t)U8() - 20 + (k & 63);
    return (int32_t)U32();
  }
  // A tone, colour or key: mostly in range, sometimes anything.
  int Small() {
    uint8_t k = U8();
    if (k < 230) return U8();
    return (int32_t)U32();
  }
};
