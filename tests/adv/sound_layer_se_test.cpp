// Sound effects: panning by stage position, the choice of a numbered sound
// slot, the twelve script slots with their fades and switches.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/shell/cfg.h"
#include "game/sound/snd.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "tests/support/snd_layer_fixture.h"

namespace {

// The files play at full volume with exactly this sample value, so rendered output can be compared
// sample by sample. File 2 uses 3000 instead, which lets a test tell from the samples alone which
// sound is heard.
const int16_t kLevel = 10000;

// Each test gets the started sound layer and three constant-level files: two of four seconds,
// which outlast the renders made here, and a click short enough to be rendered past its end.
class SoundLayerSe : public SoundLayerTest {
 protected:
  void SetUp() override {
    SoundLayerTest::SetUp();
    Start();
    WriteSe(1, kLayerRate * 4, kLevel);  // four seconds
    WriteSe(2, kLayerRate * 4, 3000);
    WriteSe(3, 400, kLevel);  // a click of 18 ms
  }
  static int Buffers() { return FakeSoundLiveBuffers() - 1; }  // without the primary
};

// Expected result for stage position x. Pan is x * 10000 / 320, truncated toward zero and held at
// the ends: -1 gives -31.25, so -31. Beyond 320 on either side the volume falls linearly to 0 at
// 400: 360 gives 255 * 40 / 80 = 127.5, so 127.
struct PanRow {
  int x, pan, volume;
};

TEST_F(SoundLayerSe, PanningByStagePosition) {
  const PanRow rows[] = {{-500, -10000, 0}, {-400, -10000, 0}, {-321, -10000, 251}, {-320, -10000, 255},
                         {-160, -5000, 255}, {-1, -31, 255},    {0, 0, 255},          {160, 5000, 255},
                         {319, 9968, 255},   {320, 10000, 255}, {360, 10000, 127},    {399, 10000, 3},
                         {400, 10000, 0}};
  for (const PanRow& r : rows) {
    SCOPED_TRACE(r.x);
    int slot = AVG_PlaySEPanned(1, 1, 255, r.x);
    ASSERT_EQ(slot, 0) << "a silent one still takes a slot";
    EXPECT_EQ(g_SoundSlots[slot].pan, r.pan);
    EXPECT_EQ(g_SoundSlots[slot].volume, r.volume);
    std::vector<int16_t> out = Render(200);
    // A pan to the right weakens only the left channel and a pan to the left only the right one.
    // The other side keeps the gain of the volume alone.
    double left = kLevel * SndLayer_Gain(r.volume, r.pan > 0 ? r.pan : 0);
    double right = kLevel * SndLayer_Gain(r.volume, r.pan < 0 ? -r.pan : 0);
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
      ASSERT_LE(std::fabs(out[i] - left), 1.0) << "left, frame " << i / 2;
      ASSERT_LE(std::fabs(out[i + 1] - right), 1.0) << "right, frame " << i / 2;
    }
    // The sound loops and would hold slot 0, so it is freed for the next row to get slot 0 again.
    AVG_FreeSoundSlot(slot);
  }
  // Volumes scale with the given one; se off gives -1 at once.
  EXPECT_EQ(AVG_PlaySEPanned(1, 0, 100, -360), 0);
  // The falloff applies to the given volume, on the left as on the right: 100 * 40 / 80 = 50.
  EXPECT_EQ(g_SoundSlots[0].volume, 50);
  g_Settings.se = 0;
  EXPECT_EQ(AVG_PlaySEPanned(1, 0, 255, 0), -1);
  EXPECT_EQ(AVG_PlaySEChannel(1, 0, 255), -1);
  // The one buffer is the sound at -360, still in slot 0. The two refused calls created none.
  EXPECT_EQ(Buffers(), 1);
}

