// The system file: a text marked read written in place (one byte) beside
// the whole-part rewrite of the read-text part (the whole 643540-byte file
// read, patched and replaced atomically), in the same run.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/bench_ratio.h"
#include "game/adv/sav.h"
#include "game/shell/fil.h"

namespace {

std::string s_Dir;

// A working folder of its own with a fresh "Sys.sav".
void Setup() {
  if (!s_Dir.empty()) return;
  char tmpl[] = "/tmp/sav-bench-XXXXXX";
  const char* d = mkdtemp(tmpl);
  if (!d || chdir(d) != 0) abort();
  s_Dir = d;
  SAV_LoadTextReadFlags();
  SAV_LoadCgFlags();
  SAV_LoadSceneFlags();
  SAV_LoadSysVars();
  SAV_SetTextBlock(9999);
}

// The game's path: SAV_SetTextRead marks the previous text with one byte in place.
void BM_MarkReadInPlace(benchmark::State& state) {
  Setup();
  int t = 0;
  for (auto _ : state) {
    SAV_SetTextRead(t);
    t = (t + 1) % 512;
  }
}
BENCHMARK(BM_MarkReadInPlace);

// The same mark by rewriting the whole read-text part through the file patch.
void BM_MarkReadWholePart(benchmark::State& state) {
  Setup();
  int t = 0;
  for (auto _ : state) {
    g_ReadTextBits[639936 + t / 8] |= (uint8_t)(1u << (t % 8));
    int failed = 0;
    FIL_PatchFile(g_SysFileName, g_ReadTextBits, 0, SAV_TEXT_BYTES, &failed);
    if (failed) state.SkipWithError("the patch failed");
    t = (t + 1) % 512;
  }
}
BENCHMARK(BM_MarkReadWholePart)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
  int r = BENCH_Main(argc, argv, "x in place", {{"", "BM_MarkReadInPlace"}});
  if (!s_Dir.empty()) {
    unlink((s_Dir + "/Sys.sav").c_str());
    rmdir(s_Dir.c_str());
  }
  return r;
}
