// WaveOutAudioEngine: the device, its sixteen buffers, the feeder thread
// and the callback.
#include "bgmlink/waveout_engine.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include "bgmlink/bgm_wasapi_ring.h"
#include "bgmlink/dsound_engine.h"

// The library's forwarders to the system library (1 when it lacks them).
extern "C" {
MMRESULT waveOutOpen(HWAVEOUT* device, uint32_t id, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, uint32_t flags);
MMRESULT waveOutClose(HWAVEOUT device);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size);
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, uint32_t size);
MMRESULT waveOutPause(HWAVEOUT device);
MMRESULT waveOutRestart(HWAVEOUT device);
MMRESULT waveOutReset(HWAVEOUT device);
}

namespace {
const uint32_t kStopWaitMs = 5000;
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN → 0
}  // namespace

// What one feeder thread keeps for itself when Stop hands it over.
struct WoStream {
  // The thread works from these copies, so the ring, the events and this record can outlive the
  // engine's use of them.
  WaveOutAudioEngine* engine;
  WasStaging* staging;
  WasFeed feed;
  void* user;
  PltEvent stopEvent, doneEvent;
  PltThread thread = nullptr;
  std::atomic<bool> stop{false};
  // Decides who frees the record: whichever of the thread's end and Stop's giving up takes the
  // lock first leaves its flag for the other to find.
  std::mutex lock;  // ended / orphaned
  bool ended = false, orphaned = false;
};

WaveOutAudioEngine::~WaveOutAudioEngine() { Shutdown(); }

bool WaveOutAudioEngine::Initialize(PltWindow window) {
  window_ = window;
  if (!stopEvent_) stopEvent_ = PLT_CreateEvent(1, 0);
  if (!doneEvent_) doneEvent_ = PLT_CreateEvent(0, 0);
  return IsInitialized();
}

void WaveOutAudioEngine::Shutdown() {
  // Comes first because the feeder uses the events and the ring released below.
  Stop();
  if (stopEvent_) PLT_CloseEvent(stopEvent_);
  if (doneEvent_) PLT_CloseEvent(doneEvent_);
  stopEvent_ = doneEvent_ = nullptr;
  volume_ = gainLeft_ = gainRight_ = 1.0f;
  muteLeft_ = muteRight_ = 0;
  rate_ = channels_ = 0;
  played_ = 0;
  BGM_StagingDelete(staging_);
  staging_ = nullptr;
  format_ = {};
}

void WaveOutAudioEngine::ApplyGainPan(int16_t* s, uint32_t frames, uint32_t channels, float volume, float left,
                                      float right, int muteLeft, int muteRight) {
  const float l = muteLeft ? 0.0f : Clamp01(volume * left);
  const float r = muteRight ? 0.0f : Clamp01(volume * right);
  // With volume 0.25 and gain 1 the root is 0.5 and the factor 16384, so a sample of 1000 becomes
  // 500 and -3 becomes -1.
  const float gl = std::pow(l, 0.5f), gr = std::pow(r, 0.5f);
  auto scale = [](int16_t v, int32_t g) {
    int32_t x = (int32_t)((int64_t)v * g / 32768);
    return (int16_t)(x < -32768 ? -32768 : x > 32767 ? 32767 : x);
  };
  // Muting one side leaves a mono stream audible at the other side's gain; silence takes both
  // mutes.
  if (channels == 1) {
    const int32_t g = (int32_t)((gl > gr ? gl : gr) * 32768.0f);
    for (uint32_t i = 0; i < frames; ++i) s[i] = scale(s[i], g);
    return;
  }
  const int32_t GL = (int32_t)(gl * 32768.0f), GR = (int32_t)(gr * 32768.0f);
  for (uint32_t i = 0; i < frames; ++i) {
    int16_t* f = s + (size_t)i * channels;
    f[0] = scale(f[0], GL);
    for (uint32_t c = 1; c < channels; ++c) f[c] = scale(f[c], GR);
  }
}

