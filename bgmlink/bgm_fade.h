// The BGM fade level: 0 silent .. 16 full, initially 16; it survives plays,
// stops and engine shutdowns. One word, written by the game's thread and
// read by the render thread once per buffer.
#pragma once
#include <atomic>
#include <cstdint>

namespace BgmVolume {
extern std::atomic<uint32_t> fade_;
}  // namespace BgmVolume

// A level above 16 (compared unsigned, so a negative one too) is full.
extern "C" void YukimoriSetBgmFade(uint32_t level);
