// The multimedia millisecond counter the game takes from the music library.
#pragma once
#include <cstdint>

// The system's millisecond counter: unsigned 32 bits, wrapping after about
// 49.7 days; 0 when the library found no clock to forward to.
extern "C" uint32_t timeGetTime(void);
