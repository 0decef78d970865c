// The script assembler: one statement a line, labels resolved at the end.
#include "game/script/scr_asm.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include "game/script/msg_font.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/script/scr_cmd_table.h"
#include "platform/plt_text.h"

namespace {

// Turns script source into file bytes in one pass over the lines plus a patching step.
// SCR_Assemble cuts out a line, asm_Tokenize splits it into AsmTok values, and asm_Statement takes
// off leading labels, handles block and .byte itself, then tries asm_Machine and last
// asm_EventCommand. They all append to the code vector of one shared AsmState, whose current size
// serves as the address for labels and blocks. Named jump targets are written as zeros and filled
// in after the last line, so a label may be used before its definition. The first failure ends the
// run.
struct AsmTok {
  char kind;  // 'n' number, 'r' register, 'i' identifier, 's' string, 'e' expression, 'p' punctuation, '@' raw prefix
  // For strings and expressions this is the unquoted UTF-8 text; for registers it keeps the
  // spelling, which asm_Reg quotes in its error.
  std::string text;
  // Set for kinds 'n', 'r' (the register index) and '@' (the value after the colon).
  int64_t number;
  int prefix;
};

// Everything one run shares. SCR_Assemble value-initializes it, and the block table depends on
// that, because a zero entry means the block is not defined yet.
struct AsmState {
  std::vector<uint8_t> code;
  // Code offset plus one, or the raw value given with "at".
  int32_t blocks[SCR_BLOCKS];
  // Offsets from the start of the code, not counting the file header.
  std::map<std::string, int32_t> labels;
  // A four-byte hole in the code waiting for a label. The line is kept because an undefined label
  // is noticed only after the whole source has been read.
  struct Fixup { size_t at; std::string label; int line; };
  std::vector<Fixup> fixups;
  std::string error;
  int line;
  const char* file;
};

// Keeps only the first message, so an inner, more exact error survives when a caller reports a
// broader one on the way out. It returns false so that callers can fail in a single return
// statement.
bool asm_Fail(AsmState& s, const std::string& message) {
  if (s.error.empty()) s.error = std::string(s.file) + ":" + std::to_string(s.line) + ": " + message;
  return false;
}

// The dot counts as a letter, which lets .byte come through as an ordinary identifier.
bool asm_IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.'; }
bool asm_IsIdent(char c) { return asm_IsIdentStart(c) || (c >= '0' && c <= '9'); }

// Reads decimal or 0x hex with an optional minus, so "-0x10" gives -16. On failure neither p nor
// *v is changed.
bool asm_ParseNumber(const char*& p, int64_t* v) {
  const char* q = p;
  bool neg = false;
  if (*q == '-') { neg = true; ++q; }
  if (!(*q >= '0' && *q <= '9')) return false;
  char* end;
  int64_t x;
  if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) x = strtoll(q + 2, &end, 16);
  else x = strtoll(q, &end, 10);
  // A number must not run straight into a letter, digit, underscore or dot, so "12ab" and "1.5"
  // are refused instead of being split in two.
  if (asm_IsIdent(*end)) return false;
  p = end;
  *v = neg ? -x : x;
  return true;
}

// A quoted string: "" stands for one quote; nothing else is an escape.
bool asm_ParseString(AsmState& s, const char*& p, std::string* out) {
  ++p;
  out->clear();
  for (;;) {
    if (!*p) return asm_Fail(s, "unterminated string");
    if (*p == '"') {
      // A doubled quote has to be tested before the closing one: a""b inside quotes yields a"b,
      // while a single quote ends the text.
      if (p[1] == '"') { *out += '"'; p += 2; continue; }
      ++p;
      return true;
    }
    *out += *p++;
  }
}

