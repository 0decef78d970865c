// The millisecond clock: an unsigned 32-bit count that wraps after about
// 49.7 days. Compare two readings by their signed difference.
#pragma once
#include <cstdint>

// Exported with C linkage so that the music library can bind it by name
// from the program when it is loaded.
extern "C" uint32_t PLT_GetTicks(void);

// Signed difference a - b of two clock readings, correct across the wrap.
inline int32_t PLT_TickDiff(uint32_t a, uint32_t b) { return (int32_t)(a - b); }

// The local wall-clock time in the eight 16-bit fields of the system's
// time record, in its order: year, month 1..12, day of the week (Sunday
// 0), day 1..31, hour, minute, second, milliseconds.
struct PltLocalTime {
  uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
void PLT_GetLocalTime(PltLocalTime* out);
