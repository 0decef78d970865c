// AudioEngineAdapter: a track range made into a playing stream. The
// stream modes build a list of segments that one decoder reads on the
// render thread; the full modes decode every track of the range into one
// buffer (resampled to 48000 Hz in mode 3) and play it as a static buffer.
#include <samplerate.h>
#include <memory>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_adapter_state.h"
#include "bgmlink/bgm_wasapi.h"

namespace {

const uint32_t kReadPiece = 32768;  // frames per read of a full decode
const uint32_t kFullRate = 48000;   // the output rate of buffer mode 3

// A track probed for a range: its path and format, or why it is skipped.
struct Probe {
  char16_t path[kBgmMaxPath];
  AD_Format fmt;
  uint32_t frames;
};

// The probe both modes make of each track: a missing path or a file with
// no readable format or no frames skips the track; a file that does not
// open also runs the track search again.
bool ProbeTrack(int track, Probe* p) {
  if (!BuildTrackPath(track, p->path, kBgmMaxPath)) return false;
  AudioDecoder dec;
  if (!dec.OpenAuto(p->path)) {
    InvalidateTrackPath();
    InitializeTrackPath();
    return false;
  }
  if (!dec.GetFormat(&p->fmt)) return false;
  p->frames = dec.TotalFrames();
  return p->frames != 0;
}

// ms as a frame of a track: 0xFFFFFFFF (its start) and a conversion that
// gives 0xFFFFFFFF are frame 0; cut to the track's frames.
uint32_t StartFrame(uint32_t ms, uint32_t rate, uint32_t frames) {
  if (ms == kBgmWhole) return 0;
  uint32_t f = BGM_MsToFrames(ms, rate);
  if (f == 0xFFFFFFFFu) f = 0;
  return f < frames ? f : frames;
}

uint32_t EndFrame(uint32_t ms, uint32_t rate, uint32_t frames) {
  if (ms == kBgmWhole) return frames;
  const uint32_t f = BGM_MsToFrames(ms, rate);
  return f < frames ? f : frames;
}

uint32_t RangeTotalMs(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs) {
  uint32_t ms = 0;
  return CountRangeLengthMs(fromTrack, fromMs, toTrack, toMs, &ms) ? ms : 0;
}

}  // namespace

bool BGM_PlayStream(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs) {
  BgmFacade& f = BGM_Facade();
  std::unique_ptr<BgmStream> st(new BgmStream);
  st->loop = f.loop;
  for (int t = fromTrack; t <= toTrack; ++t) {
    Probe p;
    if (!ProbeTrack(t, &p)) continue;
    if (!st->fmtInit) {
      st->fmt = p.fmt;
      st->fmtInit = true;
    } else if (p.fmt.sampleRate != st->fmt.sampleRate || p.fmt.channels != st->fmt.channels) {
      return false;
    }
    const uint32_t first = t == fromTrack ? StartFrame(fromMs, p.fmt.sampleRate, p.frames) : 0;
    const uint32_t end = t == toTrack ? EndFrame(toMs, p.fmt.sampleRate, p.frames) : p.frames;
    if (end <= first) continue;
    if (st->count == kBgmMaxStreamSegments) return false;
    BgmSegment& s = st->segs[st->count++];
    s.track = t;
    s.first = first;
    s.end = end;
    for (uint32_t i = 0; i < kBgmMaxPath; ++i) s.path[i] = p.path[i];
  }
  if (st->count == 0 || !st->fmtInit) return false;
  f.statusTrack.store(st->segs[0].track, std::memory_order_relaxed);
  const BgmSegment& last = st->segs[st->count - 1];
  const uint32_t lastEndMs = BGM_FramesToMs(last.end, st->fmt.sampleRate);
  if (lastEndMs < f.rangeToMs) f.rangeToMs = lastEndMs;
  f.rangeTotalMs = RangeTotalMs(fromTrack, fromMs, toTrack, toMs);
  if (!BGM_OpenDecoderAtSegment(st.get(), st->segs[0])) return false;
  BgmStream* raw = st.release();
  f.stream = raw;
  if (!BGM_Wasapi().PlayStream(raw->fmt.sampleRate, raw->fmt.channels, BGM_FillFromStream, raw, f.loop)) {
    BGM_StopEngine();
    return false;
  }
  f.everPlayed = true;
  BGM_ApplyVolumes();
  return true;
}

