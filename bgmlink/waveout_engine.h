// WaveOutAudioEngine: the third output engine, with the operations of the
// other two, on the classic waveOut calls reached through the library's own
// forwarders (the system library's waveOut). Sixteen buffers of 75 ms stay
// queued on the wave mapper, refilled by a feeder thread from a staging
// ring; the engine scales the samples itself (the square root of volume ×
// channel gain, mutes), since it never sets a device volume.
//
// The library builds it (gWav) and never starts it: it is the engine the
// preferences' engine mode 3 names.
//
// The in-flight flags and the played bytes are atomics: the system's
// callback thread writes them. A feeder thread that has not ended within
// Stop's 5000 ms keeps its ring and its events until it ends; it touches
// nothing else once it has been told to stop.
#pragma once
#include <atomic>
#include <cstdint>
#include "bgmlink/bgm_wasapi.h"
#include "platform/plt_mm.h"
#include "platform/plt_window.h"

struct WoStream;

class WaveOutAudioEngine {
 public:
  static const int kBuffers = 16;

  WaveOutAudioEngine() = default;
  ~WaveOutAudioEngine();
  WaveOutAudioEngine(const WaveOutAudioEngine&) = delete;
  WaveOutAudioEngine& operator=(const WaveOutAudioEngine&) = delete;

  bool Initialize(PltWindow window);
  void Shutdown();
  bool PlayStream(uint32_t rate, uint32_t channels, WasFeed feed, void* user, int loop);
  // The PCM stays the caller's and must live until Stop.
  bool PlayStaticBuffer(uint32_t rate, uint32_t channels, const int16_t* pcm, uint32_t frames, int loop);
  static uint32_t FillFromStaticMemory(int16_t* dst, uint32_t frames, void* user);
  void Stop();
  void Pause();
  void Resume();

  void SetVolume(float v);
  void SetSubVolume(float left, float right);
  void SetChannelMute(int left, int right);

  bool IsInitialized() const { return stopEvent_ && doneEvent_; }
  bool IsPlaying() const;
  bool IsPaused() const { return paused_.load(std::memory_order_relaxed) != 0; }
  uint32_t GetPositionMs() const;
  uint32_t CurrentSampleRate() const { return rate_; }
  uint32_t CurrentChannels() const { return channels_; }
  void SetStagingSeconds(uint32_t seconds) { stagingSeconds_ = seconds; }
  uint32_t BufferBytes() const { return bufferBytes_; }
  bool DeviceOpen() const { return device_ != nullptr; }

  // Scales frames interleaved frames in place: each channel by
  // trunc(sqrt(volume × gain) × 32768) (0 when muted; a mono stream takes
  // the larger of the two), s × G ÷ 32768 truncated toward zero.
  static void ApplyGainPan(int16_t* samples, uint32_t frames, uint32_t channels, float volume, float left,
                           float right, int muteLeft, int muteRight);

 private:
  friend struct WoStream;
  static void WaveOutCallback(HWAVEOUT device, uint32_t message, DWORD_PTR instance, DWORD_PTR param1,
                              DWORD_PTR param2);
  static uint32_t ThreadProc(void* arg);
  bool Play(uint32_t rate, uint32_t channels, WasFeed feed, void* user, int loop, bool stopFirst);
  void FillAndWrite(WoStream* st);

  PltWindow window_ = nullptr;
  PltEvent stopEvent_ = nullptr;
  PltEvent doneEvent_ = nullptr;
  WoStream* stream_ = nullptr;
  std::atomic<PltEvent> wake_{nullptr};  // what the callback signals
  std::atomic<int> running_{0};
  std::atomic<int> paused_{0};
  HWAVEOUT device_ = nullptr;
  WAVEHDR headers_[kBuffers] = {};
  int16_t* buffers_[kBuffers] = {};
  uint32_t bufferBytes_ = 0;
  std::atomic<int> inFlight_[kBuffers] = {};
  WAVEFORMATEX format_ = {};
  uint32_t rate_ = 0, channels_ = 0;
  std::atomic<uint64_t> played_{0};
  WasFeed feed_ = nullptr;
  void* user_ = nullptr;
  int loop_ = 0;
  const int16_t* static_ = nullptr;
  uint32_t staticFrames_ = 0, staticPos_ = 0;
  std::atomic<float> volume_{1.0f}, gainLeft_{1.0f}, gainRight_{1.0f};
  std::atomic<int> muteLeft_{0}, muteRight_{0};
  WasStaging* staging_ = nullptr;
  uint32_t stagingSeconds_ = 16;
};

// The library's waveOut engine, built on first use and never started.
WaveOutAudioEngine& BGM_WaveOut();
