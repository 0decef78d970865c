// Fuzz target: a whole wave file as the game loads it into a buffer, with
// compressed data converted, on the fake sound output.
#include <cstdint>
#include <cstdlib>
#include "game/sound/snd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = SND_Init(nullptr) == 1;
  if (!started) abort();
  if (size > (1u << 20)) return 0;
  uint32_t length = 0;
  PltSoundBuffer b = SND_LoadWaveMemory("f.wav", data, (uint32_t)size, &length);
  if (b) {
    SND_BufferPlay(b, 0);
    SND_BufferRelease(b);
  }
  return 0;
}
