// The chip theatre's cost beside a plain frame, in one run: one logic step
// of a full stage (50 chip sprites laid out by the camera, eight walking
// characters, the animations stepped) and its render, beside the
// render of one full-screen picture. The ratio table follows the run.
#include "bench/bench_ratio.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "tools/mkani/mkani_write.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// Three benchmarks share one temporary folder of generated files and one static screen buffer.
// MakeFolder writes the files, enters the folder and sets the drawing globals once per process.
// BuildStage then lays out the stage afresh for each chip run and refuses to go on unless the
// expected sprites are showing. StageSteps times the logic with or without the render, and the
// single picture's render is what both are divided by.
constexpr int kW = 640, kH = 480;
// A writable array, because mkdtemp replaces the X's in place; RemoveFolder later reads the
// finished name from it.
char s_Dir[] = "/tmp/bench_adv_chip_XXXXXX";
std::vector<std::string> s_Files;

// rmdir takes only empty folders, so the files go first, then grp, then the folder itself.
void RemoveFolder() {
  for (const std::string& name : s_Files) remove((std::string(s_Dir) + "/" + name).c_str());
  rmdir((std::string(s_Dir) + "/grp").c_str());
  rmdir(s_Dir);
}

std::vector<uint8_t> Picture(int w, int h, int bits, int seed) {
  MkBmpPicture p;
  p.bits = bits;
  p.width = w;
  p.height = h;
  p.pixels.resize((size_t)w * h * (bits / 8));
  // The product is shifted and then cut to its low byte: with seed 1, byte 400 is 2400 >> 3 = 300,
  // stored as 44.
  for (size_t i = 0; i < p.pixels.size(); i++) p.pixels[i] = (uint8_t)(i * (5 + seed) >> 3);
  if (bits == 32) {
    // Alpha sits at bytes 3, 7, 11 and so on; those divisible by 7 make pixels 1, 8, 15 clear and
    // the rest stay opaque. The colours are premultiplied only once alpha is final.
    for (size_t i = 3; i < p.pixels.size(); i += 4) p.pixels[i] = (uint8_t)(i % 7 == 0 ? 0 : 255);
    MKBMP_Premultiply(p.pixels);
  }
  return MKBMP_Write(p);
}

bool Save(const std::string& name, const std::vector<uint8_t>& bytes) {
  // The name is noted before the write, so a half-written file is removed as well.
  s_Files.push_back(name);
  return MKBMP_Save(name.c_str(), bytes);
}

bool SaveAni(const std::string& name, const std::string& text) {
  MkAni a;
  std::string error;
  if (!MKANI_Parse(text, &a, &error)) return false;
  return Save(name, MKANI_Write(a));
}

bool MakeFolder() {
  // A failed first attempt is remembered too: made is set before the work and ok stays false on
  // the early returns, so later calls do not try again.
  static bool made = false, ok = false;
  if (made) return ok;
  made = true;
  if (!mkdtemp(s_Dir) || chdir(s_Dir) != 0) return false;
  // Registered after s_Files was constructed, so at exit the handler runs before the vector is
  // destroyed.
  atexit(RemoveFolder);
  if (mkdir("grp", 0755) != 0) return false;
  ok = Save("grp/b01000.bmp", Picture(kW, kH, 24, 1)) && Save("grp/chip.bmp", Picture(128, 64, 24, 2)) &&
       Save("grp/walker.bmp", Picture(64, 96, 32, 3)) &&
       SaveAni("grp/tb01000.ani", "picture chip.bmp\nsequence\npart 0 0 0 64 64\nsequence\npart 0 64 0 64 64\n"
                                  "loop 0\nshow 0 6\nshow 1 6\nnext\n");
  for (int n = 0; n < 8 && ok; n++)
    ok = SaveAni("grp/tc0" + std::to_string(n) + "00000.ani",
                 "picture walker.bmp\nsequence\npart 0 0 0 32 96\nsequence\npart 0 32 0 32 96\n"
                 "loop 0\nshow 0 8 1\nshow 1 8 2\nnext\n");
  DRW_SetHighColor555();
  DRW_InitTables();
  // Matches the depth passed to DSP_Render and the three bytes per pixel of s_Screen.
  g_WorkDepth = 24;
  g_FrameRate = 60;
  g_Settings.wait = 1;
  g_Settings.level = 1;
  g_Settings.se = 0;
  return ok;
}

