// The postfix token list of instruction 32: immediates, registers and the
// operators 6 add, 7 subtract, 8 multiply, 9 divide, 10 remainder. Each
// operator combines the two tokens before it into one immediate.
#include "game/script/scr.h"

enum { kMaxTokens = 249 };

struct ScrToken {
  uint8_t kind;   // 0 immediate, 1 register, 2 operator
  int32_t value;  // the number, the register number or the operator code
};

static int32_t scr_TokenValue(const ScrToken& t) { return t.kind == 1 ? g_CurScript->regs[t.value] : t.value; }

int32_t SCR_EvalTokens(int32_t pos, int n) {
  ScrToken list[kMaxTokens];
  int count = 0;
  int32_t at = pos, end = pos + n;
  while (at < end) {
    if (count == kMaxTokens) {
      SCR_Fault("Token List Abnormal", 0);
      return 0;
    }
    ScrToken& t = list[count];
    t.kind = SCR_ReadU8(at);
    if (t.kind == 0) {
      if (at + 5 > end) break;
      t.value = SCR_ReadI32(at + 1);
      at += 5;
    } else if (t.kind == 1 || t.kind == 2) {
      if (at + 2 > end) break;
      t.value = SCR_ReadU8(at + 1);
      if (t.kind == 1 && !SCR_CheckReg(t.value)) return 0;
      if (t.kind == 2 && (t.value < 6 || t.value > 10)) break;
      at += 2;
    } else {
      break;
    }
    if (g_ScriptFault) return 0;
    ++count;
  }
  if (at != end || count == 0) {
    SCR_Fault("Token List Abnormal", 0);
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    if (list[i].kind != 2) continue;
    if (i < 2) {
      SCR_Fault("Token List Abnormal", 0);
      return 0;
    }
    static const int kArith[] = {0, 1, 2, 3, 4};  // add sub mul div rem
    int32_t v = SCR_Arith(kArith[list[i].value - 6], scr_TokenValue(list[i - 2]), scr_TokenValue(list[i - 1]));
    list[i - 2].kind = 0;
    list[i - 2].value = v;
    for (int k = i + 1; k < count; ++k) list[k - 2] = list[k];
    count -= 2;
    i -= 2;
  }
  return scr_TokenValue(list[0]);
}