TEST_F(SoundLayerSe, TheLowestSlotNeitherClaimedNorPlaying) {
  EXPECT_EQ(AVG_PlaySEChannel(1, 1, 255), 0);
  EXPECT_EQ(AVG_PlaySEChannel(1, 0, 255), 1);
  EXPECT_EQ(AVG_PlaySEChannel(3, 0, 255), 2);
  // Slot 3 is claimed by script slot 5 without sound; slot 2 has ended.
  g_SeSlots[5].used = 1;
  // A claim needs both fields: the record must be used and must name the sound slot. With slot 2
  // free again the next two calls get 2 and then 4, stepping over the silent slot 3.
  g_SeSlots[5].soundSlot = 3;
  Render(600);
  ASSERT_EQ(SND_SlotIsPlaying(2), 0);
  EXPECT_EQ(AVG_PlaySEChannel(1, 0, 255), 2);
  EXPECT_EQ(AVG_PlaySEChannel(1, 0, 255), 4);
  // A claim of an unused record counts for nothing.
  g_SeSlots[6].soundSlot = 5;
  EXPECT_EQ(AVG_PlaySEChannel(1, 0, 255), 5);
  // The file name is "se_%03d.wav"; the log names the loop.
  EXPECT_EQ(LogLines().back(), "0");
}

// With no free slot, the non-looping sound with the smallest start time is replaced. Times compare
// as plain unsigned numbers, so slots 0 to 12, started just before the wrap, rank behind those
// started after it.
TEST_F(SoundLayerSe, WhenAllSixteenPlayTheEarliestNonLoopingGivesWay) {
  // Start times 0xFFFFFF00 + 10 i for slots 0..12, then past the wrap for
  // 13, 14 and 15 (the clock reads 20, 5 and 40).
  for (int i = 0; i < 16; ++i) {
    uint32_t t = i < 13 ? 0xFFFFFF00u + 10u * (uint32_t)i : i == 13 ? 20u : i == 14 ? 5u : 40u;
    FakeSetTime(t);
    ASSERT_EQ(AVG_PlaySEChannel(1, i == 14 ? 1 : 0, 255), i);
  }
  // Slot 14 loops; slot 13 is claimed: the smallest unsigned time among the
  // others is slot 13's, started after the wrap.
  g_SeSlots[0].used = 1;
  // The claim does not protect the slot here: it only matters while looking for a free slot, not
  // when a playing sound has to give way.
  g_SeSlots[0].soundSlot = 13;
  FakeSetTime(60);
  // Slot 13 (time 20) is replaced and now carries time 60, which leaves slot 15 (time 40) as the
  // smallest. After that both 13 and 15 stand at 60.
  EXPECT_EQ(AVG_PlaySEChannel(2, 0, 255), 13);
  EXPECT_EQ(AVG_PlaySEChannel(2, 0, 255), 15);
  EXPECT_EQ(AVG_PlaySEChannel(2, 0, 255), 13) << "equal times: the lowest index";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundLayerSe, WhenAllSixteenLoopTheBoxAndMinusOne) {
  for (int i = 0; i < 16; ++i) ASSERT_EQ(AVG_PlaySEChannel(1, 1, 255), i);
  EXPECT_EQ(AVG_PlaySEChannel(2, 0, 255), -1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"サウンドを再生するバッファがありません"});
  // The refused call leaves the sixteen looping sounds as they were.
  EXPECT_EQ(Buffers(), 16);
}

TEST_F(SoundLayerSe, AMissingFileStillReturnsTheSlot) {
  EXPECT_EQ(AVG_PlaySEChannel(404, 0, 255), 0);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"ファイルが開けません[ueb,se_404.wav]", "se_404.wav が読み込めませんでした。"}));
  EXPECT_EQ(SND_SlotExists(0), 0);
  // A script slot keeps its claim without sound.
  AVG_PlaySE2(2, 404, 0, 0, 255);
  EXPECT_EQ(g_SeSlots[2].used, 1);
  // The failed call above left slot 0 without sound or claim, so the script slot is given the same
  // one.
  EXPECT_EQ(g_SeSlots[2].soundSlot, 0);
  EXPECT_EQ(AVG_IsSE2Playing(2), 0);
}

