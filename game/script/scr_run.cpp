// The run loop and the machine instructions (opcodes 0 to 40).
#include <climits>
#include <cstring>
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/script/scr_io.h"
#include "game/script/scr_step.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_rand.h"
#include "bgmlink/bgm_time.h"
#include "platform/plt_text.h"

// Executes a bytecode script one instruction at a time until it waits, halts, yields or faults.
// SCR_Run first calls SCR_BeginStep, which makes the context current and settles pending waits,
// then repeats scr_Exec while that returns 1. The bounds-checked readers and the stack and jump
// helpers work on g_CurScript, so a context must be current before they are used. Errors meet in
// SCR_Fault, which stops the context and sets g_ScriptFault; a failing read or pop still returns
// 0, so callers test the flag before storing a result.
ScriptContext* g_CurScript;
uint8_t* g_CurScriptCode;
int32_t g_ScriptFault;

// Byte length of each machine instruction (32 and 40 add their own count).
static const uint8_t kInstrLength[41] = {
    2, 2, 4, 7, 4, 3, 9, 12, 13, 16, 7, 6, 3, 3, 3, 3,  // 0..15 (0 reads only its opcode)
    4, 7, 4, 7, 4, 7, 4, 7, 4, 7, 4, 7, 4, 7, 4, 7,     // 16..31
    5, 2, 2, 3, 2, 4, 4, 2, 3,                          // 32..40
};

// Stopping the context ends the run, because scr_Exec executes nothing unless the state is
// running. A non-zero quiet drops only the box.
void SCR_Fault(const char* what, int quiet) {
  ScriptContext* c = g_CurScript;
  if (!quiet) DBG_ErrorBox(nullptr, "Script Error : %s [%s PC(%d)]", what, g_ScriptName, c ? c->pc : -1);
  g_ScriptFault = 1;
  if (c) c->state = SCR_STATE_STOPPED;
  g_ScriptBlock = -1;
}

static int scr_OutOfCode() {
  // Keeps the first fault's message: further bad reads in the same step raise no second box.
  if (!g_ScriptFault) SCR_Fault("Code Read Out Of Range", 0);
  return 0;
}

// Whether len bytes at pos lie inside the code area; a fault when not.
static inline int scr_InCode(int32_t pos, uint32_t len) {
  ScriptContext* c = g_CurScript;
  // The sum is taken in 64 bits so a large length cannot wrap. With codeSize 100, four bytes at 96
  // pass and four at 97 fail.
  if (c && c->codeArea && pos >= 0 && (uint64_t)(uint32_t)pos + len <= c->codeSize) return 1;
  return scr_OutOfCode();
}

uint8_t SCR_ReadU8(int32_t pos) { return scr_InCode(pos, 1) ? g_CurScript->codeArea[pos] : 0; }
uint16_t SCR_ReadU16(int32_t pos) {
  return scr_InCode(pos, 2) ? (uint16_t)scr_Get16(g_CurScript->codeArea + pos) : 0;
}
int32_t SCR_ReadI32(int32_t pos) { return scr_InCode(pos, 4) ? (int32_t)scr_Get32(g_CurScript->codeArea + pos) : 0; }

int SCR_CheckReg(int reg) {
  if (reg >= 0 && reg < SCR_REGS) return 1;
  if (!g_ScriptFault) SCR_Fault("Register Number Abnormal", 0);
  return 0;
}

// The two forms differ in size, four bytes for an immediate and one for a register number, so the
// caller must advance by the matching amount.
int32_t SCR_ReadOperand(int32_t pos, int immediate) {
  if (immediate) return SCR_ReadI32(pos);
  int r = SCR_ReadU8(pos);
  return SCR_CheckReg(r) ? g_CurScript->regs[r] : 0;
}

int SCR_Push(int32_t value) {
  ScriptContext* c = g_CurScript;
  // sp is the index of the next free slot, so 0 means empty and SCR_STACK means full.
  if (c->sp < 0 || c->sp >= SCR_STACK) {
    SCR_Fault("Stack Overflow", 0);
    return 0;
  }
  c->stack[c->sp++] = value;
  return 1;
}