// Splits one line into tokens and appends them to toks; a blank or comment-only line succeeds with
// none. Strings are consumed whole, so a ';' inside quotes does not start a comment.
bool asm_Tokenize(AsmState& s, const char* p, std::vector<AsmTok>* toks) {
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    if (!*p || *p == ';') return true;
    AsmTok t{};
    int64_t v;
    if (*p == '"') {
      t.kind = 's';
      if (!asm_ParseString(s, p, &t.text)) return false;
    } else if (*p == 'e' && p[1] == '"') {
      ++p;
      t.kind = 'e';
      if (!asm_ParseString(s, p, &t.text)) return false;
    } else if (*p == '@') {
      ++p;
      if (!asm_ParseNumber(p, &v) || *p != ':') return asm_Fail(s, "bad raw value prefix");
      t.prefix = (int)v;
      ++p;
      if (!asm_ParseNumber(p, &t.number)) return asm_Fail(s, "bad raw value");
      t.kind = '@';
    } else if ((*p >= '0' && *p <= '9') || (*p == '-' && p[1] >= '0' && p[1] <= '9')) {
      if (!asm_ParseNumber(p, &t.number)) return asm_Fail(s, "bad number");
      t.kind = 'n';
    } else if (asm_IsIdentStart(*p)) {
      const char* q = p;
      while (asm_IsIdent(*q)) ++q;
      t.text.assign(p, q);
      t.kind = 'i';
      // Only r followed by nothing but digits is a register; "rand" and a lone "r" stay
      // identifiers. The index is not limited here, so r50 becomes a register token and is refused
      // later by asm_Reg. Such names cannot serve as labels, because labels need kind 'i'.
      if (t.text.size() >= 2 && t.text[0] == 'r' && t.text.find_first_not_of("0123456789", 1) == std::string::npos) {
        t.kind = 'r';
        t.number = atoll(t.text.c_str() + 1);
      }
      p = q;
    } else {
      // The two-character operators come first because the first match wins; with "<" ahead of
      // "<=", the "=" would be left over and rejected.
      static const char* const kPunct[] = {"<=", ">=", "==", "!=", "<", ">", ",", ":", "+", "-", "*", "/", "%"};
      bool found = false;
      for (const char* k : kPunct) {
        size_t n = strlen(k);
        if (strncmp(p, k, n) == 0) {
          t.kind = 'p';
          t.text = k;
          p += n;
          found = true;
          break;
        }
      }
      if (!found) return asm_Fail(s, std::string("unexpected character '") + *p + "'");
    }
    toks->push_back(t);
  }
}

// The Put functions append at the end of the code, low byte first: asm_Put32 of 0x12345678 gives
// 78 56 34 12. Higher bits are cut off, so ranges have to be checked before the call.
void asm_Put8(AsmState& s, uint32_t v) { s.code.push_back((uint8_t)v); }
void asm_Put16(AsmState& s, uint32_t v) { asm_Put8(s, v & 0xFF); asm_Put8(s, (v >> 8) & 0xFF); }
void asm_Put32(AsmState& s, uint32_t v) { asm_Put16(s, v & 0xFFFF); asm_Put16(s, v >> 16); }

// CP932 bytes of a UTF-8 text, every character of which must have a glyph
// in the fonts (or be one of the two blanks).
bool asm_ToGameText(AsmState& s, const std::string& utf8, std::string* out) {
  out->clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.c_str());
  while (*p) {
    // The sequence length comes from the lead byte. A byte that fits no lead pattern counts as a
    // single character and is left to the conversion and glyph tests below.
    size_t n = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : (*p >> 3) == 30 ? 4 : 1;
    // The terminating zero is not a continuation byte, so a sequence cut short at the end of the
    // text fails here before anything past the end is read.
    for (size_t k = 1; k < n; ++k)
      if ((p[k] & 0xC0) != 0x80) return asm_Fail(s, "text is not UTF-8");
    std::string ch(reinterpret_cast<const char*>(p), n);
    std::string sj = PLT_Cp932FromUtf8(ch.c_str());
    // A "?" coming back for some other character is treated as a failed conversion, while a real
    // "?" in the source is accepted.
    bool ok = !sj.empty() && !(sj == "?" && ch != "?");
    if (ok) {
      const unsigned char* b = reinterpret_cast<const unsigned char*>(sj.data());
      // Two-byte characters are looked up with the first byte high: 0x82 0xA0 becomes 0x82A0. The
      // second argument tells the one-byte lookup from the two-byte one.
      if (sj.size() == 1) ok = MSG_GlyphIndex(b[0], 1) >= 0;
      else if (sj.size() == 2) ok = MSG_GlyphIndex((uint32_t)b[0] << 8 | b[1], 0) >= 0;
      else ok = false;
    }
    if (!ok) return asm_Fail(s, "character \"" + ch + "\" has no glyph in the fonts");
    *out += sj;
    p += n;
  }
  return true;
}

