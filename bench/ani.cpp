// Animations: drawing a frame of eight 64 x 64 parts through ANI_Draw
// beside the same eight draws made straight through the FF family, and
// one logic step over all 256 slots, unused or all playing. After the run
// a table gives each figure as a multiple of the straight draws.
#include "bench/bench_ratio.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/display/ani.h"
#include "game/render/drw_ff.h"
#include "tools/mkani/mkani_write.h"

namespace {

constexpr int kParts = 8;
constexpr int kSide = 64;

ImageF& Target() {
  static ImageF t = [] {
    ImageF img{};
    IMG_Alloc_F(&img, 640, 480);
    return img;
  }();
  return t;
}

// The picture in cache entry 0 and an eight-part animation over it in
// every slot (all stopped).
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  DRW_InitTables();
  AniImage* e = &g_AniImages[0];
  e->image.inUse = 1;
  e->image.format = IMG_FMT_F;
  e->count = ANI_COUNT_PINNED;
  IMG_Alloc_F(&e->image.image24, kSide * 2, kSide * 2);
  for (int i = 0; i < kSide * kSide * 12; i++) e->image.image24.pixels[i] = (uint8_t)(i * 31 + (i >> 9));
  MkAni a;
  a.rate = 60;
  a.pictures = {"p.bmp"};
  MkAniSequence s;
  for (int k = 0; k < kParts; k++) {
    MkAniPart p;
    p.sx = (k & 1) * kSide, p.sy = (k >> 1 & 1) * kSide, p.sw = kSide, p.sh = kSide;
    p.dx = k * 70, p.dy = (k & 3) * 90;
    s.parts.push_back(p);
  }
  a.sequences = {s, s};
  a.script = {{2, 0, 0, 0}, {1, 0, 2, 0}, {1, 1, 1, 3}, {3, 0, 0, 0}};
  const std::vector<uint8_t> bytes = MKANI_Write(a);
  for (int slot = 0; slot < ANI_SLOTS; slot++) {
    size_t names = 0;
    if (!ANI_ParseFile(&g_AniSlots[slot], bytes.data(), bytes.size(), &names)) abort();
    g_AniSlots[slot].inUse = 1;
    g_AniSlots[slot].imageIndex[0] = 0;
  }
}

void BM_DirectFF(benchmark::State& state) {
  Setup();
  const AniSequence& seq = g_AniSlots[0].sequences[0];
  for (auto _ : state) {
    for (uint32_t k = 0; k < seq.partCount; k++) {
      const AniPart& p = seq.parts[k];
      DrawContext ctx;
      DRW_SetParam(&ctx, IMG_FMT_F, &Target(), 20 + p.dx, 30 + p.dy, p.sw, p.sh, IMG_FMT_F,
                   &g_AniImages[0].image.image24, p.sx, p.sy, p.sw, p.sh, 0, nullptr, 0, 0, 0, 0, 128, 128, 128,
                   p.key, &g_DefaultClip, 0, 0, 0);
      DRW_DrawBMP_FF(ctx);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectFF);

void BM_AniDraw(benchmark::State& state) {
  Setup();
  ANI_Play(0, 1, 0, 0, 0);
  for (auto _ : state) {
    ANI_Draw(&Target(), 24, 0, 20, 30, 128, 128, 128, &g_DefaultClip, 0, 0, 0);
    benchmark::ClobberMemory();
  }
  ANI_SetPlaying(0, 0);
}
BENCHMARK(BM_AniDraw);

void BM_StepAllStopped(benchmark::State& state) {
  Setup();
  for (int s = 0; s < ANI_SLOTS; s++) ANI_SetPlaying(s, 0);
  for (auto _ : state) {
    ANI_StepAll(60);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StepAllStopped);

void BM_StepAllPlaying(benchmark::State& state) {
  Setup();
  for (int s = 0; s < ANI_SLOTS; s++) ANI_Play(s, 1, 0, 0, state.range(0));
  for (auto _ : state) {
    ANI_StepAll(60);
    benchmark::ClobberMemory();
  }
  for (int s = 0; s < ANI_SLOTS; s++) ANI_SetPlaying(s, 0);
}
BENCHMARK(BM_StepAllPlaying)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) { return BENCH_Main(argc, argv, "x direct", {{"", "BM_DirectFF"}}); }
