// The families onto 32-bit targets, each beside its 24-bit twin over the
// same pixels (zoom 2x, 1.5x and 0.5x Copy and Alpha against the FT zoom,
// the two-image cross-fade against FTT, the quad at 30 degrees against the
// FF quad, triangles, Gouraud quads, lines and shadows against the 24-bit
// primitives), and, when pixman is found, beside pixman's a8r8g8b8 onto
// x8r8g8b8 composites of the same areas (nearest-filter scaled SRC and
// OVER, an affine quad, solid triangles). Two tables of ratios follow the
// run: "x 24-bit twin" and "x pixman".
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/bench_ratio.h"
#include "game/render/depths/drw_depths.h"
#include "game/render/drw_ftt.h"
#include "game/render/drw_poly4.h"
#include "game/render/drw_zoom.h"
#include "game/render/prm.h"
#include "game/render/prm_poly.h"
#include "game/render/render.h"
#include "game/shell/sys_util.h"
#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// Times drawing onto 32-bit targets against the same drawing onto 24-bit ones and, where pixman is
// available, against its composites. F() builds the shared targets, sources and lookup tables
// once, and P() wraps the same 32-bit memory in pixman images. Most pairs come from one template
// whose Wide flag picks the target and the draw function, while the primitives have two
// hand-written functions that must be kept alike. main runs everything and then divides results by
// name, so the names and argument labels registered here must match its tables.
constexpr int kW = 640, kH = 480;

// Fills a picture with repeatable noise. With premul, alpha is 128 to 255 and each colour is
// scaled by it, so no colour exceeds its alpha: a colour of 200 at alpha 128 is stored as 200 *
// 128 / 255 = 100. Without premul, alpha is 255 and colours stay as drawn.
std::vector<uint8_t> Pattern(int w, int h, int bpp, uint32_t seed, bool premul) {
  std::vector<uint8_t> px((size_t)w * h * bpp);
  uint32_t s = seed;
  for (size_t i = 0; i < (size_t)w * h; i++) {
    // The generator moves four steps per pixel whatever bpp is, so equal seeds give equal colours
    // at 3 and 4 bytes. The 32-bit texture and its 24-bit twin depend on this.
    s = s * 1103515245u + 12345u;
    const int a = premul ? (int)((s >> 24) | 0x80) : 255;
    for (int c = 0; c < 3; c++) {
      s = s * 1103515245u + 12345u;
      px[i * bpp + c] = (uint8_t)(((s >> 16) & 255) * a / 255);
    }
    if (bpp == 4) px[i * bpp + 3] = (uint8_t)a;
  }
  return px;
}

// Members are initialised in the order they are declared, so the vectors must stay above the
// images that take their data pointers. The images don't own the pixels; resizing a vector or
// copying the struct would leave them pointing at the wrong memory.
struct Frames {
  std::vector<uint8_t> t = std::vector<uint8_t>((size_t)kW * kH * 4, 90);
  std::vector<uint8_t> f = std::vector<uint8_t>((size_t)kW * kH * 3, 90);
  // Sources for 2x, 1.5x and 0.5x onto the whole frame, two frame-sized
  // pictures, a quad texture; 24-bit twins where the FF family needs them.
  std::vector<uint8_t> s2 = Pattern(320, 240, 4, 1, true), s15 = Pattern(427, 320, 4, 2, true),
                       s05 = Pattern(1280, 960, 4, 3, true), p1 = Pattern(kW, kH, 4, 4, false),
                       p2 = Pattern(kW, kH, 4, 5, false), tex = Pattern(256, 256, 4, 6, false),
                       tex24 = Pattern(256, 256, 3, 6, false);
  ImageT T{t.data(), kW, kH};
  ImageF F{f.data(), kW, kH};
  // The sizes follow from the 640 x 480 target: 320 x 240 for 2x, 1280 x 960 for 0.5x, and 427 x
  // 320 for 1.5x, where 640 / 1.5 = 426.67 is rounded up.
  ImageT S2{s2.data(), 320, 240}, S15{s15.data(), 427, 320}, S05{s05.data(), 1280, 960};
  ImageT P1{p1.data(), kW, kH}, P2{p2.data(), kW, kH}, Tex{tex.data(), 256, 256};
  ImageF Tex24{tex24.data(), 256, 256};
  // The tables are built here because each benchmark gets its images through F(), directly or by
  // way of P(), and so can't draw before they exist.
  Frames() {
    DRW_InitTables();
    PRM_InitMathTables();
  }
};
// Never freed, so the pointers held by the images, and by pixman's images over the same memory,
// stay valid until the program ends.
Frames& F() {
  static Frames* f = new Frames();
  return *f;
}

