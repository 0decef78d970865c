// Loading a 640x480 picture from a file in memory into each format, and
// toning it by a curve, beside a plain copy of the same number of bytes in
// the same run. After the run a table gives each figure as a multiple of
// the copy's time.
#include "bench/bench_ratio.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/render.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// Builds BMP inputs in memory and times decoding them. Benchmarks ask for a depth before their
// timed loop, so each picture is generated once per depth, outside the measurement, and stays in a
// static table for later callers. The decode benchmarks hand the same image struct to every pass
// and free it after the loop, while the tone benchmark decodes once and times only the curve.
const std::vector<uint8_t>& File(int bits) {
  // The depth is the index, so 33 slots cover 0 to 32 and a larger value would run off the array.
  static std::vector<uint8_t> files[33];
  // The render setup sits in this branch, so it has run before the first decode, whichever depth
  // is asked for first.
  if (files[bits].empty()) {
    DRW_SetHighColor555();
    DRW_InitPackTables();
    MkBmpPicture p = MKBMP_Pattern(bits, 640, 480, 1, 256, bits == 8);
    files[bits] = MKBMP_Write(p);
  }
  return files[bits];
}

void BM_CopyBaseline(benchmark::State& state) {
  const std::vector<uint8_t>& f = File(24);
  std::vector<uint8_t> out(f.size());
  for (auto _ : state) {
    memcpy(out.data(), f.data(), f.size());
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the copied bytes as read, so the memcpy cannot be dropped as dead
    // work.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)f.size());
}
BENCHMARK(BM_CopyBaseline);

void BM_Bmp24ToF(benchmark::State& state) {
  const std::vector<uint8_t>& f = File(24);
  ImageF img = {};
  for (auto _ : state) {
    IMG_DecodeBmp_F(f.data(), f.size(), "b", &img);
    benchmark::DoNotOptimize(img.pixels);
  }
  IMG_Free_T(&img);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)f.size());
}
BENCHMARK(BM_Bmp24ToF);

void BM_Bmp24ToT(benchmark::State& state) {
  const std::vector<uint8_t>& f = File(24);
  ImageT img = {};
  int a;
  for (auto _ : state) {
    IMG_DecodeBmp_T(f.data(), f.size(), "b", &img, &a);
    benchmark::DoNotOptimize(img.pixels);
  }
  IMG_Free_T(&img);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)f.size());
}
BENCHMARK(BM_Bmp24ToT);

void BM_Bmp32ToH(benchmark::State& state) {
  const std::vector<uint8_t>& f = File(32);
  ImageH img = {};
  int a;
  for (auto _ : state) {
    IMG_DecodeBmp_H(f.data(), f.size(), "b", &img, &a);
    benchmark::DoNotOptimize(img.pixels);
  }
  IMG_Free_H(&img);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)f.size());
}
BENCHMARK(BM_Bmp32ToH);

void BM_Bmp8AlphaToT(benchmark::State& state) {
  const std::vector<uint8_t>& f = File(8);
  ImageT img = {};
  int a;
  for (auto _ : state) {
    IMG_DecodeBmp_T(f.data(), f.size(), "b", &img, &a);
    benchmark::DoNotOptimize(img.pixels);
  }
  IMG_Free_T(&img);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)f.size());
}
BENCHMARK(BM_Bmp8AlphaToT);

void BM_ToneCurve768OnF(benchmark::State& state) {
  const std::vector<uint8_t>& f = File(24);
  ImageF img = {};
  IMG_DecodeBmp_F(f.data(), f.size(), "b", &img);
  std::vector<uint8_t> curve(768);
  // Three inverted ramps of 256 entries, one after another: entries 0, 256 and 512 hold 255, and
  // entries 255, 511 and 767 hold 0.
  for (size_t i = 0; i < curve.size(); i++) curve[i] = (uint8_t)(255 - (i & 255));
  for (auto _ : state) {
    IMG_ToneCurveOn_F(&img, curve.data(), 768, 200);
    benchmark::DoNotOptimize(img.pixels);
  }
  IMG_Free_T(&img);
}
BENCHMARK(BM_ToneCurve768OnF);

}  // namespace

int main(int argc, char** argv) { return BENCH_Main(argc, argv, "x copy time", {{"", "BM_CopyBaseline"}}); }
