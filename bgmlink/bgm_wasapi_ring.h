// The staging ring's two moves, shared by the engine and its render thread.
#pragma once
#include <atomic>
#include "bgmlink/bgm_wasapi.h"

// The feed in half-second pieces (256 frames at rates up to 512 Hz) until
// the ring is 90 % full, stopping after a piece smaller than an eighth of
// a second; what the feed does not deliver is silence. With stop set the
// feed is called no more.
uint32_t WAS_TopUp(WasStaging* s, WasFeed feed, void* user, const std::atomic<bool>* stop);
// Frames out of the ring, silence for the rest; always frames.
uint32_t WAS_Consume(WasStaging* s, int16_t* dst, uint32_t frames, uint32_t channels);
