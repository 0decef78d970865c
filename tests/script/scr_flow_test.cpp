// Waits, block calls and returns, block starts, stops and chaining.
#include <gtest/gtest.h>
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "platform/fake/fake_control.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/scr_fixture.h"

namespace {

// Steps until r1 becomes 1; returns the number of steps after the one that
// began the wait, or -1.
int StepsUntilResumed(int limit) {
  // The caller has already made the step that began the wait, so i counts from the step after it.
  // The limit keeps a wait that never ends from hanging the test.
  for (int i = 1; i <= limit; ++i) {
    ScrTest_Step();
    if (g_SystemScript.regs[1] == 1) return i;
  }
  return -1;
}

TEST(ScriptWait, FrameWaits) {
  // A wait of n frames resumes in the (n + 1)-th step after the one that
  // began it; a negative count waits like 0.
  const struct { int frames; int resumeStep; } cases[] = {{0, 1}, {3, 4}, {-1, 1}, {-32768, 1}};
  for (auto c : cases) {
    ASSERT_EQ(ScrTest_Load("block 0\n waitframes " + std::to_string(c.frames) + "\n set r1, 1\n halt\n"), 1);
    // This step runs only as far as the wait. Register 1 is set after it, which is what the helper
    // watches for.
    EXPECT_EQ(ScrTest_Step(), SCR_STATE_FRAME_WAIT);
    EXPECT_EQ(StepsUntilResumed(10), c.resumeStep) << c.frames;
  }
}

TEST(ScriptWait, MillisecondWaitAcrossTheClockWrap) {
  FakeSetTime(0xFFFFFF00u);  // 256 ms before the wrap
  ASSERT_EQ(ScrTest_Load("block 0\n waitms 1000\n set r1, 1\n halt\n"), 1);
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_MS_WAIT);
  // The sum wraps in 32 bits: 256 ms reach zero and the other 744 remain, so the deadline is 744,
  // a smaller number than the current time. A plain test of time against deadline would resume at
  // once.
  EXPECT_EQ(g_SystemScript.waitUntil, 0xFFFFFF00u + 1000u);
  FakeAdvanceTime(500);  // past the wrap, still 500 ms early
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 0);
  // The clock now stands 999 ms after the start, one short of the deadline, which pins the resume
  // to the exact millisecond.
  FakeAdvanceTime(499);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 0);
  FakeAdvanceTime(1);  // at the deadline: resumes and runs on in the same step
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 1);
}

TEST(ScriptWait, NegativeMillisecondsResumeInTheNextStep) {
  FakeSetTime(5000);
  ASSERT_EQ(ScrTest_Load("block 0\n waitms -100\n set r1, 1\n halt\n"), 1);
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_MS_WAIT);
  // The clock has not moved since the wait began, so the script resumes here only because a
  // negative wait leaves no time to pass.
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 1);
}

TEST(ScriptCall, CallAndReturn) {
  std::string src =
      "block 0\n set r1, 1\n call 3\nBACK: set r5, 5\n halt\n"
      "block 3\n set r2, 2\n ret\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[2], 2);
  EXPECT_EQ(g_SystemScript.regs[5], 5);
  // The return took its address off the stack again, so sp is back where it was before the call.
  EXPECT_EQ(g_SystemScript.sp, 0);
  EXPECT_EQ(g_ScriptBlock, 0);  // the return restores the previous block index
}

TEST(ScriptCall, NestedCallsKeepOnePreviousBlock) {
  std::string src = "block 0\n call 1\n halt\nblock 1\n call 2\nIN1: halt\nblock 2\n ret\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "IN1"));
  EXPECT_EQ(g_ScriptBlock, 1);
  // Only one previous block is kept. The call to 1 saves 0, then the call to 2 overwrites it with
  // 1. The return from 2 restores 1 as the current block, and the 0 is gone.
  EXPECT_EQ(g_ScriptPrevBlock, 1);
  // The return address of the first call is still on the stack, because block 1 halts instead of
  // returning.
  EXPECT_EQ(g_SystemScript.sp, 1);
}

