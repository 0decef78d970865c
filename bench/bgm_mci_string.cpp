// Command strings beside the command blocks they stand for, in the same
// run: "status cdaudio position" and "set cdaudio time format msf" through
// mciSendStringW, and mciSendCommandW with the equivalent status and set
// blocks, on a disc of three short tracks (nothing plays).
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "bench/bench_ratio.h"
#include "bgmlink/bgm_forward.h"
#include "platform/plt_mm.h"

extern "C" {
MCIERROR mciSendStringW(const WCHAR* command, WCHAR* reply, uint32_t length, void* window);
MCIERROR mciSendCommandW(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param);
}

namespace {

// The device ID, opened once on a fresh folder with three tracks.
MCIDEVICEID Device() {
  static MCIDEVICEID id = [] {
    char tmpl[] = "/tmp/bench_mcistr_XXXXXX";
    if (!mkdtemp(tmpl) || chdir(tmpl) != 0) return 0u;
    if (std::system("mkdir -p music && for t in 1 2 3; do sox -n -r 44100 -c 2 -b 16 music/Track0$t.wav "
                    "synth 1 sine 440 2>/dev/null; done") != 0)
      return 0u;
    LoadSystemLibraryW(u"winmm");
    WCHAR reply[32] = {};
    if (mciSendStringW(u"open cdaudio", reply, 32, nullptr) != 0) return 0u;
    return (MCIDEVICEID)std::strtoul(std::string(reply, reply + 8).c_str(), nullptr, 10);
  }();
  return id;
}

void BM_Baseline_CommandStatusPosition(benchmark::State& state) {
  const MCIDEVICEID id = Device();
  if (!id) return state.SkipWithError("no device");
  for (auto _ : state) {
    MCI_STATUS_PARMS p = {};
    p.dwItem = MCI_STATUS_POSITION;
    benchmark::DoNotOptimize(mciSendCommandW(id, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&p));
    benchmark::DoNotOptimize(p.dwReturn);
  }
}

void BM_StringStatusPosition(benchmark::State& state) {
  if (!Device()) return state.SkipWithError("no device");
  WCHAR reply[64];
  for (auto _ : state) benchmark::DoNotOptimize(mciSendStringW(u"status cdaudio position", reply, 64, nullptr));
}

void BM_Baseline_CommandSetMsf(benchmark::State& state) {
  const MCIDEVICEID id = Device();
  if (!id) return state.SkipWithError("no device");
  for (auto _ : state) {
    MCI_SET_PARMS p = {};
    p.dwTimeFormat = MCI_FORMAT_MSF;
    benchmark::DoNotOptimize(mciSendCommandW(id, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&p));
  }
}

void BM_StringSetMsf(benchmark::State& state) {
  if (!Device()) return state.SkipWithError("no device");
  WCHAR reply[64];
  for (auto _ : state) benchmark::DoNotOptimize(mciSendStringW(u"set cdaudio time format msf", reply, 64, nullptr));
}

}  // namespace

BENCHMARK(BM_Baseline_CommandStatusPosition);
BENCHMARK(BM_StringStatusPosition);
BENCHMARK(BM_Baseline_CommandSetMsf);
BENCHMARK(BM_StringSetMsf);

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x command block",
                    {{"StatusPosition", "BM_Baseline_CommandStatusPosition"},
                     {"SetMsf", "BM_Baseline_CommandSetMsf"}});
}
