// sdtasm: assembles readable script source (UTF-8) into an ".sdt" file, or
// with -d disassembles an ".sdt" file into source.
//   sdtasm SOURCE OUTPUT.sdt
//   sdtasm -d INPUT.sdt [OUTPUT]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "game/script/scr_asm.h"

// Either direction loads the whole input, converts it in memory and writes only after the
// conversion succeeds, so a script error leaves an existing output untouched. Disassembly without
// an output path goes to stdout instead.
static bool ReadAll(const char* path, std::vector<uint8_t>* out) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  fclose(f);
  return true;
}

// Writes beside the target and renames at the end, so path never holds a half-written file.
static bool WriteAll(const char* path, const void* data, size_t size) {
  std::string tmp = std::string(path) + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  // fclose comes first so the file is closed even after a short write; it also flushes, which can
  // reveal a late write error.
  ok = fclose(f) == 0 && ok;
  return ok && rename(tmp.c_str(), path) == 0;
}

int main(int argc, char** argv) {
  bool dis = argc >= 2 && strcmp(argv[1], "-d") == 0;
  int first = dis ? 2 : 1;
  // Disassembly takes one or two paths, assembly exactly two: "-d a.sdt" leaves 1 and passes, "a"
  // alone leaves 1 and fails.
  if (argc - first < (dis ? 1 : 2) || argc - first > 2) {
    fprintf(stderr, "usage: sdtasm SOURCE OUTPUT.sdt\n       sdtasm -d INPUT.sdt [OUTPUT]\n");
    return 2;
  }
  std::vector<uint8_t> in;
  if (!ReadAll(argv[first], &in)) {
    fprintf(stderr, "sdtasm: cannot read %s\n", argv[first]);
    return 1;
  }
  std::string error;
  if (dis) {
    std::string text;
    if (!SCR_Disassemble(in.data(), in.size(), &text, &error)) {
      fprintf(stderr, "sdtasm: %s: %s\n", argv[first], error.c_str());
      return 1;
    }
    if (argc - first == 1) {
      fwrite(text.data(), 1, text.size(), stdout);
      return 0;
    }
    if (!WriteAll(argv[first + 1], text.data(), text.size())) {
      fprintf(stderr, "sdtasm: cannot write %s\n", argv[first + 1]);
      return 1;
    }
    return 0;
  }
  // SCR_Assemble receives no length, so the text needs a terminating zero.
  in.push_back(0);
  std::vector<uint8_t> bytes;
  if (!SCR_Assemble(reinterpret_cast<const char*>(in.data()), argv[first], &bytes, &error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!WriteAll(argv[first + 1], bytes.data(), bytes.size())) {
    fprintf(stderr, "sdtasm: cannot write %s\n", argv[first + 1]);
    return 1;
  }
  return 0;
}
