// The argument decoder, the output pass, started flags and the poll
// protocol, and the event commands that are the machine's own.
#include <gtest/gtest.h>
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/avg_msg.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/script/scr_cmd_table.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "game/shell/cfg.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/msg_pictures.h"
#include "tests/support/scr_fixture.h"

namespace {

// The tests overwrite this command's argument types, step flag and handler through Patch, then run
// it from raw bytes built by Bytes.
const int kOp = 233;  // a command whose table entry the tests patch

int g_Calls;
int g_BusyPolls;
int g_Starts;

// Finishes in its only call, so the tests pair it with a step flag of 1 in Patch.
void CountingHandler() {
  ++g_Calls;
  SCR_Advance();
}

// Stays busy for g_BusyPolls calls and ends on the next one: with 2 it returns early twice and
// calls SCR_EndWait on the third. The result is the call count before the increment, so
// consecutive polls give 0, 1, 2. g_Starts rises just when SCR_BeginWait reports a fresh start,
// which lets a test tell a start from a repeated poll.
void BusyHandler() {
  if (SCR_BeginWait()) ++g_Starts;
  g_ArgSlots[0].result = g_Calls++;
  if (g_BusyPolls-- > 0) return;
  SCR_EndWait();
}

// Each digit of types is one argument type, stored as a number from byte 0 on; the clearing first
// removes the previous types and leaves a zero after the last one. Byte 15 holds cont, so types
// must stay shorter than 15 digits. With cont 1 the following instruction runs in the same step,
// with 0 the step ends after the command even if it has finished.
void Patch(const char* types, int cont, ScrHandler handler) {
  uint8_t* e = g_EventArgTypes[kOp - SCR_CMD_FIRST];
  memset(e, 0, 17);
  for (int i = 0; types[i]; ++i) e[i] = (uint8_t)(types[i] - '0');
  e[15] = (uint8_t)cont;
  g_EventHandlers[kOp - SCR_CMD_FIRST] = handler;
}

// ".byte" source for the command bytes: opcode, the unread byte, arguments.
std::string Bytes(const std::vector<int>& args, int op = kOp) {
  std::string s = ".byte " + std::to_string(op) + ", 0";
  // Arguments may be given as plain ints; the mask keeps each one a legal byte operand.
  for (int b : args) s += ", " + std::to_string(b & 0xFF);
  return s + "\n";
}

// Low byte first, the order in which the code stores 32-bit numbers: -3 becomes FD FF FF FF.
std::vector<int> I32(int32_t v) { return {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}; }
std::vector<int> Cat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct TypeCase {
  const char* name;
  const char* types;
  std::vector<int> args;
  int32_t value;      // slot 0 value (types other than texts)
  const char* text;   // slot 0 text (texts)
  // Bytes the whole command takes, counting the opcode and the unread byte: a value is 2 + 1
  // prefix + 4 number bytes = 7.
  int length;
};

// Decodes one argument per case and checks slot 0 and the length. In the value cases prefix 0
// reads a register, 2 starts an expression with its own length byte, and 1 or the odd 9 take the
// number as it stands. The two condition cases differ just in the middle byte, the compare code: 0
// holds for r1 = 5 and 2 does not.
TEST(ArgDecoder, EachType) {
  const TypeCase cases[] = {
      {"byte", "1", {0xFE}, 254, nullptr, 3},
      {"value register", "2", Cat({{0}, I32(7)}), 70, nullptr, 7},
      {"value immediate", "2", Cat({{1}, I32(7)}), 7, nullptr, 7},
      {"value other prefix", "2", Cat({{9}, I32(-3)}), -3, nullptr, 7},
      {"value expression", "2", {2, 6, 'r', 'e', 'g', '3', '*', '2'}, 42, nullptr, 10},
      {"text", "3", {2, 'a', 'b'}, 0, "ab", 5},
      {"empty text", "3", {0}, 0, "", 3},
      {"long text", "4", {3, 0, 'x', 'y', 'z'}, 0, "xyz", 7},
      {"output register", "5", {9}, 9, nullptr, 3},
      {"condition true", "6", Cat({{1, 0, 1}, I32(7)}), 1, nullptr, 9},
      {"condition false", "6", Cat({{1, 2, 1}, I32(7)}), 0, nullptr, 9},
      {"unsigned byte", "7", {0xFF}, 255, nullptr, 3},
      {"word", "8", {0xFF, 0xFF}, 65535, nullptr, 4},
  };
  for (const TypeCase& c : cases) {
    Patch(c.types, 1, CountingHandler);
    ASSERT_EQ(ScrTest_Load("block 0\n" + Bytes(c.args) + " halt\n", false), 1) << c.name;
    // These feed the cases: the register value reads r7 = 70, the expression gives 21 * 2 = 42 and
    // the conditions start from r1 = 5.
    g_SystemScript.regs[7] = 70;
    g_SystemScript.regs[3] = 21;
    g_SystemScript.regs[1] = 5;
    // SCR_DecodeArgs is called directly rather than through a step, so the current script and the
    // pc at the command must be set by hand.
    g_CurScript = &g_SystemScript;
    g_SystemScript.pc = 0;
    EXPECT_EQ(SCR_DecodeArgs(kOp), c.length) << c.name;
    if (c.text) {
      EXPECT_STREQ(g_ArgSlots[0].text, c.text) << c.name;
    } else {
      EXPECT_EQ(g_ArgSlots[0].value, c.value) << c.name;
    }
  }
}

TEST(ArgDecoder, OnlyNamedSlotsAreWritten) {
  Patch("22", 1, CountingHandler);
  // Marks every slot with its own number, so a stray write by the decoder shows up as a value
  // other than 1000 + i.
  for (int i = 0; i < SCR_ARG_SLOTS; ++i) g_ArgSlots[i].value = 1000 + i;
  strcpy(g_ArgSlots[2].text, "stale");
  ASSERT_EQ(ScrTest_Load("block 0\n" + Bytes(Cat({{1}, I32(5), {1}, I32(6)})) + " halt\n"), 1);
  ScrTest_Step();
  EXPECT_EQ(g_Calls, 1);
  EXPECT_EQ(g_ArgSlots[0].value, 5);
  EXPECT_EQ(g_ArgSlots[1].value, 6);
  for (int i = 2; i < SCR_ARG_SLOTS; ++i) EXPECT_EQ(g_ArgSlots[i].value, 1000 + i);
  EXPECT_STREQ(g_ArgSlots[2].text, "stale");
}

TEST(ArgDecoder, InvalidTypeStopsDecodingWithTheLogLine) {
  Patch("29", 1, CountingHandler);
  ASSERT_EQ(ScrTest_Load("block 0\n" + Bytes(Cat({{1}, I32(5)})) + " halt\n", false), 1);
  g_CurScript = &g_SystemScript;
  // Type 2 takes 5 bytes after the 2 opening ones, then the unknown type 9 ends decoding; the
  // length up to there, 7, is still returned.
  EXPECT_EQ(SCR_DecodeArgs(kOp), 7);
  EXPECT_TRUE(ScrTest_LogHas("引数タイプが不適です[9]"));
}

TEST(ArgDecoder, OutputPassLogsTypeSix) {
  Patch("6", 1, CountingHandler);
  ASSERT_EQ(ScrTest_Load("block 0\n" + Bytes(Cat({{1, 0, 1}, I32(7)})) + " halt\n"), 1);
  ScrTest_Step();
  // Type 6 decodes without trouble and the handler runs; the complaint comes from the pass that
  // writes outputs, which does not accept this type.
  EXPECT_EQ(g_Calls, 1);
  EXPECT_TRUE(ScrTest_LogHas("引数タイプが不適です[6]"));
}

TEST(ArgDecoder, ExpressionsAreReevaluatedAtEveryPoll) {
  // Two busy polls and a final one make three steps, one for each value of r9 below.
  g_BusyPolls = 2;
  Patch("52", 0, BusyHandler);
  ASSERT_EQ(ScrTest_Load("block 0\n" + Bytes({4, 2, 4, 'r', 'e', 'g', '9'}) + " halt\n"), 1);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    // Changing r9 between polls shows that the text "reg9" is worked out again each time instead
    // of being kept from the first decode.
    g_SystemScript.regs[9] = 10 * i;
    ScrTest_Step();
    seen.push_back(g_ArgSlots[1].value);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 10, 20}));
}

