// The script assembler and disassembler: round trips and the error table.
#include <gtest/gtest.h>
#include <cstring>
#include "game/script/scr.h"
#include "game/script/scr_asm.h"
#include "game/script/scr_cmd.h"
#include "game/script/scr_cmd_table.h"

namespace {

// A failed assembly is reported but does not end the calling test, which goes on with whatever
// bytes came out. The name "t" is what error messages start with.
std::vector<uint8_t> Asm(const std::string& src) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_EQ(SCR_Assemble(src.c_str(), "t", &out, &error), 1) << error;
  return out;
}

// Compares bytes rather than text, since different spellings can assemble to the same code. The
// disassembled text is printed on failure to show which instruction changed.
void RoundTrip(const std::vector<uint8_t>& bytes) {
  std::string text, error;
  ASSERT_EQ(SCR_Disassemble(bytes.data(), bytes.size(), &text, &error), 1) << error;
  std::vector<uint8_t> again;
  ASSERT_EQ(SCR_Assemble(text.c_str(), "dis", &again, &error), 1) << error << "\n" << text;
  EXPECT_EQ(again, bytes) << text;
}

// This is only assembled, never run, so lines such as a division by 0 or a jump straight back to
// itself do no harm. It includes a compare code written as a number, cc9, and a block placed by an
// explicit offset.
const char* const kProgram = R"(; every machine instruction
block 0
  set r1, -2147483648
  mov r2, r1
  swap r1, r2
  rand r3
top:
  if r1 < r2 goto top
  if r1 cc9 5 goto top
  if r1 >= r2 goto top else done
  if r1 != -1 goto top else done
  loop r4, top
  goto done
  inc r1
  dec r1
  not r1
  neg r1
  add r1, r2
  add r1, 5
  sub r1, r2
  sub r1, -5
  mul r1, r2
  mul r1, 3
  div r1, r2
  div r1, 0
  rem r1, r2
  rem r1, 7
  and r1, r2
  and r1, 0xFF
  or r1, r2
  or r1, 1
  xor r1, r2
  xor r1, 3
  calc r5, r1 3 * 7 + r2 - 2 / 4 %
  pushregs
  popregs
  call 3
  waitframes -1
  waitms 32767
  resync
done:
  chain "memo0001.sdt"
  halt
  stop
block 3
  ret
block 200 at 1
)";

TEST(Assembler, RoundTripOfEveryMachineInstruction) { RoundTrip(Asm(kProgram)); }

// Builds one source line per command from the definition table, plus a shorter one where arguments
// are optional, so a new command in the table is covered without touching this test.
TEST(Assembler, RoundTripOfEveryEventCommand) {
  std::string src = "block 0\n";
  for (int op = SCR_CMD_FIRST; op <= SCR_CMD_LAST; ++op) {
    const ScrCmdDef& d = g_EventCmdDefs[op - SCR_CMD_FIRST];
    src += std::string(" ") + d.name;
    // Indexed by the type digit. The samples lean towards hard cases: an expression with brackets,
    // full-width text with an escape, a tag and doubled quotes, and the largest one-byte and
    // two-byte numbers. Types 0 and 6 have no sample.
    static const char* const kArg[] = {"", "1", "e\"reg3*[2+1]\"", "\"テキスト\\n<c3>\"\"q\"\"\"", "\"長い文\"", "r9", "", "255", "65535"};
    // The same index with the smallest samples, such as empty texts, and a register in place of an
    // immediate value.
    static const char* const kShort[] = {"", "0", "r1", "\"\"", "\"\"", "r2", "", "0", "0"};
    for (int i = 0; d.types[i]; ++i) src += (i ? ", " : " ") + std::string(kArg[d.types[i] - '0']);
    src += "\n";
    // and the short form with the optional arguments left out
    if (d.optional) {
      src += std::string(" ") + d.name;
      // Optional arguments stand at the end, so dropping them means keeping the first ones: five
      // types with two optional leave three.
      int keep = (int)strlen(d.types) - d.optional;
      for (int i = 0; i < keep; ++i) src += (i ? ", " : " ") + std::string(kShort[d.types[i] - '0']);
      src += "\n";
    }
  }
  RoundTrip(Asm(src));
}

TEST(Assembler, RoundTripOfRawBytes) {
  // Bytes the source form cannot write come back as raw bytes.
  std::vector<uint8_t> bytes = Asm("block 0\n.byte 2, 7, 1, 2\n.byte 41, 0, 250\n.byte 233, 0, 0, 60, 0, 0, 0\n halt\n");
  RoundTrip(bytes);
}