void WaveOutAudioEngine::WaveOutCallback(HWAVEOUT, uint32_t message, DWORD_PTR instance, DWORD_PTR param1,
                                         DWORD_PTR) {
  // Runs on the system's thread while the device is at work, so it only updates atomics and
  // signals an event; calling waveOut functions from here could deadlock.
  if (message != WOM_DONE || !instance) return;
  WaveOutAudioEngine* e = (WaveOutAudioEngine*)instance;
  WAVEHDR* h = (WAVEHDR*)param1;
  for (int i = 0; i < kBuffers; ++i)
    if (h == &e->headers_[i]) {
      e->played_.fetch_add(h->dwBufferLength, std::memory_order_relaxed);
      // Pairs with the acquire load in FillAndWrite: the feeder reuses the buffer only after
      // seeing that the device has returned it.
      e->inFlight_[i].store(0, std::memory_order_release);
    }
  if (PltEvent wake = e->wake_.load(std::memory_order_acquire)) PLT_SetEvent(wake);
}

void WaveOutAudioEngine::FillAndWrite(WoStream* st) {
  const uint32_t block = format_.nBlockAlign;
  for (int i = 0; i < kBuffers; ++i) {
    // Asked again for each buffer, so that Stop need not wait for a whole pass over all sixteen.
    if (st->stop.load(std::memory_order_relaxed)) return;
    if (inFlight_[i].load(std::memory_order_acquire)) continue;
    BGM_StagingFillBytes(st->staging, buffers_[i], bufferBytes_, block);
    ApplyGainPan(buffers_[i], bufferBytes_ / block, channels_, volume_.load(std::memory_order_relaxed),
                 gainLeft_.load(std::memory_order_relaxed), gainRight_.load(std::memory_order_relaxed),
                 muteLeft_.load(std::memory_order_relaxed), muteRight_.load(std::memory_order_relaxed));
    WAVEHDR& h = headers_[i];
    h.lpData = (char*)buffers_[i];
    h.dwBufferLength = bufferBytes_;
    // A header is prepared once and stays so until Stop; later passes skip the call. On failure
    // the buffer stays free and comes up again in the next pass.
    if (!(h.dwFlags & WHDR_PREPARED) && waveOutPrepareHeader(device_, &h, sizeof h) != MMSYSERR_NOERROR) continue;
    // Marked before the write: the device may be done with it before the
    // write returns.
    inFlight_[i].store(1, std::memory_order_release);
    // A refused write brings no WOM_DONE, so the flag is cleared here; otherwise the buffer would
    // count as queued until Stop.
    if (waveOutWrite(device_, &h, sizeof h) != MMSYSERR_NOERROR) inFlight_[i].store(0, std::memory_order_release);
  }
}

uint32_t WaveOutAudioEngine::ThreadProc(void* arg) {
  WoStream* st = (WoStream*)arg;
  WaveOutAudioEngine* e = st->engine;
  // Fills the ring before the first wait, so that the first pass over the buffers has samples to
  // take.
  WAS_TopUp(st->staging, st->feed, st->user, &st->stop);
  PltEvent set[2] = {st->stopEvent, st->doneEvent};
  for (;;) {
    // The timeout starts playback: with nothing queued yet, no finished buffer could signal the
    // second event. The stop event stands first in the set, so its result is PLT_WAIT_OBJECT_0.
    const uint32_t r = PLT_WaitEvents(2, set, 15);
    if (r == PLT_WAIT_OBJECT_0 || r == PLT_WAIT_FAILED || st->stop.load(std::memory_order_relaxed)) break;
    // While paused neither the feed nor the device is called, so the source keeps its place.
    if (e->paused_.load(std::memory_order_relaxed)) {
      PLT_Sleep(10);
      continue;
    }
    WAS_TopUp(st->staging, st->feed, st->user, &st->stop);
    // The top-up may have run for long or been cut short by the stop flag, so it is asked again
    // before the engine's buffers are touched.
    if (st->stop.load(std::memory_order_relaxed)) break;
    e->FillAndWrite(st);
  }
  bool orphan;
  {
    std::lock_guard<std::mutex> g(st->lock);
    st->ended = true;
    orphan = st->orphaned;
  }
  // Stop has given up waiting and let go of these, so the thread is their last owner. The lock is
  // released first because it lives inside the record.
  if (orphan) {
    BGM_StagingDelete(st->staging);
    PLT_CloseEvent(st->stopEvent);
    PLT_CloseEvent(st->doneEvent);
    delete st;
  }
  return 0;
}

