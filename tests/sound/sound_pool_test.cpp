// Numbered slots, the one-shot pool and the whole reset.
#include "bgmlink/bgm_time.h"
#include "tests/sound/sound_fixture.h"

namespace {

// The base SetUp has to run first, since it prepares the folder the files go into. Once Start is
// done, one buffer is alive, the primary one, and the live counts in the tests build on that.
class SoundPool : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // 1000 frames at 44100: about 23 ms of sound.
    FilTest_Write("ueb/a.wav", WavTest_PcmFile(2, 44100, 16, WavTest_IndexPcm(1000, 2, 16)));
    FilTest_Write("ueb/b.wav", WavTest_PcmFile(2, 44100, 16, WavTest_IndexPcm(2000, 2, 16)));
    Start();
  }
  // Counts the entries that hold a buffer, whether or not it is still playing, with entry 0
  // included.
  int Occupied() {
    int n = 0;
    for (PltSoundBuffer b : g_OneShotBuffers) n += b != nullptr;
    return n;
  }
};

TEST_F(SoundPool, SlotNumbersOutsideTheRangeTouchNothing) {
  // 16 is the first number past the last slot, 15, and -1 the last one before slot 0.
  for (int slot : {-1, 16, 1000}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(SND_SlotPlay(slot, "a.wav", 1, 255), 0);
    EXPECT_EQ(SND_SlotLoad(slot, "a.wav"), 0);
    EXPECT_EQ(SND_SlotStop(slot), 0);
    EXPECT_EQ(SND_SlotSetVolume(slot, 10), 0);
    EXPECT_EQ(SND_SlotSetPan(slot, 10), 0);
    EXPECT_EQ(SND_SlotExists(slot), 0);
    EXPECT_EQ(SND_SlotIsPlaying(slot), 0);
    EXPECT_EQ(SND_SlotIsLooping(slot), 0);
    EXPECT_EQ(SND_SlotStartTime(slot), 0u);
    SND_SlotFree(slot);
  }
  EXPECT_EQ(FakeSoundLiveBuffers(), 1);  // the primary buffer only
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SoundPool, ASlotPlaysRecordsAndClampsItsVolume) {
  // The clock leaves the 1000 set by the fixture, so a start time that was never recorded would
  // show.
  FakeSetTime(5000);
  ASSERT_EQ(SND_SlotPlay(3, "a.wav", 1, 200), 1);
  EXPECT_EQ(SND_SlotIsPlaying(3), 1);
  EXPECT_EQ(SND_SlotIsLooping(3), 1);
  EXPECT_EQ(SND_SlotStartTime(3), timeGetTime());
  EXPECT_EQ(SoundTest_Volume(g_SlotBuffers[3]), -211);
  // Each row gives the value passed in, the value kept in the slot's record and the device volume.
  // The record keeps the clamped number: 300 is stored as 255 and -5 as 0.
  const std::pair<int, std::pair<int, int32_t>> volumes[] = {{300, {255, 0}}, {-5, {0, -10000}}, {128, {128, -598}}};
  for (auto [v, want] : volumes) {
    EXPECT_EQ(SND_SlotSetVolume(3, v), 1);
    EXPECT_EQ(g_SoundSlots[3].volume, want.first);
    EXPECT_EQ(SoundTest_Volume(g_SlotBuffers[3]), want.second);
  }
  EXPECT_EQ(SND_SlotSetPan(3, -7000), 1);
  EXPECT_EQ(g_SoundSlots[3].pan, -7000);
  EXPECT_EQ(SND_SlotStop(3), 1);
  EXPECT_EQ(SND_SlotIsPlaying(3), 0);
  EXPECT_EQ(SND_SlotExists(3), 1);
  // A new play loads afresh: the pan is centred again.
  ASSERT_EQ(SND_SlotPlay(3, "b.wav", 0, 255), 1);
  int32_t pan = 1;
  PLT_SoundBufferGetPan(g_SlotBuffers[3], &pan);
  EXPECT_EQ(pan, 0);
  EXPECT_EQ(SND_SlotIsLooping(3), 0);
  // The primary buffer and b.wav: loading the second file released the slot's first buffer.
  EXPECT_EQ(FakeSoundLiveBuffers(), 2);
  SND_SlotFree(3);
  EXPECT_EQ(SND_SlotExists(3), 0);
}

