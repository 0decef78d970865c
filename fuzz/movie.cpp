// Fuzz target: palette-and-index movie files over arbitrary bytes. The
// input is written as "mov\f.mov" in a private folder, opened, and played
// on the fake clock into targets of all four depths (small ones, so that
// output falls outside them), doubled onto a screen-sized target, with a
// stall that makes the player catch up and loops from the unread header
// byte 7.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "game/display/mov.h"
#include "game/render/render.h"
#include "platform/fake/fake_control.h"

namespace {

ImageB g_B;
ImageH g_H;
ImageF g_F;
ImageT g_T;
ImageF g_Screen;

bool Setup() {
  DRW_InitTables();
  static char dir[] = "/tmp/fuzz_movie_XXXXXX";
  if (!mkdtemp(dir)) abort();
  if (chdir(dir) != 0) abort();
  mkdir("mov", 0700);
  atexit([] {
    remove("mov/f.mov");
    rmdir("mov");
    remove("err/debug.txt");
    rmdir("err");
    if (chdir("/") == 0) rmdir(dir);
  });
  IMG_Alloc_B(&g_B, 40, 30, 0);
  IMG_Alloc_H(&g_H, 40, 30, 0);
  IMG_Alloc_F(&g_F, 33, 17);
  IMG_Alloc_T(&g_T, 40, 30);
  IMG_Alloc_F(&g_Screen, 640, 480);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  if (size > 1 << 20) return 0;
  FILE* f = fopen("mov/f.mov", "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  FakeSetTime(1000);
  int h = MOV_OpenBmpAnime("mov\\f.mov");
  if (h < 0) return 0;
  int loops = size > 7 ? data[7] % 4 : 1;
  MOV_StartBmpAnime(h, MOV_STATE_PLAYING, loops);
  void* targets[] = {&g_B, &g_H, &g_F, &g_T, &g_Screen};
  const int bpp[] = {8, 16, 24, 32, 24};
  for (int i = 0; i < 24; i++) {
    FakeAdvanceTime(i == 10 ? 1000 : 16);
    int k = i % 5;
    MOV_UpdateBmpAnime(h, targets[k], bpp[k], k == 4);
  }
  MOV_ContinueBmpAnime(h, 1);
  MOV_CloseBmpAnime(h);
  return 0;
}
