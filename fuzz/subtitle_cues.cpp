// Fuzz target: the subtitle cue file's parser over any bytes. Every cue it
// hands out must end after it starts and hold text.
#include <cstdint>
#include <cstdlib>
#include "bgmlink/subs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const Track24Subtitles::Cue& c : Track24Subtitles::ParseCues(data, size))
    if (c.endMs <= c.startMs || c.text.empty()) abort();
  return 0;
}
