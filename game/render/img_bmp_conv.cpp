// Conversions of BMP pixel data into the four image records. Each reads
// from byte 54 of the file (`avail` bytes are there) and writes a record
// whose size and pixel block are already set; rows come out top-down.
// The loaders refuse a file too short for its pixel data; the conversions
// read no byte past the end all the same (a read there yields zero bytes).
#include <cstdlib>
#include <cstring>
#include "game/render/render.h"

namespace {

// len readable bytes of the file data at off: the data itself when the
// whole range is inside, else a copy in scratch with the missing part zero.
const uint8_t* bmp_Bytes(const uint8_t* data, size_t avail, int64_t off, size_t len, uint8_t* scratch) {
  if (off >= 0 && (uint64_t)off <= avail && len <= avail - (size_t)off) return data + off;
  memset(scratch, 0, len);
  if (off < (int64_t)avail && off + (int64_t)len > 0) {
    int64_t from = off < 0 ? 0 : off;
    int64_t to = off + (int64_t)len < (int64_t)avail ? off + (int64_t)len : (int64_t)avail;
    memcpy(scratch + (from - off), data + from, (size_t)(to - from));
  }
  return scratch;
}

// A scratch row of at least len bytes (never null for len 0).
uint8_t* bmp_Scratch(size_t len) { return static_cast<uint8_t*>(calloc(len ? len : 1, 1)); }

int bmp_DstRow(int r, int height, int bottomUp) { return bottomUp ? height - 1 - r : r; }

// The colour table as 256 words; entries the file does not hold are 0.
void bmp_ColourTable(const uint8_t* data, size_t avail, int tableLen, uint32_t out[256]) {
  int entries = tableLen / 4;
  if (entries > 256) entries = 256;
  uint8_t scratch[1024];
  const uint8_t* t = bmp_Bytes(data, avail, 0, 1024, scratch);
  for (int k = 0; k < 256; k++) {
    out[k] = k < entries ? (uint32_t)t[k * 4] | ((uint32_t)t[k * 4 + 1] << 8) | ((uint32_t)t[k * 4 + 2] << 16) |
                               ((uint32_t)t[k * 4 + 3] << 24)
                         : 0;
  }
}

int64_t bmp_Row24(int width) { return (int64_t)width * 3 + (width & 3); }

// Walks the h file rows of rowLen bytes that start at first and follow
// each other every stride bytes, handing each to fn with the record row it
// lands on (top-down whatever the file's order).
template <class Fn>
void bmp_EachRow(const uint8_t* data, size_t avail, int64_t first, int64_t stride, size_t rowLen, int h,
                 int bottomUp, Fn fn) {
  uint8_t* scratch = bmp_Scratch(rowLen);
  for (int r = 0; r < h; r++)
    fn(bmp_Bytes(data, avail, first + (int64_t)r * stride, rowLen, scratch), (size_t)bmp_DstRow(r, h, bottomUp));
  free(scratch);
}

}  // namespace

int IMG_ConvBmp32_T(ImageT* img, const uint8_t* data, size_t avail, int bottomUp) {
  if (!img->pixels) return 1;
  int w = img->width, h = img->height;
  size_t rowLen = (size_t)w * 4;
  bmp_EachRow(data, avail, 0, (int64_t)rowLen, rowLen, h, bottomUp,
              [&](const uint8_t* s, size_t row) { memcpy(img->pixels + row * rowLen, s, rowLen); });
  return 1;
}

int IMG_ConvBmp24_T(ImageT* img, const uint8_t* data, size_t avail, int bottomUp) {
  if (!img->pixels) return 1;
  int w = img->width, h = img->height;
  bmp_EachRow(data, avail, 0, bmp_Row24(w), (size_t)w * 3, h, bottomUp, [&](const uint8_t* s, size_t row) {
    uint8_t* d = img->pixels + row * w * 4;
    for (int x = 0; x < w; x++) {
      d[x * 4 + 0] = s[x * 3 + 0];
      d[x * 4 + 1] = s[x * 3 + 1];
      d[x * 4 + 2] = s[x * 3 + 2];
      d[x * 4 + 3] = 0;
    }
  });
  return 1;
}

