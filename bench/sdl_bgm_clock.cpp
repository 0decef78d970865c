// The output engine's clock on the SDL back end (its dummy audio driver
// unless SDL_AUDIODRIVER names another, e.g. "disk"): a stream plays for 60
// s (BGM_CLOCK_SECONDS to change it) and every 20 ms the engine's
// GetPositionMs is set beside the frames SDL's audio callback has taken
// since the stream started, and beside the wall clock of the same run.
//
// Counters: diff_max_ms and diff_mean_ms, the largest and the mean of
// |GetPositionMs - callback frames in ms|; diff_mean_signed_ms, the mean
// with its sign (negative: the clock lags the callback); clock_per_wall,
// the clock's progress divided by the wall time elapsed over the same
// stretch; device_per_wall, the same for the callback's frames.
// Not run by the test suite (it takes a minute).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include "bgmlink/bgm_wasapi.h"
#include "platform/sdl/sdl_sound.h"

namespace {

const uint32_t kRate = 44100;

uint32_t Sine(int16_t* dst, uint32_t frames, void* user) {
  uint64_t* phase = (uint64_t*)user;
  for (uint32_t i = 0; i < frames; ++i, ++*phase) {
    int16_t s = (int16_t)(8000.0 * std::sin(2.0 * M_PI * 440.0 * (double)*phase / kRate));
    dst[2 * i] = dst[2 * i + 1] = s;
  }
  return frames;
}

double Seconds() {
  const char* s = getenv("BGM_CLOCK_SECONDS");
  double v = s ? atof(s) : 60.0;
  return v > 0 ? v : 60.0;
}

void BM_ClockAgainstTheCallback(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    WasapiAudioEngine e;
    if (!e.Initialize(nullptr)) {
      state.SkipWithError("no audio output");
      return;
    }
    uint64_t phase = 0;
    const uint64_t taken0 = sdl_SoundFramesTaken();
    if (!e.PlayStream(kRate, 2, Sine, &phase, 0)) {
      state.SkipWithError("the stream did not start");
      return;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(Seconds());
    double maxDiff = 0, sumAbs = 0, sumSigned = 0;
    long samples = 0;
    bool begun = false;
    Clock::time_point wall0;
    uint32_t pos0 = 0;
    uint64_t dev0 = 0;
    uint32_t posLast = 0;
    uint64_t devLast = 0;
    Clock::time_point wallLast;
    while (Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const uint32_t pos = e.GetPositionMs();
      const uint64_t dev = sdl_SoundFramesTaken() - taken0;
      const auto now = Clock::now();
      const double diff = (double)pos - (double)dev * 1000.0 / kRate;
      maxDiff = std::max(maxDiff, std::fabs(diff));
      sumAbs += std::fabs(diff);
      sumSigned += diff;
      ++samples;
      if (!begun && pos > 0) {
        begun = true;
        wall0 = now;
        pos0 = pos;
        dev0 = dev;
      }
      posLast = pos;
      devLast = dev;
      wallLast = now;
    }
    e.Shutdown();
    const double wallMs = std::chrono::duration<double, std::milli>(wallLast - wall0).count();
    state.counters["diff_max_ms"] = maxDiff;
    state.counters["diff_mean_ms"] = samples ? sumAbs / samples : 0;
    state.counters["diff_mean_signed_ms"] = samples ? sumSigned / samples : 0;
    state.counters["clock_per_wall"] = begun && wallMs > 0 ? (double)(posLast - pos0) / wallMs : 0;
    state.counters["device_per_wall"] =
        begun && wallMs > 0 ? (double)(devLast - dev0) * 1000.0 / kRate / wallMs : 0;
  }
}

}  // namespace

BENCHMARK(BM_ClockAgainstTheCallback)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
