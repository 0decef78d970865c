// The output engine on the fake sound output: the gain of each released
// buffer, the staging ring, static buffers that loop exactly, the fade
// entry point, failing start steps, a feed that never returns, and the
// end of the program while a stream plays.
#include <gtest/gtest.h>
#include <map>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include "bgmlink/bgm_fade.h"
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_wasapi.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"

namespace {

// ---- gain ----------------------------------------------------------------------

struct GainRow {
  // Printed when the row fails.
  const char* what;
  // Full level is 0x8000 for the master and for each half of gains, whose low 16 bits are left and
  // high 16 bits right. Fade runs from 0 to 16. In mute, bit 0 is left and bit 1 is right.
  uint32_t channels, master, fade, gains, mute;
  std::vector<int16_t> in, out;
};

TEST(WasGain, RulesOfOneBuffer) {
  // Products are cut toward zero, so equal positive and negative samples stay symmetric: at fade
  // 8, -1001 becomes -500.5 and then -500, and at master 0x4000, -3 becomes -1, where a plain
  // right shift would give -2. A mono buffer uses the larger gain among the channels that aren't
  // muted, so it falls silent only when both are muted.
  const GainRow rows[] = {
      {"all full leaves the samples", 2, 0x8000, 16, 0x80008000u, 0, {-32768, 32767, -3, 5}, {-32768, 32767, -3, 5}},
      {"master 0 is silence", 2, 0, 16, 0x80008000u, 0, {1000, -1000}, {0, 0}},
      {"fade 0 is silence", 1, 0x8000, 0, 0x80008000u, 0, {1000, -1000}, {0, 0}},
      {"fade 8 halves", 2, 0x8000, 8, 0x80008000u, 0, {1000, -1001}, {500, -500}},
      {"right gain 0.5 halves the right only", 2, 0x8000, 16, 0x40008000u, 0, {1000, 1000}, {1000, 500}},
      {"-3 at 0x4000 is -1", 1, 0x4000, 16, 0x80008000u, 0, {-3, 3}, {-1, 1}},
      {"mono with the right muted stays full", 1, 0x8000, 16, 0x80008000u, 2, {1234, -1234}, {1234, -1234}},
      {"mono takes the larger gain", 1, 0x8000, 16, 0x80002000u, 0, {1234}, {1234}},
      {"mono with both muted", 1, 0x8000, 16, 0x80008000u, 3, {1234}, {0}},
      {"stereo with the right muted", 2, 0x8000, 16, 0x80008000u, 2, {1234, 1234}, {1234, 0}},
  };
  for (const GainRow& r : rows) {
    // ApplyGain works in place, so each row scales a copy and its input stays as written.
    std::vector<int16_t> s = r.in;
    // The count handed over is in frames: four stereo samples are two frames, while two mono
    // samples are also two.
    WasapiAudioEngine::ApplyGain(s.data(), (uint32_t)(s.size() / r.channels), r.channels, r.master, r.fade, r.gains,
                                 r.mute);
    EXPECT_EQ(s, r.out) << r.what;
  }
}

TEST(WasGain, VolumeConversions) {
  // The engine is never initialized here: the setters and getters must work without a device.
  WasapiAudioEngine e;
  struct Row {
    float v;
    // Levels are clamped to 0..1 and scaled by 0x8000, so 0.5 gives 0x4000. NAN fails every
    // ordinary comparison and has to end as silence, not as an arbitrary integer.
    uint32_t gain;
  } rows[] = {{1.5f, 0x8000}, {1.0f, 0x8000}, {0.5f, 0x4000}, {-1.0f, 0}, {NAN, 0}, {0.0f, 0}};
  for (const Row& r : rows) {
    e.SetVolume(r.v);
    EXPECT_EQ(e.MasterGain(), r.gain) << r.v;
  }
  e.SetSubVolume(1.0f, 0.5f);
  EXPECT_EQ(e.ChannelGains(), 0x40008000u);
  // The left NAN becomes 0 and the right 7.0 is clamped to 0x8000, which lands in the high half.
  e.SetSubVolume(NAN, 7.0f);
  EXPECT_EQ(e.ChannelGains(), 0x80000000u);
  // Any nonzero argument mutes its channel, so 5 sets bit 1 and -1 below sets bit 0. Each call
  // replaces both bits.
  e.SetChannelMute(0, 5);
  EXPECT_EQ(e.MuteBits(), 2u);
  e.SetChannelMute(-1, 0);
  EXPECT_EQ(e.MuteBits(), 1u);
}

// ---- staging ----------------------------------------------------------------------

struct CountingFeed {
  // The frame count of each request, in call order.
  std::vector<uint32_t> asks;
  uint32_t give = UINT32_MAX;  // frames delivered per call at most
  // Writes two samples per frame, so it fits stereo streams only. The constant 7 is nonzero so
  // that delivered frames can be told from silence.
  static uint32_t Feed(int16_t* dst, uint32_t frames, void* user) {
    CountingFeed* f = (CountingFeed*)user;
    f->asks.push_back(frames);
    const uint32_t n = frames < f->give ? frames : f->give;
    for (uint32_t i = 0; i < n * 2; ++i) dst[i] = 7;
    return n;
  }
};

TEST(WasStaging, SixteenSecondsAndTheFirstTopUp) {
  WasapiAudioEngine e;
  ASSERT_TRUE(e.StagingInit(44100, 2, 16));
  // 44100 frames times 4 bytes times 16 seconds.
  EXPECT_EQ(e.Staging()->bytes, 2822400u);
  CountingFeed f;
  e.SetFeedForStaging(&CountingFeed::Feed, &f);
  // Pieces are half a second, 22050 frames, and the top-up goes on until the ring is at least 90 %
  // full. That mark is 635040 of 705600 frames: 28 pieces reach 617400, still below it, and the
  // 29th reaches 639450.
  EXPECT_EQ(e.StagingTopUp(), 29u * 22050u);
  ASSERT_EQ(f.asks.size(), 29u);
  for (uint32_t a : f.asks) EXPECT_EQ(a, 22050u);
  // Full to 90 %: the next top-up adds a short piece and stops.
  f.asks.clear();
  // Nothing was consumed, so the level is still above the mark and the feed isn't even asked.
  EXPECT_EQ(e.StagingTopUp(), 0u);
  EXPECT_TRUE(f.asks.empty());
}

TEST(WasStaging, LengthsAreClampedAndShortFeedsBecomeSilence) {
  WasapiAudioEngine e;
  struct Row {
    uint32_t seconds, used;
  } rows[] = {{2, 3}, {3, 3}, {4, 4}, {16, 16}, {30, 30}, {40, 30}};
  for (const Row& r : rows) {
    // Each call sizes the ring afresh, so one engine can go through all the rows.
    ASSERT_TRUE(e.StagingInit(1000, 1, r.seconds));
    EXPECT_EQ(e.Staging()->capacity, 1000u * r.used) << r.seconds;
  }
  ASSERT_TRUE(e.StagingInit(1000, 2, 4));
  CountingFeed f;
  // Each request for 500 frames now gets 100, and the remaining 400 have to be filled with zeros
  // for the ring to keep its timing.
  f.give = 100;
  e.SetFeedForStaging(&CountingFeed::Feed, &f);
  e.StagingTopUp();
  EXPECT_EQ(f.asks[0], 500u);  // half a second
  int16_t out[2 * 600];
  // Reading 600 frames crosses from the first piece into the second: frames 0 to 99 are data, 100
  // to 499 are padding, and 500 is data again.
  EXPECT_EQ(e.StagingConsume(out, 600), 600u);
  EXPECT_EQ(out[2 * 99], 7);
  EXPECT_EQ(out[2 * 100], 0);
  EXPECT_EQ(out[2 * 499 + 1], 0);
  EXPECT_EQ(out[2 * 500], 7);  // the second piece
}

// ---- playing on the fake output ----------------------------------------------------

class WasPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeAudioSetPeriod(10000);  // 1 ms: the render thread wakes often
    // The fade level is shared by the whole process, so each test starts from full whatever ran
    // before it.
    YukimoriSetBgmFade(16);
    ASSERT_TRUE(e_.Initialize(nullptr));
  }
  void TearDown() override { e_.Shutdown(); }
  // The stereo samples the output took from the first non-silent frame on.
  static std::vector<int16_t> Heard() {
    // Joins the little-endian byte pairs of the newest capture into samples. Only silence at the
    // front is dropped; silence in the middle or at the end stays for the tests to check.
    std::vector<int16_t> s;
    auto cap = FakeSoundCapture();
    if (cap.empty()) return s;
    const auto& b = cap.back().bytes;
    for (size_t i = 0; i + 1 < b.size(); i += 2) s.push_back((int16_t)(b[i] | (b[i + 1] << 8)));
    size_t first = 0;
    while (first < s.size() && s[first] == 0) ++first;
    // Steps back to the left sample when the first nonzero one is a right sample, so even indexes
    // remain left: a first index of 7 becomes 6.
    first -= first % 2;
    return std::vector<int16_t>(s.begin() + first, s.end());
  }
  WasapiAudioEngine e_;
};

