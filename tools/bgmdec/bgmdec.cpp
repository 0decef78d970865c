// bgmdec: decodes a music file the way the music library reads it.
//   bgmdec [--seek FRAME] FILE
// prints "RATE CHANNELS TOTALFRAMES" on stderr and writes the frames from
// FRAME on to stdout as signed 16-bit little-endian samples. A file that
// does not open gives a message and exit status 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "bgmlink/bgm_decoder.h"
#include "bgmlink/bgm_path.h"

static int Usage() {
  fprintf(stderr, "usage: bgmdec [--seek FRAME] FILE\n");
  return 2;
}

int main(int argc, char** argv) {
  const char* file = nullptr;
  unsigned long seek = 0;
  bool doSeek = false;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--seek") && i + 1 < argc) {
      char* end = nullptr;
      seek = strtoul(argv[++i], &end, 10);
      if (!end || *end || seek > 0xFFFFFFFFul) return Usage();
      doSeek = true;
    } else if (!file) {
      file = argv[i];
    } else {
      return Usage();
    }
  }
  if (!file) return Usage();
  AudioDecoder dec;
  std::u16string path = BGM_WideFromUtf8(file);
  AD_Format fmt;
  if (!dec.OpenAuto(path.c_str()) || !dec.GetFormat(&fmt)) {
    fprintf(stderr, "bgmdec: cannot open %s as a music file\n", file);
    return 1;
  }
  fprintf(stderr, "%u %u %u\n", fmt.sampleRate, fmt.channels, dec.TotalFrames());
  if (doSeek && !dec.SeekFrames((uint32_t)seek)) {
    fprintf(stderr, "bgmdec: cannot seek to frame %lu\n", seek);
    return 1;
  }
  const uint32_t chunk = 4096;
  std::vector<int16_t> buf((size_t)chunk * (fmt.channels ? fmt.channels : 1));
  for (;;) {
    uint32_t got = dec.ReadFrames(buf.data(), chunk);
    if (got == 0) break;
    // Samples are little-endian on every host we build for.
    if (fwrite(buf.data(), (size_t)got * fmt.channels * 2, 1, stdout) != 1) return 1;
  }
  return fflush(stdout) == 0 ? 0 : 1;
}