TEST(ScriptCall, BlockWithoutCodeShowsTheBoxOnceAndMovesOn) {
  ASSERT_EQ(ScrTest_Load("block 0\n call 7\n set r1, 1\n halt\n"), 1);
  ScrTest_Step();
  ASSERT_EQ(ScrTest_BoxCount(), 1u);
  EXPECT_EQ(ScrTest_LastBox(), "Script Call Error : ScriptBlock(7) Code None");
  EXPECT_EQ(g_SystemScript.regs[1], 1);
  // The failed call must leave no return address behind, or a later stop would find the stack
  // unbalanced.
  EXPECT_EQ(g_SystemScript.sp, 0);
  // The script now rests on halt, so a second step must not meet the call again and repeat the
  // box.
  ScrTest_Step();
  EXPECT_EQ(ScrTest_BoxCount(), 1u);
}

TEST(ScriptBlock, StartClearsRegistersAndSpButNotTheStack) {
  // The false argument loads without starting the block, which lets the test fill the context with
  // leftovers before SCR_StartBlock runs.
  ASSERT_EQ(ScrTest_Load("block 0\n halt\nblock 2\n halt\n", false), 1);
  g_SystemScript.regs[4] = 9;
  g_SystemScript.sp = 3;
  g_SystemScript.stack[0] = 77;
  ASSERT_EQ(SCR_StartBlock(&g_SystemScript, 2), 1);
  EXPECT_EQ(g_SystemScript.state, SCR_STATE_RUNNING);
  // A block entry is the code offset plus one, so that 0 can mean a block without code. An entry
  // of 1 therefore starts at pc 0.
  EXPECT_EQ(g_SystemScript.pc, g_SystemScript.blocks[2] - 1);
  EXPECT_EQ(g_SystemScript.regs[4], 0);
  EXPECT_EQ(g_SystemScript.sp, 0);
  // Old stack words stay in place. With sp at 0 they no longer count as pending returns.
  EXPECT_EQ(g_SystemScript.stack[0], 77);
  EXPECT_EQ(g_ScriptBlock, 2);
}

TEST(ScriptBlock, StartRefusals) {
  ASSERT_EQ(ScrTest_Load("block 0\n halt\n", false), 1);
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, 1), 0);    // no code
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, 256), 0);  // no such block
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, -1), 0);
  ASSERT_EQ(SCR_StartBlock(&g_SystemScript, 0), 1);
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, 0), 0);  // already running
  // Changing the state by hand is enough to allow a new start, so the refusal above depends on the
  // state and not on the block already having run.
  g_SystemScript.state = SCR_STATE_LOADED;
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, 0), 1);
}

TEST(ScriptStop, EmptyStackStopsSilently) {
  ASSERT_EQ(ScrTest_Load("block 0\n set r1, 1\n stop\n"), 1);
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_STOPPED);
  // A stop also rewinds pc and sets the block index to -1, which stands for no current block.
  EXPECT_EQ(g_SystemScript.pc, 0);
  EXPECT_EQ(g_ScriptBlock, -1);
  EXPECT_EQ(ScrTest_BoxCount(), 0u);
}

TEST(ScriptStop, StackCheckBox) {
  // Two calls are still open when block 2 stops, so sp is 2 and the check finds the stack out of
  // balance.
  ASSERT_EQ(ScrTest_Load("block 0\n call 1\nblock 1\n call 2\nblock 2\n stop\n"), 1);
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_STOPPED);
  EXPECT_EQ(g_SystemScript.sp, 2);  // not reset
  ASSERT_EQ(ScrTest_BoxCount(), 1u);
  EXPECT_EQ(ScrTest_LastBox(), "Script Error : Stack Pointer Abnormal");
}

TEST(ScriptStop, NoCheckFlagSkipsTheBox) {
  ASSERT_EQ(ScrTest_Load("block 0\n halt\n"), 1);
  // A raised sp would bring up the box in a checked stop. Passing 1 as the second argument leaves
  // that check out.
  g_SystemScript.sp = 2;
  SCR_Stop(&g_SystemScript, 1);
  EXPECT_EQ(g_SystemScript.state, SCR_STATE_STOPPED);
  EXPECT_EQ(ScrTest_BoxCount(), 0u);
}

class ScriptFiles : public FilTempDirTest {};

