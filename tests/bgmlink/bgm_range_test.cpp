// Range playback on the fake output: which frames of which tracks a range
// plays (compared with ffmpeg's decode of the files), what fails, looping,
// and the buffer modes.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_tracks.h"
#include "bgmlink/bgm_wasapi.h"
#include "platform/fake/fake_sound.h"
#include "tests/bgmlink/bgm_cd_fixture.h"
#include "tests/bgmlink/bgm_fixture.h"

namespace {

std::vector<int16_t> Slice(const std::vector<int16_t>& s, size_t firstFrame, size_t frames, int ch = 2) {
  return std::vector<int16_t>(s.begin() + (long)(firstFrame * ch), s.begin() + (long)((firstFrame + frames) * ch));
}

std::vector<int16_t> FileSamples(int track) {
  char name[64];
  snprintf(name, sizeof name, "music/Track%02d.wav", track);
  return BgmTest_Ffmpeg(name);
}

bool AllZero(const std::vector<int16_t>& s, size_t from, size_t to) {
  for (size_t i = from; i < to && i < s.size(); ++i)
    if (s[i]) return false;
  return true;
}

class CdRange : public CdDisc {
 protected:
  void SetUp() override {
    CdDisc::SetUp();
    CdTest_WriteTrack(1, 1000);
    CdTest_WriteTrack(2, 1000);
    CdTest_WriteTrack(3, 6000);
    CdTest_WriteTrack(4, 1000);
    CdTest_WriteTrack(5, 1000);
  }
};

TEST_F(CdRange, PlaysTheFramesOfItsTracks) {
  const std::vector<int16_t> t3 = FileSamples(3), t4 = FileSamples(4), t5 = FileSamples(5);
  ASSERT_EQ(t3.size(), 264600u * 2);
  struct Row {
    const char* what;
    int from;
    uint32_t fromMs;
    int to;
    uint32_t toMs;
    std::vector<int16_t> want;
  };
  std::vector<int16_t> tail = Slice(t3, 220500, 44100);
  tail.insert(tail.end(), t4.begin(), t4.end());
  tail.insert(tail.end(), t5.begin(), t5.end());
  const Row rows[] = {
      {"(3, 0, 3, 0) is all of track 3", 3, 0, 3, 0, t3},
      {"(3, 0, 3, 5000) its first 220 500 frames", 3, 0, 3, 5000, Slice(t3, 0, 220500)},
      {"(3, 5000, 5, -1): track 3 from 220 500, then 4 and 5 without a gap", 3, 5000, 5, 0xFFFFFFFFu, tail},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    FakeSoundClearCapture();
    ASSERT_TRUE(AudioEngine::PlayRange(r.from, r.fromMs, r.to, r.toMs, 0, nullptr));
    Pull((uint32_t)(r.want.size() / 2) + 8820);
    const std::vector<int16_t> heard = Heard();
    ASSERT_GE(heard.size(), r.want.size() + 8820 * 2);
    ASSERT_TRUE(std::equal(r.want.begin(), r.want.end(), heard.begin()));
    EXPECT_TRUE(AllZero(heard, r.want.size(), r.want.size() + 8820 * 2)) << "silence after the range";
    EXPECT_TRUE(AudioEngine::HasReachedEnd());
  }
}

TEST_F(CdRange, AFirstTrackWithoutAFileStartsTheNextFromItsStart) {
  CdTest_WriteTrack(7, 1000);  // no track 6
  ASSERT_TRUE(AudioEngine::PlayRange(6, 500, 7, 0xFFFFFFFFu, 0, nullptr));
  Pull(44100 + 4410);
  const std::vector<int16_t> heard = Heard();
  const std::vector<int16_t> t7 = FileSamples(7);
  ASSERT_GE(heard.size(), t7.size());
  EXPECT_TRUE(std::equal(t7.begin(), t7.end(), heard.begin()));
}

TEST_F(CdRange, RefusedRanges) {
  // Mono beside stereo fails in every mode.
  CdTest_WriteTrack(6, 1000, 44100, 1);
  for (int mode = 0; mode < 4; ++mode) {
    AudioEngine::SetBufferMode(mode);
    EXPECT_FALSE(AudioEngine::PlayRange(5, 0, 6, 0xFFFFFFFFu, 0, nullptr)) << "mode " << mode;
    EXPECT_FALSE(AudioEngine::IsPlaying());
  }
  AudioEngine::SetBufferMode(0);
  // A start past the end of its only track makes no segment.
  EXPECT_FALSE(AudioEngine::PlayRange(1, 5000, 1, 0xFFFFFFFFu, 0, nullptr));
  // toTrack above the count fails and the old range plays on.
  ASSERT_TRUE(AudioEngine::PlayRange(3, 0, 3, 0, 0, nullptr));
  Pull(4410);
  EXPECT_FALSE(AudioEngine::PlayRange(1, 0, 9, 0xFFFFFFFFu, 0, nullptr));
  EXPECT_FALSE(AudioEngine::PlayRange(0, 0, 1, 0, 0, nullptr));
  EXPECT_FALSE(AudioEngine::PlayRange(3, 0, 2, 0, 0, nullptr));
  EXPECT_TRUE(AudioEngine::IsPlaying());
  Pull(4410);
  std::vector<int16_t> heard = Heard();
  const std::vector<int16_t> t3 = FileSamples(3);
  ASSERT_GE(heard.size(), 8820u * 2);
  EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + 8820 * 2, t3.begin()));
  // A valid range that then fails (mono beside stereo) has stopped the old
  // one.
  EXPECT_FALSE(AudioEngine::PlayRange(5, 0, 6, 0xFFFFFFFFu, 0, nullptr));
  EXPECT_FALSE(AudioEngine::IsPlaying());
}