// For k = 3 the command takes 4 steps and writes 0, 1, 2, 3 into r4, while the start is counted
// once and the flag is clear at the end.
TEST(EventCommand, OutputWrittenAtEveryPollAndBusyForKPolls) {
  for (int k = 0; k < 4; ++k) {
    g_Calls = 0;
    g_Starts = 0;
    g_BusyPolls = k;
    Patch("5", 0, BusyHandler);
    std::string src = "block 0\n" + Bytes({4}) + "NEXT: halt\n";
    ASSERT_EQ(ScrTest_Load(src), 1);
    int steps = 0;
    // The limit of 10 keeps a command that never finishes from hanging the test; the step count
    // check then fails.
    while (g_SystemScript.pc != ScrTest_Label(src, "NEXT") && steps < 10) {
      ScrTest_Step();
      ++steps;
      EXPECT_EQ(g_SystemScript.regs[4], g_Calls - 1) << "poll " << steps;  // this poll's output
    }
    EXPECT_EQ(steps, k + 1);
    EXPECT_EQ(g_Starts, 1);
    EXPECT_EQ(g_StartedFlags[kOp], 0);
  }
}

TEST(EventCommand, ResultIntoTheNamedRegisterInTheSameStep) {
  Patch("25", 1, [] {
    // The result goes into the slot of the argument's position, here the second, and the output
    // pass copies it to the register named there, r6. The mov that follows must already see it, as
    // the command does not end the step.
    g_ArgSlots[1].result = 9;
    SCR_Advance();
  });
  ASSERT_EQ(ScrTest_Load("block 0\n" + Bytes(Cat({{1}, I32(0), {6}})) + " mov r7, r6\n halt\n"), 1);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[6], 9);
  EXPECT_EQ(g_SystemScript.regs[7], 9);
}

