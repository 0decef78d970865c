// The mixer under concurrent use: two threads work their own buffers
// (create, fill, notifications, play, controls, stop, release) while a
// third renders and the main thread switches the output format.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>
#include "platform/fake/fake_sound.h"
#include "platform/plt_sound.h"
#include "tests/support/snd_fixture.h"
#include "tests/support/wav_writer.h"

namespace {

using AudioMixerThreads = SndDeviceTest;

// Stresses the sound calls from several threads at once. Two workers make 150 passes apiece over
// buffers of their own on one device, while a renderer pulls output and the main thread changes
// its format. Refused creates and locks are counted in a shared atomic that the test reads after
// the joins. It then releases the device and expects no live buffers.
void Worker(PltSoundDevice device, int seed, std::atomic<int>* failures) {
  PltEvent ev = PLT_CreateEvent(0, 0);
  for (int i = 0; i < 150; ++i) {
    // The seeds put the workers out of step: at pass 0, seed 1 gives stereo at 9000 Hz and seed 2
    // mono at 10000 Hz.
    uint16_t channels = (uint16_t)(1 + (i + seed) % 2), bits = (i % 3) ? 16 : 8;
    WAVEFORMATEX f = SndTest_Pcm(channels, 8000 + 1000 * (uint32_t)((i * 7 + seed) % 40), bits);
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), kSndTestCaps, 4000 + 4u * (uint32_t)i, 0, &f, {}};
    PltSoundBuffer b = nullptr;
    if (PLT_SoundCreateBuffer(device, &desc, &b) != DS_OK) {
      ++*failures;
      continue;
    }
    void *p1, *p2;
    uint32_t n1, n2;
    // Starting 100 bytes in and asking for the whole size makes the lock wrap: at pass 0, 3900
    // bytes come first, then 100 from the start.
    if (PLT_SoundBufferLock(b, 100, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0) == DS_OK) {
      memset(p1, 0x40 + i, n1);
      if (p2) memset(p2, 0x20, n2);
      PLT_SoundBufferUnlock(b, p1, n1, p2, n2);
    } else {
      ++*failures;
    }
    DSBPOSITIONNOTIFY pos[] = {{desc.dwBufferBytes / 2, ev}, {DSBPN_OFFSETSTOP, ev}};
    PLT_SoundBufferSetNotificationPositions(b, 2, pos);
    PLT_SoundBufferPlay(b, i % 2 ? (uint32_t)DSBPLAY_LOOPING : 0u);
    for (int k = 0; k < 10; ++k) {
      PLT_SoundBufferSetVolume(b, -k * 500);
      PLT_SoundBufferSetPan(b, (k - 5) * 2000);
      PLT_SoundBufferSetFrequency(b, 11025 + 1000u * (uint32_t)k);
      uint32_t status, play, write;
      PLT_SoundBufferGetStatus(b, &status);
      PLT_SoundBufferGetCurrentPosition(b, &play, &write);
      if (k == 5) PLT_SoundBufferSetCurrentPosition(b, 0);
      PLT_WaitEvent(ev, 0);
    }
    PLT_SoundBufferStop(b);
    if (i % 4) PLT_SoundBufferRelease(b);  // the rest go with the device
  }
  PLT_CloseEvent(ev);
}

TEST_F(AudioMixerThreads, BufferCallsFromTwoThreadsWhileAThirdRenders) {
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::atomic<uint64_t> rendered{0};
  std::thread renderer([&] {
    while (!stop) rendered += FakeSoundRender(300);
  });
  std::thread a(Worker, device_, 1, &failures), b(Worker, device_, 2, &failures);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(SetOutput(i % 2 ? 44100 : 22050, i % 3 ? 16 : 8, 2), DS_OK);
  // The workers are joined before the renderer is told to stop, so rendering goes on beside their
  // last calls.
  a.join();
  b.join();
  stop = true;
  renderer.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_GT(rendered.load(), 0u);
  // Passes divisible by 4 left their buffers unreleased, 38 per worker, so this release has 76 to
  // free.
  PLT_SoundRelease(device_);
  device_ = nullptr;
  EXPECT_EQ(FakeSoundLiveBuffers(), 0);
}

}  // namespace
