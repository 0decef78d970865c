// The emulated CD's position on the SDL back end (its dummy audio driver,
// which takes frames at the device's real pace): a stream range over two
// 30-s tracks, polled every 5 ms for 58 s. Counters: the largest and the
// mean of |GetCurrentTrackPosition in disc ms − the frames SDL's callback
// has taken, in ms| and the position's progress over wall time. The
// baseline is the same wait without the queries.
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include "bench/bench_ratio.h"
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_forward.h"
#include "platform/sdl/sdl_sound.h"

namespace {

using Clock = std::chrono::steady_clock;
const double kWindowS = 58;

bool MakeDisc() {
  static bool made = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char tmpl[] = "/tmp/bench_cdpos_XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) return false;
    return std::system("mkdir -p music && sox -n -r 44100 -c 2 -b 16 music/Track01.wav synth 30 sine 440 "
                       "2>/dev/null && sox -n -r 44100 -c 2 -b 16 music/Track02.wav synth 30 sine 660 "
                       "2>/dev/null") == 0;
  }();
  return made;
}

double Seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

void BM_Baseline_Wait(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    while (Seconds(t0) < kWindowS) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void BM_PositionAgainstTheCallback(benchmark::State& state) {
  if (!MakeDisc()) return state.SkipWithError("no disc made");
  LoadSystemLibraryW(u"winmm");
  double largest = 0, mean = 0, progress = 0;
  for (auto _ : state) {
    if (!AudioEngine::PlayRange(1, 0, 2, 0xFFFFFFFFu, 0, nullptr)) return state.SkipWithError("no play");
    const uint64_t base = sdl_SoundFramesTaken();
    const Clock::time_point t0 = Clock::now();
    double sum = 0, disc = 0;
    uint64_t n = 0;
    while (Seconds(t0) < kWindowS) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      int track = 0;
      uint32_t ms = 0;
      if (!AudioEngine::GetCurrentTrackPosition(&track, &ms)) continue;
      disc = (track == 2 ? 30000.0 : 0.0) + ms;
      const double taken = (double)(sdl_SoundFramesTaken() - base) * 1000.0 / 44100.0;
      const double d = std::fabs(disc - taken);
      largest = std::max(largest, d);
      sum += d;
      ++n;
    }
    mean = n ? sum / (double)n : 0;
    progress = disc / (Seconds(t0) * 1000.0);
    AudioEngine::StopAll();
  }
  state.counters["largest_ms"] = largest;
  state.counters["mean_ms"] = mean;
  state.counters["progress_per_wall"] = progress;
}

BENCHMARK(BM_Baseline_Wait)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PositionAgainstTheCallback)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x baseline", {{"Position", "BM_Baseline_Wait/iterations:1/real_time"}});
}
