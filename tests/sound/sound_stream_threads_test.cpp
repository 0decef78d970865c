// The stream's thread against a render thread: every main-thread operation
// ends the refill thread before it touches the ring.
#include <atomic>
#include <thread>
#include "game/sound/snd_stream.h"
#include "tests/sound/sound_fixture.h"

namespace {

class SoundStreamThreads : public SoundTest {};

TEST_F(SoundStreamThreads, ThousandCyclesWhileTheFakeRendersOnItsOwnThread) {
  Start(1, 22050, 8);
  // A small rate keeps the ring small: 8 blocks of 100 bytes.
  FilTest_Write("ueb/a.ueb", WavTest_PcmFile(1, 100, 8, WavTest_IndexPcm(5000, 1, 8)));
  std::atomic<bool> stop{false};
  std::thread renderer([&] {
    while (!stop.load()) FakeSoundRender(50);
  });
  for (int i = 0; i < 1000; i++) {
    ASSERT_EQ(SND_StreamOpen("ueb/a.ueb"), 1);
    ASSERT_EQ(SND_StreamPlay(i & 1), 1);
    ASSERT_EQ(SND_StreamPlay(1), 1);
    ASSERT_EQ(SND_StreamStop(), 1);
    SND_StreamRelease();
    SND_StreamClose();
  }
  stop = true;
  renderer.join();
  EXPECT_EQ(g_SoundStream.thread, nullptr);
  EXPECT_EQ(FakeSoundLiveBuffers(), 1);
}

}  // namespace
