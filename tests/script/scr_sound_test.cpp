// The sound commands: one script with every command 96 to 105 and 191 to
// 200, each reaching the music and sound-effect layer with its arguments
// and defaults; the three waits on the stream, on CD audio and on the
// effect slots; the continue flags.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/sound/snd.h"
#include "tests/support/scr_fixture.h"
#include "tests/support/snd_layer_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class SoundCommands : public SoundLayerTest {
 protected:
  void SetUp() override {
    SoundLayerTest::SetUp();
    Start();
    for (int n = 4; n <= 9; ++n) WriteBgm(n, 10, 1000);
    WriteSe(1, kLayerRate * 4, 1000);
    WriteSe(2, 1000, 1000);  // 45 ms
    for (int n : {3, 4, 7, 9}) WriteSe(n, 1000, 1000);
    g_CurScript = &g_SystemScript;
  }
  // One step as the game makes it: the script, then the layer's update.
  int Step() {
    int state = ScrTest_Step();
    AVG_UpdateSound();
    return state;
  }
};

const BgmChannel& Main() { return g_BgmChannels[g_MainBgmChannel]; }

// Each command, then a wait of no frames, so each step runs one of them.
struct CommandCase {
  const char* line;
  std::function<void()> check;
};

TEST_F(SoundCommands, EveryCommandReachesTheLayer) {
  const CommandCase cases[] = {
      {"BgmPlay 4, -1",
       [] {
         EXPECT_EQ(g_CurrentBgm, 4);
         EXPECT_EQ(Main().number, 4);
         EXPECT_EQ(Main().frames, 30);
         EXPECT_EQ(Main().loop, 1);
         EXPECT_EQ(Main().target, 255);
       }},
      {"BgmPlay 5, 12",
       [] {
         EXPECT_EQ(Main().number, 5);
         EXPECT_EQ(Main().frames, 12);
       }},
      {"BgmPlayChannel 0, 6, -1, -1, -1",
       [] {
         EXPECT_EQ(g_MainBgmChannel, 1);
         EXPECT_EQ(Main().number, 6);
         EXPECT_EQ(Main().frames, 30);
         EXPECT_EQ(Main().loop, 1);
         EXPECT_EQ(Main().target, 255);
       }},
      {"BgmPlayChannel 5, 7, 14, 0, 100",  // any channel but 1 and 2 is the main BGM
       [] {
         EXPECT_EQ(g_MainBgmChannel, 0);
         EXPECT_EQ(Main().number, 7);
         EXPECT_EQ(Main().frames, 14);
         EXPECT_EQ(Main().loop, 0);
         EXPECT_EQ(Main().target, 100);
       }},
      {"BgmPlayChannel 1, 8, 20, 0, 150",
       [] {
         const BgmChannel& c = g_BgmChannels[2];
         EXPECT_EQ(c.number, 8);
         EXPECT_EQ(c.state, AVG_BGM_FADE_IN);
         EXPECT_EQ(c.frames, 20);
         EXPECT_EQ(c.loop, 0);
         EXPECT_EQ(c.target, 150);
         EXPECT_EQ(g_MainBgmChannel, 0);
         EXPECT_EQ(g_CurrentBgm, 7);
       }},
      {"BgmPlayChannel 2, 9, -1, -1, -1",  // as given: silent, one tick
       [] {
         const BgmChannel& c = g_BgmChannels[3];
         EXPECT_EQ(c.number, 9);
         EXPECT_EQ(c.frames, 1);
         EXPECT_EQ(c.loop, -1);
         EXPECT_EQ(c.target, 0);
       }},
      {"BgmVolumeChannel 1, 60, 5",
       [] {
         const BgmChannel& c = g_BgmChannels[2];
         EXPECT_EQ(c.state, AVG_BGM_FADE_TO);
         EXPECT_EQ(c.target, 60);
         EXPECT_EQ(c.frames, 5);
       }},
      {"BgmVolumeChannel 0, 70, 6",
       [] {
         EXPECT_EQ(Main().state, AVG_BGM_FADE_TO);
         EXPECT_EQ(Main().target, 70);
         EXPECT_EQ(Main().frames, 6);
       }},
      {"BgmVolume 80, 7",
       [] {
         EXPECT_EQ(Main().target, 80);
         EXPECT_EQ(Main().frames, 7);
       }},
      {"BgmVolumeLegacy 90, 8",
       [] {
         EXPECT_EQ(Main().target, 90);
         EXPECT_EQ(Main().frames, 8);
       }},
      {"BgmStopChannel 2, 15",
       [] {
         EXPECT_EQ(g_BgmChannels[3].state, AVG_BGM_FADE_OUT);
         EXPECT_EQ(g_BgmChannels[3].frames, 15);
         EXPECT_EQ(g_CurrentBgm, 7);
       }},
      {"BgmStopChannel 0, -1",
       [] {
         EXPECT_EQ(g_CurrentBgm, -1);
         EXPECT_EQ(Main().state, AVG_BGM_FADE_OUT);
         EXPECT_EQ(Main().frames, 30);
       }},
      {"BgmPlayLegacy 4",
       [] {
         EXPECT_EQ(g_CurrentBgm, 4);
         EXPECT_EQ(Main().frames, 30);
         EXPECT_EQ(Main().loop, 1);
         EXPECT_EQ(Main().target, 255);
       }},
      {"BgmPlayLegacy 5, 9, 0, 40",
       [] {
         EXPECT_EQ(Main().number, 5);
         EXPECT_EQ(Main().frames, 9);
         EXPECT_EQ(Main().loop, 0);
         EXPECT_EQ(Main().target, 40);
       }},
      {"BgmStopLegacy",
       [] {
         EXPECT_EQ(g_CurrentBgm, -1);
         EXPECT_EQ(Main().state, AVG_BGM_FADE_OUT);
         EXPECT_EQ(Main().frames, 30);
       }},
      {"BgmPlay 6, 1", [] { EXPECT_EQ(g_CurrentBgm, 6); }},
      {"BgmStop -1",
       [] {
         EXPECT_EQ(g_CurrentBgm, -1);
         EXPECT_EQ(Main().frames, 30);
       }},
      {"BgmPlay 6, 1", [] {}},
      {"BgmStop 11", [] { EXPECT_EQ(Main().frames, 11); }},
      {"SePlay 7", [] {}},
      {"SePlayLegacy 9", [] {}},
      {"SePlayLegacy 9, 80", [] {}},
      {"SeSlotPlay 2, 1, 0, 1, 200",
       [] {
         const SeSlot& s = g_SeSlots[2];
         EXPECT_EQ(s.used, 1);
         EXPECT_EQ(s.number, 1);
         EXPECT_EQ(s.frames, 0);
         EXPECT_EQ(s.loop, 1);
         EXPECT_EQ(s.target, 200);
         EXPECT_GE(s.soundSlot, 0);
       }},
      {"SeSlotVolume 2, 50, 7",
       [] {
         EXPECT_EQ(g_SeSlots[2].target, 50);
         EXPECT_EQ(g_SeSlots[2].frames, 7);
       }},
      {"SeSlotStop 2, 10",
       [] {
         EXPECT_EQ(g_SeSlots[2].stopAfterFade, 1);
         EXPECT_EQ(g_SeSlots[2].target, 0);
         EXPECT_EQ(g_SeSlots[2].frames, 10);
       }},
      {"SeSlotPlayLegacy 4, 1, -1, 0, 255",
       [] {
         EXPECT_EQ(g_SeSlots[4].frames, -1);
         EXPECT_EQ(g_SeSlots[4].loop, 0);
         EXPECT_EQ(g_SoundSlots[g_SeSlots[4].soundSlot].volume, 0) << "fading in from 0 over 30 ticks";
         EXPECT_EQ(g_SeSlots[4].counter, 1);
       }},
      {"SeSlotVolumeLegacy 4, 33, 3", [] { EXPECT_EQ(g_SeSlots[4].target, 33); }},
      {"SeSlotStopLegacy 4, 0", [] { EXPECT_EQ(g_SeSlots[4].used, 0); }},
  };
  std::string src = "block 0\n";
  for (const CommandCase& c : cases) src += std::string(" ") + c.line + "\n waitframes 0\n";
  src += " BgmWait\n SeSlotWait 0\n SeSlotVolumeWait 0\nEND: halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.line);
    Step();
    c.check();
  }
  EXPECT_EQ(CallsOf("AVG_PlaySE("), (Strings{"AVG_PlaySE(7, 255)", "AVG_PlaySE(9, 255)", "AVG_PlaySE(9, 80)"}));
  // The three waits, each on nothing to wait for.
  for (int i = 0; i < 10 && g_SystemScript.pc != ScrTest_Label(src, "END"); ++i) Step();
  EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "END"));
  EXPECT_EQ(ScrTest_BoxCount(), 0u) << ScrTest_LastBox();
}

