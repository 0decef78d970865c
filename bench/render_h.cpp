// The 16-bit families over a full 640x480 frame, each case beside its
// 24-bit twin over the same pixel count, and beside pixman on x1r5g5b5
// where pixman has the operation. Two ratio tables follow the run: each
// 16-bit figure as a multiple of its 24-bit twin, and of pixman.
#include "bench/bench_ratio.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/render/depths/drw_depths.h"
#include "game/render/drw_ff.h"
#include "game/render/drw_ft.h"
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

// Registers its cases at run time as pairs named "H/" and "F/" plus the case name, with pixman
// cases under "P/". Pictures owns all the pixels, Ctx turns a pair of images into a DrawContext,
// and Reg wraps a closure in a timed loop. main parses the arguments, registers, runs, and then
// joins the results by name, so a case name must be spelled alike in RegisterAll and in main.
// Draws of one depth share a target that is not reset between cases.
constexpr int kW = 640, kH = 480;

uint32_t g_Seed = 12345;
// Returns the whole state, wrapping modulo 2^32. Callers shift down to the high bits because the
// low bits of such a generator repeat after short cycles. The sequence is shared, so adding a call
// changes every picture filled after it.
uint32_t Next() { return g_Seed = g_Seed * 1103515245u + 12345u; }

// The views point into the vectors, so these must keep their size and the struct must not be
// copied. HS and HA share the same colours; only HA carries an alpha plane.
struct Pictures {
  std::vector<uint16_t> hd, hs, hs2;
  std::vector<uint8_t> ha, ha2, fd, fs, ts, ts2;
  ImageH HD, HS, HS2, HA;  // HA: the source with its plane
  ImageF FD, FS;
  ImageT TS, TS2;
  Pictures()
      : hd(kW * kH), hs(kW * kH), hs2(kW * kH), ha(kW * kH), ha2(kW * kH), fd(kW * kH * 3), fs(kW * kH * 3),
        ts(kW * kH * 4), ts2(kW * kH * 4) {
    // A shift by 17 leaves 15 random bits, one 555 pixel with the top bit clear.
    for (auto& v : hd) v = (uint16_t)(Next() >> 17);
    for (size_t i = 0; i < hs.size(); i++) {
      // Alpha goes by column: 0 to 99 transparent, 100 to 199 opaque, the rest random.
      const int a = (int)(i % 640 < 100 ? 0 : i % 640 < 200 ? 255 : (Next() >> 24));
      // The second picture gets the complement, so the two alphas add up to 255 at every pixel:
      // 100 pairs with 155.
      ha[i] = (uint8_t)a, ha2[i] = (uint8_t)(255 - a);
      const uint16_t c = (uint16_t)(Next() >> 17);
      // Scales each five-bit channel separately and packs them again; a channel of 31 at alpha 128
      // becomes 31 * 128 / 255 = 15.
      auto pm = [](uint16_t w, int al) {
        return (uint16_t)((((w >> 10) & 31) * al / 255) << 10 | (((w >> 5) & 31) * al / 255) << 5 | (w & 31) * al / 255);
      };
      hs[i] = c;
      hs2[i] = pm((uint16_t)(Next() >> 17), 255 - a);
    }
    for (auto& v : fd) v = (uint8_t)(Next() >> 16);
    for (auto& v : fs) v = (uint8_t)(Next() >> 16);
    for (size_t i = 0; i < ts.size(); i += 4) {
      // Alpha comes from the 16-bit plane, so both twins have transparent, opaque and mixed pixels
      // in the same places.
      const uint8_t a = ha[i / 4];
      for (int k = 0; k < 3; k++) ts[i + k] = (uint8_t)((Next() >> 16 & 255) * a / 255);
      ts[i + 3] = a;
      for (int k = 0; k < 3; k++) ts2[i + k] = (uint8_t)((Next() >> 16 & 255) * (255 - a) / 255);
      ts2[i + 3] = (uint8_t)(255 - a);
    }
    HD = {hd.data(), nullptr, kW, kH};
    HS = {hs.data(), nullptr, kW, kH};
    HA = {hs.data(), ha.data(), kW, kH};
    HS2 = {hs2.data(), ha2.data(), kW, kH};
    FD = {fd.data(), kW, kH};
    FS = {fs.data(), kW, kH};
    TS = {ts.data(), kW, kH};
    TS2 = {ts2.data(), kW, kH};
    DRW_InitTables();
    // Matches the 15-bit pixels made above and the x1r5g5b5 layout given to pixman.
    DRW_SetHighColor555();
    PRM_InitMathTables();
  }
};

