// Family FT with per-pixel alpha (key -2) of a 300 x 480 character picture
// onto a 640 x 480 frame, and the full-frame FTT cross-fade of two 640 x 480
// pictures, each beside memcpy of the same target bytes and, when pixman is
// found, beside pixman's OVER of the same area in the same run. After the
// run a table gives every figure as a ratio to the memcpy of its size.
#include "bench/bench_ratio.h"
#include "bench/bench_fast.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/drw_ft.h"
#include "game/render/drw_ftt.h"
#include "game/render/render.h"
#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// Times drawing 32-bit pictures with alpha onto one shared 24-bit frame, at two sizes: a
// 300-pixel-wide character and the full frame. A single Frame, built on first use, owns all the
// pixels. Each draw benchmark fills its DrawContext once, so the loop measures drawing and not
// parameter setup. The target is not reset between passes or benchmarks, so draws land on whatever
// the last one left. The _Character and _Frame endings of the names matter, because main picks the
// base of each ratio by them.
constexpr int kW = 640, kH = 480, kCharW = 300;

// A premultiplied picture with the alpha spread of a character picture:
// transparent around, opaque inside, soft edges.
std::vector<uint8_t> MakePicture(int w, int h, uint32_t seed) {
  std::vector<uint8_t> px((size_t)w * h * 4);
  uint32_t s = seed;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* p = &px[((size_t)y * w + x) * 4];
      // Distance to the nearest border, 0 on the outermost pixels, so the alpha bands follow the
      // rectangle's outline.
      int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      // Alpha is 0 below 20, climbs by 16 per pixel from 20 to 35, and is 255 from 36 on; an edge
      // of 30 gives (30 - 20) * 16 = 160.
      int a = edge < 20 ? 0 : edge < 36 ? (edge - 20) * 16 : 255;
      if (a > 255) a = 255;
      for (int c = 0; c < 3; c++) {
        s = s * 1103515245u + 12345u;
        // Scaling by alpha keeps each colour byte at or below it, as premultiplied blending needs:
        // a random 200 at alpha 160 is stored as 125.
        p[c] = (uint8_t)(((s >> 16) & 255) * a / 255);
      }
      p[3] = (uint8_t)a;
    }
  return px;
}

// The image views hold raw pointers into the vectors. The vectors must be declared first, since
// members initialise in declaration order, and must not be resized afterwards; a copied Frame
// would still point at the pixels of its source.
struct Frame {
  std::vector<uint8_t> dst = std::vector<uint8_t>((size_t)kW * kH * 3, 90);
  std::vector<uint8_t> chr = MakePicture(kCharW, kH, 1);
  // Made with soft edges like the character, then given alpha 255 in the constructor. The colours
  // keep their earlier scaling, so the outer 20 pixels end up opaque black.
  std::vector<uint8_t> pic1 = MakePicture(kW, kH, 2);
  std::vector<uint8_t> pic2 = MakePicture(kW, kH, 3);
  ImageF target{dst.data(), kW, kH};
  ImageT character{chr.data(), kCharW, kH};
  ImageT first{pic1.data(), kW, kH};
  ImageT second{pic2.data(), kW, kH};
  Frame() {
    DRW_InitTables();
    // The cross-fade pictures are opaque.
    for (size_t i = 3; i < pic1.size(); i += 4) pic1[i] = pic2[i] = 255;
  }
};

// Built by whichever benchmark asks first, before its timed loop, and never deleted, so the
// pointers held by contexts stay valid for the whole run.
Frame& TheFrame() {
  static Frame* f = new Frame();
  return *f;
}

void BM_Memcpy_Character(benchmark::State& state) {
  Frame& f = TheFrame();
  std::vector<uint8_t> src((size_t)kCharW * kH * 3, 7);
  for (auto _ : state) {
    // Goes row by row because the target rows are wider than the character. Column 170 centres it,
    // (640 - 300) / 2, so row 1 starts at target byte (640 + 170) * 3 = 2430 and at source byte
    // 900.
    for (int y = 0; y < kH; y++) memcpy(&f.dst[((size_t)y * kW + 170) * 3], &src[(size_t)y * kCharW * 3], kCharW * 3);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kCharW * kH * 3);
}
BENCHMARK(BM_Memcpy_Character);

