// The machine instructions: one table of effects, compare codes, rand.
#include <gtest/gtest.h>
#include <climits>
#include "game/script/scr.h"
#include "tests/support/scr_fixture.h"

namespace {

// One row of the instruction table. The register to check is part of the row, so the same body can
// appear twice to test two results, as both sides of swap do.
struct OpCase {
  const char* name;
  const char* body;  // instructions run in one step before "halt"
  int reg;
  int32_t expected;
};

// Results wrap in 32 bits, and dividing by 0 gives 0. The calc operands come in postfix order: 2 3
// 4 * + is 2 + 12 = 14. The loop instruction tests before it counts down: with r1 at 3 it jumps at
// 3, 2 and 1 and falls through at 0, so the body runs four times and r1 ends at 0.
const OpCase kOps[] = {
    {"set", "set r1, -5", 1, -5},
    {"mov", "set r2, 7\n mov r1, r2", 1, 7},
    {"swap", "set r1, 1\n set r2, 2\n swap r1, r2", 1, 2},
    {"swap other", "set r1, 1\n set r2, 2\n swap r1, r2", 2, 1},
    {"inc", "set r1, 41\n inc r1", 1, 42},
    {"inc wraps", "set r1, 2147483647\n inc r1", 1, INT_MIN},
    {"dec wraps", "set r1, -2147483648\n dec r1", 1, INT_MAX},
    {"not", "set r1, 5\n not r1", 1, ~5},
    {"neg", "set r1, 5\n neg r1", 1, -5},
    {"neg INT_MIN", "set r1, -2147483648\n neg r1", 1, INT_MIN},
    {"add reg", "set r1, 3\n set r2, 4\n add r1, r2", 1, 7},
    {"add imm wraps", "set r1, 2147483647\n add r1, 1", 1, INT_MIN},
    {"sub", "set r1, 3\n sub r1, 10", 1, -7},
    {"sub reg wraps", "set r1, -2147483648\n set r2, 1\n sub r1, r2", 1, INT_MAX},
    {"mul wraps", "set r1, 65536\n mul r1, 65536", 1, 0},
    {"mul neg", "set r1, -7\n mul r1, 3", 1, -21},
    {"div truncates", "set r1, -7\n div r1, 2", 1, -3},
    {"div by 0", "set r1, 9\n div r1, 0", 1, 0},
    {"div reg by 0", "set r1, 9\n set r2, 0\n div r1, r2", 1, 0},
    {"INT_MIN / -1", "set r1, -2147483648\n div r1, -1", 1, INT_MIN},
    {"rem sign of left", "set r1, -7\n rem r1, 2", 1, -1},
    {"rem positive", "set r1, 7\n rem r1, -2", 1, 1},
    {"rem by 0", "set r1, 7\n rem r1, 0", 1, 0},
    {"INT_MIN % -1", "set r1, -2147483648\n rem r1, -1", 1, 0},
    {"mul reg", "set r1, -7\n set r2, 6\n mul r1, r2", 1, -42},
    {"rem reg", "set r1, 17\n set r2, 5\n rem r1, r2", 1, 2},
    {"rem reg by 0", "set r1, 17\n set r2, 0\n rem r1, r2", 1, 0},
    {"and", "set r1, 12\n and r1, 10", 1, 8},
    {"and reg", "set r1, 12\n set r2, 10\n and r1, r2", 1, 8},
    {"or imm", "set r1, 12\n or r1, 3", 1, 15},
    {"xor reg", "set r1, 12\n set r2, 10\n xor r1, r2", 1, 6},
    {"or", "set r1, 12\n set r2, 3\n or r1, r2", 1, 15},
    {"xor", "set r1, 12\n xor r1, 10", 1, 6},
    {"calc reg imm mul", "set r1, 5\n calc r2, r1 3 *", 2, 15},
    {"calc single reg", "set r1, 5\n calc r2, r1", 2, 5},
    {"calc chain", "calc r2, 10 4 - 3 -", 2, 3},
    {"calc nested", "calc r2, 2 3 4 * +", 2, 14},
    {"calc div 0", "calc r2, 8 0 /", 2, 0},
    {"calc rem", "calc r2, -7 3 %", 2, -1},
    {"loop counts down", "set r1, 3\n set r2, 0\nL: inc r2\n loop r1, L", 2, 4},
    {"loop leaves 0", "set r1, 3\nL: loop r1, L", 1, 0},
    {"goto skips", "set r1, 1\n goto L\n set r1, 2\nL: halt", 1, 1},
    {"pushregs popregs", "set r1, 9\n pushregs\n set r1, 0\n popregs", 1, 9},
    {"popregs order", "set r0, 1\n set r49, 2\n pushregs\n set r0, 0\n set r49, 0\n popregs", 49, 2},
};

// GoogleTest finds this function by its name and argument type, and prints the case name in place
// of the raw bytes of the struct.
void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

class MachineOp : public ::testing::TestWithParam<OpCase> {};

TEST_P(MachineOp, Effect) {
  const OpCase& c = GetParam();
  ASSERT_EQ(ScrTest_Load(std::string("block 0\n ") + c.body + "\n halt\n"), 1);
  // The halt added after the body ends the step but leaves the context running, so this also shows
  // that no instruction stopped the script.
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_RUNNING);
  EXPECT_EQ(g_SystemScript.regs[c.reg], c.expected) << c.name;
  // Division by 0 and overflow are ordinary results here and must not raise an error box.
  EXPECT_EQ(ScrTest_BoxCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, MachineOp, ::testing::ValuesIn(kOps), [](const auto& info) {
  std::string n;
  // Test names may not hold spaces or signs, so those become underscores. The index then keeps
  // names unique, since "INT_MIN / -1" and "INT_MIN % -1" turn into the same text. The cast is
  // needed because isalnum is undefined for negative char values.
  for (const char* p = info.param.name; *p; ++p) n += isalnum((unsigned char)*p) ? *p : '_';
  return n + "_" + std::to_string(info.index);
});

// Every compare code in both register and immediate forms, one-target and
// two-target: r1 holds the left side 5, the right side 7.
struct CmpCase {
  const char* cc;
  bool taken;      // register forms
  bool takenImm;   // immediate forms
};

// The expected values hold for 5 on the left and 7 on the right. A code outside the six known ones
// behaves differently in the two forms, which is why each row has two results.
const CmpCase kCmp[] = {
    {"<", true, true},    {"<=", true, true},    {">", false, false}, {">=", false, false},
    {"==", false, false}, {"!=", true, true},    {"cc9", false, true},  // unknown: false with a register, true with a value
    {"cc255", false, true},
};

TEST(MachineCompare, EveryCode) {
  for (const CmpCase& c : kCmp) {
    // Bit 0 of the form selects an immediate right side and bit 1 adds an else target, so 0 to 3
    // cover the four combinations.
    for (int form = 0; form < 4; ++form) {
      bool imm = form & 1, two = form & 2;
      std::string right = imm ? "7" : "r2";
      // F directly follows the compare, so a one-target form that is not taken falls into it, and
      // a two-target form jumps there. Register 3 ends as 1 or 2, and would stay 0 if neither path
      // ran.
      std::string src = "block 0\n set r1, 5\n set r2, 7\n set r3, 0\n if r1 " + std::string(c.cc) + " " + right +
                        " goto T" + (two ? " else F" : "") + "\nF: set r3, 1\n halt\nT: set r3, 2\n halt\n";
      ASSERT_EQ(ScrTest_Load(src), 1);
      ScrTest_Step();
      bool taken = imm ? c.takenImm : c.taken;
      EXPECT_EQ(g_SystemScript.regs[3], taken ? 2 : 1) << c.cc << " form " << form;
    }
  }
}

TEST(MachineCompare, EqualSides) {
  // Sides of 5 and 7 cannot tell < from <= or > from >=. Equal sides can, and -3 also covers a
  // negative immediate.
  const char* codes[] = {"<", "<=", ">", ">=", "==", "!="};
  const bool taken[] = {false, true, false, true, true, false};
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(ScrTest_Load(std::string("block 0\n set r1, -3\n if r1 ") + codes[i] +
                           " -3 goto T\n set r3, 1\n halt\nT: set r3, 2\n halt\n"), 1);
    ScrTest_Step();
    EXPECT_EQ(g_SystemScript.regs[3], taken[i] ? 2 : 1) << codes[i];
  }
}

