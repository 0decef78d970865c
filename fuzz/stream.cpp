// Fuzz target: a ".ueb" stream opened, played (looping when the first byte
// is odd) and rendered for its first refills on the fake sound output.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/sound/snd.h"
#include "platform/fake/fake_sound.h"

namespace {

std::string g_Path;

void Setup() {
  static char dir[] = "/tmp/fuzz_stream_XXXXXX";
  if (!mkdtemp(dir)) abort();
  g_Path = std::string(dir) + "/f.ueb";
  atexit([] {
    remove(g_Path.c_str());
    rmdir(dir);
  });
  if (SND_Init(nullptr) != 1) abort();
  SND_SetPrimaryFormat(1, 11025, 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size < 1 || size > (1u << 20)) return 0;
  FILE* f = fopen(g_Path.c_str(), "wb");
  if (!f) abort();
  fwrite(data + 1, 1, size - 1, f);
  fclose(f);
  if (SND_StreamOpen(g_Path.c_str())) {
    SND_StreamPlay(data[0] & 1);
    for (int i = 0; i < 6; i++) FakeSoundRender(11025);
    SND_StreamStop();
    SND_StreamPlay(1);
    FakeSoundRender(5000);
  }
  SND_StreamClose();
  return 0;
}