int IMG_ConvBmp24_F(ImageF* img, const uint8_t* data, size_t avail, int bottomUp) {
  if (!img->pixels) return 1;
  int w = img->width, h = img->height;
  size_t rowLen = (size_t)w * 3;
  bmp_EachRow(data, avail, 0, bmp_Row24(w), rowLen, h, bottomUp,
              [&](const uint8_t* s, size_t row) { memcpy(img->pixels + row * rowLen, s, rowLen); });
  return 1;
}

int IMG_ConvBmp32_H(ImageH* img, const uint8_t* data, size_t avail, int bottomUp) {
  int w = img->width, h = img->height;
  if (img->alpha) free(img->alpha);
  size_t n = (size_t)w * (size_t)h;
  img->alpha = static_cast<uint8_t*>(calloc(n ? n : 1, 1));
  if (!img->pixels) return 1;
  size_t rowLen = (size_t)w * 4;
  bmp_EachRow(data, avail, 0, (int64_t)rowLen, rowLen, h, bottomUp, [&](const uint8_t* s, size_t dstRow) {
    size_t row = dstRow * w;
    for (int x = 0; x < w; x++) {
      img->pixels[row + x] = (uint16_t)(g_PackR16[s[x * 4 + 2]] | g_PackG16[s[x * 4 + 1]] | g_PackB16[s[x * 4]]);
      if (img->alpha) img->alpha[row + x] = s[x * 4 + 3];
    }
  });
  return 1;
}

int IMG_ConvBmp24_H(ImageH* img, const uint8_t* data, size_t avail, int bottomUp) {
  if (!img->pixels) return 1;
  int w = img->width, h = img->height;
  bmp_EachRow(data, avail, 0, bmp_Row24(w), (size_t)w * 3, h, bottomUp, [&](const uint8_t* s, size_t row) {
    uint16_t* d = img->pixels + row * w;
    for (int x = 0; x < w; x++)
      d[x] = (uint16_t)(g_PackR16[s[x * 3 + 2]] | g_PackG16[s[x * 3 + 1]] | g_PackB16[s[x * 3]]);
  });
  return 1;
}

// The 8-bit conversions: indices follow the colour table in rows of
// exactly width bytes, then the alpha plane when the flag is set.
int IMG_ConvBmp8_T(ImageT* img, const uint8_t* data, size_t avail, int bottomUp, int alphaFlag, int tableLen) {
  if (!img->pixels) return 1;
  if (tableLen < 0) tableLen = 0;
  int w = img->width, h = img->height;
  uint32_t pal[256];
  bmp_ColourTable(data, avail, tableLen, pal);
  size_t rowLen = (size_t)w;
  int64_t alphaAt = (int64_t)tableLen + (int64_t)w * h;
  uint8_t* scratchA = bmp_Scratch(rowLen);
  int r = 0;  // rows come in file order
  bmp_EachRow(data, avail, tableLen, w, rowLen, h, bottomUp, [&](const uint8_t* s, size_t row) {
    const uint8_t* a = alphaFlag ? bmp_Bytes(data, avail, alphaAt + (int64_t)r * w, rowLen, scratchA) : nullptr;
    r++;
    uint8_t* d = img->pixels + row * w * 4;
    if (a) {
      for (int x = 0; x < w; x++) {
        uint32_t c = (pal[s[x]] & 0x00FFFFFFu) | ((uint32_t)a[x] << 24);
        memcpy(d + x * 4, &c, 4);
      }
    } else {
      for (int x = 0; x < w; x++) memcpy(d + x * 4, &pal[s[x]], 4);
    }
  });
  free(scratchA);
  return 1;
}