bool asm_Reg(AsmState& s, const AsmTok& t, int* reg) {
  if (t.kind != 'r') return asm_Fail(s, "register expected");
  if (t.number < 0 || t.number >= SCR_REGS) return asm_Fail(s, "register " + t.text + " does not exist (r0 to r49)");
  *reg = (int)t.number;
  return true;
}

// The bounds are inclusive, and *v is written only on success. Callers that pass INT32_MIN to
// UINT32_MAX accept both signed and unsigned spellings of 32 bits, so -1 and 0xFFFFFFFF assemble
// to the same bytes.
bool asm_Int(AsmState& s, const AsmTok& t, int64_t lo, int64_t hi, int64_t* v) {
  if (t.kind != 'n') return asm_Fail(s, "number expected");
  if (t.number < lo || t.number > hi) return asm_Fail(s, "number " + std::to_string(t.number) + " out of range");
  *v = t.number;
  return true;
}

// Writes a four-byte jump target. A number is taken as a finished offset; a name goes through a
// fixup even when its label is already known, so there is a single path for backward and forward
// jumps.
bool asm_Target(AsmState& s, const AsmTok& t) {
  if (t.kind == 'n') {
    if (t.number < 0 || t.number > 0x7FFFFFFF) return asm_Fail(s, "bad target");
    asm_Put32(s, (uint32_t)t.number);
    return true;
  }
  if (t.kind != 'i') return asm_Fail(s, "jump target expected");
  // The position must be recorded before the placeholder is appended, as it has to point at the
  // first of the four bytes.
  s.fixups.push_back({s.code.size(), t.text, s.line});
  asm_Put32(s, 0);
  return true;
}

// Splits the tokens at top-level commas.
std::vector<std::vector<AsmTok>> asm_Args(const std::vector<AsmTok>& toks, size_t from) {
  std::vector<std::vector<AsmTok>> args;
  if (from >= toks.size()) return args;
  args.emplace_back();
  for (size_t i = from; i < toks.size(); ++i) {
    if (toks[i].kind == 'p' && toks[i].text == ",") args.emplace_back();
    else args.back().push_back(toks[i]);
  }
  return args;
}

bool asm_One(AsmState& s, const std::vector<AsmTok>& arg, AsmTok* t) {
  if (arg.size() != 1) return asm_Fail(s, "one operand expected");
  *t = arg[0];
  return true;
}

// Emits a prefix byte and then its payload: four bytes for a number, a register or a raw value, or
// a length byte and the text for an expression.
bool asm_ValueArg(AsmState& s, const std::vector<AsmTok>& arg) {
  AsmTok t;
  if (!asm_One(s, arg, &t)) return false;
  if (t.kind == 'n') {
    if (t.number < INT32_MIN || t.number > UINT32_MAX) return asm_Fail(s, "number out of range");
    asm_Put8(s, SCR_VAL_IMM);
    asm_Put32(s, (uint32_t)t.number);
  } else if (t.kind == 'r') {
    int r;
    if (!asm_Reg(s, t, &r)) return false;
    asm_Put8(s, SCR_VAL_REG);
    asm_Put32(s, (uint32_t)r);
  } else if (t.kind == 'e') {
    std::string text;
    if (!asm_ToGameText(s, t.text, &text)) return false;
    // The limit applies to the converted bytes, not to the UTF-8 source: 100 kana take 300 bytes
    // in the source but 200 here, and pass.
    if (text.size() > SCR_EXPR_MAX) return asm_Fail(s, "expression longer than 255 bytes");
    asm_Put8(s, SCR_VAL_EXPR);
    asm_Put8(s, (uint32_t)text.size());
    s.code.insert(s.code.end(), text.begin(), text.end());
  } else if (t.kind == '@') {
    // The expression prefix is refused because its payload starts with a length byte, whereas a
    // raw value always writes four bytes; a reader would lose its place.
    if (t.prefix < 0 || t.prefix > 255 || t.prefix == SCR_VAL_EXPR) return asm_Fail(s, "bad raw value prefix");
    asm_Put8(s, (uint32_t)t.prefix);
    asm_Put32(s, (uint32_t)t.number);
  } else {
    return asm_Fail(s, "value expected (number, register or e\"expression\")");
  }
  return true;
}

