// The device: start-up and its refusals, the output formats, volumes and
// the buffer operations without a device.
#include <cmath>
#include "tests/sound/sound_fixture.h"

namespace {

// The fixture's SetUp makes a folder and a window but starts no device, and this test doesn't call
// SND_Init either, so each call below meets the sound module with no device behind it. A zero
// alone could hide a message box, so the box count is compared before and after.
TEST_F(SoundTest, WithoutADeviceEveryOperationReturnsZeroAndShowsNothing) {
  size_t boxes = FakeBoxes().size();
  EXPECT_EQ(SND_SetPrimaryFormat(2, 44100, 16), 0);
  EXPECT_EQ(SND_LoadWaveBuffer("a.wav", nullptr), nullptr);
  EXPECT_EQ(SND_CreateBuffer(nullptr, 64, SND_BUFFER_FLAGS, nullptr), nullptr);
  EXPECT_EQ(SND_BufferPlay(nullptr, 0), 0);
  EXPECT_EQ(SND_BufferIsPlaying(nullptr), 0);
  EXPECT_EQ(SND_SlotPlay(0, "a.wav", 0, 255), 0);
  EXPECT_EQ(SND_SlotSetVolume(0, 10), 0);
  EXPECT_EQ(SND_PlayOneShot("a.wav", 0, 255), 0);
  EXPECT_EQ(SND_StreamOpen("ueb/a.ueb"), 0);
  EXPECT_EQ(SND_StreamPlay(1), 0);
  EXPECT_EQ(SND_StreamStop(), 0);
  EXPECT_EQ(SND_StreamIsPlaying(), 0);
  SND_StopAll();
  EXPECT_EQ(FakeBoxes().size(), boxes);
}

// One way for start-up to fail. With absent set there is no output at all; otherwise op is made to
// fail with DSERR_GENERIC. The box field holds the exact text expected.
struct Refusal {
  const char* name;
  FakeSoundOp op;
  bool absent;
  const char* box;
};

class SoundStartRefusal : public SoundTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SoundStartRefusal, ShowsItsBoxReleasesEverythingAndThenStaysSilent) {
  const Refusal& r = GetParam();
  if (r.absent) FakeSoundAbsent(true);
  else FakeSoundFail(r.op, DSERR_GENERIC);
  size_t boxes = FakeBoxes().size();
  EXPECT_EQ(SND_Init(window_), 0);
  ASSERT_EQ(FakeBoxes().size(), boxes + 1);
  EXPECT_EQ(FakeBoxes().back().text, r.box);
  EXPECT_EQ(FakeBoxes().back().caption, "警告");
  // The later the failing step, the more there is to undo: in the Primary row the device has
  // already been created, so the live counts show whether it was given back.
  EXPECT_EQ(g_DirectSound, nullptr);
  EXPECT_EQ(g_PrimaryBuffer, nullptr);
  EXPECT_EQ(FakeSoundLiveBuffers(), 0);
  EXPECT_EQ(FakeSoundLiveDevices(), 0);
  // The cause of the failure is lifted before sounds are tried. The zeros below therefore come
  // from the module having no device and not from a failure that is still switched on.
  FakeSoundAbsent(false);
  FakeSoundFail(r.op, 0);
  // The file really exists, so a missing file can't be the reason for the refused plays.
  FilTest_Write("ueb/a.wav", WavTest_PcmFile(2, 44100, 16, WavTest_IndexPcm(100, 2, 16)));
  EXPECT_EQ(SND_SetPrimaryFormat(2, 44100, 16), 0);
  EXPECT_EQ(SND_PlayOneShot("a.wav", 0, 255), 0);
  EXPECT_EQ(SND_SlotPlay(3, "a.wav", 0, 255), 0);
  EXPECT_EQ(FakeBoxes().size(), boxes + 1);
  EXPECT_EQ(FakeSoundLiveBuffers(), 0);
}