int IMG_ConvBmp8_F(ImageF* img, const uint8_t* data, size_t avail, int bottomUp, int alphaFlag, int tableLen) {
  if (!img->pixels) return 1;
  if (tableLen < 0) tableLen = 0;
  int w = img->width, h = img->height;
  uint32_t pal[256];
  bmp_ColourTable(data, avail, tableLen, pal);
  bmp_EachRow(data, avail, tableLen, w, (size_t)w, h, bottomUp, [&](const uint8_t* s, size_t row) {
    uint8_t* d = img->pixels + row * w * 3;
    for (int x = 0; x < w; x++) {
      uint32_t c = pal[s[x]];
      d[x * 3 + 0] = (uint8_t)c;
      d[x * 3 + 1] = (uint8_t)(c >> 8);
      d[x * 3 + 2] = (uint8_t)(c >> 16);
    }
  });
  return 1;
}

// Copies the alpha plane (rows of width bytes after the indices) into a
// newly allocated plane.
static uint8_t* bmp_AlphaPlane(const uint8_t* data, size_t avail, int64_t at, int w, int h, int bottomUp) {
  size_t n = (size_t)w * h;
  uint8_t* plane = static_cast<uint8_t*>(calloc(n ? n : 1, 1));
  if (!plane) return nullptr;
  bmp_EachRow(data, avail, at, w, (size_t)w, h, bottomUp,
              [&](const uint8_t* s, size_t row) { memcpy(plane + row * w, s, (size_t)w); });
  return plane;
}

int IMG_ConvBmp8_H(ImageH* img, const uint8_t* data, size_t avail, int bottomUp, int alphaFlag, int tableLen) {
  if (tableLen < 0) tableLen = 0;
  int w = img->width, h = img->height;
  if (alphaFlag) {
    if (img->alpha) free(img->alpha);
    img->alpha = bmp_AlphaPlane(data, avail, (int64_t)tableLen + (int64_t)w * h, w, h, bottomUp);
  }
  if (!img->pixels) return 1;
  uint32_t pal[256];
  bmp_ColourTable(data, avail, tableLen, pal);
  uint16_t packed[256];
  for (int k = 0; k < 256; k++) {
    uint32_t c = pal[k];
    packed[k] = (uint16_t)(g_PackR16[(c >> 16) & 0xFF] | g_PackG16[(c >> 8) & 0xFF] | g_PackB16[c & 0xFF]);
  }
  bmp_EachRow(data, avail, tableLen, w, (size_t)w, h, bottomUp, [&](const uint8_t* s, size_t row) {
    uint16_t* d = img->pixels + row * w;
    for (int x = 0; x < w; x++) d[x] = packed[s[x]];
  });
  return 1;
}

int IMG_ConvBmp8_B(ImageB* img, const uint8_t* data, size_t avail, int bottomUp, int alphaFlag, int tableLen) {
  if (tableLen < 0) tableLen = 0;
  int w = img->width, h = img->height;
  if (img->palette) {
    int n = tableLen < 1024 ? tableLen : 1024;
    uint8_t scratch[1024];
    const uint8_t* t = bmp_Bytes(data, avail, 0, (size_t)n, scratch);
    memcpy(img->palette, t, (size_t)n);
  }
  if (alphaFlag) {
    if (img->alpha) free(img->alpha);
    img->alpha = bmp_AlphaPlane(data, avail, (int64_t)tableLen + (int64_t)w * h, w, h, bottomUp);
  }
  if (!img->indices) return 1;
  // Only a bottom-up picture without alpha plane has its index rows padded
  // to a multiple of 4 bytes.
  int64_t stride = (bottomUp && !alphaFlag) ? (((int64_t)w + 3) & ~(int64_t)3) : w;
  bmp_EachRow(data, avail, tableLen, stride, (size_t)w, h, bottomUp,
              [&](const uint8_t* s, size_t row) { memcpy(img->indices + row * w, s, (size_t)w); });
  return 1;
}