Pictures& P() {
  static Pictures* p = new Pictures();
  return *p;
}

// Fills a context with both rectangles at the origin: w and h size the target, sw and sh size the
// source and also the optional second source. A non-zero tone selects 200, 100, 60 in place of the
// neutral 128.
DrawContext Ctx(int df, void* d, int sf, void* s, int w, int h, int sw, int sh, int tone, int key, uint32_t mode,
                int s2f = 0, void* s2 = nullptr, uint32_t mode2 = 0) {
  DrawContext c;
  const int tr = tone ? 200 : 128, tg = tone ? 100 : 128, tb = tone ? 60 : 128;
  DRW_SetParam(&c, df, d, 0, 0, w, h, sf, s, 0, 0, sw, sh, s2f, s2, 0, 0, sw, sh, tr, tg, tb, key, nullptr, mode, mode2,
               0);
  return c;
}

// The closure is copied into the registered benchmark, since it runs long after registration. Each
// pass pays one std::function call, the same for every case.
void Reg(const std::string& name, std::function<void()> f) {
  benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State& st) {
    for (auto _ : st) {
      f();
      benchmark::ClobberMemory();
    }
  });
}

// One pair: the 16-bit case and its 24-bit twin.
void Pair(const std::string& name, std::function<void()> h, std::function<void()> f) {
  Reg("H/" + name, std::move(h));
  Reg("F/" + name, std::move(f));
}

// Sets up a 400 x 300 quad turned by 30 degrees about the frame's centre. Corners go top left, top
// right, bottom left, bottom right; the first lands at (221, 10) and the last at (418, 469), so
// the quad stays inside the frame.
void Quad(DrawContext* c, int w, int h) {
  const double a = M_PI / 6, cx = 320, cy = 240, hw = 200, hh = 150;
  int px[4], py[4];
  const double ox[4] = {-hw, hw, -hw, hw}, oy[4] = {-hh, -hh, hh, hh};
  for (int i = 0; i < 4; i++)
    px[i] = (int)(cx + ox[i] * std::cos(a) - oy[i] * std::sin(a)),
    py[i] = (int)(cy + ox[i] * std::sin(a) + oy[i] * std::cos(a));
  // The source corners must follow the same order as the target ones, and they are inclusive,
  // hence w - 1 and h - 1.
  DRW_SetParamQuad(c, px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3], 0, 0, w - 1, 0, 0, h - 1, w - 1, h - 1);
}

