// What the screen benchmarks set up before they run: a temporary working
// folder with "grp/" (removed at exit) and plain BMP pictures written by
// the project's BMP writer.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/mkbmp/mkbmp_write.h"

// An 8-bit picture with a grey table and a horizontal ramp, or a 24-bit
// one whose bytes follow the seed.
inline std::vector<uint8_t> BENCH_Picture(int bits, int w, int h, int seed) {
  MkBmpPicture p;
  p.bits = bits;
  p.width = w;
  p.height = h;
  if (bits == 8) {
    p.table.resize(256 * 4);
    for (int i = 0; i < 256; ++i) p.table[i * 4] = p.table[i * 4 + 1] = p.table[i * 4 + 2] = (uint8_t)i;
    p.pixels.resize((size_t)w * h);
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = (uint8_t)(i % (size_t)w * 255 / (size_t)w);
  } else {
    p.pixels.resize((size_t)w * h * 3);
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = (uint8_t)(i * 7 + (size_t)seed);
  }
  return MKBMP_Write(p);
}

// Makes the folder from the template ("/tmp/name_XXXXXX", rewritten in
// place), enters it and makes "grp/"; the folder goes at exit.
inline bool BENCH_EnterTempFolder(char* dirTemplate) {
  static char* s_Made = nullptr;
  if (!mkdtemp(dirTemplate) || chdir(dirTemplate) != 0) return false;
  s_Made = dirTemplate;
  atexit([] {
    std::string cmd = std::string("rm -rf '") + s_Made + "'";
    if (system(cmd.c_str()) != 0) return;
  });
  return mkdir("grp", 0755) == 0;
}
