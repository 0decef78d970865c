// The palette-picture families over a 640 x 480 frame, each beside the
// 24-bit twin that draws the same 8-bit picture over the same pixels onto a
// 24-bit frame: the 8-bit screen's copy, mix, add and toned copy; the 16-
// and 32-bit families' copy, alpha, plane key (-2) and scatter; their
// zooms at twice the size and their quads turned by 30 degrees. The 8-bit
// copy is also set beside memcpy of the same bytes, and the 16- and 32-bit
// copies beside pixman's SRC of the indexed picture when pixman is found.
// After the run, tables give every figure as a ratio to its baseline.
#include "bench/bench_ratio.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/render/depths/drw_depths.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_poly4.h"
#include "game/render/drw_zoom.h"
#include "game/render/render.h"
#include "game/shell/img_palette.h"
#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// Times pictures stored as palette indices as they are drawn at 8, 16, 24 and 32 bits per pixel,
// and prints each time against a baseline. One Frame, built on first use and never freed, holds
// the pictures, palettes and targets that the benchmarks share. Each benchmark prepares its draw,
// repeats it in the timed loop and then reports the pixels handled. Targets are not refilled
// between passes, so a draw that reads its destination starts from what earlier draws left. main
// prints the ratio tables after the run and finds results by name, so renaming a benchmark means
// changing its strings there too.
constexpr int kW = 640, kH = 480;

// The vectors own the pixels, and the image structs below only point into them. A vector must
// therefore not be resized once the constructor has run, and a Frame must not be copied, since the
// copy's images would still point into the first one.
struct Frame {
  std::vector<uint8_t> screen8 = std::vector<uint8_t>((size_t)kW * kH, 3);
  std::vector<uint8_t> screen24 = std::vector<uint8_t>((size_t)kW * kH * 3, 90);
  std::vector<uint8_t> idx = std::vector<uint8_t>((size_t)kW * kH);
  std::vector<uint8_t> plane = std::vector<uint8_t>((size_t)kW * kH);
  std::vector<uint16_t> screen16 = std::vector<uint16_t>((size_t)kW * kH, 0x1234);
  std::vector<uint8_t> screen32 = std::vector<uint8_t>((size_t)kW * kH * 4, 90);
  uint32_t pal[256];
  uint32_t screenPal[256];
  ImageB target8{};
  ImageF target24{};
  ImageB picture{};
  ImageB planed{};
  ImageH target16{};
  ImageT target32{};
  Frame() {
    DRW_InitTables();
    uint32_t s = 1;
    // The generator starts from a fixed seed, so each run draws the same picture. Bits 16 to 23
    // are taken because the low bits of such a generator repeat after very few steps; bit 0 merely
    // alternates.
    for (size_t i = 0; i < idx.size(); i++) {
      s = s * 1103515245u + 12345u;
      idx[i] = (uint8_t)(s >> 16);
    }
    for (int i = 0; i < 256; i++) {
      // The picture's palette is random 24-bit colour with a zero top byte. In the screen palette,
      // entries 0 to 215 form a 6 x 6 x 6 cube with steps of 51: entry 100 has the digits 2, 4, 4
      // in base 6 and so becomes 102, 204, 204.
      s = s * 1103515245u + 12345u;
      pal[i] = s >> 8;
      screenPal[i] = (uint32_t)(i / 36 * 51) << 16 | (uint32_t)(i / 6 % 6 * 51) << 8 | (uint32_t)(i % 6 * 51);
    }
    // The global is left set to an array inside this Frame, which is one more reason why the Frame
    // has to live as long as the program.
    g_PaletteBGRX = screenPal;
    IMG_BuildPaletteTables();
    target8 = ImageB{screen8.data(), nullptr, screenPal, kW, kH};
    target24 = ImageF{screen24.data(), kW, kH};
    picture = ImageB{idx.data(), nullptr, pal, kW, kH};
    // A plane like a character's: clear around, opaque inside, soft edges.
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++) {
        // The distance to the nearest border decides the alpha. At x 50, y 200 it is 50, which
        // gives (50 - 40) * 16 = 160. About 63% of the frame ends up opaque, 28% clear and 9% in
        // between, so the plane draws meet all three cases.
        const int edge = std::min(std::min(x, kW - 1 - x), std::min(y, kH - 1 - y));
        plane[(size_t)y * kW + x] = (uint8_t)(edge < 40 ? 0 : edge < 56 ? (edge - 40) * 16 : 255);
      }
    // Shares its indices and palette with the plain picture, so only the plane sets the two apart.
    planed = ImageB{idx.data(), plane.data(), pal, kW, kH};
    target16 = ImageH{screen16.data(), nullptr, kW, kH};
    target32 = ImageT{screen32.data(), kW, kH};
  }
};

