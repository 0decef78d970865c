// The 24-bit renderer over a full 640x480 frame: every mode of family FF
// and the primitives, each beside memcpy of the same bytes and, where
// pixman is found, beside its OVER and ADD composites of the same size.
// After the run a table gives every figure as a ratio to memcpy.
#include "bench/bench_ratio.h"
#include "bench/bench_fast.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/render/drw_ff.h"
#include "game/render/drw_zoom.h"
#include "game/render/prm.h"
#include "game/render/render.h"
#include "game/shell/sys_util.h"

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kW = 640, kH = 480;
constexpr size_t kFrameBytes = (size_t)kW * kH * 3;

struct Frames {
  std::vector<uint8_t> dst, src, dst32;
  ImageF d, s;
  ImageT t;
  Frames() : dst(kFrameBytes), src(kFrameBytes), dst32((size_t)kW * kH * 4) {
    uint32_t x = 12345;
    for (auto& v : src) v = (uint8_t)((x = x * 1103515245u + 12345u) >> 16);
    for (auto& v : dst) v = (uint8_t)((x = x * 1103515245u + 12345u) >> 16);
    for (auto& v : dst32) v = (uint8_t)((x = x * 1103515245u + 12345u) >> 16);
    d = {dst.data(), kW, kH};
    s = {src.data(), kW, kH};
    t = {dst32.data(), kW, kH};
    DRW_InitTables();
    PRM_InitMathTables();
  }
};

Frames& F() {
  static Frames* f = new Frames();
  return *f;
}

