// The stored context record: 3300 bytes in the field order save files keep.
#include <gtest/gtest.h>
#include <cstring>
#include "game/script/scr.h"
#include "platform/fake/fake_control.h"

namespace {

// Joins four bytes with the lowest first, so the checks read the record the same way whatever the
// byte order of the host.
uint32_t At(const uint8_t* p, int off) {
  return (uint32_t)p[off] | (uint32_t)p[off + 1] << 8 | (uint32_t)p[off + 2] << 16 | (uint32_t)p[off + 3] << 24;
}

TEST(ScriptContextRecord, LayoutOfEveryField) {
  static ScriptContext c;
  c.blocks[0] = 1;
  c.blocks[255] = 0x01020304;
  c.stack[0] = -1;
  c.stack[511] = 7;
  c.regs[0] = 11;
  c.regs[49] = -49;
  c.pc = 3272;
  c.sp = 2;
  c.waitCount = 5;
  c.waitFrames = 0xFFFFFFFF;
  c.waitUntil = 123456;
  c.state = SCR_STATE_FRAME_WAIT;
  c.codeArea = reinterpret_cast<uint8_t*>(&c);  // a pointer that must not be stored
  // The buffer starts as 0xAA, so a record byte that is never written also shows up, as at 3297 to
  // 3299, which must come out 0.
  uint8_t out[SCR_CONTEXT_BYTES + 4];
  memset(out, 0xAA, sizeof out);
  SCR_WriteContext(&c, out);
  EXPECT_EQ(At(out, 0), 1u);
  EXPECT_EQ(At(out, 1020), 0x01020304u);
  EXPECT_EQ(At(out, 1024), 0xFFFFFFFFu);
  EXPECT_EQ(At(out, 1024 + 511 * 4), 7u);
  // The offsets add up from the array sizes: 256 blocks take 1024 bytes, 512 stack words end at
  // 3072, and 50 registers end at 3272, where pc begins.
  EXPECT_EQ(At(out, 3072), 11u);
  EXPECT_EQ((int32_t)At(out, 3072 + 49 * 4), -49);
  EXPECT_EQ(At(out, 3272), 3272u);
  EXPECT_EQ(At(out, 3276), 2u);
  EXPECT_EQ(At(out, 3280), 5u);
  EXPECT_EQ(At(out, 3284), 0xFFFFFFFFu);
  EXPECT_EQ(At(out, 3288), 123456u);
  // This word lies between waitUntil and the state byte and must be 0 although codeArea holds a
  // pointer here.
  EXPECT_EQ(At(out, 3292), 0u);
  EXPECT_EQ(out[3296], SCR_STATE_FRAME_WAIT);
  EXPECT_EQ(out[3297] | out[3298] | out[3299], 0);
  EXPECT_EQ(out[3300], 0xAA);  // nothing past the record

  static ScriptContext back;
  uint8_t* keep = reinterpret_cast<uint8_t*>(&back);
  back.codeArea = keep;
  back.codeSize = 9;
  SCR_ReadContext(&back, out);
  EXPECT_EQ(memcmp(back.blocks, c.blocks, sizeof c.blocks), 0);
  EXPECT_EQ(memcmp(back.stack, c.stack, sizeof c.stack), 0);
  EXPECT_EQ(memcmp(back.regs, c.regs, sizeof c.regs), 0);
  EXPECT_EQ(back.pc, c.pc);
  EXPECT_EQ(back.sp, c.sp);
  EXPECT_EQ(back.waitFrames, c.waitFrames);
  EXPECT_EQ(back.state, c.state);
  EXPECT_EQ(back.codeArea, keep);  // the loaded code is the restorer's business
  EXPECT_EQ(back.codeSize, 9u);
}

TEST(ScriptContextRecord, RestoredMillisecondWaitIsBounded) {
  static ScriptContext c;
  uint8_t rec[SCR_CONTEXT_BYTES];
  // The bound is 32767 ms after the current time. A saved 41000 read at 1000 lies 40000 ahead, so
  // it becomes 33767.
  const struct { uint32_t saved; uint32_t now; uint32_t expected; } cases[] = {
      {1000 + 500, 1000, 1500},               // inside the longest wait: kept
      {1000 + 32767, 1000, 1000 + 32767},
      {1000 + 40000, 1000, 1000 + 32767},     // from another run's clock: bounded
      {0x80000000u, 5, 5 + 32767},
      {10, 5000, 10},                          // already past: resumes at once
  };
  for (auto k : cases) {
    c.state = SCR_STATE_MS_WAIT;
    c.waitUntil = k.saved;
    SCR_WriteContext(&c, rec);
    // The clock is set after the record is written and before it is read, because the expected
    // bound counts from the time of the restore.
    FakeSetTime(k.now);
    SCR_ReadContext(&c, rec);
    EXPECT_EQ(c.waitUntil, k.expected) << k.saved;
  }
  c.state = SCR_STATE_FRAME_WAIT;  // other states keep the word as stored
  // With the clock at 0 this lies far beyond 32767, so a bound applied in the wrong state would
  // change it.
  c.waitUntil = 99999;
  SCR_WriteContext(&c, rec);
  FakeSetTime(0);
  SCR_ReadContext(&c, rec);
  EXPECT_EQ(c.waitUntil, 99999u);
}

}  // namespace