int32_t SCR_Pop() {
  ScriptContext* c = g_CurScript;
  if (c->sp <= 0 || c->sp > SCR_STACK) {
    SCR_Fault("Stack Underflow", 0);
    return 0;
  }
  return c->stack[--c->sp];
}

void SCR_RequestResync() { g_ResyncRequest = 1; }

int32_t SCR_Arith(int op, int32_t left, int32_t right) {
  // Add, subtract and multiply go through unsigned values so overflow wraps instead of being
  // undefined: INT32_MAX + 1 gives INT32_MIN.
  uint32_t a = (uint32_t)left, b = (uint32_t)right;
  switch (op) {
    case 0: return (int32_t)(a + b);
    case 1: return (int32_t)(a - b);
    case 2: return (int32_t)(a * b);
    case 3:
      if (right == 0) return 0;
      // This quotient does not fit in 32 bits and is undefined in C++, so the wrapped result is
      // given directly. Remainder by -1 is mathematically 0 and is answered early for the same
      // reason.
      if (left == INT32_MIN && right == -1) return INT32_MIN;
      return left / right;
    case 4:
      if (right == 0 || right == -1) return 0;
      return left % right;
    case 5: return (int32_t)(a & b);
    case 6: return (int32_t)(a | b);
    case 7: return (int32_t)(a ^ b);
    default: return 0;
  }
}

int SCR_Compare(int code, int32_t left, int32_t right) {
  switch (code) {
    case 0: return left < right;
    case 1: return left <= right;
    case 2: return left > right;
    case 3: return left >= right;
    case 4: return left == right;
    case 5: return left != right;
    default: return -1;
  }
}

// pc := target, refused when the target lies outside the code.
static int scr_Jump(int32_t target) {
  ScriptContext* c = g_CurScript;
  if (target < 0 || (uint32_t)target >= c->codeSize) {
    SCR_Fault("Jump Target Out Of Range", 0);
    return 0;
  }
  c->pc = target;
  return 1;
}

// Enters a block whose entry is known to be set; 0 after a fault.
static int scr_EnterBlock(int block, int32_t returnAddress) {
  ScriptContext* c = g_CurScript;
  // Entries are stored plus one, leaving 0 to mean no block: a stored 1 starts at code offset 0.
  int64_t entry = (int64_t)c->blocks[block] - 1;
  if (entry < 0 || entry >= (int64_t)c->codeSize) {
    SCR_Fault("ScriptBlock Entry Out Of Code", 0);
    return 0;
  }
  // Pushed before pc and the previous-block record change, so a full stack leaves both as they
  // were.
  if (!SCR_Push(returnAddress)) return 0;
  g_ScriptPrevBlock = g_ScriptBlock;
  g_ScriptBlock = block;
  c->pc = (int32_t)entry;
  return 1;
}

void SCR_CallBlockWithArgs(int block, int returnOffset, const int32_t args[14]) {
  ScriptContext* c = g_CurScript;
  // The arguments overwrite registers 0 to 13 even when the block turns out to be missing; the old
  // values are not saved here.
  for (int i = 0; i < 14; ++i) c->regs[i] = args[i];
  if (block < 0 || block >= SCR_BLOCKS || c->blocks[block] == 0) {
    DBG_ErrorBox(nullptr, "Script Call Error : ScriptBlock(%d) Code None", block);
    c->pc += returnOffset;
    return;
  }
  scr_EnterBlock(block, c->pc + returnOffset);
}

int SCR_BeginStep(ScriptContext* c) {
  g_CurScript = c;
  g_CurScriptCode = c->codeArea;
  g_ScriptFault = 0;
  // The signed difference keeps the test right when the millisecond clock wraps: at 0xFFFFFFF0
  // with a deadline of 0x10 it is -32, so the wait goes on.
  if (c->state == SCR_STATE_MS_WAIT && (int32_t)(timeGetTime() - c->waitUntil) >= 0) c->state = SCR_STATE_RUNNING;
  if (c->state == SCR_STATE_FRAME_WAIT) {
    int32_t frames = (int32_t)c->waitFrames;
    if (frames < 0) frames = 0;  // a negative count waits no frame
    // A wait of 3 holds the script for three calls, counting 1, 2, 3, and the fourth resumes it.
    if (c->waitCount < (uint32_t)frames) ++c->waitCount;
    else c->state = SCR_STATE_RUNNING;
  }
  return c->state == SCR_STATE_RUNNING;
}


