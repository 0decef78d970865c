// DSoundAudioEngine: set-up, the feeder thread, transport, volume and pan.
#include "bgmlink/dsound_engine.h"
#include <cmath>
#include <cstring>
#include <mutex>
#include "bgmlink/bgm_wasapi_ring.h"
#include "bgmlink/pref_loader.h"
#include "platform/plt_window.h"

namespace {
// Plays PCM on a sound device, either as a looping buffer that a thread keeps filling from a ring
// or as one buffer filled once. Nothing plays until Initialize has made the device. Each play call
// first stops what ran before, builds a new buffer and reapplies the kept volume, gains and mutes.
// For a stream, the sizes and handles are copied into a record that the thread works from, while
// the pause flag stays shared with the engine. Stop and the thread settle under the record's lock
// which of them frees it.
const uint32_t kStopWaitMs = 5000;
const uint32_t kBuffersFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
const uint32_t kMaxBytes = 0x0FFFFFFF;

// The results after which the device is given up for this program.
bool GivesUp(HRESULT r) { return r == DSERR_PRIOLEVELNEEDED || r == DSERR_ALLOCATED; }

// NaN fails the outer comparison, which is why the test asks for v > 0 and not for v <= 0.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN → 0

// 48000 Hz stereo gives a block of 4 bytes and 192000 bytes per second; zero channels give a block
// of 0, which CreateSecondary tests for before dividing.
WAVEFORMATEX Pcm(uint32_t rate, uint32_t channels) {
  WAVEFORMATEX f = {};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = (uint16_t)channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = (uint16_t)(channels * 2);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}
}  // namespace

// What one feeder thread works on; Stop hands it over when the thread does
// not end in time.
struct DsStream {
  // The engine owns the buffer and the ring until orphaned is set; from then on the thread
  // releases both.
  PltSoundBuffer buffer;
  WasStaging* staging;
  WasFeed feed;
  void* user;
  uint32_t bytes, initialFill, maxRefill, block, avg;
  const std::atomic<int>* paused;
  PltEvent stopEvent = nullptr;
  PltThread thread = nullptr;
  // Set beside stopEvent: the event ends the wait in Loop, while this flag is also handed to
  // WAS_TopUp.
  std::atomic<bool> stop{false};
  // Bytes the play cursor has travelled, summed over the laps of the buffer, since the cursor
  // itself starts again at 0.
  std::atomic<uint64_t> played{0};
  // Byte offsets into the buffer, used by the feeder thread alone and so not atomic.
  uint32_t writeCursor = 0, lastPlay = 0;
  std::mutex lock;  // ended / orphaned
  // Whichever side takes the lock second sees the other's flag and frees the record, so it is
  // freed once.
  bool ended = false, orphaned = false;

  void FillRegion(void* r, uint32_t n) { BGM_StagingFillBytes(staging, r, n, block); }
  void TopUp() { WAS_TopUp(staging, feed, user, &stop); }
  void FillInitial();
  void RefillIfNeeded();
  void Loop();
};

// The region starts at 0 and is half the buffer, so it cannot wrap and one part is enough. If the
// lock fails, writeCursor stays 0 and the first refill starts there.
void DsStream::FillInitial() {
  TopUp();
  void *r1 = nullptr, *r2 = nullptr;
  uint32_t b1 = 0, b2 = 0;
  if (PLT_SoundBufferLock(buffer, 0, initialFill, &r1, &b1, &r2, &b2, 0) >= 0) {
    FillRegion(r1, b1);
    PLT_SoundBufferUnlock(buffer, r1, b1, r2, 0);
    writeCursor = b1;
  }
}