// Emits the length and then the converted text without a terminator. A nonzero wide selects the
// 16-bit length and the larger limit.
bool asm_TextArg(AsmState& s, const std::vector<AsmTok>& arg, int wide) {
  AsmTok t;
  if (!asm_One(s, arg, &t)) return false;
  if (t.kind != 's') return asm_Fail(s, "text expected");
  std::string text;
  if (!asm_ToGameText(s, t.text, &text)) return false;
  size_t max = wide ? SCR_TEXT_MAX : 255;
  if (text.size() > max) return asm_Fail(s, wide ? "text longer than 1023 bytes" : "text longer than 255 bytes");
  if (wide) asm_Put16(s, (uint32_t)text.size());
  else asm_Put8(s, (uint32_t)text.size());
  s.code.insert(s.code.end(), text.begin(), text.end());
  return true;
}

// The code is the operator's position in kOps, so "<" is 0 and "!=" is 5; reordering the list
// changes the output. The ccN form gives any code from 0 to 255 directly, and -1 means the token
// is not a compare code.
int asm_CompareCode(const AsmTok& t) {
  static const char* const kOps[] = {"<", "<=", ">", ">=", "==", "!="};
  if (t.kind == 'p')
    for (int i = 0; i < 6; ++i)
      if (t.text == kOps[i]) return i;
  if (t.kind == 'i' && t.text.size() > 2 && t.text.compare(0, 2, "cc") == 0 &&
      t.text.find_first_not_of("0123456789", 2) == std::string::npos) {
    int v = atoi(t.text.c_str() + 2);
    return v <= 255 ? v : -1;
  }
  return -1;
}

