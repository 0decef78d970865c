// WasapiAudioEngine: start, the render thread, stop.
#include "bgmlink/bgm_wasapi.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include "bgmlink/bgm_fade.h"
#include "bgmlink/bgm_wasapi_ring.h"

// Opens the audio client, runs the render thread that carries samples from the feed through the
// staging ring to the device, and ends that thread. Initialize must have obtained the endpoint
// before anything can play. PlayStream packs client, ring and feed into a WasStream for the
// thread, which otherwise reads only atomic words of the engine in its loop. Stop signals the
// thread, waits for a bounded time and then settles under the stream's lock which side frees these
// resources. Pause and Resume act on the client directly and tell the thread through a flag.
const PltGuid MY_CD_AUDIO_SESSION_GUID = {0xF39B5668, 0x4E6D, 0x4B7E, {0x8A, 0x6E, 0x93, 0x1F, 0x07, 0x58, 0x84, 0x06}};

// What one render thread works on. Stop hands it over to the thread when
// the thread does not end in time; then the thread frees it as it ends.
struct WasStream {
  WasapiAudioEngine* engine;
  PltAudioClient client;
  PltEvent stopEvent;
  PltThread thread = nullptr;
  WasStaging* staging;
  WasFeed feed;
  void* user;
  uint32_t rate, channels, bufferFrames;
  int16_t* scratch = nullptr;  // one device write, so that no pass allocates
  std::atomic<bool> stop{false};
  std::mutex lock;  // ended / orphaned
  // The thread sets ended and Stop sets orphaned, both under the lock. Whichever side comes second
  // sees the other's flag, so exactly one of them frees the stream.
  bool ended = false, orphaned = false;

  // Null members are skipped: Stop and a failed start clear client and staging first when the
  // engine keeps them. The object itself and the thread handle are left to the caller.
  void FreeAll() {
    if (client) {
      PLT_AudioStop(client);
      PLT_AudioClientRelease(client);
    }
    if (staging) {
      free(staging->buffer);
      delete staging;
    }
    if (stopEvent) PLT_CloseEvent(stopEvent);
    free(scratch);
  }
  void Loop();
};

namespace {
const uint32_t kStopWaitMs = 5000;
}

void WasStream::Loop() {
  int64_t period100ns = 100000;
  int64_t p = 0;
  if (PLT_AudioGetDevicePeriod(client, &p, nullptr) >= 0 && p > 0) period100ns = p;
  uint32_t periodMs = (uint32_t)(period100ns / 10000);
  if (periodMs < 1) periodMs = 1;
  // Keeps four device periods queued, but at least 50 ms. A 10 ms period gives 50 ms, which is
  // 2205 frames at 44100 Hz; a 20 ms period gives 80 ms.
  const uint32_t targetMs = 4 * periodMs > 50 ? 4 * periodMs : 50;
  uint32_t target = (uint32_t)((uint64_t)targetMs * rate / 1000);
  if (target > bufferFrames) target = bufferFrames;
  const uint32_t wait = periodMs < 10 ? periodMs : 10;
  // A pause that came before this thread ran leaves the client stopped
  // (Resume starts it); a Resume that came first has started it already.
  if (!engine->paused_.load(std::memory_order_relaxed)) {
    const HRESULT hr = PLT_AudioStart(client);
    if (hr < 0 && hr != AUDCLNT_E_OUT_OF_ORDER) {
      engine->running_.store(0, std::memory_order_relaxed);
      return;
    }
  }
  // The timeout is the normal pace of the loop; a set stop event, or a wait that fails, ends it.
  while (PLT_WaitEvent(stopEvent, wait) == PLT_WAIT_TIMEOUT) {
    if (stop.load(std::memory_order_relaxed)) break;
    // While paused, neither the feed nor the ring is touched, so playback resumes with the frames
    // already decoded.
    if (engine->paused_.load(std::memory_order_relaxed)) {
      PLT_Sleep(10);
      continue;
    }
    WAS_TopUp(staging, feed, user, &stop);
    // Tested again because the feed may have taken long, and Stop may have been called meanwhile.
    if (stop.load(std::memory_order_relaxed)) break;
    uint32_t padding = 0;
    if (PLT_AudioGetCurrentPadding(client, &padding) < 0 || padding >= target) continue;
    // Here padding is below target, and target is at most the device buffer, so n is at least 1
    // and fits into the free space.
    const uint32_t n = target - padding;
    uint8_t* data = nullptr;
    if (PLT_AudioGetBuffer(client, n, &data) < 0 || !data) continue;
    int16_t* out = (int16_t*)data;
    WAS_Consume(staging, out, n, channels);
    // Gains are applied on the way to the device and not in the ring, so a change is heard after
    // the queued frames, not seconds later.
    WasapiAudioEngine::ApplyGain(out, n, channels, engine->master_.load(std::memory_order_relaxed),
                                 BgmVolume::fade_.load(std::memory_order_relaxed),
                                 engine->channelGains_.load(std::memory_order_relaxed),
                                 engine->mute_.load(std::memory_order_relaxed));
    PLT_AudioReleaseBuffer(client, n, 0);
  }
}