void RegisterAll() {
  // This refers to the Pictures object that is never deleted, so closures capturing p by reference
  // stay valid after the function returns.
  Pictures& p = P();
  struct Mode {
    const char* name;
    uint32_t word;
    int tone;
  };
  const Mode modes[] = {{"copy", 0, 0},
                        {"toned_copy", 0, 1},
                        {"alpha128", DRW_ModeWord(10, 128), 0},
                        {"add", DRW_ModeWord(1, 0), 0},
                        {"wipe23", DRW_ModeWord(23, 128), 0},
                        {"blind29", DRW_ModeWord(29, 128), 0},
                        {"diamond38", DRW_ModeWord(38, 128), 0},
                        {"wave21", DRW_ModeWord(21, 0x4040), 0},
                        {"warp17", DRW_ModeWord(17, 0x4060), 0}};
  for (const Mode& m : modes) {
    // Contexts are built once here and captured by value, so the timed loop contains only the
    // draw.
    const DrawContext h = Ctx(IMG_FMT_H, &p.HD, IMG_FMT_H, &p.HS, kW, kH, kW, kH, m.tone, -1, m.word);
    const DrawContext f = Ctx(IMG_FMT_F, &p.FD, IMG_FMT_F, &p.FS, kW, kH, kW, kH, m.tone, -1, m.word);
    Pair(m.name, [h] { DRW_DrawBMP_HH(h); }, [f] { DRW_DrawBMP_FF(f); });
  }
  {
    const DrawContext h = Ctx(IMG_FMT_H, &p.HD, IMG_FMT_H, &p.HA, 300, 480, kW, kH, 0, -2, 0);
    // The 24-bit twin reads a 32-bit source because ImageF has no alpha for key -2 to use.
    const DrawContext f = Ctx(IMG_FMT_F, &p.FD, IMG_FMT_T, &p.TS, 300, 480, kW, kH, 0, -2, 0);
    Pair("character_key-2_300x480", [h] { DRW_DrawBMP_HH(h); }, [f] { DRW_DrawBMP_FT(f); });
  }
  for (int z = 0; z < 2; z++) {
    // 320 x 240 doubles exactly, while 426 x 320 gives steps that are not whole: 640 / 426 is
    // about 1.502 and 480 / 320 is 1.5.
    const int sw = z ? 426 : 320, sh = z ? 320 : 240;
    const DrawContext h = Ctx(IMG_FMT_H, &p.HD, IMG_FMT_H, &p.HS, kW, kH, sw, sh, 0, -1, 0);
    const DrawContext f = Ctx(IMG_FMT_F, &p.FD, IMG_FMT_F, &p.FS, kW, kH, sw, sh, 0, -1, 0);
    Pair(z ? "zoom1.5x" : "zoom2x", [h] { DRW_DrawZOOM_HH(h); }, [f] { DRW_DrawZOOM_FF(f); });
  }
  {
    // The sizes are zero because Quad supplies the geometry next, which is also why these contexts
    // are not const.
    DrawContext h = Ctx(IMG_FMT_H, &p.HD, IMG_FMT_H, &p.HS, 0, 0, 0, 0, 0, -1, 0);
    DrawContext f = Ctx(IMG_FMT_F, &p.FD, IMG_FMT_F, &p.FS, 0, 0, 0, 0, 0, -1, 0);
    Quad(&h, kW, kH);
    Quad(&f, kW, kH);
    Pair("quad30", [h] { DRW_DrawPOLY4_HH(h); }, [f] { DRW_DrawPOLY4_FF(f); });
  }
  {
    const DrawContext h =
        Ctx(IMG_FMT_H, &p.HD, IMG_FMT_H, &p.HA, kW, kH, kW, kH, 0, -2, 0, IMG_FMT_H, &p.HS2, DRW_ModeWord(10, 128));
    const DrawContext f =
        Ctx(IMG_FMT_F, &p.FD, IMG_FMT_T, &p.TS, kW, kH, kW, kH, 0, -2, 0, IMG_FMT_T, &p.TS2, DRW_ModeWord(10, 128));
    Pair("two_pictures", [h] { DRW_DrawBMP_HHH(h); }, [f] { DRW_DrawBMP_FTT(f); });
  }
  struct Rect {
    const char* name;
    uint32_t word;
  };
  // The closures take r by value because the list it refers to is gone once the loop ends.
  for (const Rect& r : {Rect{"rect_fill", 0}, Rect{"rect_alpha", DRW_ModeWord(10, 128)},
                        Rect{"rect_hardlight", DRW_ModeWord(4, 0)}})
    Pair(r.name, [r, &p] { PRM_DrawRect_H(&p.HD, 0, 0, kW, kH, nullptr, 200, 100, 60, r.word); },
         [r, &p] { PRM_DrawRect_F(&p.FD, 0, 0, kW, kH, nullptr, 200, 100, 60, r.word); });
  Pair(
      "g4",
      [&p] { PRM_DrawG4_H(&p.HD, 0, 0, 255, 0, 0, 639, 0, 0, 255, 0, 0, 479, 0, 0, 255, 639, 479, 9, 9, 9, nullptr, 0); },
      [&p] { PRM_DrawG4_F(&p.FD, 0, 0, 255, 0, 0, 639, 0, 0, 255, 0, 0, 479, 0, 0, 255, 639, 479, 9, 9, 9, nullptr, 0); });
  Pair(
      "lines",
      [&p] {
        // Steps of 4 give 120 lines, each running from (0, y) to (639, 479 - y), so their slopes
        // vary.
        for (int y = 0; y < 480; y += 4) PRM_DrawGLine_H(&p.HD, 0, y, 0, 0, 0, 639, 479 - y, 255, 128, 0, nullptr, 0);
      },
      [&p] {
        for (int y = 0; y < 480; y += 4) PRM_DrawGLine_F(&p.FD, 0, y, 0, 0, 0, 639, 479 - y, 255, 128, 0, nullptr, 0);
      });
  Pair("shadow", [&p] { PRM_DrawShadow_H(&p.HD, 0, 0, 640, nullptr); },
       [&p] { PRM_DrawShadow_F(&p.FD, 0, 0, 640, nullptr); });
#ifdef HAVE_PIXMAN
  // These are static so that the captureless closures below can name them and still find them when
  // the run starts.
  static pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x1r5g5b5, kW, kH, (uint32_t*)p.hd.data(), kW * 2);
  static pixman_image_t* src = pixman_image_create_bits(PIXMAN_x1r5g5b5, kW, kH, (uint32_t*)p.hs.data(), kW * 2);
  // A 320 x 240 view of the top left of the source. It keeps the full picture's stride of 1280
  // bytes, so its rows line up with the area zoom2x reads.
  static pixman_image_t* half = pixman_image_create_bits(PIXMAN_x1r5g5b5, 320, 240, (uint32_t*)p.hs.data(), kW * 2);
  static pixman_color_t grey = {0x8080, 0x8080, 0x8080, 0x8080};
  static pixman_image_t* mask = pixman_image_create_solid_fill(&grey);
  pixman_transform_t t;
  // The transform maps target to source, so a scale of 0.5 enlarges twofold: target column 638
  // reads source column 319.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(half, &t);
  pixman_image_set_filter(half, PIXMAN_FILTER_NEAREST, nullptr, 0);
  Reg("P/src", [] { pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH); });
  Reg("P/over_mask", [] { pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH); });
  Reg("P/add", [] { pixman_image_composite32(PIXMAN_OP_ADD, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH); });
  Reg("P/scaled_src", [] { pixman_image_composite32(PIXMAN_OP_SRC, half, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH); });
  Reg("P/fill", [] {
    static const pixman_box32_t box = {0, 0, kW, kH};
    // The rectangle's 200, 100, 60 in 16-bit channels, each byte repeated: 200 is 0xC8, hence
    // 0xC8C8.
    static const pixman_color_t c = {0xC8C8, 0x6464, 0x3C3C, 0xFFFF};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, dst, &c, 1, &box);
  });
