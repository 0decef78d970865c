// The runtime's pseudo-random generator, shared by every subsystem:
// state = state * 214013 + 2531011, result bits 16 to 30. Nothing seeds it,
// so every run draws the same sequence.
#pragma once
#include <cstdint>

extern uint32_t g_RandState;

// Next value, 0 to 32767.
int SYS_Rand();
