// Music library: each decoder's ReadFrames (4096-frame reads through a
// 10-minute file made by sox and the encoders) beside ffmpeg decoding the
// same file to s16le on one thread, in the same run; the engine's render
// pass (staging copy and gain of one 50-ms device write) beside a memcpy
// of the same bytes. The counter "x_realtime" is the file's length
// divided by the time one decode takes.
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "bench/bench_ratio.h"
#include "bgmlink/bgm_decoder.h"
#include "bgmlink/bgm_path.h"
#include "bgmlink/bgm_wasapi.h"
#include "bgmlink/bgm_wasapi_ring.h"

namespace {

// One number, the kind, ties the file together: 0 to 3 picks the extension here, the cached path
// and the encoder command in MusicFile, and is what the benchmark wrappers pass in, so all of them
// must keep the same order.
const char* const kExt[4] = {"wav", "ogg", "mp3", "flac"};

// Ten minutes of 44100 Hz stereo in the four formats, made once per run.
const std::string& MusicFile(int kind) {
  static std::string dir = [] {
    char tmpl[] = "/tmp/bench_bgm_XXXXXX";
    return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
  }();
  // An empty entry means the format has not been asked for yet, and "-" that making it failed, so
  // a missing encoder is tried once and not again by each benchmark.
  static std::string paths[4];
  std::string& p = paths[kind];
  if (p.empty()) {
    const std::string wav = dir + "/m.wav";
    // The WAV is made on the first call whatever the kind, because the three encoders read it.
    static bool made = std::system(("sox -n -r 44100 -c 2 -b 16 " + wav +
                                    " synth 600 sine 440 sine 1000 tremolo 3 40 vol 0.8 2>/dev/null")
                                       .c_str()) == 0;
    // For kind 0 this is the WAV itself: no command is set, and only the result of sox decides
    // whether the file counts as made.
    p = dir + "/m." + kExt[kind];
    std::string cmd;
    if (kind == 1) cmd = "oggenc -Q " + wav + " -o " + p;
    if (kind == 2) cmd = "lame --quiet -b 192 " + wav + " " + p;
    if (kind == 3) cmd = "flac -s -8 " + wav + " -o " + p;
    if (!made || (!cmd.empty() && std::system((cmd + " 2>/dev/null").c_str()) != 0)) p = "-";
  }
  return p;
}

void Decode(benchmark::State& state, int kind) {
  const std::string& file = MusicFile(kind);
  if (file == "-") {
    state.SkipWithError("no file made");
    return;
  }
  std::u16string path = BGM_WideFromUtf8(file.c_str());
  std::vector<int16_t> buf(4096 * 2);
  uint64_t frames = 0;
  for (auto _ : state) {
    // A new decoder for each pass starts again at the first frame, so the time includes opening
    // the file, as it does for ffmpeg.
    AudioDecoder dec;
    if (!dec.OpenAuto(path.c_str())) {
      state.SkipWithError("open failed");
      return;
    }
    // Set back for each pass, so that after the loop it holds the length of one decode; a read of
    // 0 frames ends the pass.
    frames = 0;
    while (uint32_t n = dec.ReadFrames(buf.data(), 4096)) frames += n;
    benchmark::DoNotOptimize(buf.data());
  }
  // The rate divides the audio decoded by the time taken: three passes over 600 s are 1800 s of
  // audio, and if they take 0.9 s together the counter shows 2000.
  state.counters["x_realtime"] = benchmark::Counter((double)frames / 44100.0 * (double)state.iterations(),
                                                    benchmark::Counter::kIsRate);
}

void Ffmpeg(benchmark::State& state, int kind) {
  const std::string& file = MusicFile(kind);
  if (file == "-") {
    state.SkipWithError("no file made");
    return;
  }
  const std::string cmd = "ffmpeg -v error -threads 1 -i " + file + " -f s16le -y /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ffmpeg failed");
  // 600 is the length given to sox in MusicFile; the two must change together.
  state.counters["x_realtime"] = benchmark::Counter(600.0 * (double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_WavReadFrames(benchmark::State& s) { Decode(s, 0); }
void BM_OggReadFrames(benchmark::State& s) { Decode(s, 1); }
void BM_Mp3ReadFrames(benchmark::State& s) { Decode(s, 2); }
void BM_FlacReadFrames(benchmark::State& s) { Decode(s, 3); }
void BM_Baseline_FfmpegWav(benchmark::State& s) { Ffmpeg(s, 0); }
void BM_Baseline_FfmpegOgg(benchmark::State& s) { Ffmpeg(s, 1); }
void BM_Baseline_FfmpegMp3(benchmark::State& s) { Ffmpeg(s, 2); }
void BM_Baseline_FfmpegFlac(benchmark::State& s) { Ffmpeg(s, 3); }

// One device write of the render loop: 50 ms of 44100 Hz stereo out of
// the staging ring, then the gain.
const uint32_t kWrite = 2205;

void BM_Baseline_MemcpyOneWrite(benchmark::State& state) {
  std::vector<int16_t> src(kWrite * 2, 100), dst(kWrite * 2);
  for (auto _ : state) {
    memcpy(dst.data(), src.data(), dst.size() * 2);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}

void RenderPass(benchmark::State& state, uint32_t master, uint32_t gains) {
  WasStaging st;
  std::vector<int16_t> ring(44100 * 2 * 4, 1234);
  st.buffer = ring.data();
  // Capacity counts frames, not samples: 176400 frames fill the 352800 samples of the ring.
  st.capacity = 44100 * 4;
  st.channels = 2;
  st.rate = 44100;
  std::vector<int16_t> out(kWrite * 2);
  for (auto _ : state) {
    st.filled = st.capacity;  // never runs dry
    WAS_Consume(&st, out.data(), kWrite, 2);
    // The gain works in place on the samples just copied out of the ring, so it does not build up
    // from pass to pass.
    WasapiAudioEngine::ApplyGain(out.data(), kWrite, 2, master, 16, gains, 0);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_RenderPassFullGain(benchmark::State& s) { RenderPass(s, 0x8000, 0x80008000u); }
void BM_RenderPassWithGain(benchmark::State& s) { RenderPass(s, 0x6000, 0x40008000u); }

BENCHMARK(BM_Baseline_MemcpyOneWrite);
BENCHMARK(BM_RenderPassFullGain);
BENCHMARK(BM_RenderPassWithGain);
// Real time is needed because ffmpeg works in a child process, whose CPU time is not counted here.
// UseRealTime and Iterations also add "/iterations:3/real_time" to the name.
BENCHMARK(BM_Baseline_FfmpegWav)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WavReadFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Baseline_FfmpegOgg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OggReadFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Baseline_FfmpegMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Mp3ReadFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Baseline_FfmpegFlac)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FlacReadFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Baselines are looked up by their full name, so a changed iteration count must be changed here
  // too, or the rows that use it drop out of the table. The ffmpeg runs match their own entries
  // and show 1.00; the memcpy matches none and gets no row.
  return BENCH_Main(argc, argv, "x baseline",
                    {{"RenderPass", "BM_Baseline_MemcpyOneWrite"},
                     {"Wav", "BM_Baseline_FfmpegWav/iterations:3/real_time"},
                     {"Ogg", "BM_Baseline_FfmpegOgg/iterations:3/real_time"},
                     {"Mp3", "BM_Baseline_FfmpegMp3/iterations:3/real_time"},
                     {"Flac", "BM_Baseline_FfmpegFlac/iterations:3/real_time"}});
}
