// WasapiAudioEngine: the music library's output engine. It plays one PCM
// stream at a time through a shared-mode client of the platform's audio
// session (platform/plt_audio.h). A feed callback, called on the engine's
// own render thread, decodes into a staging ring of several seconds; each
// pass of the thread copies from the ring into the device buffer and
// scales it by the master gain, the BGM fade level, two channel gains and
// two channel mutes. A whole PCM buffer in memory plays through a built-in
// feed.
//
// Gains, mutes, the fade level and the running and paused flags are single
// words read by the render thread once per pass; Stop is the only
// synchronisation. A render thread that has not ended within Stop's 5000
// ms calls the feed no more and keeps its client and its ring until it
// ends, then releases them itself.
#pragma once
#include <atomic>
#include <cstdint>
#include "platform/plt_audio.h"
#include "platform/plt_thread.h"

// Writes up to frames interleaved 16-bit frames in the stream's channel
// count; what it does not write is silence, and playback goes on.
typedef uint32_t (*WasFeed)(int16_t* dst, uint32_t frames, void* user);

// {F39B5668-4E6D-4B7E-8A6E-931F07588406}: every stream of the library
// belongs to this one session.
extern const PltGuid MY_CD_AUDIO_SESSION_GUID;

// The staging ring between the feed and the device.
struct WasStaging {
  int16_t* buffer = nullptr;
  uint32_t bytes = 0;
  uint32_t capacity = 0;  // frames
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t write = 0, read = 0, filled = 0;  // frames
};

struct WasStream;

class WasapiAudioEngine {
 public:
  WasapiAudioEngine() = default;
  ~WasapiAudioEngine() { Shutdown(); }
  WasapiAudioEngine(const WasapiAudioEngine&) = delete;
  WasapiAudioEngine& operator=(const WasapiAudioEngine&) = delete;

  bool Initialize(void* window);
  void Shutdown();
  bool PlayStream(uint32_t rate, uint32_t channels, WasFeed feed, void* user, int loop);
  // The buffer stays the caller's and must live until Stop.
  bool PlayStaticBuffer(uint32_t rate, uint32_t channels, int16_t* pcm, uint32_t frames, int loop);
  static uint32_t FillFromStaticMemory(int16_t* dst, uint32_t frames, void* user);
  void Stop();
  // The last Stop left a render thread running past its bound: what that
  // thread reads through its feed (the user pointer, a static buffer) must
  // stay until it ends.
  bool StopLeftAThread() const { return stopLeftThread_; }
  void Pause();
  void Resume();

  void SetVolume(float v);
  void SetSubVolume(float left, float right);
  void SetChannelMute(int left, int right);
  uint32_t MasterGain() const { return master_.load(std::memory_order_relaxed); }
  uint32_t ChannelGains() const { return channelGains_.load(std::memory_order_relaxed); }
  uint32_t MuteBits() const { return mute_.load(std::memory_order_relaxed); }

  bool IsInitialized() const { return endpoint_ != nullptr; }
  bool IsPlaying() const;
  bool IsPaused() const { return paused_.load(std::memory_order_relaxed) != 0; }
  uint32_t GetPositionMs() const;
  uint32_t CurrentSampleRate() const { return client_ ? rate_ : 0; }
  uint32_t CurrentChannels() const { return client_ ? channels_ : 0; }

  // Staging: the ring's length in seconds (values below 4 become 3, above
  // 30 become 30 when a stream starts); the ring of the current stream.
  void SetStagingSeconds(uint32_t seconds) { stagingSeconds_ = seconds; }
  bool StagingInit(uint32_t rate, uint32_t channels, uint32_t seconds);
  void StagingFree();
  // Calls the feed in half-second pieces until the ring is 90 % full;
  // returns the frames added. (The render thread's; tests call it on an
  // engine that does not play.)
  uint32_t StagingTopUp();
  // Copies frames out of the ring, silence for what it lacks; returns
  // frames.
  uint32_t StagingConsume(int16_t* dst, uint32_t frames);
  const WasStaging* Staging() const { return staging_; }
  void SetFeedForStaging(WasFeed feed, void* user) {
    feed_ = feed;
    user_ = user;
  }

  // The gain of one released buffer (all integer): base = (master × fade)
  // >> 4; each channel's (gain × base) >> 15, 0 when muted; a mono stream
  // uses the larger of the two; samples become s × gain ÷ 32768, truncated
  // toward zero; a buffer whose gains are all unity is left untouched.
  static void ApplyGain(int16_t* samples, uint32_t frames, uint32_t channels, uint32_t master, uint32_t fade,
                        uint32_t channelGains, uint32_t muteBits);

 private:
  friend struct WasStream;
  static uint32_t ThreadProc(void* arg);
  void CleanupStream();

  int comInitialized_ = 0;
  PltAudioEndpoint endpoint_ = nullptr;
  PltAudioClient client_ = nullptr;
  WasStream* stream_ = nullptr;
  std::atomic<int> running_{0};
  std::atomic<int> paused_{0};
  uint32_t rate_ = 0, channels_ = 0;
  uint32_t bufferFrames_ = 0;
  WasFeed feed_ = nullptr;
  void* user_ = nullptr;
  int16_t* static_ = nullptr;
  uint32_t staticFrames_ = 0, staticPos_ = 0;
  int staticLoop_ = 0;
  std::atomic<uint32_t> master_{0x8000};
  std::atomic<uint32_t> channelGains_{0x80008000u};
  std::atomic<uint32_t> mute_{0};
  WasStaging* staging_ = nullptr;
  uint32_t stagingSeconds_ = 16;
  bool stopLeftThread_ = false;
};

// The library's one output engine, built on first use and never destroyed.
WasapiAudioEngine& BGM_Wasapi();
