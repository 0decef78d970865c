// What the SDL sound output tells measurements (benchmarks): the frames
// its callback has handed to the device since the process started.
#pragma once
#include <cstdint>

uint64_t sdl_SoundFramesTaken();