// Encodes a command from its signature, a string with one digit per argument: "25" means a value
// followed by an output register. op must lie in the table's range, since it is used as an index
// without a check.
bool asm_EventCommand(AsmState& s, int op, const std::vector<AsmTok>& toks) {
  const ScrCmdDef& d = g_EventCmdDefs[op - SCR_CMD_FIRST];
  auto args = asm_Args(toks, 1);
  size_t types = strlen(d.types);
  if (args.size() > types) return asm_Fail(s, std::string(d.name) + " takes at most " + std::to_string(types) + " arguments");
  // Written as a sum so that the unsigned arithmetic cannot wrap. With three types and one
  // optional, two arguments pass (2 + 1 = 3) and one fails.
  if (args.size() + d.optional < types)
    return asm_Fail(s, std::string(d.name) + " needs at least " + std::to_string(types - d.optional) + " arguments");
  asm_Put8(s, (uint32_t)op);
  asm_Put8(s, 0);
  for (size_t i = 0; i < types; ++i) {
    int type = d.types[i] - '0';
    // No argument count is stored in the code, so a left-out argument still needs a placeholder of
    // the right size, or whatever follows would be read as part of this command. For values the
    // placeholder is an immediate -1, the number SCR_ArgOr swaps for a default.
    if (i >= args.size()) {  // optional and left out
      switch (type) {
        case SCR_ARG_VALUE: asm_Put8(s, SCR_VAL_IMM); asm_Put32(s, 0xFFFFFFFFu); break;
        case SCR_ARG_TEXT: asm_Put8(s, 0); break;
        case SCR_ARG_LONGTEXT: asm_Put16(s, 0); break;
        case SCR_ARG_WORD: asm_Put16(s, 0xFFFF); break;
        default: asm_Put8(s, 0xFF); break;
      }
      continue;
    }
    const auto& a = args[i];
    if (a.empty()) return asm_Fail(s, "argument " + std::to_string(i + 1) + " is empty");
    AsmTok t;
    int64_t v;
    int r;
    switch (type) {
      case SCR_ARG_VALUE:
        if (!asm_ValueArg(s, a)) return false;
        break;
      case SCR_ARG_TEXT:
      case SCR_ARG_LONGTEXT:
        if (!asm_TextArg(s, a, type == SCR_ARG_LONGTEXT)) return false;
        break;
      case SCR_ARG_OUT:
        if (!asm_One(s, a, &t) || !asm_Reg(s, t, &r)) return false;
        asm_Put8(s, (uint32_t)r);
        break;
      case SCR_ARG_WORD:
        if (!asm_One(s, a, &t) || !asm_Int(s, t, 0, 65535, &v)) return false;
        asm_Put16(s, (uint32_t)v);
        break;
      case SCR_ARG_COND: {
        // The three tokens stand in one argument without commas. If asm_Reg fails, its own message
        // is the one reported, because asm_Fail keeps the first.
        if (a.size() != 3 || !asm_Reg(s, a[0], &r)) return asm_Fail(s, "condition expected: rN CMP value");
        int cc = asm_CompareCode(a[1]);
        if (cc < 0) return asm_Fail(s, "compare code expected");
        asm_Put8(s, (uint32_t)r);
        asm_Put8(s, (uint32_t)cc);
        if (!asm_ValueArg(s, {a[2]})) return false;
        break;
      }
      default:
        if (!asm_One(s, a, &t) || !asm_Int(s, t, 0, 255, &v)) return false;
        asm_Put8(s, (uint32_t)v);
        break;
    }
  }
  return true;
}

// Exact, case-sensitive search. The table index plus SCR_CMD_FIRST is the opcode, so the order of
// the table matters.
int asm_FindCommand(const std::string& name) {
  for (int i = 0; i < SCR_CMD_COUNT; ++i)
    if (name == g_EventCmdDefs[i].name) return SCR_CMD_FIRST + i;
  return -1;
}

