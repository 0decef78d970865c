// Movie frames: one 640x480 LZSS frame decoded straight into a 24-bit
// target (and doubled from 320x240), beside the baseline of the archive
// decoder into an index buffer followed by a palette-mapping loop, and a
// raw frame beside memcpy of the same bytes. Figures are ratios to the
// baselines of the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/display/mov.h"
#include "game/render/render.h"
#include "game/shell/fil.h"
#include "platform/fake/fake_control.h"
#include "tools/mkmov/mkmov_write.h"

namespace {

// A picture with runs and detail, like a compressed movie frame.
MkMovFrame Frame(uint32_t w, uint32_t h, bool lzss) {
  MkMovFrame f = MKMOV_Pattern(w, h, 0, lzss);
  uint32_t x = 7;
  for (size_t i = 0; i < f.indices.size(); i++) {
    x = x * 1664525u + 1013904223u;
    if ((x >> 28) == 0) f.indices[i] = (uint8_t)(x >> 16);
  }
  return f;
}

// Opens a one-frame movie written to a private folder; the handle stays.
int OpenMovie(const char* name, uint32_t w, uint32_t h, bool lzss) {
  static bool ready = [] {
    static char dir[] = "/tmp/bench_movie_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return false;
    return system("mkdir -p mov") == 0;
  }();
  if (!ready) return -1;
  MkMovMovie m;
  m.width = w;
  m.height = h;
  m.frames.push_back(Frame(w, h, lzss));
  std::vector<uint8_t> b = MKMOV_Build(m);
  std::string path = std::string("mov/") + name;
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
  return MOV_OpenBmpAnime((std::string("mov\\") + name).c_str());
}

// Reads the one frame into the handle's buffer; returns its data length.
uint32_t LoadFrame(int h) {
  MOV_StartBmpAnime(h, MOV_STATE_PLAYING, 1);
  BmpAnimeHandle* a = &g_BmpAnimeHandles[h];
  ImageF scratch = {};
  IMG_Alloc_F(&scratch, (int)a->width, (int)a->height);
  MOV_ReadBmpAnimeFrames(h, &scratch, 24, 0, 1);
  IMG_Free_T(&scratch);
  return a->chunkSize - 8;
}

void BM_LzssFrameIntoTarget(benchmark::State& st) {
  DRW_InitTables();
  int h = OpenMovie("l.mov", 640, 480, true);
  uint32_t len = LoadFrame(h);
  ImageF t = {};
  IMG_Alloc_F(&t, 640, 480);
  for (auto _ : st) {
    MOV_DecodeBmpAnimeFrame(h, &t, 24, 0, len);
    benchmark::DoNotOptimize(t.pixels);
  }
  IMG_Free_T(&t);
}

void BM_LzssFrameDoubled(benchmark::State& st) {
  DRW_InitTables();
  int h = OpenMovie("d.mov", 320, 240, true);
  uint32_t len = LoadFrame(h);
  ImageF t = {};
  IMG_Alloc_F(&t, 640, 480);
  for (auto _ : st) {
    MOV_DecodeBmpAnimeFrame(h, &t, 24, 1, len);
    benchmark::DoNotOptimize(t.pixels);
  }
  IMG_Free_T(&t);
}

// Baseline: the archive decoder into indices, then the palette lookup.
void BM_Baseline_DecodeThenMap(benchmark::State& st) {
  MkMovFrame f = Frame(640, 480, true);
  std::vector<uint8_t> data = MKMOV_FrameData(f);
  std::vector<uint8_t> idx(640 * 480), out(640 * 480 * 3);
  for (auto _ : st) {
    FIL_DecodeLzss(idx.data(), (uint32_t)idx.size(), data.data() + 1024, (uint32_t)data.size() - 1024);
    for (size_t i = 0; i < idx.size(); i++) memcpy(&out[3 * i], &data[4 * idx[i]], 3);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_RawFrameIntoTarget(benchmark::State& st) {
  int h = OpenMovie("r.mov", 640, 480, false);
  uint32_t len = LoadFrame(h);
  ImageT t = {};
  IMG_Alloc_T(&t, 640, 480);
  for (auto _ : st) {
    MOV_DecodeBmpAnimeFrame(h, &t, 32, 0, len);
    benchmark::DoNotOptimize(t.pixels);
  }
  IMG_Free_T(&t);
}

void BM_Baseline_MemcpyFrame(benchmark::State& st) {
  std::vector<uint8_t> a(640 * 480 * 4, 1), b(640 * 480 * 4);
  for (auto _ : st) {
    memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
  }
}

BENCHMARK(BM_Baseline_DecodeThenMap);
BENCHMARK(BM_LzssFrameIntoTarget);
BENCHMARK(BM_LzssFrameDoubled);
BENCHMARK(BM_Baseline_MemcpyFrame);
BENCHMARK(BM_RawFrameIntoTarget);

}  // namespace

BENCHMARK_MAIN();
