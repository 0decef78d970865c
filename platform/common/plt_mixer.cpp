// The render pass: every voice adds into one 32-bit stereo sum, which is
// clipped to the output format. A pass stops after the first frame at
// which a voice has events, so that a back end can hand them out (and the
// fake wait for their takers) before it renders on.
#include "platform/common/plt_mixer.h"
#include <algorithm>
#include "platform/common/plt_thread_host.h"

namespace {

std::mutex& s_MixLock = *new std::mutex;
auto& s_Voices = *new std::vector<PltMixVoice*>;
// The sum of one pass; kept so that no pass allocates.
auto& s_Acc = *new std::vector<int32_t>;
constexpr uint32_t kMaxPass = 4096;

int32_t plt_Clip16(int32_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }

void plt_Emit(const int32_t* acc, uint32_t frames, const PltMixFormat& f, uint8_t* out) {
  if (f.bits == 16) {
    int16_t* o = reinterpret_cast<int16_t*>(out);
    if (f.channels == 2) {
      for (uint32_t i = 0; i < 2 * frames; ++i) o[i] = (int16_t)plt_Clip16(acc[i]);
    } else {
      for (uint32_t i = 0; i < frames; ++i) o[i] = (int16_t)plt_Clip16((acc[2 * i] + acc[2 * i + 1]) >> 1);
    }
  } else {
    if (f.channels == 2) {
      for (uint32_t i = 0; i < 2 * frames; ++i) out[i] = (uint8_t)((plt_Clip16(acc[i]) >> 8) + 128);
    } else {
      for (uint32_t i = 0; i < frames; ++i)
        out[i] = (uint8_t)((plt_Clip16((acc[2 * i] + acc[2 * i + 1]) >> 1) >> 8) + 128);
    }
  }
}

}  // namespace

// The output format lives with the sound device code; the mixer reads it.
PltMixFormat plt_SoundOutputFormatLocked();

std::mutex& plt_MixerLock() { return s_MixLock; }

void plt_MixerAdd(PltMixVoice* voice) {
  std::lock_guard<std::mutex> g(s_MixLock);
  if (std::find(s_Voices.begin(), s_Voices.end(), voice) == s_Voices.end()) s_Voices.push_back(voice);
}

void plt_MixerRemove(PltMixVoice* voice) {
  std::lock_guard<std::mutex> g(s_MixLock);
  s_Voices.erase(std::remove(s_Voices.begin(), s_Voices.end(), voice), s_Voices.end());
}

PltMixFormat plt_MixerFormat() {
  std::lock_guard<std::mutex> g(s_MixLock);
  return plt_SoundOutputFormatLocked();
}

void plt_MixerRateChangedLocked(uint32_t oldRate, uint32_t newRate) {
  if (oldRate == newRate) return;
  for (PltMixVoice* v : s_Voices) v->OutputRateChanged(oldRate, newRate);
}

uint32_t plt_MixerRender(void* out, uint32_t frames, std::vector<PltEvent>* events, PltMixFormat* format) {
  std::lock_guard<std::mutex> g(s_MixLock);
  PltMixFormat f = plt_SoundOutputFormatLocked();
  if (format) *format = f;
  uint32_t n = std::min(frames, kMaxPass);
  for (PltMixVoice* v : s_Voices) n = std::min(n, std::max(1u, v->FramesBeforeEvent(f.rate)));
  if (n == 0) return 0;
  if (s_Acc.size() < 2 * (size_t)kMaxPass) s_Acc.resize(2 * (size_t)kMaxPass);
  std::fill(s_Acc.begin(), s_Acc.begin() + 2 * n, 0);
  for (PltMixVoice* v : s_Voices) v->Mix(s_Acc.data(), n, f.rate);
  if (events)
    for (PltMixVoice* v : s_Voices) v->TakeEvents(events);
  plt_Emit(s_Acc.data(), n, f, static_cast<uint8_t*>(out));
  return n;
}

void plt_MixerSignal(const std::vector<PltEvent>& events, bool settle) {
  for (PltEvent e : events) {
    uint64_t before = settle ? plt_EventTakes(e) : 0;
    PLT_SetEvent(e);
    if (settle) plt_SettleEvent(e, before, 2000);
  }
}
