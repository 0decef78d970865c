// The stored record of a script context: 3300 bytes, little-endian, in the
// field order of the context (blocks, stack, registers, pc, sp, the three
// wait words, the code word, state and three bytes of padding).
#include "game/script/scr.h"
#include "game/script/scr_io.h"
#include "bgmlink/bgm_time.h"

enum {
  kOffStack = 1024,
  kOffRegs = 3072,
  kOffPc = 3272,
  kOffSp = 3276,
  kOffWaitCount = 3280,
  kOffWaitFrames = 3284,
  kOffWaitUntil = 3288,
  kOffCode = 3292,
  kOffState = 3296,
  kLongestMsWait = 32767,  // the longest wait instruction 38 can ask for
};

void SCR_WriteContext(const ScriptContext* c, uint8_t* out) {
  for (int i = 0; i < SCR_BLOCKS; ++i) scr_Put32(out + 4 * i, (uint32_t)c->blocks[i]);
  for (int i = 0; i < SCR_STACK; ++i) scr_Put32(out + kOffStack + 4 * i, (uint32_t)c->stack[i]);
  for (int i = 0; i < SCR_REGS; ++i) scr_Put32(out + kOffRegs + 4 * i, (uint32_t)c->regs[i]);
  scr_Put32(out + kOffPc, (uint32_t)c->pc);
  scr_Put32(out + kOffSp, (uint32_t)c->sp);
  scr_Put32(out + kOffWaitCount, c->waitCount);
  scr_Put32(out + kOffWaitFrames, c->waitFrames);
  scr_Put32(out + kOffWaitUntil, c->waitUntil);
  scr_Put32(out + kOffCode, c->code);
  out[kOffState] = c->state;
  out[kOffState + 1] = out[kOffState + 2] = out[kOffState + 3] = 0;
}

void SCR_ReadContext(ScriptContext* c, const uint8_t* in) {
  for (int i = 0; i < SCR_BLOCKS; ++i) c->blocks[i] = (int32_t)scr_Get32(in + 4 * i);
  for (int i = 0; i < SCR_STACK; ++i) c->stack[i] = (int32_t)scr_Get32(in + kOffStack + 4 * i);
  for (int i = 0; i < SCR_REGS; ++i) c->regs[i] = (int32_t)scr_Get32(in + kOffRegs + 4 * i);
  c->pc = (int32_t)scr_Get32(in + kOffPc);
  c->sp = (int32_t)scr_Get32(in + kOffSp);
  c->waitCount = scr_Get32(in + kOffWaitCount);
  c->waitFrames = scr_Get32(in + kOffWaitFrames);
  c->waitUntil = scr_Get32(in + kOffWaitUntil);
  c->code = scr_Get32(in + kOffCode);
  c->state = in[kOffState];
  c->pad[0] = c->pad[1] = c->pad[2] = 0;
  // The deadline came from another run's clock: a wait read back lasts no
  // longer than the longest wait a script can ask for.
  if (c->state == SCR_STATE_MS_WAIT) {
    uint32_t now = timeGetTime();
    if ((int32_t)(c->waitUntil - now) > kLongestMsWait) c->waitUntil = now + kLongestMsWait;
  }
}