uint32_t WasapiAudioEngine::ThreadProc(void* arg) {
  WasStream* st = (WasStream*)arg;
  if (PLT_AudioThreadInit(1) >= 0) {
    st->Loop();
    PLT_AudioThreadUninit();
  }
  bool orphan;
  {
    std::lock_guard<std::mutex> g(st->lock);
    st->ended = true;
    orphan = st->orphaned;
  }
  // Done after the guard's scope has closed, because deleting the stream destroys the mutex.
  if (orphan) {
    st->FreeAll();
    delete st;
  }
  return 0;
}

bool WasapiAudioEngine::Initialize(void*) {
  if (comInitialized_) return true;
  if (PLT_AudioThreadInit(0) < 0) return false;
  // Set before the endpoint is requested, so that Shutdown undoes the thread initialisation if
  // that request fails.
  comInitialized_ = 1;
  if (PLT_AudioGetDefaultEndpoint(&endpoint_) < 0) {
    Shutdown();
    return false;
  }
  return true;
}

void WasapiAudioEngine::Shutdown() {
  Stop();
  if (endpoint_) PLT_AudioEndpointRelease(endpoint_);
  endpoint_ = nullptr;
  if (comInitialized_) PLT_AudioThreadUninit();
  comInitialized_ = 0;
  // Comes after Stop, when no thread uses this ring any more. If Stop left a thread behind,
  // staging_ is already null and nothing is freed here.
  StagingFree();
  rate_ = channels_ = 0;
}

// Returns the engine to the state without a stream. The ring is not touched: the next StagingInit
// or Shutdown frees it.
void WasapiAudioEngine::CleanupStream() {
  if (client_) {
    PLT_AudioStop(client_);
    PLT_AudioClientRelease(client_);
  }
  client_ = nullptr;
  bufferFrames_ = 0;
  feed_ = nullptr;
  user_ = nullptr;
  static_ = nullptr;
  staticFrames_ = staticPos_ = 0;
  staticLoop_ = 0;
  rate_ = channels_ = 0;
}

void WasapiAudioEngine::Stop() {
  stopLeftThread_ = false;
  if (stream_) {
    WasStream* st = stream_;
    stream_ = nullptr;
    // The flag keeps a running top-up from calling the feed again; the event wakes the thread from
    // its wait. Both are needed for a quick end.
    st->stop.store(true, std::memory_order_relaxed);
    PLT_SetEvent(st->stopEvent);
    // The result is not used: the thread may still end just after the wait, so the ended flag read
    // under the lock decides.
    PLT_WaitThread(st->thread, kStopWaitMs);
    PLT_CloseThread(st->thread);
    bool ended;
    {
      std::lock_guard<std::mutex> g(st->lock);
      ended = st->ended;
      if (!ended) st->orphaned = true;
    }
    running_.store(0, std::memory_order_relaxed);
    paused_.store(0, std::memory_order_relaxed);
    if (ended) {
      st->client = nullptr;   // released below, with the engine's fields
      st->staging = nullptr;  // stays for the next stream
      st->FreeAll();
      delete st;
    } else {
      // The thread keeps its client and ring; the engine lets go of them.
      client_ = nullptr;
      staging_ = nullptr;
      stopLeftThread_ = true;
    }
  }
  CleanupStream();
}

bool WasapiAudioEngine::PlayStaticBuffer(uint32_t rate, uint32_t channels, int16_t* pcm, uint32_t frames, int loop) {
  if (frames == 0 || !pcm || !endpoint_) return false;
  // Must come before the fields below are set, since Stop clears them through CleanupStream.
  // PlayStream does not stop again while static_ is set, so they survive.
  Stop();
  static_ = pcm;
  staticFrames_ = frames;
  staticPos_ = 0;
  staticLoop_ = loop;
  return PlayStream(rate, channels, FillFromStaticMemory, this, 0);
}

