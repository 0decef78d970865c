// AudioEngineAdapter: the stream feed. It runs on the engine's render
// thread and reads the range's segments in turn with one decoder; it
// takes no lock and touches only its stream record and the reported track.
#include <cstring>
#include "bgmlink/bgm_adapter_state.h"

bool BGM_OpenDecoderAtSegment(BgmStream* st, const BgmSegment& seg) {
  BgmFacade& f = BGM_Facade();
  if (st->decTrack == seg.track) {
    if (!st->dec.SeekFrames(seg.first)) return false;
  } else {
    st->dec.Close();
    st->decTrack = -1;
    AD_Format fmt;
    const bool ok = st->dec.OpenAuto(seg.path) && st->dec.GetFormat(&fmt) && fmt.sampleRate != 0 &&
                    (fmt.channels == 1 || fmt.channels == 2) && fmt.sampleRate == st->fmt.sampleRate &&
                    fmt.channels == st->fmt.channels && st->dec.SeekFrames(seg.first);
    if (!ok) {
      st->dec.Close();
      return false;
    }
    st->decTrack = seg.track;
  }
  st->cursor = 0;
  f.statusTrack.store(seg.track, std::memory_order_relaxed);
  return true;
}

namespace {

// The segment after the current one, opened; false when there is none or
// it does not open.
bool Advance(BgmStream* st) {
  st->index++;
  st->cursor = 0;
  return st->index < st->count && BGM_OpenDecoderAtSegment(st, st->segs[st->index]);
}

}  // namespace

uint32_t BGM_FillFromStream(int16_t* dst, uint32_t frames, void* user) {
  BgmStream* st = (BgmStream*)user;
  BgmFacade& f = BGM_Facade();
  if (!dst) return frames;
  const uint32_t ch = st && st->fmtInit ? st->fmt.channels : 0;
  if (!st || !st->fmtInit || st->count == 0 || ch == 0) {
    // Without a format the channel count is unknown: the engine's own.
    return 0;
  }
  uint32_t done = 0;
  while (done < frames) {
    if (st->index < 0 || st->index >= st->count) {
      if (!st->loop) {
        f.statusTrack.store(st->segs[st->count - 1].track, std::memory_order_relaxed);
        break;
      }
      st->index = 0;
      if (!BGM_OpenDecoderAtSegment(st, st->segs[0])) break;
    }
    const BgmSegment& seg = st->segs[st->index];
    const uint32_t left = seg.end - (seg.first + st->cursor);
    if (left == 0) {
      if (Advance(st)) continue;
      break;
    }
    const uint32_t want = left < frames - done ? left : frames - done;
    const uint32_t n = st->dec.ReadFrames(dst + (size_t)done * ch, want);
    if (n > 0) {
      st->cursor += n;
      done += n;
      f.statusTrack.store(seg.track, std::memory_order_relaxed);
      continue;
    }
    // The file ended before the segment's end.
    if (!Advance(st)) break;
  }
  if (done < frames) memset(dst + (size_t)done * ch, 0, (size_t)(frames - done) * ch * sizeof(int16_t));
  return frames;
}