TEST(Assembler, LeftOutArgumentsAreMinusOne) {
  std::vector<uint8_t> b = Asm("block 0\n BgmPlayLegacy 12\n");
  // The opcode and unread byte, then four values of prefix 1 and four number bytes: 2 + 4 * 5 = 22
  // bytes. The three arguments left out are written as -1, so the command keeps its full length.
  const uint8_t expect[] = {96, 0, 1, 12, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF,
                            1, 0xFF, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(b.size(), SCR_HEADER_SIZE + sizeof expect);
  EXPECT_EQ(memcmp(b.data() + SCR_HEADER_SIZE, expect, sizeof expect), 0);
}

TEST(Assembler, FileHeaderAndText) {
  std::vector<uint8_t> b = Asm("\nblock 2\n MsgShowNoWait \"あ\\<\", 7\n");
  EXPECT_EQ(b[0], 'F');
  EXPECT_EQ(b[2], 'N');
  // The stored length, low byte first, counts the header as well as the code.
  EXPECT_EQ(b[4] | b[5] << 8, (int)b.size());
  EXPECT_EQ(b[8 + 8], 1);  // block 2 at offset 0, stored + 1
  // The text length 4 counts encoded bytes: two for the full-width character in Shift-JIS, then
  // the backslash and the bracket, as the escape stays in the code. The 7 follows as a two-byte
  // number.
  const uint8_t text[] = {181, 0, 4, 0x82, 0xA0, '\\', '<', 7, 0};
  EXPECT_EQ(memcmp(b.data() + SCR_HEADER_SIZE, text, sizeof text), 0);
}

TEST(Assembler, Errors) {
  const struct {
    std::string source;
    // Matched as a part of the error text, so some cases give the source name and line number and
    // others just the wording. The size cases sit one past the limit, for example 256 letters
    // where 255 fit.
    const char* message;
  } cases[] = {
      {"block 0\n nosuch 1\n", "t:2: unknown instruction nosuch"},
      {" set r50, 1\n", "t:1: register r50 does not exist"},
      {" FlagGet 1, r99\n", "t:1: register r99"},
      {" FlagSet 1\n", "t:1: FlagSet needs at least 2 arguments"},
      {" FlagSet 1, 2, 3\n", "t:1: FlagSet takes at most 2 arguments"},
      {" goto nowhere\n", "t:1: label nowhere is not defined"},
      {"a:\na:\n", "t:2: label a defined twice"},
      {"block 1\nblock 1\n", "t:2: block 1 defined twice"},
      {"block 256\n", "t:1: number 256 out of range"},
      {" MsgShowNoWait \"abc, 1\n", "t:1: unterminated string"},
      {" MsgShowNoWait \"tab\there\", 1\n", "has no glyph"},
      {" MsgShowNoWait \"😀\", 1\n", "has no glyph"},
      {" MsgShowNoWait \"a\", 65536\n", "t:1: number 65536 out of range"},
      {" MsgShowLong \"a\", 256, 1\n", "t:1: number 256 out of range"},
      {" waitframes 32768\n", "out of range"},
      {" call 256\n", "out of range"},
      {" MsgShowNoWait \"" + std::string(256, 'a') + "\", 1\n", "t:1: text longer than 255 bytes"},
      {" MsgShowNoWait \"" + std::string(128, 'a') + std::string(128 * 3 / 3, 'b') + "\", 1\n", "longer than 255"},
      {" MsgShowLong \"" + std::string(1024, 'a') + "\", 0, 1\n", "t:1: text longer than 1023 bytes"},
      {" Nop e\"" + std::string(256, '1') + "\"\n", "t:1: expression longer than 255 bytes"},
      {" chain \"" + std::string(255, 'a') + "\"\n", "t:1: file name longer than 254 bytes"},
      {" calc r1, 1 x\n", "t:1: bad token in calc"},
      {" if r1 ~ 2 goto a\n", "unexpected character"},
      {" if r1 <> 2 goto a\n", "t:1: if rA CMP rB|N goto T"}, {" if r1 cc 2 goto a\n", "compare code expected"},
      {" MsgShowNoWait 5, 1\n", "t:1: text expected"},
      {" FlagSet \"a\", 1\n", "t:1: value expected"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_EQ(SCR_Assemble(c.source.c_str(), "t", &out, &error), 0) << c.source;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
  // The longest texts that fit are accepted, and a full-width character
  // counts two bytes.
  std::vector<uint8_t> out;
  std::string error;
  std::string full;
  // 127 characters make 254 bytes. One more letter gives 255, which fits; one more full-width
  // character gives 256, which is refused.
  for (int i = 0; i < 127; ++i) full += "あ";
  EXPECT_EQ(SCR_Assemble((" MsgShowNoWait \"" + full + "a\", 1\n").c_str(), "t", &out, &error), 1) << error;
  EXPECT_EQ(SCR_Assemble((" MsgShowNoWait \"" + full + "あ\", 1\n").c_str(), "t", &out, &error), 0);
  EXPECT_EQ(SCR_Assemble((" chain \"" + std::string(254, 'a') + "\"\n").c_str(), "t", &out, &error), 1) << error;
  EXPECT_EQ(SCR_Assemble((" MsgShowLong \"" + std::string(1023, 'a') + "\", 0, 1\n").c_str(), "t", &out, &error), 1);
}

TEST(Disassembler, CommandCutByTheEndOfTheCode) {
  // The last byte is a command whose second byte lies past the declared
  // length (here: in bytes after it that are not part of the script).
  std::vector<uint8_t> b = Asm("block 0\n stop\n.byte 222\n");
  std::vector<uint8_t> longer = b;
  // The extra 0 would complete command 222 if the disassembler went by the buffer size instead of
  // the length in the header.
  longer.push_back(0);
  std::string text, error;
  ASSERT_EQ(SCR_Disassemble(longer.data(), longer.size(), &text, &error), 1);
  std::vector<uint8_t> again;
  ASSERT_EQ(SCR_Assemble(text.c_str(), "dis", &again, &error), 1) << error;
  // The result must equal b, not the longer buffer: the cut command comes back as a single raw
  // byte and the trailing 0 is dropped.
  EXPECT_EQ(again, b) << text;
}

TEST(Disassembler, RefusesWhatIsNotAScript) {
  std::string text, error;
  // The third byte is M where a script has N.
  const uint8_t junk[] = {'F', 0, 'M', 0, 0, 0, 0, 0};
  EXPECT_EQ(SCR_Disassemble(junk, sizeof junk, &text, &error), 0);
  std::vector<uint8_t> b = Asm("block 0\n halt\n");
  // Raises the low byte of the stored length to its maximum, so the header claims more bytes than
  // the buffer holds. The opposite case, a buffer longer than its stored length, is accepted
  // above.
  b[4] = 0xFF;
  EXPECT_EQ(SCR_Disassemble(b.data(), b.size(), &text, &error), 0);
}

}  // namespace
