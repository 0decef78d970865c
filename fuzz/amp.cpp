// Fuzz target: ".amp" tone curves over arbitrary bytes. The input is
// written as a curve file and loaded through the file layer (refused
// sizes included); a loaded curve is applied to pictures of all four
// formats at an intensity taken from the input.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/render/render.h"

namespace {

std::string g_CurvePath;

bool Setup() {
  DRW_SetHighColor555();
  DRW_InitTables();
  static char dir[] = "/tmp/fuzz_amp_XXXXXX";
  if (!mkdtemp(dir)) abort();
  IMG_SetImageDir(dir);
  g_CurvePath = std::string(dir) + "/c.amp";
  atexit([] {
    remove(g_CurvePath.c_str());
    rmdir(dir);
  });
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  if (size > 4096) return 0;
  FILE* f = fopen(g_CurvePath.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  int intensity = size ? (int)data[0] * 3 - 200 : 256;  // also outside 0..256

  ImageT t = {};
  IMG_Alloc_T(&t, 5, 3);
  for (int i = 0; i < 60; i++) t.pixels[i] = (uint8_t)(i * 41);
  IMG_ApplyToneCurve_T(&t, "c.amp", intensity);
  IMG_ApplyToneCurve_T(&t, "c.amp", 256);
  ImageF fi = {};
  IMG_Alloc_F(&fi, 5, 3);
  IMG_ApplyToneCurve_F(&fi, "c.amp", intensity);
  ImageH h = {};
  IMG_Alloc_H(&h, 5, 3, 1);
  for (int i = 0; i < 15; i++) h.pixels[i] = (uint16_t)(i * 4099);
  IMG_ApplyToneCurve_H(&h, "c.amp", intensity);
  ImageB b = {};
  IMG_Alloc_B(&b, 2, 2, 0);
  for (int i = 0; i < 256; i++) b.palette[i] = (uint32_t)i * 0x01030507u;
  IMG_ApplyToneCurve_B(&b, "c.amp", intensity);
  if (size == 256 || size == 768 || size == 1280) IMG_ToneCurveOn_T(&t, data, (uint32_t)size, intensity);
  IMG_Free_T(&t);
  IMG_Free_T(&fi);
  IMG_Free_H(&h);
  IMG_Free_B(&b);
  return 0;
}
