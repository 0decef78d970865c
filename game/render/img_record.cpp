// The four image records: allocate (always freeing first), free, and copy
// into an independent record. Blocks are calloc'd; a failed allocation
// leaves a null pointer that every drawing dispatcher tests.
#include <cstdlib>
#include <cstring>
#include "game/render/render.h"
#include "game/shell/dbg.h"

// A zero-filled block of count elements of size bytes; null when the size
// cannot be had. A zero count gives a live zero-byte block.
static void* img_Block(int64_t count, size_t size) {
  // A count is negative when just one of the two sides is.
  if (count < 0) return nullptr;
  // Tested by division, since the product itself could wrap. Size is never 0 here: the callers
  // pass 1 to 4.
  if ((uint64_t)count > SIZE_MAX / size) return nullptr;
  // An empty picture still asks for one byte: calloc may answer a request for nothing with null,
  // which the callers would read as a failed allocation.
  void* p = calloc(count == 0 ? 1 : (size_t)count, count == 0 ? 1 : size);
  if (!p) DBG_Log("IMG: out of memory (%lld bytes)\n", (long long)count * (long long)size);
  return p;
}

// Both sides are widened before they are multiplied: 65536 x 65536 gives 4294967296 here but would
// overflow an int.
static int64_t img_Count(int width, int height) { return (int64_t)width * (int64_t)height; }

// The pixels must be null or a heap block; bits that IMG_CreateScreenDib_T put there come from the
// bitmap section and must not be freed here. Clearing the pointer makes a second call harmless,
// which the BMP loaders rely on: load, decode and allocate each free the same record.
void IMG_Free_T(ImageT* img) {
  if (img->pixels) free(img->pixels);
  img->pixels = nullptr;
  img->width = 0;
  img->height = 0;
}

// The cast holds only while ImageF and ImageT lay out their pixels, width and height alike.
void IMG_Free_T(ImageF* img) { IMG_Free_T(reinterpret_cast<ImageT*>(img)); }

void IMG_Free_H(ImageH* img) {
  if (img->pixels) free(img->pixels);
  img->pixels = nullptr;
  if (img->alpha) free(img->alpha);
  img->alpha = nullptr;
  img->width = 0;
  img->height = 0;
}

void IMG_Free_B(ImageB* img) {
  if (img->indices) free(img->indices);
  img->indices = nullptr;
  // The palette must be a block of its own. After IMG_CreateScreenDib_B it may point at the static
  // g_DibHeaderB.colors, which free must not get.
  if (img->palette) free(img->palette);
  img->palette = nullptr;
  if (img->alpha) free(img->alpha);
  img->alpha = nullptr;
  img->width = 0;
  img->height = 0;
}

// Width and height are set even when the block cannot be had, so test the pixels, not the size, to
// learn whether it worked.
void IMG_Alloc_T(ImageT* img, int width, int height) {
  IMG_Free_T(img);
  img->width = width;
  img->height = height;
  img->pixels = static_cast<uint8_t*>(img_Block(img_Count(width, height), 4));
}

void IMG_Alloc_F(ImageF* img, int width, int height) {
  IMG_Free_T(img);
  img->width = width;
  img->height = height;
  img->pixels = static_cast<uint8_t*>(img_Block(img_Count(width, height), 3));
}

void IMG_Alloc_H(ImageH* img, int width, int height, int withAlpha) {
  IMG_Free_H(img);
  img->width = width;
  img->height = height;
  img->pixels = static_cast<uint16_t*>(img_Block(img_Count(width, height), 2));
  // Without withAlpha the plane stays null from the free above; the BMP decoders pass 0 and let
  // the conversion attach a plane.
  if (withAlpha) img->alpha = static_cast<uint8_t*>(img_Block(img_Count(width, height), 1));
}

void IMG_Alloc_B(ImageB* img, int width, int height, int withAlpha) {
  IMG_Free_B(img);
  img->width = width;
  img->height = height;
  img->indices = static_cast<uint8_t*>(img_Block(img_Count(width, height), 1));
  img->palette = static_cast<uint32_t*>(img_Block(256, 4));
  if (withAlpha) img->alpha = static_cast<uint8_t*>(img_Block(img_Count(width, height), 1));
}

// dst must be another record than src: the allocation frees dst's pixels first, so copying a
// record onto itself would leave it blank.
void IMG_Copy_T(ImageT* dst, const ImageT* src) {
  IMG_Alloc_T(dst, src->width, src->height);
  if (dst->pixels && src->pixels) memcpy(dst->pixels, src->pixels, (size_t)img_Count(src->width, src->height) * 4);
}

void IMG_Copy_F(ImageF* dst, const ImageF* src) {
  IMG_Alloc_F(dst, src->width, src->height);
  if (dst->pixels && src->pixels) memcpy(dst->pixels, src->pixels, (size_t)img_Count(src->width, src->height) * 3);
}

void IMG_Copy_H(ImageH* dst, const ImageH* src) {
  IMG_Alloc_H(dst, src->width, src->height, src->alpha != nullptr);
  size_t n = (size_t)img_Count(src->width, src->height);
  if (dst->pixels && src->pixels) memcpy(dst->pixels, src->pixels, n * 2);
  if (dst->alpha && src->alpha) memcpy(dst->alpha, src->alpha, n);
}

void IMG_Copy_B(ImageB* dst, const ImageB* src) {
  IMG_Alloc_B(dst, src->width, src->height, src->alpha != nullptr);
  size_t n = (size_t)img_Count(src->width, src->height);
  if (dst->indices && src->indices) memcpy(dst->indices, src->indices, n);
  // 256 colours of 4 bytes, whatever the picture's size. If src has no palette, dst keeps a zeroed
  // one.
  if (dst->palette && src->palette) memcpy(dst->palette, src->palette, 1024);
  if (dst->alpha && src->alpha) memcpy(dst->alpha, src->alpha, n);
}