// Steps until pc reaches the label; the steps taken (the bound + 1 when not).
int StepsTo(SoundCommands* t, const std::string& src, const std::string& label, int bound,
            const std::function<void(int)>& each = nullptr) {
  int32_t at = ScrTest_Label(src, label);
  for (int i = 1; i <= bound; ++i) {
    ScrTest_Step();
    if (g_SystemScript.pc == at) return i;
    AVG_UpdateSound();
    if (each) each(i);
  }
  (void)t;
  return bound + 1;
}

TEST_F(SoundCommands, BgmWaitOnTheStreamMovesOnAtTheFirstPollThatFindsTheFadeDone) {
  const std::string src = "block 0\n BgmPlay 4, 10\n BgmWait\nA: BgmStop 5\n BgmWait\nB: halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  // The fade-in is steady after update 11; the poll of step 12 finds it.
  int steadyAt = 0;
  int steps = StepsTo(this, src, "A", 40, [&](int i) {
    if (!steadyAt && Main().state == AVG_BGM_STEADY) steadyAt = i;
  });
  EXPECT_EQ(steadyAt, 11);
  EXPECT_EQ(steps, 12);
  // The fade-out: idle after update 6 (5 steps, then the end test).
  int idleAt = 0;
  steps = StepsTo(this, src, "B", 40, [&](int i) {
    if (!idleAt && g_BgmChannels[0].state == AVG_BGM_IDLE && g_BgmChannels[1].state == AVG_BGM_IDLE) idleAt = i;
  });
  EXPECT_EQ(steps, idleAt + 1);
}

