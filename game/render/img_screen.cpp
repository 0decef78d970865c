// Screen sections of the four formats over shared static headers.
#include "game/render/img_screen.h"
#include <cstring>

// 307200 is 640 x 480 at one byte a pixel. The empty colour table is filled by
// IMG_CreateScreenDib_B before the header is used.
ImgDibHeaderB g_DibHeaderB = {{40, 640, 480, 1, 8, PLT_BI_RGB, 307200, 0, 0, 256, 0}, {}};
// With PLT_BI_BITFIELDS the three masks after the header tell where the channels lie: five bits
// each, red on top, bit 15 unused.
ImgDibHeaderH g_DibHeaderH = {{40, 640, 480, 1, 16, PLT_BI_BITFIELDS, 614400, 0, 0, 0, 0},
                              {0x7C00, 0x03E0, 0x001F}};
ImgDibHeaderF g_DibHeaderF = {{40, 640, 480, 1, 24, PLT_BI_RGB, 0, 0, 0, 0, 0}};
ImgDibHeaderT g_DibHeaderT = {{40, 640, 480, 1, 32, PLT_BI_RGB, 0, 0, 0, 0, 0},
                              {0x00FF0000, 0x0000FF00, 0x000000FF}};

// Patches the size, replaces the caller's bitmap and returns the bits.
static void* img_MakeSection(PltWindow window, PltBitmap* bitmap, PltBitmapInfoHeader* header, int width,
                             int height) {
  header->width = width;
  // A negative height asks for top-down rows, the order the image records use: 480 becomes -480.
  header->height = -height;
  // *bitmap must be null or a live bitmap on entry. Deleting it ends the old bits, so the caller
  // has to overwrite its pixel pointer with the result, null included.
  if (*bitmap) {
    PLT_DeleteBitmap(*bitmap);
    *bitmap = nullptr;
  }
  void* bits = nullptr;
  *bitmap = PLT_CreateDIBSection(window, header, PLT_DIB_RGB_COLORS, &bits);
  if (!*bitmap) bits = nullptr;
  return bits;
}

void IMG_CreateScreenDib_B(PltWindow window, PltBitmap* bitmap, ImageB* img, int width, int height) {
  img->width = width;
  img->height = height;
  if (img->palette) {
    // After an earlier call without a palette the record points at this very table, and memcpy
    // must not copy a block onto itself.
    if (img->palette != g_DibHeaderB.colors) memcpy(g_DibHeaderB.colors, img->palette, sizeof g_DibHeaderB.colors);
  } else {
    // Equal blue, green and red: index 0x80 becomes 0x00808080.
    for (uint32_t k = 0; k < 256; ++k) g_DibHeaderB.colors[k] = k | (k << 8) | (k << 16);
    img->palette = g_DibHeaderB.colors;
  }
  // The colours must be in place by now, as the creation reads them from directly behind the
  // header.
  img->indices = static_cast<uint8_t*>(img_MakeSection(window, bitmap, &g_DibHeaderB.header, width, height));
}

void IMG_CreateScreenDib_H(PltWindow window, PltBitmap* bitmap, ImageH* img, int width, int height) {
  img->width = width;
  img->height = height;
  img->pixels = static_cast<uint16_t*>(img_MakeSection(window, bitmap, &g_DibHeaderH.header, width, height));
}

// Section rows are padded to a multiple of 4 bytes, while the conversions lay ImageF rows width *
// 3 apart. The two agree when width is a multiple of 4: 640 gives 1920.
void IMG_CreateScreenDib_F(PltWindow window, PltBitmap* bitmap, ImageF* img, int width, int height) {
  img->width = width;
  img->height = height;
  img->pixels = static_cast<uint8_t*>(img_MakeSection(window, bitmap, &g_DibHeaderF.header, width, height));
}

void IMG_CreateScreenDib_T(PltWindow window, PltBitmap* bitmap, ImageT* img, int width, int height) {
  img->width = width;
  img->height = height;
  img->pixels = static_cast<uint8_t*>(img_MakeSection(window, bitmap, &g_DibHeaderT.header, width, height));
}