void DsStream::RefillIfNeeded() {
  uint32_t play = 0, write = 0;
  if (PLT_SoundBufferGetCurrentPosition(buffer, &play, &write) < 0 || bytes == 0) return;
  // The write position is held initialFill bytes ahead of the play cursor. At 48000 Hz stereo the
  // buffer has 768000 bytes and the lead is 384000, so a play cursor at 500000 gives 884000 %
  // 768000 = 116000.
  const uint32_t target = (uint32_t)(((uint64_t)play + initialFill) % bytes);
  // Equal offsets mean the lead is complete; without this return the next line would take them for
  // a gap of the whole buffer.
  if (target == writeCursor) return;
  // With writeCursor at 700000 and the target at 116000, the gap runs over the end: 116000 +
  // 768000 - 700000 = 184000.
  uint32_t gap = target > writeCursor ? target - writeCursor : target + bytes - writeCursor;
  uint32_t chunk = gap < maxRefill ? gap : maxRefill;
  // Only whole frames are written, or the channels would shift against each other; the rest waits
  // for a later pass.
  if (block) chunk -= chunk % block;
  if (chunk == 0) return;
  // The ring is topped up before the lock, so the feed does not run while the region is held.
  TopUp();
  void *r1 = nullptr, *r2 = nullptr;
  uint32_t b1 = 0, b2 = 0;
  // writeCursor has not moved, so the next pass tries the same stretch again.
  if (PLT_SoundBufferLock(buffer, writeCursor, chunk, &r1, &b1, &r2, &b2, 0) < 0) return;
  FillRegion(r1, b1);
  // In the example above the first part is 68000 bytes and brings the cursor to 0; the second,
  // 116000 bytes, brings it to the target.
  writeCursor = (writeCursor + b1) % bytes;
  if (r2) {
    FillRegion(r2, b2);
    writeCursor = (writeCursor + b2) % bytes;
  }
  PLT_SoundBufferUnlock(buffer, r1, b1, r2, b2);
}

void DsStream::Loop() {
  FillInitial();
  PLT_SoundBufferPlay(buffer, DSBPLAY_LOOPING);
  // Sixteen lost reads are let pass and the seventeenth asks for waveOut, as does each lost read
  // after it until a good one restores the count.
  int losses = 16;
  bool lost = false;
  // The 15 ms timeout paces the refills; any other result of the wait, a failure included, ends
  // the loop.
  while (PLT_WaitEvent(stopEvent, 15) == PLT_WAIT_TIMEOUT && !stop.load(std::memory_order_relaxed)) {
    // While paused, lastPlay follows the cursor but played does not grow, so the reported position
    // stands still.
    if (paused->load(std::memory_order_relaxed)) {
      uint32_t p = 0;
      if (PLT_SoundBufferGetCurrentPosition(buffer, &p, nullptr) >= 0) lastPlay = p;
      PLT_Sleep(10);
      continue;
    }
    RefillIfNeeded();
    if (avg == 0) continue;
    uint32_t p = 0;
    const HRESULT r = PLT_SoundBufferGetCurrentPosition(buffer, &p, nullptr);
    if (r >= 0) {
      if (lost) losses = 16;
      lost = false;
      // A cursor that went from 760000 to 10000 in 768000 bytes has moved 18000. This holds while
      // reads come more often than once per lap of four seconds.
      const uint32_t delta = p >= lastPlay ? p - lastPlay : p + bytes - lastPlay;
      played.fetch_add(delta, std::memory_order_relaxed);
      lastPlay = p;
    } else if (r == DSERR_BUFFERLOST) {
      lost = true;
      if (losses <= 0) PreferenceLoader::ForceWaveOutEngineForApp();
      --losses;
    }
  }
  PLT_SoundBufferStop(buffer);
}

uint32_t DSoundAudioEngine::ThreadProc(void* arg) {
  DsStream* st = (DsStream*)arg;
  st->Loop();
  bool orphan;
  {
    std::lock_guard<std::mutex> g(st->lock);
    st->ended = true;
    // Copied out under the lock, because Stop may delete the record once it sees ended; without
    // orphaned, st must not be touched after this block.
    orphan = st->orphaned;
  }
  if (orphan) {
    PLT_SoundBufferRelease(st->buffer);
    BGM_StagingDelete(st->staging);
    PLT_CloseEvent(st->stopEvent);
    delete st;
  }
  return 0;
}

bool DSoundAudioEngine::Initialize(PltWindow window) {
  if (device_) return true;
  if (PLT_SoundCreate(&device_) < 0) {
    device_ = nullptr;
    return false;
  }
  window_ = window;
  // The priority level has to come before SetFormat, which DirectSound refuses on a primary buffer
  // at the normal level.
  HRESULT r = PLT_SoundSetCooperativeLevel(device_, window, DSSCL_PRIORITY);
  if (r >= 0) {
    DSBUFFERDESC d = {};
    d.dwSize = sizeof d;
    d.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;
    r = PLT_SoundCreateBuffer(device_, &d, &primary_);
    if (r >= 0) {
      WAVEFORMATEX f = Pcm(48000, 2);
      r = PLT_SoundBufferSetFormat(primary_, &f);
    }
  }
  // A failure of any step above ends here with device_ null again, so a later call can retry. Only
  // the results in GivesUp are recorded for the program.
  if (r < 0) {
    if (GivesUp(r)) PreferenceLoader::ForceWaveOutEngineForApp();
    PLT_SoundRelease(device_);  // with the primary buffer
    device_ = nullptr;
    primary_ = nullptr;
    return false;
  }
  return true;
}

