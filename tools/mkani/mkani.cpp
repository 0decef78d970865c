// mkani: writes an ".ani" animation from a readable description (see
// mkani_write.h for its statements), for fixtures and the demo game.
//
//   mkani DESCRIPTION.txt OUT.ani
#include <cstdio>
#include <string>

#include "tools/mkani/mkani_write.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: mkani DESCRIPTION.txt OUT.ani\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  if (!in) {
    fprintf(stderr, "mkani: cannot open %s\n", argv[1]);
    return 1;
  }
  std::string text;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
  fclose(in);
  MkAni a;
  std::string error;
  if (!MKANI_Parse(text, &a, &error)) {
    fprintf(stderr, "mkani: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = MKANI_Write(a);
  FILE* out = fopen(argv[2], "wb");
  if (!out || fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || fclose(out) != 0) {
    fprintf(stderr, "mkani: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