void BM_Memcpy(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    memcpy(f.dst.data(), f.src.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_Memcpy);

// FF mode (range(0)) at level range(1), neutral tone, key -1; range(2)
// the fast paths.
void BM_FF(benchmark::State& state) {
  Frames& f = F();
  BENCH_SetFast(state, 2);
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, &f.d, 0, 0, kW, kH, IMG_FMT_F, &f.s, 0, 0, kW, kH, 0, nullptr, 0, 0, 0, 0, 128, 128,
               128, -1, nullptr, DRW_ModeWord((unsigned)state.range(0), (unsigned)state.range(1)), 0, 0);
  for (auto _ : state) {
    DRW_DrawBMP_FF(c);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_FF)->ArgNames({"mode", "level", "fast"})->Apply([](benchmark::internal::Benchmark* b) {
  const int modes[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                          {8, 0}, {10, 128}, {11, 128}, {12, 128}, {13, 128}, {15, 128}, {16, 0}};
  for (const auto& m : modes)
    for (int fast : {0, 1}) b->Args({m[0], m[1], fast});
});

// FF Copy with a tone and with a colour key: the per-pixel paths.
void BM_FF_CopyToned(benchmark::State& state) {
  Frames& f = F();
  BENCH_SetFast(state, 1);
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, &f.d, 0, 0, kW, kH, IMG_FMT_F, &f.s, 0, 0, kW, kH, 0, nullptr, 0, 0, 0, 0, 200, 100,
               60, state.range(0) ? 0x123456 : -1, nullptr, 0, 0, 0);
  for (auto _ : state) {
    DRW_DrawBMP_FF(c);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_FF_CopyToned)->ArgNames({"keyed", "fast"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});

// Full-frame rectangle onto the 24-bit frame in mode range(0).
void BM_RectF(benchmark::State& state) {
  Frames& f = F();
  BENCH_SetFast(state, 2);
  const uint32_t word = DRW_ModeWord((unsigned)state.range(0), (unsigned)state.range(1));
  for (auto _ : state) {
    PRM_DrawRect_F(&f.d, 0, 0, kW, kH, nullptr, 200, 100, 60, word);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_RectF)->ArgNames({"mode", "level", "fast"})->Apply([](benchmark::internal::Benchmark* b) {
  const int modes[][2] = {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {10, 128}, {12, 128}};
  for (const auto& m : modes)
    for (int fast : {0, 1}) b->Args({m[0], m[1], fast});
});

void BM_RectT(benchmark::State& state) {
  Frames& f = F();
  BENCH_SetFast(state, 2);
  const uint32_t word = DRW_ModeWord((unsigned)state.range(0), (unsigned)state.range(1));
  for (auto _ : state) {
    PRM_DrawRect_T(&f.t, 0, 0, kW, kH, nullptr, 200, 100, 60, word);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_RectT)->ArgNames({"mode", "level", "fast"})->Apply([](benchmark::internal::Benchmark* b) {
  const int modes[][2] = {{0, 0}, {1, 0}, {10, 128}};
  for (const auto& m : modes)
    for (int fast : {0, 1}) b->Args({m[0], m[1], fast});
});

// The zoom family onto the whole frame: Copy (range(0) 0) or Alpha at 128
// (1) of a 24-bit picture, at a fractional step (range(1) 0: 427 x 320 up
// to 640 x 480) or an integer one (1: 320 x 240 doubled, with a tone so
// that the exact-doubling path is not taken); range(2) the fast paths.
void BM_Zoom(benchmark::State& state) {
  Frames& f = F();
  BENCH_SetFast(state, 2);
  const bool half = state.range(1) != 0;
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, &f.d, 0, 0, kW, kH, IMG_FMT_F, &f.s, 0, 0, half ? 320 : 427, half ? 240 : 320, 0,
               nullptr, 0, 0, 0, 0, half ? 160 : 128, 128, 128, -1, nullptr,
               state.range(0) ? DRW_ModeWord(DRW_MODE_ALPHA, 128) : 0, 0, 0);
  for (auto _ : state) {
    DRW_DrawZOOM_FF(c);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_Zoom)->ArgNames({"alpha", "integer", "fast"})->Apply([](benchmark::internal::Benchmark* b) {
  for (int alpha : {0, 1})
    for (int integer : {0, 1})
      for (int fast : {0, 1}) b->Args({alpha, integer, fast});
});

// 480 lines across the frame, one per row (every pixel of the frame about once).
void BM_FLine(benchmark::State& state) {
  Frames& f = F();
  const uint32_t word = DRW_ModeWord((unsigned)state.range(0), 128);
  for (auto _ : state) {
    for (int y = 0; y < kH; y++) PRM_DrawFLine_F(&f.d, 0, y, kW - 1, kH - 1 - y, nullptr, 200, 100, 60, word);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_FLine)->ArgName("mode")->Arg(0)->Arg(1)->Arg(10);

void BM_GLine(benchmark::State& state) {
  Frames& f = F();
  const uint32_t word = DRW_ModeWord((unsigned)state.range(0), 128);
  for (auto _ : state) {
    for (int y = 0; y < kH; y++)
      PRM_DrawGLine_F(&f.d, 0, y, 255, 0, 30, kW - 1, kH - 1 - y, 0, 255, 200, nullptr, word);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_GLine)->ArgName("mode")->Arg(0)->Arg(10);

// Shadows covering the frame: diameter 480 gives 160 rows of up to 480
// pixels; three rows of them.
void BM_Shadow(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    for (int k = 0; k < 3; k++) PRM_DrawShadow_F(&f.d, 80, k * 160, 480, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 3 * 160 * 480 * 3);
}
BENCHMARK(BM_Shadow);

#ifdef HAVE_PIXMAN
struct PixmanFrames {
  pixman_image_t* dst24;
  pixman_image_t* src32;
  pixman_image_t* solid;
  std::vector<uint32_t> srcPixels;
  PixmanFrames() : srcPixels((size_t)kW * kH) {
    Frames& f = F();
    uint32_t x = 777;
    for (auto& p : srcPixels) {
      x = x * 1103515245u + 12345u;
      uint32_t a = (x >> 24) & 0xFF, v = x >> 8;
      // premultiplied: each colour byte at most the alpha
      p = (a << 24) | (((v >> 16 & 0xFF) * a / 255) << 16) | (((v >> 8 & 0xFF) * a / 255) << 8) |
          ((v & 0xFF) * a / 255);
    }
    dst24 = pixman_image_create_bits(PIXMAN_r8g8b8, kW, kH, (uint32_t*)f.dst.data(), kW * 3);
    src32 = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, srcPixels.data(), kW * 4);
    pixman_color_t c = {0x6464, 0x3232, 0x1e1e, 0x8080};  // premultiplied, alpha 128
    solid = pixman_image_create_solid_fill(&c);
  }
};
PixmanFrames& P() {
  static PixmanFrames* p = new PixmanFrames();
  return *p;
}

void BM_PixmanOver(benchmark::State& state) {
  PixmanFrames& p = P();
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, p.src32, nullptr, p.dst24, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_PixmanOver);

void BM_PixmanOverSolid(benchmark::State& state) {
  PixmanFrames& p = P();
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, p.solid, nullptr, p.dst24, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_PixmanOverSolid);

void BM_PixmanAdd(benchmark::State& state) {
  PixmanFrames& p = P();
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_ADD, p.src32, nullptr, p.dst24, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kFrameBytes);
}
BENCHMARK(BM_PixmanAdd);
#endif

}  // namespace

int main(int argc, char** argv) {
  BENCH_PrintDispatch();
  return BENCH_Main(argc, argv, "x memcpy", {{"", "BM_Memcpy"}});
}
