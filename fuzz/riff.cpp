// Fuzz target: the buffered RIFF file routines over arbitrary bytes. The
// first byte chooses the I/O buffer size; the rest is written as a file
// and walked: every chunk is descended into (RIFF and LIST chunks to a
// few levels), part of it read plainly or through the buffer directly,
// then ascended; searches for "fmt " and "data" go inside RIFF as a wave
// reader's do.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/plt_mmio.h"

namespace {

std::string g_Path;

bool Setup() {
  static char dir[] = "/tmp/fuzz_riff_XXXXXX";
  if (!mkdtemp(dir)) abort();
  g_Path = std::string(dir) + "/f.wav";
  atexit([] {
    remove(g_Path.c_str());
    rmdir(dir);
  });
  return true;
}

void Walk(HMMIO f, const MMCKINFO* parent, int depth, int* budget) {
  char buf[96];
  while (--*budget > 0) {
    MMCKINFO ck = {};
    if (PLT_MmioDescend(f, &ck, parent, 0) != 0) return;
    if ((ck.ckid == FOURCC_RIFF || ck.ckid == FOURCC_LIST) && depth < 4) {
      Walk(f, &ck, depth + 1, budget);
    } else if (ck.cksize & 1) {
      MMIOINFO info;
      if (PLT_MmioGetInfo(f, &info, 0) == 0 && info.pchBuffer) {
        for (uint32_t i = 0; i < ck.cksize && i < 300; ++i) {
          if (info.pchNext == info.pchEndRead &&
              (PLT_MmioAdvance(f, &info, MMIO_READ) != 0 || info.pchNext == info.pchEndRead))
            break;
          volatile char c = *info.pchNext++;
          (void)c;
        }
        PLT_MmioSetInfo(f, &info, 0);
      }
    } else {
      PLT_MmioRead(f, buf, (int32_t)(ck.cksize < sizeof buf ? ck.cksize : sizeof buf));
    }
    if (PLT_MmioAscend(f, &ck, 0) != 0) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  if (size < 1) return 0;
  FILE* out = fopen(g_Path.c_str(), "wb");
  if (!out) return 0;
  fwrite(data + 1, 1, size - 1, out);
  fclose(out);
  MMIOINFO info = {};
  info.cchBuffer = data[0] % 4 == 0 ? 0 : (int32_t)(data[0] * 7 + 1);
  HMMIO f = PLT_MmioOpen(g_Path.c_str(), &info, info.cchBuffer ? MMIO_ALLOCBUF : 0);
  if (!f) return 0;
  int budget = 200;
  Walk(f, nullptr, 0, &budget);
  // A wave reader's searches.
  PLT_MmioSeek(f, 0, SEEK_SET);
  MMCKINFO riff = {};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  if (PLT_MmioDescend(f, &riff, nullptr, MMIO_FINDRIFF) == 0) {
    MMCKINFO fmt = {};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (PLT_MmioDescend(f, &fmt, &riff, MMIO_FINDCHUNK) == 0) PLT_MmioAscend(f, &fmt, 0);
    PLT_MmioSeek(f, (int32_t)riff.dwDataOffset + 4, SEEK_SET);
    MMCKINFO chunk = {};
    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (PLT_MmioDescend(f, &chunk, &riff, MMIO_FINDCHUNK) == 0) {
      char buf[512];
      for (int i = 0; i < 8 && PLT_MmioRead(f, buf, sizeof buf) > 0; ++i) {
      }
    }
    MMCKINFO list = {};
    list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
    PLT_MmioSeek(f, 12, SEEK_SET);
    PLT_MmioDescend(f, &list, &riff, MMIO_FINDLIST);
  }
  PLT_MmioClose(f, 0);
  return 0;
}
