/*
 * Packs glyph coverage into font images at four bits a pixel and places them in the global font
 * tables, so text tests can predict each pixel. A coverage function supplies the values, the
 * resulting string serves as a file image, and installing it replaces the buffer held in that
 * size's slot. A separate lookup finds a folder of built fonts through the environment.
 */
#include "tests/support/msg_fixture.h"
#include "game/script/msg_font.h"
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

std::string MsgTest_MakeFont(int size, const MsgCoverageFn& cov, uint32_t bytes) {
  std::string file(MSG_FontFileSize(size), '\0');
  const int full = size * size / 2, halfBytes = size * size / 4;
  for (int g = 0; g < MSG_FULL_GLYPHS + MSG_HALF_GLYPHS; ++g) {
    int half = g >= MSG_FULL_GLYPHS;
    int index = half ? g - MSG_FULL_GLYPHS : g;
    size_t base = half ? (size_t)MSG_FULL_GLYPHS * full + (size_t)index * halfBytes : (size_t)index * full;
    if (half && index >= MSG_HALF_GLYPHS) break;
    int w = half ? size / 2 : size;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < w; x += 2) {
        int a = cov(index, half, x, y) & 15, b = cov(index, half, x + 1, y) & 15;
        // The left pixel takes the low nibble: coverages 3 and 10 give 3 | 10 << 4 = 163.
        file[base + (size_t)y * (w / 2) + x / 2] = (char)(a | b << 4);
      }
  }
  if (bytes && bytes < file.size()) file.resize(bytes);
  return file;
}

void MsgTest_InstallFont(int size, const std::string& file) {
  int slot = MSG_FontSlot(size);
  free(g_FontGlyphs[slot]);
  // The slot owns this buffer, and the next install passes it to free, so it must come from the
  // malloc family.
  uint8_t* data = static_cast<uint8_t*>(calloc(1, file.size() ? file.size() : 1));
  memcpy(data, file.data(), file.size());
  g_FontGlyphs[slot] = data;
  g_FontBytes[slot] = (uint32_t)file.size();
}

int MsgTest_Solid(int, int, int, int) { return 15; }

int MsgTest_Pattern(int glyph, int half, int gx, int gy) { return (gx * 7 + gy * 3 + glyph * 5 + half) & 15; }

std::string MsgTest_BuildFontDir() {
  const char* bin = getenv("GAME_BINARY_DIR");
  std::string dir = std::string(bin && *bin ? bin : ".") + "/fnt";
  struct stat st;
  if (stat((dir + "/font24.fd0").c_str(), &st) != 0) return "";
  return dir;
}
