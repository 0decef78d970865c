// Machine instructions per second in a tight arithmetic loop, beside the
// same loop compiled natively in the same run.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "game/script/scr.h"
#include "game/script/scr_asm.h"

namespace {

// The rates below multiply by both constants, so the second must match the number of instructions
// in the loop body of kLoop.
const int kIterations = 100000;
const int kInstrPerIteration = 5;  // add, mul, xor, sub, loop

// r1 counts down; r2 accumulates.
const char* const kLoop =
    "block 0\n"
    " set r2, 1\n"
    "L: add r2, r1\n"
    " mul r2, 3\n"
    " xor r2, r1\n"
    " sub r2, 7\n"
    " loop r1, L\n"
    " halt\n";

// Replaces the system script's code with the assembled loop: the block table is read from byte 8
// of the image, the code from SCR_HEADER_SIZE on. The old area is freed first, so repeated calls
// don't leak.
void LoadLoop() {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!SCR_Assemble(kLoop, "bench", &bytes, &error)) abort();
  ScriptContext* c = &g_SystemScript;
  free(c->codeArea);
  c->codeSize = (uint32_t)(bytes.size() - SCR_HEADER_SIZE);
  c->codeArea = static_cast<uint8_t*>(calloc(1, c->codeSize));
  memcpy(c->codeArea, bytes.data() + SCR_HEADER_SIZE, c->codeSize);
  memcpy(c->blocks, bytes.data() + 8, sizeof c->blocks);
}

void BM_ScriptLoop(benchmark::State& state) {
  LoadLoop();
  for (auto _ : state) {
    g_SystemScript.state = SCR_STATE_STOPPED;
    SCR_StartBlock(&g_SystemScript, 0);
    // The script sets r2 itself but never r1, so the count must be given anew for each run.
    g_SystemScript.regs[1] = kIterations;
    SCR_Run(&g_SystemScript);  // the whole loop runs within one step
    benchmark::DoNotOptimize(g_SystemScript.regs[2]);
  }
  state.counters["instr/s"] =
      benchmark::Counter((double)state.iterations() * kIterations * kInstrPerIteration, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptLoop);

void BM_NativeLoop(benchmark::State& state) {
  for (auto _ : state) {
    int32_t r1 = kIterations, r2 = 1;
    benchmark::DoNotOptimize(r1);
    for (;;) {
      // Unsigned arithmetic wraps where signed overflow would be undefined. First pass: 1 + 100000
      // = 100001, times 3 is 300003, xor 100000 gives 333123, minus 7 leaves 333116.
      uint32_t v = (uint32_t)r2 + (uint32_t)r1;
      v *= 3u;
      v ^= (uint32_t)r1;
      v -= 7u;
      r2 = (int32_t)v;
      // Forces each pass's result to exist, so the compiler can't fold the loop.
      benchmark::DoNotOptimize(r2);
      if (r1 > 0) --r1;
      else break;
    }
    benchmark::DoNotOptimize(r2);
  }
  state.counters["instr/s"] =
      benchmark::Counter((double)state.iterations() * kIterations * kInstrPerIteration, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NativeLoop);

}  // namespace

BENCHMARK_MAIN();
