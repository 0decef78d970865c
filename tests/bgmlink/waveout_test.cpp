// The waveOut engine through the library's forwarders and the stand-in
// system library's waveOut on the fake output: the gain rule, buffer
// sizes, sixteen queued buffers and the position in their steps, the
// capture, static sounds, refused calls, Stop getting every header back,
// and the callback thread against play and stop.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include "bgmlink/bgm_forward.h"
#include "bgmlink/waveout_engine.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "tests/support/fil_tempdir.h"

namespace {

// Polls about once a millisecond, because the engine queues buffers on a thread of its own and a
// test cannot know when. The check after the loop counts a condition that came true during the
// last sleep.
template <class F>
bool WaitFor(F pred, int ms = 5000) {
  for (int i = 0; i < ms; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return pred();
}

// The position after n finished buffers of 13200 bytes at 176400 bytes a
// second: 74, 149, 224, ... (75-ms steps, truncated).
uint32_t AfterBuffers(uint32_t n) { return (uint32_t)((uint64_t)n * 13200 * 1000 / 176400); }

// Exact matches in a copy of the fake's call log. The log grows until FakeWinmmClearCalls, so a
// count covers earlier plays too unless the test clears it first.
long Count(const char* name) {
  auto calls = FakeWinmmCalls();
  return std::count(calls.begin(), calls.end(), name);
}

// The gain follows the square root of the volume: 0.25 gives 0.5, and 0.5 gives 23170 of 32768.
// Products are cut toward zero, so -3 at one half is -1, where an arithmetic shift would give -2.
TEST(WaveOutGain, Rows) {
  struct Row {
    const char* what;
    uint32_t channels;
    float volume, left, right;
    int muteLeft, muteRight;
    std::vector<int16_t> in, out;
  } rows[] = {
      {"volume 0.25 halves", 2, 0.25f, 1, 1, 0, 0, {1000, -1000}, {500, -500}},
      {"volume 0.5 is G 23170", 2, 0.5f, 1, 1, 0, 0, {1000, 32767}, {707, 23169}},
      {"-3 at a gain of 0.5 is -1", 1, 0.25f, 1, 1, 0, 0, {-3, 3}, {-1, 1}},
      {"limits at full", 2, 1.0f, 1, 1, 0, 0, {-32768, 32767}, {-32768, 32767}},
      {"left muted: channel 0 only", 2, 1.0f, 1, 1, 1, 0, {1234, 1234}, {0, 1234}},
      {"mono, left muted: nothing", 1, 1.0f, 1, 1, 1, 0, {1234, -1234}, {1234, -1234}},
      {"mono takes the larger gain", 1, 1.0f, 0.25f, 1, 0, 0, {1234}, {1234}},
      {"NaN volume is silence", 2, NAN, 1, 1, 0, 0, {1234, 1234}, {0, 0}},
      {"gains above 1 are 1", 2, 1.0f, 7, 7, 0, 0, {1234, -1234}, {1234, -1234}},
  };
  for (const Row& r : rows) {
    std::vector<int16_t> s = r.in;
    // The gain is applied in place and takes frames, not samples, hence the copy of the row's
    // input and the division by the channel count.
    WaveOutAudioEngine::ApplyGainPan(s.data(), (uint32_t)(s.size() / r.channels), r.channels, r.volume, r.left,
                                     r.right, r.muteLeft, r.muteRight);
    EXPECT_EQ(s, r.out) << r.what;
  }
}

// Left counts 1 to 30000 and right is its negative, so no sample is zero and silence cannot pass
// for sound. The position lives in the caller's counter and carries on from one buffer to the
// next. It fills whatever is asked for, so the stream does not end by itself.
uint32_t Ramp(int16_t* dst, uint32_t frames, void* user) {
  uint32_t* at = (uint32_t*)user;
  for (uint32_t i = 0; i < frames; ++i, ++*at) {
    dst[2 * i] = (int16_t)(1 + *at % 30000);
    dst[2 * i + 1] = (int16_t)(-1 - (int)(*at % 30000));
  }
  return frames;
}

// Joins the bytes of the newest capture into 16-bit samples, low byte first. Older captures are
// ignored, and with none at all the result is empty.
std::vector<int16_t> Heard() {
  std::vector<int16_t> s;
  auto cap = FakeSoundCapture();
  if (cap.empty()) return s;
  const auto& b = cap.back().bytes;
  for (size_t i = 0; i + 1 < b.size(); i += 2) s.push_back((int16_t)(b[i] | (b[i + 1] << 8)));
  return s;
}

class WaveOutEngine : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    // Without the system library the forwarders refuse to open a device, so it is loaded before
    // the engine is used.
    ASSERT_EQ(LoadSystemLibraryW(u"winmm"), 1);
    ASSERT_TRUE(e_.Initialize(nullptr));
  }
  void TearDown() override {
    // The engine may still be calling Ramp with a pointer to at_, so it is shut down while the
    // fixture's members are alive.
    e_.Shutdown();
    FilTempDirTest::TearDown();
  }
  WaveOutAudioEngine e_;
  uint32_t at_ = 0;
};

