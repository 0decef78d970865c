// What the audio session shares with the fake back end: forced failures,
// the device period, the recorded session ids, and the wait of a capture
// for the streams that feed it.
#pragma once
#include <atomic>
#include <vector>
#include "platform/plt_audio.h"

// The result to give instead of the step, or 0 to go on (only the fake
// sets it).
extern std::atomic<HRESULT (*)(PltAudioStep)> plt_AudioFault;
// The device period in 100-ns units; each back end gives its own.
extern std::atomic<int64_t> plt_AudioPeriod;
// The largest padding any client had after a release (the fake reads and
// clears it).
extern std::atomic<uint32_t> plt_AudioMostPadding;
// Session ids given to initialisations, in order.
std::vector<PltGuid> plt_AudioSessions();
// Before a render of frames output frames at outRate: the frames to render
// now, after waiting (at most timeoutMs) until every started client holds
// what they take. Clients that are fed (set up for rendering and not
// stopped after a start) cap a pass at 10 ms.
uint32_t plt_AudioAwaitFeed(uint32_t frames, uint32_t outRate, uint32_t timeoutMs);