void WaveOutAudioEngine::Stop() {
  if (WoStream* st = stream_) {
    st->stop.store(true, std::memory_order_relaxed);
    PLT_SetEvent(st->stopEvent);
    PLT_WaitThread(st->thread, kStopWaitMs);
    PLT_CloseThread(st->thread);
    bool ended;
    {
      std::lock_guard<std::mutex> g(st->lock);
      ended = st->ended;
      if (!ended) st->orphaned = true;
    }
    // The thread ended in time: only the record goes, while the ring and the events remain the
    // engine's for the next Play.
    if (ended) {
      delete st;
    } else {
      // The thread keeps its ring and events; the engine makes new ones.
      staging_ = nullptr;
      stopEvent_ = PLT_CreateEvent(1, 0);
      doneEvent_ = PLT_CreateEvent(0, 0);
    }
  }
  if (device_) {
    waveOutReset(device_);  // every queued header comes back first
    wake_.store(nullptr, std::memory_order_release);
    for (int i = 0; i < kBuffers; ++i) {
      // Unpreparing fails for a header still queued, hence the reset above, and the samples are
      // freed only once the device has let go of them.
      if (headers_[i].dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, &headers_[i], sizeof(WAVEHDR));
      free(buffers_[i]);
      buffers_[i] = nullptr;
      headers_[i] = WAVEHDR{};
      inFlight_[i].store(0);
    }
    waveOutClose(device_);
    device_ = nullptr;
  }
  stream_ = nullptr;
  // Cleared after the reset, because the headers it returns pass through the callback and add
  // their bytes.
  played_ = 0;
  feed_ = nullptr;
  user_ = nullptr;
  loop_ = 0;
  static_ = nullptr;
  staticFrames_ = staticPos_ = 0;
}

bool WaveOutAudioEngine::PlayStream(uint32_t rate, uint32_t channels, WasFeed feed, void* user, int loop) {
  return Play(rate, channels, feed, user, loop, true);
}

