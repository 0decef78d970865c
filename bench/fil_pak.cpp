// Lookups in an archive of 5000 members: with the directory cached (after
// the first read) beside the uncached lookup, which reads and checks the
// whole directory every time. After the run a table gives each figure as a
// multiple of the cached lookup's time.
#include "bench/bench_ratio.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "game/shell/fil.h"
#include "game/shell/fil_pak.h"
#include "game/shell/fil_pak_build.h"

namespace {

const int kMembers = 5000;

// Builds "<tmp>/grp.pak" once; returns the folder path "<tmp>/grp".
const std::string& Folder() {
  static const std::string* f = [] {
    char dir[] = "/tmp/bench-pak-XXXXXX";
    if (!mkdtemp(dir)) abort();
    std::vector<std::string> names, data;
    for (int i = 0; i < kMembers; ++i) {
      char n[24];
      snprintf(n, sizeof n, "b%02d%d%02d_%04d.bmp", i % 50, i % 3, i % 100, i);
      names.push_back(n);
      data.push_back(std::string(64, (char)('a' + i % 26)));
    }
    std::vector<PakMember> m;
    for (int i = 0; i < kMembers; ++i)
      m.push_back(PakMember{names[i].c_str(), reinterpret_cast<const uint8_t*>(data[i].data()), 64});
    uint32_t length;
    uint8_t* image = FIL_BuildPak(m.data(), kMembers, 0, &length);
    std::string path = std::string(dir) + "/grp.pak";
    FILE* out = fopen(path.c_str(), "wb");
    fwrite(image, 1, length, out);
    fclose(out);
    free(image);
    return new std::string(std::string(dir) + "/grp");
  }();
  return *f;
}

std::vector<std::string> Wanted() {
  std::vector<std::string> w;
  for (int i = 0; i < kMembers; i += 37) {
    char n[24];
    // Asked for in another case, as scripts do.
    snprintf(n, sizeof n, "B%02d%d%02d_%04d.BMP", i % 50, i % 3, i % 100, i);
    w.push_back(n);
  }
  return w;
}

void BM_FindCached(benchmark::State& state) {
  std::string pak = Folder() + ".pak";
  std::vector<std::string> w = Wanted();
  FIL_ClearPakCache();
  size_t i = 0;
  for (auto _ : state) {
    int r = FIL_FindInPak(pak.c_str(), w[i++ % w.size()].c_str());
    if (!r) state.SkipWithError("member not found");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FindCached);

void BM_FindUncached(benchmark::State& state) {
  std::string pak = Folder() + ".pak";
  std::vector<std::string> w = Wanted();
  size_t i = 0;
  for (auto _ : state) {
    FIL_ClearPakCache();
    int r = FIL_FindInPak(pak.c_str(), w[i++ % w.size()].c_str());
    if (!r) state.SkipWithError("member not found");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FindUncached);

// A whole load of one small member, cached, for scale.
void BM_LoadMemberCached(benchmark::State& state) {
  std::vector<std::string> w = Wanted();
  FIL_ClearPakCache();
  size_t i = 0;
  for (auto _ : state) {
    uint8_t* buf = nullptr;
    uint32_t n = FIL_LoadFile(Folder().c_str(), w[i++ % w.size()].c_str(), &buf);
    if (n != 64) state.SkipWithError("member not loaded");
    free(buf);
  }
}
BENCHMARK(BM_LoadMemberCached);

}  // namespace

int main(int argc, char** argv) { return BENCH_Main(argc, argv, "x cached find", {{"", "BM_FindCached"}}); }