// Encodes the built-in instructions. A false result has two meanings: with *known true the
// instruction was recognized but is wrong, with *known false the mnemonic is not one of these and
// the caller may look elsewhere. Operand checks may come after bytes were already appended; this
// does no harm because a failure discards the whole output.
bool asm_Machine(AsmState& s, const std::string& m, const std::vector<AsmTok>& toks, bool* known) {
  *known = true;
  auto args = asm_Args(toks, 1);
  auto need = [&](size_t n) {
    if (args.size() != n) return asm_Fail(s, m + " takes " + std::to_string(n) + " operands");
    for (auto& a : args)
      if (a.empty()) return asm_Fail(s, "empty operand");
    return true;
  };
  // An instruction starts with its opcode and a zero byte; event commands write the same two
  // bytes.
  auto head = [&](int op) { asm_Put8(s, (uint32_t)op); asm_Put8(s, 0); };
  AsmTok t;
  int a, b;
  int64_t v;
  static const char* const kSimple[] = {"halt", "stop", "pushregs", "popregs", "ret", "resync"};
  // Runs parallel to kSimple, as kUnaryOp does to kUnary; an entry added to one needs its partner
  // and a new loop bound.
  static const int kSimpleOp[] = {0, 1, 33, 34, 36, 39};
  for (int i = 0; i < 6; ++i)
    if (m == kSimple[i]) {
      if (!need(0)) return false;
      head(kSimpleOp[i]);
      return true;
    }
  static const char* const kUnary[] = {"rand", "inc", "dec", "not", "neg"};
  static const int kUnaryOp[] = {5, 12, 13, 14, 15};
  for (int i = 0; i < 5; ++i)
    if (m == kUnary[i]) {
      if (!need(1) || !asm_One(s, args[0], &t) || !asm_Reg(s, t, &a)) return false;
      head(kUnaryOp[i]);
      asm_Put8(s, (uint32_t)a);
      return true;
    }
  if (m == "mov" || m == "swap") {
    AsmTok t2;
    if (!need(2) || !asm_One(s, args[0], &t) || !asm_Reg(s, t, &a) || !asm_One(s, args[1], &t2) || !asm_Reg(s, t2, &b))
      return false;
    head(m == "mov" ? 2 : 4);
    asm_Put8(s, (uint32_t)a);
    asm_Put8(s, (uint32_t)b);
    return true;
  }
  if (m == "set") {
    AsmTok t2;
    if (!need(2) || !asm_One(s, args[0], &t) || !asm_Reg(s, t, &a) || !asm_One(s, args[1], &t2) ||
        !asm_Int(s, t2, INT32_MIN, UINT32_MAX, &v))
      return false;
    head(3);
    asm_Put8(s, (uint32_t)a);
    asm_Put32(s, (uint32_t)v);
    return true;
  }
  static const char* const kArith[] = {"add", "sub", "mul", "div", "rem", "and", "or", "xor"};
  for (int i = 0; i < 8; ++i)
    if (m == kArith[i]) {
      AsmTok t2;
      if (!need(2) || !asm_One(s, args[0], &t) || !asm_Reg(s, t, &a) || !asm_One(s, args[1], &t2)) return false;
      if (t2.kind == 'r') {
        if (!asm_Reg(s, t2, &b)) return false;
        // Each operation has a pair of opcodes, even for a register operand and odd for an
        // immediate. "mul" is entry 2, so it gives 20 or 21; "xor" ends the range at 30 and 31.
        head(16 + 2 * i);
        asm_Put8(s, (uint32_t)a);
        asm_Put8(s, (uint32_t)b);
      } else {
        if (!asm_Int(s, t2, INT32_MIN, UINT32_MAX, &v)) return false;
        head(17 + 2 * i);
        asm_Put8(s, (uint32_t)a);
        asm_Put32(s, (uint32_t)v);
      }
      return true;
    }
  if (m == "if") {
    // if rA CMP rB|N goto T [else T]
    if (toks.size() != 6 && toks.size() != 8) return asm_Fail(s, "if rA CMP rB|N goto T [else T]");
    // Operands are picked by token position because this statement has no commas: in "if r1 < 5
    // goto T" the value is token 3 and the target token 5.
    if (!asm_Reg(s, toks[1], &a)) return false;
    int cc = asm_CompareCode(toks[2]);
    if (cc < 0) return asm_Fail(s, "compare code expected");
    if (toks[4].kind != 'i' || toks[4].text != "goto") return asm_Fail(s, "goto expected");
    bool two = toks.size() == 8;
    if (two && (toks[6].kind != 'i' || toks[6].text != "else")) return asm_Fail(s, "else expected");
    bool imm = toks[3].kind != 'r';
    // Opcodes 6 and 7 have one target, 8 and 9 have two; the odd ones compare with an immediate.
    // The choice also fixes the layout, since an immediate takes four bytes and a register one.
    head(imm ? (two ? 9 : 7) : (two ? 8 : 6));
    asm_Put8(s, (uint32_t)a);
    asm_Put8(s, (uint32_t)cc);
    if (imm) {
      if (!asm_Int(s, toks[3], INT32_MIN, UINT32_MAX, &v)) return false;
      asm_Put32(s, (uint32_t)v);
    } else {
      if (!asm_Reg(s, toks[3], &b)) return false;
      asm_Put8(s, (uint32_t)b);
    }
    if (!asm_Target(s, toks[5])) return false;
    if (two && !asm_Target(s, toks[7])) return false;
    return true;
  }
  if (m == "loop") {
    if (!need(2) || !asm_One(s, args[0], &t) || !asm_Reg(s, t, &a)) return false;
    head(10);
    asm_Put8(s, (uint32_t)a);
    return asm_One(s, args[1], &t) && asm_Target(s, t);
  }
  if (m == "goto") {
    if (!need(1) || !asm_One(s, args[0], &t)) return false;
    head(11);
    return asm_Target(s, t);
  }
  if (m == "call") {
    if (!need(1) || !asm_One(s, args[0], &t) || !asm_Int(s, t, 0, 255, &v)) return false;
    head(35);
    asm_Put8(s, (uint32_t)v);
    return true;
  }
  if (m == "waitframes" || m == "waitms") {
    if (!need(1) || !asm_One(s, args[0], &t) || !asm_Int(s, t, -32768, 32767, &v)) return false;
    head(m == "waitframes" ? 37 : 38);
    // Negative counts are stored in two's complement, so -1 becomes FF FF.
    asm_Put16(s, (uint32_t)v & 0xFFFF);
    return true;
  }
  if (m == "chain") {
    if (!need(1) || !asm_One(s, args[0], &t)) return false;
    if (t.kind != 's') return asm_Fail(s, "file name expected");
    std::string name;
    if (!asm_ToGameText(s, t.text, &name)) return false;
    if (name.size() > SCR_NAME_MAX) return asm_Fail(s, "file name longer than 254 bytes");
    head(40);
    asm_Put8(s, (uint32_t)name.size());
    s.code.insert(s.code.end(), name.begin(), name.end());
    return true;
  }
  if (m == "calc") {
    if (args.size() != 2 || !asm_One(s, args[0], &t) || !asm_Reg(s, t, &a)) return asm_Fail(s, "calc rA, tokens");
    head(32);
    asm_Put8(s, (uint32_t)a);
    // The byte length of the token list is not known yet, so two bytes are reserved here and
    // filled in after the loop. For "calc r0, r1 5 +" the tokens take 2 + 5 + 2 bytes, and the
    // field becomes 09 00.
    size_t lenAt = s.code.size();
    asm_Put16(s, 0);
    int count = 0;
    for (const AsmTok& k : args[1]) {
      if (++count > 249) return asm_Fail(s, "more than 249 tokens");
      if (k.kind == 'n') {
        if (k.number < INT32_MIN || k.number > UINT32_MAX) return asm_Fail(s, "number out of range");
        asm_Put8(s, 0);
        asm_Put32(s, (uint32_t)k.number);
      } else if (k.kind == 'r') {
        if (!asm_Reg(s, k, &b)) return false;
        asm_Put8(s, 1);
        asm_Put8(s, (uint32_t)b);
      } else if (k.kind == 'p' && k.text.size() == 1 && strchr("+-*/%", k.text[0])) {
        asm_Put8(s, 2);
        asm_Put8(s, (uint32_t)(6 + (strchr("+-*/%", k.text[0]) - "+-*/%")));
      } else {
        return asm_Fail(s, "bad token in calc");
      }
    }
    size_t n = s.code.size() - lenAt - 2;
    if (n > 32767) return asm_Fail(s, "token list too long");
    s.code[lenAt] = (uint8_t)n;
    s.code[lenAt + 1] = (uint8_t)(n >> 8);
    return true;
  }
  *known = false;
  return false;
}