void BM_FT_AlphaKey_Character(benchmark::State& state) {
  Frame& f = TheFrame();
  // The 0 is the index of the benchmark argument that holds the fast switch, not the switch's
  // value; Arg(0) and Arg(1) below supply that.
  BENCH_SetFast(state, 0);
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_F, &f.target, 170, 0, kCharW, kH, IMG_FMT_T, &f.character, 0, 0, kCharW, kH, 0, nullptr,
               0, 0, 0, 0, 128, 128, 128, DRW_KEY_ALPHA, nullptr, 0, 0, 0);
  for (auto _ : state) {
    DRW_DrawBMP_FT(ctx);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kCharW * kH * 3);
}
BENCHMARK(BM_FT_AlphaKey_Character)->ArgName("fast")->Arg(0)->Arg(1);

void BM_FT_AlphaKeyToned_Character(benchmark::State& state) {
  Frame& f = TheFrame();
  BENCH_SetFast(state, 0);
  DrawContext ctx;
  // The same draw as the untoned case except for the tone, where 128 per channel is neutral, so
  // the gap between the two is the cost of toning.
  DRW_SetParam(&ctx, IMG_FMT_F, &f.target, 170, 0, kCharW, kH, IMG_FMT_T, &f.character, 0, 0, kCharW, kH, 0, nullptr,
               0, 0, 0, 0, 160, 120, 100, DRW_KEY_ALPHA, nullptr, 0, 0, 0);
  for (auto _ : state) {
    DRW_DrawBMP_FT(ctx);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kCharW * kH * 3);
}
BENCHMARK(BM_FT_AlphaKeyToned_Character)->ArgName("fast")->Arg(0)->Arg(1);

// Add with per-pixel alpha, untoned and toned (the sum rules' loop).
void FtAdd(benchmark::State& state, int r, int g, int b) {
  Frame& f = TheFrame();
  BENCH_SetFast(state, 0);
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_F, &f.target, 170, 0, kCharW, kH, IMG_FMT_T, &f.character, 0, 0, kCharW, kH, 0, nullptr,
               0, 0, 0, 0, r, g, b, DRW_KEY_ALPHA, nullptr, DRW_ModeWord(DRW_MODE_ADD, 0), 0, 0);
  for (auto _ : state) {
    DRW_DrawBMP_FT(ctx);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kCharW * kH * 3);
}
void BM_FT_AddAlphaKey_Character(benchmark::State& state) { FtAdd(state, 128, 128, 128); }
BENCHMARK(BM_FT_AddAlphaKey_Character)->ArgName("fast")->Arg(0)->Arg(1);
void BM_FT_AddAlphaKeyToned_Character(benchmark::State& state) { FtAdd(state, 160, 120, 100); }
BENCHMARK(BM_FT_AddAlphaKeyToned_Character)->ArgName("fast")->Arg(0)->Arg(1);

