// DSoundAudioEngine: an alternative output engine with the operations of
// WasapiAudioEngine, on the platform's sound device (platform/plt_sound.h).
// A looping secondary buffer of four seconds is kept about two seconds
// ahead of its play cursor by a feeder thread, from the same kind of
// staging ring the other engines use. Volume, channel gains and mutes
// become the buffer's attenuation and pan.
//
// The library builds it (gDS) and never starts it. When the device refuses
// it (the priority level, an allocated device, or a buffer lost for more
// than 16 position reads in a row) it asks the preferences to record the
// waveOut engine for the program.
//
// A feeder thread that has not ended within Stop's 5000 ms keeps its
// buffer, its ring and the device until it ends, then releases them.
#pragma once
#include <atomic>
#include <cstdint>
#include "bgmlink/bgm_wasapi.h"
#include "platform/plt_sound.h"

struct DsStream;

class DSoundAudioEngine {
 public:
  DSoundAudioEngine() = default;
  ~DSoundAudioEngine() { Shutdown(); }
  DSoundAudioEngine(const DSoundAudioEngine&) = delete;
  DSoundAudioEngine& operator=(const DSoundAudioEngine&) = delete;

  bool Initialize(PltWindow window);
  void Shutdown();
  bool PlayStream(uint32_t rate, uint32_t channels, WasFeed feed, void* user, int loop);
  // The PCM is copied; the caller's buffer is free when this returns.
  bool PlayStaticBuffer(uint32_t rate, uint32_t channels, const int16_t* pcm, uint32_t frames, int loop);
  void Stop();
  void Pause();
  void Resume();

  void SetVolume(float v);
  void SetSubVolume(float left, float right);
  void SetChannelMute(int left, int right);

  bool IsInitialized() const { return device_ != nullptr; }
  bool IsPlaying() const;
  bool IsPaused() const { return paused_.load(std::memory_order_relaxed) != 0; }
  uint32_t GetPositionMs() const;
  uint32_t CurrentSampleRate() const { return rate_; }
  uint32_t CurrentChannels() const { return channels_; }
  void SetStagingSeconds(uint32_t seconds) { stagingSeconds_ = seconds; }

  // Sizes of the current stream: buffer, initial fill, largest refill (bytes).
  uint32_t BufferBytes() const { return bufferBytes_; }
  uint32_t InitialFill() const { return initialFill_; }
  uint32_t MaxRefill() const { return maxRefill_; }
  const WasStaging* Staging() const { return staging_; }
  PltSoundBuffer Secondary() const { return secondary_; }

  // The attenuation (hundredths of a decibel) of a gain, and the pan of two
  // channel gains.
  static int32_t Attenuation(float g);
  static int32_t Balance(float left, float right);

 private:
  friend struct DsStream;
  static uint32_t ThreadProc(void* arg);
  bool CreateSecondary(uint32_t rate, uint32_t channels);
  void DestroySecondary();
  void ApplyVolume();
  void ApplyPan();
  void ResetState();

  PltSoundDevice device_ = nullptr;
  PltSoundBuffer primary_ = nullptr;
  PltSoundBuffer secondary_ = nullptr;
  DsStream* stream_ = nullptr;
  std::atomic<int> running_{0};
  std::atomic<int> paused_{0};
  WAVEFORMATEX format_ = {};
  uint32_t bufferBytes_ = 0, initialFill_ = 0, maxRefill_ = 0;
  WasFeed feed_ = nullptr;
  void* user_ = nullptr;
  int loop_ = 0;
  float volume_ = 1.0f, gainLeft_ = 1.0f, gainRight_ = 1.0f;
  int muteLeft_ = 0, muteRight_ = 0;
  uint32_t rate_ = 0, channels_ = 0;
  PltWindow window_ = nullptr;
  WasStaging* staging_ = nullptr;
  uint32_t stagingSeconds_ = 16;
};

// A ring of the given length in seconds (below 4 → 3, above 30 → 30) for
// rate and channels; null when it cannot be made.
WasStaging* BGM_StagingNew(uint32_t rate, uint32_t channels, uint32_t seconds);
void BGM_StagingDelete(WasStaging* s);
// Fills a region of a device buffer from the ring (silence for what it
// lacks).
void BGM_StagingFillBytes(WasStaging* s, void* region, uint32_t bytes, uint32_t blockAlign);

// The library's DirectSound engine, built on first use and never started.
DSoundAudioEngine& BGM_DSound();