// The tokens are taken by value because labels are erased from the front. Several labels may stand
// on one line, and they all get the offset of whatever is emitted next.
bool asm_Statement(AsmState& s, std::vector<AsmTok> toks) {
  // Labels first: name ':'.
  while (toks.size() >= 2 && toks[0].kind == 'i' && toks[1].kind == 'p' && toks[1].text == ":") {
    if (s.labels.count(toks[0].text)) return asm_Fail(s, "label " + toks[0].text + " defined twice");
    s.labels[toks[0].text] = (int32_t)s.code.size();
    toks.erase(toks.begin(), toks.begin() + 2);
  }
  if (toks.empty()) return true;
  if (toks[0].kind != 'i') return asm_Fail(s, "statement expected");
  const std::string& m = toks[0].text;
  if (m == "block") {
    int64_t n;
    if (toks.size() < 2 || !asm_Int(s, toks[1], 0, 255, &n)) return asm_Fail(s, "block number 0 to 255 expected");
    // Zero doubles as the "not defined" mark, which is why stored offsets are raised by one: a
    // block at the very start of the code gets entry 1.
    if (s.blocks[n]) return asm_Fail(s, "block " + std::to_string(n) + " defined twice");
    if (toks.size() == 2) {
      s.blocks[n] = (int32_t)s.code.size() + 1;
      return true;
    }
    int64_t raw;
    if (toks.size() != 4 || toks[2].kind != 'i' || toks[2].text != "at" || !asm_Int(s, toks[3], INT32_MIN, UINT32_MAX, &raw))
      return asm_Fail(s, "block N [at V]");
    s.blocks[n] = (int32_t)raw;
    if (raw == 0) return asm_Fail(s, "block entry 0 means no block");
    return true;
  }
  if (m == ".byte") {
    for (auto& a : asm_Args(toks, 1)) {
      AsmTok t;
      int64_t v;
      if (!asm_One(s, a, &t) || !asm_Int(s, t, 0, 255, &v)) return false;
      asm_Put8(s, (uint32_t)v);
    }
    return true;
  }
  bool known;
  // Built-in instructions are tried first, so an event command with the same name would never be
  // reached.
  if (asm_Machine(s, m, toks, &known)) return true;
  if (known) return false;
  int op = asm_FindCommand(m);
  if (op < 0) return asm_Fail(s, "unknown instruction " + m);
  return asm_EventCommand(s, op, toks);
}

}  // namespace