#endif
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Has to come before the run, as none of these cases are registered statically.
  RegisterAll();
  BenchRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A case registered above but absent from this list still runs, but is not asked for in the twin
  // table.
  const char* cases[] = {"copy",      "toned_copy", "alpha128", "add",         "character_key-2_300x480",
                         "wipe23",    "blind29",    "diamond38", "wave21",     "warp17",
                         "zoom2x",    "zoom1.5x",   "quad30",    "two_pictures", "rect_fill",
                         "rect_alpha", "rect_hardlight", "g4",   "lines",      "shadow"};
  std::vector<std::string> keys, bases;
  for (const char* c : cases) keys.push_back(std::string("H/") + c), bases.push_back(std::string("F/") + c);
  // Whole names: "H/copy" must not take the twin of "H/toned_copy".
  std::vector<BenchBase> twin;
  // Pairs are made only after both lists are complete, because growing a vector can move its
  // strings and invalidate earlier c_str() pointers.
  for (size_t i = 0; i < keys.size(); i++) twin.push_back({keys[i].c_str(), bases[i].c_str()});
  reporter.PrintRatiosOf("x 24-bit twin", twin);
  // Only these five cases have a pixman counterpart, and their "P/" names exist only when pixman
  // was compiled in.
  reporter.PrintRatiosOf("x pixman", {{"H/copy", "P/src"},
                                      {"H/alpha128", "P/over_mask"},
                                      {"H/add", "P/add"},
                                      {"H/zoom2x", "P/scaled_src"},
                                      {"H/rect_fill", "P/fill"}});
  benchmark::Shutdown();
  return 0;
}
