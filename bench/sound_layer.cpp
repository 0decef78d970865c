// The music and sound-effect layer's step: AVG_UpdateSound with the four
// music channels and the twelve effect slots all fading, beside the mixer
// rendering one step's 735 frames at 44100/16/2 with those sounds; and the
// choice of a sound slot among sixteen busy ones, beside one volume change.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_ratio.h"
#include "game/adv/avg_sound.h"
#include "game/shell/cfg.h"
#include "game/sound/snd.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"

namespace {

// A mono 16-bit wave file of frames frames at 44100.
void WriteWave(const std::string& path, uint32_t frames) {
  uint32_t data = frames * 2;
  std::vector<uint8_t> f(44 + data);
  auto le32 = [&](size_t at, uint32_t v) { memcpy(&f[at], &v, 4); };
  auto le16 = [&](size_t at, uint16_t v) { memcpy(&f[at], &v, 2); };
  memcpy(&f[0], "RIFF", 4);
  le32(4, 36 + data);
  memcpy(&f[8], "WAVEfmt ", 8);
  le32(16, 16);
  le16(20, 1);
  le16(22, 1);
  le32(24, 44100);
  le32(28, 88200);
  le16(32, 2);
  le16(34, 16);
  memcpy(&f[36], "data", 4);
  le32(40, data);
  for (uint32_t i = 0; i < data; i++) f[44 + i] = (uint8_t)(i * 7);
  FILE* out = fopen(path.c_str(), "wb");
  fwrite(f.data(), 1, f.size(), out);
  fclose(out);
}

// A folder with "ueb/bgm_001.ueb" (20 s) and "ueb/se_001.wav" (5 s) as the
// working folder; the device at 44100/16/2; the layer's settings on.
struct Scene {
  char dir[32] = "/tmp/bench_layer_XXXXXX";
  std::string old;
  bool ok = false;
  Scene() {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || !mkdtemp(dir) || chdir(dir) != 0) return;
    old = cwd;
    if (system("mkdir -p ueb") != 0) return;
    WriteWave("ueb/bgm_001.ueb", 44100 * 20);
    WriteWave("ueb/se_001.wav", 44100 * 5);
    WriteWave("ueb/se_002.wav", 1000);
    SND_SetSoundDir("ueb");
    g_Settings.frame_rate = 60;
    g_Settings.sound = 1;
    g_Settings.bgm = g_Settings.se = g_Settings.cd_fade = 1;
    ok = SND_Init(nullptr) == 1 && SND_SetPrimaryFormat(2, 44100, 16) == 0;
  }
  ~Scene() {
    SND_Shutdown();
    if (!old.empty() && chdir(old.c_str()) == 0) {
      std::string cmd = std::string("rm -rf '") + dir + "'";
      if (system(cmd.c_str()) != 0) return;
    }
  }
  // Every channel and slot fading over a long fade, the stream playing
  // (twelve looping effects on slots 0..11).
  void AllFading() {
    AVG_PlayBgmStream(0, 1, 1, 1, 255, 1);
    for (int i = 0; i < 12; ++i) AVG_PlaySE2(i, 1, 0, 1, 200);
    Refade();
  }
  static void Refade() {
    for (int c = 0; c < 4; ++c) {
      g_BgmChannels[c].number = 1;
      g_BgmChannels[c].current = 200;
      AVG_FadeBgmChannelTo(c, 20, 1 << 20);
    }
    for (int i = 0; i < 12; ++i) AVG_FadeSE2(i, 20, 1 << 20);
  }
};

void BM_Baseline_MixOneStep(benchmark::State& state) {
  Scene s;
  if (!s.ok) {
    state.SkipWithError("no device");
    return;
  }
  s.AllFading();
  uint32_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FakeSoundRender(735));
    if (++n % 256 == 0) FakeSoundClearCapture();
  }
}

void BM_UpdateSoundAllFading(benchmark::State& state) {
  Scene s;
  if (!s.ok) {
    state.SkipWithError("no device");
    return;
  }
  s.AllFading();
  uint32_t n = 0;
  for (auto _ : state) {
    AVG_UpdateSound();
    benchmark::ClobberMemory();
    if (++n % 4096 == 0) {
      FakeClearLogLines();
      Scene::Refade();
    }
  }
  FakeClearLogLines();
}

void BM_Baseline_SlotSetVolume(benchmark::State& state) {
  Scene s;
  if (!s.ok) {
    state.SkipWithError("no device");
    return;
  }
  for (int i = 0; i < 16; ++i) AVG_PlaySEChannel(1, 0, 255);
  int v = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SND_SlotSetVolume(5, (v++ & 127) + 64));
}

// Each choice replaces the earliest of sixteen playing slots and plays a
// short effect (1000 frames) there, its load included.
void BM_PlaySEChannelAmongSixteenBusy(benchmark::State& state) {
  Scene s;
  if (!s.ok) {
    state.SkipWithError("no device");
    return;
  }
  for (int i = 0; i < 16; ++i) AVG_PlaySEChannel(2, 0, 255);
  uint32_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AVG_PlaySEChannel(2, 0, 255));
    if (++n % 4096 == 0) FakeClearLogLines();
  }
  FakeClearLogLines();
}

}  // namespace

BENCHMARK(BM_Baseline_MixOneStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateSoundAllFading)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_SlotSetVolume);
BENCHMARK(BM_PlaySEChannelAmongSixteenBusy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x baseline",
                    {{"UpdateSound", "BM_Baseline_MixOneStep"}, {"PlaySEChannel", "BM_Baseline_SlotSetVolume"}});
}