// Index 2 and anything above it give the 0.5x source. The order must match the src array in
// Pixman, as both are picked by the same size argument.
const ImageT* ZoomSource(int which) { return which == 0 ? &F().S2 : which == 1 ? &F().S15 : &F().S05; }

// Zoom onto the whole frame: which 0 (2x), 1 (1.5x), 2 (0.5x); mode 0 or 10.
template <bool Wide>
void BM_Zoom(benchmark::State& state) {
  Frames& f = F();
  const ImageT* src = ZoomSource((int)state.range(0));
  // The alpha argument is only a switch: 0 gives mode word 0, and 1 gives mode 10 at level 128.
  const uint32_t mode = state.range(1) ? DRW_ModeWord(10, 128) : 0;
  for (auto _ : state) {
    // The context is filled anew in each pass, so its set-up is part of the time for both twins.
    DrawContext c;
    // Both branches read the same 32-bit source; only the target and its format differ. The cast
    // is there to drop the const of the source pointer.
    if (Wide)
      DRW_SetParam(&c, IMG_FMT_T, &f.T, 0, 0, kW, kH, IMG_FMT_T, (void*)src, 0, 0, src->width, src->height, 0,
                   nullptr, 0, 0, 0, 0, 128, 128, 128, -1, nullptr, mode, 0, 0);
    else
      DRW_SetParam(&c, IMG_FMT_F, &f.F, 0, 0, kW, kH, IMG_FMT_T, (void*)src, 0, 0, src->width, src->height, 0,
                   nullptr, 0, 0, 0, 0, 128, 128, 128, -1, nullptr, mode, 0, 0);
    Wide ? DRW_DrawZOOM_TT(c) : DRW_DrawZOOM_FT(c);
    benchmark::ClobberMemory();
  }
}
void BM_T_Zoom(benchmark::State& s) { BM_Zoom<true>(s); }
void BM_F_Zoom(benchmark::State& s) { BM_Zoom<false>(s); }
// Registers six runs, named like BM_T_Zoom/size:1/alpha:0. The ratio tables spell out these
// labels.
BENCHMARK(BM_T_Zoom)->ArgNames({"size", "alpha"})->ArgsProduct({{0, 1, 2}, {0, 1}});
BENCHMARK(BM_F_Zoom)->ArgNames({"size", "alpha"})->ArgsProduct({{0, 1, 2}, {0, 1}});

template <bool Wide>
void BM_Cross(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    DrawContext c;
    // Both pictures are opaque and frame-sized, so nothing is scaled. The blend, mode 10 at level
    // 100, goes in the second mode argument, which the zooms leave at 0.
    DRW_SetParam(&c, Wide ? IMG_FMT_T : IMG_FMT_F, Wide ? (void*)&f.T : (void*)&f.F, 0, 0, kW, kH, IMG_FMT_T, &f.P1, 0,
                 0, kW, kH, IMG_FMT_T, &f.P2, 0, 0, kW, kH, 128, 128, 128, -1, nullptr, 0, DRW_ModeWord(10, 100), 0);
    Wide ? DRW_DrawBMP_TTT(c) : DRW_DrawBMP_FTT(c);
    benchmark::ClobberMemory();
  }
}
void BM_T_Cross(benchmark::State& s) { BM_Cross<true>(s); }
void BM_F_Cross(benchmark::State& s) { BM_Cross<false>(s); }
BENCHMARK(BM_T_Cross);
BENCHMARK(BM_F_Cross);

// The 256 x 256 texture scaled by 1.5 and turned by 30 degrees about the
// frame's centre.
void QuadCorners(int* x, int* y) {
  // The scale is folded into the sine and cosine, giving c = 1.299 and s = 0.75, so the loop turns
  // and enlarges in one step.
  const double a = 30 * 3.14159265358979 / 180, c = std::cos(a) * 1.5, s = std::sin(a) * 1.5;
  // Corners in row order: top left, top right, bottom left, bottom right. They land on (250, -22),
  // (582, 170), (58, 310) and (390, 502), so the quad sticks out above and below the frame and its
  // drawing also includes clipping.
  const double k[4][2] = {{-128, -128}, {128, -128}, {-128, 128}, {128, 128}};
  for (int i = 0; i < 4; i++)
    x[i] = 320 + (int)std::lround(k[i][0] * c - k[i][1] * s), y[i] = 240 + (int)std::lround(k[i][0] * s + k[i][1] * c);
}

