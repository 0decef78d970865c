// The script disassembler. Each instruction is written back as source and
// checked by assembling that line again; an instruction the source form
// cannot reproduce byte for byte (a register above 49, a byte the machine
// never reads set, text that does not come back the same) is written as
// raw bytes instead, so that disassembling and assembling again always
// gives the same file.
#include <cstring>
#include <set>
#include "game/script/scr.h"
#include "game/script/scr_asm.h"
#include "game/script/scr_cmd.h"
#include "game/script/scr_cmd_table.h"
#include "game/script/scr_io.h"
#include "platform/plt_text.h"

namespace {

// Turns a script file image into source text in three passes. SCR_Disassemble walks the code from
// offset 0, letting dis_Machine or dis_Event fill a DisInstr and dis_Verify accept or reject it.
// It then collects the jump targets that hit an instruction start, and last writes block marks,
// labels and lines, putting label names in place of those targets. The helpers read through s_Code
// and s_Size, which have to be set before the walk, so one image is handled at a time.
struct DisInstr {
  uint32_t at, length;
  std::string text;          // with numeric targets
  std::vector<uint32_t> targetAt;  // code offsets of its 4-byte targets
  bool raw;
};

// "prefix" + text, built by appending (GCC 12 warns falsely on the
// operator+ of a literal and a temporary string).
std::string dis_Cat(const char* prefix, const std::string& text) {
  std::string s(prefix);
  s += text;
  return s;
}

const uint8_t* s_Code;
uint32_t s_Size;

// The sum is taken in 64 bits so that a large offset cannot wrap and pass. The readers below check
// nothing, so this test has to come before them.
bool dis_Has(uint32_t at, uint32_t n) { return (uint64_t)at + n <= s_Size; }
uint32_t dis_U8(uint32_t at) { return s_Code[at]; }
uint32_t dis_U16(uint32_t at) { return scr_Get16(s_Code + at); }
int32_t dis_I32(uint32_t at) { return (int32_t)scr_Get32(s_Code + at); }

// n counts CP932 bytes, while the loop runs over the UTF-8 copy. A quote inside the text is
// doubled: a"b comes out as "a""b".
std::string dis_Quote(const uint8_t* p, uint32_t n) {
  std::string u = PLT_Utf8FromCp932(reinterpret_cast<const char*>(p), n);
  std::string out = "\"";
  for (char c : u) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string dis_Reg(uint32_t r) { return dis_Cat("r", std::to_string(r)); }

const char* const kCmp[] = {"<", "<=", ">", ">=", "==", "!="};
// A comparison code above 5 keeps its number, as cc7 for 7, so that it never indexes past kCmp.
std::string dis_Cmp(uint32_t c) { return c < 6 ? kCmp[c] : dis_Cat("cc", std::to_string(c)); }

// Reads a value argument; false when it runs past the code.
bool dis_Value(uint32_t* at, std::string* out) {
  // After a false, *at may stand in the middle of the argument; the callers then give up the whole
  // instruction. An expression takes a prefix, a length byte and n text bytes, the other kinds a
  // prefix and four bytes.
  if (!dis_Has(*at, 1)) return false;
  uint32_t prefix = dis_U8(*at);
  ++*at;
  if (prefix == SCR_VAL_EXPR) {
    if (!dis_Has(*at, 1)) return false;
    uint32_t n = dis_U8(*at);
    if (!dis_Has(*at + 1, n)) return false;
    *out = dis_Cat("e", dis_Quote(s_Code + *at + 1, n));
    *at += 1 + n;
    return true;
  }
  if (!dis_Has(*at, 4)) return false;
  int32_t v = dis_I32(*at);
  *at += 4;
  // Any other prefix is kept in the line, so prefix p with value 12 gives @p:12.
  if (prefix == SCR_VAL_REG) *out = dis_Reg((uint32_t)v);
  else if (prefix == SCR_VAL_IMM) *out = std::to_string(v);
  else *out = dis_Cat("@", std::to_string(prefix)) + ":" + std::to_string(v);
  return true;
}

bool dis_Event(uint32_t pc, int op, DisInstr* d) {
  const ScrCmdDef& def = g_EventCmdDefs[op - SCR_CMD_FIRST];
  if (!dis_Has(pc, 2)) return false;
  // Arguments start two bytes in. The second byte is not looked at here; if it differs from what
  // the assembler writes, dis_Verify turns the line down.
  uint32_t at = pc + 2;
  std::string text = def.name;
  for (int i = 0; def.types[i]; ++i) {
    std::string a;
    int type = def.types[i] - '0';
    switch (type) {
      case SCR_ARG_VALUE:
        if (!dis_Value(&at, &a)) return false;
        break;
      case SCR_ARG_TEXT:
      case SCR_ARG_LONGTEXT: {
        uint32_t w = type == SCR_ARG_TEXT ? 1 : 2;
        if (!dis_Has(at, w)) return false;
        uint32_t n = w == 1 ? dis_U8(at) : dis_U16(at);
        if (!dis_Has(at + w, n)) return false;
        a = dis_Quote(s_Code + at + w, n);
        at += w + n;
        break;
      }
      case SCR_ARG_OUT:
        if (!dis_Has(at, 1)) return false;
        a = dis_Reg(dis_U8(at++));
        break;
      case SCR_ARG_WORD:
        if (!dis_Has(at, 2)) return false;
        a = std::to_string(dis_U16(at));
        at += 2;
        break;
      case SCR_ARG_COND: {
        if (!dis_Has(at, 2)) return false;
        std::string v;
        uint32_t r = dis_U8(at), c = dis_U8(at + 1);
        at += 2;
        if (!dis_Value(&at, &v)) return false;
        a = dis_Reg(r) + " " + dis_Cmp(c) + " " + v;
        break;
      }
      default:
        if (!dis_Has(at, 1)) return false;
        a = std::to_string(dis_U8(at++));
        break;
    }
    text += (i ? ", " : " ") + a;
  }
  d->text = text;
  d->length = at - pc;
  return true;
}

bool dis_Machine(uint32_t pc, int op, DisInstr* d) {
  static const uint8_t kLen[41] = {2, 2, 4, 7, 4, 3, 9, 12, 13, 16, 7, 6, 3, 3, 3, 3, 4, 7, 4, 7, 4,
                                   7, 4, 7, 4, 7, 4, 7, 4, 7, 4, 7, 5, 2, 2, 3, 2, 4, 4, 2, 3};
  // kLen ends at opcode 40, so 41 has to be refused before the table is indexed. For 32 and 40 the
  // entry covers just the fixed part; their cases check the rest and set len.
  if (op == 41 || !dis_Has(pc, kLen[op])) return false;
  const uint8_t* p = s_Code + pc;
  uint32_t len = kLen[op];
  auto target = [&](uint32_t off) {
    d->targetAt.push_back(pc + off);
    return std::to_string((int32_t)scr_Get32(p + off));
  };
  std::string t;
  static const char* const kArith[] = {"add", "sub", "mul", "div", "rem", "and", "or", "xor"};
  switch (op) {
    case 0: t = "halt"; break;
    case 1: t = "stop"; break;
    case 2: t = "mov " + dis_Reg(p[2]) + ", " + dis_Reg(p[3]); break;
    case 3: t = "set " + dis_Reg(p[2]) + ", " + std::to_string((int32_t)scr_Get32(p + 3)); break;
    case 4: t = "swap " + dis_Reg(p[2]) + ", " + dis_Reg(p[3]); break;
    case 5: t = "rand " + dis_Reg(p[2]); break;
    case 6: t = "if " + dis_Reg(p[2]) + " " + dis_Cmp(p[3]) + " " + dis_Reg(p[4]) + " goto " + target(5); break;
    case 7:
      t = "if " + dis_Reg(p[2]) + " " + dis_Cmp(p[3]) + " " + std::to_string((int32_t)scr_Get32(p + 4)) + " goto " + target(8);
      break;
    case 8:
      t = "if " + dis_Reg(p[2]) + " " + dis_Cmp(p[3]) + " " + dis_Reg(p[4]) + " goto " + target(5);
      t += " else " + target(9);
      break;
    case 9:
      t = "if " + dis_Reg(p[2]) + " " + dis_Cmp(p[3]) + " " + std::to_string((int32_t)scr_Get32(p + 4)) + " goto " + target(8);
      t += " else " + target(12);
      break;
    case 10: t = "loop " + dis_Reg(p[2]) + ", " + target(3); break;
    case 11: t = "goto " + target(2); break;
    case 12: t = "inc " + dis_Reg(p[2]); break;
    case 13: t = "dec " + dis_Reg(p[2]); break;
    case 14: t = "not " + dis_Reg(p[2]); break;
    case 15: t = "neg " + dis_Reg(p[2]); break;
    case 32: {
      int n = (int16_t)scr_Get16(p + 3);
      if (n < 0 || !dis_Has(pc + 5, (uint32_t)n)) return false;
      t = "calc " + dis_Reg(p[2]) + ",";
      uint32_t at = pc + 5, end = pc + 5 + (uint32_t)n;
      while (at < end) {
        uint32_t kind = dis_U8(at);
        // A constant takes 5 bytes, a register or an operator 2, and each has to end inside the
        // count. Two constants and an operator make n = 12 and a length of 17. Anything else sends
        // the instruction to raw bytes.
        if (kind == 0 && at + 5 <= end) {
          t += " " + std::to_string(dis_I32(at + 1));
          at += 5;
        } else if (kind == 1 && at + 2 <= end) {
          t += " " + dis_Reg(dis_U8(at + 1));
          at += 2;
        } else if (kind == 2 && at + 2 <= end && dis_U8(at + 1) >= 6 && dis_U8(at + 1) <= 10) {
          t += std::string(" ") + "+-*/%"[dis_U8(at + 1) - 6];
          at += 2;
        } else {
          return false;
        }
      }
      len = 5 + (uint32_t)n;
      break;
    }
    case 33: t = "pushregs"; break;
    case 34: t = "popregs"; break;
    case 35: t = "call " + std::to_string(p[2]); break;
    case 36: t = "ret"; break;
    case 37: t = "waitframes " + std::to_string((int16_t)scr_Get16(p + 2)); break;
    case 38: t = "waitms " + std::to_string((int16_t)scr_Get16(p + 2)); break;
    case 39: t = "resync"; break;
    case 40:
      if (!dis_Has(pc + 3, p[2])) return false;
      t = "chain " + dis_Quote(p + 3, p[2]);
      len = 3 + p[2];
      break;
    default:
      // Opcodes 16 to 31 come in pairs, the even one with a register, the odd one with a constant:
      // 19 gives (19 - 16) / 2 = 1, a sub with a constant.
      t = std::string(kArith[(op - 16) / 2]) + " " + dis_Reg(p[2]) + ", " +
          ((op & 1) ? std::to_string((int32_t)scr_Get32(p + 3)) : dis_Reg(p[3]));
      break;
  }
  d->text = t;
  d->length = len;
  return true;
}

// Whether the line assembles to exactly the instruction's bytes.
bool dis_Verify(const DisInstr& d) {
  std::vector<uint8_t> bytes;
  std::string error;
  // The line is assembled alone, with no label defined, which is why d.text still carries numeric
  // targets here. The comparison skips the file header in front of the result.
  if (!SCR_Assemble(d.text.c_str(), "", &bytes, &error)) return false;
  return bytes.size() == SCR_HEADER_SIZE + d.length && memcmp(bytes.data() + SCR_HEADER_SIZE, s_Code + d.at, d.length) == 0;
}

}  // namespace

int SCR_Disassemble(const uint8_t* data, size_t size, std::string* out, std::string* error) {
  if (size < 8 || scr_Get16(data) != 'F' || scr_Get16(data + 2) != 'N') {
    *error = "not a script file";
    return 0;
  }
  uint32_t length = scr_Get32(data + 4);
  // A length below the header size would make s_Size wrap to a huge value. Bytes after the
  // declared length are ignored.
  if (length < SCR_HEADER_SIZE || length > size) {
    *error = "length field " + std::to_string(length) + " does not fit the file";
    return 0;
  }
  s_Code = data + SCR_HEADER_SIZE;
  s_Size = length - SCR_HEADER_SIZE;
  std::vector<DisInstr> list;
  std::set<uint32_t> starts;
  for (uint32_t pc = 0; pc < s_Size;) {
    DisInstr d{};
    d.at = pc;
    int op = s_Code[pc];
    bool ok = op <= 41 ? dis_Machine(pc, op, &d) : op >= SCR_CMD_FIRST && op <= SCR_CMD_LAST && dis_Event(pc, op, &d);
    if (ok && !dis_Verify(d)) ok = false;
    if (!ok) {
      // Just one byte is given up and decoding resumes at the next, so the rest of a refused
      // instruction may be read as instructions of its own. Its targets are dropped because a
      // .byte line has none to replace.
      d.length = 1;
      d.text = ".byte " + std::to_string(s_Code[pc]);
      d.targetAt.clear();
      d.raw = true;
    }
    starts.insert(pc);
    list.push_back(d);
    pc += d.length;
  }
  // Labels for targets that land on an instruction.
  std::set<uint32_t> labels;
  for (auto& d : list)
    for (uint32_t t : d.targetAt) {
      uint32_t v = scr_Get32(s_Code + t);
      // Targets are compared as unsigned: -4 becomes 4294967292, which is no start, and keeps its
      // number. So does a target inside an instruction or at the end of the code.
      if (starts.count(v)) labels.insert(v);
    }
  std::string text;
  const uint8_t* blocks = data + 8;
  std::vector<std::vector<int>> blocksAt(s_Size + 1);
  for (int b = 0; b < SCR_BLOCKS; ++b) {
    uint32_t e = scr_Get32(blocks + 4 * b);
    // Entries are offsets plus one, with 0 for an absent block: 101 marks the instruction at
    // offset 100. If no instruction starts there, the entry's number is written ahead of the code
    // so that it is not lost.
    if (!e) continue;
    if (e - 1 < s_Size && starts.count(e - 1)) blocksAt[e - 1].push_back(b);
    else text += "block " + std::to_string(b) + " at " + std::to_string((int32_t)e) + "\n";
  }
  for (auto& d : list) {
    for (int b : blocksAt[d.at]) text += "block " + std::to_string(b) + "\n";
    if (labels.count(d.at)) text += dis_Cat("L", std::to_string(d.at)) + ":\n";
    std::string line = d.text;
    // Numeric targets that have labels become the labels (targets are
    // written last in an instruction, in order).
    if (!d.targetAt.empty()) {
      std::vector<std::string> parts;
      // The leading blank matters: it finds the conditional forms, while "goto 40" and "loop r3,
      // 40" fall to the other branch, where the last word is the target.
      size_t pos = line.find(" goto ");
      if (pos != std::string::npos) {
        std::string head = line.substr(0, pos + 6);
        std::string rest = line.substr(pos + 6);
        size_t e = rest.find(" else ");
        std::string t1 = e == std::string::npos ? rest : rest.substr(0, e);
        auto lab = [&](const std::string& n) {
          uint32_t v = (uint32_t)std::stoll(n);
          return labels.count(v) ? dis_Cat("L", std::to_string(v)) : n;
        };
        line = head + lab(t1);
        if (e != std::string::npos) line += " else " + lab(rest.substr(e + 6));
      } else {
        size_t sp = line.rfind(' ');
        uint32_t v = (uint32_t)std::stoll(line.substr(sp + 1));
        if (labels.count(v)) line = line.substr(0, sp + 1) + dis_Cat("L", std::to_string(v));
      }
    }
    text += "  " + line + "\n";
  }
  *out = text;
  return 1;
}