TEST_F(SoundCommands, BgmWaitInCdModeStartsTheFadeOutAndWaitsForIt) {
  g_Settings.sound = 0;
  const std::string src = "block 0\n BgmPlay 4, -1\n BgmWait\nA: halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  // One step of CD audio's timer after each step: the device's fade
  // answers 0x200 until its 17th tick, and the wait polls it each step.
  EXPECT_EQ(StepsTo(this, src, "A", 40, [](int) { CdTicks(1); }), 18);
  Strings want = {"CDA_Play(4, 1, 1)"};
  for (int i = 0; i < 18; ++i) want.push_back("CDA_FadeOut()");
  EXPECT_EQ(Calls(), want);
}

TEST_F(SoundCommands, SlotWaits) {
  // 103 on a looping slot: at once; on a sound that plays once: until it ends.
  std::string src = "block 0\n SeSlotPlay 0, 1, 0, 1, 255\n SeSlotWait 0\nA: halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  EXPECT_EQ(StepsTo(this, src, "A", 5), 1);
  src = "block 0\n SeSlotPlay 1, 2, 0, 0, 255\n SeSlotWait 1\nA: halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  EXPECT_EQ(StepsTo(this, src, "A", 5), 6);
  Render(1000);
  EXPECT_EQ(StepsTo(this, src, "A", 5), 1);
  // 105 right after 104 waits until the target; without a fade it moves on at once.
  src = "block 0\n SeSlotPlay 2, 1, 0, 1, 255\n waitframes 0\n SeSlotVolume 2, 100, 10\n SeSlotVolumeWait 2\n"
        "A: SeSlotVolumeWait 2\nB: halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  int doneAt = 0;
  int steps = StepsTo(this, src, "A", 30, [&](int i) {
    if (!doneAt && g_SeSlots[2].current == 100) doneAt = i;
  });
  EXPECT_EQ(doneAt, 12) << "the step of the waitframes, then ten steps and the target";
  EXPECT_EQ(steps, doneAt + 1);
  EXPECT_EQ(StepsTo(this, src, "B", 5), 1);
  // Slots outside the twelve: both waits move on.
  src = "block 0\n SeSlotWait 12\n SeSlotVolumeWait -1\nA: halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  EXPECT_EQ(StepsTo(this, src, "A", 5), 2);
}

TEST_F(SoundCommands, EachWaitEndsItsStepAndTheOthersGoOn) {
  const std::string src =
      "block 0\n SePlay 1\n BgmPlay 4, 1\n SeSlotPlay 0, 1, 0, 1, 255\n BgmVolume 255, 1\n BgmWait\n"
      "A: SePlay 2\n SeSlotWait 0\nB: SePlay 3\n SeSlotVolumeWait 0\nC: SePlay 4\n halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  ScrTest_Step();
  EXPECT_EQ(CallsOf("AVG_PlaySE("), Strings{"AVG_PlaySE(1, 255)"});
  EXPECT_EQ(g_SeSlots[0].used, 1) << "the commands before the wait ran in the step";
  EXPECT_EQ(g_BgmChannels[1].state, AVG_BGM_FADE_TO);
  // The wait finds its fade done at the third poll (two updates of a
  // one-tick fade); the next command runs in the step after.
  AVG_UpdateSound();
  ScrTest_Step();
  AVG_UpdateSound();
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "A"));
  EXPECT_EQ(CallsOf("AVG_PlaySE("), Strings{"AVG_PlaySE(1, 255)"});
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "B"));
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "C"));
  ScrTest_Step();
  EXPECT_EQ(CallsOf("AVG_PlaySE("),
            (Strings{"AVG_PlaySE(1, 255)", "AVG_PlaySE(2, 255)", "AVG_PlaySE(3, 255)", "AVG_PlaySE(4, 255)"}));
}

}  // namespace