template <bool Wide>
void BM_Quad(benchmark::State& state) {
  Frames& f = F();
  int x[4], y[4];
  // Worked out before the timed loop, so the trigonometry is not measured.
  QuadCorners(x, y);
  for (auto _ : state) {
    DrawContext c;
    // Unlike the zooms, the twins here differ in the source as well: 32-bit texture to 32-bit
    // frame, and 24-bit to 24-bit. The sizes are 0 because the shape comes from the corners set
    // next.
    DRW_SetParam(&c, Wide ? IMG_FMT_T : IMG_FMT_F, Wide ? (void*)&f.T : (void*)&f.F, x[0], y[0], 0, 0,
                 Wide ? IMG_FMT_T : IMG_FMT_F, Wide ? (void*)&f.Tex : (void*)&f.Tex24, 0, 0, 0, 0, 0, nullptr, 0, 0, 0,
                 0, 128, 128, 128, -1, nullptr, 0, 0, 0);
    // The texture corners run from 0 to 255 inclusive and must keep the row order of the screen
    // corners.
    DRW_SetParamQuad(&c, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], 0, 0, 255, 0, 0, 255, 255, 255);
    Wide ? DRW_DrawPOLY4_TT(c) : DRW_DrawPOLY4_FF(c);
    benchmark::ClobberMemory();
  }
}
void BM_T_Quad30(benchmark::State& s) { BM_Quad<true>(s); }
void BM_F_Quad30(benchmark::State& s) { BM_Quad<false>(s); }
BENCHMARK(BM_T_Quad30);
BENCHMARK(BM_F_Quad30);