TEST_F(CdRange, AFileDeletedAfterTheSearchIsSkippedAndTheSearchRunsAgain) {
  int n = 0;
  ASSERT_TRUE(AudioEngine::GetDiscNumTracks(&n));
  ASSERT_EQ(n, 5);
  ASSERT_EQ(remove("music/Track02.wav"), 0);
  ASSERT_EQ(TrackFileType(2), 1);  // still as found
  ASSERT_TRUE(AudioEngine::PlayRange(2, 300, 3, 1000, 0, nullptr));
  EXPECT_EQ(TrackFileType(2), 0);  // searched again
  Pull(44100 + 4410);
  const std::vector<int16_t> heard = Heard();
  const std::vector<int16_t> t3 = FileSamples(3);
  EXPECT_TRUE(std::equal(t3.begin(), t3.begin() + 44100 * 2, heard.begin()));
  EXPECT_TRUE(AllZero(heard, 44100 * 2, 48510 * 2));
}

TEST_F(CdRange, ALoopedStreamPlaysAgainFromItsFirstFrame) {
  CdTest_WriteTrack(6, 1010);  // 44 541 frames: not a whole number of feed requests
  const std::vector<int16_t> t6 = FileSamples(6);
  ASSERT_EQ(t6.size(), 44541u * 2);
  ASSERT_TRUE(AudioEngine::PlayRange(6, 0, 6, 0xFFFFFFFFu, 1, nullptr));
  Pull(3 * 44541 + 3 * 22050);
  const std::vector<int16_t> heard = Heard();
  size_t at = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_GE(heard.size(), at + t6.size());
    ASSERT_TRUE(std::equal(t6.begin(), t6.end(), heard.begin() + (long)at));
    at += t6.size();
    size_t gap = 0;
    while (at + gap < heard.size() && heard[at + gap] == 0) ++gap;
    EXPECT_LE(gap, 22050u * 2) << "silence of at most one feed request";
    at += gap;
  }
  EXPECT_TRUE(AudioEngine::IsPlaying());
  EXPECT_FALSE(AudioEngine::HasReachedEnd());
}

