// Sound: one second of 44100/16/2 mixed from 33 voices of mixed formats
// with volume and pan, and from one voice at the output rate, beside a
// memcpy of the same 176 400 bytes; ten-minute MS and IMA ADPCM files
// (made by sox) converted to PCM, beside ffmpeg decoding each to s16le on
// one thread in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_ratio.h"
#include "platform/common/plt_mixer.h"
#include "platform/plt_acm.h"
#include "platform/plt_sound.h"

namespace {

// Two groups of measurements, each with its own baseline. For mixing, Voice fills looping buffers
// on the one shared Device, and RenderSecond pulls their mix until a second is complete. For
// decoding, AdpcmFile has sox make a file once, Load picks out its format and data, and Convert
// runs them through an ACM stream, while Ffmpeg decodes the same file in a child process.
constexpr uint32_t kFrames = 44100;
// Two channels of 16 bits make 4 bytes per frame, so 44100 frames are 176400 bytes.
constexpr size_t kBytes = kFrames * 4;

PltSoundDevice Device() {
  // Built on first use and then shared, so all voices end up in the same mix.
  static PltSoundDevice d = [] {
    PltSoundDevice dev = nullptr;
    PLT_SoundCreate(&dev);
    // DirectSound asks for priority level before the primary buffer's format may be set, so this
    // comes first.
    PLT_SoundSetCooperativeLevel(dev, nullptr, DSSCL_PRIORITY);
    // A primary buffer is described with zero size and no format; the format follows through
    // SetFormat.
    DSBUFFERDESC p = {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
    PltSoundBuffer primary = nullptr;
    PLT_SoundCreateBuffer(dev, &p, &primary);
    WAVEFORMATEX f = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    PLT_SoundBufferSetFormat(primary, &f);
    return dev;
  }();
  return d;
}

// Volume and pan are in hundredths of a decibel, with pan negative to the left.
PltSoundBuffer Voice(uint16_t channels, uint32_t rate, uint16_t bits, int32_t volume, int32_t pan) {
  uint16_t align = (uint16_t)(channels * bits / 8);
  WAVEFORMATEX f = {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
  // Two seconds of sound: 22050 Hz stereo at 8 bits has align 2 and takes 88200 bytes.
  DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), 0x181E8, rate * align * 2, 0, &f, {}};
  PltSoundBuffer b = nullptr;
  PLT_SoundCreateBuffer(Device(), &desc, &b);
  void *p1, *p2;
  uint32_t n1, n2;
  PLT_SoundBufferLock(b, 0, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0);
  uint32_t x = 12345;
  // Locking the whole buffer from offset 0 does not wrap, so the first region covers it. The noise
  // uses the generator's top byte, as its low bits repeat quickly, and the fixed seed gives the
  // same data on every run.
  for (uint32_t i = 0; i < n1; ++i) static_cast<uint8_t*>(p1)[i] = (uint8_t)((x = x * 1103515245u + 12345u) >> 24);
  PLT_SoundBufferUnlock(b, p1, n1, p2, n2);
  PLT_SoundBufferSetVolume(b, volume);
  PLT_SoundBufferSetPan(b, pan);
  // Looping keeps the voice sounding however many seconds the benchmark renders.
  PLT_SoundBufferPlay(b, DSBPLAY_LOOPING);
  return b;
}

void RenderSecond(std::vector<uint8_t>& out) {
  // A call may deliver fewer frames than asked, so the next one continues at done * 4 bytes; each
  // call has to return at least one frame for the loop to end.
  uint32_t done = 0;
  while (done < kFrames) done += plt_MixerRender(out.data() + (size_t)done * 4, kFrames - done, nullptr);
}

void BM_Baseline_Memcpy176400(benchmark::State& state) {
  std::vector<uint8_t> a(kBytes, 1), b(kBytes);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), kBytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

void BM_Mix33VoicesOneSecond(benchmark::State& state) {
  // Mono and stereo, 8 and 16 bits, and rates below, at and above the output's; only the first
  // entry equals the output format.
  struct Fmt {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
  } fmts[] = {{2, 44100, 16}, {2, 22050, 16}, {1, 11025, 8}, {2, 22050, 8}, {1, 32000, 16}, {2, 48000, 16}};
  std::vector<PltSoundBuffer> voices;
  // Volume runs from 0 to -19 dB and pan from -8000 to 8000. Voice 25 takes format 1, volume -500
  // and pan (7 - 4) * 2000 = 6000.
  for (int i = 0; i < 33; ++i) {
    const Fmt& f = fmts[i % 6];
    voices.push_back(Voice(f.channels, f.rate, f.bits, -100 * (i % 20), (i % 9 - 4) * 2000));
  }
  std::vector<uint8_t> out(kBytes);
  for (auto _ : state) {
    RenderSecond(out);
    benchmark::DoNotOptimize(out.data());
  }
  // The device is shared, so voices left playing would add to the next benchmark's mix.
  for (PltSoundBuffer b : voices) PLT_SoundBufferRelease(b);
}

void BM_MixOneSameRateVoiceOneSecond(benchmark::State& state) {
  PltSoundBuffer b = Voice(2, 44100, 16, 0, 0);
  std::vector<uint8_t> out(kBytes);
  for (auto _ : state) {
    RenderSecond(out);
    benchmark::DoNotOptimize(out.data());
  }
  PLT_SoundBufferRelease(b);
}

// Ten minutes of stereo 44100 Hz ADPCM, made once per run by sox.
const std::string& AdpcmFile(bool ms) {
  static std::string dir = [] {
    char tmpl[] = "/tmp/bench_audio_XXXXXX";
    return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
  }();
  // Index 1 is MS and 0 is IMA. An empty path means not made yet, and "-" records that sox failed,
  // so it is not run again.
  static std::string paths[2];
  std::string& p = paths[ms ? 1 : 0];
  if (p.empty()) {
    p = dir + (ms ? "/ms.wav" : "/ima.wav");
    std::string cmd = "sox -n -r 44100 -c 2 -e " + std::string(ms ? "ms-adpcm" : "ima-adpcm") + " " + p +
                      " synth 600 sine 440 sine 1000 vol 0.8 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) p = "-";
  }
  return p;
}

struct Wave {
  // Holds the whole fmt body, including the codec's extra bytes that follow the WAVEFORMATEX
  // fields.
  std::vector<uint8_t> format;
  std::vector<uint8_t> data;
};

// The fmt body and data of a canonical file (the ones sox writes).
bool Load(const std::string& path, Wave* w) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Skips the RIFF tag, the file size and the WAVE tag.
  size_t at = 12;
  while (at + 8 <= b.size()) {
    uint32_t size = b[at + 4] | (b[at + 5] << 8) | (b[at + 6] << 16) | ((uint32_t)b[at + 7] << 24);
    std::string id(b.begin() + (long)at, b.begin() + (long)at + 4);
    // A chunk claiming more than the file holds is cut to what is left, which keeps both assigns
    // within b.
    if (at + 8 + size > b.size()) size = (uint32_t)(b.size() - at - 8);
    if (id == "fmt ") w->format.assign(b.begin() + (long)at + 8, b.begin() + (long)at + 8 + size);
    if (id == "data") w->data.assign(b.begin() + (long)at + 8, b.begin() + (long)at + 8 + size);
    // RIFF pads odd chunks to an even length: a 51-byte body advances 8 + 51 + 1 = 60.
    at += 8 + size + (size & 1);
  }
  // 18 bytes is a full WAVEFORMATEX with its cbSize, which Convert reads through a cast.
  return w->format.size() >= 18 && !w->data.empty();
}

