// The DirectSound engine on the fake sound device: attenuation and pan,
// the sizes of a stream, the capture at the output's rate, giving up for
// the program, lost buffers, a static sound played once, and a feed that
// never returns.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include "bgmlink/dsound_engine.h"
#include "bgmlink/pref_loader.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"

namespace {

// Asks once more after the last sleep, so a condition that comes true just at the limit still
// counts.
template <class F>
bool WaitFor(F pred, int ms = 5000) {
  for (int i = 0; i < ms; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return pred();
}

// The running frame number is kept behind user, so consecutive calls join without a gap. Left is 1
// plus the frame number modulo 20000 and right is its negative: frame 0 gives 1 and -1, frame
// 19999 gives 20000 and -20000, and frame 20000 starts again at 1. No sample is 0.
uint32_t Ramp(int16_t* dst, uint32_t frames, void* user) {
  uint32_t* at = (uint32_t*)user;
  for (uint32_t i = 0; i < frames; ++i, ++*at) {
    dst[2 * i] = (int16_t)(1 + *at % 20000);
    dst[2 * i + 1] = (int16_t)(-1 - (int)(*at % 20000));
  }
  return frames;
}

class DSoundEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(e_.Initialize(nullptr)); }
  void TearDown() override { e_.Shutdown(); }
  int32_t Volume() {
    // Buffer volumes are 0 or below, so a 1 that comes back means the read failed.
    int32_t v = 1;
    PLT_SoundBufferGetVolume(e_.Secondary(), &v);
    return v;
  }
  int32_t Pan() {
    int32_t p = 1;
    PLT_SoundBufferGetPan(e_.Secondary(), &p);
    return p;
  }
  bool Playing() {
    uint32_t s = 0;
    // There may be no secondary buffer yet, so the pointer is checked before the status is asked
    // for.
    return e_.Secondary() && PLT_SoundBufferGetStatus(e_.Secondary(), &s) >= 0 && (s & DSBSTATUS_PLAYING);
  }
  DSoundAudioEngine e_;
  // The feed's frame counter. As a member it is still there when TearDown stops the feeder.
  uint32_t at_ = 0;
};

using DSoundEngine = DSoundEngineTest;

TEST_F(DSoundEngine, AttenuationAndPan) {
  struct A {
    float g;
    int32_t att;
  } att[] = {{1.0f, 0}, {0.5f, -602}, {0.25f, -1204}, {0.00001f, -10000}, {0.0f, -10000}, {NAN, -10000}};
  for (const A& r : att) EXPECT_EQ(DSoundAudioEngine::Attenuation(r.g), r.att) << r.g;
  struct P {
    float l, r;
    int32_t pan;
  } pans[] = {{0.5f, 1}, {0.25f, 1}, {1, 0}, {1, 0.5f}, {0, 0}, {1, 1}};
  // The results match the difference over the sum, (r - l) / (r + l), times 10000: 0.5 and 1 give
  // 0.5 / 1.5, or 3333 toward the right. Two zeros have no ratio and must give the centre.
  const int32_t want[] = {3333, 6000, -10000, -3333, 0, 0};
  for (size_t i = 0; i < sizeof pans / sizeof pans[0]; ++i)
    EXPECT_EQ(DSoundAudioEngine::Balance(pans[i].l, pans[i].r), want[i]) << pans[i].l << ", " << pans[i].r;
}

TEST_F(DSoundEngine, SettingsOnTheBuffer) {
  // Volume and Pan read the secondary buffer, so something has to be playing first.
  ASSERT_TRUE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
  e_.SetVolume(1.0f);
  e_.SetSubVolume(1.0f, 0.5f);
  EXPECT_EQ(Volume(), 0);
  // The quieter right channel is expressed through the pan alone; the volume stays at the master's
  // level.
  EXPECT_EQ(Pan(), -3333);
  e_.SetSubVolume(1.0f, 1.0f);
  e_.SetVolume(0.5f);
  e_.SetChannelMute(1, 0);  // left muted: all to the right, unmuted level
  EXPECT_EQ(Pan(), 10000);
  EXPECT_EQ(Volume(), -602);
  e_.SetChannelMute(1, 1);
  // With both sides muted the pan returns to the centre and the volume goes to the floor, since no
  // pan can silence both.
  EXPECT_EQ(Pan(), 0);
  EXPECT_EQ(Volume(), -10000);
  e_.SetChannelMute(0, 0);
  e_.SetVolume(NAN);
  EXPECT_EQ(Volume(), -10000);
  e_.SetVolume(7.0f);
  EXPECT_EQ(Volume(), 0);
}