// A buffer is 75 ms at whole frames a millisecond: 44 * 75 = 3300 frames of 4 bytes make 13200,
// and 8 * 75 frames of 2 bytes make 1200. Each play replaces the one before it without a Stop
// between them.
TEST_F(WaveOutEngine, BufferSizes) {
  ASSERT_TRUE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
  EXPECT_EQ(e_.BufferBytes(), 13200u);
  ASSERT_TRUE(e_.PlayStream(48000, 2, Ramp, &at_, 0));
  EXPECT_EQ(e_.BufferBytes(), 14400u);
  ASSERT_TRUE(e_.PlayStream(8000, 1, Ramp, &at_, 0));
  EXPECT_EQ(e_.BufferBytes(), 1200u);
}

TEST_F(WaveOutEngine, SixteenQueuedThenThePositionInBufferSteps) {
  e_.SetVolume(0.5f);
  ASSERT_TRUE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
  ASSERT_TRUE(WaitFor([] { return Count("waveOutWrite") == 16; }));
  EXPECT_EQ(e_.GetPositionMs(), 0u);
  EXPECT_TRUE(e_.IsPlaying());
  // Cleared once the queue is full and before the first render, so that sample 0 of the capture is
  // frame 0 of the ramp.
  FakeSoundClearCapture();
  FakeSoundRender(3300);
  EXPECT_EQ(e_.GetPositionMs(), AfterBuffers(1));
  FakeSoundRender(3300);
  EXPECT_EQ(e_.GetPositionMs(), AfterBuffers(2));
  FakeSoundRender(1000);
  EXPECT_EQ(e_.GetPositionMs(), AfterBuffers(2));
  // The 2300 frames complete the third buffer, of which 1000 were already rendered, and two whole
  // buffers follow. The 1000 alone had not moved the position.
  FakeSoundRender(2300 + 3300 * 2);
  EXPECT_EQ(e_.GetPositionMs(), AfterBuffers(5));
  // The output runs at the stream's rate: each sample is trunc(s × G ÷ 32768).
  std::vector<int16_t> heard = Heard();
  ASSERT_EQ(heard.size(), 2u * 3300 * 5);
  for (uint32_t i = 0; i < 3300 * 5; ++i) {
    ASSERT_EQ(heard[2 * i], (int16_t)((1 + i % 30000) * 23170 / 32768)) << i;
    ASSERT_EQ(heard[2 * i + 1], (int16_t)((-1 - (int)(i % 30000)) * 23170 / 32768)) << i;
  }
  // Refilled as the device finishes them.
  EXPECT_TRUE(WaitFor([] { return Count("waveOutWrite") == 21; }));
}

TEST_F(WaveOutEngine, StopGetsEveryHeaderBackAndANewPlayOpensANewDevice) {
  ASSERT_TRUE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
  ASSERT_TRUE(WaitFor([] { return Count("waveOutWrite") == 16; }));
  // One buffer of 3300 frames is finished and the second is 1700 frames in, so Stop meets a done
  // header, a playing one and waiting ones.
  FakeSoundRender(5000);
  e_.Stop();
  EXPECT_FALSE(e_.DeviceOpen());
  EXPECT_EQ(e_.GetPositionMs(), 0u);
  EXPECT_EQ(FakeSoundLiveDevices(), 0);
  FakeSoundRender(44100);  // nothing of the freed buffers is read (ASan)
  ASSERT_TRUE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
  EXPECT_EQ(Count("waveOutOpen"), 2);
  EXPECT_EQ(Count("waveOutReset"), 1);
  EXPECT_EQ(Count("waveOutClose"), 1);
}

// No Stop is called between the two plays. The order of the log shows that the first device is
// closed before the second is opened, not after.
TEST_F(WaveOutEngine, AStreamOverAStaticSoundClosesItsDeviceFirst) {
  std::vector<int16_t> pcm(1000 * 2, 5);
  ASSERT_TRUE(e_.PlayStaticBuffer(44100, 2, pcm.data(), 1000, 1));
  ASSERT_TRUE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
  EXPECT_EQ(FakeSoundLiveDevices(), 1);
  auto calls = FakeWinmmCalls();
  std::vector<std::string> opens;
  for (const std::string& c : calls)
    if (c == "waveOutOpen" || c == "waveOutClose") opens.push_back(c);
  EXPECT_EQ(opens, (std::vector<std::string>{"waveOutOpen", "waveOutClose", "waveOutOpen"}));
}