// A static buffer the engine plays from; it lives as long as the program,
// since the fixture's engine stops only after the test's own locals are gone.
std::vector<int16_t>& Ramp(uint32_t frames) {
  // Entries of a std::map don't move when others are added, so a buffer an engine is still reading
  // stays in place when a test asks for another length.
  static std::map<uint32_t, std::vector<int16_t>> kept;
  std::vector<int16_t>& r = kept[frames];
  if (r.empty()) {
    r.resize(frames * 2);
    // Left counts 1, 2, 3 and right -1, -2, -3. No sample is 0 at the lengths used, so a zero in
    // the capture can only be silence, and the value tells which frame was heard.
    for (uint32_t i = 0; i < frames; ++i) r[2 * i] = (int16_t)(i + 1), r[2 * i + 1] = (int16_t)(-(int)i - 1);
  }
  return r;
}

TEST_F(WasPlay, ALoopedStaticBufferRepeatsExactly) {
  auto cap = FakeSoundCapture();
  ASSERT_FALSE(cap.empty());
  EXPECT_EQ(cap.back().rate, 44100u);
  EXPECT_EQ(cap.back().bits, 16u);
  std::vector<int16_t>& ramp = Ramp(1000);
  ASSERT_TRUE(e_.PlayStaticBuffer(44100, 2, ramp.data(), 1000, 1));
  EXPECT_EQ(e_.CurrentSampleRate(), 44100u);
  EXPECT_EQ(e_.CurrentChannels(), 2u);
  // 100 ms at 44100 Hz.
  FakeSoundRender(4410);
  std::vector<int16_t> heard = Heard();
  // Fewer than the 4410 rendered frames are required, since silence before the start takes some of
  // them. 3500 frames still cross the loop point at 1000 three times.
  ASSERT_GE(heard.size(), 2u * 3500);
  for (size_t i = 0; i < 2 * 3500; ++i) ASSERT_EQ(heard[i], ramp[i % ramp.size()]) << "sample " << i;
  EXPECT_TRUE(e_.IsPlaying());
  EXPECT_GT(e_.GetPositionMs(), 70u);
  const auto ids = FakeAudioSessions();
  ASSERT_FALSE(ids.empty());
  // The newest audio session must carry the engine's own id.
  EXPECT_EQ(memcmp(&ids.back(), &MY_CD_AUDIO_SESSION_GUID, sizeof(PltGuid)), 0);
  e_.Stop();
  EXPECT_EQ(e_.CurrentSampleRate(), 0u);
  EXPECT_EQ(e_.CurrentChannels(), 0u);
  EXPECT_EQ(e_.GetPositionMs(), 0u);
  EXPECT_FALSE(e_.IsPlaying());
}