TEST_F(DSoundEngine, StreamSizesAndStagingLengths) {
  ASSERT_TRUE(e_.PlayStream(44100, 2, Ramp, &at_, 0));
  // One second is 176400 bytes. The looping buffer holds four, the first fill writes two, and a
  // single refill adds at most one; the staging ring holds 16.
  EXPECT_EQ(e_.BufferBytes(), 705600u);
  EXPECT_EQ(e_.InitialFill(), 352800u);
  EXPECT_EQ(e_.MaxRefill(), 176400u);
  ASSERT_NE(e_.Staging(), nullptr);
  EXPECT_EQ(e_.Staging()->bytes, 2822400u);
  struct Row {
    uint32_t seconds, used;
  } rows[] = {{2, 3}, {40, 30}, {5, 5}};
  for (const Row& r : rows) {
    // The length is taken by the next play, with the same limits of 3 and 30 seconds.
    e_.SetStagingSeconds(r.seconds);
    ASSERT_TRUE(e_.PlayStream(1000, 1, Ramp, &at_, 0));
    EXPECT_EQ(e_.Staging()->capacity, 1000u * r.used) << r.seconds;
  }
  // 2^30 stereo frames are 4 GiB: refused, not cut short.
  int16_t one[2] = {1, 1};
  // In 32 bits the byte count would wrap to 0. The array holds a single frame, so the refusal has
  // to come before the samples are read.
  EXPECT_FALSE(e_.PlayStaticBuffer(44100, 2, one, 1u << 30, 0));
  // The stream of the last row was running until now: a refused play leaves nothing playing.
  EXPECT_FALSE(e_.IsPlaying());
}

TEST_F(DSoundEngine, AtTheOutputRateTheCaptureIsTheFeed) {
  // 48000 Hz is the output's own rate, so samples arrive unconverted and can be compared one by
  // one.
  ASSERT_TRUE(e_.PlayStream(48000, 2, Ramp, &at_, 0));
  // The buffer may start a little after PlayStream returns, and a render before that would capture
  // silence.
  ASSERT_TRUE(WaitFor([&] { return Playing(); }));
  FakeSoundClearCapture();
  // Well inside the two seconds written before the play starts.
  FakeSoundRender(24000);
  auto cap = FakeSoundCapture();
  ASSERT_FALSE(cap.empty());
  EXPECT_EQ(cap.back().rate, 48000u);
  const auto& b = cap.back().bytes;
  ASSERT_EQ(b.size(), 24000u * 4);
  uint32_t first = 0;
  int16_t s0 = (int16_t)(b[0] | (b[1] << 8));
  // Undoes the feed's numbering: a left sample of 1 means frame 0. The comparison starts there
  // because frames may have been taken before the capture was cleared.
  first = (uint32_t)(s0 - 1);  // the frame the render started at
  for (uint32_t i = 0; i < 24000; ++i) {
    int16_t l = (int16_t)(b[4 * i] | (b[4 * i + 1] << 8));
    int16_t r = (int16_t)(b[4 * i + 2] | (b[4 * i + 3] << 8));
    ASSERT_EQ(l, (int16_t)(1 + (first + i) % 20000)) << i;
    ASSERT_EQ(r, (int16_t)(-1 - (int)((first + i) % 20000))) << i;
  }
  EXPECT_TRUE(WaitFor([&] { return e_.GetPositionMs() >= 500; }));  // the next pass counts what was played
}

