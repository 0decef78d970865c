// The scene effects' and the credits' frame costs: one step and render of
// 200 rain lines over a background, and one step and render of the default
// credits timeline in a cross-fade (the roll, its panel and two pictures
// on the right half), each beside a render of the background alone in the
// same run. After the run a table gives the ratios.
#include "bench/bench_ratio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "platform/fake/fake_control.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

constexpr int kW = 640, kH = 480;
char s_Dir[] = "/tmp/bench_adv_effects_XXXXXX";
std::vector<std::string> s_Files;

void Save(const std::string& name, const MkBmpPicture& p) {
  std::string path = std::string("grp/") + name;
  if (MKBMP_Save(path, MKBMP_Write(p))) s_Files.push_back(path);
}

void RemoveFolder() {
  for (const std::string& f : s_Files) remove((std::string(s_Dir) + "/" + f).c_str());
  rmdir((std::string(s_Dir) + "/grp").c_str());
  rmdir(s_Dir);
}

// The background on sprite 1, the scene clip the whole screen, and the
// credits' pictures in a working folder of the run's own.
bool Setup() {
  static bool done = false, ok = false;
  if (done) return ok;
  done = true;
  if (!mkdtemp(s_Dir) || chdir(s_Dir) != 0 || mkdir("grp", 0755) != 0) return false;
  atexit(RemoveFolder);
  Save("p9000.bmp", MKBMP_Pattern(8, 320, 1500, 1));
  for (int i = 1; i <= 9; ++i) {
    char name[32];
    snprintf(name, sizeof name, "p93%02d.bmp", i);
    Save(name, MKBMP_Pattern(24, 320, 480, 10 + i));
  }
  DRW_SetHighColor555();
  DRW_InitTables();
  g_WorkDepth = 24;
  g_FrameRate = 60;
  g_Settings.level = 1;
  g_Settings.msg_wait = 1;
  DSP_CreateSlot(0, IMG_FMT_F, kW, kH);
  for (size_t i = 0; i < (size_t)kW * kH * 3; i++) g_BitmapSlots[0].image24.pixels[i] = (uint8_t)(i * 7);
  DSP_SetBmpSprite(1, 0, 0, 1, -1);
  AVG_SetSceneClip(0, 0, kW, kH);
  g_Scene.fadeR = g_Scene.fadeG = g_Scene.fadeB = 128;
  ok = true;
  return ok;
}

struct Screen {
  std::vector<uint8_t> px = std::vector<uint8_t>((size_t)kW * kH * 3);
  ImageF image = {px.data(), kW, kH};
};

void BM_Background(benchmark::State& state) {
  if (!Setup()) return state.SkipWithError("no working folder");
  Screen s;
  for (auto _ : state) {
    DSP_Render(&s.image, 24);
    benchmark::DoNotOptimize(s.px.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Background);

void BM_RainStepAndRender(benchmark::State& state) {
  if (!Setup()) return state.SkipWithError("no working folder");
  AVG_StartRain(0, 20, 120, 200);
  Screen s;
  for (auto _ : state) {
    AVG_UpdateRain();
    DSP_Render(&s.image, 24);
    benchmark::DoNotOptimize(s.px.data());
    benchmark::ClobberMemory();
  }
  AVG_ResetEffects();
  for (int sp = AVG_SPR_FX_FIRST; sp <= AVG_SPR_FX_LAST; ++sp) DSP_ClearSprite(sp);
}
BENCHMARK(BM_RainStepAndRender);

void BM_CreditsCrossFade(benchmark::State& state) {
  if (!Setup()) return state.SkipWithError("no working folder");
  const uint32_t t0 = 1000000;
  FakeSetTime(t0);
  AVG_StartEndingCredits(2, (int32_t)t0);
  // A tenth of the first phase and an eighth of the next: the roll climbs
  // over its panel while picture 1 cross-fades into picture 2.
  const uint32_t s = 377110 / 10;
  FakeSetTime(t0 + s + s / 8);
  if (!DSP_IsSlotUsed(AVG_SLOT_CREDITS)) return state.SkipWithError("the credits' pictures did not load");
  Screen sc;
  for (auto _ : state) {
    AVG_UpdateCredits();
    DSP_Render(&sc.image, 24);
    benchmark::DoNotOptimize(sc.px.data());
    benchmark::ClobberMemory();
  }
  AVG_ResetCredits();
}
BENCHMARK(BM_CreditsCrossFade);

}  // namespace

int main(int argc, char** argv) { return BENCH_Main(argc, argv, "x background", {{"", "BM_Background"}}); }