// The command finishes at once, yet its step flag of 0 holds back the set until the second step.
TEST(EventCommand, DoneOnFirstPollStillEndsTheStep) {
  g_BusyPolls = 0;
  Patch("5", 0, BusyHandler);
  ASSERT_EQ(ScrTest_Load("block 0\n" + Bytes({4}) + " set r1, 1\n halt\n"), 1);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 0);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 1);
}

TEST(EventCommand, ChoiceJumpSharesTheStartedFlagOf189) {
  // Without a labelled item the choice stays open: 190 holds 189's flag.
  ASSERT_EQ(ScrTest_Load("block 0\n ChoiceAdd \"a\"\n ChoiceRunJump\n halt\n"), 1);
  ScrTest_Step();
  // The second step polls the choice that is still open, so the flag must survive it.
  ScrTest_Step();
  EXPECT_EQ(g_StartedFlags[189], 1);
  EXPECT_EQ(g_StartedFlags[190], 0);
  // Compares addresses, not values: both commands must use the very same flag, or clearing one
  // would leave the other started.
  EXPECT_EQ(SCR_StartedFlag(190), &g_StartedFlags[189]);
  SCR_ClearStartedFlags();
  EXPECT_EQ(g_StartedFlags[189], 0);
}

struct FaultCase {
  const char* name;
  std::string source;
  const char* box;  // nullptr: no box
  const char* log;  // nullptr: no log line expected
};

