// BMP pictures of the game's variant: the folder of pictures, and the
// loaders into the four formats. The header fields read are the alpha-plane
// flag (offset 6), the pixel offset (10), the size (18, 22) and the bit
// count (28); the pixel data starts at byte 54. Before anything is
// allocated a loader refuses a picture past the size limits and one whose
// pixel data the file does not hold, with the bit-count box and a log line
// that names the size.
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
  int32_t rawWidth, rawHeight;  // as the header has them (for the log)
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
  h.rawWidth = w;
  h.rawHeight = hh;
  h.bits = (int)bmp_Field(file, size, 28, 2);
  int64_t height = hh;
  h.bottomUp = 1;
  if (height < 0) {
    height = -height;
    h.bottomUp = 0;
  }
  // Each side on its own, then the whole picture: a small file must not
  // claim a picture that takes gigabytes.
  h.sane = w >= 0 && w <= IMG_MAX_SIDE && height <= IMG_MAX_SIDE && (int64_t)w * height <= IMG_MAX_PIXELS;
  h.width = h.sane ? w : 0;
  h.height = h.sane ? (int)height : 0;
  return h;
}

void bmp_BadBits(const char* name, int bits) {
  DBG_ErrorBox(nullptr, SJ("BMPデータのBIT数が異常です[%s](%dBIT?)"), name, bits);
}

// A size the loaders refuse: the log names it, the box is the loader's.
void bmp_BadSize(const char* name, const BmpHeader& h) {
  DBG_Log(SJ("BMPの大きさが異常です[%s](%ld x %ld)\n"), name, (long)h.rawWidth, (long)h.rawHeight);
  bmp_BadBits(name, h.bits);
}

enum BmpTarget { BMP_TO_T, BMP_TO_F, BMP_TO_H, BMP_TO_B };

// Bytes after byte 54 that the picture's pixel data takes for this
// record: rows (the last one without its padding), for 8 bits the colour
// table before them and the alpha plane after them when the conversion
// takes it. -1 when the record does not take the bit count.
int64_t bmp_DataNeeded(const BmpHeader& h, BmpTarget target) {
  int64_t w = h.width, rows = h.height;
  if (w == 0 || rows == 0) return 0;
  switch (h.bits) {
    case 24:
      if (target == BMP_TO_B) return -1;
      return (w * 3 + (w & 3)) * (rows - 1) + w * 3;
    case 32:
      if (target == BMP_TO_F || target == BMP_TO_B) return -1;
      return w * 4 * rows;
    case 8: {
      // Index rows counted at their width: the padded rows of a bottom-up
      // 8-bit record may run past a file that holds unpadded ones, and the
      // part missing reads as zero.
      int64_t table = h.tableLen > 0 ? h.tableLen : 0;
      bool plane = h.alphaFlag && target != BMP_TO_F;
      return table + w * rows + (plane ? w * rows : 0);
    }
  }
  return -1;
}

// The checks made before anything is allocated: the size, and pixel data
// that the file holds whole. False after the log line and the box.
bool bmp_Acceptable(const BmpHeader& h, size_t size, BmpTarget target, const char* name) {
  if (!h.sane) {
    bmp_BadSize(name, h);
    return false;
  }
  int64_t need = bmp_DataNeeded(h, target);
  int64_t avail = size > 54 ? (int64_t)size - 54 : 0;
  if (need > avail) {
    DBG_Log(SJ("BMPの画素データがファイルに収まりません[%s](%ld x %ld, %dBIT, %lld/%lldバイト)\n"), name,
            (long)h.rawWidth, (long)h.rawHeight, h.bits, (long long)avail, (long long)need);
    bmp_BadBits(name, h.bits);
    return false;
  }
  return true;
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
  if (!bmp_Acceptable(h, size, BMP_TO_T, name)) {
    *hasAlpha = 0;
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
  if (!bmp_Acceptable(h, size, BMP_TO_F, name)) return 0;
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
  if (!bmp_Acceptable(h, size, BMP_TO_H, name)) {
    *hasAlpha = 0;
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
  if (!bmp_Acceptable(h, size, BMP_TO_B, name)) {
    *hasAlpha = 0;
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
