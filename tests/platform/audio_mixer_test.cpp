// The software mixer on the fake output: pass-through, resampling against
// a model of the rule, gains, clipping, 8-bit output, locks, play-once and
// looping, stop and play, and a format switch while buffers play.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_sound.h"
#include "tests/support/snd_fixture.h"
#include "tests/support/wav_writer.h"

namespace {

using AudioMixer = SndDeviceTest;

// The source frames as 16-bit-scale values.
struct Source {
  // Equal in length, one entry per whole frame; Decode puts the sample of a mono source in both.
  std::vector<int32_t> left, right;
};

// Takes one or two channels, as v has room for two samples. Bytes at the end that do not fill a
// frame are dropped.
Source Decode(const std::string& pcm, uint16_t channels, uint16_t bits) {
  Source s;
  size_t align = channels * bits / 8;
  for (size_t i = 0; i + align <= pcm.size(); i += align) {
    int32_t v[2];
    for (int c = 0; c < channels; ++c) {
      if (bits == 8)
        v[c] = ((int32_t)(uint8_t)pcm[i + c] - 128) * 256;
      else
        v[c] = (int16_t)((uint8_t)pcm[i + 2 * c] | ((uint8_t)pcm[i + 2 * c + 1] << 8));
    }
    s.left.push_back(v[0]);
    s.right.push_back(channels == 2 ? v[1] : v[0]);
  }
  return s;
}

// Output frame j of a voice started at frame 0: the source at j × f / R,
// linearly interpolated; past the last frame of a play-once buffer comes
// silence.
double Model(const std::vector<int32_t>& src, uint64_t j, uint32_t f, uint32_t rate, bool loop) {
  // With loop set, src must not be empty, because the index is taken modulo n.
  uint64_t n = src.size();
  // Whole frame and remainder stay integers, so no rounding error builds up along the voice. At
  // 11025 Hz into 44100, j = 5 gives 55125 / 44100: frame 1, remainder 11025, a quarter of the way
  // to frame 2.
  uint64_t i = j * f / rate, rem = j * f % rate;
  if (loop) i %= n;
  if (i >= n) return 0;
  double a = src[i];
  // Behind the last frame a loop leads back to the first one, while a play-once voice runs down to
  // zero.
  double b = i + 1 < n ? src[i + 1] : loop ? src[0] : 0;
  return a + (b - a) * (double)rem / rate;
}

uint32_t Status(PltSoundBuffer b) {
  // 99 is a mark that shows up in the comparison if the call succeeds without storing a status.
  uint32_t s = 99;
  EXPECT_EQ(PLT_SoundBufferGetStatus(b, &s), DS_OK);
  return s;
}

// The play position in bytes, not frames; the write position is asked for but not returned.
uint32_t Cursor(PltSoundBuffer b) {
  uint32_t play = 99, write = 0;
  EXPECT_EQ(PLT_SoundBufferGetCurrentPosition(b, &play, &write), DS_OK);
  return play;
}

TEST_F(AudioMixer, TheOutputStartsAt22050Hz8BitStereoAndTakesTheSixFormats) {
  WAVEFORMATEX f = {};
  uint32_t n = 0;
  ASSERT_EQ(PLT_SoundBufferGetFormat(primary_, &f, sizeof f, &n), DS_OK);
  EXPECT_EQ(n, 18u);
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  EXPECT_EQ(f.wBitsPerSample, 8);
  EXPECT_EQ(f.nChannels, 2);
  EXPECT_EQ(f.nBlockAlign, 2);
  struct Out {
    uint32_t rate;
    uint16_t bits;
  } outs[] = {{44100, 16}, {22050, 16}, {11025, 16}, {44100, 8}, {22050, 8}, {11025, 8}};
  for (const Out& o : outs) {
    ASSERT_EQ(SetOutput(o.rate, o.bits, 2), DS_OK);
    // A successful format change opens a new segment in the capture, so the last one describes the
    // output now in use.
    FakeSoundSegment last = FakeSoundCapture().back();
    EXPECT_EQ(last.rate, o.rate);
    EXPECT_EQ(last.bits, o.bits);
    EXPECT_EQ(last.channels, 2);
    // 100 stereo frames are 400 bytes at 16 bits and 200 at 8.
    EXPECT_EQ(Render(100).size(), 100u * 2 * o.bits / 8);
  }
  EXPECT_EQ(FakeSoundCapture().size(), 7u);  // the first opening and six reopenings
}

TEST_F(AudioMixer, FormatsOutsideThePcmRangeAreRefused) {
  // The same format goes to the primary buffer and to a new secondary one. The rows at 100 and
  // 200000 Hz show that both limits of the rate are inside the range, those at 99 and 200001 that
  // one step further is not.
  struct Case {
    uint16_t tag, channels;
    uint32_t rate;
    uint16_t bits;
    HRESULT primary, secondary;
  } cases[] = {
      {1, 1, 100, 8, DS_OK, DS_OK},
      {1, 2, 200000, 16, DS_OK, DS_OK},
      {1, 2, 99, 16, DSERR_BADFORMAT, DSERR_BADFORMAT},
      {1, 2, 200001, 16, DSERR_BADFORMAT, DSERR_BADFORMAT},
      {1, 3, 44100, 16, DSERR_BADFORMAT, DSERR_BADFORMAT},
      {1, 0, 44100, 16, DSERR_BADFORMAT, DSERR_BADFORMAT},
      {1, 2, 44100, 24, DSERR_BADFORMAT, DSERR_BADFORMAT},
      {2, 2, 44100, 16, DSERR_BADFORMAT, DSERR_BADFORMAT},
      {0x11, 1, 22050, 4, DSERR_BADFORMAT, DSERR_BADFORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.channels << " " << c.rate << " " << c.bits);
    WAVEFORMATEX f = SndTest_Pcm(c.channels, c.rate, c.bits);
    f.wFormatTag = c.tag;
    EXPECT_EQ(PLT_SoundBufferSetFormat(primary_, &f), c.primary);
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), kSndTestCaps, 1024, 0, &f, {}};
    PltSoundBuffer b = nullptr;
    EXPECT_EQ(PLT_SoundCreateBuffer(device_, &desc, &b), c.secondary);
    EXPECT_EQ(b != nullptr, c.secondary == DS_OK);
    if (b) PLT_SoundBufferRelease(b);
  }
  // A refused format leaves the output as it was.
  EXPECT_EQ(FakeSoundCapture().back().rate, 200000u);
  WAVEFORMATEX f = SndTest_Pcm(2, 44100, 16);
  // An empty buffer, one shorter than a single 4-byte frame, and one byte more than the largest
  // size.
  for (uint32_t bytes : {0u, 3u, (uint32_t)DSBSIZE_MAX + 1}) {
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), kSndTestCaps, bytes, 0, &f, {}};
    PltSoundBuffer b = nullptr;
    EXPECT_EQ(PLT_SoundCreateBuffer(device_, &desc, &b), DSERR_INVALIDPARAM) << bytes;
  }
  PltSoundBuffer small = Make(2, 44100, 16, "", 4);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(PLT_SoundBufferSetFormat(small, &f), DSERR_INVALIDCALL);  // not the primary
  // The format needs the priority level.
  ASSERT_EQ(PLT_SoundSetCooperativeLevel(device_, nullptr, DSSCL_NORMAL), DS_OK);
  // f lies within the accepted range, so the refusal can only come from the level.
  EXPECT_EQ(PLT_SoundBufferSetFormat(primary_, &f), DSERR_PRIOLEVELNEEDED);
}

