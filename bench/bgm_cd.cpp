// The emulated CD's heavy calls, on the fake output. Buffer mode 3: one
// PlayRange of a 5-minute 44.1-kHz track (the whole decode and one
// src_simple call to 48 kHz, on the caller's thread) beside ffmpeg
// converting the same file to 48 kHz s16le on one thread. The game's track
// change (the length query, which rescans the file, then the play of the
// track in a stream mode) on a 5-minute MP3 beside one ffmpeg decode of
// it. "x_realtime" is the track's length over the time one call takes.
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "bench/bench_ratio.h"
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_forward.h"

namespace {

const double kSeconds = 300;

// music/Track01.wav and music/Track02.mp3 in a fresh folder, which becomes
// the current one.
bool MakeDisc() {
  static bool made = [] {
    char tmpl[] = "/tmp/bench_cd_XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) return false;
    return std::system("mkdir -p music && sox -n -r 44100 -c 2 -b 16 music/Track01.wav synth 300 sine 440 "
                       "sine 1250 tremolo 3 40 vol 0.8 2>/dev/null && lame --quiet -b 192 music/Track01.wav "
                       "music/Track02.mp3 2>/dev/null") == 0;
  }();
  return made;
}

void Counter(benchmark::State& state) {
  state.counters["x_realtime"] =
      benchmark::Counter(kSeconds * (double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Baseline_FfmpegTo48k(benchmark::State& state) {
  if (!MakeDisc()) return state.SkipWithError("no disc made");
  for (auto _ : state)
    if (std::system("ffmpeg -v error -threads 1 -i music/Track01.wav -ar 48000 -f s16le -y /dev/null") != 0)
      state.SkipWithError("ffmpeg failed");
  Counter(state);
}

void BM_Mode3PlayRange(benchmark::State& state) {
  if (!MakeDisc()) return state.SkipWithError("no disc made");
  LoadSystemLibraryW(u"winmm");
  AudioEngine::SetBufferMode(3);
  for (auto _ : state) {
    if (!AudioEngine::PlayRange(1, 0, 1, 0, 0, nullptr)) state.SkipWithError("no play");
    state.PauseTiming();
    AudioEngine::StopAll();
    state.ResumeTiming();
  }
  AudioEngine::SetBufferMode(0);
  Counter(state);
}

void BM_Baseline_FfmpegDecodeMp3(benchmark::State& state) {
  if (!MakeDisc()) return state.SkipWithError("no disc made");
  for (auto _ : state)
    if (std::system("ffmpeg -v error -threads 1 -i music/Track02.mp3 -f s16le -y /dev/null") != 0)
      state.SkipWithError("ffmpeg failed");
  Counter(state);
}

void BM_TrackChangeMp3(benchmark::State& state) {
  if (!MakeDisc()) return state.SkipWithError("no disc made");
  LoadSystemLibraryW(u"winmm");
  AudioEngine::SetBufferMode(0);
  for (auto _ : state) {
    uint32_t ms = 0;
    if (!AudioEngine::GetTrackLengthMs(2, &ms)) state.SkipWithError("no length");
    if (!AudioEngine::PlayRange(2, 0, 2, ms, 0, nullptr)) state.SkipWithError("no play");
    state.PauseTiming();
    AudioEngine::StopAll();
    state.ResumeTiming();
  }
  Counter(state);
}

BENCHMARK(BM_Baseline_FfmpegTo48k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Mode3PlayRange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Baseline_FfmpegDecodeMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TrackChangeMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x baseline",
                    {{"Mode3", "BM_Baseline_FfmpegTo48k/iterations:3/real_time"},
                     {"TrackChange", "BM_Baseline_FfmpegDecodeMp3/iterations:3/real_time"}});
}