TEST_F(ScriptFiles, ChainStartsBlock0InTheNextStep) {
  ScrTest_WriteScript("next.sdt", "block 0\n inc r3\n halt\n");
  // Register 3 is set to 40 before the chain so that the result tells the cases apart: 1 after the
  // increment means the registers were cleared, 41 would mean they were kept. The line after the
  // chain must not run.
  ScrTest_WriteScript("first.sdt", "block 0\n set r3, 40\n set r4, 4\n chain \"next.sdt\"\n set r5, 5\n");
  ASSERT_EQ(SCR_LoadScript("first.sdt", &g_SystemScript), 1);
  ASSERT_EQ(SCR_StartBlock(&g_SystemScript, 0), 1);
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_RUNNING);
  EXPECT_STREQ(g_ScriptName, "next.sdt");
  EXPECT_EQ(g_SystemScript.regs[3], 0);  // registers cleared; block 0 not run yet
  EXPECT_EQ(g_SystemScript.regs[5], 0);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[3], 1);
  EXPECT_EQ(g_SystemScript.regs[4], 0);
}

TEST_F(ScriptFiles, FailedChainLeavesTheContextIdle) {
  // Block 1 is valid code in the first script. That SCR_StartBlock later refuses it shows that the
  // failed chain dropped the old block table as well as the code.
  ScrTest_WriteScript("first.sdt", "block 0\n chain \"missing.sdt\"\nblock 1\n set r1, 1\n halt\n");
  ASSERT_EQ(SCR_LoadScript("first.sdt", &g_SystemScript), 1);
  ASSERT_EQ(SCR_StartBlock(&g_SystemScript, 0), 1);
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_STOPPED);
  EXPECT_EQ(ScrTest_BoxCount(), 1u);  // the file layer's own box only
  EXPECT_EQ(g_SystemScript.codeArea, nullptr);
  for (int b = 0; b < SCR_BLOCKS; ++b) ASSERT_EQ(g_SystemScript.blocks[b], 0) << b;
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, 1), 0);
  // Stepping the idle context must do nothing, and in particular must not raise a second box.
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_STOPPED);
  EXPECT_EQ(ScrTest_BoxCount(), 1u);
}

TEST_F(ScriptFiles, LoadKeepsRegistersAndSetsStateAndName) {
  ScrTest_WriteScript("a.sdt", "block 0\n halt\nblock 5\n halt\n");
  // These three values are set before the load to separate what it keeps from what it replaces:
  // the register and pc survive, while the running state becomes stopped.
  g_SystemScript.regs[7] = 3;
  g_SystemScript.pc = 99;
  g_SystemScript.state = SCR_STATE_RUNNING;
  ASSERT_EQ(SCR_LoadScript("a.sdt", &g_SystemScript), 1);
  EXPECT_EQ(g_SystemScript.state, SCR_STATE_STOPPED);
  EXPECT_EQ(g_SystemScript.regs[7], 3);
  EXPECT_EQ(g_SystemScript.pc, 99);
  EXPECT_NE(g_SystemScript.blocks[5], 0);
  EXPECT_EQ(g_SystemScript.blocks[4], 0);
  EXPECT_STREQ(g_ScriptName, "a.sdt");
}

// The vector is taken by value, so the caller's good bytes stay intact for the next case. The
// value is written lowest byte first: 1000 in four bytes becomes E8 03 00 00.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, uint32_t v, int width) {
  for (int k = 0; k < width; ++k) bytes[at + k] = (uint8_t)(v >> (8 * k));
  return bytes;
}