TEST_F(WasPlay, WithoutLoopOnceThenSilenceWhilePlayingGoesOn) {
  std::vector<int16_t>& ramp = Ramp(1000);
  ASSERT_TRUE(e_.PlayStaticBuffer(44100, 2, ramp.data(), 1000, 0));
  FakeSoundRender(4410);
  std::vector<int16_t> heard = Heard();
  // 1000 frames of sound followed by 2000 of silence.
  ASSERT_GE(heard.size(), 2u * 3000);
  EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 2000), ramp);
  for (size_t i = 2000; i < 6000; ++i) ASSERT_EQ(heard[i], 0) << i;
  // A static buffer that has run out doesn't end the play by itself; that takes a Stop.
  EXPECT_TRUE(e_.IsPlaying());
}

TEST_F(WasPlay, PausedTheClockStandsAndResumeGoesOn) {
  std::vector<int16_t>& ramp = Ramp(1000);
  ASSERT_TRUE(e_.PlayStaticBuffer(44100, 2, ramp.data(), 1000, 1));
  FakeSoundRender(2205);
  e_.Pause();
  EXPECT_TRUE(e_.IsPaused());
  EXPECT_FALSE(e_.IsPlaying());
  // Read after Pause, so any movement during the next render would show as a difference.
  const uint32_t at = e_.GetPositionMs();
  FakeSoundRender(4410);
  EXPECT_EQ(e_.GetPositionMs(), at);
  e_.Resume();
  FakeSoundRender(4410);
  EXPECT_GT(e_.GetPositionMs(), at + 50);
  // The sound went on where it stopped: still the exact loop.
  std::vector<int16_t> heard = Heard();
  size_t n = 0;
  // Zeros are skipped as the gap of the pause. Because n counts only the heard samples, the
  // comparison carries on at the same place in the loop after the gap: a lost or repeated frame
  // shifts every later one and fails.
  for (size_t i = 0; i < heard.size() && n < 2 * 6000; ++i)
    if (heard[i] != 0) {
      ASSERT_EQ(heard[i], ramp[n++ % ramp.size()]) << i;
    }
}