namespace {

// Appends the frames of one track of a full decode; false when the track
// is to be skipped.
bool DecodeTrack(const Probe& p, int mode, uint32_t outRate, uint32_t outChannels, uint32_t startMs, uint32_t endMs,
                 std::vector<int16_t>* pcm) {
  AudioDecoder dec;
  AD_Format fmt;
  if (!dec.OpenAuto(p.path) || !dec.GetFormat(&fmt) || fmt.sampleRate == 0) return false;
  if ((fmt.channels != 1 && fmt.channels != 2) || fmt.channels != outChannels) return false;
  if (mode == 2 && fmt.sampleRate != outRate) return false;
  const uint32_t frames = dec.TotalFrames();
  if (frames == 0) return false;
  const uint32_t first = StartFrame(startMs, fmt.sampleRate, frames);
  const uint32_t end = EndFrame(endMs, fmt.sampleRate, frames);
  if (end <= first || !dec.SeekFrames(first)) return false;
  const uint32_t ch = fmt.channels;
  std::vector<int16_t> scratch;
  scratch.reserve((size_t)(end - first) * ch);
  uint32_t want = end - first;
  std::vector<int16_t> piece((size_t)kReadPiece * ch);
  while (want > 0) {
    const uint32_t n = dec.ReadFrames(piece.data(), want < kReadPiece ? want : kReadPiece);
    if (n == 0) break;
    scratch.insert(scratch.end(), piece.begin(), piece.begin() + (size_t)n * ch);
    want -= n;
  }
  dec.Close();
  if (scratch.empty()) return false;
  if (fmt.sampleRate == outRate) {
    pcm->insert(pcm->end(), scratch.begin(), scratch.end());
    return true;
  }
  // Mode 3: one conversion over the whole track.
  const long samples = (long)scratch.size();
  std::vector<float> in((size_t)samples);
  src_short_to_float_array(scratch.data(), in.data(), (int)samples);
  const double ratio = (double)outRate / (double)fmt.sampleRate;
  const long room = (long)((double)samples * ratio) + 16 * (long)ch;
  std::vector<float> out((size_t)room);
  SRC_DATA d = {};
  d.data_in = in.data();
  d.data_out = out.data();
  d.input_frames = samples / (long)ch;
  d.output_frames = room / (long)ch;
  d.src_ratio = ratio;
  d.end_of_input = 1;
  if (src_simple(&d, SRC_SINC_FASTEST, (int)ch) != 0 || d.output_frames_gen <= 0) return false;
  const size_t made = (size_t)d.output_frames_gen * ch;
  const size_t at = pcm->size();
  pcm->resize(at + made);
  src_float_to_short_array(out.data(), pcm->data() + at, (int)made);
  return true;
}

}  // namespace

bool BGM_PlayFull(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs) {
  BgmFacade& f = BGM_Facade();
  const int mode = f.bufferOverride;
  f.pcm = new std::vector<int16_t>;
  f.frames = 0;
  f.fmtFull = AD_Format{};
  f.fmtInitFull = false;
  f.fullCount = 0;
  for (int t = fromTrack; t <= toTrack; ++t) {
    Probe p;
    if (!ProbeTrack(t, &p)) continue;
    if (!f.fmtInitFull) {
      f.fmtFull.channels = p.fmt.channels;
      f.fmtFull.bitsPerSample = p.fmt.bitsPerSample;
      f.fmtFull.sampleRate = mode == 3 ? kFullRate : p.fmt.sampleRate;
      f.fmtInitFull = true;
    } else if (p.fmt.channels != f.fmtFull.channels) {
      BGM_StopEngine();
      return false;
    }
    if (f.fullCount == kBgmMaxFullSegments) continue;
    const uint32_t startMs = t == fromTrack ? fromMs : 0;
    const uint32_t endMs = t == toTrack ? toMs : kBgmWhole;
    const uint32_t ch = f.fmtFull.channels;
    const uint32_t before = (uint32_t)(f.pcm->size() / ch);
    if (!DecodeTrack(p, mode, f.fmtFull.sampleRate, ch, startMs, endMs, f.pcm)) continue;
    const uint32_t appended = (uint32_t)(f.pcm->size() / ch) - before;
    BgmFullSegment& s = f.full[f.fullCount++];
    s.track = t;
    s.offset = before;
    s.first = (startMs == kBgmWhole || startMs == 0) ? 0 : BGM_MsToFrames(startMs, f.fmtFull.sampleRate);
    s.end = s.first + appended;
  }
  if (!f.fmtInitFull || f.fullCount == 0 || f.pcm->empty()) {
    BGM_StopEngine();
    return false;
  }
  const uint32_t rate = f.fmtFull.sampleRate;
  f.frames = (uint32_t)(f.pcm->size() / f.fmtFull.channels);
  f.everPlayed = true;
  f.statusTrack.store(f.full[0].track, std::memory_order_relaxed);
  const uint32_t lastEndMs = BGM_FramesToMs(f.full[f.fullCount - 1].end, rate);
  if (lastEndMs < f.rangeToMs) f.rangeToMs = lastEndMs;
  f.rangeTotalMs = BGM_FramesToMs(f.frames, rate);
  if (!BGM_Wasapi().PlayStaticBuffer(rate, f.fmtFull.channels, f.pcm->data(), f.frames, f.loop)) return false;
  BGM_ApplyVolumes();
  return true;
}
