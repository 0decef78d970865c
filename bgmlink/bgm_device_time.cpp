// Device: time conversions of the emulated CD.
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_device.h"

namespace Device {

// Converts between milliseconds, packed MCI times and positions within a track, at 75 frames a
// second (4500 a minute). UnpackTime sends disc times through ConvertAbsoluteMsToTrackMs, which
// walks the track lengths, while TMSF times need no disc lookup. Adding 37, about half of 75,
// before dividing rounds to the nearest millisecond.
uint32_t MsfToMs(uint32_t minutes, uint32_t seconds, uint32_t frames) {
  return (uint32_t)((((uint64_t)minutes * 4500 + (uint64_t)seconds * 75 + frames) * 1000 + 37) / 75);
}

uint32_t PackTime(uint32_t ms, uint32_t format, uint32_t track) {
  if (format == MCI_FORMAT_MILLISECONDS) return ms;
  // Rounds up to a whole frame: 1001 ms becomes 76 frames, or 1 second and 1 frame.
  const uint64_t f = ((uint64_t)ms * 75 + 999) / 1000;
  const uint32_t minutes = (uint32_t)(f / 4500) & 0xFF;
  const uint32_t seconds = (uint32_t)((f % 4500) / 75);
  const uint32_t frames = (uint32_t)(f % 75);
  if (format == MCI_FORMAT_TMSF) {
    const uint32_t t = track >= 1 && track <= 99 ? track : 1;
    return t | minutes << 8 | seconds << 16 | frames << 24;
  }
  return minutes | seconds << 8 | frames << 16;
}

bool ConvertAbsoluteMsToTrackMs(uint32_t discMs, int* track, uint32_t* ms) {
  int count = 0;
  if (!track || !ms || !AudioEngine::GetDiscNumTracks(&count) || count <= 0) return false;
  uint64_t start = 0;
  uint32_t len = 0;
  for (int i = 1; i <= count; ++i) {
    if (!AudioEngine::GetTrackLengthMs(i, &len)) return false;
    // A boundary belongs to the next track: with tracks of 60000 and 90000 ms, 60000 is track 2 at
    // 0.
    if (discMs >= start && discMs < start + len) {
      *track = i;
      *ms = (uint32_t)(discMs - start);
      return true;
    }
    start += len;
  }
  if (discMs == start) {
    *track = count;
    *ms = len;
    return true;
  }
  return false;
}

bool UnpackTime(uint32_t value, uint32_t format, int trackZero, int* track, uint32_t* ms) {
  // The track byte isn't checked against the disc, so this branch can't fail.
  if (format == MCI_FORMAT_TMSF) {
    const int t = (int)(value & 0xFF);
    *track = t == 0 ? trackZero : t;
    *ms = MsfToMs((value >> 8) & 0xFF, (value >> 16) & 0xFF, value >> 24);
    return true;
  }
  const uint32_t disc =
      format == MCI_FORMAT_MILLISECONDS ? value : MsfToMs(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
  return ConvertAbsoluteMsToTrackMs(disc, track, ms);
}

}  // namespace Device