uint32_t Tone(int16_t* dst, uint32_t frames, void*);

// The render thread tops the device buffer up to its target fill, four
// device periods but at least 50 ms (never more than the buffer holds), and
// never writes past it, whatever the output takes per pass.
TEST_F(WasPlay, NeverAboveTheTargetFill) {
  struct Row {
    int64_t period;   // 100-ns units
    uint32_t target;  // frames at 44100 Hz
  } rows[] = {{10000, 2205}, {100000, 2205}, {200000, 3528}, {3000000, 44100}};
  // Four periods of 1 ms or 10 ms stay under 50 ms, so the floor of 2205 frames applies. Four of
  // 20 ms are 80 ms, or 3528 frames. Four of 300 ms would be 52920, more than the buffer's 44100.
  for (const Row& r : rows) {
    FakeAudioSetPeriod(r.period);
    (void)FakeAudioTakeMostPadding();
    ASSERT_TRUE(e_.PlayStream(44100, 2, Tone, nullptr, 0));
    uint32_t most = 0;
    // The passes run from a single frame to far more than the smaller targets, so the thread has
    // to refill after both a slight and a complete drain.
    for (uint32_t pass : {1u, 441u, 1000u, 2205u, 4410u, 10000u, 300u, 22050u}) {
      FakeSoundRender(pass);
      most = std::max(most, FakeAudioTakeMostPadding());
      ASSERT_LE(most, r.target) << "period " << r.period << ", after a pass of " << pass;
    }
    EXPECT_EQ(most, r.target) << "period " << r.period;  // the first write fills it exactly
    e_.Stop();
  }
  FakeAudioSetPeriod(100000);
}

