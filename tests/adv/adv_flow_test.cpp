// Event commands of flow, flags, variables and time, one assembled script
// a row: the effect and whether the next instruction runs in the same step.
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <string>
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "platform/fake/fake_control.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/scr_fixture.h"

namespace {

// Each test assembles a small script, loads it into g_SystemScript and advances it with
// ScrTest_Step, then reads registers, game globals, message boxes or files to see what a command
// did. A marker register written after the command shows whether the script went on within the
// same step. Script loading needs a second step before the new file's code runs, and the time
// tests move the fake clock before each step. The fixture's temporary folder holds the save and
// script files that the commands read or write.
class AdvFlow : public FilTempDirTest {};

// r20 := 1 follows the command: set in the same step when the command continues.
TEST_F(AdvFlow, CommandsTheirEffectAndContinueFlag) {
  struct Row {
    const char* what;
    std::string command;
    int continues;
    std::function<void()> before;
    std::function<void()> check;
  };
  // Every row here expects the script to continue, even the calls to blocks without code, which
  // only raise a box.
  const Row rows[] = {
      {"113 into reg7, seen by the next instruction", " FlagSet 3, 44\n FlagGet 3, r7\n mov r8, r7\n", 1, [] {},
       [] { EXPECT_EQ(g_SystemScript.regs[8], 44); }},
      {"114 as file bytes", " PVarSet 7, -2\n", 1, [] {},
       [] {
         std::string f = FilTest_Read("Sys.sav");
         // Eight variables of 4 bytes must be there before substr, which throws when its start
         // lies past the end. The assertion leaves only this lambda, not the test.
         ASSERT_GE(f.size(), (size_t)SAV_OFFSET_VARS + 32);
         // Variable 7 lies at 7 * 4 = 28, and -2 is stored low byte first: FE FF FF FF.
         EXPECT_EQ(f.substr(SAV_OFFSET_VARS + 28, 4), std::string("\xFE\xFF\xFF\xFF", 4));
         EXPECT_EQ(g_SysVars[7], -2);
       }},
      {"115 reading back", " PVarSet 9, 1234\n PVarGet 9, r5\n", 1, [] {},
       [] { EXPECT_EQ(g_SystemScript.regs[5], 1234); }},
      {"115 of a variable outside the table", " set r5, 3\n PVarGet 256, r5\n", 1, [] {},
       [] { EXPECT_EQ(g_SystemScript.regs[5], 0); }},
      {"234 as file bytes", " ReplayFlag 3\n", 1, [] {},
       [] {
         std::string f = FilTest_Read("Sys.sav");
         ASSERT_GE(f.size(), (size_t)SAV_OFFSET_SCENE + 16);
         // Scene flags take one byte each, so flag 3 is at offset 3.
         EXPECT_EQ(f[SAV_OFFSET_SCENE + 3], 1);
         EXPECT_EQ(SAV_GetSceneFlag(3), 1);
       }},
      {"231 auto mode", " AutoMode 1\n", 1, [] { g_SkipRead = 1; },
       [] {
         EXPECT_EQ(g_AutoMode, 1);
         EXPECT_EQ(g_SkipRead, 0);
       }},
      {"232 chapter", " Chapter 4\n", 1, [] {}, [] { EXPECT_EQ(g_Chapter, 4); }},
      {"238 the fake clock", " GetTime r1\n", 1, [] { FakeSetTime(0x80001234u); },
       [] { EXPECT_EQ((uint32_t)g_SystemScript.regs[1], 0x80001234u); }},
      {"245 skip key off", " SkipDisable 1\n", 1, [] {},
       [] {
         EXPECT_EQ(g_SkipKeyDisabled, 1);
         AVG_ResetScene();
         EXPECT_EQ(g_SkipKeyDisabled, 0) << "cleared by the reset";
       }},
      {"118 with a0 only", " CallBlock 2\n halt\nblock 2\n mov r30, r0\n mov r31, r13\n ret\nblock 3\n", 1, [] {},
       [] {
         // Arguments not given arrive as -1, and an empty stack shows that the called block
         // returned.
         EXPECT_EQ(g_SystemScript.regs[30], -1);
         EXPECT_EQ(g_SystemScript.regs[31], -1);
         EXPECT_EQ(g_SystemScript.sp, 0);
       }},
      {"118 with three arguments", " CallBlock 2, 10, 11, 12\n halt\nblock 2\n mov r30, r2\n mov r31, r3\n ret\nblock 3\n",
       1, [] {},
       [] {
         // The arguments after the block number fill r0 upwards: 10, 11, 12 land in r0 to r2, and
         // r3 is left at -1.
         EXPECT_EQ(g_SystemScript.regs[30], 12);
         EXPECT_EQ(g_SystemScript.regs[31], -1);
       }},
      {"118 to a block without code", " CallBlock 9\n", 1, [] {},
       [] { EXPECT_EQ(ScrTest_LastBox(), "Script Call Error : ScriptBlock(9) Code None"); }},
      {"118 to block 300", " CallBlock 300\n", 1, [] {},
       [] { EXPECT_EQ(ScrTest_LastBox(), "Script Call Error : ScriptBlock(300) Code None"); }},
  };
  for (const Row& r : rows) {
    r.before();
    std::string src = "block 0\n set r20, 0\n" + r.command;
    // The marker runs after the command (in block 0, before any further block).
    size_t cut = src.find("halt\nblock");
    // With further blocks the marker goes before the halt of block 0; appended at the end it would
    // land in the last block and never show whether block 0 went on.
    std::string marked = cut == std::string::npos ? src + " set r20, 1\n halt\n"
                                                  : src.substr(0, cut) + " set r20, 1\n" + src.substr(cut);
    ASSERT_EQ(ScrTest_Load(marked), 1) << r.what;
    // Just one step: a command that ended it would leave r20 at 0.
    ScrTest_Step();
    EXPECT_EQ(g_SystemScript.regs[20], r.continues) << r.what;
    r.check();
  }
}

TEST_F(AdvFlow, ScriptLoadChainsAndSetsTheBlock) {
  ScrTest_WriteScript("memo0105.sdt", "block 0\n set r1, 105\n halt\n");
  std::string src = "block 0\n ScriptLoad \"0105\"\n set r20, 1\n halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  ScrTest_Step();
  EXPECT_STREQ(g_ScriptName, "memo0105.sdt");
  EXPECT_EQ(g_SystemScript.regs[20], 0) << "116 does not continue";
  EXPECT_EQ(g_SystemScript.pc, 0) << "the context is replaced: block 0 of the new file";
  // The name "0105" also sets the text position: 105 is block 0, row 105, with no text pending.
  EXPECT_EQ(g_TextBlock, 0);
  EXPECT_EQ(g_TextRow, 105);
  EXPECT_EQ(g_PendingText, 0);
  EXPECT_EQ(g_SystemScript.regs[1], 0);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 105) << "block 0 runs in the next step";
}