// Gains, mutes and the ring length survive this. The ring may be freed only once no feeder uses
// it, which is why Shutdown calls Stop first.
void DSoundAudioEngine::ResetState() {
  volume_ = 1.0f;
  rate_ = channels_ = 0;
  BGM_StagingDelete(staging_);
  staging_ = nullptr;
  format_ = {};
}

void DSoundAudioEngine::Shutdown() {
  Stop();
  if (device_ && PLT_IsWindow(window_)) {
    PLT_SoundSetCooperativeLevel(device_, window_, DSSCL_NORMAL);
    if (primary_) {
      PLT_SoundBufferStop(primary_);
      PLT_SoundBufferRelease(primary_);
    }
    PLT_SoundRelease(device_);
  }
  device_ = nullptr;
  primary_ = nullptr;
  ResetState();
}

// Clearing feed_ also matters to IsPlaying and GetPositionMs, which use it to tell a stream from a
// static buffer. The ring stays until CreateSecondary or ResetState deletes it.
void DSoundAudioEngine::DestroySecondary() {
  if (secondary_) {
    PLT_SoundBufferStop(secondary_);
    PLT_SoundBufferRelease(secondary_);
  }
  secondary_ = nullptr;
  feed_ = nullptr;
  user_ = nullptr;
  loop_ = 0;
  bufferBytes_ = initialFill_ = maxRefill_ = 0;
}

void DSoundAudioEngine::Stop() {
  if (DsStream* st = stream_) {
    stream_ = nullptr;
    st->stop.store(true, std::memory_order_relaxed);
    PLT_SetEvent(st->stopEvent);
    // The result is not used: a thread may end just after the timeout, so ended, read under the
    // lock, decides.
    PLT_WaitThread(st->thread, kStopWaitMs);
    PLT_CloseThread(st->thread);
    bool ended;
    {
      std::lock_guard<std::mutex> g(st->lock);
      ended = st->ended;
      if (!ended) st->orphaned = true;
    }
    if (ended) {
      PLT_CloseEvent(st->stopEvent);
      delete st;
    } else {
      // The thread keeps its buffer and ring; the engine lets go of them.
      secondary_ = nullptr;
      staging_ = nullptr;
    }
  }
  running_.store(0, std::memory_order_relaxed);
  paused_.store(0, std::memory_order_relaxed);
  // After a handover secondary_ is null, so this only clears the fields.
  DestroySecondary();
}

// Can fail with the ring or sizes already set; PlayStream then calls DestroySecondary.
bool DSoundAudioEngine::CreateSecondary(uint32_t rate, uint32_t channels) {
  if (!device_) return false;
  rate_ = rate;
  channels_ = channels;
  format_ = Pcm(rate, channels);
  const uint64_t block = format_.nBlockAlign;
  const uint64_t avg = block * rate;
  // Four seconds, with half as the lead and one second as the largest refill: 44100 Hz stereo
  // gives 705600, 352800 and 176400 bytes.
  uint64_t bytes = 4 * avg;
  if (block) bytes -= bytes % block;
  if (bytes > kMaxBytes || bytes < DSBSIZE_MIN) return false;
  bufferBytes_ = (uint32_t)bytes;
  initialFill_ = block ? bufferBytes_ / 2 : 0;
  maxRefill_ = block ? (uint32_t)(avg - avg % block) : 0;
  if (block && maxRefill_ == 0) maxRefill_ = (uint32_t)block;
  BGM_StagingDelete(staging_);
  staging_ = BGM_StagingNew(rate, channels, stagingSeconds_);
  if (!staging_) return false;
  DSBUFFERDESC d = {};
  d.dwSize = sizeof d;
  d.dwFlags = kBuffersFlags;
  d.dwBufferBytes = bufferBytes_;
  d.lpwfxFormat = &format_;
  const HRESULT r = PLT_SoundCreateBuffer(device_, &d, &secondary_);
  if (r < 0) {
    secondary_ = nullptr;
    if (GivesUp(r)) PreferenceLoader::ForceWaveOutEngineForApp();
    return false;
  }
  ApplyVolume();
  // The mutes come last, since the pan for one muted side must replace the balance set here.
  SetSubVolume(gainLeft_, gainRight_);
  SetChannelMute(muteLeft_, muteRight_);
  return true;
}