// stopFirst is false when the caller has already stopped and set the static source, which another
// Stop would clear. A null feed leaves the current playback alone, but a bad rate or channel count
// is refused only after the stop.
bool WaveOutAudioEngine::Play(uint32_t rate, uint32_t channels, WasFeed feed, void* user, int loop, bool stopFirst) {
  if (!feed) return false;
  if (stopFirst) Stop();
  if (channels < 1 || channels > 2 || rate == 0) return false;
  rate_ = rate;
  channels_ = channels;
  loop_ = loop != 0;
  format_ = WAVEFORMATEX{WAVE_FORMAT_PCM, (uint16_t)channels, rate, rate * channels * 2, (uint16_t)(channels * 2), 16, 0};
  if (waveOutOpen(&device_, WAVE_MAPPER, &format_, (DWORD_PTR)&WaveOutAudioEngine::WaveOutCallback, (DWORD_PTR)this,
                  CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
    device_ = nullptr;
    return false;
  }
  const uint32_t block = format_.nBlockAlign;
  // Dividing first rounds slightly under 75 ms: 44100 Hz stereo is 176400 bytes a second, giving
  // 176 × 75 = 13200 bytes or 3300 frames. Below 1000 bytes a second this yields 0, which the
  // minimum of one block catches.
  uint32_t size = format_.nAvgBytesPerSec / 1000 * 75;
  size -= size % block;
  if (size < block) size = block;
  bufferBytes_ = size;
  for (int i = 0; i < kBuffers; ++i) {
    free(buffers_[i]);
    buffers_[i] = (int16_t*)calloc(1, size);
    headers_[i] = WAVEHDR{};
    inFlight_[i].store(0);
    if (!buffers_[i]) {
      Stop();
      return false;
    }
  }
  BGM_StagingDelete(staging_);
  staging_ = BGM_StagingNew(rate, channels, stagingSeconds_);
  if (!staging_ || !IsInitialized()) {
    Stop();
    return false;
  }
  feed_ = feed;
  user_ = user;
  // Stop signals this event, and a signal left standing would end the new thread at its first
  // wait.
  PLT_ResetEvent(stopEvent_);
  running_.store(1, std::memory_order_relaxed);
  paused_.store(0, std::memory_order_relaxed);
  WoStream* st = new WoStream{this, staging_, feed, user, stopEvent_, doneEvent_};
  stream_ = st;
  // Set before the thread exists, since its first buffer may finish at once and the callback needs
  // an event to signal.
  wake_.store(doneEvent_, std::memory_order_release);
  st->thread = PLT_CreateThread(&WaveOutAudioEngine::ThreadProc, st);
  if (!st->thread) {
    // The record is dropped before Stop is called, which would otherwise wait for a thread that
    // was not created.
    stream_ = nullptr;
    delete st;
    running_.store(0, std::memory_order_relaxed);
    Stop();
    return false;
  }
  return true;
}

bool WaveOutAudioEngine::PlayStaticBuffer(uint32_t rate, uint32_t channels, const int16_t* pcm, uint32_t frames,
                                          int loop) {
  Stop();
  if (!pcm || frames == 0) return false;
  // Set after Stop, which clears these fields, and before Play, whose thread starts reading them
  // at once.
  static_ = pcm;
  staticFrames_ = frames;
  staticPos_ = 0;
  loop_ = loop != 0;
  return Play(rate, channels, FillFromStaticMemory, this, loop_, false);
}

uint32_t WaveOutAudioEngine::FillFromStaticMemory(int16_t* dst, uint32_t frames, void* user) {
  WaveOutAudioEngine* e = (WaveOutAudioEngine*)user;
  if (!e || !e->static_ || !frames || !e->channels_) return 0;
  uint32_t done = 0;
  // A looping source of 100 frames asked for 250 copies 100, 100 and 50 and leaves the position at
  // 50. Without the loop it returns 100, then 0. PlayStaticBuffer refuses zero frames, so each
  // round makes progress.
  while (done < frames) {
    if (e->staticPos_ >= e->staticFrames_) {
      if (!e->loop_) break;
      e->staticPos_ = 0;
    }
    uint32_t n = e->staticFrames_ - e->staticPos_;
    if (n > frames - done) n = frames - done;
    memcpy(dst + (size_t)done * e->channels_, e->static_ + (size_t)e->staticPos_ * e->channels_,
           (size_t)n * e->channels_ * sizeof(int16_t));
    e->staticPos_ += n;
    done += n;
  }
  return done;
}

void WaveOutAudioEngine::Pause() {
  if (!device_ || paused_.load(std::memory_order_relaxed)) return;
  // The flag goes up first so that the feeder stops refilling; buffers already queued stay with
  // the device and go on from there after Resume.
  paused_.store(1, std::memory_order_relaxed);
  waveOutPause(device_);
}

void WaveOutAudioEngine::Resume() {
  if (!device_ || !paused_.load(std::memory_order_relaxed)) return;
  paused_.store(0, std::memory_order_relaxed);
  waveOutRestart(device_);
}

// Gains and mutes are applied when a buffer is filled, so a change is heard only after those
// already queued, up to about 1200 ms later.
void WaveOutAudioEngine::SetVolume(float v) { volume_.store(Clamp01(v), std::memory_order_relaxed); }

void WaveOutAudioEngine::SetSubVolume(float left, float right) {
  gainLeft_.store(Clamp01(left), std::memory_order_relaxed);
  gainRight_.store(Clamp01(right), std::memory_order_relaxed);
}

void WaveOutAudioEngine::SetChannelMute(int left, int right) {
  muteLeft_.store(left, std::memory_order_relaxed);
  muteRight_.store(right, std::memory_order_relaxed);
}

bool WaveOutAudioEngine::IsPlaying() const {
  // Stop leaves running_ at 1; the null device is what makes this false afterwards.
  return device_ && running_.load(std::memory_order_relaxed) == 1 && !paused_.load(std::memory_order_relaxed);
}

uint32_t WaveOutAudioEngine::GetPositionMs() const {
  const uint32_t avg = format_.nAvgBytesPerSec;
  // Counts only buffers the device has returned, so the position moves in steps of about 75 ms and
  // trails what is heard. The product is taken in 64 bits.
  return avg ? (uint32_t)(played_.load(std::memory_order_relaxed) * 1000 / avg) : 0;
}

WaveOutAudioEngine& BGM_WaveOut() {
  // Not deleted at exit, so no destructor has to stop a thread or a device during teardown.
  static WaveOutAudioEngine* e = new WaveOutAudioEngine;
  return *e;
}