// Built on the first call, which each benchmark makes before its timed loop, so the set-up is not
// measured.
Frame& TheFrame() {
  static Frame* f = new Frame();
  return *f;
}

// Call this after the timed loop, when the iteration count is final. The cast comes first so that
// the product is formed in 64 bits: at 307200 pixels a pass, 32 signed bits would overflow after
// 6990 passes.
void Pixels(benchmark::State& state) { state.SetItemsProcessed((int64_t)state.iterations() * kW * kH); }

void BM_Memcpy_Frame8(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    memcpy(f.screen8.data(), f.idx.data(), f.idx.size());
    // Makes the compiler assume the written pixels are read, so it can't drop or merge the
    // repeated copies.
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
BENCHMARK(BM_Memcpy_Frame8);

// This family takes its arguments directly, so packing the mode word and passing the rectangle are
// timed with the draw. The tone fills two of three neighbouring arguments while the third stays at
// 128; the toned runs pass 90 and the others 128.
void Bb(benchmark::State& state, int mode, int level, int tone) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    DRW_DrawBMP_BB(&f.target8, 0, 0, &f.picture, 0, 0, kW, kH, -1, nullptr, tone, tone, 128,
                   DRW_ModeWord(mode, level));
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
// Draws the same picture with the same mode, level and tone as Bb, but fills the context once
// before the loop, so only the draw and the copying of its by-value context are timed.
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

// Each BB run has an FB run with identical arguments. Change both together, or their ratio no
// longer compares the same work.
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

// One-to-one draws of the other depths beside the 24-bit twin.
int (*const kOneToOne[3])(DrawContext) = {DRW_DrawBMP_HB, DRW_DrawBMP_FB, DRW_DrawBMP_TB};
// Any format other than H or T gets the 24-bit image. The pointer loses its type here, so the same
// format must be passed on to DRW_SetParam beside it.
void* TargetOf(Frame& f, int fmt) {
  return fmt == IMG_FMT_H ? (void*)&f.target16 : fmt == IMG_FMT_T ? (void*)&f.target32 : (void*)&f.target24;
}
// Describes a full-frame draw at one-to-one size with neutral 128 tones and no second picture. The
// images it names live in the static Frame, so the context can be returned by value.
DrawContext Context(int fmt, ImageB* pic, int mode, int level, int key) {
  Frame& f = TheFrame();
  DrawContext ctx;
  DRW_SetParam(&ctx, fmt, TargetOf(f, fmt), 0, 0, kW, kH, IMG_FMT_B, pic, 0, 0, kW, kH, 0, nullptr, 0, 0, 0, 0, 128,
               128, 128, key, nullptr, DRW_ModeWord(mode, level), 0, 0);
  return ctx;
}
void Bitmap(benchmark::State& state, int fmt, int mode, int level, int key) {
  Frame& f = TheFrame();
  // Key -2 needs a picture that has a plane; the other key used here, -1, goes with the plain
  // picture.
  DrawContext ctx = Context(fmt, key == -2 ? &f.planed : &f.picture, mode, level, key);
  // The table is in the order H, F, T, so this index relies on those formats being numbered 1, 2
  // and 3.
  int (*draw)(DrawContext) = kOneToOne[fmt - 1];
  for (auto _ : state) {
    draw(ctx);
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
// One use defines and registers the 16-, 32- and 24-bit runs together, which keeps the arguments
// of the twins equal.
#define DEPTH_BENCH(Name, mode, level, key)                                                   \
  void BM_HB_##Name##_Frame(benchmark::State& s) { Bitmap(s, IMG_FMT_H, mode, level, key); } \
  void BM_TB_##Name##_Frame(benchmark::State& s) { Bitmap(s, IMG_FMT_T, mode, level, key); } \
  void BM_FB_##Name##_Frame(benchmark::State& s) { Bitmap(s, IMG_FMT_F, mode, level, key); } \
  BENCHMARK(BM_HB_##Name##_Frame);                                                            \
  BENCHMARK(BM_TB_##Name##_Frame);                                                            \
  BENCHMARK(BM_FB_##Name##_Frame);
// The 2 in Copy2 and Alpha2 keeps the generated FB functions from clashing with BM_FB_Copy_Frame
// and BM_FB_Alpha_Frame above.
DEPTH_BENCH(Copy2, DRW_MODE_COPY, 0, -1)
DEPTH_BENCH(Alpha2, DRW_MODE_ALPHA, 100, -1)
DEPTH_BENCH(Plane, DRW_MODE_COPY, 0, -2)
DEPTH_BENCH(Scatter, DRW_MODE_SCATTER, 128, -1)
#undef DEPTH_BENCH

// Zooms of a 320 x 240 part to the whole frame, and quads of the picture
// turned by 30 degrees about the frame's centre.
void Zoom(benchmark::State& state, int fmt) {
  Frame& f = TheFrame();
  DrawContext ctx;
  DRW_SetParam(&ctx, fmt, TargetOf(f, fmt), 0, 0, kW, kH, IMG_FMT_B, &f.picture, 0, 0, kW / 2, kH / 2, 0, nullptr, 0,
               0, 0, 0, 128, 128, 128, -1, nullptr, 0, 0, 0);
  int (*draw)(DrawContext) = fmt == IMG_FMT_H ? DRW_DrawZOOM_HB : fmt == IMG_FMT_T ? DRW_DrawZOOM_TB : DRW_DrawZOOM_FB;
  for (auto _ : state) {
    draw(ctx);
    benchmark::ClobberMemory();
  }
  // Counts the 307200 pixels of the target, not the 76800 read from the source.
  Pixels(state);
}
void BM_HB_Zoom2x_Frame(benchmark::State& s) { Zoom(s, IMG_FMT_H); }
void BM_TB_Zoom2x_Frame(benchmark::State& s) { Zoom(s, IMG_FMT_T); }
void BM_FB_Zoom2x_Frame(benchmark::State& s) { Zoom(s, IMG_FMT_F); }
BENCHMARK(BM_HB_Zoom2x_Frame);
BENCHMARK(BM_TB_Zoom2x_Frame);
BENCHMARK(BM_FB_Zoom2x_Frame);

void Quad(benchmark::State& state, int fmt) {
  Frame& f = TheFrame();
  DrawContext ctx;
  // Position and sizes stay 0 here because the shape comes from the corners given to
  // DRW_SetParamQuad below.
  DRW_SetParam(&ctx, fmt, TargetOf(f, fmt), 0, 0, 0, 0, IMG_FMT_B, &f.picture, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 128,
               128, 128, -1, nullptr, 0, 0, 0);
  // Corners of a 400 x 300 rectangle turned by 30 degrees (cos 0.866, sin 0.5).
  auto at = [](int x, int y, int* ox, int* oy) {
    *ox = 320 + (int)(x * 0.866 - y * 0.5), *oy = 240 + (int)(x * 0.5 + y * 0.866);
  };
  // The corners go row by row, not around the edge: (222, 11), (568, 211), (72, 269) and (418,
  // 469). The first is 320 - 98 and 240 - 229, as the casts cut toward zero. All four lie inside
  // the frame.
  int p[4][2];
  at(-200, -150, &p[0][0], &p[0][1]);
  at(200, -150, &p[1][0], &p[1][1]);
  at(-200, 150, &p[2][0], &p[2][1]);
  at(200, 150, &p[3][0], &p[3][1]);
  // The texture corners follow the same row order and are inclusive, hence kW - 1 and kH - 1. The
  // whole picture is thus shrunk to 400 x 300.
  DRW_SetParamQuad(&ctx, p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], p[3][0], p[3][1], 0, 0, kW - 1, 0, 0,
                   kH - 1, kW - 1, kH - 1);
  int (*draw)(DrawContext) =
      fmt == IMG_FMT_H ? DRW_DrawPOLY4_HB : fmt == IMG_FMT_T ? DRW_DrawPOLY4_TB : DRW_DrawPOLY4_FB;
  for (auto _ : state) {
    draw(ctx);
    benchmark::ClobberMemory();
  }
  // Turning keeps the area, so the quad counts as 120000 pixels rather than a full frame.
  state.SetItemsProcessed((int64_t)state.iterations() * 400 * 300);
}
void BM_HB_Quad30_Frame(benchmark::State& s) { Quad(s, IMG_FMT_H); }
void BM_TB_Quad30_Frame(benchmark::State& s) { Quad(s, IMG_FMT_T); }
void BM_FB_Quad30_Frame(benchmark::State& s) { Quad(s, IMG_FMT_F); }
BENCHMARK(BM_HB_Quad30_Frame);
BENCHMARK(BM_TB_Quad30_Frame);
BENCHMARK(BM_FB_Quad30_Frame);

#ifdef HAVE_PIXMAN
// pixman's SRC of the indexed (c8) picture onto x1r5g5b5 and x8r8g8b8.
void PixmanSrc(benchmark::State& state, pixman_format_code_t format) {
  Frame& f = TheFrame();
  // Static because pixman keeps the pointer to this table instead of copying it.
  static pixman_indexed_t indexed;
  // The alpha byte is forced to 255 so that each entry is an opaque colour.
  for (int i = 0; i < 256; i++) indexed.rgba[i] = 0xFF000000u | (f.pal[i] & 0xFFFFFF);
  indexed.color = 1;
  // The row length is given in bytes and must be a multiple of 4; here it is 640, and for the
  // targets 1280 or 2560.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_c8, kW, kH, (uint32_t*)f.idx.data(), kW);
  pixman_image_set_indexed(src, &indexed);
  const bool wide = format == PIXMAN_x8r8g8b8;
  pixman_image_t* dst = pixman_image_create_bits(
      format, kW, kH, wide ? (uint32_t*)f.screen32.data() : (uint32_t*)f.screen16.data(), wide ? kW * 4 : kW * 2);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  // Releases only the image headers; the pixels still belong to the Frame.
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Pixels(state);
}
void BM_PixmanSrc_C8To555(benchmark::State& s) { PixmanSrc(s, PIXMAN_x1r5g5b5); }
void BM_PixmanSrc_C8To8888(benchmark::State& s) { PixmanSrc(s, PIXMAN_x8r8g8b8); }
BENCHMARK(BM_PixmanSrc_C8To555);
BENCHMARK(BM_PixmanSrc_C8To8888);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Collects the results during the run, so it must outlive the table printing below.
  BenchRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios("x 24-bit twin", {{"BM_BB_Copy_", "BM_FB_Copy_Frame"},
                                         {"BM_BB_Alpha_", "BM_FB_Alpha_Frame"},
                                         {"BM_BB_Add_", "BM_FB_Add_Frame"},
                                         {"BM_BB_Toned_", "BM_FB_Toned_Frame"}});
  reporter.PrintRatios("x 24-bit twin", {{"BM_HB_Copy2_", "BM_FB_Copy2_Frame"},
                                         {"BM_TB_Copy2_", "BM_FB_Copy2_Frame"},
                                         {"BM_HB_Alpha2_", "BM_FB_Alpha2_Frame"},
                                         {"BM_TB_Alpha2_", "BM_FB_Alpha2_Frame"},
                                         {"BM_HB_Plane_", "BM_FB_Plane_Frame"},
                                         {"BM_TB_Plane_", "BM_FB_Plane_Frame"},
                                         {"BM_HB_Scatter_", "BM_FB_Scatter_Frame"},
                                         {"BM_TB_Scatter_", "BM_FB_Scatter_Frame"},
                                         {"BM_HB_Zoom2x_", "BM_FB_Zoom2x_Frame"},
                                         {"BM_TB_Zoom2x_", "BM_FB_Zoom2x_Frame"},
                                         {"BM_HB_Quad30_", "BM_FB_Quad30_Frame"},
                                         {"BM_TB_Quad30_", "BM_FB_Quad30_Frame"}});
#ifdef HAVE_PIXMAN
  // Compiled only with pixman, since the baselines it names are not registered otherwise.
  reporter.PrintRatios("x pixman", {{"BM_HB_Copy2_", "BM_PixmanSrc_C8To555"}, {"BM_TB_Copy2_", "BM_PixmanSrc_C8To8888"}});
#endif
  reporter.PrintRatios("x memcpy", {{"BM_BB_Copy_", "BM_Memcpy_Frame8"}});
  benchmark::Shutdown();
  return 0;
}