// Six seconds through the four-second looping buffer, 100 ms at a time:
// the played bytes go on across its end, and what the output took is the
// feed without a gap.
TEST_F(DSoundEngine, ThePositionAndTheSoundGoOnAcrossTheBuffersEnd) {
  ASSERT_TRUE(e_.PlayStream(48000, 2, Ramp, &at_, 0));
  ASSERT_TRUE(WaitFor([&] { return Playing(); }));
  FakeSoundClearCapture();
  for (uint32_t step = 1; step <= 60; ++step) {
    FakeSoundRender(4800);
    // Waiting for the position after each step gives the feeder a pass to refill, so the output
    // can't drain the buffer faster than it is written.
    ASSERT_TRUE(WaitFor([&] { return e_.GetPositionMs() >= step * 100; })) << "step " << step;
  }
  // Counting the wrap as an additional turn of the buffer would add about four seconds.
  EXPECT_LT(e_.GetPositionMs(), 6100u);
  const auto cap = FakeSoundCapture();
  const auto& b = cap.back().bytes;
  ASSERT_EQ(b.size(), 60u * 4800 * 4);
  const uint32_t first = (uint32_t)((int16_t)(b[0] | (b[1] << 8)) - 1);
  // The feed's values repeat after 20000 frames and the buffer after 192000, so an old stretch
  // played again after the wrap would not line up.
  for (uint32_t i = 0; i < 60 * 4800; ++i)
    ASSERT_EQ((int16_t)(b[4 * i] | (b[4 * i + 1] << 8)), (int16_t)(1 + (first + i) % 20000)) << i;
}

TEST_F(DSoundEngine, AStaticSoundWithoutLoopPlaysOnce) {
  std::vector<int16_t> pcm(4800 * 2, 100);
  ASSERT_TRUE(e_.PlayStaticBuffer(48000, 2, pcm.data(), 4800, 0));
  pcm.assign(pcm.size(), 0);  // copied: the caller's buffer is free
  EXPECT_TRUE(e_.IsPlaying());
  FakeSoundClearCapture();
  // About 460 ms for a sound of 100 ms, so the end lies well inside this render.
  FakeSoundRender(22050);
  EXPECT_FALSE(e_.IsPlaying());
  auto cap = FakeSoundCapture();
  size_t loud = 0;
  const auto& b = cap.back().bytes;
  // Counts nonzero samples: a second pass through the sound would double the number, and a cut one
  // would lower it.
  for (size_t i = 0; i + 1 < b.size(); i += 2) loud += (int16_t)(b[i] | (b[i + 1] << 8)) != 0;
  EXPECT_EQ(loud, 4800u * 2);  // once, at the output's rate
}

TEST(DSoundEngineGivingUp, RefusalsAskForTheWaveOutEngine) {
  struct Row {
    PltSoundOp op;
    HRESULT code;
    // Whether the refusal should make the engine ask for the other one.
    bool asks;
  } rows[] = {{PltSoundOp::CooperativeLevel, DSERR_PRIOLEVELNEEDED, true},
              {PltSoundOp::CooperativeLevel, DSERR_ALLOCATED, true},
              {PltSoundOp::CreatePrimary, DSERR_ALLOCATED, true},
              {PltSoundOp::CooperativeLevel, DSERR_INVALIDPARAM, false},
              {PltSoundOp::SetFormat, DSERR_PRIOLEVELNEEDED, true}};
  for (const Row& r : rows) {
    // The counter belongs to the whole process, so only differences mean anything.
    const int before = PreferenceLoader::ForceWaveOutCalls();
    DSoundAudioEngine e;
    FakeSoundFail(r.op, r.code);
    EXPECT_FALSE(e.Initialize(nullptr));
    EXPECT_FALSE(e.IsInitialized());
    FakeSoundFail(r.op, 0);
    EXPECT_EQ(PreferenceLoader::ForceWaveOutCalls() - before, r.asks ? 1 : 0) << (int)r.op;
  }
  DSoundAudioEngine e;
  ASSERT_TRUE(e.Initialize(nullptr));
  const int before = PreferenceLoader::ForceWaveOutCalls();
  // A buffer refused at play time asks too, but the engine stays initialized and the same play
  // succeeds once the failure is lifted.
  FakeSoundFail(PltSoundOp::CreateBuffer, DSERR_ALLOCATED);
  uint32_t at = 0;
  EXPECT_FALSE(e.PlayStream(44100, 2, Ramp, &at, 0));
  FakeSoundFail(PltSoundOp::CreateBuffer, 0);
  EXPECT_EQ(PreferenceLoader::ForceWaveOutCalls() - before, 1);
  EXPECT_TRUE(e.PlayStream(44100, 2, Ramp, &at, 0));
  // Ends the feeder while its counter still exists: at was declared after the engine and is
  // destroyed before it.
  e.Shutdown();
}