TEST(MachineRand, DrawsTheSharedSequence) {
  ASSERT_EQ(ScrTest_Load("block 0\n rand r1\n rand r2\n rand r3\n halt\n"), 1);
  ScrTest_Step();
  // These are exact consecutive draws, so an extra draw before or between them would shift the
  // values and fail the test.
  EXPECT_EQ(g_SystemScript.regs[1], 41);
  EXPECT_EQ(g_SystemScript.regs[2], 18467);
  EXPECT_EQ(g_SystemScript.regs[3], 6334);
}

TEST(MachineStep, HaltStaysAndEndsTheStep) {
  std::string src = "block 0\n set r1, 1\nH: halt\n set r1, 2\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  // The halt does not move pc, so each further step runs the same halt again and the line after it
  // is never reached.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ScrTest_Step(), SCR_STATE_RUNNING);
    EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "H"));
  }
  EXPECT_EQ(g_SystemScript.regs[1], 1);
}

TEST(MachineStep, ResyncEndsTheStepAndMovesOn) {
  std::string src = "block 0\n resync\nN: inc r1\n halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  ScrTest_Step();
  // Here pc has already moved past the instruction when the step ends, so the next step goes on
  // with the increment, unlike after a halt.
  EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "N"));
  EXPECT_EQ(g_SystemScript.regs[1], 0);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 1);
}

TEST(MachineStep, StoppedContextDoesNothing) {
  // The script is loaded but not started, so the step must return without running the increment.
  ASSERT_EQ(ScrTest_Load("block 0\n inc r1\n halt\n", false), 1);
  EXPECT_EQ(ScrTest_Step(), SCR_STATE_STOPPED);
  EXPECT_EQ(g_SystemScript.regs[1], 0);
}

}  // namespace