TEST_F(WaveOutEngine, StaticSounds) {
  std::vector<int16_t> pcm(1000 * 2);
  // Both channels of frame i hold i + 1, so a sample tells which frame of the sound it came from.
  for (int i = 0; i < 2000; ++i) pcm[i] = (int16_t)(i / 2 + 1);
  for (int loop : {1, 0}) {
    FakeWinmmClearCalls();
    ASSERT_TRUE(e_.PlayStaticBuffer(44100, 2, pcm.data(), 1000, loop));
    ASSERT_TRUE(WaitFor([] { return Count("waveOutWrite") == 16; }));
    FakeSoundClearCapture();
    FakeSoundRender(3300 * 2);
    std::vector<int16_t> heard = Heard();
    ASSERT_EQ(heard.size(), 2u * 6600);
    for (uint32_t i = 0; i < 6600; ++i) {
      // A loop starts again at 1 after frame 999, within a buffer as well. A single play gives
      // zeros from frame 1000 on.
      const int16_t want = loop || i < 1000 ? (int16_t)(i % 1000 + 1) : 0;
      ASSERT_EQ(heard[2 * i], want) << "loop " << loop << ", frame " << i;
    }
    EXPECT_TRUE(e_.IsPlaying());  // runs on in silence
    e_.Stop();
  }
  EXPECT_FALSE(e_.PlayStaticBuffer(44100, 2, nullptr, 10, 0));
  EXPECT_FALSE(e_.PlayStaticBuffer(44100, 2, pcm.data(), 0, 0));
}

TEST_F(WaveOutEngine, RefusedCalls) {
  FakeWaveOutFail("waveOutOpen", MMSYSERR_NODRIVER);
  EXPECT_FALSE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
  EXPECT_FALSE(e_.DeviceOpen());
  FakeWaveOutFail("waveOutOpen", 0);
  // Buffers that cannot be written stay free and are tried again.
  FakeWaveOutFail("waveOutWrite", MMSYSERR_NOMEM);
  ASSERT_TRUE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
  // Thirty-two attempts are more than one round of the sixteen buffers, so some were offered again
  // after being refused.
  ASSERT_TRUE(WaitFor([] { return Count("waveOutWrite") >= 32; }));
  FakeWaveOutFail("waveOutWrite", 0);
  FakeWinmmClearCalls();
  ASSERT_TRUE(WaitFor([] { return Count("waveOutWrite") == 16; }));
  // Refused writes do not count as played: the position is still 0 and moves only when a buffer
  // has been rendered.
  EXPECT_EQ(e_.GetPositionMs(), 0u);
  FakeSoundRender(3300);
  EXPECT_EQ(e_.GetPositionMs(), AfterBuffers(1));
}

// A plain TEST without the fixture, so nothing here loads winmm. Initialize succeeds all the same,
// and the refusal comes from PlayStream.
TEST(WaveOutEngineNoLibrary, PlaysNothing) {
  WaveOutAudioEngine e;
  ASSERT_TRUE(e.Initialize(nullptr));
  uint32_t at = 0;
  EXPECT_FALSE(e.PlayStream(44100, 2, Ramp, &at, 0));  // the forwarder's 1
  e.Shutdown();
  EXPECT_FALSE(e.IsInitialized());
}

class WaveOutEngineThreads : public WaveOutEngine {};

// One thread renders, one changes volume and mutes, and this one plays and stops. What is heard is
// not checked; the test asks that each play succeeds and that no call hangs.
TEST_F(WaveOutEngineThreads, PlayStopAndKnobsAgainstTheCallback) {
  std::atomic<bool> done{false};
  std::thread render([&] {
    while (!done) FakeSoundRender(1100);
  });
  std::thread knobs([&] {
    uint32_t k = 0;
    while (!done) {
      e_.SetVolume((float)(k % 5) / 4.0f);
      e_.SetChannelMute(k & 1, k & 2);
      ++k;
      std::this_thread::yield();
    }
  });
  std::vector<int16_t> pcm(3000 * 2, 9);
  for (int round = 0; round < 20; ++round) {
    // Odd rounds stream and even rounds loop a static sound, so both kinds of source are started
    // and torn down under the callback.
    if (round & 1)
      ASSERT_TRUE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
    else
      ASSERT_TRUE(e_.PlayStaticBuffer(44100, 2, pcm.data(), 3000, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    e_.Pause();
    (void)e_.GetPositionMs();
    e_.Resume();
    e_.Stop();
  }
  // The flag has to be set before the joins, since both threads loop until they see it.
  done = true;
  render.join();
  knobs.join();
}

}  // namespace