// NoOutput and Create expect the same text, so the box doesn't tell these two cases apart. The
// last argument turns the name field into the test's suffix, so names must stay unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Steps, SoundStartRefusal,
    ::testing::Values(Refusal{"NoOutput", FakeSoundOp::Create, true, "DirectSoundの初期化に失敗しました。"},
                      Refusal{"Create", FakeSoundOp::Create, false, "DirectSoundの初期化に失敗しました。"},
                      Refusal{"Level", FakeSoundOp::CooperativeLevel, false,
                              "DirectSoundの優先レベルの設定に失敗しました。"},
                      Refusal{"Primary", FakeSoundOp::CreatePrimary, false,
                              "DirectSoundのPRIMARYBUFFERの生成に失敗しました。"}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

// No format is set here, so the record must have been filled by SND_Init itself. TearDown calls
// SND_Shutdown once more, which is why repeated calls have to be harmless.
TEST_F(SoundTest, StartUpReadsTheOutputFormatAndShutdownTwiceIsHarmless) {
  ASSERT_EQ(SND_Init(window_), 1);
  EXPECT_EQ(g_PrimaryFormat.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(g_PrimaryFormat.nSamplesPerSec, 22050u);
  EXPECT_EQ(g_PrimaryFormat.wBitsPerSample, 8);
  EXPECT_EQ(g_PrimaryFormat.nChannels, 2);
  EXPECT_EQ(g_SoundWindow, window_);
  EXPECT_EQ(FakeSoundLiveDevices(), 1);
  SND_Shutdown();
  SND_Shutdown();
  EXPECT_EQ(FakeSoundLiveDevices(), 0);
  EXPECT_EQ(FakeSoundLiveBuffers(), 0);
}

TEST_F(SoundTest, TheSixMenuFormatsReachTheOutputAndTheRecord) {
  ASSERT_EQ(SND_Init(window_), 1);
  const int rates[6] = {44100, 22050, 11025, 44100, 22050, 11025};
  const int bits[6] = {16, 16, 16, 8, 8, 8};
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    // Success is 0 here, unlike the 1 that SND_Init returns, and a call without a device also
    // gives 0. The return value is thus weak evidence, and the rendered segment below is what
    // proves the switch.
    ASSERT_EQ(SND_SetPrimaryFormat(2, rates[i], bits[i]), 0);
    FakeSoundRender(10);
    const FakeSoundSegment seg = FakeSoundCapture().back();
    EXPECT_EQ(seg.rate, (uint32_t)rates[i]);
    EXPECT_EQ(seg.bits, bits[i]);
    EXPECT_EQ(seg.channels, 2);
    // The exact size shows that the new format began a segment of its own: ten stereo frames are
    // 40 bytes at 16 bits and 20 bytes at 8 bits.
    EXPECT_EQ(seg.bytes.size(), 10u * 2 * bits[i] / 8);
    EXPECT_EQ(g_PrimaryFormat.nSamplesPerSec, (uint32_t)rates[i]);
    EXPECT_EQ(g_PrimaryFormat.wBitsPerSample, bits[i]);
    // For 44100 Hz at 16 bits the block is 16 / 8 * 2 = 4 bytes and the byte rate 4 * 44100 =
    // 176400.
    EXPECT_EQ(g_PrimaryFormat.nBlockAlign, bits[i] / 8 * 2);
    EXPECT_EQ(g_PrimaryFormat.nAvgBytesPerSec, (uint32_t)(bits[i] / 8 * 2 * rates[i]));
    EXPECT_EQ(g_PrimaryFormat.cbSize, 0);
  }
}

struct FormatFailure {
  HRESULT code;
  const char* box;  // null: none
};

TEST_F(SoundTest, FormatFailuresNameTheSixKnownCodesAndKeepTheOutput) {
  // The starting format differs from the requested 11025 Hz, 8-bit one in both rate and depth, so
  // the render below can tell which of the two is in force.
  Start(2, 22050, 16);
  const FormatFailure table[] = {
      {DSERR_UNSUPPORTED, "DSERR_UNSUPPORTED"},     {DSERR_OUTOFMEMORY, "DSERR_OUTOFMEMORY"},
      {DSERR_INVALIDPARAM, "DSERR_INVALIDPARAM"},   {DSERR_INVALIDCALL, "DSERR_INVALIDCALL"},
      {DSERR_PRIOLEVELNEEDED, "DSERR_PRIOLEVELNEEDED"}, {DSERR_BADFORMAT, "DSERR_BADFORMAT"},
      {DSERR_GENERIC, nullptr},                     {DSERR_NODRIVER, nullptr},
      {DSERR_ALLOCATED, nullptr},
  };
  for (const FormatFailure& f : table) {
    SCOPED_TRACE(f.code);
    FakeSoundFail(FakeSoundOp::SetFormat, f.code);
    size_t boxes = FakeBoxes().size();
    // The device's own error code comes back unchanged, whether or not it has a box.
    EXPECT_EQ(SND_SetPrimaryFormat(2, 11025, 8), f.code);
    if (f.box) {
      ASSERT_EQ(FakeBoxes().size(), boxes + 1);
      EXPECT_EQ(FakeBoxes().back().text, f.box);
    } else {
      EXPECT_EQ(FakeBoxes().size(), boxes);
    }
    FakeSoundRender(4);
    EXPECT_EQ(FakeSoundCapture().back().rate, 22050u);
    EXPECT_EQ(FakeSoundCapture().back().bits, 16);
    // After a failure the record holds the requested format while the output keeps the former one,
    // so g_PrimaryFormat tells what was last asked for, not what is heard.
    EXPECT_EQ(g_PrimaryFormat.nSamplesPerSec, 11025u);
    EXPECT_EQ(g_PrimaryFormat.wBitsPerSample, 8);
  }
  FakeSoundFail(FakeSoundOp::SetFormat, 0);
}

// 2000 × log10(v / 255) in hundredths of a decibel, truncated toward zero.
TEST_F(SoundTest, AllVolumesFollowTheDecibelRuleAndOutsideValuesAreClamped) {
  Start();
  // The derived fields must agree with the others: 2 channels * 16 / 8 = 4 bytes a frame, and 4 *
  // 44100 = 176400 bytes a second.
  const WAVEFORMATEX f = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  PltSoundBuffer b = SND_CreateBuffer(nullptr, 400, SND_BUFFER_FLAGS, &f);
  ASSERT_NE(b, nullptr);
  for (int v = 0; v < 256; v++) {
    ASSERT_EQ(SND_BufferSetVolume(b, v), 1);
    // Zero needs its own case because its logarithm is minus infinity. For 128 the formula gives
    // about -598.7, which truncates to -598, where rounding would give -599.
    int32_t want = v == 0 ? -10000 : (int32_t)std::trunc(2000.0 * std::log10(v / 255.0));
    EXPECT_NEAR(SoundTest_Volume(b), want, v == 0 ? 0 : 1) << v;
  }
  // These literals check the rule without repeating its formula, must match exactly, and add
  // inputs below 0 and above 255.
  const std::pair<int, int32_t> fixed[] = {{255, 0}, {200, -211}, {128, -598}, {64, -1200}, {1, -4813},
                                           {0, -10000}, {300, 0}, {-5, -10000}, {1 << 30, 0}};
  for (auto [v, db] : fixed) {
    SND_BufferSetVolume(b, v);
    EXPECT_EQ(SoundTest_Volume(b), db) << v;
  }
  // The buffer belongs to the test, and TearDown expects no live buffer.
  SND_BufferRelease(b);
}

TEST_F(SoundTest, ASecondStartUpKeepsTheStreamVolume) {
  ASSERT_EQ(SND_Init(window_), 1);
  // No stream is open yet, so the value can only be remembered, and it has to outlive the shutdown
  // that follows.
  SND_StreamSetVolume(77);
  SND_Shutdown();
  ASSERT_EQ(SND_Init(window_), 1);
  FilTest_Write("ueb/short.ueb", WavTest_PcmFile(2, 22050, 16, WavTest_IndexPcm(22050, 2, 16)));
  ASSERT_EQ(SND_StreamOpen("ueb/short.ueb"), 1);
  // The whole-file open applies the remembered volume.
  EXPECT_EQ(SoundTest_StreamVolume(), (int32_t)std::trunc(2000.0 * std::log10(77 / 255.0)));
}

}  // namespace
