/*
 * Generates four repeatable pictures and returns them as named BMP byte strings. Three are 8-bit
 * and share one palette, with indices computed from the pixel position; the fourth is 32-bit and
 * has its colours premultiplied before it is written.
 */
#include "tests/support/msg_pictures.h"
#include <cstdint>
#include "tools/mkbmp/mkbmp_write.h"

namespace {

std::vector<uint8_t> Table() {
  std::vector<uint8_t> t(256 * 4);
  for (int i = 0; i < 256; ++i) {
    t[i * 4 + 0] = (uint8_t)(i * 3);
    t[i * 4 + 1] = (uint8_t)(255 - i);
    t[i * 4 + 2] = (uint8_t)(i * 7);
  }
  return t;
}

// 8-bit: every pixel's index from its place; index 0 (alpha 0) on a sparse grid.
std::string Indexed(int w, int h, bool withAlpha) {
  MkBmpPicture p;
  p.bits = 8;
  p.width = w;
  p.height = h;
  p.table = Table();
  p.pixels.resize((size_t)w * h);
  if (withAlpha) {
    p.reserved1 = 1;
    p.alpha.resize((size_t)w * h);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Index 0 forms 2x2 dots every 9 columns and 7 rows. Elsewhere the index runs from 1 to 200:
      // pixel (8, 3) gets 1 + (2 + 1) % 200 = 4.
      uint8_t index = (x % 9 < 2 && y % 7 < 2) ? 0 : (uint8_t)(1 + (x / 4 + y / 3) % 200);
      p.pixels[(size_t)y * w + x] = index;
      if (withAlpha) p.alpha[(size_t)y * w + x] = index == 0 ? 0 : (uint8_t)(128 + (x + y) % 128);
    }
  std::vector<uint8_t> f = MKBMP_Write(p);
  return std::string(f.begin(), f.end());
}

std::string Bar() {
  MkBmpPicture p;
  p.bits = 32;
  p.width = 384;
  p.height = 20;
  p.pixels.resize((size_t)p.width * p.height * 4);
  for (int i = 0; i < p.width * p.height; ++i) {
    p.pixels[i * 4 + 0] = 200;
    p.pixels[i * 4 + 1] = (uint8_t)(i % 256);
    p.pixels[i * 4 + 2] = 40;
    p.pixels[i * 4 + 3] = (uint8_t)(64 + i % 192);
  }
  // This must follow the fill and precede the write, since the loop stores straight colours: blue
  // is 200 even where alpha is only 64.
  MKBMP_Premultiply(p.pixels);
  std::vector<uint8_t> f = MKBMP_Write(p);
  return std::string(f.begin(), f.end());
}

}  // namespace

std::vector<std::pair<std::string, std::string>> MsgTest_WindowPictures() {
  return {{"p0000.bmp", Indexed(640, 224, true)},
          {"p0001.bmp", Indexed(400, 404, false)},
          {"p0002.bmp", Bar()},
          {"p0003.bmp", Indexed(720, 24, false)}};
}
