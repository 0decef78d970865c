/*
 * Writes WAV tracks whose samples follow a formula of track, frame and side, and reads back what
 * the fake output captured, so that a test can compare the two sample for sample. Pull drives the
 * output, then Captured or Heard turns the last captured segment into samples. A test that needs
 * another output rate calls OutputAt before the engine opens its own device; TearDown shuts the
 * engine down before it releases those objects.
 */
#include "tests/bgmlink/bgm_cd_fixture.h"
#include <cmath>
#include <cstdio>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_fade.h"
#include "bgmlink/bgm_forward.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_sound.h"
#include "tests/bgmlink/bgm_fixture.h"

namespace {
// The cast to unsigned before the shift gives the plain high byte of a negative value: -2 becomes
// FE FF.
std::string Le16(int16_t v) { return std::string{(char)(v & 0xFF), (char)((uint16_t)v >> 8)}; }
std::string PcmFile(int channels, uint32_t rate, const std::string& pcm) {
  return BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, channels, rate, 16)}, {"data", pcm}});
}
}  // namespace

// Left lies in 4000 to 30998 and right in -32749 to -1, so no sample is 0 and Heard can take zeros
// for silence. Track 2 starts at 12000 on the left.
int16_t CdTest_Sample(int track, uint32_t frame, int side) {
  if (side == 0) return (int16_t)((track % 7 + 1) * 4000 + (int)(frame % 2999));
  return (int16_t)(-1 - (int)(frame % 32749));
}

std::vector<int16_t> CdTest_Samples(int track, uint32_t first, uint32_t count, int channels) {
  std::vector<int16_t> s;
  s.reserve((size_t)count * channels);
  for (uint32_t f = first; f < first + count; ++f)
    for (int c = 0; c < channels; ++c) s.push_back(CdTest_Sample(track, f, c));
  return s;
}

void CdTest_WriteTrack(int track, uint32_t ms, uint32_t rate, int channels) {
  // The product needs 64 bits: 100000 ms at 44100 Hz is 4410000000, over the 32-bit range. Part
  // frames are dropped.
  const uint32_t frames = (uint32_t)((uint64_t)ms * rate / 1000);
  std::string pcm;
  pcm.reserve((size_t)frames * channels * 2);
  for (uint32_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) pcm += Le16(CdTest_Sample(track, f, c));
  char name[64];
  snprintf(name, sizeof name, "music/Track%02d.wav", track);
  FilTest_Write(name, PcmFile(channels, rate, pcm));
}

void CdTest_WriteSines(const std::string& path, uint32_t ms, uint32_t rate, const std::vector<double>& hz) {
  const uint32_t frames = (uint32_t)((uint64_t)ms * rate / 1000);
  std::string pcm;
  for (uint32_t f = 0; f < frames; ++f) {
    for (int c = 0; c < 2; ++c) {
      double v = 0;
      // The right side runs a quarter frame further ahead for each later sine, the first being
      // equal on both sides. Up to four sines stay within 16 bits (4 × 8000 = 32000).
      for (size_t i = 0; i < hz.size(); ++i) v += 8000.0 * std::sin(2 * M_PI * hz[i] * (f + 0.25 * c * i) / rate);
      pcm += Le16((int16_t)std::lround(v));
    }
  }
  FilTest_Write(path, PcmFile(2, rate, pcm));
}

void CdDisc::SetUp() {
  FilTempDirTest::SetUp();
  FakeAudioSetPeriod(10000);  // 1 ms: the render thread wakes often
  YukimoriSetBgmFade(16);
  ASSERT_EQ(LoadSystemLibraryW(u"winmm"), 1);
}

void CdDisc::TearDown() {
  AudioEngine::Shutdown();
  if (primary_) PLT_SoundBufferRelease((PltSoundBuffer)primary_);
  if (device_) PLT_SoundRelease((PltSoundDevice)device_);
  FilTempDirTest::TearDown();
}

void CdDisc::Pull(uint32_t frames) {
  while (frames > 0) {
    const uint32_t n = frames < 4410 ? frames : 4410;
    if (FakeSoundRender(n) == 0) return;
    frames -= n;
  }
}

std::vector<int16_t> CdDisc::Captured() {
  std::vector<int16_t> s;
  auto cap = FakeSoundCapture();
  if (cap.empty()) return s;
  const auto& b = cap.back().bytes;
  s.resize(b.size() / 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = (int16_t)(b[2 * i] | (b[2 * i + 1] << 8));
  return s;
}

std::vector<int16_t> CdDisc::Heard() {
  std::vector<int16_t> s = Captured();
  size_t first = 0;
  while (first < s.size() && s[first] == 0) ++first;
  // Steps back to the start of the frame when its left sample was 0, so that left and right are
  // not swapped: index 5 becomes 4.
  first -= first % 2;
  return std::vector<int16_t>(s.begin() + (long)first, s.end());
}

void CdDisc::OutputAt(uint32_t rate) {
  PltSoundDevice dev = nullptr;
  ASSERT_EQ(PLT_SoundCreate(&dev), DS_OK);
  // Kept at once, so that TearDown releases the device even when a later assertion leaves this
  // method.
  device_ = dev;
  ASSERT_EQ(PLT_SoundSetCooperativeLevel(dev, nullptr, DSSCL_PRIORITY), DS_OK);
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  PltSoundBuffer primary = nullptr;
  ASSERT_EQ(PLT_SoundCreateBuffer(dev, &desc, &primary), DS_OK);
  primary_ = primary;
  WAVEFORMATEX f = {WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
  ASSERT_EQ(PLT_SoundBufferSetFormat(primary, &f), DS_OK);
}