void Convert(benchmark::State& state, bool ms) {
  Wave w;
  if (AdpcmFile(ms) == "-" || !Load(AdpcmFile(ms), &w)) {
    state.SkipWithError("no sox-made file");
    return;
  }
  // Points into w.format, so w must stay unchanged while src is in use.
  const WAVEFORMATEX* src = reinterpret_cast<const WAVEFORMATEX*>(w.format.data());
  // Channels and rate are kept and only the encoding changes; 44100 Hz stereo gives 176400 bytes
  // per second.
  WAVEFORMATEX dst = {WAVE_FORMAT_PCM, src->nChannels, src->nSamplesPerSec,
                      src->nSamplesPerSec * 2u * src->nChannels, (uint16_t)(2 * src->nChannels), 16, 0};
  for (auto _ : state) {
    HACMSTREAM s = nullptr;
    if (PLT_AcmStreamOpen(&s, nullptr, src, &dst, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0) {
      state.SkipWithError("open failed");
      return;
    }
    uint32_t n = 0;
    // Asks how much output the whole source can need, so a single convert call handles the file.
    PLT_AcmStreamSize(s, (uint32_t)w.data.size(), &n, ACM_STREAMSIZEF_SOURCE);
    std::vector<uint8_t> out(n);
    ACMSTREAMHEADER h = {};
    h.cbStruct = sizeof h;
    h.pbSrc = w.data.data();
    h.cbSrcLength = (uint32_t)w.data.size();
    h.pbDst = out.data();
    h.cbDstLength = n;
    // The same header goes through prepare, convert and unprepare, and is unprepared before the
    // stream closes.
    PLT_AcmStreamPrepareHeader(s, &h, 0);
    PLT_AcmStreamConvert(s, &h, 0);
    PLT_AcmStreamUnprepareHeader(s, &h, 0);
    PLT_AcmStreamClose(s, 0);
    benchmark::DoNotOptimize(out.data());
  }
}

void Ffmpeg(benchmark::State& state, bool ms) {
  if (AdpcmFile(ms) == "-") {
    state.SkipWithError("no sox-made file");
    return;
  }
  std::string cmd = "ffmpeg -v error -threads 1 -i " + AdpcmFile(ms) + " -f s16le -y /dev/null";
  // Each pass times a whole process, with its start and file reading, whereas Convert begins with
  // the data already in memory.
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ffmpeg failed");
}

void BM_AcmMsTenMinutes(benchmark::State& state) { Convert(state, true); }
void BM_AcmImaTenMinutes(benchmark::State& state) { Convert(state, false); }
void BM_Baseline_FfmpegMsTenMinutes(benchmark::State& state) { Ffmpeg(state, true); }
void BM_Baseline_FfmpegImaTenMinutes(benchmark::State& state) { Ffmpeg(state, false); }

BENCHMARK(BM_Baseline_Memcpy176400);
BENCHMARK(BM_Mix33VoicesOneSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixOneSameRateVoiceOneSecond)->Unit(benchmark::kMicrosecond);
// Real time is needed because the decoding happens in a child process, whose work this process's
// CPU time would miss.
BENCHMARK(BM_Baseline_FfmpegMsTenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AcmMsTenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Baseline_FfmpegImaTenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AcmImaTenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The ffmpeg names must carry the suffix the library adds for Iterations(3) and UseRealTime;
  // changing either setting means changing these strings.
  return BENCH_Main(argc, argv, "x baseline",
                    {{"Mix", "BM_Baseline_Memcpy176400"},
                     {"AcmMs", "BM_Baseline_FfmpegMsTenMinutes/iterations:3/real_time"},
                     {"AcmIma", "BM_Baseline_FfmpegImaTenMinutes/iterations:3/real_time"}});
}
