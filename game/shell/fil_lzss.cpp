// LZSS decoding with the one shared 4096-byte ring (also used by the movie
// frame decoders): 18-byte longest match, threshold 2, flag bits least
// significant first.
#include "game/shell/fil.h"
#include <cstring>

uint8_t g_LzssRing[4096];

uint32_t FIL_DecodeLzss(uint8_t* dst, uint32_t capacity, const uint8_t* src, uint32_t srcLength) {
  // Positions 0..4077 start as spaces; the last 18 bytes keep whatever the
  // previous decode left there.
  memset(g_LzssRing, 0x20, 4078);
  uint32_t r = 4078;
  uint64_t count = 0;
  uint32_t flags = 0;
  uint32_t i = 0;
  if (!dst) capacity = 0;
  for (;;) {
    if ((flags & 0x100) == 0) {
      if (i >= srcLength) break;
      flags = src[i++] | 0xFF00u;
    }
    if (flags & 1) {
      if (i >= srcLength) break;
      uint8_t b = src[i++];
      g_LzssRing[r & 4095] = b;
      r = (r + 1) & 4095;
      if (count < capacity) dst[count] = b;
      ++count;
    } else {
      if (srcLength - i < 2) break;
      uint32_t b0 = src[i];
      uint32_t b1 = src[i + 1];
      i += 2;
      uint32_t p = b0 | ((b1 & 0xF0u) << 4);
      uint32_t length = (b1 & 0x0Fu) + 3;
      for (uint32_t k = 0; k < length; ++k) {
        uint8_t b = g_LzssRing[(p + k) & 4095];
        g_LzssRing[r & 4095] = b;
        r = (r + 1) & 4095;
        if (count < capacity) dst[count] = b;
        ++count;
      }
    }
    flags >>= 1;
  }
  return count > 0xFFFFFFFFull ? 0xFFFFFFFFu : (uint32_t)count;
}
