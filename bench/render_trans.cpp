// Transitions, waves and warps of family FF, triangles, quads and the
// 32-bit image-to-image Copy over a full 640x480 frame, each beside the
// plain FF Copy of the same frame. After the run a table gives every
// figure as a multiple of that Copy.
#include "bench/bench_ratio.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/render/drw_ff.h"
#include "game/render/drw_poly4.h"
#include "game/render/drw_tt.h"
#include "game/render/prm.h"
#include "game/render/prm_poly.h"
#include "game/render/render.h"
#include "game/shell/sys_util.h"

namespace {

constexpr int kW = 640, kH = 480;

struct Frames {
  std::vector<uint8_t> dst, src, dst32, src32;
  ImageF d, s;
  ImageT td, ts;
  Frames() : dst((size_t)kW * kH * 3), src(dst.size()), dst32((size_t)kW * kH * 4), src32(dst32.size()) {
    uint32_t x = 12345;
    for (auto* v : {&dst, &src, &dst32, &src32})
      for (auto& b : *v) b = (uint8_t)((x = x * 1103515245u + 12345u) >> 16);
    d = {dst.data(), kW, kH};
    s = {src.data(), kW, kH};
    td = {dst32.data(), kW, kH};
    ts = {src32.data(), kW, kH};
    DRW_InitTables();
    PRM_InitMathTables();
  }
};
Frames& F() {
  static Frames* f = new Frames();
  return *f;
}

// FF mode range(0) at level range(1) (the baseline is mode 0).
void BM_FF(benchmark::State& state) {
  Frames& f = F();
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, &f.d, 0, 0, kW, kH, IMG_FMT_F, &f.s, 0, 0, kW, kH, 0, nullptr, 0, 0, 0, 0, 128, 128,
               128, -1, nullptr, DRW_ModeWord((unsigned)state.range(0), (unsigned)state.range(1)), 0, 0);
  for (auto _ : state) {
    DRW_DrawBMP_FF(c);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FF)
    ->ArgNames({"mode", "level"})
    ->Args({0, 0})
    ->Args({17, 0x40FF})
    ->Args({18, 0x40FF})
    ->Args({19, 0x40FF})
    ->Args({20, 0x40FF})
    ->Args({21, 0x40FF})
    ->Args({22, 0x4080})
    ->Args({23, 128})
    ->Args({27, 128})
    ->Args({29, 128})
    ->Args({33, 128})
    ->Args({35, 128})
    ->Args({38, 128});

// A full-screen quad of per-corner colours (mode range(0), level 128).
void BM_G4(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    PRM_DrawG4_F(&f.d, 0, 0, 255, 0, 0, kW, 0, 0, 255, 0, 0, kH, 0, 0, 255, kW, kH, 255, 255, 255, nullptr,
                 DRW_ModeWord((unsigned)state.range(0), 128));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_G4)->ArgName("mode")->Arg(0)->Arg(10);

void BM_F3(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    PRM_DrawF4_F(&f.d, 0, 0, kW, 0, 0, kH, kW, kH, nullptr, 10, 200, 30, DRW_ModeWord((unsigned)state.range(0), 128));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_F3)->ArgName("mode")->Arg(0)->Arg(10);

// The whole source picture mapped onto a slightly rotated full-screen quad.
void BM_Quad(benchmark::State& state) {
  Frames& f = F();
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, &f.d, 0, 0, 0, 0, IMG_FMT_F, &f.s, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 128, 128, 128,
               -1, nullptr, DRW_ModeWord((unsigned)state.range(0), 128), 0, 0);
  DRW_SetParamQuad(&c, 20, 0, 640, 20, 0, 460, 620, 480, 0, 0, kW - 1, 0, 0, kH - 1, kW - 1, kH - 1);
  for (auto _ : state) {
    DRW_DrawPOLY4_FF(c);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Quad)->ArgName("mode")->Arg(0)->Arg(10);

// The 32-bit family: the toned load at level range(0), and Blur radius 4.
void BM_TT(benchmark::State& state) {
  Frames& f = F();
  const int L = (int)state.range(0);
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_T, &f.td, 0, 0, kW, kH, IMG_FMT_T, &f.ts, 0, 0, kW, kH, 0, nullptr, 0, 0, 0, 0, L, L, L,
               -1, DRW_NO_CLIP, DRW_ModeWord((unsigned)state.range(1), (unsigned)state.range(2)), 0, 0);
  for (auto _ : state) {
    DRW_DrawBMP_TT(c);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TT)->ArgNames({"tone", "mode", "level"})->Args({128, 0, 0})->Args({64, 0, 0})->Args({128, 16, 4});

}  // namespace

int main(int argc, char** argv) { return BENCH_Main(argc, argv, "x FF Copy", {{"", "BM_FF/mode:0/level:0"}}); }