TEST_F(CdRange, BufferModeChanges) {
  // 0 -> 2 while playing stops and uninitialises the engine.
  ASSERT_TRUE(AudioEngine::PlayRange(1, 0, 1, 0, 0, nullptr));
  AudioEngine::SetBufferMode(2);
  EXPECT_FALSE(AudioEngine::IsPlaying());
  EXPECT_FALSE(BGM_Wasapi().IsInitialized());
  EXPECT_EQ(AudioEngine::BufferMode(), 2);
  // 2 -> 3 changes nothing until the next play.
  ASSERT_TRUE(AudioEngine::PlayRange(1, 0, 1, 0, 0, nullptr));
  EXPECT_EQ(AudioEngine::CurrentSampleRate(), 44100u);
  AudioEngine::SetBufferMode(3);
  EXPECT_TRUE(AudioEngine::IsPlaying());
  EXPECT_EQ(AudioEngine::CurrentSampleRate(), 44100u);
  ASSERT_TRUE(AudioEngine::PlayRange(1, 0, 1, 0, 0, nullptr));
  EXPECT_EQ(AudioEngine::CurrentSampleRate(), 48000u);
  // Back to a stream mode: reset; 0 -> 1 and 1 -> 0 change nothing.
  AudioEngine::SetBufferMode(0);
  EXPECT_FALSE(BGM_Wasapi().IsInitialized());
  ASSERT_TRUE(AudioEngine::PlayRange(1, 0, 1, 0, 0, nullptr));
  AudioEngine::SetBufferMode(1);
  EXPECT_TRUE(AudioEngine::IsPlaying());
  EXPECT_EQ(AudioEngine::BufferMode(), 1);
  AudioEngine::SetBufferMode(0);
  EXPECT_EQ(AudioEngine::BufferMode(), 1);
  AudioEngine::SetBufferMode(7);  // counts as 0
  EXPECT_EQ(AudioEngine::BufferMode(), 1);
  EXPECT_TRUE(AudioEngine::IsPlaying());
}

// Output at 48 kHz: a 44.1-kHz track of sines and a 48-kHz fixture track.
class CdRates : public CdDisc {
 protected:
  void SetUp() override {
    CdDisc::SetUp();
    OutputAt(48000);
    CdTest_WriteSines("music/Track01.wav", 1000, 44100, {440.0, 1250.0, 4100.0});
    CdTest_WriteTrack(2, 500, 48000);
  }
};

TEST_F(CdRates, MixedRatesPlayOnlyInTheFullModes) {
  for (int mode : {0, 1}) {
    AudioEngine::SetBufferMode(mode);
    EXPECT_FALSE(AudioEngine::PlayRange(1, 0, 2, 0xFFFFFFFFu, 0, nullptr)) << "mode " << mode;
  }
  // Mode 2: the first track's rate; the 48-kHz track is left out.
  AudioEngine::SetBufferMode(2);
  ASSERT_TRUE(AudioEngine::PlayRange(1, 0, 2, 0xFFFFFFFFu, 0, nullptr));
  EXPECT_EQ(AudioEngine::CurrentSampleRate(), 44100u);
  uint32_t ms = 0;
  ASSERT_TRUE(AudioEngine::GetRangeLengthMs(1, 0, 1, 0xFFFFFFFFu, &ms));
  EXPECT_EQ(ms, 1000u);
  // Mode 3: both at 48 kHz.
  AudioEngine::SetBufferMode(3);
  FakeSoundClearCapture();
  ASSERT_TRUE(AudioEngine::PlayRange(1, 0, 2, 0xFFFFFFFFu, 0, nullptr));
  EXPECT_EQ(AudioEngine::CurrentSampleRate(), 48000u);
  Pull(48000 + 24000 + 4800);
  const std::vector<int16_t> heard = Heard();
  ASSERT_GE(heard.size(), (48000u + 24000u) * 2);
  ASSERT_TRUE(BgmTest_Sh("sox -D music/Track01.wav -t raw -e signed -b 16 -r 48000 ref.raw"));
  const std::vector<int16_t> ref = BgmTest_Samples(FilTest_Read("ref.raw"));
  ASSERT_EQ(ref.size(), 48000u * 2);
  // The first non-zero sample of the capture is the range's first unless
  // the resampled track begins with zeros: align on the 48-kHz track.
  const std::vector<int16_t> t2 = CdTest_Samples(2, 0, 24000, 2);
  const std::vector<int16_t> all = Captured();
  auto it = std::search(all.begin(), all.end(), t2.begin(), t2.begin() + 200);
  ASSERT_NE(it, all.end());
  const size_t t2At = (size_t)(it - all.begin());
  ASSERT_GE(t2At, 48000u * 2);
  EXPECT_TRUE(std::equal(t2.begin(), t2.end(), all.begin() + (long)t2At)) << "the 48-kHz track exactly";
  // The resampled track begins where the output stops being silent (its
  // right channel starts off zero).
  const size_t t1At = all.size() - heard.size();
  ASSERT_LE(t1At + 2 * 47000, t2At);
  int worst = 0;
  for (size_t i = 2400 * 2; i < (48000 - 2400) * 2; ++i) worst = std::max(worst, std::abs(all[t1At + i] - ref[i]));
  EXPECT_LE(worst, 2) << "the resampled track beside sox, away from its ends";
}

}  // namespace
