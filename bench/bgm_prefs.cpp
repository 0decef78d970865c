// Music preferences: a write to the store file until the watcher has handed
// the new volume to the facade, beside one read of the same file
// (PLT_RegFileQuery); the waveOut engine's gain over one 75-ms buffer
// (3300 stereo frames) beside a memcpy of the same 13200 bytes.
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "bench/bench_ratio.h"
#include "bgmlink/pref_loader.h"
#include "bgmlink/waveout_engine.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_registry.h"
#include "platform/plt_registry.h"

namespace {

// Written by the facade call on another thread while the benchmark waits, hence atomic. The start
// value of -1 equals neither volume the benchmark waits for, 0.5 or 0.6.
std::atomic<float> g_Volume{-1.0f};
void Volume(float v) { g_Volume.store(v); }
void Ignore(int) {}
const PreferenceLoader::Facade kFacade = {Volume, Ignore, Ignore};

// A store file in a folder of its own, shared by the watcher.
const std::string& Store() {
  static std::string path = [] {
    char tmpl[] = "/tmp/bench_prefs_XXXXXX";
    std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    // Both variables are set before the path is asked for, and the benchmarks call Store() before
    // anything else that could use the store.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("GAME_LOCK_DIR", dir.c_str(), 1);
    return PLT_RegDefaultStorePath();
  }();
  return path;
}

void BM_StoreWriteToFacade(benchmark::State& state) {
  FakeRegistryUseFile(Store());
  FakeSetProgramPath("/bench/game");
  PreferenceLoader::SetFacadeForTests(&kFacade);
  // The store, the program path and the facade must be in place before this starts the loader.
  if (PreferenceLoader::Initialize() != 1) {
    state.SkipWithError("the preferences did not start");
    return;
  }
  uint32_t v = 50;
  for (auto _ : state) {
    // The value alternates 60, 50, 60, so that each write is a change; with a repeated value the
    // wait below would end at once and time only the write.
    v = v == 50 ? 60 : 50;
    PLT_RegFileSet(Store(), PreferenceLoader::kGlobalKey, "Override", PLT_REG_DWORD, &v, 4);
    // Compared exactly below, so the loader must arrive at the very same float, 0.6f for 60.
    const float want = (float)v / 100.0f;
    // The count bounds the wait, so a lost change ends in an error and not in a hang.
    for (int i = 0; i < 2000000 && g_Volume.load() != want; ++i) std::this_thread::yield();
    if (g_Volume.load() != want) {
      state.SkipWithError("the change did not arrive");
      break;
    }
  }
  PreferenceLoader::Shutdown();
}

void BM_RegFileQuery(benchmark::State& state) {
  uint32_t v = 100;
  // Written first so that the query finds a value even when this benchmark runs alone.
  PLT_RegFileSet(Store(), PreferenceLoader::kGlobalKey, "Override", PLT_REG_DWORD, &v, 4);
  for (auto _ : state) {
    // Passed by address, so both are set afresh for each query.
    uint32_t type = 0, size = 4;
    PLT_RegFileQuery(Store(), PreferenceLoader::kGlobalKey, "Override", &type, &v, &size);
    benchmark::DoNotOptimize(v);
  }
}

void BM_ApplyGainPan75ms(benchmark::State& state) {
  std::vector<int16_t> s(3300 * 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = (int16_t)(i * 37);
  for (auto _ : state) {
    WaveOutAudioEngine::ApplyGainPan(s.data(), 3300, 2, 0.7f, 1.0f, 0.8f, 0, 0);
    benchmark::DoNotOptimize(s.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 13200);
}

void BM_Memcpy75ms(benchmark::State& state) {
  std::vector<int16_t> a(3300 * 2, 7), b(3300 * 2);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), 13200);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 13200);
}

}  // namespace

BENCHMARK(BM_RegFileQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreWriteToFacade)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Memcpy75ms);
BENCHMARK(BM_ApplyGainPan75ms);

int main(int argc, char** argv) {
  // The baselines carry no suffix because they run without UseRealTime or Iterations; the store
  // run's name does end in "/real_time", but its entry needs only a part of it.
  return BENCH_Main(argc, argv, "x baseline",
                    {{"StoreWrite", "BM_RegFileQuery"}, {"ApplyGainPan", "BM_Memcpy75ms"}});
}
