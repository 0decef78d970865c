// The argument decoder of event commands: the command's type string names
// the slots it fills; every other slot keeps what the last command left.
#include <cstdio>
#include <cstring>
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

// Decodes the arguments that follow a command's opcode into shared slots, and afterwards copies
// results back to script registers. Readers take an offset relative to pc and advance it, while pc
// itself stays put, so the final offset tells how far the arguments reach. A read past the code
// sets g_ScriptFault, which the readers test before using a length or value. Output slots link the
// two halves: decoding stores the register number, and the later store uses it, so no other decode
// may come between.
ArgSlot g_ArgSlots[SCR_ARG_SLOTS];

static int32_t scr_Pc() { return g_CurScript->pc; }

int32_t SCR_ReadByteArg(int32_t* offset) {
  int32_t v = SCR_ReadU8(scr_Pc() + *offset);
  *offset += 1;
  return v;
}

int32_t SCR_ReadWordArg(int32_t* offset) {
  int32_t v = SCR_ReadU16(scr_Pc() + *offset);
  *offset += 2;
  return v;
}

// Copies n code bytes at the offset into out (at most max of them), NUL-
// terminated; the whole n bytes must lie inside the code.
static void scr_ReadText(int32_t* offset, uint32_t n, char* out, uint32_t max) {
  int32_t pos = scr_Pc() + *offset;
  // Checking the last byte is enough to cover the copy below; an empty text reads nothing and
  // skips the check.
  if (n) SCR_ReadU8(pos + (int32_t)n - 1);  // range check of the last byte
  if (g_ScriptFault) {
    out[0] = 0;
    return;
  }
  // Text beyond max is cut, yet the offset still moves by all n bytes so that the next argument is
  // read from its own start. The buffer needs max + 1 bytes.
  uint32_t keep = n < max ? n : max;
  memcpy(out, g_CurScript->codeArea + pos, keep);
  out[keep] = 0;
  *offset += (int32_t)n;
}

void SCR_ReadString8Arg(int32_t* offset, char* out) {
  uint32_t n = (uint32_t)SCR_ReadByteArg(offset);
  // When the length itself can't be read, out keeps its old text; a fault in the text body empties
  // it instead.
  if (g_ScriptFault) return;
  scr_ReadText(offset, n, out, SCR_TEXT_MAX);
}

void SCR_ReadString16Arg(int32_t* offset, char* out) {
  uint32_t n = (uint32_t)SCR_ReadWordArg(offset);
  if (g_ScriptFault) return;
  scr_ReadText(offset, n, out, SCR_TEXT_MAX);
}

int32_t SCR_EvalExprArg(const char* text) {
  // "reg" with one or two digits becomes that register's value; "reg"
  // followed by anything else is dropped. Numbers 50 to 99 name no
  // register and read as 0.
  char buffer[SCR_EXPR_MAX + 1];
  int length = 0;
  const ScriptContext* c = g_CurScript;
  // With reg12 holding 7, "reg12+3" becomes "7+3" before evaluation. The output is cut at
  // SCR_EXPR_MAX characters, even within a number.
  for (const char* p = text; *p && length < SCR_EXPR_MAX;) {
    if (p[0] == 'r' && p[1] == 'e' && p[2] == 'g') {
      p += 3;
      if (*p >= '0' && *p <= '9') {
        int reg = *p++ - '0';
        if (*p >= '0' && *p <= '9') reg = reg * 10 + (*p++ - '0');
        int32_t v = reg < SCR_REGS && c ? c->regs[reg] : 0;
        char number[16];
        int n = snprintf(number, sizeof number, "%d", v);
        for (int i = 0; i < n && length < SCR_EXPR_MAX; ++i) buffer[length++] = number[i];
      }
      continue;
    }
    buffer[length++] = *p++;
  }
  buffer[length] = 0;
  return SCR_EvalBracketExpr(buffer);
}

