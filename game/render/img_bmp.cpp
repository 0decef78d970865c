// BMP pictures of the game's variant: the folder of pictures, and the
// loaders into the four formats. The header fields read are the alpha-plane
// flag (offset 6), the pixel offset (10), the size (18, 22) and the bit
// count (28); the pixel data starts at byte 54.
#include <cstdlib>
#include "game/render/render.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"

const char* g_ImageDir = "grp";

void IMG_SetImageDir(const char* dir) { g_ImageDir = dir; }
const char* IMG_GetImageDir() { return g_ImageDir; }

namespace {

struct BmpHeader {
  int alphaFlag;   // bfReserved1
  int tableLen;    // bfOffBits - 54
  int width;
  int height;      // positive
  int bottomUp;
  int bits;
  int sane;        // width and height within the limits
};

uint32_t bmp_Field(const uint8_t* file, size_t size, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; i++)
    if (at + i < size) v |= (uint32_t)file[at + i] << (8 * i);
  return v;
}

BmpHeader bmp_Header(const uint8_t* file, size_t size) {
  BmpHeader h;
  h.alphaFlag = (int)bmp_Field(file, size, 6, 2);
  int64_t off = bmp_Field(file, size, 10, 4);
  int64_t table = off - 54;
  h.tableLen = table > 0x7FFFFFFF ? 0x7FFFFFFF : (int)table;
  int32_t w = (int32_t)bmp_Field(file, size, 18, 4);
  int32_t hh = (int32_t)bmp_Field(file, size, 22, 4);
  h.bits = (int)bmp_Field(file, size, 28, 2);
  int64_t height = hh;
  h.bottomUp = 1;
  if (height < 0) {
    height = -height;
    h.bottomUp = 0;
  }
  h.sane = w >= 0 && w <= IMG_MAX_SIDE && height <= IMG_MAX_SIDE;
  h.width = h.sane ? w : 0;
  h.height = h.sane ? (int)height : 0;
  return h;
}

void bmp_BadBits(const char* name, int bits) {
  DBG_ErrorBox(nullptr, SJ("BMPデータのBIT数が異常です[%s](%dBIT?)"), name, bits);
}

const uint8_t* bmp_Data(const uint8_t* file, size_t size, size_t* avail) {
  *avail = size > 54 ? size - 54 : 0;
  return size > 54 ? file + 54 : file;
}

// Reads the picture file from the picture folder and hands its bytes to
// decode(file, size); 0 when the file cannot be read.
template <class F>
int bmp_LoadThen(const char* name, F decode) {
  uint8_t* file = nullptr;
  uint32_t size = FIL_LoadFile(g_ImageDir, name, &file);
  if (size == 0 || !file) {
    free(file);
    return 0;
  }
  int r = decode(file, (size_t)size);
  free(file);
  return r;
}

}  // namespace

int IMG_DecodeBmp_T(const uint8_t* file, size_t size, const char* name, ImageT* img, int* hasAlpha) {
  IMG_Free_T(img);
  BmpHeader h = bmp_Header(file, size);
  if (!h.sane) {
    *hasAlpha = 0;
    bmp_BadBits(name, h.bits);
    return 0;
  }
  IMG_Alloc_T(img, h.width, h.height);
  *hasAlpha = h.alphaFlag;
  size_t avail;
  const uint8_t* data = bmp_Data(file, size, &avail);
  switch (h.bits) {
    case 8: return IMG_ConvBmp8_T(img, data, avail, h.bottomUp, h.alphaFlag, h.tableLen);
    case 24: return IMG_ConvBmp24_T(img, data, avail, h.bottomUp);
    case 32:
      *hasAlpha = 1;
      return IMG_ConvBmp32_T(img, data, avail, h.bottomUp);
  }
  bmp_BadBits(name, h.bits);
  return 0;
}

int IMG_DecodeBmp_F(const uint8_t* file, size_t size, const char* name, ImageF* img) {
  IMG_Free_T(img);
  BmpHeader h = bmp_Header(file, size);
  if (!h.sane) {
    bmp_BadBits(name, h.bits);
    return 0;
  }
  IMG_Alloc_F(img, h.width, h.height);
  size_t avail;
  const uint8_t* data = bmp_Data(file, size, &avail);
  switch (h.bits) {
    case 8: return IMG_ConvBmp8_F(img, data, avail, h.bottomUp, h.alphaFlag, h.tableLen);
    case 24: return IMG_ConvBmp24_F(img, data, avail, h.bottomUp);
  }
  bmp_BadBits(name, h.bits);
  return 0;
}

int IMG_DecodeBmp_H(const uint8_t* file, size_t size, const char* name, ImageH* img, int* hasAlpha) {
  IMG_Free_H(img);
  BmpHeader h = bmp_Header(file, size);
  if (!h.sane) {
    *hasAlpha = 0;
    bmp_BadBits(name, h.bits);
    return 0;
  }
  IMG_Alloc_H(img, h.width, h.height, 0);
  *hasAlpha = h.alphaFlag;
  size_t avail;
  const uint8_t* data = bmp_Data(file, size, &avail);
  switch (h.bits) {
    case 8: return IMG_ConvBmp8_H(img, data, avail, h.bottomUp, h.alphaFlag, h.tableLen);
    case 24: return IMG_ConvBmp24_H(img, data, avail, h.bottomUp);
    case 32:
      *hasAlpha = 1;
      return IMG_ConvBmp32_H(img, data, avail, h.bottomUp);
  }
  bmp_BadBits(name, h.bits);
  return 0;
}

int IMG_DecodeBmp_B(const uint8_t* file, size_t size, const char* name, ImageB* img, int* hasAlpha) {
  IMG_Free_B(img);
  BmpHeader h = bmp_Header(file, size);
  if (!h.sane) {
    *hasAlpha = 0;
    bmp_BadBits(name, h.bits);
    return 0;
  }
  IMG_Alloc_B(img, h.width, h.height, 0);
  *hasAlpha = h.alphaFlag;
  size_t avail;
  const uint8_t* data = bmp_Data(file, size, &avail);
  if (h.bits == 8) return IMG_ConvBmp8_B(img, data, avail, h.bottomUp, h.alphaFlag, h.tableLen);
  bmp_BadBits(name, h.bits);
  return 0;
}

int IMG_LoadBmp_T(const char* name, ImageT* img, int* hasAlpha) {
  IMG_Free_T(img);
  return bmp_LoadThen(name, [&](const uint8_t* file, size_t size) {
    return IMG_DecodeBmp_T(file, size, name, img, hasAlpha);
  });
}

int IMG_LoadBmp_F(const char* name, ImageF* img) {
  IMG_Free_T(img);
  return bmp_LoadThen(name, [&](const uint8_t* file, size_t size) {
    return IMG_DecodeBmp_F(file, size, name, img);
  });
}

int IMG_LoadBmp_H(const char* name, ImageH* img, int* hasAlpha) {
  IMG_Free_H(img);
  return bmp_LoadThen(name, [&](const uint8_t* file, size_t size) {
    return IMG_DecodeBmp_H(file, size, name, img, hasAlpha);
  });
}

int IMG_LoadBmp_B(const char* name, ImageB* img, int* hasAlpha) {
  IMG_Free_B(img);
  return bmp_LoadThen(name, [&](const uint8_t* file, size_t size) {
    return IMG_DecodeBmp_B(file, size, name, img, hasAlpha);
  });
}

int IMG_GetBmpBitCount(const char* name) {
  return bmp_LoadThen(name, [](const uint8_t* file, size_t size) { return (int)bmp_Field(file, size, 28, 2); });
}
