/*
 * Makes a fixed set of named BMP files in memory, as pairs of file name and file bytes.
 * MenuTest_Pictures lists them, and the helpers fill the pixels by formula in three depths and
 * hand them to MKBMP_Write. Nothing is random, so each call returns the same bytes.
 */
#include "tests/support/menu_pictures.h"
#include <cstdint>
#include "tools/mkbmp/mkbmp_write.h"

namespace {

std::string Bytes(const MkBmpPicture& p) {
  std::vector<uint8_t> f = MKBMP_Write(p);
  return std::string(f.begin(), f.end());
}

// 24-bit, each pixel's colour from its place and the seed.
std::string True(int w, int h, int seed) {
  MkBmpPicture p;
  p.width = w;
  p.height = h;
  p.pixels.resize((size_t)w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.pixels[((size_t)y * w + x) * 3];
      // The sums wrap at 256: x 100 with seed 1 gives 301, stored as 45.
      px[0] = (uint8_t)(x * 3 + seed);
      px[1] = (uint8_t)(y + seed * 5);
      px[2] = (uint8_t)((x ^ y) + seed * 11);
    }
  return Bytes(p);
}

std::string Indexed(int w, int h) {
  MkBmpPicture p;
  p.bits = 8;
  p.width = w;
  p.height = h;
  p.table.resize(256 * 4);
  for (int i = 0; i < 256; ++i) {
    p.table[i * 4 + 0] = (uint8_t)i;
    p.table[i * 4 + 1] = (uint8_t)(i * 2);
    p.table[i * 4 + 2] = (uint8_t)(255 - i);
  }
  p.pixels.resize((size_t)w * h);
  // Indices run from 1 to 250 and start over, so entry 0 and entries 251 to 255 are never used.
  for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = (uint8_t)(1 + i % 250);
  return Bytes(p);
}

std::string WithAlpha(int w, int h) {
  MkBmpPicture p;
  p.bits = 32;
  p.width = w;
  p.height = h;
  p.pixels.resize((size_t)w * h * 4);
  for (int i = 0; i < w * h; ++i) {
    p.pixels[i * 4 + 0] = 240;
    p.pixels[i * 4 + 1] = (uint8_t)(i % 200);
    p.pixels[i * 4 + 2] = 90;
    // Every third pixel, from the first on, is fully clear; the others have alpha 200.
    p.pixels[i * 4 + 3] = (uint8_t)(i % 3 ? 200 : 0);
  }
  // Must come after the loop, since it needs colour and alpha together; until then 240 stands
  // above its alpha of 200.
  MKBMP_Premultiply(p.pixels);
  return Bytes(p);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> MenuTest_Pictures() {
  std::vector<std::pair<std::string, std::string>> out = {
      {"p0100.bmp", True(336, 400, 1)},  {"p0200.bmp", Indexed(405, 90)}, {"p0201.bmp", WithAlpha(340, 40)},
      {"p0102.bmp", True(640, 480, 2)},  {"p0103.bmp", WithAlpha(216, 120)}, {"f0007.bmp", Indexed(64, 64)},
  };
  // Adds p0101a to p0101d and p0111a to p0111d. Seeds run from 3 to 10, clear of the 1 and 2 used
  // above, so no two of these pictures are alike.
  for (int variant = 0; variant < 2; ++variant)
    for (char font = 'a'; font <= 'd'; ++font)
      out.push_back({std::string("p01") + (char)('0' + variant) + "1" + font + ".bmp",
                     True(640, 960, 3 + variant * 4 + (font - 'a'))});
  return out;
}