// A prefix byte picks the form: an expression has a length byte and text, anything else a 32-bit
// number. That number is a register index for SCR_VAL_REG and the value itself for other prefixes.
int32_t SCR_ReadValueArg(int32_t* offset) {
  int prefix = SCR_ReadByteArg(offset);
  if (g_ScriptFault) return 0;
  if (prefix == SCR_VAL_EXPR) {
    char text[SCR_EXPR_MAX + 1];
    uint32_t n = (uint32_t)SCR_ReadByteArg(offset);
    if (g_ScriptFault) return 0;
    scr_ReadText(offset, n, text, SCR_EXPR_MAX);
    return g_ScriptFault ? 0 : SCR_EvalExprArg(text);
  }
  int32_t v = SCR_ReadI32(scr_Pc() + *offset);
  *offset += 4;
  if (prefix != SCR_VAL_REG || g_ScriptFault) return v;
  return SCR_CheckReg(v) ? g_CurScript->regs[v] : 0;
}

int SCR_DecodeArgs(int op) {
  // Arguments start two bytes after pc; an opcode outside the table returns this offset with the
  // slots untouched.
  int32_t offset = 2;
  if (op < SCR_CMD_FIRST || op > SCR_CMD_LAST) {
    if (op < SCR_CMD_FIRST) DBG_Log(SJ("イベントスクリプトの命令コードとして不適です[%d]\n"), op);
    return offset;
  }
  const uint8_t* entry = g_EventArgTypes[op - SCR_CMD_FIRST];
  for (int slot = 0; slot < SCR_ARG_SLOTS && !g_ScriptFault; ++slot) {
    int type = entry[slot];
    ArgSlot& a = g_ArgSlots[slot];
    if (type == SCR_ARG_END) break;
    switch (type) {
      case SCR_ARG_BYTE:
      case SCR_ARG_UBYTE: a.value = SCR_ReadByteArg(&offset); break;
      case SCR_ARG_VALUE: a.value = SCR_ReadValueArg(&offset); break;
      case SCR_ARG_TEXT: SCR_ReadString8Arg(&offset, a.text); break;
      case SCR_ARG_LONGTEXT: SCR_ReadString16Arg(&offset, a.text); break;
      case SCR_ARG_OUT: {
        int reg = SCR_ReadByteArg(&offset);
        // The slot keeps the register's number, not its content; SCR_StoreOutputArgs needs it to
        // place the result.
        if (!g_ScriptFault && SCR_CheckReg(reg)) a.value = reg;
        break;
      }
      case SCR_ARG_COND: {
        int reg = SCR_ReadByteArg(&offset);
        int code = SCR_ReadByteArg(&offset);
        if (g_ScriptFault || !SCR_CheckReg(reg)) break;
        int32_t right = SCR_ReadValueArg(&offset);
        // An unknown compare code gives -1, so testing for 1 makes the condition false rather than
        // true.
        a.value = SCR_Compare(code, g_CurScript->regs[reg], right) == 1;
        break;
      }
      case SCR_ARG_WORD: a.value = SCR_ReadWordArg(&offset); break;
      default:
        DBG_Log(SJ("引数タイプが不適です[%d]\n"), type);
        return offset;
    }
  }
  return offset;
}

void SCR_StoreOutputArgs(int op) {
  if (op < SCR_CMD_FIRST || op > SCR_CMD_LAST) return;
  const uint8_t* entry = g_EventArgTypes[op - SCR_CMD_FIRST];
  for (int slot = 0; slot < SCR_ARG_SLOTS; ++slot) {
    int type = entry[slot];
    if (type == SCR_ARG_END) break;
    if (type == SCR_ARG_OUT) {
      int reg = g_ArgSlots[slot].value;
      // The number is checked again because a slot keeps its previous value when decoding stops
      // early.
      if (reg >= 0 && reg < SCR_REGS) g_CurScript->regs[reg] = g_ArgSlots[slot].result;
    } else if (type == SCR_ARG_COND || type > SCR_ARG_WORD) {
      DBG_Log(SJ("引数タイプが不適です[%d]\n"), type);
      break;
    }
  }
}
