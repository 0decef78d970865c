// Fuzz target: the music-file decoder over arbitrary bytes, written to a
// file under each of the four extensions (the first byte chooses one) and
// read through to the end, with seeks chosen by the next bytes.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "bgmlink/bgm_decoder.h"
#include "bgmlink/bgm_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static const char* const kExt[] = {".wav", ".ogg", ".mp3", ".flac"};
  static std::string base = [] {
    char tmpl[] = "/tmp/bgmfuzz-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  const std::string path = base + "/input" + kExt[data[0] & 3];
  const uint32_t seekTo = (uint32_t)data[1] * 97 + data[2];
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data + 3, 1, size - 3, f);
  fclose(f);

  AudioDecoder dec;
  std::u16string wide = BGM_WideFromUtf8(path.c_str());
  if (dec.OpenAuto(wide.c_str())) {
    AD_Format fmt;
    dec.GetFormat(&fmt);
    std::vector<int16_t> buf(2 * 1031);
    uint64_t total = 0;
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 4096; ++i) {
        uint32_t got = dec.ReadFrames(buf.data(), 1031);
        if (got == 0) break;
        total += got;
      }
      dec.SeekFrames(seekTo);
    }
    (void)dec.TellFrames();
    (void)dec.TotalFrames();
    (void)total;
  }
  dec.Close();
  unlink(path.c_str());
  return 0;
}
