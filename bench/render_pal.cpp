// The palette-picture families over a 640 x 480 frame: the 8-bit screen's
// copy, mix, add and toned copy, each beside the 24-bit twin that draws the
// same 8-bit picture over the same pixels onto a 24-bit frame, and the
// plain copy beside memcpy of the same bytes. After the run, tables give
// every figure as a ratio to its twin and to memcpy.
#include "bench/bench_ratio.h"

#include <cstring>
#include <vector>

#include "game/render/depths/drw_depths.h"
#include "game/render/drw_fb.h"
#include "game/render/render.h"
#include "game/shell/img_palette.h"

namespace {

constexpr int kW = 640, kH = 480;

struct Frame {
  std::vector<uint8_t> screen8 = std::vector<uint8_t>((size_t)kW * kH, 3);
  std::vector<uint8_t> screen24 = std::vector<uint8_t>((size_t)kW * kH * 3, 90);
  std::vector<uint8_t> idx = std::vector<uint8_t>((size_t)kW * kH);
  uint32_t pal[256];
  uint32_t screenPal[256];
  ImageB target8{};
  ImageF target24{};
  ImageB picture{};
  Frame() {
    DRW_InitTables();
    uint32_t s = 1;
    for (size_t i = 0; i < idx.size(); i++) {
      s = s * 1103515245u + 12345u;
      idx[i] = (uint8_t)(s >> 16);
    }
    for (int i = 0; i < 256; i++) {
      s = s * 1103515245u + 12345u;
      pal[i] = s >> 8;
      screenPal[i] = (uint32_t)(i / 36 * 51) << 16 | (uint32_t)(i / 6 % 6 * 51) << 8 | (uint32_t)(i % 6 * 51);
    }
    g_PaletteBGRX = screenPal;
    IMG_BuildPaletteTables();
    target8 = ImageB{screen8.data(), nullptr, screenPal, kW, kH};
    target24 = ImageF{screen24.data(), kW, kH};
    picture = ImageB{idx.data(), nullptr, pal, kW, kH};
  }
};

Frame& TheFrame() {
  static Frame* f = new Frame();
  return *f;
}

void Pixels(benchmark::State& state) { state.SetItemsProcessed((int64_t)state.iterations() * kW * kH); }

void BM_Memcpy_Frame8(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    memcpy(f.screen8.data(), f.idx.data(), f.idx.size());
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
BENCHMARK(BM_Memcpy_Frame8);

void Bb(benchmark::State& state, int mode, int level, int tone) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    DRW_DrawBMP_BB(&f.target8, 0, 0, &f.picture, 0, 0, kW, kH, -1, nullptr, tone, tone, 128,
                   DRW_ModeWord(mode, level));
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
void Fb(benchmark::State& state, int mode, int level, int tone) {
  Frame& f = TheFrame();
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_F, &f.target24, 0, 0, kW, kH, IMG_FMT_B, &f.picture, 0, 0, kW, kH, 0, nullptr, 0, 0, 0,
               0, tone, tone, 128, -1, nullptr, DRW_ModeWord(mode, level), 0, 0);
  for (auto _ : state) {
    DRW_DrawBMP_FB(ctx);
    benchmark::ClobberMemory();
  }
  Pixels(state);
}

void BM_BB_Copy_Frame(benchmark::State& s) { Bb(s, DRW_MODE_COPY, 0, 128); }
void BM_FB_Copy_Frame(benchmark::State& s) { Fb(s, DRW_MODE_COPY, 0, 128); }
void BM_BB_Alpha_Frame(benchmark::State& s) { Bb(s, DRW_MODE_ALPHA, 100, 128); }
void BM_FB_Alpha_Frame(benchmark::State& s) { Fb(s, DRW_MODE_ALPHA, 100, 128); }
void BM_BB_Add_Frame(benchmark::State& s) { Bb(s, DRW_MODE_ADD, 0, 128); }
void BM_FB_Add_Frame(benchmark::State& s) { Fb(s, DRW_MODE_ADD, 0, 128); }
void BM_BB_Toned_Frame(benchmark::State& s) { Bb(s, DRW_MODE_COPY, 0, 90); }
void BM_FB_Toned_Frame(benchmark::State& s) { Fb(s, DRW_MODE_COPY, 0, 90); }
BENCHMARK(BM_BB_Copy_Frame);
BENCHMARK(BM_FB_Copy_Frame);
BENCHMARK(BM_BB_Alpha_Frame);
BENCHMARK(BM_FB_Alpha_Frame);
BENCHMARK(BM_BB_Add_Frame);
BENCHMARK(BM_FB_Add_Frame);
BENCHMARK(BM_BB_Toned_Frame);
BENCHMARK(BM_FB_Toned_Frame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BenchRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios("x 24-bit twin", {{"BM_BB_Copy_", "BM_FB_Copy_Frame"},
                                         {"BM_BB_Alpha_", "BM_FB_Alpha_Frame"},
                                         {"BM_BB_Add_", "BM_FB_Add_Frame"},
                                         {"BM_BB_Toned_", "BM_FB_Toned_Frame"}});
  reporter.PrintRatios("x memcpy", {{"BM_BB_Copy_", "BM_Memcpy_Frame8"}});
  benchmark::Shutdown();
  return 0;
}
