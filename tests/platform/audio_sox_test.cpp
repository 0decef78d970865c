// A sanity check of the resampling against sox's: low sines, where the
// mixer's lack of an anti-alias filter does not matter, come out close to
// sox's conversion of the same file to the output format.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include "platform/fake/fake_sound.h"
#include "platform/plt_mmio.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/snd_fixture.h"

namespace {

// Measures how far the mixer's output lies from a reference conversion. For each case, sox makes a
// sine file and converts it to the output format; ReadPcm loads both by walking RIFF, fmt and
// data. The source goes into a sound buffer, the fake output renders as many frames as the
// reference has, and the difference is turned into a signal-to-noise ratio. ReadPcm closes the
// file on failure too, and returns false for a missing chunk or a short read.
bool ReadPcm(const char* path, WAVEFORMATEX* format, std::string* samples) {
  HMMIO f = PLT_MmioOpen(path, nullptr, MMIO_ALLOCBUF);
  if (!f) return false;
  MMCKINFO riff = {}, fmt = {}, data = {};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  bool ok = PLT_MmioDescend(f, &riff, nullptr, MMIO_FINDRIFF) == 0 &&
            PLT_MmioDescend(f, &fmt, &riff, MMIO_FINDCHUNK) == 0 &&
            PLT_MmioRead(f, reinterpret_cast<char*>(format), 16) == 16 && PLT_MmioAscend(f, &fmt, 0) == 0 &&
            PLT_MmioDescend(f, &data, &riff, MMIO_FINDCHUNK) == 0;
  if (ok) {
    // The read filled 16 bytes, which stop short of cbSize, so it is set here.
    format->cbSize = 0;
    samples->resize(data.cksize);
    ok = PLT_MmioRead(f, samples->data(), (int32_t)data.cksize) == (int32_t)data.cksize;
  }
  PLT_MmioClose(f, 0);
  return ok;
}

// The ratio is in decibels: 40 allows noise power of one ten-thousandth of the signal's, 60 one
// millionth.
struct Case {
  const char* name;
  const char* source;  // sox format options of the source file
  const char* synth;   // and the sine it holds
  uint32_t outRate;
  double minSnr;
};

class AudioMixerSox : public FilTempDirTest, public testing::WithParamInterface<Case> {};

TEST_P(AudioMixerSox, ALowSineComesOutCloseToSoxsConversion) {
  if (std::system("command -v sox >/dev/null") != 0) GTEST_SKIP() << "sox is missing";
  const Case& c = GetParam();
  ASSERT_EQ(std::system((std::string("sox -n ") + c.source + " in.wav " + c.synth + " 2>/dev/null").c_str()), 0);
  ASSERT_EQ(std::system(("sox in.wav -r " + std::to_string(c.outRate) + " -c 2 -b 16 ref.wav 2>/dev/null").c_str()), 0);
  WAVEFORMATEX inFmt, refFmt;
  std::string in, ref;
  ASSERT_TRUE(ReadPcm("in.wav", &inFmt, &in));
  ASSERT_TRUE(ReadPcm("ref.wav", &refFmt, &ref));

  PltSoundDevice device = nullptr;
  ASSERT_EQ(PLT_SoundCreate(&device), DS_OK);
  // Under DirectSound's rules the primary buffer's format can be set from priority level up, so
  // this comes before SetFormat.
  PLT_SoundSetCooperativeLevel(device, nullptr, DSSCL_PRIORITY);
  DSBUFFERDESC pd = {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
  PltSoundBuffer primary = nullptr, b = nullptr;
  ASSERT_EQ(PLT_SoundCreateBuffer(device, &pd, &primary), DS_OK);
  WAVEFORMATEX out = SndTest_Pcm(2, c.outRate, 16);
  ASSERT_EQ(PLT_SoundBufferSetFormat(primary, &out), DS_OK);
  DSBUFFERDESC bd = {sizeof(DSBUFFERDESC), kSndTestCaps, (uint32_t)in.size(), 0, &inFmt, {}};
  ASSERT_EQ(PLT_SoundCreateBuffer(device, &bd, &b), DS_OK);
  void *p1, *p2;
  uint32_t n1, n2;
  ASSERT_EQ(PLT_SoundBufferLock(b, 0, (uint32_t)in.size(), &p1, &n1, &p2, &n2, 0), DS_OK);
  // The lock starts at 0 and spans the whole buffer, so nothing wraps and the first part holds all
  // the samples.
  memcpy(p1, in.data(), n1);
  PLT_SoundBufferUnlock(b, p1, n1, p2, n2);
  PLT_SoundBufferPlay(b, 0);
  // A reference frame is two 16-bit samples, 4 bytes.
  uint32_t frames = (uint32_t)(ref.size() / 4);
  ASSERT_EQ(FakeSoundRender(frames), frames);
  const std::vector<uint8_t> got = FakeSoundCapture().back().bytes;
  ASSERT_EQ(got.size(), ref.size());
  // The middle of the piece, away from sox's filter edges.
  double signal = 0, noise = 0;
  const int16_t* r = reinterpret_cast<const int16_t*>(ref.data());
  std::vector<int16_t> g(got.size() / 2);
  memcpy(g.data(), got.data(), g.size() * 2);
  // Skips the first and last tenth. One second at 44100 Hz gives 88200 samples over both channels,
  // of which 8820 to 79379 are compared.
  for (size_t i = g.size() / 10; i < g.size() * 9 / 10; ++i) {
    signal += (double)r[i] * r[i];
    noise += ((double)g[i] - r[i]) * ((double)g[i] - r[i]);
  }
  // The floor of 1 keeps an exact match from dividing by zero.
  double snr = 10 * std::log10(signal / std::max(noise, 1.0));
  EXPECT_GE(snr, c.minSnr);
  RecordProperty("snr_db", std::to_string(snr));
  PLT_SoundRelease(device);
}

// Up440 raises the rate fourfold and spreads mono to stereo. Down5000 halves the rate, with its
// sine still below the new limit of 11025 Hz.
INSTANTIATE_TEST_SUITE_P(Sines, AudioMixerSox,
                         testing::Values(Case{"Up440", "-r 11025 -c 1 -b 16", "synth 1 sine 440 vol 0.5", 44100, 40},
                                         Case{"Down5000", "-r 44100 -c 2 -b 16", "synth 1 sine 5000 vol 0.5", 22050, 60}),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
