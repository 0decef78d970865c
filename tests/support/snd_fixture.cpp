/*
 * Sets up a sound device with a primary buffer for each test, fills secondary buffers with given
 * bytes and cuts out of the fake output's capture what one render added. SetOutput works through
 * the primary buffer made in SetUp, and Make relies on the same device.
 */
#include "tests/support/snd_fixture.h"
#include <cstring>

WAVEFORMATEX SndTest_Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  // Bytes per frame: 2 channels of 16 bits give 4, so 22050 Hz makes 88200 bytes a second.
  uint16_t align = (uint16_t)(channels * bits / 8);
  return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

void SndDeviceTest::SetUp() {
  ASSERT_EQ(PLT_SoundCreate(&device_), DS_OK);
  ASSERT_EQ(PLT_SoundSetCooperativeLevel(device_, nullptr, DSSCL_PRIORITY), DS_OK);
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCSOFTWARE;
  ASSERT_EQ(PLT_SoundCreateBuffer(device_, &desc, &primary_), DS_OK);
}

void SndDeviceTest::TearDown() {
  // The device is null when its creation failed. Buffers are not released one by one; the live
  // count must be 0 once the device is gone.
  if (device_) PLT_SoundRelease(device_);
  EXPECT_EQ(FakeSoundLiveBuffers(), 0);
}

HRESULT SndDeviceTest::SetOutput(uint32_t rate, uint16_t bits, uint16_t channels) {
  WAVEFORMATEX f = SndTest_Pcm(channels, rate, bits);
  return PLT_SoundBufferSetFormat(primary_, &f);
}

PltSoundBuffer SndDeviceTest::Make(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples,
                                   uint32_t size) {
  WAVEFORMATEX f = SndTest_Pcm(channels, rate, bits);
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = kSndTestCaps;
  desc.dwBufferBytes = size ? size : (uint32_t)samples.size();
  desc.lpwfxFormat = &f;
  PltSoundBuffer b = nullptr;
  EXPECT_EQ(PLT_SoundCreateBuffer(device_, &desc, &b), DS_OK);
  if (!b) return nullptr;
  void *p1, *p2;
  uint32_t n1, n2;
  EXPECT_EQ(PLT_SoundBufferLock(b, 0, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0), DS_OK);
  // Bounded by both lengths; when size exceeds the samples, the rest of the buffer is not written
  // here.
  memcpy(p1, samples.data(), std::min<size_t>(n1, samples.size()));
  PLT_SoundBufferUnlock(b, p1, n1, p2, n2);
  return b;
}

std::vector<uint8_t> SndDeviceTest::Render(uint32_t frames) {
  // This offset is applied to the last segment after rendering, so a segment must exist and still
  // be the last one then.
  size_t before = FakeSoundCapture().back().bytes.size();
  EXPECT_EQ(FakeSoundRender(frames), frames);
  std::vector<FakeSoundSegment> cap = FakeSoundCapture();
  return std::vector<uint8_t>(cap.back().bytes.begin() + (long)before, cap.back().bytes.end());
}

std::vector<int16_t> SndDeviceTest::Render16(uint32_t frames) {
  std::vector<uint8_t> b = Render(frames);
  std::vector<int16_t> s(b.size() / 2);
  memcpy(s.data(), b.data(), s.size() * 2);
  return s;
}
