// Bitmaps in memory: top-down rows padded to 4 bytes, zero-filled.
#include "platform/common/plt_bitmap_rec.h"
#include <cstdlib>

// Creates a bitmap record that owns a separately allocated zeroed pixel buffer, copies its
// description out on request, and frees both together.
PltBitmap PLT_CreateBitmap(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;
  // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words, 16 bytes.
  int pitch = ((width * bitsPerPixel + 31) / 32) * 4;
  uint8_t* bits = static_cast<uint8_t*>(calloc((size_t)pitch * (size_t)height, 1));
  if (!bits) return nullptr;
  return new PltBitmapRec{PltBitmapInfo{bits, width, height, bitsPerPixel, pitch}};
}

void PLT_DeleteBitmap(PltBitmap bitmap) {
  if (!bitmap) return;
  free(bitmap->info.bits);
  delete bitmap;
}

int PLT_GetBitmapInfo(PltBitmap bitmap, PltBitmapInfo* info) {
  if (!bitmap || !info) return 0;
  *info = bitmap->info;
  return 1;
}