TEST(ScriptFaults, BrokenScriptsStopWithOneBox) {
  // In the raw calc cases, opcode 32 is followed by the unread byte, the target register and a
  // two-byte list length, low byte first. In the last case length 3 covers 0, 1, 2, so the token
  // starting with 2 has its second byte beyond the list.
  const FaultCase cases[] = {
      {"register above 49 in a value", "block 0\n" + Bytes(Cat({{0}, I32(50)}), 233) + " halt\n", "Register Number Abnormal", nullptr},
      {"output register above 49", "block 0\n" + Bytes({50}, 238) + " halt\n", "Register Number Abnormal", nullptr},
      {"register above 49 in mov", "block 0\n.byte 2, 0, 1, 50\n halt\n", "Register Number Abnormal", nullptr},
      {"argument past the code", "block 0\n" + Bytes({1, 5, 0}, 233), "Code Read Out Of Range", nullptr},
      {"instruction past the code", "block 0\n.byte 3, 0, 1, 5\n", "Code Read Out Of Range", nullptr},
      {"run off the end", "block 0\n set r1, 1\n", "PC Out Of Range", nullptr},
      {"jump outside", "block 0\n goto 1000\n", "Jump Target Out Of Range", nullptr},
      {"return on empty stack", "block 0\n ret\n", "Stack Underflow", nullptr},
      {"popregs on empty stack", "block 0\n popregs\n", "Stack Underflow", nullptr},
      {"pushregs overflow", "block 0\nL: pushregs\n goto L\n", "Stack Overflow", nullptr},
      {"call overflow", "block 0\n call 0\n", "Stack Overflow", nullptr},
      {"opcode 41", "block 0\n.byte 41, 0\n", "Invalid Opcode", nullptr},
      {"opcode 246", "block 0\n.byte 246, 0\n", "Invalid Opcode", nullptr},
      {"opcode 42 logs only", "block 0\n.byte 42, 0\n", nullptr, "イベントスクリプトの命令コードとして不適です[42]"},
      {"opcode 63 logs only", "block 0\n.byte 63, 0\n", nullptr, "イベントスクリプトの命令コードとして不適です[63]"},
      {"empty token list", "block 0\n.byte 32, 0, 1, 0, 0\n halt\n", "Token List Abnormal", nullptr},
      {"operator without operands", "block 0\n.byte 32, 0, 1, 4, 0, 0, 1, 2, 6\n halt\n", "Token List Abnormal", nullptr},
      {"operator code 11", "block 0\n.byte 32, 0, 1, 2, 0, 2, 11\n halt\n", "Token List Abnormal", nullptr},
      {"token past its list", "block 0\n.byte 32, 0, 1, 3, 0, 0, 1, 2\n halt\n", "Token List Abnormal", nullptr},
  };
  for (const FaultCase& c : cases) {
    // Boxes add up over the cases, so each case compares with the count taken before it.
    size_t boxes = ScrTest_BoxCount();
    ASSERT_EQ(ScrTest_Load(c.source), 1) << c.name;
    EXPECT_EQ(ScrTest_Step(), SCR_STATE_STOPPED) << c.name;
    if (c.box) {
      ASSERT_EQ(ScrTest_BoxCount(), boxes + 1) << c.name;
      EXPECT_NE(ScrTest_LastBox().find(c.box), std::string::npos) << c.name << ": " << ScrTest_LastBox();
      EXPECT_NE(ScrTest_LastBox().find("test.sdt PC("), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(ScrTest_BoxCount(), boxes) << c.name;
    }
    if (c.log) {
      EXPECT_TRUE(ScrTest_LogHas(c.log)) << c.name;
    }
    // A stopped script must stay stopped, and a further step must not raise the same box again.
    EXPECT_EQ(ScrTest_Step(), SCR_STATE_STOPPED) << c.name;
    EXPECT_EQ(ScrTest_BoxCount(), boxes + (c.box ? 1 : 0)) << c.name;
  }
}

// Commands that are the machine's own.
TEST(FlowCommands, FlagGetIntoRegisterSeenByTheNextInstruction) {
  ASSERT_EQ(ScrTest_Load("block 0\n FlagSet 3, 44\n FlagGet 3, r7\n mov r8, r7\n halt\n"), 1);
  ScrTest_Step();
  EXPECT_EQ(g_EventFlags[3], 44);
  EXPECT_EQ(g_SystemScript.regs[8], 44);
}

TEST(FlowCommands, FlagNumbersOutsideTheTableAreIgnored) {
  // r7 starts at 5, so the 0 checked below proves that reading a number outside the table writes 0
  // instead of leaving the register alone.
  ASSERT_EQ(ScrTest_Load("block 0\n FlagSet 256, 1\n FlagSet -1, 1\n set r7, 5\n FlagGet 999, r7\n halt\n"), 1);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[7], 0);
}

TEST(FlowCommands, CallBlockWithOnlyTheBlock) {
  // The called block copies r0 and r13 to r30 and r31, where they can still be checked after the
  // return. Arguments left out arrive as -1.
  std::string src = "block 0\n CallBlock 2\nBACK: set r20, 1\n halt\nblock 2\n mov r30, r0\n mov r31, r13\n ret\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[30], -1);
  EXPECT_EQ(g_SystemScript.regs[31], -1);
  EXPECT_EQ(g_SystemScript.regs[20], 1);
  EXPECT_EQ(g_SystemScript.sp, 0);
}

TEST(FlowCommands, CallBlockArguments) {
  // Block 1 halts instead of returning, so the registers and the current block are seen as the
  // call left them.
  ASSERT_EQ(ScrTest_Load("block 0\n CallBlock 1, 10, 11, 12\n halt\nblock 1\n halt\n"), 1);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[0], 10);
  EXPECT_EQ(g_SystemScript.regs[2], 12);
  EXPECT_EQ(g_SystemScript.regs[3], -1);
  EXPECT_EQ(g_ScriptBlock, 1);
}

TEST(FlowCommands, CallBlockWithoutCode) {
  ASSERT_EQ(ScrTest_Load("block 0\n CallBlock 9\n set r20, 1\n halt\n"), 1);
  ScrTest_Step();
  // Unlike the faults above, this box does not stop the script: the next instruction runs in the
  // same step and no return entry stays on the stack.
  EXPECT_EQ(ScrTest_LastBox(), "Script Call Error : ScriptBlock(9) Code None");
  EXPECT_EQ(g_SystemScript.regs[20], 1);
  EXPECT_EQ(g_SystemScript.sp, 0);
}

