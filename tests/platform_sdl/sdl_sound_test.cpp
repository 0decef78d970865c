// The SDL sound output on SDL's disk driver: the output is set to the
// format of a file that sox made, the file plays in one buffer, and the
// file SDL wrote holds its samples exactly after the leading silence.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>
#include "platform/plt_mmio.h"
#include "platform/plt_sound.h"
#include "platform/plt_thread.h"

namespace {

// The format and samples of a wave file, read with the RIFF routines.
bool ReadWave(const std::string& path, WAVEFORMATEX* format, std::string* samples) {
  HMMIO f = PLT_MmioOpen(path.c_str(), nullptr, MMIO_ALLOCBUF);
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
    format->cbSize = 0;
    samples->resize(data.cksize);
    ok = PLT_MmioRead(f, samples->data(), (int32_t)data.cksize) == (int32_t)data.cksize;
  }
  PLT_MmioClose(f, 0);
  return ok;
}

struct Case {
  const char* sox;  // format options of the file
  uint32_t rate;
  uint16_t bits, channels;
};

// Plays a sox-made file of the case's format through the disk driver and
// checks what the driver wrote.
void PlayThroughTheDiskDriver(const Case& c) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is missing";
  char tmpl[] = "/tmp/sdlsound-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  std::string cmd = std::string("sox -n ") + c.sox + " in.wav synth 0.25 sine 440 sine 1234 vol 0.7 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  WAVEFORMATEX format;
  std::string samples;
  ASSERT_TRUE(ReadWave("in.wav", &format, &samples));
  ASSERT_EQ(format.nSamplesPerSec, c.rate);
  ASSERT_EQ(format.wBitsPerSample, c.bits);
  ASSERT_EQ(format.nChannels, c.channels);

  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir + "/out.raw").c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  PltSoundDevice device = nullptr;
  ASSERT_EQ(PLT_SoundCreate(&device), DS_OK);
  ASSERT_EQ(PLT_SoundSetCooperativeLevel(device, nullptr, DSSCL_PRIORITY), DS_OK);
  DSBUFFERDESC pdesc = {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCSOFTWARE, 0, 0, nullptr, {}};
  PltSoundBuffer primary = nullptr, buffer = nullptr;
  ASSERT_EQ(PLT_SoundCreateBuffer(device, &pdesc, &primary), DS_OK);
  ASSERT_EQ(PLT_SoundBufferSetFormat(primary, &format), DS_OK);  // reopens: the file starts again
  DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), 0x181E8, (uint32_t)samples.size(), 0, &format, {}};
  ASSERT_EQ(PLT_SoundCreateBuffer(device, &desc, &buffer), DS_OK);
  void *p1, *p2;
  uint32_t n1, n2;
  ASSERT_EQ(PLT_SoundBufferLock(buffer, 0, (uint32_t)samples.size(), &p1, &n1, &p2, &n2, 0), DS_OK);
  memcpy(p1, samples.data(), n1);
  PLT_SoundBufferUnlock(buffer, p1, n1, p2, n2);
  ASSERT_EQ(PLT_SoundBufferPlay(buffer, 0), DS_OK);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  uint32_t status = 1;
  while (status != 0 && std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(PLT_SoundBufferGetStatus(buffer, &status), DS_OK);
    if (status) PLT_Sleep(5);
  }
  ASSERT_EQ(status, 0u) << "the buffer did not end";
  PLT_SoundRelease(device);  // closes the device: everything rendered is written

  std::ifstream in(dir + "/out.raw", std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t frame = format.nBlockAlign;
  const char silence = c.bits == 8 ? (char)0x80 : 0;
  auto firstSound = [&](const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] != silence) return i / frame;
    return s.size() / frame;
  };
  size_t lead = firstSound(samples), at = firstSound(out);
  ASSERT_LT(lead, samples.size() / frame);
  ASSERT_GE(at, lead);
  size_t start = (at - lead) * frame;
  ASSERT_GE(out.size(), start + samples.size());
  EXPECT_TRUE(out.compare(start, samples.size(), samples) == 0);
  for (size_t i = 0; i < start; ++i) ASSERT_EQ(out[i], silence) << i;
  for (size_t i = start + samples.size(); i < out.size(); ++i) ASSERT_EQ(out[i], silence) << i;
  ASSERT_EQ(chdir("/"), 0);
  std::system(("rm -rf " + dir).c_str());
}

// One format per test: SDL's audio starts once per process.
TEST(SdlSound, TheDiskDriverWritesA22050Stereo16BitFileExactlyAfterTheLeadingSilence) {
  PlayThroughTheDiskDriver(Case{"-r 22050 -c 2 -b 16", 22050, 16, 2});
}

TEST(SdlSound, TheDiskDriverWritesA11025Mono8BitFileExactlyAfterTheLeadingSilence) {
  PlayThroughTheDiskDriver(Case{"-r 11025 -c 1 -b 8", 11025, 8, 1});
}

TEST(SdlSound, TheDiskDriverWritesA44100Stereo8BitFileExactlyAfterTheLeadingSilence) {
  PlayThroughTheDiskDriver(Case{"-r 44100 -c 2 -b 8", 44100, 8, 2});
}

TEST(SdlSound, WithoutADriverCreationFails) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  PltSoundDevice device = nullptr;
  EXPECT_EQ(PLT_SoundCreate(&device), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
}

}  // namespace
