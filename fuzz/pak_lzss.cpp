// Fuzz target over the archive reader and the LZSS decoder. The input is
// decoded as a raw LZSS stream, then written out as an archive and read
// back: directory, lookups and every member that the directory lists.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "game/shell/fil.h"
#include "game/shell/fil_pak.h"

// The archive lives in a folder of its own; the current directory stays
// where the fuzzer keeps its corpus.
static std::string g_FuzzFolder;  // "<dir>/f": the archive is "<dir>/f.pak"

static bool fuzz_Init() {
  char dir[] = "/tmp/fuzz-pak-XXXXXX";
  if (!mkdtemp(dir)) abort();
  g_FuzzFolder = std::string(dir) + "/f";
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = fuzz_Init();
  (void)ready;
  if (size > (1u << 20)) return 0;

  // The decoder on its own, with a capacity taken from the first byte so
  // that both the stored and the counted-only paths run.
  static uint8_t out[1 << 16];
  uint32_t capacity = size ? (uint32_t)data[0] * 256u : 0;
  uint32_t n = FIL_DecodeLzss(out, capacity, data, (uint32_t)size);
  if (n > 18u * (uint32_t)size) abort();  // no stream can give more

  // The same bytes as an archive.
  const std::string pak = g_FuzzFolder + ".pak";
  FILE* f = fopen(pak.c_str(), "wb");
  if (!f) abort();
  if (size) fwrite(data, 1, size, f);
  fclose(f);
  FIL_ClearPakCache();
  FIL_FindInPak(pak.c_str(), "a.bmp");
  for (const PakCacheSlot& slot : g_PakCache) {
    if (!slot.used || slot.kind != FIL_PAK_GOOD) continue;
    for (uint32_t i = 0; i < slot.count && i < 16; ++i) {
      if (slot.bad[i]) continue;
      char name[24];
      memcpy(name, slot.entries[i].name, 24);
      uint8_t* buf = nullptr;
      uint32_t got = FIL_LoadFromPak(pak.c_str(), name, &buf);
      if (got && !buf) abort();
      if (buf) {
        volatile uint8_t sink = buf[got - 1];
        (void)sink;
      }
      free(buf);
    }
  }
  uint8_t* buf = nullptr;
  if (FIL_LoadFile(g_FuzzFolder.c_str(), "A.BMP", &buf)) free(buf);
  return 0;
}