void BM_Memcpy_Frame(benchmark::State& state) {
  Frame& f = TheFrame();
  std::vector<uint8_t> src((size_t)kW * kH * 3, 7);
  for (auto _ : state) {
    // The full frame is contiguous, so one copy of 640 * 480 * 3 = 921600 bytes does. The
    // character covers only 432000 bytes and therefore has a baseline of its own.
    memcpy(f.dst.data(), src.data(), src.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 3);
}
BENCHMARK(BM_Memcpy_Frame);

void BM_FTT_CrossFade_Frame(benchmark::State& state) {
  Frame& f = TheFrame();
  BENCH_SetFast(state, 0);
  DrawContext ctx;
  // The first picture's mode word is 0; the second picture's word carries the Alpha mode at level
  // 128 that makes the fade.
  DRW_SetParam(&ctx, IMG_FMT_F, &f.target, 0, 0, kW, kH, IMG_FMT_T, &f.first, 0, 0, kW, kH, IMG_FMT_T, &f.second, 0,
               0, kW, kH, 128, 128, 128, DRW_KEY_OPAQUE, nullptr, 0, DRW_ModeWord(DRW_MODE_ALPHA, 128), 0);
  for (auto _ : state) {
    DRW_DrawBMP_FTT(ctx);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 3);
}
BENCHMARK(BM_FTT_CrossFade_Frame)->ArgName("fast")->Arg(0)->Arg(1);

void BM_FTT_CrossFadeAlphaKey_Frame(benchmark::State& state) {
  Frame& f = TheFrame();
  BENCH_SetFast(state, 0);
  DrawContext ctx;
  // Differs from the previous benchmark only in the key. Both pictures have alpha 255 throughout,
  // so this shows what the alpha key costs on opaque pixels.
  DRW_SetParam(&ctx, IMG_FMT_F, &f.target, 0, 0, kW, kH, IMG_FMT_T, &f.first, 0, 0, kW, kH, IMG_FMT_T, &f.second, 0,
               0, kW, kH, 128, 128, 128, DRW_KEY_ALPHA, nullptr, 0, DRW_ModeWord(DRW_MODE_ALPHA, 128), 0);
  for (auto _ : state) {
    DRW_DrawBMP_FTT(ctx);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 3);
}
BENCHMARK(BM_FTT_CrossFadeAlphaKey_Frame)->ArgName("fast")->Arg(0)->Arg(1);

#ifdef HAVE_PIXMAN
// pixman's OVER of a premultiplied a8r8g8b8 picture onto the 24-bit frame.
void PixmanOver(benchmark::State& state, ImageT* src, int x, int w) {
  Frame& f = TheFrame();
  // Strides are in bytes and pixman wants multiples of four; 640 * 3 = 1920 qualifies.
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r8g8b8, kW, kH, (uint32_t*)f.dst.data(), kW * 3);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, kH, (uint32_t*)src->pixels, w * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, dst, 0, 0, 0, 0, x, 0, w, kH);
    benchmark::ClobberMemory();
  }
  // pixman does not own bits passed in by the caller, so these calls free the image objects and
  // leave the pixels with Frame.
  pixman_image_unref(s);
  pixman_image_unref(dst);
  state.SetBytesProcessed((int64_t)state.iterations() * w * kH * 3);
}
void BM_PixmanOver_Character(benchmark::State& state) { PixmanOver(state, &TheFrame().character, 170, kCharW); }
BENCHMARK(BM_PixmanOver_Character);
void BM_PixmanOver_Frame(benchmark::State& state) { PixmanOver(state, &TheFrame().first, 0, kW); }
BENCHMARK(BM_PixmanOver_Frame);

// The same OVER of the character onto a 640 x 480 x8r8g8b8 frame.
void BM_PixmanOverX8_Character(benchmark::State& state) {
  Frame& f = TheFrame();
  // 0x5A is 90, the same grey that Frame's target starts with.
  std::vector<uint32_t> frame((size_t)kW * kH, 0xFF5A5A5Au);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, frame.data(), kW * 4);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kCharW, kH, (uint32_t*)f.character.pixels, kCharW * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, dst, 0, 0, 0, 0, 170, 0, kCharW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(dst);
  // Four bytes per target pixel here, against three in the 24-bit cases.
  state.SetBytesProcessed((int64_t)state.iterations() * kCharW * kH * 4);
}
BENCHMARK(BM_PixmanOverX8_Character);
#endif

}  // namespace

int main(int argc, char** argv) {
  BENCH_PrintDispatch();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The reporter collects the results during the run and is asked for its tables afterwards, so it
  // has to outlive the run.
  BenchRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios("x memcpy", {{"_Character", "BM_Memcpy_Character"}, {"", "BM_Memcpy_Frame"}});
#ifdef HAVE_PIXMAN
  reporter.PrintRatios("x pixman x8", {{"_Character", "BM_PixmanOverX8_Character"}});
#endif
  benchmark::Shutdown();
  return 0;
}
