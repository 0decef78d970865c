// Fuzz target: the BMP loaders of all four formats over arbitrary bytes
// taken as a whole picture file. Pictures whose header claims more than a
// million pixels are skipped here to keep each run small; the loaders'
// own limit is tested elsewhere.
#include <cstdint>
#include <cstdlib>

#include "game/render/render.h"

namespace {

bool Setup() {
  DRW_SetHighColor555();
  DRW_InitPackTables();
  return true;
}

int32_t Field32(const uint8_t* d, size_t n, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; i++)
    if (at + i < n) v |= (uint32_t)d[at + i] << (8 * i);
  return (int32_t)v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  int64_t w = Field32(data, size, 18), h = Field32(data, size, 22);
  if (h < 0) h = -h;
  if (w > 0 && h > 0 && w * h > (1 << 20)) return 0;
  int hasAlpha = 0;
  ImageT t = {};
  IMG_DecodeBmp_T(data, size, "fuzz.bmp", &t, &hasAlpha);
  IMG_Free_T(&t);
  ImageF f = {};
  IMG_DecodeBmp_F(data, size, "fuzz.bmp", &f);
  IMG_Free_T(&f);
  ImageH hh = {};
  IMG_DecodeBmp_H(data, size, "fuzz.bmp", &hh, &hasAlpha);
  IMG_Free_H(&hh);
  ImageB b = {};
  IMG_DecodeBmp_B(data, size, "fuzz.bmp", &b, &hasAlpha);
  IMG_Free_B(&b);
  return 0;
}
