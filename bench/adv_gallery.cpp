// A frame of the CG gallery in the middle of a page turn (twelve
// thumbnails scaled about their cells and blended by alpha over the plain
// background) beside a frame of the composed page alone (background and
// thumbnails in one picture), in the same run. The pictures are written
// into a folder of their own by the BMP writer.
#include "bench/bench_ratio.h"
#include "bench/bench_pictures.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/adv/mnu_extras.h"
#include "game/adv/mnu_screens.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "platform/fake/fake_control.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

constexpr int kW = 640, kH = 480;

char s_Dir[] = "/tmp/bench_adv_gallery_XXXXXX";

bool Setup() {
  static bool built = false, ok = false;
  if (built) return ok;
  built = true;
  if (!BENCH_EnterTempFolder(s_Dir)) return false;
  const struct {
    const char* name;
    int bits, w, h;
  } pics[] = {{"grp/t1000.bmp", 24, 640, 480}, {"grp/t1001.bmp", 24, 496, 224}, {"grp/t1002.bmp", 24, 640, 480},
              {"grp/t1010.bmp", 24, 130, 98},  {"grp/f0007.bmp", 8, 640, 480}};
  int seed = 0;
  for (const auto& p : pics)
    if (!MKBMP_Save(p.name, BENCH_Picture(p.bits, p.w, p.h, seed++))) return false;
  // The thumbnails of the first two pages, every code seen.
  for (int page = 0; page < 2; ++page)
    for (int cell = 0; cell < MNU_CELLS; ++cell)
      for (int k = 0; k < MNU_CELL_CODES && g_GalleryTable[page][cell][k] > 0; ++k) {
        const int code = g_GalleryTable[page][cell][k];
        char name[48] = "grp/";
        MNU_GalleryPictureName(code, 1, name + 4, (int)sizeof name - 4);
        if (!MKBMP_Save(name, BENCH_Picture(24, MNU_CELL_W, MNU_CELL_H, seed++))) return false;
        SAV_SetCgSeen(MNU_GalleryCodeGroup(code), MNU_GalleryCodeBit(code));
      }
  FILE* f = fopen("grp/nega.amp", "wb");
  if (!f) return false;
  for (int i = 0; i < 256; ++i) fputc(255 - i, f);
  fclose(f);
  DRW_SetHighColor555();
  DRW_InitTables();
  g_WorkDepth = 24;
  FakeSetTime(1000);
  // The gallery set up on page 1, the captured title hidden.
  DSP_ClearAll();
  MNU_OpenGallery(10, 20, 0, 1);
  MNU_GalleryStep();
  DSP_ShowSprite(20, 0);
  ok = true;
  return ok;
}

void BM_ComposedPageFrame(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("the pictures were not made");
    return;
  }
  MNU_BakeThumbnails(1);
  std::vector<uint8_t> px((size_t)kW * kH * 3);
  ImageF screen = {px.data(), kW, kH};
  for (auto _ : state) {
    DSP_Render(&screen, 24);
    benchmark::DoNotOptimize(px.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposedPageFrame);

// c = 384: the new page's thumbnails at alpha 128, 1 + 16/256 as large.
void BM_PageTurnFrame(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("the pictures were not made");
    return;
  }
  g_Gallery.previousPage = 0;
  g_Gallery.page = 1;
  MNU_BakeThumbnails(0);
  MNU_BuildGalleryPage(1);
  MNU_TurnPage(g_Gallery.toggle, 384 * 1088 / 512, 1, 1);
  std::vector<uint8_t> px((size_t)kW * kH * 3);
  ImageF screen = {px.data(), kW, kH};
  for (auto _ : state) {
    DSP_Render(&screen, 24);
    benchmark::DoNotOptimize(px.data());
    benchmark::ClobberMemory();
  }
  MNU_BakeThumbnails(1);
}
BENCHMARK(BM_PageTurnFrame);

}  // namespace

int main(int argc, char** argv) {
  return BENCH_Main(argc, argv, "x the composed page", {{"", "BM_ComposedPageFrame"}});
}
