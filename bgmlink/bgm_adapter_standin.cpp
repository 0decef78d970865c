// Stand-in for the audio facade's settings until the range playback is
// built: the master volume goes to the output engine at once, the buffer
// mode is kept for the next play, the engine override does nothing.
#include <atomic>
#include "bgmlink/bgm_wasapi.h"
#include "bgmlink/pref_loader.h"

namespace {
std::atomic<float> s_Master{1.0f};
std::atomic<int> s_BufferMode{0};
}  // namespace

namespace AudioEngine {

void SetMasterVolume(float v) {
  if (!(v > 0.0f)) v = 0.0f;
  if (v > 1.0f) v = 1.0f;
  s_Master.store(v, std::memory_order_relaxed);
  if (BGM_Wasapi().IsInitialized()) BGM_Wasapi().SetVolume(v);
}

float GetMasterVolume() { return s_Master.load(std::memory_order_relaxed); }

void SetBufferMode(int mode) { s_BufferMode.store(mode < 0 || mode > 3 ? 0 : mode, std::memory_order_relaxed); }

void SetEngineOverride(int) {}

}  // namespace AudioEngine