// The pc stays on the command and its started flag stays set, however often it is polled.
TEST(FlowCommands, GoTitleNeverMovesOn) {
  std::string src = "block 0\nT: GoTitle\n halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  for (int i = 0; i < 3; ++i) {
    ScrTest_Step();
    EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "T"));
    EXPECT_EQ(g_StartedFlags[117], 1);
  }
}

TEST(FlowCommands, BgNoneTakesTwoSteps) {
  std::string src = "block 0\n BgNone\nN: halt\n";
  ASSERT_EQ(ScrTest_Load(src), 1);
  // Cleared first, so the 1 after the first step can come just from this command. That step only
  // starts it; the second moves the pc on.
  g_ResyncRequest = 0;
  ScrTest_Step();
  EXPECT_EQ(g_ResyncRequest, 1);
  EXPECT_EQ(g_SystemScript.pc, 0);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.pc, ScrTest_Label(src, "N"));
  EXPECT_EQ(g_StartedFlags[152], 0);
}

TEST(FlowCommands, TimeAndWaitTime) {
  FakeSetTime(1000);
  ASSERT_EQ(ScrTest_Load("block 0\n GetTime r1\n add r1, 50\n WaitTime r1\n set r2, 1\n WaitTime 0\n set r3, 1\n halt\n"), 1);
  // GetTime, the add and the first poll of the wait share this step: 1000 + 50 = 1050. The wait
  // holds at 1049 and is over when the clock reaches 1050.
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 1050);
  EXPECT_EQ(g_SystemScript.regs[2], 0);
  FakeSetTime(1049);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[2], 0);
  FakeSetTime(1050);
  ScrTest_Step();  // moves on; the wait's step ends
  EXPECT_EQ(g_SystemScript.regs[2], 0);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[2], 1);
  ScrTest_Step();  // a time already past moves on at once
  EXPECT_EQ(g_SystemScript.regs[3], 1);
}

TEST(FlowCommands, AssignStoresTheValue) {
  ASSERT_EQ(ScrTest_Load("block 0\n set r2, 6\n Assign r4, e\"reg2*7\"\n halt\n"), 1);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[4], 42);
}

class MemoScripts : public FilTempDirTest {};

TEST_F(MemoScripts, ScriptLoadChainsToTheMemoFile) {
  ScrTest_WriteScript("memo0105.sdt", "block 0\n set r1, 105\n halt\n");
  ASSERT_EQ(ScrTest_Load("block 0\n set r9, 1\n ScriptLoad \"0105\"\n set r9, 2\n"), 1);
  ScrTest_Step();
  EXPECT_STREQ(g_ScriptName, "memo0105.sdt");
  // The registers are cleared by the chain, and the line after it does not run: r9 is neither 1
  // nor 2. The new script starts with the next step.
  EXPECT_EQ(g_SystemScript.regs[9], 0);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 105);
}

TEST_F(MemoScripts, ChoiceJumpChainsToTheLabel) {
  for (const auto& [name, bytes] : MsgTest_WindowPictures()) FilTest_Write("grp/" + name, bytes);
  g_Settings.wait = 0;
  AVG_ResetMessageLayer();
  ScrTest_WriteScript("memo0200.sdt", "block 0\n set r1, 200\n halt\n");
  ASSERT_EQ(ScrTest_Load("block 0\n ChoiceAdd \"stay\"\n ChoiceAddLabel \"go\", \"0200\"\n ChoiceRunJump\n"
                         " set r9, 9\n"),
            1);
  ScrTest_Step();
  EXPECT_TRUE(AVG_IsChoiceOpen());
  EXPECT_EQ(g_StartedFlags[189], 1);
  // The reader presses 2; the choice opens, closes and gives its label.
  g_AvgInput = AvgInput{};
  AVG_UpdateChoice();  // open
  // Digit 2 picks the second item, the one with a label; "stay" has none.
  g_AvgInput.digit[2] = 1;
  AVG_UpdateChoice();  // picked
  // The key is released before the script is polled again; the pick alone must not chain, as the
  // label is given out just when the choice has closed.
  g_AvgInput = AvgInput{};
  ScrTest_Step();
  EXPECT_STREQ(g_ScriptName, "test.sdt") << "no label before the close";
  AVG_UpdateChoice();  // closed
  ScrTest_Step();
  EXPECT_STREQ(g_ScriptName, "memo0200.sdt");
  EXPECT_EQ(g_StartedFlags[189], 0);
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.regs[1], 200);
  // Zero shows that the line after the choice never ran: the chain replaced the script instead of
  // moving on.
  EXPECT_EQ(g_SystemScript.regs[9], 0);
}

}  // namespace