TEST_F(SoundLayerSe, ABusySlotLogsAndFreesItsSound) {
  AVG_PlaySE2(3, 1, 0, 1, 255);
  ASSERT_EQ(g_SeSlots[3].soundSlot, 0);
  AVG_UpdateSound();
  AVG_PlaySE2(3, 2, 0, 1, 255);
  // The warning is the last line but one because starting the new sound logs a line after it.
  EXPECT_EQ(LogLines().end()[-2], "サウンド構造体が使用中です。AVG_PlaySE2[3]\n");
  EXPECT_EQ(g_SeSlots[3].soundSlot, 0) << "the freed slot is the lowest again";
  EXPECT_EQ(g_SeSlots[3].number, 2);
  AVG_UpdateSound();
  EXPECT_EQ(Buffers(), 1);
  // At volume 255 the samples come out unchanged, so any remainder of the first sound, at level
  // 10000, would show at once.
  std::vector<int16_t> out = Render(100);
  for (int16_t s : out) ASSERT_EQ(s, 3000) << "only the new sound plays";
}

TEST_F(SoundLayerSe, EffectsOffPlayNothingAndKeepTheTarget) {
  g_Settings.se = 0;
  // The 30 fade frames are dropped because there is nothing to fade. The next update therefore
  // takes current straight to the target of 200.
  AVG_PlaySE2(0, 1, 30, 1, 200);
  AVG_PlaySE(1, 255);
  EXPECT_EQ(g_SeSlots[0].used, 1);
  EXPECT_EQ(g_SeSlots[0].soundSlot, -1);
  EXPECT_EQ(g_SeSlots[0].target, 200);
  EXPECT_EQ(g_SeSlots[0].frames, 0);
  EXPECT_EQ(Buffers(), 0);
  AVG_UpdateSound();
  EXPECT_EQ(g_SeSlots[0].current, 200);
  EXPECT_EQ(AVG_IsSE2FadeDone(0), 1);
  EXPECT_EQ(AVG_IsSE2Playing(0), 0);
  // The call is logged even though it plays nothing.
  EXPECT_EQ(CallsOf("AVG_PlaySE("), std::vector<std::string>{"AVG_PlaySE(1, 255)"});
}

TEST_F(SoundLayerSe, TheEffectsSwitch) {
  AVG_PlaySE2(0, 1, 0, 1, 255);  // looping
  AVG_PlaySE2(1, 1, 0, 0, 255);  // once
  AVG_UpdateSound();
  // A fade of 2 frames needs three updates: the first applies the starting volume at counter 0,
  // the second the halfway value and the third the target.
  AVG_FadeSE2(0, 100, 2);
  AVG_UpdateSound();
  AVG_UpdateSound();
  AVG_UpdateSound();
  ASSERT_EQ(g_SeSlots[0].current, 100);
  ASSERT_EQ(Buffers(), 2);
  AVG_SetSEEnabled(0);
  EXPECT_EQ(g_Settings.se, 0);
  EXPECT_EQ(g_SeSlots[0].used, 1) << "a looping slot stays used";
  // The record still names its old sound slot although the sound there is gone, so soundSlot alone
  // does not prove that a sound exists.
  EXPECT_EQ(g_SeSlots[0].soundSlot, 0);
  EXPECT_EQ(SND_SlotExists(0), 0);
  EXPECT_EQ(g_SeSlots[1].used, 0) << "the others are stopped";
  EXPECT_EQ(Buffers(), 0);
  AVG_SetSEEnabled(0);
  EXPECT_EQ(g_SeSlots[0].used, 1);
  AVG_SetSEEnabled(1);
  EXPECT_EQ(g_Settings.se, 1);
  // The restarted sound may land in another slot, so the index is read again instead of assuming
  // 0.
  int s = g_SeSlots[0].soundSlot;
  ASSERT_GE(s, 0);
  EXPECT_EQ(SND_SlotIsPlaying(s), 1);
  EXPECT_EQ(SND_SlotIsLooping(s), 1);
  EXPECT_EQ(g_SoundSlots[s].volume, 100) << "at its current volume";
  EXPECT_EQ(Buffers(), 1);
  // The same value again does nothing.
  AVG_SetSEEnabled(1);
  EXPECT_EQ(g_SeSlots[0].soundSlot, s);
  EXPECT_EQ(Buffers(), 1);
}

