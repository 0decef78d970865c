// The staging ring and the gain of WasapiAudioEngine.
#include <cstdlib>
#include <cstring>
#include "bgmlink/bgm_wasapi.h"
#include "bgmlink/bgm_wasapi_ring.h"

// Buffers decoded sound in a ring between feed and device, and scales samples by the gains.
// Topping up writes at one index, consuming reads at another, and both wrap at the capacity; the
// filled count tells a full ring from an empty one. Neither move takes a lock, so both belong on
// one thread, the render thread while a stream plays. The ring must be built by StagingInit first.
// The gain code never touches it and works on frames already copied out.
uint32_t WAS_TopUp(WasStaging* s, WasFeed feed, void* user, const std::atomic<bool>* stop) {
  if (!feed || !s || !s->buffer || !s->capacity) return 0;
  const uint32_t limit = (uint32_t)((uint64_t)s->capacity * 9 / 10);
  const uint32_t half = s->rate / 2 <= 256 ? 256 : s->rate / 2;
  uint32_t added = 0;
  while (s->filled < limit && s->filled < s->capacity) {
    if (stop && stop->load(std::memory_order_relaxed)) break;
    uint32_t chunk = half < s->capacity - s->filled ? half : s->capacity - s->filled;
    // A piece that crosses the end is split: with capacity 1000, write at 900 and a piece of 256,
    // 100 frames go to the end and 156 to the start.
    const uint32_t first = chunk < s->capacity - s->write ? chunk : s->capacity - s->write;
    int16_t* at = s->buffer + (size_t)s->write * s->channels;
    uint32_t got = feed(at, first, user);
    // The clamp keeps the silence length below from wrapping if the feed reports too much.
    if (got > first) got = first;
    memset(at + (size_t)got * s->channels, 0, (size_t)(first - got) * s->channels * sizeof(int16_t));
    if (chunk > first) {
      if (stop && stop->load(std::memory_order_relaxed)) {
        // Only the part before the end was written, so only that part may be counted.
        chunk = first;
      } else {
        const uint32_t rest = chunk - first;
        uint32_t got2 = feed(s->buffer, rest, user);
        if (got2 > rest) got2 = rest;
        memset(s->buffer + (size_t)got2 * s->channels, 0, (size_t)(rest - got2) * s->channels * sizeof(int16_t));
      }
    }
    // Advances by the whole piece, silence included, so a short feed does not shift the timing.
    s->write = (s->write + chunk) % s->capacity;
    s->filled += chunk;
    added += chunk;
    if (chunk < s->rate / 8) break;  // the ring was nearly full
  }
  return added;
}

uint32_t WAS_Consume(WasStaging* s, int16_t* dst, uint32_t frames, uint32_t channels) {
  uint32_t copied = 0;
  if (s && s->buffer && s->capacity && s->filled) {
    copied = frames < s->filled ? frames : s->filled;
    const uint32_t first = copied < s->capacity - s->read ? copied : s->capacity - s->read;
    memcpy(dst, s->buffer + (size_t)s->read * s->channels, (size_t)first * s->channels * sizeof(int16_t));
    if (copied > first)
      memcpy(dst + (size_t)first * s->channels, s->buffer, (size_t)(copied - first) * s->channels * sizeof(int16_t));
    s->read = (s->read + copied) % s->capacity;
    s->filled -= copied;
  }
  // Uses the channels argument because the ring may be null; the output is then all silence.
  memset(dst + (size_t)copied * channels, 0, (size_t)(frames - copied) * channels * sizeof(int16_t));
  return frames;
}

bool WasapiAudioEngine::StagingInit(uint32_t rate, uint32_t channels, uint32_t seconds) {
  // The old ring goes first, so after a refusal staging_ is null.
  StagingFree();
  if (rate == 0 || channels == 0) return false;
  if (seconds < 4) seconds = 3;
  if (seconds > 30) seconds = 30;
  const uint32_t block = channels * 2;
  // 44100 Hz stereo for 16 seconds gives 2822400 bytes, or 705600 frames of 4 bytes.
  uint64_t bytes = (uint64_t)rate * channels * seconds * 2;
  bytes -= bytes % block;
  if (bytes == 0 || bytes > 0x7FFFFFFF) return false;
  WasStaging* s = new WasStaging;
  s->buffer = (int16_t*)calloc((size_t)bytes, 1);
  if (!s->buffer) {
    delete s;
    return false;
  }
  s->bytes = (uint32_t)bytes;
  s->capacity = (uint32_t)(bytes / block);
  s->channels = channels;
  s->rate = rate;
  staging_ = s;
  return true;
}

void WasapiAudioEngine::StagingFree() {
  if (!staging_) return;
  free(staging_->buffer);
  delete staging_;
  staging_ = nullptr;
}

uint32_t WasapiAudioEngine::StagingTopUp() { return WAS_TopUp(staging_, feed_, user_, nullptr); }

uint32_t WasapiAudioEngine::StagingConsume(int16_t* dst, uint32_t frames) {
  return WAS_Consume(staging_, dst, frames, staging_ ? staging_->channels : channels_);
}

void WasapiAudioEngine::ApplyGain(int16_t* samples, uint32_t frames, uint32_t channels, uint32_t master, uint32_t fade,
                                  uint32_t channelGains, uint32_t muteBits) {
  // Master 0x8000 with fade 16 gives a base of 0x8000, and a channel gain of 0x8000 then stays
  // 0x8000, which is unity.
  const uint32_t base = (master * fade) >> 4;
  uint32_t left = ((channelGains & 0xFFFF) * base) >> 15;
  uint32_t right = ((channelGains >> 16) * base) >> 15;
  if (muteBits & 1) left = 0;
  if (muteBits & 2) right = 0;
  if (channels == 1) {
    // Muting one side leaves mono sound at the other side's gain; it takes both mutes to silence
    // it.
    const int32_t g = (int32_t)(left > right ? left : right);
    if (g == 0x8000) return;
    for (uint32_t i = 0; i < frames; ++i) samples[i] = (int16_t)((int32_t)samples[i] * g / 32768);
    return;
  }
  if (left == 0x8000 && right == 0x8000) return;
  const int32_t gl = (int32_t)left, gr = (int32_t)right;
  if (channels == 2) {
    // One loop over left/right pairs, which the compiler vectorises.
    for (uint32_t i = 0; i < frames; ++i) {
      samples[2 * i] = (int16_t)((int32_t)samples[2 * i] * gl / 32768);
      samples[2 * i + 1] = (int16_t)((int32_t)samples[2 * i + 1] * gr / 32768);
    }
    return;
  }
  // With more than two channels, the first takes the left gain and the others the right.
  for (uint32_t i = 0; i < frames; ++i) {
    int16_t* f = samples + (size_t)i * channels;
    f[0] = (int16_t)((int32_t)f[0] * gl / 32768);
    for (uint32_t c = 1; c < channels; ++c) f[c] = (int16_t)((int32_t)f[c] * gr / 32768);
  }
}