TEST_F(AdvFlow, ScriptLoadOfANameTooLongIsAMissingFile) {
  // "memo" + 247 bytes + ".sdt" is 255 bytes: one more than a name may hold.
  // A file named by its first 254 bytes exists and must not be loaded.
  std::string text(247, 'a');
  // Cutting at 254 bytes drops the final "t" of the extension, which is the name a silent
  // truncation would open.
  std::string cut = ("memo" + text + ".sdt").substr(0, SCR_NAME_MAX);
  ScrTest_WriteScript(cut, "block 0\n set r1, 9\n halt\n");
  ASSERT_EQ(ScrTest_Load("block 0\n ScriptLoad \"" + text + "\"\n set r20, 1\n halt\n"), 1);
  size_t boxes = ScrTest_BoxCount();
  ScrTest_Step();
  ASSERT_EQ(ScrTest_BoxCount(), boxes + 1);
  EXPECT_EQ(ScrTest_LastBox(), "ファイルが開けません[sdt,memo" + text + ".sdt]");
  // The failed load leaves no code behind, so the step below runs neither the decoy file nor the
  // rest of the old script.
  EXPECT_EQ(g_SystemScript.state, SCR_STATE_STOPPED);
  EXPECT_EQ(g_SystemScript.codeArea, nullptr);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 0);
  EXPECT_EQ(g_SystemScript.regs[20], 0);
  // The longest name that fits is chained to.
  std::string fits(246, 'b');
  ScrTest_WriteScript("memo" + fits + ".sdt", "block 0\n set r1, 7\n halt\n");
  ASSERT_EQ(ScrTest_Load("block 0\n ScriptLoad \"" + fits + "\"\n halt\n"), 1);
  // The first step replaces the script, the second runs it.
  ScrTest_Step();
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 7);
}

// 239 polled every 16 ms from `start`: the poll at which it moves on.
uint32_t WaitTimeMovesOnAt(uint32_t start, int32_t target) {
  // The target is written as a signed number, so times from 2^31 up appear negative in the script:
  // 0x80000014 becomes -2147483628.
  std::string src = "block 0\n WaitTime " + std::to_string(target) + "\nN: halt\n";
  // EXPECT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(ScrTest_Load(src), 1);
  int32_t after = ScrTest_Label(src, "N");
  // The last of the 100 polls is 1584 ms after the start, so targets must lie nearer than that; 0
  // is returned when the wait never ends.
  for (int i = 0; i < 100; ++i) {
    // Unsigned arithmetic lets the clock wrap: 0xFFFFFFF6 + 48 is 38.
    uint32_t now = start + (uint32_t)i * 16u;
    FakeSetTime(now);
    ScrTest_Step();
    if (g_SystemScript.pc == after) return now;
  }
  return 0;
}

TEST_F(AdvFlow, WaitTimeMovesOnAtTheFirstPollAtOrPastTheTarget) {
  struct Row {
    const char* what;
    uint32_t start;
    uint32_t target;
    uint32_t movesOnAt;
  };
  // The expected time is the first multiple of 16 ms from the start that reaches the target, also
  // where the clock wraps. From 0xFFFFFFF6 the polls fall at 6, 22 and 38, so target 30 is met at
  // 38; a plain unsigned comparison would have ended that wait at once.
  const Row rows[] = {
      {"a past time", 5000, 1000, 5000},
      {"now", 5000, 5000, 5000},
      {"40 ms ahead across 2^31", 0x80000000u - 20, 0x80000000u + 20, 0x80000000u - 20 + 48},
      {"6 ms below 2^31, passed between polls", 0x80000000u - 10, 0x80000000u - 6, 0x80000000u + 6},
      {"across the 2^32 wrap", 0xFFFFFFF6u, 30, 38},
      {"target 0 from just below the wrap", 0xFFFFFFF4u, 0, 4},
  };
  for (const Row& r : rows) EXPECT_EQ(WaitTimeMovesOnAt(r.start, (int32_t)r.target), r.movesOnAt) << r.what;
}

}  // namespace
