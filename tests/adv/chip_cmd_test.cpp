// The chip-theatre commands in assembled scripts: the operations each one
// reaches with its arguments and defaults, the registers of 143 and 144,
// which commands end their step, the quarter rate of 122, and bad
// arguments that must stay inside the tables.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_pacer.h"
#include "tests/adv/chip_support.h"

namespace {

// Runs assembled scripts on the test harness and checks what their chip commands do. Script puts a
// test's commands between a fixed opening and a last FlagSet of flag 9, then idles in a loop, so
// flag 9 shows that the commands have been passed. The tests write their animation files, start
// the script, step until a flag rises, and then read the recorded calls, the script registers and
// the stage's globals. Flags 7 and 8 are set among the commands to mark a point in the middle.
std::string Script(const std::string& body) {
  return "block 0\n waitframes 0\n" + body + " FlagSet 9, 1\nL: waitframes 1000\n goto L\n";
}

// The operations the handlers named, without the sound layer's calls.
std::vector<std::string> Operations(const AdvHarness& h) {
  // The match is by substring: AVG_SetChipCharSE and AVG_SetChipCharSEVolume do not contain
  // "PlaySE", so they stay in the list while the calls that play a sound drop out.
  std::vector<std::string> out;
  for (const std::string& c : h.callsOf("AVG_"))
    if (c.find("PlaySE") == std::string::npos && c.find("Bgm") == std::string::npos) out.push_back(c);
  return out;
}

// Call this before ChipStart, so the files exist when the script asks for them. A script that adds
// a character other than 1 or 2 needs another file here.
void WriteFixtures(AdvHarness& h) {
  ChipWriteChipAni(h, "tb01000.ani");
  ChipWriteCharAni(h, "tc0100000.ani", 3, 0);
  ChipWriteCharAni(h, "tc0200000.ani", 3, 0);
}

TEST(ChipCommands, EachReachesItsOperation) {
  AdvHarness h;
  WriteFixtures(h);
  // The waitframes 2 after FlagSet 8 keeps character 1 alive for the checks below. Without it
  // ChipCharRemove would run in the same step as the flag, and the character's fields would be
  // read too late.
  ChipStart(h, Script(" ChipRateMode 65537\n"
                      " ChipStage 1, 100, 0, 7, 8\n"
                      " ChipBgAdd 0, 1, 2, 64, 64, 0, 1, 100, -1, 4, 0\n"
                      " ChipBgAdd 0, 1, 2, 64, 64, 0, 1, 50, -1, 0, 1, 10, 128\n"
                      " ChipCamMove 200, 0, 0, 0\n"
                      " ChipCamMoveRel 10, 5, 4, 1\n"
                      " ChipCamWait\n"
                      " ChipCamVelocity 100, 0, 4\n"
                      " ChipCamVelocityWait\n"
                      " ChipCamVelocity 0, 0, 0\n"
                      " ChipCharAnimLoad 1, 0\n"
                      " ChipCharAnimFree\n"
                      " ChipCharAdd 1, 0, 100, 50, 0, 2\n"
                      " ChipCharAnime 1, 0, 0\n"
                      " ChipCharBlend 1, 10, 128\n"
                      " ChipCharColor 1, 1, 2, 3\n"
                      " ChipCharMove 1, 150, 50, 4\n"
                      " ChipCharMoveWait 1\n"
                      " ChipCharMoveRel 1, 10, 0, 0\n"
                      " ChipCharVelocity 1, 150, 0, 0\n"
                      " ChipCharGetPos 1, r10, r11\n"
                      " ChipCharGetVel 1, r12, r13\n"
                      " ChipCharVelocity 1, 0, 0, 0\n"
                      " ChipCharCopyPos 1, 1\n"
                      " ChipCharMirror 1, 1\n"
                      " ChipCharAnimStart 1\n"
                      " ChipCharSeTable 1, 7, 3, 4\n"
                      " ChipCharSeVolume 1, 7\n"
                      " ChipCharAdd 2, 0, 0, 0, 0, 0\n"
                      " ChipCharAnimWait 2\n"
                      " ChipCharAnimWait 2, 0\n"
                      " ChipCharAnimLoopWait 2\n"
                      " ChipCharAnimPlayWait 1\n"
                      " FlagSet 8, 1\n"
                      " waitframes 2\n"
                      " ChipCharRemove 1\n"
                      " ChipTransition 1, 4\n"));
  ASSERT_GE(h.runUntil([] { return g_EventFlags[8] != 0; }, 200, "148"), 0);
  EXPECT_EQ(g_ChipRateMode, 1) << "a 16-bit value";
  EXPECT_EQ(g_ChipChars[0].mirror, 1);
  EXPECT_EQ(g_ChipChars[0].listLength, 2);
  EXPECT_EQ(g_ChipChars[0].volume[7][3], 255);
  EXPECT_EQ(DSP_GetAniStopState(50), 2) << "148 let the animation run to its end";
  ASSERT_GE(h.runUntil([] { return g_EventFlags[9] != 0; }, 200, "the end"), 0);
  // ChipCharMove ends at 150, 50 and the relative move with 0 frames adds 10 at once, giving 160,
  // 50. The velocity set just before ChipCharGetPos has had no step to act yet.
  EXPECT_EQ(g_SystemScript.regs[10], 160);
  EXPECT_EQ(g_SystemScript.regs[11], 50);
  // Velocities are given in hundredths of a pixel per step and the register takes a whole number:
  // 150 is 1.5 and reads back as 1.
  EXPECT_EQ(g_SystemScript.regs[12], 1) << "144 in the step of 142";
  EXPECT_EQ(g_SystemScript.regs[13], 0);
  // The list is in script order; the camera and move waits and the two register reads leave no
  // entry. A blend pair arrives packed with its second value in the upper sixteen bits, 10 + 128 *
  // 65536 = 8388618, and as 0 when it is left out.
  const std::vector<std::string> want = {
      "AVG_StartChipStage(1, 100, 0, 7, 8)",
      "AVG_AddChip(0, 1, 2, 64, 64, 0, 1, 100, -1, 4, 0, 0)",
      "AVG_AddChip(0, 1, 2, 64, 64, 0, 1, 50, -1, 0, 1, 8388618)",
      "AVG_SetChipCamera(200, 0, 0, 0)",
      "AVG_MoveChipCamera(10, 5, 4, 1)",
      "AVG_SetChipCameraVelocity(100, 0, 4)",
      "AVG_SetChipCameraVelocity(0, 0, 0)",
      "AVG_PreloadChipCharAnime(1, 0)",
      "AVG_ReleaseAnimeCache()",
      "AVG_AddChipChar(1, 0, 100, 50, 1, 0, 2)",
      "AVG_SetChipCharAnime(1, 0, 1, 0)",
      "AVG_SetChipCharBlend(1, 8388618)",
      "AVG_SetChipCharColor(1, 1, 2, 3)",
      "AVG_SetChipCharPos(1, 150, 50, 4)",
      "AVG_MoveChipCharBy(1, 10, 0, 0)",
      "AVG_SetChipCharVelocity(1, 150, 0, 0)",
      "AVG_SetChipCharVelocity(1, 0, 0, 0)",
      "AVG_CopyChipCharPos(1, 1)",
      "AVG_SetChipCharMirror(1, 1)",
      "AVG_RestartChipCharAnime(1)",
      "AVG_SetChipCharSE(1, 7, 3, 4, -1, -1, 0)",
      "AVG_SetChipCharSEVolume(1, 7, -1, 255)",
      "AVG_AddChipChar(2, 0, 0, 0, 1, 0, 0)",
      "AVG_RestartChipCharAnime(2)",  // 149 without a1 restarts, with 0 not
      "AVG_RestartChipCharAnime(2)",  // 150 without a1 restarts and loops
      "AVG_LoopChipCharAnime(2)",
      "AVG_StopChipCharAnime(1)",     // 148 without a1 does not restart
      "AVG_RemoveChipChar(1)",
      "AVG_ChipTransition(1, 4)",
  };
  EXPECT_EQ(Operations(h), want);
  EXPECT_EQ(g_ChipMode, 1);
  EXPECT_EQ(AVG_IsBgTransition(), 0);
}

// Waiting commands end their step even when their action is already over
// (123 is shown in chip_trans_test.cpp); the others go on in the same step.
TEST(ChipCommands, WaitsEndTheirStep) {
  // Character 3 is never added and the camera never moves in these scripts, so none of the waits
  // has anything to wait for.
  const char* waits[] = {" ChipCamWait\n", " ChipCamVelocityWait\n",
                         " ChipCharAnimPlayWait 3\n", " ChipCharAnimWait 3\n", " ChipCharAnimLoopWait 3, 1\n",
                         " ChipCharMoveWait 3\n"};
  for (const char* w : waits) {
    SCOPED_TRACE(w);
    AdvHarness h;
    WriteFixtures(h);
    ChipStart(h, Script(std::string(" ChipStage 1, 0, 0, 0, 0\n FlagSet 8, 1\n") + w));
    ASSERT_GE(h.runUntil([] { return g_EventFlags[8] != 0; }, 20, "the start"), 0);
    // Flag 8 is set right before the wait and flag 9 right after it. If the wait let the script go
    // on, both would rise in one step and flag 9 would already be 1 here.
    EXPECT_EQ(g_EventFlags[9], 0);
    h.step(1);
    EXPECT_EQ(g_EventFlags[9], 1);
  }
  AdvHarness h;
  WriteFixtures(h);
  // Flag 8 now comes ahead of the whole chain, so a single command that ended its step would leave
  // flag 9 at 0 when runUntil returns. Moves with a frame count must not hold the script either.
  ChipStart(h, Script(" FlagSet 8, 1\n ChipRateMode 0\n ChipStage 1, 0, 0, 0, 0\n"
                      " ChipBgAdd 0, 0, 0, 64, 64, 0, 1, 100, -1, 0, 0\n ChipCamMove 1, 1, 1, 0\n"
                      " ChipCamMoveRel 1, 1, 1, 0\n ChipCamVelocity 1, 1, 0\n ChipCharAnimLoad 1, 0\n"
                      " ChipCharAnimFree\n ChipCharAdd 1, 0, 0, 0, 0, 0\n ChipCharAnime 1, 0, 0\n"
                      " ChipCharBlend 1, 0, 0\n ChipCharColor 1, 1, 1, 1\n ChipCharMove 1, 1, 1, 1\n"
                      " ChipCharMoveRel 1, 1, 1, 1\n ChipCharVelocity 1, 1, 1, 1\n ChipCharGetPos 1, r1, r2\n"
                      " ChipCharGetVel 1, r1, r2\n ChipCharCopyPos 1, 1\n ChipCharMirror 1, 0\n"
                      " ChipCharAnimStart 1\n ChipCharSeTable 1, 1\n ChipCharSeVolume 1, 1\n"
                      " ChipCharRemove 1\n"));
  ASSERT_GE(h.runUntil([] { return g_EventFlags[8] != 0; }, 20, "the start"), 0);
  EXPECT_EQ(g_EventFlags[9], 1) << "every act goes on in the same step";
}

// 131 waits while the camera moves; 151 until the character is on its target.
TEST(ChipCommands, MoveWaitsEndOnTime) {
  AdvHarness h;
  WriteFixtures(h);
  ChipStart(h, Script(" ChipStage 1, 0, 0, 0, 0\n ChipCharAdd 1, 0, 100, 50, 0, 2\n FlagSet 8, 1\n"
                      " ChipCharMove 1, 400, 50, 60\n ChipCharMoveWait 1\n FlagSet 7, 1\n"
                      " ChipCamMove 300, 0, 30, 2\n ChipCamWait\n"));
  ASSERT_GE(h.runUntil([] { return g_EventFlags[8] != 0; }, 20, "the move"), 0);  // step k
  h.step(59);
  EXPECT_EQ(AVG_IsChipCharMoving(1), 1);
  EXPECT_NE(g_ChipChars[0].x, 400.0f);
  h.step(1);  // step k + 60
  EXPECT_EQ(AVG_IsChipCharMoving(1), 0);
  EXPECT_EQ(g_ChipChars[0].x, 400.0f);
  // Taken after step k + 60, when the character has arrived but the script still stands on the
  // wait. The script notices the arrival one step later, and the command after the wait runs in k
  // + 62.
  const int32_t pc = g_SystemScript.pc;
  h.step(1);
  EXPECT_NE(g_SystemScript.pc, pc) << "151 moves on in step k + 61";
  EXPECT_EQ(g_EventFlags[7], 0) << "and ends that step";
  h.step(1);
  EXPECT_EQ(g_EventFlags[7], 1);
  // Counted from the step that set flag 7 and started the camera: thirty frames of movement, plus
  // one because ChipCamWait ends its step before FlagSet 9 can run.
  EXPECT_EQ(h.runUntil([] { return g_EventFlags[9] != 0; }, 100, "131"), 31);
  EXPECT_EQ(g_ChipCameraX, 300.0f);
}

// 122 with 1: the pacer's slots are four times as long while chip mode is on.
TEST(ChipCommands, QuarterRateWhileChipModeIsOn) {
  AdvHarness h;
  WriteFixtures(h);
  ChipStart(h, Script(" ChipRateMode 1\n"));
  ASSERT_GE(h.runUntil([] { return g_EventFlags[9] != 0; }, 20, "122"), 0);
  EXPECT_EQ(g_ChipRateMode, 1);
  uint32_t t = g_NextTick;
  h.step(1);
  EXPECT_EQ(g_NextTick - t, 16u) << "not in chip mode";
  AVG_StartChipStage(1, 0, 0, 0, 0);
  t = g_NextTick;
  h.step(1);
  // The slot is the whole division 1000 / 15 = 66, not 4 * 16 = 64, so multiplying the already
  // rounded slot would fail here.
  EXPECT_EQ(g_NextTick - t, 1000u / 15);
  AVG_ClearScene();
  t = g_NextTick;
  h.step(1);
  EXPECT_EQ(g_NextTick - t, 16u);
}

// Bad arguments: the log line, no box, nothing outside a table.
struct BadRow {
  const char* what;
  const char* script;
  const char* log;  // "" for none
};

TEST(ChipCommands, BadArgumentsStayInsideTheTables) {
  // The rows near the 32-bit limits test the arithmetic as well as the table indexes, since sums
  // of position, size and velocity can leave the range of an int. They expect no log line, while a
  // wrong index, easing or repeat width is named in the log.
  const BadRow rows[] = {
      {"character 100", " ChipCharAdd 100, 0, 0, 0, 0, 0\n ChipCharMove 100, 1, 1, 0\n ChipCharGetPos 100, r1, r2\n",
       "chip character 100: not a character number"},
      {"character -1", " ChipCharAdd -1, 0, 0, 0, 0, 0\n ChipCharSeTable -1, 1, 2\n ChipCharAnimWait -1\n",
       "chip character -1: not a character number"},
      {"event 1000", " ChipCharSeTable 1, 1000, 2\n ChipCharSeVolume 1, 1000, 0, 3\n", "event 1000 outside 0..999"},
      {"event -1", " ChipCharSeTable 1, -1, 2\n", "event -1 outside 0..999"},
      {"entry 4", " ChipCharSeVolume 1, 7, 4, 3\n ChipCharSeVolume 1, 7, -2, 3\n", "entry 4 outside -1..3"},
      {"repeat width 10", " ChipBgAdd 0, 0, 0, 64, 64, 10, 0, 100, -1, 0, 0\n", "repeats, 8 kept"},
      {"camera 2^31 - 1", " ChipCamMove 2147483647, 2147483647, 0, 0\n ChipCamVelocity 2147483647, -2147483648, 0\n",
       ""},
      {"easing 7", " ChipCamMove 10, 0, 4, 7\n ChipCamWait\n", "easing 7 taken as 0"},
      {"colour 2^30", " ChipCharColor 1, 1073741824, -1073741824, 255\n ChipCharBlend 1, 65535, 2147483647\n", ""},
      {"huge chip", " ChipBgAdd 0, -2147483648, 2147483647, 2147483647, 2147483647, -2147483648, 2147483647, "
                    "2147483647, -1, -5, 0\n", ""},
      {"huge move", " ChipCharMove 1, 2147483647, -2147483648, 2147483647\n ChipCharVelocity 1, 2147483647, 1, 1\n",
       ""},
  };
  for (const BadRow& r : rows) {
    SCOPED_TRACE(r.what);
    AdvHarness h;
    WriteFixtures(h);
    // The bad commands follow a valid stage, character and chip, so they meet tables that are in
    // use.
    ChipStart(h, Script(std::string(" ChipStage 1, 0, 0, 0, 0\n ChipCharAdd 1, 0, 100, 50, 0, 2\n "
                                    "ChipBgAdd 0, 0, 0, 64, 64, 100, 0, 100, -1, 0, 0\n") +
                        r.script));
    const size_t boxes = h.boxes().size();
    const int logs = *r.log ? ChipLogCount(h, r.log) : 0;
    // Reaching flag 9 shows that the script got past the bad commands, including a wait on
    // character -1. The five further steps make the stage work with the values it accepted.
    ASSERT_GE(h.runUntil([] { return g_EventFlags[9] != 0; }, 40, r.what), 0);
    h.step(5);
    if (*r.log) {
      EXPECT_GE(ChipLogCount(h, r.log), logs + 1);
    }
    EXPECT_EQ(h.boxes().size(), boxes) << "no box";
  }
}

}  // namespace