// Each pass of the feeder reads the cursors twice (refill and position),
// so 2n forced failures are n lost position reads in a row.
TEST(DSoundEngineThreads, LostBuffersAskAfterSixteenInARow) {
  DSoundAudioEngine e;
  ASSERT_TRUE(e.Initialize(nullptr));
  uint32_t at = 0;
  ASSERT_TRUE(e.PlayStream(44100, 2, Ramp, &at, 0));
  // Returns only when every forced failure has been used up, so the next step can't overlap with
  // this one.
  auto lose = [&](int n) {
    FakeSoundFailTimes(PltSoundOp::GetPosition, DSERR_BUFFERLOST, 2 * n);
    EXPECT_TRUE(WaitFor([] { return FakeSoundFailsLeft(PltSoundOp::GetPosition) == 0; }));
  };
  // Shows that a read has succeeded, which sets the count of losses in a row back to zero.
  auto goodRead = [&] {  // the position moves only through a good read
    const uint32_t p = e.GetPositionMs();
    for (int i = 0; i < 100 && e.GetPositionMs() == p; ++i) {
      FakeSoundRender(441);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(e.GetPositionMs(), p);
  };
  // Makes sure the stream is running and the count starts at zero before the first loss.
  goodRead();
  int base = PreferenceLoader::ForceWaveOutCalls();
  lose(16);
  goodRead();
  EXPECT_EQ(PreferenceLoader::ForceWaveOutCalls(), base) << "16 in a row";
  lose(10);
  goodRead();
  lose(10);  // a good read in between: never 17 in a row
  goodRead();
  EXPECT_EQ(PreferenceLoader::ForceWaveOutCalls(), base);
  lose(18);
  goodRead();
  // Sixteen losses are tolerated and each further one asks again, so 18 in a row add two.
  EXPECT_EQ(PreferenceLoader::ForceWaveOutCalls(), base + 2) << "the 17th and the 18th";
  e.Shutdown();
}

// A feed that holds its thread until release is set, or for 30 seconds at most, so a failed test
// can't leave it waiting forever.
struct Blocking {
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  std::atomic<int> calls{0};
  std::atomic<bool> returned{false};
  static uint32_t Feed(int16_t*, uint32_t, void* user) {
    Blocking* b = (Blocking*)user;
    b->calls++;
    std::unique_lock<std::mutex> g(b->m);
    b->cv.wait_for(g, std::chrono::seconds(30), [&] { return b->release; });
    b->returned = true;
    return 0;
  }
};

TEST(DSoundEngineThreads, AFeedThatNeverReturnsLetsStopReturnAfterItsBound) {
  static Blocking* b = new Blocking;  // the thread may outlive the test's frame
  DSoundAudioEngine e;
  ASSERT_TRUE(e.Initialize(nullptr));
  ASSERT_TRUE(e.PlayStream(44100, 2, &Blocking::Feed, b, 0));
  // Stop must meet the feeder inside the call, or there would be nothing to wait for.
  ASSERT_TRUE(WaitFor([&] { return b->calls.load() == 1; }));
  const auto t0 = std::chrono::steady_clock::now();
  e.Stop();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  // The bound is about five seconds, with margins for timer error and a slow machine.
  EXPECT_GE(ms, 4900);
  EXPECT_LT(ms, 9000);
  EXPECT_FALSE(e.IsPlaying());
  uint32_t at = 0;
  ASSERT_TRUE(e.PlayStream(44100, 2, Ramp, &at, 0));  // a new buffer and ring
  {
    std::lock_guard<std::mutex> g(b->m);
    b->release = true;
  }
  b->cv.notify_all();
  ASSERT_TRUE(WaitFor([&] { return b->returned.load(); }));
  // The old feeder must end after its late return and not ask for more.
  EXPECT_EQ(b->calls.load(), 1);
  // Stops the second stream before at, which its feed writes to, goes out of scope.
  e.Stop();
  e.Shutdown();
}

}  // namespace