// source and error must not be null; fileName and labels may be. On failure *out and *labels are
// left as they were.
int SCR_Assemble(const char* source, const char* fileName, std::vector<uint8_t>* out, std::string* error,
                 std::map<std::string, int32_t>* labels) {
  AsmState s{};
  s.file = fileName ? fileName : "<source>";
  const char* p = source;
  s.line = 0;
  while (*p) {
    const char* e = strchr(p, '\n');
    std::string line = e ? std::string(p, e) : std::string(p);
    p = e ? e + 1 : p + line.size();
    // Lines count from 1. Each is tokenized separately, so a quoted string cannot continue on the
    // next line.
    ++s.line;
    std::vector<AsmTok> toks;
    if (!asm_Tokenize(s, line.c_str(), &toks) || !asm_Statement(s, toks)) {
      *error = s.error;
      return 0;
    }
  }
  for (auto& f : s.fixups) {
    auto it = s.labels.find(f.label);
    if (it == s.labels.end()) {
      // The line counter stands at the end of the source by now, so it is set back to the line
      // that used the label for the message.
      s.line = f.line;
      asm_Fail(s, "label " + f.label + " is not defined");
      *error = s.error;
      return 0;
    }
    uint32_t v = (uint32_t)it->second;
    // Overwrites the four zeros asm_Target left, low byte first.
    for (int k = 0; k < 4; ++k) s.code[f.at + k] = (uint8_t)(v >> (8 * k));
  }
  if (labels) *labels = s.labels;
  out->clear();
  // The length covers header and code together, so SCR_HEADER_SIZE has to match what is written
  // below: eight bytes plus four for each block entry.
  uint32_t length = (uint32_t)(SCR_HEADER_SIZE + s.code.size());
  const uint8_t head[8] = {'F', 0, 'N', 0, (uint8_t)length, (uint8_t)(length >> 8), (uint8_t)(length >> 16),
                           (uint8_t)(length >> 24)};
  out->insert(out->end(), head, head + 8);
  for (int i = 0; i < SCR_BLOCKS; ++i)
    for (int k = 0; k < 4; ++k) out->push_back((uint8_t)((uint32_t)s.blocks[i] >> (8 * k)));
  out->insert(out->end(), s.code.begin(), s.code.end());
  return 1;
}