uint32_t WasapiAudioEngine::FillFromStaticMemory(int16_t* dst, uint32_t frames, void* user) {
  WasapiAudioEngine* e = (WasapiAudioEngine*)user;
  if (!e || !e->static_ || !e->channels_ || !frames || !dst) return 0;
  uint32_t done = 0;
  while (done < frames) {
    if (e->staticPos_ >= e->staticFrames_) {
      if (!e->staticLoop_) break;
      // With 1000 frames, position 900 and 300 wanted, 100 are copied, then 200 from the start.
      // PlayStaticBuffer refuses an empty buffer, which would loop here forever.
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

bool WasapiAudioEngine::PlayStream(uint32_t rate, uint32_t channels, WasFeed feed, void* user, int) {
  if (!endpoint_ || !feed) return false;
  if (!static_) Stop();
  feed_ = feed;
  user_ = user;
  WAVEFORMATEX f = {};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = (uint16_t)channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = (uint16_t)(channels * 2);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  WAVEFORMATEX* closest = nullptr;
  bool ok = channels >= 1 && channels <= 2 && rate > 0 && PLT_AudioActivateClient(endpoint_, &client_) >= 0;
  // The closest format is only freed, never used: the client is opened with the caller's own
  // format and the conversion flag.
  ok = ok && PLT_AudioIsFormatSupported(client_, &f, &closest) >= 0;
  if (closest) PLT_AudioFree(closest);
  ok = ok &&
       PLT_AudioInitialize(client_, AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM, 10000000, 0, &f, &MY_CD_AUDIO_SESSION_GUID) >= 0 &&
       PLT_AudioGetBufferSize(client_, &bufferFrames_) >= 0 && PLT_AudioGetRenderService(client_) >= 0 &&
       PLT_AudioGetClockService(client_) >= 0;
  // Set before the thread exists, because the static feed needs the channel count on its first
  // call.
  rate_ = rate;
  channels_ = channels;
  ok = ok && StagingInit(rate, channels, stagingSeconds_);
  WasStream* st = nullptr;
  if (ok) {
    st = new WasStream{this, client_, PLT_CreateEvent(1, 0), nullptr, staging_, feed, user, rate, channels, bufferFrames_};
    ok = st->stopEvent != nullptr;
  }
  if (ok) {
    // Set before the thread is created; set afterwards, it could overwrite the 0 the thread stores
    // when the client fails to start.
    running_.store(1, std::memory_order_relaxed);
    paused_.store(0, std::memory_order_relaxed);
    st->thread = PLT_CreateThread(&WasapiAudioEngine::ThreadProc, st);
    ok = st->thread != nullptr;
    if (!ok) running_.store(0, std::memory_order_relaxed);
  }
  if (!ok) {
    if (st) {
      // Client and ring stay with the engine, so FreeAll must not release them; CleanupStream
      // releases the client.
      st->client = nullptr;
      st->staging = nullptr;
      st->FreeAll();
      delete st;
    }
    CleanupStream();
    return false;
  }
  stream_ = st;
  return true;
}

void WasapiAudioEngine::Pause() {
  if (!client_ || paused_.load(std::memory_order_relaxed)) return;
  paused_.store(1, std::memory_order_relaxed);
  PLT_AudioStop(client_);
}

void WasapiAudioEngine::Resume() {
  if (!client_ || !paused_.load(std::memory_order_relaxed)) return;
  paused_.store(0, std::memory_order_relaxed);
  PLT_AudioStart(client_);
}

// Full volume is 0x8000 and 0.5 gives 0x4000. Zero, negative values and NaN fail the comparison
// and become 0.
static uint32_t bgm_Gain(float v) { return v > 0 ? (uint32_t)(std::fmin(v, 1.0f) * 32768.0f) : 0; }

void WasapiAudioEngine::SetVolume(float v) { master_.store(bgm_Gain(v), std::memory_order_relaxed); }

void WasapiAudioEngine::SetSubVolume(float left, float right) {
  // Both gains share one word, so the render thread never mixes a new left with an old right. Left
  // 1.0 and right 0.5 give 0x40008000.
  channelGains_.store(bgm_Gain(left) | (bgm_Gain(right) << 16), std::memory_order_relaxed);
}

void WasapiAudioEngine::SetChannelMute(int left, int right) {
  mute_.store((left != 0 ? 1u : 0u) + (right != 0 ? 2u : 0u), std::memory_order_relaxed);
}

bool WasapiAudioEngine::IsPlaying() const {
  // Stays true after the feed has run dry, since silence is then played until Stop.
  return client_ && running_.load(std::memory_order_relaxed) == 1 && !paused_.load(std::memory_order_relaxed);
}

uint32_t WasapiAudioEngine::GetPositionMs() const {
  if (!client_ || rate_ == 0 || bufferFrames_ == 0) return 0;
  uint64_t pos = 0, freq = 0;
  if (PLT_AudioGetPosition(client_, &pos, nullptr) < 0 || PLT_AudioGetFrequency(client_, &freq) < 0 || freq == 0)
    return 0;
  // Position and frequency share a unit, so their quotient is seconds: 88200 at 44100 gives 2000
  // ms.
  return (uint32_t)(pos * 1000 / freq);
}

WasapiAudioEngine& BGM_Wasapi() {
  static WasapiAudioEngine* e = new WasapiAudioEngine;
  return *e;
}
