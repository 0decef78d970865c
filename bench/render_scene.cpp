// One whole render of a typical scene (a full-screen background, four
// characters with per-pixel alpha, the message window and a line of text)
// beside a memcpy of one 640x480 24-bit frame in the same run, with the
// plain loops (fast:0) and the fast paths (fast:1); and the scene's text
// line and background alone, the text as a ratio to the background copy.
#include "bench/bench_fast.h"
#include "bench/bench_ratio.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/shell/sys_display.h"
#include "platform/plt_text.h"

namespace {

const size_t kFrameBytes = 640 * 480 * 3;

void FillT(int slot, int w, int h, uint32_t seed, int fixedAlpha) {
  DSP_CreateSlot(slot, IMG_FMT_T, w, h);
  g_BitmapSlots[slot].hasAlpha = 1;
  uint8_t* p = g_BitmapSlots[slot].image32.pixels;
  uint32_t s = seed;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++, p += 4) {
      s = s * 1103515245u + 12345u;
      int a = fixedAlpha;
      if (a < 0) {
        // A character: transparent margins, an opaque body, soft edges.
        int edge = x < w / 5 || x >= w - w / 5 ? 0 : (x < w / 5 + 6 || x >= w - w / 5 - 6 ? 128 : 255);
        a = edge;
      }
      for (int k = 0; k < 3; k++) p[k] = (uint8_t)(((s >> (8 * k)) & 0xFF) * a / 255);
      p[3] = (uint8_t)a;
    }
}

void BuildScene() {
  DRW_SetHighColor555();
  DRW_InitTables();
  g_WorkDepth = 24;
  DSP_CreateSlot(0, IMG_FMT_F, 640, 480);
  for (size_t i = 0; i < kFrameBytes; i++) g_BitmapSlots[0].image24.pixels[i] = (uint8_t)(i * 7);
  DSP_SetBmpSprite(0, 0, 0, 1, -1);
  for (int c = 0; c < 4; c++) {
    FillT(1 + c, 280, 440, 11u + c, -1);
    DSP_SetBmpSprite(10 + c, 1 + c, 2, 1, -2);
    DSP_SetSpritePos(10 + c, -40 + c * 120, 40);
  }
  FillT(5, 600, 130, 99, 160);
  DSP_SetBmpSprite(20, 5, 10, 1, -2);
  DSP_SetSpritePos(20, 20, 340);
  // A font of size 24 with a varied glyph pattern, installed in memory.
  int slot = MSG_FontSlot(24);
  uint32_t bytes = MSG_FontFileSize(24);
  uint8_t* font = (uint8_t*)calloc(bytes, 1);
  for (uint32_t i = 0; i < bytes; i++) font[i] = (uint8_t)(i * 37 + (i >> 5));
  g_FontGlyphs[slot] = font;
  g_FontBytes[slot] = bytes;
  DSP_SetTextObject(4, 10, 24, 1, "%s", SJ("雪の森に白い鳥が舞い降りて、静かに朝を待っていた。"));
  DSP_SetTextBox(4, 40, 360, 24, 4);
  DSP_SetTextStyle(4, 1);
}

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), kFrameBytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFrameBytes);
}
BENCHMARK(BM_MemcpyFrame);

// The scene, or only its parts: `only` 0 everything, 1 the background, 2
// the text line.
void RenderScene(benchmark::State& state, int only) {
  BuildScene();
  BENCH_SetFast(state, 0);
  if (only == 1) {
    DSP_ShowText(4, 0);
    for (int s : {10, 11, 12, 13, 20}) DSP_ShowSprite(s, 0);
  } else if (only == 2) {
    for (int s : {0, 10, 11, 12, 13, 20}) DSP_ShowSprite(s, 0);
  }
  std::vector<uint8_t> px(kFrameBytes);
  ImageF screen = {px.data(), 640, 480};
  for (auto _ : state) {
    DSP_Render(&screen, 24);
    benchmark::DoNotOptimize(px.data());
    benchmark::ClobberMemory();
  }
  DSP_ClearAll();
}

void BM_RenderScene(benchmark::State& state) { RenderScene(state, 0); }
BENCHMARK(BM_RenderScene)->ArgName("fast")->Arg(0)->Arg(1);
void BM_SceneBackground(benchmark::State& state) { RenderScene(state, 1); }
BENCHMARK(BM_SceneBackground)->ArgName("fast")->Arg(0)->Arg(1);
void BM_SceneText(benchmark::State& state) { RenderScene(state, 2); }
BENCHMARK(BM_SceneText)->ArgName("fast")->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  BENCH_PrintDispatch();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BenchRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios("x memcpy", {{"", "BM_MemcpyFrame"}});
  reporter.PrintRatios("x background", {{"BM_SceneText/fast:0", "BM_SceneBackground/fast:0"},
                                        {"BM_SceneText/fast:1", "BM_SceneBackground/fast:1"}});
  benchmark::Shutdown();
  return 0;
}
