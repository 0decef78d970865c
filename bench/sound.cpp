// The stream's refill: one block (one second of 44100/16/2) read through
// the mmio buffer into the locked ring, beside a memcpy of one block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_ratio.h"
#include "game/sound/snd_stream.h"

namespace {

// Bytes in one second: 44100 frames of 2 channels at 2 bytes each.
constexpr uint32_t kBlock = 176400;

// Writes a 44-byte PCM header and 40 blocks, 7056000 bytes or 40 seconds of sound. The number
// helpers copy in host byte order, which gives a valid file on a little-endian machine.
void WriteStream(const std::string& path) {
  uint32_t data = kBlock * 40;
  std::vector<uint8_t> f(44 + data);
  auto le32 = [&](size_t at, uint32_t v) { memcpy(&f[at], &v, 4); };
  auto le16 = [&](size_t at, uint16_t v) { memcpy(&f[at], &v, 2); };
  memcpy(&f[0], "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes: 44 + data - 8.
  le32(4, 36 + data);
  memcpy(&f[8], "WAVEfmt ", 8);
  le32(16, 16);
  le16(20, 1);
  le16(22, 2);
  le32(24, 44100);
  le32(28, kBlock);
  le16(32, 4);
  le16(34, 16);
  memcpy(&f[36], "data", 4);
  le32(40, data);
  for (uint32_t i = 0; i < data; i++) f[44 + i] = (uint8_t)(i * 7);
  FILE* out = fopen(path.c_str(), "wb");
  fwrite(f.data(), 1, f.size(), out);
  fclose(out);
}

void BM_Baseline_MemcpyOneBlock(benchmark::State& state) {
  std::vector<uint8_t> a(kBlock, 1), b(kBlock);
  for (auto _ : state) {
    // Both buffers are made before the timed loop, so only the copy counts; the two calls after it
    // keep the compiler from dropping it.
    memcpy(b.data(), a.data(), kBlock);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

void BM_StreamRefillOneBlock(benchmark::State& state) {
  char dir[] = "/tmp/bench_sound_XXXXXX";
  if (!mkdtemp(dir)) abort();
  std::string path = std::string(dir) + "/a.ueb";
  WriteStream(path);
  if (SND_Init(nullptr) != 1 || SND_StreamOpen(path.c_str()) != 1) {
    state.SkipWithError("no stream");
    return;
  }
  g_SoundStream.loop = 1;  // the data starts again instead of running out
  // Opening and file writing stay outside the loop, so the time is that of refills alone.
  for (auto _ : state) SND_StreamRefill();
  SND_Shutdown();
  remove(path.c_str());
  // rmdir needs an empty folder, so the file goes first.
  rmdir(dir);
}

}  // namespace

BENCHMARK(BM_Baseline_MemcpyOneBlock);
BENCHMARK(BM_StreamRefillOneBlock)->Unit(benchmark::kMicrosecond);

// The baseline is given by its registered name; renaming that function means changing this string
// too.
int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x baseline", {{"", "BM_Baseline_MemcpyOneBlock"}});
}