TEST_F(SoundPool, AMissingFileLeavesTheSlotEmptyWithLoopAndTimeRecorded) {
  FakeSetTime(7000);
  // The slot is filled first, so the failed load that follows must also drop the buffer already
  // there. Loop flag and start time still take the values of the failed call.
  ASSERT_EQ(SND_SlotPlay(2, "a.wav", 0, 255), 1);
  EXPECT_EQ(SND_SlotPlay(2, "none.wav", 1, 255), 0);
  EXPECT_EQ(SND_SlotExists(2), 0);
  EXPECT_EQ(SND_SlotIsLooping(2), 1);
  EXPECT_EQ(SND_SlotStartTime(2), timeGetTime());
  EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(SoundPool, ARefusedPlayKeepsTheSlotsBufferAndThePoolFreesItsEntryAtTheFirstTick) {
  FakeSoundFail(FakeSoundOp::Play, DSERR_GENERIC);
  EXPECT_EQ(SND_SlotPlay(1, "a.wav", 0, 255), 0);
  EXPECT_EQ(SND_SlotExists(1), 1);
  // A one-shot reports 1 although its play was refused, whereas the slot reported 0. Its entry
  // holds a buffer that isn't playing, which the timer treats like a finished sound.
  EXPECT_EQ(SND_PlayOneShot("a.wav", 0, 255), 1);
  EXPECT_NE(g_OneShotBuffers[1], nullptr);
  FakeSoundFail(FakeSoundOp::Play, 0);
  Tick(100);
  EXPECT_EQ(g_OneShotBuffers[1], nullptr);
  EXPECT_EQ(g_OneShotAges[1], 0u);
}

TEST_F(SoundPool, AFinishedOneShotIsFreedWithinATimerPeriod) {
  ASSERT_EQ(SND_PlayOneShot("a.wav", 0, 255), 1);
  // The clock alone doesn't advance a sound. 100 ms is longer than the 23 ms the file lasts, yet
  // it ends only when its 1000 frames are rendered.
  Tick(100);
  EXPECT_NE(g_OneShotBuffers[1], nullptr);  // still playing: nothing rendered yet
  Render(1000);
  Tick(100);
  EXPECT_EQ(g_OneShotBuffers[1], nullptr);
  EXPECT_EQ(FakeSoundLiveBuffers(), 1);
}

TEST_F(SoundPool, TheSixteenthReplacesTheOldestAndAFinishedOneIsReusedFirst) {
  for (int i = 0; i < 15; i++) ASSERT_EQ(SND_PlayOneShot("b.wav", 0, 255), 1);
  // Entries fill from 1 upwards and each new sound ages the others by one, so after fifteen plays
  // entry 1 has age 15 and entry 15 has age 1.
  for (int i = 1; i < 16; i++) EXPECT_EQ(g_OneShotAges[i], 16u - i) << i;
  PltSoundBuffer newest = g_OneShotBuffers[15];
  ASSERT_EQ(SND_PlayOneShot("a.wav", 0, 255), 1);
  EXPECT_NE(g_OneShotBuffers[1], nullptr);
  EXPECT_EQ(g_OneShotAges[1], 1u);  // the oldest gave way
  // Entry 2 had age 14 before this play and now takes over as the oldest.
  EXPECT_EQ(g_OneShotAges[2], 15u);
  EXPECT_EQ(g_OneShotBuffers[15], newest);
  // Entry 7 has finished: it goes first, before the oldest.
  PLT_SoundBufferStop(g_OneShotBuffers[7]);
  ASSERT_EQ(SND_PlayOneShot("a.wav", 0, 255), 1);
  EXPECT_EQ(g_OneShotAges[7], 1u);
  // No timer has run since the stop, so entry 7 was still occupied when it was chosen, although
  // entry 2 was older.
  EXPECT_EQ(g_OneShotAges[2], 16u);
  EXPECT_EQ(Occupied(), 15);
}

TEST_F(SoundPool, EqualAgesGoToTheLowestEntry) {
  // Ages to put into the pool and the entry that must be picked. In the second row the highest
  // age, 9, stands at entries 2 and 4, and 2 wins.
  struct Ages {
    uint32_t ages[16];
    int pick;
  };
  const Ages table[] = {
      {{0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 1},
      {{0, 1, 9, 3, 9, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 2},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 15},
      {{0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 7, 7}, 14},
  };
  // Entries 1 to 15 are all occupied and playing, so age alone decides. The ages are then
  // overwritten by hand while the buffers stay.
  for (int i = 0; i < 15; i++) ASSERT_EQ(SND_PlayOneShot("b.wav", 0, 255), 1);
  for (const Ages& t : table) {
    for (int i = 0; i < 16; i++) g_OneShotAges[i] = t.ages[i];
    EXPECT_EQ(SND_OneShotPickSlot(), t.pick);
  }
}

TEST_F(SoundPool, ALoopingOneShotTakesEntryZeroAndReplacesThePreviousOne) {
  ASSERT_EQ(SND_PlayOneShot("a.wav", 1, 255), 1);
  PltSoundBuffer first = g_OneShotBuffers[0];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SND_BufferStatus(first) & DSBSTATUS_LOOPING, DSBSTATUS_LOOPING);
  // 3000 frames are three passes of the 1000-frame file, so a sound that didn't loop would have
  // ended and been freed by the tick.
  Render(3000);
  Tick(100);
  EXPECT_EQ(g_OneShotBuffers[0], first);  // still looping: kept
  ASSERT_EQ(SND_PlayOneShot("b.wav", 1, 255), 1);
  EXPECT_NE(g_OneShotBuffers[0], nullptr);
  EXPECT_EQ(g_OneShotAges[0], 0u);
  EXPECT_EQ(Occupied(), 1);
  EXPECT_EQ(FakeSoundLiveBuffers(), 2);
}

TEST_F(SoundPool, EachOneShotIsLoggedWithItsTimerId) {
  size_t before = FakeLogLines().size();
  ASSERT_EQ(SND_PlayOneShot("a.wav", 0, 255), 1);
  ASSERT_EQ(SND_PlayOneShot("b.wav", 1, 255), 1);
  ASSERT_EQ(SND_PlayOneShot("none.wav", 0, 255), 0);
  std::vector<std::string> lines(FakeLogLines().begin() + (long)before, FakeLogLines().end());
  std::vector<std::string> mine;
  for (const std::string& l : lines)
    if (l.find(".wav-") != std::string::npos) mine.push_back(l);
  // The number is 9000 plus the entry: the plain sound went to entry 1 and the looping one to
  // entry 0. The missing file leaves no line.
  EXPECT_EQ(mine, (std::vector<std::string>{"a.wav-9001\n", "b.wav-9000\n"}));
}

TEST_F(SoundPool, StopAllLeavesNoStreamEntryTimerSlotOrBuffer) {
  FilTest_Write("ueb/long.ueb", WavTest_PcmFile(1, 11025, 8, WavTest_IndexPcm(11025 * 10, 1, 8)));
  ASSERT_EQ(SND_StreamOpen("ueb/long.ueb"), 1);
  ASSERT_EQ(SND_StreamPlay(1), 1);
  ASSERT_EQ(SND_PlayOneShot("a.wav", 1, 255), 1);
  ASSERT_EQ(SND_PlayOneShot("b.wav", 0, 255), 1);
  // Odd slots loop and even ones play once, so the reset meets both kinds in addition to the
  // stream and the pool.
  for (int s = 0; s < 16; s++) ASSERT_EQ(SND_SlotPlay(s, "a.wav", s & 1, 255), 1);
  SND_StopAll();
  EXPECT_EQ(SND_StreamIsPlaying(), 0);
  EXPECT_EQ(SoundTest_StreamBuffer(), nullptr);
  EXPECT_EQ(Occupied(), 0);
  for (int s = 0; s < 16; s++) EXPECT_EQ(SND_SlotExists(s), 0);
  EXPECT_EQ(FakeSoundLiveBuffers(), 1);
  // Messages are counted from after the reset, so a timer that had survived it would appear in the
  // half second that follows.
  size_t messages = FakeMessages().size();
  Tick(500);
  for (size_t i = messages; i < FakeMessages().size(); i++) EXPECT_NE(FakeMessages()[i].message, PLT_WM_TIMER);
}

}  // namespace