TEST_F(WasPlay, FadeLevels) {
  std::vector<int16_t>& ramp = Ramp(1000);
  struct Row {
    uint32_t level;
    bool full;
  } rows[] = {{0, false}, {16, true}, {40, true}, {0xFFFFFFFFu, true}, {8, false}};
  for (const Row& r : rows) {
    FakeSoundClearCapture();
    // Set while nothing plays: the next play takes it.
    e_.Stop();
    YukimoriSetBgmFade(r.level);
    // Levels above 16 are stored as 16.
    EXPECT_EQ(BgmVolume::fade_.load(), r.level > 16 ? 16u : r.level);
    ASSERT_TRUE(e_.PlayStaticBuffer(44100, 2, ramp.data(), 1000, 1));
    FakeSoundRender(4410);
    uint32_t pos = e_.GetPositionMs();
    EXPECT_GT(pos, 50u) << r.level;  // the clock runs, silent or not
    auto cap = FakeSoundCapture();
    ASSERT_FALSE(cap.empty());
    int peak = 0;
    const auto& b = cap.back().bytes;
    // The ramp's largest magnitude is 1000 and the render covers it several times, so the peak
    // shows the gain directly: 1000 at full, 500 at 8 of 16, 0 at fade 0.
    for (size_t i = 0; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs((int)(int16_t)(b[i] | (b[i + 1] << 8))));
    if (r.full) {
      EXPECT_EQ(peak, 1000) << r.level;
    } else if (r.level == 0) {
      EXPECT_EQ(peak, 0);
    } else {
      EXPECT_EQ(peak, 500);
    }
  }
  // Put back to full, since the level outlives this engine.
  YukimoriSetBgmFade(16);
}

TEST_F(WasPlay, AFailingStartStepLeavesNoClientAndNoThread) {
  const PltAudioStep steps[] = {PltAudioStep::Activate,      PltAudioStep::IsFormatSupported, PltAudioStep::Initialize,
                                PltAudioStep::GetBufferSize, PltAudioStep::RenderService,     PltAudioStep::ClockService};
  std::vector<int16_t>& ramp = Ramp(100);
  for (PltAudioStep s : steps) {
    // The failure stays armed until it is set to 0 again, so each row breaks exactly one step.
    FakeAudioFail(s, PLT_E_FAIL);
    EXPECT_FALSE(e_.PlayStaticBuffer(44100, 2, ramp.data(), 100, 1)) << (int)s;
    EXPECT_FALSE(e_.IsPlaying());
    EXPECT_EQ(e_.CurrentSampleRate(), 0u);
    EXPECT_EQ(e_.GetPositionMs(), 0u);
    FakeAudioFail(s, 0);
  }
  // Three channels and a missing feed must be refused before the feed is called: this one would
  // dereference its null user pointer.
  EXPECT_FALSE(e_.PlayStream(44100, 3, &CountingFeed::Feed, nullptr, 0));
  EXPECT_FALSE(e_.PlayStream(44100, 2, nullptr, nullptr, 0));
  // The same engine still starts after all those failures, so none of them left it in a broken
  // state.
  ASSERT_TRUE(e_.PlayStaticBuffer(44100, 2, ramp.data(), 100, 1));
  EXPECT_TRUE(e_.IsPlaying());
}

TEST(WasStart, FailuresBeforeTheDevice) {
  for (PltAudioStep s : {PltAudioStep::ThreadInit, PltAudioStep::Endpoint}) {
    WasapiAudioEngine e;
    FakeAudioFail(s, PLT_E_FAIL);
    EXPECT_FALSE(e.Initialize(nullptr)) << (int)s;
    EXPECT_FALSE(e.IsInitialized());
    // Cleared before the play below, so that its refusal comes from the engine not being
    // initialized and not from the armed failure.
    FakeAudioFail(s, 0);
    std::vector<int16_t> one(2);
    EXPECT_FALSE(e.PlayStaticBuffer(44100, 2, one.data(), 1, 0));
  }
}

struct Blocking {
  // Guards release. The two atomics are polled by the test without the lock.
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  std::atomic<int> calls{0};
  std::atomic<bool> returned{false};
  static uint32_t Feed(int16_t* dst, uint32_t frames, void* user) {
    Blocking* b = (Blocking*)user;
    b->calls++;
    std::unique_lock<std::mutex> g(b->m);
    // Bounded, so that a thread nobody releases, as when an assertion ends the test early, still
    // gets out.
    b->cv.wait_for(g, std::chrono::seconds(30), [&] { return b->release; });
    b->returned = true;
    return 0;
  }
};

