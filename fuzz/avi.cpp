// Fuzz target: the AVI file library's header reader over arbitrary bytes
// (and, for files whose headers it takes, a few frames through the
// decoder). The input is written as an AVI file in a private folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/plt_avi.h"

namespace {

bool Setup() {
  static char dir[] = "/tmp/fuzz_avi_XXXXXX";
  if (!mkdtemp(dir)) abort();
  if (chdir(dir) != 0) abort();
  atexit([] {
    remove("f.avi");
    if (chdir("/") == 0) rmdir(dir);
  });
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  if (size > 1 << 18) return 0;
  FILE* f = fopen("f.avi", "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  PltAviFile* file = nullptr;
  if (PLT_AviFileOpen("f.avi", &file) != PLT_AVI_OK) return 0;
  PltAviFileInfo info = {};
  PLT_AviFileInfo(file, &info);
  for (uint32_t i = 0; i < info.streams && i < 8; i++) {
    PltAviStreamInfo si;
    if (PLT_AviStreamInfo(file, i, &si) != PLT_AVI_OK) continue;
    PltAviAudioFormat af;
    PLT_AviReadAudioFormat(file, i, &af);
    PltAviFrameFormat vf;
    PLT_AviReadVideoFormat(file, i, &vf);
    if (si.type != PLT_AVI_VIDS) continue;
    PltAviFrameFormat want = {40, 16, 12, 1, (uint16_t)(16 + 8 * (i % 3)), 0, 0};
    PltAviGetFrame* g = PLT_AviGetFrameOpen(file, i, &want);
    if (!g) continue;
    for (int32_t k : {0, 3, 1, 40}) PLT_AviGetFrame(g, k, nullptr);
    PLT_AviGetFrameClose(g);
  }
  PLT_AviFileRelease(file);
  return 0;
}