TEST_F(SoundLayerSe, AStopFadeFreesItsSlotAndEndsThatStepsUpdate) {
  AVG_PlaySE2(0, 1, 0, 1, 255);
  AVG_PlaySE2(1, 2, 0, 1, 255);
  AVG_UpdateSound();
  // This is a fade to silence over one frame that frees the slot when it ends, so it takes two
  // updates: one to step and one to finish.
  AVG_StopSE2(0, 1);
  AVG_FadeSE2(1, 0, 10);
  AVG_UpdateSound();  // slot 0: its one fade step; slot 1: a step too
  EXPECT_EQ(g_SeSlots[0].used, 1);
  EXPECT_EQ(g_SeSlots[1].counter, 1);
  AVG_UpdateSound();  // slot 0 ends: freed, and slot 1 waits
  EXPECT_EQ(g_SeSlots[0].used, 0);
  EXPECT_EQ(g_SeSlots[0].soundSlot, -1);
  EXPECT_EQ(SND_SlotExists(0), 0);
  EXPECT_EQ(g_SeSlots[1].counter, 1) << "the later slots update at the next step";
  AVG_UpdateSound();
  EXPECT_EQ(g_SeSlots[1].counter, 2);
  // A stop without frames is at once; an unused slot is left alone.
  AVG_StopSE2(1, 0);
  EXPECT_EQ(g_SeSlots[1].used, 0);
  EXPECT_EQ(Buffers(), 0);
  AVG_StopSE2(1, 30);
  EXPECT_EQ(g_SeSlots[1].stopAfterFade, 0);
}

TEST_F(SoundLayerSe, WatchWordsHoldTheClampedVolumes) {
  // The fill pattern shows that each of the twelve words is really written, also where the volume
  // is 0, and that the word behind them is not.
  memset(g_DebugWatch, 0x55, sizeof g_DebugWatch);
  for (int i = 0; i < 12; ++i) AVG_PlaySE2(i, 1, 0, 1, i == 4 ? 300 : i == 7 ? -20 : i * 20);
  AVG_UpdateSound();
  for (int i = 0; i < 12; ++i) {
    int want = i == 4 ? 255 : i == 7 ? 0 : i * 20;
    EXPECT_EQ(g_DebugWatch[i], want) << i;
    if (g_SeSlots[i].soundSlot >= 0) {
      EXPECT_EQ(g_SoundSlots[g_SeSlots[i].soundSlot].volume, want) << i;
    }
  }
  EXPECT_EQ(g_DebugWatch[12], 0x55555555) << "words 12.. are not the layer's";
}

TEST_F(SoundLayerSe, EachStepFreesFinishedSoundsThatDoNotLoop) {
  AVG_PlaySE2(0, 3, 0, 0, 255);  // the click, once
  EXPECT_EQ(AVG_PlaySEChannel(3, 1, 255), 1);  // the click, looping
  EXPECT_EQ(AVG_IsSE2Playing(0), 1);
  // The argument is a script slot, not a sound slot: sound slot 1 is playing, but script slot 1
  // was never started.
  EXPECT_EQ(AVG_IsSE2Playing(1), 0);
  Render(1000);
  EXPECT_EQ(AVG_IsSE2Playing(0), 0);
  EXPECT_EQ(SND_SlotExists(0), 1);
  AVG_UpdateSound();
  EXPECT_EQ(SND_SlotExists(0), 0);
  EXPECT_EQ(SND_SlotExists(1), 1);
  EXPECT_EQ(g_SeSlots[0].used, 1) << "the script slot keeps its claim";
  EXPECT_EQ(g_SeSlots[0].soundSlot, 0);
  // Sound slot 0 is empty but still claimed by script slot 0, and slot 1 loops, so 2 is the lowest
  // free one.
  EXPECT_EQ(AVG_PlaySEChannel(3, 0, 255), 2);
}

