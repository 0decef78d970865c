// Text layout and drawing of a full 1024-byte message every frame, beside
// one render of the frame it is drawn into (the 640x480 background copied
// into the back buffer and a translucent message panel over it). After the
// run a table gives every figure as a ratio to that frame render.
#include "bench/bench_ratio.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/render/drw_ff.h"
#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/script/msg_layout.h"
#include "game/shell/sys_display.h"
#include "platform/plt_text.h"

namespace {

constexpr int kW = 640, kH = 480;

// The fonts made at build time beside this program, or made-up glyphs.
bool LoadFonts() {
  char exe[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir = n > 0 ? std::string(exe, (size_t)n) : std::string(".");
  dir = dir.substr(0, dir.rfind('/')) + "/fnt";
  bool real = true;
  for (int i = 0; i < MSG_FONT_SIZES; ++i) {
    int size = g_FontSizeTable[i];
    uint32_t want = MSG_FontFileSize(size);
    uint8_t* data = static_cast<uint8_t*>(calloc(1, want));
    char name[64];
    snprintf(name, sizeof name, "/font%02d.fd0", size);
    FILE* f = fopen((dir + name).c_str(), "rb");
    if (!f || fread(data, 1, want, f) != want) {
      real = false;
      for (uint32_t k = 0; k < want; ++k) data[k] = (uint8_t)(k * 37 + (k >> 5));
    }
    if (f) fclose(f);
    g_FontGlyphs[i] = data;
    g_FontBytes[i] = want;
  }
  return real;
}

std::string Message() {
  std::string unit = PLT_Cp932FromUtf8(
      "雪の降る夜、<c16彼女>は静かに窓の外を見つめていた。<r森|もり>の奥から聞こえる音は、"
      "風なのか、それとも誰かの声なのか。「<a待って>」と呟いても、答えはない。\\n");
  std::string s;
  while (s.size() + unit.size() <= 1024) s += unit;
  // Fill up to 1024 bytes with two-byte characters.
  std::string fill = PLT_Cp932FromUtf8("雪");
  while (s.size() + 2 <= 1024) s += fill;
  return s;
}

struct Scene {
  std::vector<uint8_t> back, background, panel;
  ImageF b, bg, p;
  std::string text;
  bool realFonts;
  Scene() : back((size_t)kW * kH * 3), background((size_t)kW * kH * 3), panel((size_t)kW * 160 * 3) {
    uint32_t x = 12345;
    for (auto& v : background) v = (uint8_t)((x = x * 1103515245u + 12345u) >> 16);
    for (auto& v : panel) v = (uint8_t)((x = x * 1103515245u + 12345u) >> 24);
    b = {back.data(), kW, kH};
    bg = {background.data(), kW, kH};
    p = {panel.data(), kW, 160};
    DRW_InitTables();
    g_WorkDepth = 24;
    realFonts = LoadFonts();
    text = Message();
  }
};

Scene& S() {
  static Scene* s = new Scene();
  return *s;
}

void FrameRender(Scene& s) {
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, &s.b, 0, 0, kW, kH, IMG_FMT_F, &s.bg, 0, 0, kW, kH, 0, nullptr, 0, 0, 0, 0, 128, 128,
               128, -1, nullptr, DRW_ModeWord(DRW_MODE_COPY, 256), 0, 0);
  DRW_DrawBMP_FF(c);
  DRW_SetParam(&c, IMG_FMT_F, &s.b, 0, 320, kW, 160, IMG_FMT_F, &s.p, 0, 0, kW, 160, 0, nullptr, 0, 0, 0, 0, 128, 128,
               128, -1, nullptr, DRW_ModeWord(DRW_MODE_ALPHA, 160), 0, 0);
  DRW_DrawBMP_FF(c);
}

void BM_FrameRender(benchmark::State& state) {
  Scene& s = S();
  for (auto _ : state) {
    FrameRender(s);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameRender);

// The whole message laid out and drawn (size 20, shadow 2), visible count
// range(0) (-1 = all), fade-in alpha.
void BM_MessageDraw(benchmark::State& state) {
  Scene& s = S();
  int visible = (int)state.range(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MSG_DrawText(&s.b, 10, 10, 31, 23, 0, 0, nullptr, nullptr, nullptr, 20, s.text.c_str(),
                                          0, visible, -1, 128, 128, 128, -1, 2));
    benchmark::ClobberMemory();
  }
  state.SetLabel(s.realFonts ? "IPA Gothic" : "made-up glyphs");
}
BENCHMARK(BM_MessageDraw)->Arg(-1)->Arg(100);

// One frame of the message scene: the render and the message on top.
void BM_FrameWithMessage(benchmark::State& state) {
  Scene& s = S();
  for (auto _ : state) {
    FrameRender(s);
    MSG_DrawText(&s.b, 10, 10, 31, 23, 0, 0, nullptr, nullptr, nullptr, 20, s.text.c_str(), 0, -1, -1, 128, 128, 128,
                 -1, 2);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameWithMessage);

// Measuring only: the step count the message window asks for.
void BM_MessageMeasure(benchmark::State& state) {
  Scene& s = S();
  for (auto _ : state) benchmark::DoNotOptimize(MSG_CountTextSteps(s.text.c_str(), -1));
}
BENCHMARK(BM_MessageMeasure);

void BM_WidestLine(benchmark::State& state) {
  Scene& s = S();
  for (auto _ : state) benchmark::DoNotOptimize(MSG_MeasureWidestLine(s.text.c_str()));
}
BENCHMARK(BM_WidestLine);

}  // namespace

int main(int argc, char** argv) { return BENCH_Main(argc, argv, "x frame render", {{"", "BM_FrameRender"}}); }