TEST_F(WasPlay, AFeedThatNeverReturnsLetsStopReturnAfterItsBound) {
  static Blocking* b = new Blocking;  // the thread may outlive the test's frame
  ASSERT_TRUE(e_.PlayStream(44100, 2, &Blocking::Feed, b, 0));
  // Stop has to find the thread inside the feed; called earlier, it could end the thread at once
  // and measure nothing.
  for (int i = 0; i < 2000 && b->calls.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(b->calls.load(), 1);
  const auto t0 = std::chrono::steady_clock::now();
  e_.Stop();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  // Stop waits about five seconds for the thread and then gives up on it. The lower limit leaves
  // room for timer error, the upper for a slow machine.
  EXPECT_GE(ms, 4900);
  EXPECT_LT(ms, 9000);
  EXPECT_FALSE(e_.IsPlaying());
  EXPECT_EQ(e_.CurrentSampleRate(), 0u);
  // The engine plays on with a new stream while the old thread still waits.
  std::vector<int16_t>& ramp = Ramp(100);
  // The abandoned thread is still inside its feed, so the new play must not wait for it or share
  // its state.
  ASSERT_TRUE(e_.PlayStaticBuffer(44100, 2, ramp.data(), 100, 1));
  {
    std::lock_guard<std::mutex> g(b->m);
    // Set under the lock, so the waiter can't check the flag and then miss the notification.
    b->release = true;
  }
  b->cv.notify_all();
  for (int i = 0; i < 5000 && !b->returned.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(b->returned.load());
  // The feed returned 0 after its stream was stopped, and the old thread must then end without
  // asking again.
  EXPECT_EQ(b->calls.load(), 1);  // the feed is called no more
  e_.Stop();
}

// ---- threads ----------------------------------------------------------------------

TEST(WasEngineThreads, PlayStopPauseResumeAgainstVolumeChanges) {
  FakeAudioSetPeriod(10000);
  WasapiAudioEngine e;
  ASSERT_TRUE(e.Initialize(nullptr));
  std::vector<int16_t>& ramp = Ramp(2000);
  std::atomic<bool> done{false};
  // Turns every level through its range while the main thread starts and stops plays: volume 0 to
  // 1, fade 0 to 16 and each mute combination. No sound is compared; the test is that nothing
  // crashes, hangs or fails to start.
  std::thread knobs([&] {
    uint32_t k = 0;
    while (!done.load()) {
      e.SetVolume((float)(k % 10) / 9.0f);
      e.SetSubVolume(0.5f, (float)(k % 3) / 2.0f);
      e.SetChannelMute(k & 1, k & 2);
      YukimoriSetBgmFade(k % 17);
      ++k;
      std::this_thread::yield();
    }
  });
  std::thread render([&] {
    while (!done.load()) FakeSoundRender(441);
  });
  for (int round = 0; round < 20; ++round) {
    // Alternates between playing once and looping.
    ASSERT_TRUE(e.PlayStaticBuffer(44100, 2, ramp.data(), 2000, round & 1));
    e.Pause();
    e.Resume();
    (void)e.GetPositionMs();
    e.Stop();
  }
  // Both helpers must end before Shutdown, as one of them still calls into the engine.
  done = true;
  knobs.join();
  render.join();
  e.Shutdown();
  YukimoriSetBgmFade(16);
}

// ---- the end of the program ---------------------------------------------------------

uint32_t Tone(int16_t* dst, uint32_t frames, void*) {
  // Starts over at 0 on each call, which is enough for tests that look only at buffer levels or at
  // the exit.
  for (uint32_t i = 0; i < frames * 2; ++i) dst[i] = (int16_t)(i * 37);
  return frames;
}

void PlayThenExit() {
  atexit(BGM_Unload);  // as the shared library registers it at start
  // _exit runs no exit handlers, so codes 3 and 4 name the step that failed without going through
  // the unload.
  if (!BGM_Wasapi().Initialize(nullptr)) _exit(3);
  if (!BGM_Wasapi().PlayStream(44100, 2, Tone, nullptr, 0)) _exit(4);
  FakeSoundRender(4410);
  // Exits without a Stop, so BGM_Unload runs from the exit handlers while the stream is still
  // active.
  exit(0);
}

// Runs in a child process: a crash there, or another exit code, fails this test without ending the
// test program.
TEST(WasExitThreads, ExitingWhileAStreamPlays) { EXPECT_EXIT(PlayThenExit(), ::testing::ExitedWithCode(0), ""); }

}  // namespace
