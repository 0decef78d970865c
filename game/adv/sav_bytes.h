// Little-endian fields of the save record.
#pragma once
#include <cstdint>

// Stores and reads integers one byte at a time, lowest first, so a record is the same whatever the
// machine's byte order or alignment: 0x1234 becomes 34 12.
inline void sav_Put16(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}
inline void sav_Put32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
  p[2] = (uint8_t)(v >> 16);
  p[3] = (uint8_t)(v >> 24);
}
inline uint16_t sav_Get16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
inline int32_t sav_Get32(const uint8_t* p) {
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}