// A register number of the instruction being run (0 after a fault).
static inline int scr_R(int reg) { return reg < SCR_REGS ? reg : (SCR_CheckReg(reg), 0); }

// One instruction of c; inlined into both the run loop and the one-step
// entry of SCR_ExecInstruction.
[[gnu::always_inline]] static inline int scr_Exec(ScriptContext* c) {
  if (c->state != SCR_STATE_RUNNING) return 0;
  int32_t pc = c->pc;
  if (!c->codeArea || pc < 0 || (uint32_t)pc >= c->codeSize) {
    SCR_Fault("PC Out Of Range", 0);
    return 0;
  }
  const uint8_t* code = c->codeArea;
  int op = code[pc];
  if (op >= 42) {
    if (op > SCR_CMD_LAST) {
      SCR_Fault("Invalid Opcode", 0);
      return 0;
    }
    int cont = SCR_ExecEventCommand(op);
    // The command may have faulted or changed the state, so its own wish to continue is not
    // enough.
    return cont && !g_ScriptFault && c->state == SCR_STATE_RUNNING;
  }
  if (op == 41) {
    SCR_Fault("Invalid Opcode", 0);
    return 0;
  }
  if (op == 0) return 0;  // halt: the script stays on this instruction
  uint32_t len = kInstrLength[op];
  if (!scr_InCode(pc, len)) return 0;
  const uint8_t* p = code + pc;
  int32_t* R = c->regs;
  switch (op) {
    case 1: SCR_Stop(c, 0); return 0;
    case 2: {
      int t = scr_R(p[2]), s = scr_R(p[3]);
      // A bad register number was turned into index 0, so this test must come before the write or
      // register 0 would be changed.
      if (g_ScriptFault) return 0;
      R[t] = R[s];
      break;
    }
    case 3: {
      int t = scr_R(p[2]);
      if (g_ScriptFault) return 0;
      R[t] = (int32_t)scr_Get32(p + 3);
      break;
    }
    case 4: {
      int a = scr_R(p[2]), b = scr_R(p[3]);
      if (g_ScriptFault) return 0;
      int32_t v = R[a];
      R[a] = R[b];
      R[b] = v;
      break;
    }
    case 5: {
      int t = scr_R(p[2]);
      if (g_ScriptFault) return 0;
      R[t] = SYS_Rand() % 65535;
      break;
    }
    case 6: case 7: case 8: case 9: {
      int immediate = op & 1;
      int l = scr_R(p[2]);
      int32_t right = immediate ? (int32_t)scr_Get32(p + 4) : R[scr_R(p[4])];
      if (g_ScriptFault) return 0;
      int cmp = SCR_Compare(p[3], R[l], right);
      int yes = cmp < 0 ? immediate : cmp;  // unknown codes: true when immediate, false otherwise
      // The immediate form holds a four-byte value at offset 4, which moves the first target from
      // 5 to 8. Opcodes 6 and 7 fall through when false; 8 and 9 carry a second target four bytes
      // later.
      int tpos = immediate ? 8 : 5;
      if (op <= 7) {
        if (yes) {
          if (!scr_Jump((int32_t)scr_Get32(p + tpos))) return 0;
          return 1;
        }
        break;
      }
      if (!scr_Jump((int32_t)scr_Get32(p + (yes ? tpos : tpos + 4)))) return 0;
      return 1;
    }
    case 10: {
      int r = scr_R(p[2]);
      if (g_ScriptFault) return 0;
      // Counts down while positive: a register holding 3 jumps three times, then falls through at
      // 0. Negative values fall through unchanged.
      if (R[r] > 0) {
        R[r] -= 1;
        return scr_Jump((int32_t)scr_Get32(p + 3));
      }
      break;
    }
    case 11: return scr_Jump((int32_t)scr_Get32(p + 2));
    case 12: case 13: case 14: case 15: {
      int r = scr_R(p[2]);
      if (g_ScriptFault) return 0;
      uint32_t v = (uint32_t)R[r];
      R[r] = (int32_t)(op == 12 ? v + 1 : op == 13 ? v - 1 : op == 14 ? ~v : 0u - v);
      break;
    }
    case 32: {
      int t = scr_R(p[2]);
      int n = (int16_t)scr_Get16(p + 3);
      if (g_ScriptFault) return 0;
      // A negative length skips the range check and so has raised no fault yet; the inner test
      // reports it without doubling the range check's own box.
      if (n < 0 || !scr_InCode(pc + 5, (uint32_t)n)) {
        if (!g_ScriptFault) SCR_Fault("Token List Abnormal", 0);
        return 0;
      }
      int32_t v = SCR_EvalTokens(pc + 5, n);
      if (g_ScriptFault) return 0;
      R[t] = v;
      // The table length covers just the five-byte header, so the token bytes are added here.
      c->pc = pc + 5 + n;
      return 1;
    }
    case 33:
      // Room for the whole register set is checked first, so a fault never leaves part of it
      // pushed.
      if (c->sp < 0 || c->sp > SCR_STACK - SCR_REGS) {
        SCR_Fault("Stack Overflow", 0);
        return 0;
      }
      for (int i = 0; i < SCR_REGS; ++i) c->stack[c->sp++] = R[i];
      break;
    case 34:
      if (c->sp < SCR_REGS || c->sp > SCR_STACK) {
        SCR_Fault("Stack Underflow", 0);
        return 0;
      }
      // Popped in reverse, since register 0 was pushed first.
      for (int i = SCR_REGS - 1; i >= 0; --i) R[i] = c->stack[--c->sp];
      break;
    case 35: {
      int block = p[2];
      if (c->blocks[block] == 0) {
        // Shown once; the call is passed over rather than repeated.
        DBG_ErrorBox(nullptr, "Script Call Error : ScriptBlock(%d) Code None", block);
        break;
      }
      return scr_EnterBlock(block, pc + 3);
    }
    case 36: {
      int32_t back = SCR_Pop();
      // 0 is a valid return address, so only the flag tells an underflow apart. The address itself
      // is range-checked when the next instruction is fetched.
      if (g_ScriptFault) return 0;
      c->pc = back;
      g_ScriptBlock = g_ScriptPrevBlock;
      return 1;
    }
    case 37:
      c->waitCount = 0;
      c->waitFrames = (uint32_t)(int32_t)(int16_t)scr_Get16(p + 2);
      c->state = SCR_STATE_FRAME_WAIT;
      // pc moves past the wait now; otherwise the script would start the same wait again on
      // resuming.
      c->pc = pc + 4;
      return 0;
    case 38:
      c->waitUntil = timeGetTime() + (uint32_t)(int32_t)(int16_t)scr_Get16(p + 2);
      c->state = SCR_STATE_MS_WAIT;
      c->pc = pc + 4;
      return 0;
    case 39:
      SCR_RequestResync();
      c->pc = pc + 2;
      // Yields with the state still running, so the next SCR_Run continues after this instruction.
      return 0;
    case 40: {
      uint32_t n = p[2];
      if (!scr_InCode(pc + 3, n)) return 0;
      // The length is one byte, at most 255, so the terminator always fits.
      char name[256];
      memcpy(name, p + 3, n);
      name[n] = 0;
      SCR_LoadAndStart(name);
      return 0;
    }
    default: {  // 16..31: two-operand arithmetic
      int t = scr_R(p[2]);
      int32_t right = (op & 1) ? (int32_t)scr_Get32(p + 3) : R[scr_R(p[3])];
      if (g_ScriptFault) return 0;
      // Even and odd opcodes pair up as register and immediate forms of one operation: 22 and 23
      // both give 3, division.
      R[t] = SCR_Arith((op - 16) / 2, R[t], right);
      break;
    }
  }
  c->pc = pc + (int32_t)len;
  return 1;
}

// SCR_BeginStep must have set the current context first.
int SCR_ExecInstruction() { return scr_Exec(g_CurScript); }

int SCR_Run(ScriptContext* context) {
  if (SCR_BeginStep(context))
    while (scr_Exec(context)) {}
  // The state can still be running here, for example after a halt or a resync request.
  return context->state;
}