bool DSoundAudioEngine::PlayStream(uint32_t rate, uint32_t channels, WasFeed feed, void* user, int loop) {
  if (!device_) return false;
  Stop();
  // Set after Stop, which clears both through DestroySecondary.
  feed_ = feed;
  user_ = user;
  loop_ = loop != 0;
  if (!feed || channels < 1 || channels > 2 || !CreateSecondary(rate, channels)) {
    DestroySecondary();
    return false;
  }
  DsStream* st = new DsStream;
  st->buffer = secondary_;
  st->staging = staging_;
  st->feed = feed;
  st->user = user;
  st->bytes = bufferBytes_;
  st->initialFill = initialFill_;
  st->maxRefill = maxRefill_;
  st->block = format_.nBlockAlign;
  st->avg = format_.nAvgBytesPerSec;
  st->paused = &paused_;
  st->stopEvent = PLT_CreateEvent(1, 0);
  // Both flags are set before the thread exists, so its first look at paused does not find an old
  // pause.
  running_.store(1, std::memory_order_relaxed);
  paused_.store(0, std::memory_order_relaxed);
  if (st->stopEvent) st->thread = PLT_CreateThread(&DSoundAudioEngine::ThreadProc, st);
  if (!st->thread) {
    running_.store(0, std::memory_order_relaxed);
    if (st->stopEvent) PLT_CloseEvent(st->stopEvent);
    delete st;
    DestroySecondary();
    return false;
  }
  // Stored only once the thread runs, so Stop never meets a record without one.
  stream_ = st;
  return true;
}

bool DSoundAudioEngine::PlayStaticBuffer(uint32_t rate, uint32_t channels, const int16_t* pcm, uint32_t frames,
                                         int loop) {
  // Checked before Stop, so a call refused here leaves the current sound playing.
  if (frames == 0 || !pcm || !device_) return false;
  Stop();
  loop_ = loop != 0;
  rate_ = rate;
  channels_ = channels;
  format_ = Pcm(rate, channels);
  // In 64 bits, since 0x80000000 stereo frames would wrap to 0 bytes in 32.
  const uint64_t bytes = (uint64_t)frames * format_.nBlockAlign;
  if (bytes == 0 || bytes > kMaxBytes) return false;
  DSBUFFERDESC d = {};
  d.dwSize = sizeof d;
  d.dwFlags = kBuffersFlags;
  d.dwBufferBytes = (uint32_t)bytes;
  d.lpwfxFormat = &format_;
  HRESULT r = PLT_SoundCreateBuffer(device_, &d, &secondary_);
  void *r1 = nullptr, *r2 = nullptr;
  uint32_t b1 = 0, b2 = 0;
  if (r >= 0) r = PLT_SoundBufferLock(secondary_, 0, (uint32_t)bytes, &r1, &b1, &r2, &b2, 0);
  if (r >= 0) {
    memcpy(r1, pcm, b1);
    if (r2) memcpy(r2, (const uint8_t*)pcm + b1, b2);
    r = PLT_SoundBufferUnlock(secondary_, r1, b1, r2, b2);
  }
  if (r < 0) {
    // Released and cleared here so that DestroySecondary does not release it again.
    if (secondary_) PLT_SoundBufferRelease(secondary_);
    secondary_ = nullptr;
    DestroySecondary();
    return false;
  }
  bufferBytes_ = (uint32_t)bytes;
  ApplyVolume();
  SetSubVolume(gainLeft_, gainRight_);
  SetChannelMute(muteLeft_, muteRight_);
  running_.store(1, std::memory_order_relaxed);
  paused_.store(0, std::memory_order_relaxed);
  PLT_SoundBufferSetCurrentPosition(secondary_, 0);
  PLT_SoundBufferPlay(secondary_, loop ? (uint32_t)DSBPLAY_LOOPING : 0u);
  return true;
}

void DSoundAudioEngine::Pause() {
  if (!secondary_ || paused_.load(std::memory_order_relaxed)) return;
  // Set before the buffer stops, so the feeder leaves off refilling.
  paused_.store(1, std::memory_order_relaxed);
  PLT_SoundBufferStop(secondary_);
}

void DSoundAudioEngine::Resume() {
  if (!secondary_ || !paused_.load(std::memory_order_relaxed)) return;
  paused_.store(0, std::memory_order_relaxed);
  PLT_SoundBufferPlay(secondary_, DSBPLAY_LOOPING);
}

