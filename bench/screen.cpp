// The screen's per-frame and per-set-up costs: the 640x480 frame into the
// 8-bit section through the palette cube (every frame on a 256-colour
// desktop), the whole-picture format changes of a slot, and the building
// of the palette tables (once per set-up), beside a plain copy of the
// 24-bit frame in the same run. After the run a table gives each figure as
// a multiple of the copy's time.
#include "bench/bench_ratio.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/render/drw_change.h"
#include "game/render/render.h"
#include "game/shell/img_palette.h"

namespace {

constexpr int kW = 640, kH = 480;

ImageF& Frame() {
  static ImageF f = [] {
    ImageF img = {};
    IMG_Alloc_F(&img, kW, kH);
    std::mt19937 rng(1);
    for (int i = 0; i < kW * kH * 3; ++i) img.pixels[i] = (uint8_t)rng();
    DRW_SetHighColor555();
    DRW_InitHighToTrueTable();
    DRW_InitPackTables();
    return img;
  }();
  return f;
}

void Palette() {
  if (g_PaletteBGRX) return;
  IMG_CreatePalette();
  for (int i = 0; i < 256; ++i)
    g_PaletteBGRX[i] = (uint32_t)((i * 53) & 255) << 16 | (uint32_t)((i * 97) & 255) << 8 | (uint32_t)((i * 29) & 255);
}

void BM_CopyBaseline(benchmark::State& state) {
  ImageF& f = Frame();
  std::vector<uint8_t> out((size_t)kW * kH * 3);
  for (auto _ : state) {
    memcpy(out.data(), f.pixels, out.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyBaseline);

void BM_FrameF2B(benchmark::State& state) {
  ImageF& f = Frame();
  Palette();
  if (!g_PalCube) IMG_BuildPaletteTables();
  ImageB b = {};
  IMG_Alloc_B(&b, kW, kH, 0);
  for (auto _ : state) {
    DRW_ChangeBMP_F2B(&b, &f);
    benchmark::DoNotOptimize(b.indices);
    benchmark::ClobberMemory();
  }
  IMG_Free_B(&b);
}
BENCHMARK(BM_FrameF2B);

void BM_SlotF2T(benchmark::State& state) {
  ImageF& f = Frame();
  ImageT t = {};
  IMG_Alloc_T(&t, kW, kH);
  for (auto _ : state) {
    DRW_ChangeBMP_F2T(&t, &f);
    benchmark::DoNotOptimize(t.pixels);
    benchmark::ClobberMemory();
  }
  IMG_Free_T(&t);
}
BENCHMARK(BM_SlotF2T);

void BM_SlotF2H(benchmark::State& state) {
  ImageF& f = Frame();
  ImageH h = {};
  IMG_Alloc_H(&h, kW, kH, 0);
  for (auto _ : state) {
    DRW_ChangeBMP_F2H(&h, &f);
    benchmark::DoNotOptimize(h.pixels);
    benchmark::ClobberMemory();
  }
  IMG_Free_H(&h);
}
BENCHMARK(BM_SlotF2H);

void BM_BuildPaletteTables(benchmark::State& state) {
  Frame();
  Palette();
  for (auto _ : state) {
    IMG_BuildPaletteTables();
    benchmark::DoNotOptimize(g_PalBlendTable);
  }
}
BENCHMARK(BM_BuildPaletteTables)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BENCH_Main(argc, argv, "x copy time", {{"", "BM_CopyBaseline"}}); }
