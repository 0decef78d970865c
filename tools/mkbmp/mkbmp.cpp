// mkbmp: writes a BMP picture of the game's variant with a deterministic
// pattern, for fixtures and fuzz seeds, including broken variants; or
// converts a raw R,G,B,A picture (ImageMagick's "rgba:") into the variant
// the game opens, for the demo game.
//
//   mkbmp OUT.bmp [--bits 8|24|32] [--width W] [--height H] [--top-down]
//         [--alpha] [--table ENTRIES] [--pad-rows] [--seed N]
//         [--force-bits B] [--force-offbits N] [--force-size W H]
//         [--truncate BYTES]
//   mkbmp OUT.bmp --from-rgba IN.rgba --width W --height H --bits 8|24|32
//         [--alpha-plane] [--key RRGGBB]
//
// The conversion: 24 bits drop the alpha; 32 bits premultiply the colour;
// 8 bits make the picture's colours the colour table (at most 256, index 0
// the key colour, black unless --key names one, which the pixels of alpha
// 0 also take), and --alpha-plane adds the alpha plane with its flag.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "tools/mkbmp/mkbmp_write.h"

static int usage() {
  fprintf(stderr,
          "usage: mkbmp OUT.bmp [--bits 8|24|32] [--width W] [--height H] [--top-down] [--alpha]\n"
          "             [--table ENTRIES] [--pad-rows] [--seed N] [--force-bits B]\n"
          "             [--force-offbits N] [--force-size W H] [--truncate BYTES]\n"
          "       mkbmp OUT.bmp --from-rgba IN.rgba --width W --height H --bits 8|24|32\n"
          "             [--alpha-plane] [--key RRGGBB]\n");
  return 2;
}

// The conversion mode; the file is written under a temporary name and
// renamed, so that a failed run leaves no half picture.
static int convert(const char* out, const char* in, int width, int height, int bits, bool alphaPlane,
                   uint32_t key) {
  FILE* f = fopen(in, "rb");
  if (!f) {
    fprintf(stderr, "mkbmp: cannot open %s\n", in);
    return 1;
  }
  std::vector<uint8_t> rgba;
  uint8_t buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) rgba.insert(rgba.end(), buf, buf + n);
  fclose(f);
  MkBmpPicture p;
  std::string error;
  if (!MKBMP_FromRgba(rgba, width, height, bits, alphaPlane, key, &p, &error)) {
    fprintf(stderr, "mkbmp: %s: %s\n", in, error.c_str());
    return 1;
  }
  std::string tmp = std::string(out) + ".tmp";
  if (!MKBMP_Save(tmp, MKBMP_Write(p)) || rename(tmp.c_str(), out) != 0) {
    remove(tmp.c_str());
    fprintf(stderr, "mkbmp: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const char* out = argv[1];
  int bits = 24, width = 8, height = 8, table = 256, seed = 1;
  bool topDown = false, alpha = false, pad = false;
  int forceBits = -1;
  long long forceOff = -1, truncate = -1;
  bool forceSize = false;
  int fw = 0, fh = 0;
  const char* fromRgba = nullptr;
  bool alphaPlane = false, sized = false;
  uint32_t key = 0;
  for (int i = 2; i < argc; i++) {
    auto arg = [&](int k) -> const char* { return i + k < argc ? argv[i + k] : nullptr; };
    if (!strcmp(argv[i], "--bits") && arg(1)) bits = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--width") && arg(1)) width = atoi(argv[++i]), sized = true;
    else if (!strcmp(argv[i], "--height") && arg(1)) height = atoi(argv[++i]), sized = true;
    else if (!strcmp(argv[i], "--from-rgba") && arg(1)) fromRgba = argv[++i];
    else if (!strcmp(argv[i], "--alpha-plane")) alphaPlane = true;
    else if (!strcmp(argv[i], "--key") && arg(1)) {
      char* end = nullptr;
      unsigned long v = strtoul(argv[++i], &end, 16);
      if (!*argv[i] || *end || v > 0xFFFFFF) return usage();
      key = (uint32_t)v;
    }
    else if (!strcmp(argv[i], "--top-down")) topDown = true;
    else if (!strcmp(argv[i], "--alpha")) alpha = true;
    else if (!strcmp(argv[i], "--table") && arg(1)) table = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--pad-rows")) pad = true;
    else if (!strcmp(argv[i], "--seed") && arg(1)) seed = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--force-bits") && arg(1)) forceBits = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--force-offbits") && arg(1)) forceOff = atoll(argv[++i]);
    else if (!strcmp(argv[i], "--force-size") && arg(2)) {
      forceSize = true;
      fw = atoi(argv[++i]);
      fh = atoi(argv[++i]);
    } else if (!strcmp(argv[i], "--truncate") && arg(1)) truncate = atoll(argv[++i]);
    else return usage();
  }
  if (fromRgba) {
    if (!sized || (bits != 8 && bits != 24 && bits != 32) || width <= 0 || height <= 0 || width > 16384 ||
        height > 16384)
      return usage();
    return convert(out, fromRgba, width, height, bits, alphaPlane, key);
  }
  if (alphaPlane) return usage();
  if ((bits != 8 && bits != 24 && bits != 32) || width < 0 || height < 0 || width > 16384 || height > 16384 ||
      table < 0 || table > 4096)
    return usage();
  MkBmpPicture p = MKBMP_Pattern(bits, width, height, (uint32_t)seed, table, alpha);
  p.topDown = topDown;
  p.padIndexRows = pad;
  p.forceBits = forceBits;
  p.forceOffBits = forceOff;
  p.forceSize = forceSize;
  p.forcedWidth = fw;
  p.forcedHeight = fh;
  p.truncateTo = truncate;
  if (!MKBMP_Save(out, MKBMP_Write(p))) {
    fprintf(stderr, "mkbmp: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
