// The staging ring as the DirectSound and waveOut engines keep it.
#include <cstdlib>
#include <cstring>
#include "bgmlink/bgm_wasapi_ring.h"
#include "bgmlink/dsound_engine.h"

// Makes, frees and drains the ring that lies between a feed and a device buffer. Its size is
// worked out in 64 bits and cut to whole frames, so 48000 Hz stereo for 16 seconds takes 3072000
// bytes, or 768000 frames.
WasStaging* BGM_StagingNew(uint32_t rate, uint32_t channels, uint32_t seconds) {
  if (rate == 0 || channels == 0) return nullptr;
  if (seconds < 4) seconds = 3;
  if (seconds > 30) seconds = 30;
  const uint32_t block = channels * 2;
  uint64_t bytes = (uint64_t)rate * channels * seconds * 2;
  bytes -= bytes % block;
  if (bytes == 0 || bytes > 0x7FFFFFFFu) return nullptr;
  WasStaging* s = new WasStaging;
  s->buffer = (int16_t*)calloc(1, (size_t)bytes);
  if (!s->buffer) {
    delete s;
    return nullptr;
  }
  s->bytes = (uint32_t)bytes;
  s->capacity = (uint32_t)(bytes / block);
  s->channels = channels;
  s->rate = rate;
  return s;
}

void BGM_StagingDelete(WasStaging* s) {
  if (!s) return;
  free(s->buffer);
  delete s;
}

void BGM_StagingFillBytes(WasStaging* s, void* region, uint32_t bytes, uint32_t blockAlign) {
  if (!region || !bytes) return;
  const uint32_t frames = blockAlign ? bytes / blockAlign : 0;
  // Read only when the ring's 16-bit frame matches the device's; otherwise the whole region
  // becomes silence, as the bytes of a partial last frame do.
  if (frames && s && s->channels * 2 == blockAlign) WAS_Consume(s, (int16_t*)region, frames, s->channels);
  memset((uint8_t*)region + (size_t)frames * blockAlign, 0, bytes - (size_t)frames * blockAlign);
  if (!s || s->channels * 2 != blockAlign) memset(region, 0, bytes);
}