bool DSoundAudioEngine::IsPlaying() const {
  if (!secondary_ || paused_.load(std::memory_order_relaxed)) return false;
  // A stream counts as playing until Stop, even when the ring yields only silence; a static buffer
  // can run out by itself, so the device is asked.
  if (feed_) return running_.load(std::memory_order_relaxed) == 1;
  uint32_t status = 0;
  return PLT_SoundBufferGetStatus(secondary_, &status) >= 0 && (status & DSBSTATUS_PLAYING);
}

uint32_t DSoundAudioEngine::GetPositionMs() const {
  const uint32_t avg = format_.nAvgBytesPerSec;
  if (!secondary_ || avg == 0) return 0;
  // 288000 bytes played at 192000 per second give 1500 ms.
  if (feed_) return stream_ ? (uint32_t)(stream_->played.load(std::memory_order_relaxed) * 1000 / avg) : 0;
  uint32_t play = 0;
  if (PLT_SoundBufferGetCurrentPosition(secondary_, &play, nullptr) < 0) return 0;
  return (uint32_t)((uint64_t)play * 1000 / avg);
}

int32_t DSoundAudioEngine::Attenuation(float g) {
  // Negated so that NaN also ends as silence.
  if (!(g > 0.00001f)) return DSBVOLUME_MIN;
  if (g >= 0.99999f) return 0;
  // The square doubles the logarithm, giving 2000 * log10(g): a gain of 0.5 becomes -602.
  float a = std::trunc(1000.0f * std::log10(g * g));
  if (a < -10000.0f) a = -10000.0f;
  if (a > 0.0f) a = 0.0f;
  return (int32_t)a;
}

int32_t DSoundAudioEngine::Balance(float l, float r) {
  if ((l < 0.00001f && r < 0.00001f) || (l > 0.99999f && r > 0.99999f)) return 0;
  // Scaled by the louder side, whose level ApplyVolume already puts into the attenuation. Gains of
  // 1.0 and 0.5 give -0.5 / 1.5, a pan of -3333 towards the left.
  const float m = l > r ? l : r;
  const float nl = m <= 0.00001f ? 0.0f : l / m;
  const float nr = m <= 0.00001f ? 0.0f : r / m;
  const float s = nl + nr;
  if (s < 0.00001f) return 0;
  float p = std::trunc((nr - nl) / s * 10000.0f);
  if (p < -10000.0f) p = -10000.0f;
  if (p > 10000.0f) p = 10000.0f;
  return (int32_t)p;
}

void DSoundAudioEngine::ApplyVolume() {
  volume_ = Clamp01(volume_);
  if (!device_) return;
  // Volume 0.5 with gains 0.8 and 0.4 gives 0.4, so an attenuation of -795.
  const float g = volume_ * (gainLeft_ > gainRight_ ? gainLeft_ : gainRight_);
  int32_t a = Attenuation(g);
  if (muteLeft_ && muteRight_) a = DSBVOLUME_MIN;
  if (secondary_) PLT_SoundBufferSetVolume(secondary_, a);
}

void DSoundAudioEngine::SetVolume(float v) {
  volume_ = Clamp01(v);
  ApplyVolume();
}

void DSoundAudioEngine::SetSubVolume(float left, float right) {
  gainLeft_ = Clamp01(left);
  gainRight_ = Clamp01(right);
  if (secondary_ && !(muteLeft_ && muteRight_)) PLT_SoundBufferSetPan(secondary_, Balance(gainLeft_, gainRight_));
  ApplyVolume();
}

void DSoundAudioEngine::SetChannelMute(int left, int right) {
  muteLeft_ = left;
  muteRight_ = right;
  if (secondary_) {
    // One muted side is done by panning fully to the other; with both muted the pan is centred and
    // ApplyVolume silences the buffer.
    int32_t pan;
    if (left && right)
      pan = 0;
    else if (left)
      pan = DSBPAN_RIGHT;
    else if (right)
      pan = DSBPAN_LEFT;
    else
      pan = Balance(gainLeft_, gainRight_);
    PLT_SoundBufferSetPan(secondary_, pan);
  }
  ApplyVolume();
}

DSoundAudioEngine& BGM_DSound() {
  // Never deleted, so its destructor does not run at program exit.
  static DSoundAudioEngine* e = new DSoundAudioEngine;
  return *e;
}
