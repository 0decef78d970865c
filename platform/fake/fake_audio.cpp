// The fake's control of the audio session: forced failures, the device
// period and the recorded session ids.
#include <atomic>
#include "platform/common/plt_audio_host.h"
#include "platform/fake/fake_control.h"

namespace {

std::atomic<HRESULT> s_Faults[(int)PltAudioStep::Count];

HRESULT fake_AudioFault(PltAudioStep step) { return s_Faults[(int)step].load(std::memory_order_relaxed); }

}  // namespace

void FakeAudioFail(PltAudioStep step, HRESULT code) {
  plt_AudioFault = fake_AudioFault;
  s_Faults[(int)step].store(code, std::memory_order_relaxed);
}

void FakeAudioSetPeriod(int64_t period) { plt_AudioPeriod.store(period, std::memory_order_relaxed); }

std::vector<PltGuid> FakeAudioSessions() { return plt_AudioSessions(); }

uint32_t FakeAudioTakeMostPadding() { return plt_AudioMostPadding.exchange(0, std::memory_order_relaxed); }
