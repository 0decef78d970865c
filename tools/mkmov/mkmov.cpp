// mkmov: writes a palette-and-index movie, from 8-bit BMP pictures (one
// frame each) or from a deterministic pattern, with raw or LZSS frames.
//
//   mkmov OUT.mov [--rate FPS] [--overlay] [--raw] [--flag K]...
//         (--pattern W H FRAMES [--seed N] | BMP...)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "game/render/render.h"
#include "game/shell/fil.h"
#include "tools/mkmov/mkmov_write.h"

static int usage() {
  fprintf(stderr,
          "usage: mkmov OUT.mov [--rate FPS] [--overlay] [--raw] [--flag K]...\n"
          "             (--pattern W H FRAMES [--seed N] | BMP...)\n"
          "  --flag K   frame K (from 0) may not be skipped\n");
  // Exit code 2 marks a bad command line; failures on input or output files return 1.
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const char* out = argv[1];
  MkMovMovie m;
  int rate = 15;
  bool raw = false, pattern = false;
  long pw = 0, ph = 0, pn = 0, seed = 0;
  std::set<long> flagged;
  std::vector<const char*> bmps;
  for (int i = 2; i < argc; i++) {
    // True when k more arguments follow. An option short of its values, such as "--pattern 64 48"
    // at the end, fails its own test, falls through to the '-' check and ends in usage.
    auto has = [&](int k) { return i + k < argc; };
    if (!strcmp(argv[i], "--rate") && has(1)) rate = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--overlay")) m.overlay = 1;
    else if (!strcmp(argv[i], "--raw")) raw = true;
    else if (!strcmp(argv[i], "--flag") && has(1)) flagged.insert(atol(argv[++i]));
    else if (!strcmp(argv[i], "--seed") && has(1)) seed = atol(argv[++i]);
    else if (!strcmp(argv[i], "--pattern") && has(3)) {
      pattern = true;
      pw = atol(argv[++i]);
      ph = atol(argv[++i]);
      pn = atol(argv[++i]);
    } else if (argv[i][0] == '-') return usage();
    else bmps.push_back(argv[i]);
  }
  // The rate is stored in one byte, hence the limit of 255; text that atoi reads as 0 is refused
  // here too.
  if (rate < 1 || rate > 255) return usage();
  m.rate = (uint8_t)rate;
  if (pattern) {
    // The ranges are checked while the values are still long, before the casts to uint32_t. A
    // pattern and picture files exclude each other.
    if (pw < 1 || ph < 1 || pw > 4096 || ph > 4096 || pn < 1 || pn > 100000 || !bmps.empty()) return usage();
    m.width = (uint32_t)pw;
    m.height = (uint32_t)ph;
    for (long k = 0; k < pn; k++) m.frames.push_back(MKMOV_Pattern(m.width, m.height, (uint32_t)k, !raw, (uint32_t)seed));
  } else {
    if (bmps.empty()) return usage();
    for (const char* path : bmps) {
      uint8_t* file = nullptr;
      uint32_t n = FIL_ReadWhole(path, &file);
      ImageB img = {};
      int alpha = 0;
      // An empty read stops at !n, so the decoder gets only a buffer with bytes in it.
      if (!n || !IMG_DecodeBmp_B(file, n, path, &img, &alpha)) {
        fprintf(stderr, "mkmov: %s is no 8-bit picture\n", path);
        free(file);
        return 1;
      }
      free(file);
      // The movie has one width and height for all its frames: the first picture sets them and
      // each later one must match.
      if (m.frames.empty()) {
        m.width = (uint32_t)img.width;
        m.height = (uint32_t)img.height;
      } else if ((uint32_t)img.width != m.width || (uint32_t)img.height != m.height) {
        fprintf(stderr, "mkmov: %s is not %ux%u like the first picture\n", path, m.width, m.height);
        IMG_Free_B(&img);
        return 1;
      }
      MkMovFrame f;
      f.lzss = !raw;
      // 1024 bytes are 256 entries of four bytes, one for each value of an 8-bit index. Palette
      // and indices are copied into the frame, so the image can be freed below.
      f.palette.assign((const uint8_t*)img.palette, (const uint8_t*)img.palette + 1024);
      f.indices.assign(img.indices, img.indices + (size_t)img.width * img.height);
      m.frames.push_back(std::move(f));
      IMG_Free_B(&img);
    }
  }
  // Applied only now because --flag may come before the pictures it counts. Numbers outside the
  // movie are ignored: with 3 frames, --flag 2 marks the last and --flag 3 does nothing.
  for (long k : flagged)
    if (k >= 0 && k < (long)m.frames.size()) m.frames[(size_t)k].flags = 1;
  std::vector<uint8_t> bytes = MKMOV_Build(m);
  FILE* f = fopen(out, "wb");
  // fclose is checked as well, since buffered bytes may fail to reach the disk only then.
  if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0) {
    fprintf(stderr, "mkmov: cannot write %s\n", out);
    return 1;
  }
  printf("%s: %ux%u, %zu frames at %d per second\n", out, m.width, m.height, m.frames.size(), rate);
  return 0;
}
