// mkbmp: writes a BMP picture of the game's variant with a deterministic
// pattern, for fixtures and fuzz seeds, including broken variants.
//
//   mkbmp OUT.bmp [--bits 8|24|32] [--width W] [--height H] [--top-down]
//         [--alpha] [--table ENTRIES] [--pad-rows] [--seed N]
//         [--force-bits B] [--force-offbits N] [--force-size W H]
//         [--truncate BYTES]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "tools/mkbmp/mkbmp_write.h"

static int usage() {
  fprintf(stderr,
          "usage: mkbmp OUT.bmp [--bits 8|24|32] [--width W] [--height H] [--top-down] [--alpha]\n"
          "             [--table ENTRIES] [--pad-rows] [--seed N] [--force-bits B]\n"
          "             [--force-offbits N] [--force-size W H] [--truncate BYTES]\n");
  return 2;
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
  for (int i = 2; i < argc; i++) {
    auto arg = [&](int k) -> const char* { return i + k < argc ? argv[i + k] : nullptr; };
    if (!strcmp(argv[i], "--bits") && arg(1)) bits = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--width") && arg(1)) width = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--height") && arg(1)) height = atoi(argv[++i]);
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