TEST_F(ScriptFiles, LoaderFixtures) {
  // The cases patch this one valid file: two-byte marks at offsets 0 and 2, and a four-byte length
  // at offset 4.
  std::vector<uint8_t> good = ScrTest_Assemble("block 0\n set r1, 1\n halt\n");
  ScrTest_WriteScript("old.sdt", "block 0\n set r9, 9\n halt\n");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* box;  // nullptr: loads
  } cases[] = {
      {"good", good, nullptr},
      {"bad F", Patched(good, 0, 'G', 2), "スクリプトファイルではありません。"},
      {"bad N", Patched(good, 2, 'M', 2), "スクリプトファイルではありません。"},
      {"tiny", std::vector<uint8_t>{'F', 0}, "スクリプトファイルではありません。"},
      {"length below header", Patched(good, 4, 1000, 4), "Script Load Error : bad.sdt Length(1000)"},
      {"length past file", Patched(good, 4, (uint32_t)good.size() + 1, 4), "Script Load Error : bad.sdt Length("},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 8), "Script Load Error : bad.sdt Length("},
      {"shorter length keeps less code", Patched(good, 4, (uint32_t)good.size() - 2, 4), nullptr},
  };
  for (auto& c : cases) {
    // Each case starts from a freshly loaded old.sdt, since a case that loads successfully
    // replaces it. The box count is taken afterwards because boxes add up over the whole loop.
    ASSERT_EQ(SCR_LoadScript("old.sdt", &g_SystemScript), 1);
    size_t boxes = ScrTest_BoxCount();
    ScrTest_WriteFile("bad.sdt", c.bytes);
    int loaded = SCR_LoadScript("bad.sdt", &g_SystemScript);
    EXPECT_EQ(loaded, c.box ? 0 : 1) << c.name;
    if (c.box) {
      ASSERT_EQ(ScrTest_BoxCount(), boxes + 1) << c.name;
      // The text is searched for and not compared whole, because some cases give only the start of
      // the message, where the length depends on the assembled size.
      EXPECT_NE(ScrTest_LastBox().find(c.box), std::string::npos) << c.name << ": " << ScrTest_LastBox();
      EXPECT_STREQ(g_ScriptName, "old.sdt") << c.name;  // the previous script stays loaded
      EXPECT_EQ(g_SystemScript.codeSize, 9u) << c.name;  // the code of old.sdt
    } else {
      EXPECT_EQ(ScrTest_BoxCount(), boxes) << c.name;
    }
  }
}

TEST_F(ScriptFiles, EmptyBlocksAndEmptyCode) {
  std::vector<uint8_t> none = ScrTest_Assemble("");
  ScrTest_WriteFile("empty.sdt", none);
  // A file without any code is still a valid script. It loads, but has no block that could start.
  ASSERT_EQ(SCR_LoadScript("empty.sdt", &g_SystemScript), 1);
  EXPECT_EQ(g_SystemScript.codeSize, 0u);
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, 0), 0);
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_STOPPED);
  // A block entry past the code is refused at the start with a box.
  ScrTest_WriteScript("far.sdt", "block 0 at 100\n halt\n");
  // Loading does not check the block entries against the code size, so the bad entry comes to
  // light only when the block is started.
  ASSERT_EQ(SCR_LoadScript("far.sdt", &g_SystemScript), 1);
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, 0), 0);
  EXPECT_NE(ScrTest_LastBox().find("ScriptBlock(0)"), std::string::npos);
  // Entries at the ends of the int range, at the start and in a call.
  ScrTest_WriteScript("ends.sdt", "block 0\n call 1\n call 2\n halt\nblock 1 at -2147483648\nblock 2 at 2147483647\n");
  // The start position is the entry minus one, which has no 32-bit signed value for -2147483648,
  // so such an entry must be turned down before the subtraction is relied on.
  ASSERT_EQ(SCR_LoadScript("ends.sdt", &g_SystemScript), 1);
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, 1), 0);
  EXPECT_EQ(SCR_StartBlock(&g_SystemScript, 2), 0);
  ASSERT_EQ(SCR_StartBlock(&g_SystemScript, 0), 1);
  // A call to a block without code reports and moves on, but here an entry outside the code leaves
  // the context stopped.
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_STOPPED);
  EXPECT_NE(ScrTest_LastBox().find("ScriptBlock Entry Out Of Code"), std::string::npos);
}

TEST_F(ScriptFiles, MissingFileLeavesTheContext) {
  ScrTest_WriteScript("old.sdt", "block 0\n halt\n");
  ASSERT_EQ(SCR_LoadScript("old.sdt", &g_SystemScript), 1);
  // Unlike a failed chain, which leaves the context without code, a failed load keeps the previous
  // script and its name.
  EXPECT_EQ(SCR_LoadScript("nothing.sdt", &g_SystemScript), 0);
  EXPECT_NE(g_SystemScript.codeArea, nullptr);
  EXPECT_STREQ(g_ScriptName, "old.sdt");
}

}  // namespace