// Two triangles covering the frame, flat Copy or Alpha.
void BM_T_F3(benchmark::State& state) {
  Frames& f = F();
  const uint32_t m = state.range(0) ? DRW_ModeWord(10, 100) : 0;
  for (auto _ : state) {
    // The two triangles share the diagonal from (640, 0) to (0, 480), and their different colours
    // make each half recognisable in the frame.
    PRM_DrawF3_T(&f.T, 0, 0, kW, 0, 0, kH, nullptr, 200, 100, 50, m);
    PRM_DrawF3_T(&f.T, kW, 0, kW, kH, 0, kH, nullptr, 50, 100, 200, m);
    benchmark::ClobberMemory();
  }
}
void BM_F_F3(benchmark::State& state) {
  Frames& f = F();
  const uint32_t m = state.range(0) ? DRW_ModeWord(10, 100) : 0;
  for (auto _ : state) {
    PRM_DrawF3_F(&f.F, 0, 0, kW, 0, 0, kH, nullptr, 200, 100, 50, m);
    PRM_DrawF3_F(&f.F, kW, 0, kW, kH, 0, kH, nullptr, 50, 100, 200, m);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_T_F3)->ArgName("alpha")->Arg(0)->Arg(1);
BENCHMARK(BM_F_F3)->ArgName("alpha")->Arg(0)->Arg(1);

// A Gouraud quad over the frame.
void BM_T_G4(benchmark::State& state) {
  Frames& f = F();
  const uint32_t m = state.range(0) ? DRW_ModeWord(10, 100) : 0;
  for (auto _ : state) {
    // Each corner is an x, a y and three colour values, again in row order. The last corner is
    // white, so the colours change in both directions across the frame.
    PRM_DrawG4_T(&f.T, 0, 0, 255, 0, 0, kW, 0, 0, 255, 0, 0, kH, 0, 0, 255, kW, kH, 255, 255, 255, nullptr, m);
    benchmark::ClobberMemory();
  }
}
void BM_F_G4(benchmark::State& state) {
  Frames& f = F();
  const uint32_t m = state.range(0) ? DRW_ModeWord(10, 100) : 0;
  for (auto _ : state) {
    PRM_DrawG4_F(&f.F, 0, 0, 255, 0, 0, kW, 0, 0, 255, 0, 0, kH, 0, 0, 255, kW, kH, 255, 255, 255, nullptr, m);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_T_G4)->ArgName("alpha")->Arg(0)->Arg(1);
BENCHMARK(BM_F_G4)->ArgName("alpha")->Arg(0)->Arg(1);

// 480 lines across the frame.
void BM_T_Lines(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    // Line y runs from (0, y) to (639, 479 - y). The slope goes from steepest down at y = 0,
    // through almost flat at y = 240, to steepest up at y = 479, so one pass covers the whole
    // range and not a single easy case.
    for (int y = 0; y < kH; y++) PRM_DrawFLine_T(&f.T, 0, y, kW - 1, kH - 1 - y, nullptr, 255, 0, 30, 0);
    benchmark::ClobberMemory();
  }
}
void BM_F_Lines(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    for (int y = 0; y < kH; y++) PRM_DrawFLine_F(&f.F, 0, y, kW - 1, kH - 1 - y, nullptr, 255, 0, 30, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_T_Lines);
BENCHMARK(BM_F_Lines);

void BM_T_Shadow(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    // Three calls make one pass, with 0, 160 and 320 as the stepped argument. The 24-bit twin must
    // step the same way for the ratio to hold.
    for (int k = 0; k < 3; k++) PRM_DrawShadow_T(&f.T, 80, k * 160, 480, nullptr);
    benchmark::ClobberMemory();
  }
}
void BM_F_Shadow(benchmark::State& state) {
  Frames& f = F();
  for (auto _ : state) {
    for (int k = 0; k < 3; k++) PRM_DrawShadow_F(&f.F, 80, k * 160, 480, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_T_Shadow);
BENCHMARK(BM_F_Shadow);

#ifdef HAVE_PIXMAN
// Holds pixman's views of the memory in Frames. They own no pixels and are kept for the whole run,
// so there is no destructor to release them.
struct Pixman {
  pixman_image_t* dst;
  pixman_image_t* src[3];
  pixman_image_t* tex;
  pixman_image_t* solid;
  Pixman() {
    Frames& f = F();
    // Wraps the same bytes as the T target, so both libraries write to the same memory. Row
    // lengths are in bytes.
    dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, (uint32_t*)f.t.data(), kW * 4);
    const ImageT* s[3] = {&f.S2, &f.S15, &f.S05};
    for (int i = 0; i < 3; i++) {
      src[i] = pixman_image_create_bits(PIXMAN_a8r8g8b8, s[i]->width, s[i]->height, (uint32_t*)s[i]->pixels,
                                        s[i]->width * 4);
      pixman_transform_t t;
      // A pixman transform leads from target to source, so the factor is the inverse of the zoom:
      // 320 / 640 = 0.5 for the 2x picture and 1280 / 640 = 2 for the 0.5x one.
      pixman_transform_init_scale(&t, pixman_double_to_fixed((double)s[i]->width / kW),
                                  pixman_double_to_fixed((double)s[i]->height / kH));
      pixman_image_set_transform(src[i], &t);
      // Nearest takes one source pixel for each target pixel, with no blending of neighbours.
      pixman_image_set_filter(src[i], PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    tex = pixman_image_create_bits(PIXMAN_a8r8g8b8, 256, 256, (uint32_t*)f.tex.data(), 256 * 4);
    // The inverse of the quad's mapping: turn by -30 degrees, scale by 1/1.5.
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(-320), pixman_int_to_fixed(-240));
    pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(-30 * 3.14159265358979 / 180)),
                            pixman_double_to_fixed(std::sin(-30 * 3.14159265358979 / 180)));
    pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(1 / 1.5), pixman_double_to_fixed(1 / 1.5));
    pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(128), pixman_int_to_fixed(128));
    pixman_transform_t inv;
    pixman_transform_invert(&inv, &t);
    pixman_image_set_transform(tex, &inv);
    pixman_image_set_filter(tex, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // pixman wants 16 bits per channel, so each 8-bit value is repeated: 100 is 0x64 and becomes
    // 0x6464. The last value is full alpha.
    pixman_color_t c = {0x6464, 0x3232, 0xc8c8, 0xffff};
    solid = pixman_image_create_solid_fill(&c);
  }
};
// The first call also builds Frames. Benchmarks call this before their timed loop, which keeps the
// creation of images and transforms out of the figures.
Pixman& P() {
  static Pixman* p = new Pixman();
  return *p;
}

