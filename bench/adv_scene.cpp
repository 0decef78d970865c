// The scene's costs, side by side in one run: a rendered frame in the middle
// of transitions 1 (alpha), 12 (the old screen swelling) and 15 (the split)
// beside a frame of the plain background; the rebuild of bitmap 0 (view,
// bars and four characters drawn in) beside a memcpy of one frame. After
// the run a table gives the frames as ratios to the plain frame and the
// rebuild as a ratio to the memcpy.
#include "bench/bench_ratio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

constexpr int kW = 640, kH = 480;
char s_Dir[] = "/tmp/bench_adv_scene_XXXXXX";
const char* kFiles[] = {"grp/b01000.bmp", "grp/b02000.bmp", "grp/c010000.bmp", "grp/c020000.bmp",
                        "grp/c030000.bmp", "grp/c040000.bmp"};

void RemoveFolder() {
  for (const char* name : kFiles) remove((std::string(s_Dir) + "/" + name).c_str());
  rmdir((std::string(s_Dir) + "/grp").c_str());
  rmdir(s_Dir);
}

std::vector<uint8_t> Background(int seed) {
  MkBmpPicture p;
  p.bits = 24;
  p.width = kW;
  p.height = kH;
  p.pixels.resize((size_t)kW * kH * 3);
  for (size_t i = 0; i < p.pixels.size(); i++) p.pixels[i] = (uint8_t)(i * (5 + seed) >> 3);
  return MKBMP_Write(p);
}

// A character: opaque in its middle, soft at its sides, clear elsewhere.
std::vector<uint8_t> Character(int seed) {
  MkBmpPicture p;
  p.bits = 32;
  p.width = kW;
  p.height = kH;
  p.pixels.resize((size_t)kW * kH * 4);
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) {
      uint8_t* px = &p.pixels[((size_t)y * kW + x) * 4];
      px[0] = (uint8_t)(x + seed * 40);
      px[1] = (uint8_t)y;
      px[2] = (uint8_t)(x ^ y);
      const int d = x < 320 ? x - 200 : 440 - x;
      px[3] = y < 60 ? 0 : d <= 0 ? 0 : d >= 40 ? 255 : (uint8_t)(d * 255 / 40);
    }
  MKBMP_Premultiply(p.pixels);
  return MKBMP_Write(p);
}

bool MakeFolder() {
  static bool made = false, ok = false;
  if (made) return ok;
  made = true;
  if (!mkdtemp(s_Dir) || chdir(s_Dir) != 0) return false;
  atexit(RemoveFolder);
  if (mkdir("grp", 0755) != 0) return false;
  ok = MKBMP_Save(kFiles[0], Background(1)) && MKBMP_Save(kFiles[1], Background(2));
  for (int i = 0; i < 4; i++) ok = ok && MKBMP_Save(kFiles[2 + i], Character(i));
  DRW_SetHighColor555();
  DRW_InitTables();
  g_WorkDepth = 24;
  g_FrameRate = 60;
  g_Settings.wait = 1;
  g_Settings.level = 1;
  return ok;
}

std::vector<uint8_t> s_Screen((size_t)kW * kH * 3);
ImageF s_ScreenImage = {s_Screen.data(), kW, kH};

void RenderOnce() { DSP_Render(&s_ScreenImage, 24); }

// The first background shown, then the second loaded with transition kind
// (-1 none) and stepped to the middle of its 16 steps.
bool BuildFrame(int kind) {
  if (!MakeFolder()) return false;
  AVG_ClearChars();
  AVG_ResetSceneBlock();
  AVG_SetBgColor(128, 128, 128);
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
  RenderOnce();
  AVG_LoadBg(200, 0, 0, kind, 0, 0, 0, 16);
  RenderOnce();  // the old screen's capture
  for (int i = 0; i < 8; i++) AVG_UpdateBgTransition();
  return DSP_IsSlotUsed(0) && (kind < 0 || (AVG_IsBgTransition() && g_Scene.transCounter == 8));
}

void Frame(benchmark::State& state, int kind) {
  if (!BuildFrame(kind)) {
    state.SkipWithError("the scene was not built");
    return;
  }
  for (auto _ : state) {
    RenderOnce();
    benchmark::DoNotOptimize(s_Screen.data());
    benchmark::ClobberMemory();
  }
}

void BM_FramePlainBackground(benchmark::State& state) { Frame(state, -1); }
BENCHMARK(BM_FramePlainBackground);
void BM_FrameTransitionAlpha(benchmark::State& state) { Frame(state, 1); }
BENCHMARK(BM_FrameTransitionAlpha);
void BM_FrameTransitionSwell(benchmark::State& state) { Frame(state, 12); }
BENCHMARK(BM_FrameTransitionSwell);
void BM_FrameTransitionSplit(benchmark::State& state) { Frame(state, 15); }
BENCHMARK(BM_FrameTransitionSplit);

// Bitmap 0 rebuilt as the characters' step does it: the view from the clean
// copy, the bars, then four idle characters drawn in.
void BM_RebuildBackgroundViewBarsFourCharacters(benchmark::State& state) {
  if (!BuildFrame(-1)) {
    state.SkipWithError("the scene was not built");
    return;
  }
  AVG_SetAutoLetterboxOff(1);
  AVG_StartLetterbox(1, 0);
  AVG_UpdateLetterbox();
  for (int i = 0; i < 4; i++) AVG_ShowChar(i + 1, 0, i % 3, -1, 128, 256, -1);
  if (g_Scene.barsState != 1 || !DSP_IsSlotUsed(23)) {
    state.SkipWithError("the bars or the characters are missing");
    return;
  }
  for (auto _ : state) {
    AVG_BakeBgView(0);
    AVG_BakeLetterbox();
    for (int s = 0; s < 4; s++) AVG_DrawCharIntoBg(s, 0, 0);
    benchmark::DoNotOptimize(g_BitmapSlots[0].image24.pixels);
    benchmark::ClobberMemory();
  }
  AVG_ClearChars();
}
BENCHMARK(BM_RebuildBackgroundViewBarsFourCharacters);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> a((size_t)kW * kH * 3, 7), b((size_t)kW * kH * 3);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x baseline",
                    {{"BM_Frame", "BM_FramePlainBackground"}, {"BM_Rebuild", "BM_MemcpyFrame"},
                     {"BM_Memcpy", "BM_MemcpyFrame"}});
}
