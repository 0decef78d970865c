// The SDL sound output: one audio device at exactly the mixer's format (no
// changes allowed, so what the mixer renders is what the device plays),
// mixing in SDL's callback. A format change closes the device and opens a
// new one; the mixer lock is never held while SDL waits for its callback.
#include <SDL.h>
#include <atomic>
#include <vector>
#include "platform/common/plt_audio_host.h"
#include "platform/common/plt_sound_host.h"
#include "platform/sdl/sdl_sound.h"

// 10 ms, the usual shared-mode period.
std::atomic<int64_t> plt_AudioPeriod{100000};

namespace {

SDL_AudioDeviceID s_Device = 0;
bool s_AudioInit = false;
std::atomic<uint64_t> s_FramesTaken{0};

void SDLCALL sdl_SoundCallback(void*, Uint8* stream, int len) {
  PltMixFormat f = plt_MixerFormat();
  uint32_t frameBytes = f.BytesPerFrame();
  uint32_t frames = (uint32_t)len / frameBytes;
  s_FramesTaken.fetch_add(frames, std::memory_order_relaxed);
  uint32_t done = 0;
  std::vector<PltEvent> events;
  while (done < frames) {
    events.clear();
    PltMixFormat used;
    uint32_t n = plt_MixerRender(stream + (size_t)done * frameBytes, frames - done, &events, &used);
    if (n == 0 || used.BytesPerFrame() != frameBytes) break;
    plt_MixerSignal(events, false);
    done += n;
  }
  if (done < frames) SDL_memset(stream + (size_t)done * frameBytes, f.bits == 8 ? 0x80 : 0, (size_t)(frames - done) * frameBytes);
}

}  // namespace

uint64_t sdl_SoundFramesTaken() { return s_FramesTaken.load(std::memory_order_relaxed); }

extern "C" bool plt_SoundHostOpen(const PltMixFormat* format) {
  plt_SoundHostClose();
  if (!s_AudioInit) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    s_AudioInit = true;
  }
  SDL_AudioSpec want = {}, have = {};
  want.freq = (int)format->rate;
  want.format = format->bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  want.channels = (Uint8)format->channels;
  // About 20 ms per callback.
  uint16_t samples = 256;
  while (samples < 4096 && samples * 50u < format->rate) samples = (uint16_t)(samples * 2);
  want.samples = samples;
  want.callback = sdl_SoundCallback;
  s_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s_Device == 0) return false;
  SDL_PauseAudioDevice(s_Device, 0);
  return true;
}

extern "C" void plt_SoundHostClose() {
  if (s_Device != 0) {
    SDL_CloseAudioDevice(s_Device);
    s_Device = 0;
  }
}