void BM_Pixman_Scaled(benchmark::State& state) {
  Pixman& p = P();
  // OVER expects colours already multiplied by their alpha, which is why the zoom sources are made
  // with premul set.
  const pixman_op_t op = state.range(1) ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  for (auto _ : state) {
    // The size argument picks the source, and its transform does the scaling, so the area given
    // here is that of the target.
    pixman_image_composite32(op, p.src[state.range(0)], nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Pixman_Scaled)->ArgNames({"size", "over"})->ArgsProduct({{0, 1, 2}, {0, 1}});

void BM_Pixman_Quad30(benchmark::State& state) {
  Pixman& p = P();
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, p.tex, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Pixman_Quad30);

void BM_Pixman_Triangles(benchmark::State& state) {
  Pixman& p = P();
  // The same corners as the F3 benchmarks, in pixman's 16.16 fixed point, where 640 is stored as
  // 640 * 65536.
  pixman_triangle_t tris[2] = {
      {{0, 0}, {pixman_int_to_fixed(kW), 0}, {0, pixman_int_to_fixed(kH)}},
      {{pixman_int_to_fixed(kW), 0}, {pixman_int_to_fixed(kW), pixman_int_to_fixed(kH)}, {0, pixman_int_to_fixed(kH)}}};
  for (auto _ : state) {
    // The a8 argument is the format of the coverage mask through which the solid colour is drawn.
    // Both triangles go in one call and share that colour, while F3 makes two calls.
    pixman_composite_triangles(PIXMAN_OP_SRC, p.solid, p.dst, PIXMAN_a8, 0, 0, 0, 0, 2, tris);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Pixman_Triangles);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BenchRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Each row names a result and then its baseline. Sizes and alpha settings are paired one by one,
  // so a new argument value needs a row of its own.
  reporter.PrintRatios("x 24-bit twin",
                       {{"BM_T_Zoom/size:0/alpha:0", "BM_F_Zoom/size:0/alpha:0"},
                        {"BM_T_Zoom/size:0/alpha:1", "BM_F_Zoom/size:0/alpha:1"},
                        {"BM_T_Zoom/size:1/alpha:0", "BM_F_Zoom/size:1/alpha:0"},
                        {"BM_T_Zoom/size:1/alpha:1", "BM_F_Zoom/size:1/alpha:1"},
                        {"BM_T_Zoom/size:2/alpha:0", "BM_F_Zoom/size:2/alpha:0"},
                        {"BM_T_Zoom/size:2/alpha:1", "BM_F_Zoom/size:2/alpha:1"},
                        {"BM_T_Cross", "BM_F_Cross"},
                        {"BM_T_Quad30", "BM_F_Quad30"},
                        {"BM_T_F3/alpha:0", "BM_F_F3/alpha:0"},
                        {"BM_T_F3/alpha:1", "BM_F_F3/alpha:1"},
                        {"BM_T_G4/alpha:0", "BM_F_G4/alpha:0"},
                        {"BM_T_G4/alpha:1", "BM_F_G4/alpha:1"},
                        {"BM_T_Lines", "BM_F_Lines"},
                        {"BM_T_Shadow", "BM_F_Shadow"}});
#ifdef HAVE_PIXMAN
  // The alpha switch of the zooms is set against the over switch of pixman. The solid triangles
  // have only a SRC run, so just the alpha:0 case of F3 is listed.
  reporter.PrintRatios("x pixman",
                       {{"BM_T_Zoom/size:0/alpha:0", "BM_Pixman_Scaled/size:0/over:0"},
                        {"BM_T_Zoom/size:0/alpha:1", "BM_Pixman_Scaled/size:0/over:1"},
                        {"BM_T_Zoom/size:1/alpha:0", "BM_Pixman_Scaled/size:1/over:0"},
                        {"BM_T_Zoom/size:1/alpha:1", "BM_Pixman_Scaled/size:1/over:1"},
                        {"BM_T_Zoom/size:2/alpha:0", "BM_Pixman_Scaled/size:2/over:0"},
                        {"BM_T_Zoom/size:2/alpha:1", "BM_Pixman_Scaled/size:2/over:1"},
                        {"BM_T_Quad30", "BM_Pixman_Quad30"},
                        {"BM_T_F3/alpha:0", "BM_Pixman_Triangles"}});
#endif
  benchmark::Shutdown();
  return 0;
}