TEST_F(AudioMixer, ControlsTakeTheirRangesOnly) {
  // 100 frames of 4 bytes: positions run from 0 to 399.
  PltSoundBuffer b = Make(2, 22050, 16, WavTest_IndexPcm(100, 2, 16));
  struct Case {
    // Volume and pan share one signature, so both fit in the table; the frequency is unsigned and
    // has its own loops below.
    HRESULT (*set)(PltSoundBuffer, int32_t);
    int32_t value;
    HRESULT result;
  } cases[] = {
      {PLT_SoundBufferSetVolume, 0, DS_OK},         {PLT_SoundBufferSetVolume, -10000, DS_OK},
      {PLT_SoundBufferSetVolume, 1, DSERR_INVALIDPARAM}, {PLT_SoundBufferSetVolume, -10001, DSERR_INVALIDPARAM},
      {PLT_SoundBufferSetPan, 10000, DS_OK},        {PLT_SoundBufferSetPan, -10000, DS_OK},
      {PLT_SoundBufferSetPan, 10001, DSERR_INVALIDPARAM}, {PLT_SoundBufferSetPan, -10001, DSERR_INVALIDPARAM},
  };
  for (const Case& c : cases) EXPECT_EQ(c.set(b, c.value), c.result) << c.value;
  for (uint32_t f : {100u, 200000u}) EXPECT_EQ(PLT_SoundBufferSetFrequency(b, f), DS_OK) << f;
  for (uint32_t f : {99u, 200001u}) EXPECT_EQ(PLT_SoundBufferSetFrequency(b, f), DSERR_INVALIDPARAM) << f;
  uint32_t freq = 0;
  // The loop above left the frequency at 200000, so reading 22050 afterwards shows that the
  // buffer's own rate was brought back.
  ASSERT_EQ(PLT_SoundBufferSetFrequency(b, DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(PLT_SoundBufferGetFrequency(b, &freq), DS_OK);
  EXPECT_EQ(freq, 22050u);
  EXPECT_EQ(PLT_SoundBufferSetCurrentPosition(b, 400), DSERR_INVALIDPARAM);  // the size
  // Byte 399 lies in frame 99, which starts at 99 * 4 = 396.
  EXPECT_EQ(PLT_SoundBufferSetCurrentPosition(b, 399), DS_OK);
  EXPECT_EQ(Cursor(b), 396u);  // the frame holding the byte
  // Released and unknown handles are refused, never touched.
  PLT_SoundBufferRelease(b);
  EXPECT_EQ(PLT_SoundBufferPlay(b, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(PLT_SoundBufferSetVolume(nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(AudioMixer, ASameRateVoicePassesBitForBitAndAPlayOnceEndsAtZero) {
  ASSERT_EQ(SetOutput(44100, 16, 2), DS_OK);
  std::string pcm = WavTest_IndexPcm(70000, 2, 16);
  PltSoundBuffer b = Make(2, 44100, 16, pcm);
  ASSERT_EQ(PLT_SoundBufferPlay(b, 0), DS_OK);
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
  // The 500 frames past the end show that silence follows, not a repeat of the last frame or of
  // the start.
  std::vector<uint8_t> out = Render(70000 + 500);
  ASSERT_EQ(out.size(), (70000u + 500) * 4);
  // With equal rates and full volume neither interpolation nor gain may change a bit, so the
  // comparison allows no tolerance.
  EXPECT_EQ(memcmp(out.data(), pcm.data(), pcm.size()), 0);
  for (size_t i = pcm.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_EQ(Status(b), 0u);
  EXPECT_EQ(Cursor(b), 0u);
}

TEST_F(AudioMixer, ResamplingFollowsTheRuleWithinOneLsb) {
  struct Case {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t outRate;
    uint32_t frames;
  } cases[] = {
      {1, 11025, 8, 44100, 3000},
      {2, 44100, 16, 22050, 9000},
      {2, 22050, 16, 44100, 5000},
      {2, 44100, 16, 48000, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << "/" << c.bits << "/" << c.channels << " -> " << c.outRate);
    ASSERT_EQ(SetOutput(c.outRate, 16, 2), DS_OK);
    // Index-coded samples scaled up so that steps between frames are large.
    std::string pcm = WavTest_IndexPcm(c.frames, c.channels, c.bits);
    // Changes the high byte by a pattern that depends on the position, so neighbouring frames lie
    // far apart and a wrong interpolation weight exceeds the tolerance. 8-bit samples need no such
    // step, as Decode multiplies them by 256.
    if (c.bits == 16)
      for (size_t i = 0; i + 1 < pcm.size(); i += 2) pcm[i + 1] = (char)(pcm[i + 1] ^ (char)(i * 37));
    Source src = Decode(pcm, c.channels, c.bits);
    PltSoundBuffer b = Make(c.channels, c.rate, c.bits, pcm);
    ASSERT_EQ(PLT_SoundBufferPlay(b, 0), DS_OK);
    // The frames it plays: ceil(frames × R / f), give or take one.
    uint32_t played = 0;
    std::vector<int16_t> out;
    // Rendering in pieces of 64 frames also checks that the fractional position carries over from
    // one call to the next. The bound ends the loop if the voice does not stop; the longest case,
    // 3000 frames at four times the rate, needs 12000 of its 30000.
    while (Status(b) != 0 && played < 10 * c.frames) {
      std::vector<int16_t> s = Render16(64);
      out.insert(out.end(), s.begin(), s.end());
      played += 64;
    }
    double expect = (double)c.frames * c.outRate / c.rate;
    uint64_t lastFrame = ((uint64_t)c.frames * c.rate + c.outRate - 1) / c.outRate;
    (void)lastFrame;
    // A division rounded up: 4000 frames from 44100 to 48000 Hz give 4353.7, so 4354 output frames
    // still start inside the source.
    uint64_t producing = ((uint64_t)c.frames * c.outRate + c.rate - 1) / c.rate;
    EXPECT_NEAR((double)producing, expect, 1.0);
    // out holds two samples per frame, hence the halving.
    ASSERT_GE(out.size() / 2, producing);
    for (uint64_t j = 0; j < out.size() / 2; ++j) {
      // Output behind the last producing frame has to be silent, again within one step.
      double l = j < producing ? Model(src.left, j, c.rate, c.outRate, false) : 0;
      double r = j < producing ? Model(src.right, j, c.rate, c.outRate, false) : 0;
      // The model keeps fractions and the mixer gives whole numbers, so a difference of up to one
      // is rounding.
      ASSERT_LE(std::fabs(out[2 * j] - l), 1.0) << j;
      ASSERT_LE(std::fabs(out[2 * j + 1] - r), 1.0) << j;
    }
    PLT_SoundBufferRelease(b);
  }
}

TEST_F(AudioMixer, VolumeAndPanFollowTheGainRuleWithinOneLsb) {
  ASSERT_EQ(SetOutput(22050, 16, 2), DS_OK);
  std::string pcm;
  for (int i = 0; i < 512; ++i) {
    // Both channels start at an extreme of the 16-bit range. From i = 501 the right one passes
    // 32767 and wraps in the cast, which does no harm: the model is decoded from the same bytes
    // the mixer plays.
    int16_t l = (int16_t)(32767 - i * 97), r = (int16_t)(-32768 + i * 131);
    pcm += WavTest_Le16((uint16_t)l) + WavTest_Le16((uint16_t)r);
  }
  Source src = Decode(pcm, 2, 16);
  PltSoundBuffer b = Make(2, 22050, 16, pcm);
  for (int32_t volume : {0, -211, -598, -1200, -4813, -10000}) {
    for (int32_t pan : {0, 5000, -5000, 10000, -10000}) {
      SCOPED_TRACE(testing::Message() << volume << " pan " << pan);
      ASSERT_EQ(PLT_SoundBufferSetVolume(b, volume), DS_OK);
      ASSERT_EQ(PLT_SoundBufferSetPan(b, pan), DS_OK);
      // The same buffer serves all the settings, so it is put back to frame 0 before it plays
      // again.
      ASSERT_EQ(PLT_SoundBufferSetCurrentPosition(b, 0), DS_OK);
      ASSERT_EQ(PLT_SoundBufferPlay(b, 0), DS_OK);
      std::vector<int16_t> out = Render16(512);
      // Levels are hundredths of a decibel: -1200 gives 10^-0.6, about 0.25. At -10000 and below
      // the voice is fully silent rather than very quiet.
      auto gain = [](int32_t level) { return level <= -10000 ? 0.0 : std::pow(10.0, level / 2000.0); };
      // Pan only lowers the side it moves away from. Volume -1200 with pan 5000 leaves the right
      // at -1200 and takes the left to -6200. The sum can fall below -10000, as -10000 with pan
      // 5000 does, and then counts as silence.
      double gl = gain(volume - (pan > 0 ? pan : 0)), gr = gain(volume - (pan < 0 ? -pan : 0));
      for (int i = 0; i < 512; ++i) {
        ASSERT_LE(std::fabs(out[2 * i] - src.left[i] * gl), 1.0) << i;
        ASSERT_LE(std::fabs(out[2 * i + 1] - src.right[i] * gr), 1.0) << i;
      }
    }
  }
}

TEST_F(AudioMixer, SumsClipTo16BitsAnd8BitOutputTakesTheHighByte) {
  struct Case {
    uint16_t outBits, outChannels;
  } cases[] = {{16, 2}, {8, 2}, {16, 1}, {8, 1}};
  std::string pcm;
  for (int i = 0; i < 300; ++i) {
    // Opposite ramps that fit in 16 bits alone but not when doubled: the first frame is -31000 and
    // 31000, the sums -62000 and 62000.
    int16_t l = (int16_t)(i * 211 - 31000), r = (int16_t)(31000 - i * 199);
    pcm += WavTest_Le16((uint16_t)l) + WavTest_Le16((uint16_t)r);
  }
  Source src = Decode(pcm, 2, 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outBits << " bits, " << c.outChannels << " channels");
    ASSERT_EQ(SetOutput(11025, c.outBits, c.outChannels), DS_OK);
    // Two voices with the same data start together, so the expected sum is twice the source.
    PltSoundBuffer a = Make(2, 11025, 16, pcm), b = Make(2, 11025, 16, pcm);
    PLT_SoundBufferPlay(a, 0);
    PLT_SoundBufferPlay(b, 0);
    std::vector<uint8_t> out = Render(300);
    for (int i = 0; i < 300; ++i) {
      int32_t l = std::clamp(2 * src.left[i], -32768, 32767), r = std::clamp(2 * src.right[i], -32768, 32767);
      int32_t want[2] = {l, r};
      // Mono output averages the sums before clipping. For the first frame that gives (-62000 +
      // 62000) >> 1 = 0; clipping each side first would give -1.
      if (c.outChannels == 1) want[0] = std::clamp((2 * src.left[i] + 2 * src.right[i]) >> 1, -32768, 32767);
      for (int ch = 0; ch < c.outChannels; ++ch) {
        int32_t got;
        size_t at = (size_t)i * c.outChannels + ch;
        if (c.outBits == 16) {
          got = (int16_t)(out[2 * at] | (out[2 * at + 1] << 8));
          ASSERT_EQ(got, want[ch]) << i;
        } else {
          got = out[at];
          // The shift rounds down and 128 is the middle of unsigned 8-bit sound: -32768 becomes 0,
          // 0 becomes 128 and 32767 becomes 255.
          ASSERT_EQ(got, (want[ch] >> 8) + 128) << i;
        }
      }
    }
    // Both go before the next output format, or they could add to its sums.
    PLT_SoundBufferRelease(a);
    PLT_SoundBufferRelease(b);
  }
}

TEST_F(AudioMixer, ALockAcrossTheEndGivesTwoRegionsThatPlay) {
  ASSERT_EQ(SetOutput(22050, 16, 2), DS_OK);
  PltSoundBuffer b = Make(2, 22050, 16, std::string(1000, '\0'));
  void *p1 = nullptr, *p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  // 800 + 400 runs 200 bytes past the end of 1000, so the lock gives the last 200 bytes and then
  // the first 200.
  ASSERT_EQ(PLT_SoundBufferLock(b, 800, 400, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 200u);
  EXPECT_EQ(n2, 200u);
  ASSERT_NE(p2, nullptr);
  // The second region is the start of the same storage, 800 bytes below the first.
  EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 800);
  std::string tail = WavTest_IndexPcm(50, 2, 16, 1000), head = WavTest_IndexPcm(50, 2, 16, 2000);
  memcpy(p1, tail.data(), 200);
  memcpy(p2, head.data(), 200);
  ASSERT_EQ(PLT_SoundBufferUnlock(b, p1, n1, p2, n2), DS_OK);
  // Within the buffer: one region.
  ASSERT_EQ(PLT_SoundBufferLock(b, 100, 400, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 400u);
  EXPECT_EQ(p2, nullptr);
  EXPECT_EQ(n2, 0u);
  PLT_SoundBufferUnlock(b, p1, n1, p2, n2);
  // The whole buffer from an offset wraps too; without a second pointer
  // only the first region comes back.
  ASSERT_EQ(PLT_SoundBufferLock(b, 600, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  // From 600 the entire buffer is 400 bytes up to the end and 600 from the start.
  EXPECT_EQ(n1 + n2, 1000u);
  ASSERT_EQ(PLT_SoundBufferLock(b, 600, 800, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(n1, 400u);
  // An offset equal to the size, a length of zero, and a length one byte over the size.
  for (auto [off, len] : {std::pair<uint32_t, uint32_t>{1000, 4}, {0, 0}, {0, 1001}})
    EXPECT_EQ(PLT_SoundBufferLock(b, off, len, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM) << off << " " << len;
  EXPECT_EQ(PLT_SoundBufferUnlock(b, static_cast<uint8_t*>(p1) + 1, 1000, nullptr, 0), DSERR_INVALIDPARAM);
  // Playing from the locked offset with looping on crosses the end after 50 frames, so both
  // written regions come out one after the other.
  ASSERT_EQ(PLT_SoundBufferSetCurrentPosition(b, 800), DS_OK);
  ASSERT_EQ(PLT_SoundBufferPlay(b, DSBPLAY_LOOPING), DS_OK);
  std::vector<uint8_t> out = Render(100);
  EXPECT_EQ(memcmp(out.data(), tail.data(), 200), 0);
  EXPECT_EQ(memcmp(out.data() + 200, head.data(), 200), 0);
}

TEST_F(AudioMixer, ALoopWrapsWithoutAGapAndAPartialLastFrameNeverPlays) {
  ASSERT_EQ(SetOutput(44100, 16, 2), DS_OK);
  const uint32_t frames = 1234;
  std::string pcm = WavTest_IndexPcm(frames, 2, 16) + "\x11\x22";  // two stray bytes
  PltSoundBuffer b = Make(2, 44100, 16, pcm);
  ASSERT_EQ(PLT_SoundBufferPlay(b, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // Three laps and 17 frames, so the wrap is crossed three times.
  std::vector<uint8_t> out = Render(3 * frames + 17);
  for (uint32_t k = 0; k < 3 * frames + 17; ++k)
    ASSERT_EQ(memcmp(out.data() + 4 * k, pcm.data() + 4 * (k % frames), 4), 0) << k;
  EXPECT_EQ(Cursor(b), 17u * 4);
  // Playing again takes the new flag: it ends at the end of this lap.
  ASSERT_EQ(PLT_SoundBufferPlay(b, 0), DS_OK);
  // The looping bit is gone but the voice was not restarted: it goes on from frame 17.
  EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
  // 1217 frames of the lap are left, so this request runs 17 frames past the end and lets the
  // voice stop.
  out = Render(frames);
  EXPECT_EQ(memcmp(out.data(), pcm.data() + 17 * 4, (frames - 17) * 4), 0);
  EXPECT_EQ(Status(b), 0u);
  EXPECT_EQ(Cursor(b), 0u);
}

TEST_F(AudioMixer, StopKeepsTheCursorAndPlayGoesOnFromIt) {
  ASSERT_EQ(SetOutput(22050, 16, 2), DS_OK);
  std::string pcm = WavTest_IndexPcm(5000, 1, 16);
  PltSoundBuffer b = Make(1, 11025, 16, pcm);
  Source src = Decode(pcm, 1, 16);
  ASSERT_EQ(PLT_SoundBufferPlay(b, 0), DS_OK);
  Render(1001);  // frame 1001 × 11025 / 22050 = 500.5: between two frames
  ASSERT_EQ(PLT_SoundBufferStop(b), DS_OK);
  EXPECT_EQ(Status(b), 0u);
  // The half frame is cut off, and a mono 16-bit frame has 2 bytes: byte 1000.
  EXPECT_EQ(Cursor(b), 500u * 2);
  std::vector<int16_t> quiet = Render16(10);
  for (int16_t s : quiet) EXPECT_EQ(s, 0);
  ASSERT_EQ(PLT_SoundBufferPlay(b, 0), DS_OK);  // from frame 500, as a new start
  std::vector<int16_t> out = Render16(200);
  for (int j = 0; j < 200; ++j) {
    // The source is cut at frame 500 and modelled from zero, since the half frame reached before
    // the stop is dropped. Had it been kept, the output would be one output frame ahead of this.
    double want = Model(std::vector<int32_t>(src.left.begin() + 500, src.left.end()), (uint64_t)j, 11025, 22050, false);
    ASSERT_LE(std::fabs(out[2 * j] - want), 1.0) << j;
  }
}

TEST_F(AudioMixer, AFormatSwitchKeepsEveryCursorAndChangesTheOutput) {
  std::string a = WavTest_IndexPcm(30000, 2, 16), c = WavTest_IndexPcm(20000, 1, 8);
  PltSoundBuffer first = Make(2, 44100, 16, a), second = Make(1, 11025, 8, c);
  PLT_SoundBufferPlay(first, DSBPLAY_LOOPING);
  PLT_SoundBufferPlay(second, DSBPLAY_LOOPING);
  Render(2205);  // 0.1 s at 22050
  uint32_t at1 = Cursor(first), at2 = Cursor(second);
  // The output still has its opening rate of 22050, so a 44100 Hz voice moves two frames for each
  // one rendered: 4410 frames of 4 bytes.
  EXPECT_EQ(at1, 4410u * 4);
  // Half the output rate gives 1102.5 frames; at one byte a frame the cursor shows 1102.
  EXPECT_EQ(at2, 1102u);
  ASSERT_EQ(SetOutput(44100, 16, 2), DS_OK);
  EXPECT_EQ(Cursor(first), at1);
  EXPECT_EQ(Cursor(second), at2);
  EXPECT_EQ(Status(first), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  std::vector<FakeSoundSegment> cap = FakeSoundCapture();
  // One segment from before the switch and one from after it; the sound rendered earlier stays in
  // the first.
  ASSERT_EQ(cap.size(), 2u);
  EXPECT_EQ(cap[0].bits, 8);
  EXPECT_EQ(cap[0].bytes.size(), 2205u * 2);
  EXPECT_EQ(cap[1].rate, 44100u);
  EXPECT_EQ(cap[1].bits, 16);
  // The first voice alone goes on from its cursor, now at the output rate.
  PLT_SoundBufferStop(second);
  std::vector<uint8_t> out = Render(100);
  EXPECT_EQ(memcmp(out.data(), a.data() + at1, 400), 0);
}

TEST_F(AudioMixer, ForcedFailuresAndFollowingTheClock) {
  FakeSoundFail(PltSoundOp::SetFormat, DSERR_OUTOFMEMORY);
  EXPECT_EQ(SetOutput(44100, 16, 2), DSERR_OUTOFMEMORY);
  EXPECT_EQ(FakeSoundCapture().back().rate, 22050u);  // the old format stays
  FakeSoundFail(PltSoundOp::SetFormat, 0);
  ASSERT_EQ(SetOutput(44100, 16, 2), DS_OK);
  FakeSoundFail(PltSoundOp::Play, DSERR_BUFFERLOST);
  PltSoundBuffer b = Make(2, 44100, 16, WavTest_IndexPcm(44100, 2, 16));
  EXPECT_EQ(PLT_SoundBufferPlay(b, 0), DSERR_BUFFERLOST);
  // A play that failed must not leave the voice running.
  EXPECT_EQ(Status(b), 0u);
  FakeSoundFail(PltSoundOp::Play, 0);
  ASSERT_EQ(PLT_SoundBufferPlay(b, 0), DS_OK);
  // Set before the output follows the clock, so that this jump renders nothing and the counts
  // below start from zero.
  FakeSetTime(5000);
  FakeSoundFollowClock(true);
  FakeAdvanceTime(250);
  // 250 ms at 44100 Hz are 11025 frames.
  EXPECT_EQ(FakeSoundCapture().back().bytes.size(), 11025u * 4);
  // Brings the total to 1010 ms, just past the 1000 ms that 44100 frames last.
  FakeAdvanceTime(760);  // the piece ends by the clock alone
  EXPECT_EQ(Status(b), 0u);
  FakeSoundFollowClock(false);
  FakeAdvanceTime(1000);
  // 1010 ms are 44541 frames; the last second adds none, because the output no longer follows the
  // clock.
  EXPECT_EQ(FakeSoundCapture().back().bytes.size(), 44541u * 4);
}

TEST(AudioOutput, WithoutAnOutputCreationFails) {
  FakeSoundAbsent(true);
  // A value other than null, so that the check below proves the failed call cleared it.
  PltSoundDevice d = reinterpret_cast<PltSoundDevice>(1);
  EXPECT_EQ(PLT_SoundCreate(&d), DSERR_NODRIVER);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(FakeSoundLiveDevices(), 0);
  FakeSoundAbsent(false);
  FakeSoundFail(PltSoundOp::Create, DSERR_ALLOCATED);
  EXPECT_EQ(PLT_SoundCreate(&d), DSERR_ALLOCATED);
  FakeSoundFail(PltSoundOp::Create, 0);
  ASSERT_EQ(PLT_SoundCreate(&d), DS_OK);
  // With a device open the output takes all 10 frames, even though no buffer plays.
  EXPECT_EQ(FakeSoundRender(10), 10u);
  PLT_SoundRelease(d);
  EXPECT_EQ(FakeSoundRender(10), 0u);  // the output closed with the last device
  EXPECT_EQ(FakeSoundLiveDevices(), 0);
}

}  // namespace
