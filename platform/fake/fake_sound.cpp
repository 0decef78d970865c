// The fake sound output: the mixer renders on request (or as the scripted
// clock moves) into a capture with one segment per opening of the output;
// forced failures and an absent output come from the tests.
#include "platform/fake/fake_sound.h"
#include <algorithm>
#include <atomic>
#include <mutex>
#include "platform/common/plt_audio_host.h"
#include "platform/common/plt_sound_host.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_clock.h"

extern void (*fake_ClockMoved)();
int plt_SoundLiveBuffers();
int plt_SoundLiveDevices();

// 1 ms. Render threads poll the session once a period in real time, and the
// fake's output, rendered in bursts as the scripted clock moves, waits for
// them to feed it: a short period lets a long stretch of music be rendered
// in much less than its own length.
std::atomic<int64_t> plt_AudioPeriod{10000};

namespace {

std::mutex& s_CaptureLock = *new std::mutex;
auto& s_Capture = *new std::vector<FakeSoundSegment>;
bool s_Open = false;  // capture lock
std::atomic<bool> s_Absent{false};
std::atomic<int32_t> s_Faults[(int)PltSoundOp::Count];

// Following the clock: frames rendered since base (capture lock).
std::atomic<bool> s_Follow{false};
uint32_t s_FollowBase = 0;
uint64_t s_FollowDone = 0;
std::mutex& s_RenderLock = *new std::mutex;  // one render at a time

std::atomic<int32_t> s_TimesCode[(int)PltSoundOp::Count];
std::atomic<int> s_Times[(int)PltSoundOp::Count];

int32_t fake_Fault(PltSoundOp op) {
  int n = s_Times[(int)op].load();
  while (n > 0) {
    if (s_Times[(int)op].compare_exchange_weak(n, n - 1)) return s_TimesCode[(int)op].load();
  }
  return s_Faults[(int)op].load();
}

void fake_Rebase() {
  s_FollowBase = FakeTime();
  s_FollowDone = 0;
}

uint32_t fake_Render(uint32_t frames) {
  std::lock_guard<std::mutex> r(s_RenderLock);
  uint32_t done = 0;
  std::vector<uint8_t> chunk;
  std::vector<PltEvent> events;
  while (done < frames) {
    {
      std::lock_guard<std::mutex> g(s_CaptureLock);
      if (!s_Open) break;
    }
    // Streams pushed by the music library are waited for (bounded) until
    // they hold what this pass takes, so captures never depend on
    // scheduling.
    const uint32_t pass = plt_AudioAwaitFeed(std::min<uint32_t>(frames - done, 4096), plt_MixerFormat().rate, 2000);
    chunk.resize((size_t)pass * 4);
    events.clear();
    PltMixFormat f;
    uint32_t n = plt_MixerRender(chunk.data(), pass, &events, &f);
    if (n == 0) break;
    {
      std::lock_guard<std::mutex> g(s_CaptureLock);
      if (!s_Capture.empty()) {
        FakeSoundSegment& seg = s_Capture.back();
        if (seg.rate == f.rate && seg.channels == f.channels && seg.bits == f.bits)
          seg.bytes.insert(seg.bytes.end(), chunk.begin(), chunk.begin() + (size_t)n * f.BytesPerFrame());
      }
    }
    plt_MixerSignal(events, true);
    done += n;
  }
  return done;
}

void fake_FollowClock() {
  if (!s_Follow) return;
  uint64_t due;
  {
    std::lock_guard<std::mutex> g(s_CaptureLock);
    if (!s_Open || s_Capture.empty()) return;
    int32_t elapsed = PLT_TickDiff(FakeTime(), s_FollowBase);
    if (elapsed < 0) {
      fake_Rebase();
      return;
    }
    uint64_t want = (uint64_t)elapsed * s_Capture.back().rate / 1000;
    due = want > s_FollowDone ? want - s_FollowDone : 0;
    s_FollowDone += due;
  }
  while (due > 0) {
    uint32_t step = (uint32_t)std::min<uint64_t>(due, 1u << 20);
    if (fake_Render(step) == 0) break;
    due -= step;
  }
}

const bool s_Installed = [] {
  plt_SoundFault = fake_Fault;
  fake_ClockMoved = fake_FollowClock;
  return true;
}();

}  // namespace

extern "C" bool plt_SoundHostOpen(const PltMixFormat* format) {
  (void)s_Installed;
  if (s_Absent) return false;
  std::lock_guard<std::mutex> g(s_CaptureLock);
  s_Capture.push_back(FakeSoundSegment{format->rate, format->channels, format->bits, FakeTime(), {}});
  s_Open = true;
  fake_Rebase();
  return true;
}

extern "C" void plt_SoundHostClose() {
  std::lock_guard<std::mutex> g(s_CaptureLock);
  s_Open = false;
}

uint32_t FakeSoundRender(uint32_t frames) { return fake_Render(frames); }

std::vector<FakeSoundSegment> FakeSoundCapture() {
  std::lock_guard<std::mutex> g(s_CaptureLock);
  return s_Capture;
}

void FakeSoundClearCapture() {
  std::lock_guard<std::mutex> g(s_CaptureLock);
  if (s_Open && !s_Capture.empty()) {
    FakeSoundSegment last = s_Capture.back();
    last.bytes.clear();
    last.openedAt = FakeTime();
    s_Capture.assign(1, last);
  } else {
    s_Capture.clear();
  }
  fake_Rebase();
}

void FakeSoundFollowClock(bool on) {
  std::lock_guard<std::mutex> g(s_CaptureLock);
  s_Follow = on;
  fake_Rebase();
}

void FakeSoundFailTimes(FakeSoundOp op, int32_t code, int times) {
  if (op >= PltSoundOp::Count) return;
  s_TimesCode[(int)op] = code;
  s_Times[(int)op] = times;
}

int FakeSoundFailsLeft(FakeSoundOp op) { return op < PltSoundOp::Count ? s_Times[(int)op].load() : 0; }

void FakeSoundFail(FakeSoundOp op, int32_t code) {
  if (op < PltSoundOp::Count) s_Faults[(int)op] = code;
}

void FakeSoundAbsent(bool on) { s_Absent = on; }

int FakeSoundLiveBuffers() { return plt_SoundLiveBuffers(); }
int FakeSoundLiveDevices() { return plt_SoundLiveDevices(); }
