// The subtitle hook on the per-frame path: outside the credits beside the
// platform's own blit alone, and while a two-line cue is drawn (box, six
// text passes, the strip saved and put back) beside the same plain blit.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/bench_ratio.h"
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_forward.h"
#include "bgmlink/subs.h"
#include "game/adv/avg_credits.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_present.h"
#include "platform/plt_window.h"

namespace {

PltLResult BenchProc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

struct Scene {
  PltWindow window = nullptr;
  PltBitmap picture = nullptr;
  bool playing = false;
};

// A window, a 24-bit frame and, in a folder of its own, track 24 playing
// at 1.5 s with a two-line cue over it.
Scene& Setup() {
  static Scene s = [] {
    Scene s;
    FakeRecordFrames(false);
    PLT_RegisterWindowClass("subsbench", BenchProc);
    s.window = PLT_CreateWindow("subsbench", "bench", 0, 0, 640, 480);
    s.picture = PLT_CreateBitmap(640, 480, 24);
    PltBitmapInfo bi;
    PLT_GetBitmapInfo(s.picture, &bi);
    for (int i = 0; i < bi.pitch * bi.height; ++i) bi.bits[i] = (uint8_t)(i * 13);
    char tmpl[] = "/tmp/bench_subs_XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) return s;
    FakeSetLibraryFolder(tmpl);
    std::string cmd = "mkdir -p music && for t in $(seq -w 1 23); do sox -n -r 44100 -c 2 -b 16 music/Track$t.wav "
                      "synth 0.1 sine 440; done && sox -n -r 44100 -c 2 -b 16 music/Track24.wav synth 10 sine 440 "
                      "2>/dev/null && printf '0\\t10000\\tA subtitle of two lines\\\\n\\xe9\\x9b\\xaa\\xe6\\xa3\\xae "
                      "\\xe3\\x82\\x86\\xe3\\x81\\x8d\\xe3\\x82\\x82\\xe3\\x82\\x8a\\n' > track24_subs.tsv";
    if (std::system(cmd.c_str()) != 0) return s;
    LoadSystemLibraryW(u"winmm");
    s.playing = AudioEngine::PlayRange(24, 1500, 24, 0xFFFFFFFFu, 0, nullptr);
    return s;
  }();
  return s;
}

void BM_Baseline_DefaultBlit(benchmark::State& state) {
  Scene& s = Setup();
  for (auto _ : state) benchmark::DoNotOptimize(PLT_DefaultBlit(s.window, 0, 0, 640, 480, s.picture, 0, 0));
}

void BM_HookOutsideTheCredits(benchmark::State& state) {
  Scene& s = Setup();
  g_CreditsState.active = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(Track24Subtitles::HookedBitBlt(s.window, 0, 0, 640, 480, s.picture, 0, 0));
}

void BM_HookDrawingATwoLineCue(benchmark::State& state) {
  Scene& s = Setup();
  if (!s.playing) return state.SkipWithError("track 24 does not play");
  g_CreditsState.active = 1;
  g_CreditsState.kind = 11;
  for (auto _ : state)
    benchmark::DoNotOptimize(Track24Subtitles::HookedBitBlt(s.window, 0, 0, 640, 480, s.picture, 0, 0));
  g_CreditsState.active = 0;
}

BENCHMARK(BM_Baseline_DefaultBlit);
BENCHMARK(BM_HookOutsideTheCredits);
BENCHMARK(BM_HookDrawingATwoLineCue)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x plain blit", {{"Hook", "BM_Baseline_DefaultBlit"}});
}
