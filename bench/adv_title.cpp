// A frame of the title menu (the picture, eight buttons, the glowing
// extras through their reveal pattern, the pulsing highlight) and a frame
// of the opening movie (the next AVI frame decoded and scaled to 640 x 352,
// drawn on its sprite), beside a memcpy of one 640 x 480 frame in the same
// run. The movie comes from the demo's data beside this program; without
// it that benchmark is skipped.
#include "bench/bench_ratio.h"
#include "bench/bench_pictures.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/adv/avg_movie.h"
#include "game/adv/mnu.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/render/render.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "game/shell/inp.h"
#include "platform/fake/fake_control.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

constexpr int kW = 640, kH = 480;

std::string s_DataMov;  // the demo's movie folder, "" when missing
char s_Dir[] = "/tmp/bench_adv_title_XXXXXX";

bool Setup() {
  static bool built = false, ok = false;
  if (built) return ok;
  built = true;
  char exe[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir = n > 0 ? std::string(exe, (size_t)n) : std::string(".");
  dir = dir.substr(0, dir.rfind('/')) + "/demo/data/mov";
  struct stat st;
  if (stat((dir + "/Yukimori320_15.avi").c_str(), &st) == 0) s_DataMov = dir;
  if (!BENCH_EnterTempFolder(s_Dir) || mkdir("mov", 0755) != 0) return false;
  if (!s_DataMov.empty() && symlink((s_DataMov + "/Yukimori320_15.avi").c_str(), "mov/Yukimori320_15.avi") != 0)
    s_DataMov.clear();
  const struct {
    const char* name;
    int bits, w, h;
  } pics[] = {{"grp/t0002.bmp", 24, 640, 480}, {"grp/t0000.bmp", 24, 640, 480}, {"grp/t0001.bmp", 24, 640, 480},
              {"grp/t0011.bmp", 8, 400, 160},  {"grp/t0010.bmp", 24, 200, 768}, {"grp/t0012.bmp", 8, 200, 24}};
  int seed = 0;
  for (const auto& p : pics)
    if (!MKBMP_Save(p.name, BENCH_Picture(p.bits, p.w, p.h, seed++))) return false;
  DRW_SetHighColor555();
  DRW_InitTables();
  g_WorkDepth = 24;
  g_Settings.level = 0;
  DSP_SetAviDir("mov");
  FakeSetTime(1000);
  ok = true;
  return ok;
}

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> a((size_t)kW * kH * 3, 1), b(a.size());
  for (auto _ : state) {
    memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame);

void BM_TitleMenuFrame(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("the pictures were not made");
    return;
  }
  DSP_ClearAll();
  MNU_TitleSetUp(1, 4);
  for (int i = 0; i < 4; ++i) g_ExtraGlow[i] = 64 * i;
  g_TitleSteps[1] = StepLane{12, 12, 0};
  MNU_TitleMenu(0, 0, 1, 4);  // the start button hovered: its highlight pulses
  std::vector<uint8_t> px((size_t)kW * kH * 3);
  ImageF screen = {px.data(), kW, kH};
  for (auto _ : state) {
    DSP_Render(&screen, 24);
    benchmark::DoNotOptimize(px.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TitleMenuFrame);

void BM_OpeningMovieFrame(benchmark::State& state) {
  if (!Setup() || s_DataMov.empty()) {
    state.SkipWithError("no demo movie (build the `demo` target)");
    return;
  }
  DSP_ClearAll();
  std::vector<uint8_t> px((size_t)kW * kH * 3);
  ImageF screen = {px.data(), kW, kH};
  AVG_PlayOpeningMovie();
  for (auto _ : state) {
    FakeAdvanceTime(67);  // one frame of the 15-frame file
    if (DSP_GetAviState(0) != 1) {
      state.PauseTiming();
      DSP_ClearAll();
      g_Movies[0] = MovieRecord{};
      AVG_PlayOpeningMovie();
      state.ResumeTiming();
    }
    DSP_Render(&screen, 24);
    benchmark::DoNotOptimize(px.data());
    benchmark::ClobberMemory();
  }
  DSP_ClearAll();
}
BENCHMARK(BM_OpeningMovieFrame);

}  // namespace

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x memcpy of a frame", {{"", "BM_MemcpyFrame"}});
}