// Never resized, since s_ScreenImage keeps a pointer into it.
std::vector<uint8_t> s_Screen((size_t)kW * kH * 3);
ImageF s_ScreenImage = {s_Screen.data(), kW, kH};

void RenderOnce() { DSP_Render(&s_ScreenImage, 24); }

// Fifty chips of one repeat each, tiled over the stage, eight characters
// walking on the spot, the camera swaying.
bool BuildStage() {
  if (!MakeFolder()) return false;
  // The benchmark library may call a benchmark several times while it settles the iteration count,
  // so each build starts from a reset.
  AVG_ResetSceneBlock();
  AVG_SetBgColor(128, 128, 128);
  AVG_StartChipStage(1, 0, 0, 0, 0);
  // Ten 64-pixel columns by five rows: chip 37 lands at x 448, y 192.
  for (int i = 0; i < AVG_CHIPS; i++)
    if (AVG_AddChip(0, (i % 10) * 64, (i / 10) * 64, 64, 64, 0, 1, 100, -1, i % 4, 0, 0) != 1) return false;
  for (int n = 0; n < AVG_CHIP_CHARS; n++) {
    if (AVG_AddChipChar(n, 0, n * 70, 200 + n * 10, 1, 0, 2) != 1) return false;
  }
  AVG_UpdateChipStage();
  AVG_UpdateChipChars();
  int shown = 0;
  // Sprites 1 to 58 are the fifty chips and eight characters; one absent or hidden would make the
  // measured frame too cheap.
  for (int s = 1; s <= 58; s++) shown += g_Sprites[s].inUse && g_Sprites[s].visible ? 1 : 0;
  return shown == 58;
}

// One logic step of the stage (animations, stage, characters), rendered or not.
void StageSteps(benchmark::State& state, bool render) {
  if (!BuildStage()) {
    state.SkipWithError("the stage was not built");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    // The camera sways between two places, so the stage stays in view.
    AVG_SetChipCamera((step++ & 1) * 8, 0, 0, 0);
    ANI_StepAll(60);
    AVG_UpdateChipStage();
    AVG_UpdateChipChars();
    if (render) RenderOnce();
    benchmark::DoNotOptimize(s_Screen.data());
    benchmark::ClobberMemory();
  }
  AVG_ClearScene();
}

void BM_ChipStageStepAndRender(benchmark::State& state) { StageSteps(state, true); }
BENCHMARK(BM_ChipStageStepAndRender);
void BM_ChipStageStepOnly(benchmark::State& state) { StageSteps(state, false); }
BENCHMARK(BM_ChipStageStepOnly);

void BM_FrameFullScreenPicture(benchmark::State& state) {
  if (!MakeFolder()) {
    state.SkipWithError("no folder");
    return;
  }
  AVG_ResetSceneBlock();
  AVG_SetBgColor(128, 128, 128);
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
  // Without the picture the baseline would time an almost empty frame and inflate the ratios.
  if (!DSP_IsSlotUsed(0)) {
    state.SkipWithError("the picture was not loaded");
    return;
  }
  for (auto _ : state) {
    RenderOnce();
    benchmark::DoNotOptimize(s_Screen.data());
    benchmark::ClobberMemory();
  }
  AVG_ClearScene();
}
BENCHMARK(BM_FrameFullScreenPicture);

}  // namespace

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x one picture", {{"", "BM_FrameFullScreenPicture"}});
}