TEST_F(SoundLayerSe, SlotNumbersOutsideTheTwelveChangeNothing) {
  AVG_PlaySE2(0, 1, 0, 1, 255);
  AVG_UpdateSound();
  // Slot 0 is in use when the copy is taken, so a call that wrongly reached it would change the
  // bytes.
  SeSlot before[12];
  memcpy(before, g_SeSlots, sizeof before);
  for (int slot : {12, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(slot);
    AVG_PlaySE2(slot, 2, 0, 1, 255);
    AVG_FadeSE2(slot, 10, 30);
    AVG_StopSE2(slot, 0);
    AVG_StopSE2(slot, 30);
    EXPECT_EQ(AVG_IsSE2Playing(slot), 0);
    EXPECT_EQ(AVG_IsSE2FadeDone(slot), 1);
    EXPECT_EQ(memcmp(before, g_SeSlots, sizeof before), 0);
    EXPECT_EQ(Buffers(), 1);
  }
}

TEST_F(SoundLayerSe, ALongFadeFromFullVolumeDoesNotOverflow) {
  AVG_PlaySE2(0, 1, 0, 1, 255);
  AVG_UpdateSound();
  // 255 * 2^24 is 4278190080, above the largest 32-bit int (2147483647), so the fade step has to
  // be computed in a wider type.
  const int a = 1 << 24;
  AVG_FadeSE2(0, 0, a);
  std::vector<int> v;
  for (int u = 0; u < 4; ++u) {
    AVG_UpdateSound();
    v.push_back(g_SeSlots[0].current);
  }
  // The first update still applies the start value. From the second on the exact value is just
  // under 255 and truncates to 254.
  EXPECT_EQ(v, (std::vector<int>{255, 254, 254, 254}));
  // Jumps to the last step before the end, which would otherwise take some 16 million updates.
  g_SeSlots[0].counter = a - 1;
  AVG_UpdateSound();
  EXPECT_EQ(g_SeSlots[0].current, 0) << "255 / 2^24 truncates";
  AVG_UpdateSound();
  EXPECT_EQ(g_SeSlots[0].current, 0);
  EXPECT_EQ(AVG_IsSE2FadeDone(0), 1);
  // A BGM fade of 2^24 ticks at 255 as well.
  AVG_PlayBgmEx(1, 1, 1, 255, 0, 1);
  g_BgmChannels[1].current = 255;
  AVG_FadeBgmChannelTo(1, 0, a);
  AVG_UpdateSound();
  AVG_UpdateSound();
  EXPECT_EQ(g_BgmChannels[1].current, 254);
}

}  // namespace

namespace {

// The three digits in the name are only a minimum width and the number is not range-checked.
// INT_MIN gives the longest name, 18 characters, so a buffer for it needs 19 bytes.
TEST_F(SoundLayerSe, NamesOfAnyNumber) {
  EXPECT_EQ(AVG_PlaySEChannel(INT_MIN, 0, 255), 0);
  AVG_PlaySE(INT_MAX, 255);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"ファイルが開けません[ueb,se_-2147483648.wav]",
                                                "se_-2147483648.wav が読み込めませんでした。",
                                                "ファイルが開けません[ueb,se_2147483647.wav]",
                                                "se_2147483647.wav が読み込めませんでした。"}));
}

}  // namespace
