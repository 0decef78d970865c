// AudioEngineAdapter: stop with a cue, seek, pause and resume, and where
// playback stands. A stopped device keeps a position as a CD drive does:
// stopping cues the track and offset where playback stood, seeking cues
// the one given, and the next query or play without a start finds it.
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_adapter_state.h"
#include "bgmlink/bgm_wasapi.h"

namespace {

typedef std::lock_guard<std::recursive_mutex> Guard;

bool FullMode() { return BGM_Facade().bufferOverride >= 2; }

// The rate of the loaded tables, or 0 when nothing is loaded, as after a stop.
uint32_t OutRate() {
  BgmFacade& f = BGM_Facade();
  if (FullMode()) return f.fmtInitFull ? f.fmtFull.sampleRate : 0;
  return f.stream && f.stream->fmtInit ? f.stream->fmt.sampleRate : 0;
}

uint32_t Ms(uint32_t frames) { return BGM_FramesToMs(frames, OutRate()); }
uint32_t Frames(uint32_t ms) {
  const uint32_t rate = OutRate();
  return rate ? BGM_MsToFrames(ms, rate) : 0;
}

// A looping range never ends, and a total of 0 means no range, so a stopped or merely cued device
// does not count as ended.
bool RangeEnded() {
  BgmFacade& f = BGM_Facade();
  return !f.loop && f.everPlayed && f.rangeTotalMs != 0 && BGM_Wasapi().GetPositionMs() >= f.rangeTotalMs;
}

// The track of the decoded segment holding frame fr (the last segment when
// none does).
void StatusFromFullFrame(uint32_t fr) {
  BgmFacade& f = BGM_Facade();
  if (f.fullCount == 0) return;
  int track = f.full[f.fullCount - 1].track;
  for (int i = 0; i < f.fullCount; ++i) {
    const BgmFullSegment& s = f.full[i];
    // The end is exclusive: with 1000 frames at offset 0 and 500 at offset 1000, frame 1000
    // belongs to the second segment.
    if (fr < s.offset + (s.end - s.first)) {
      track = s.track;
      break;
    }
  }
  f.statusTrack.store(track, std::memory_order_relaxed);
}

uint32_t LastFrame() {
  BgmFacade& f = BGM_Facade();
  return f.frames ? f.frames - 1 : 0;
}

// Also refreshes the reported track. In the full modes no feed runs to do it, so CurrentTrack
// follows playback only through these queries.
uint32_t PositionMs() {
  BgmFacade& f = BGM_Facade();
  if (!f.everPlayed) return 0;
  const uint32_t p = BGM_Wasapi().GetPositionMs();
  const bool full = FullMode();
  if (!f.loop && f.rangeTotalMs != 0) {
    if (p < f.rangeTotalMs) {
      if (full && f.fmtInitFull && f.fullCount > 0) {
        uint32_t fr = Frames(p);
        if (fr > LastFrame()) fr = LastFrame();
        StatusFromFullFrame(fr);
      }
      return p;
    }
    // Past the end the last track is reported, and the position is cut to the range's length.
    if (full && f.fullCount > 0)
      StatusFromFullFrame(LastFrame());
    else if (!full && f.stream && f.stream->count > 0)
      f.statusTrack.store(f.stream->segs[f.stream->count - 1].track, std::memory_order_relaxed);
    return f.rangeTotalMs;
  }
  if (full && f.fmtInitFull) {
    // The saturated value is not converted but cut to the last frame below.
    uint32_t fr = p == kBgmWhole ? kBgmWhole : Frames(p);
    if (f.fullCount > 0) {
      if (fr > LastFrame()) fr = LastFrame();
      StatusFromFullFrame(fr);
    }
  }
  return p;
}

// The cases go in order: a cue on an idle device, a device idle at 0, a range played out, and last
// a walk through the tables of the playing range.
bool TrackPosition(int* track, uint32_t* ms) {
  BgmFacade& f = BGM_Facade();
  WasapiAudioEngine& e = BGM_Wasapi();
  if (!track || !ms) return false;
  // A cue counts only while the engine is neither playing nor paused, or the range has ended.
  if (f.isCued && !e.IsPaused() && (RangeEnded() || !e.IsPlaying())) {
    *track = f.cuedTrack;
    *ms = f.cuedMs;
    return true;
  }
  const uint32_t p = PositionMs();
  if (p == 0 && !e.IsPaused() && (RangeEnded() || !e.IsPlaying())) {
    *track = f.curTrack > 1 ? f.curTrack : 1;
    *ms = 0;
    return true;
  }
  // The end is given as the range's own end point, without a walk through the tables.
  if (p >= f.rangeTotalMs && !f.loop) {
    *track = f.rangeToTrack;
    *ms = f.rangeToMs;
    return true;
  }
  if (FullMode()) {
    if (f.fullCount == 0 || !f.fmtInitFull) return false;
    const uint32_t fr = p == kBgmWhole ? kBgmWhole : Frames(p);
    const uint32_t h = fr < f.frames ? fr : f.frames;
    for (int i = 0; i < f.fullCount; ++i) {
      const BgmFullSegment& s = f.full[i];
      // Here a boundary belongs to the earlier track, unlike in StatusFromFullFrame. At 48000 Hz,
      // with one second of track 1 followed by track 2 from its start, frame 48000 is track 1 at
      // 1000 ms, and frame 72000 is track 2 at 500 ms.
      if (h <= s.offset + (s.end - s.first)) {
        *track = s.track;
        *ms = Ms(h - s.offset + s.first);
        return true;
      }
    }
    *track = f.full[f.fullCount - 1].track;
    *ms = Ms(f.full[f.fullCount - 1].end);
    return true;
  }
  const BgmStream* st = f.stream;
  if (!st || st->count == 0 || !st->fmtInit) return false;
  // Milliseconds of the segments already passed, in 64 bits so that the sum cannot wrap.
  uint64_t acc = 0;
  for (int i = 0; i < st->count; ++i) {
    const BgmSegment& s = st->segs[i];
    const uint32_t dur = Ms(s.end - s.first);
    // With segments of 3000 and 2000 ms, position 3500 passes the first and lies 500 ms into the
    // second; the segment's own start in its track is then added.
    if (p <= acc + dur) {
      *track = s.track;
      *ms = (uint32_t)(p - acc) + Ms(s.first);
      return true;
    }
    acc += dur;
  }
  *track = st->segs[st->count - 1].track;
  *ms = Ms(st->segs[st->count - 1].end);
  return true;
}

}  // namespace

namespace AudioEngine {

void StopAll() {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  int track = 1;
  uint32_t ms = 0;
  // A cue already set is kept, so stopping twice does not lose the place.
  if (f.everPlayed && !f.isCued) {
    if (!TrackPosition(&track, &ms)) track = 1, ms = 0;
  } else if (f.isCued) {
    track = f.cuedTrack;
    ms = f.cuedMs;
  }
  // Only after the position has been read, because this lets go of the tables TrackPosition needs.
  BGM_StopEngine();
  f.rangeToTrack = 1;
  f.rangeToMs = 0;
  f.rangeTotalMs = 0;
  f.isCued = true;
  f.cuedTrack = track;
  f.cuedMs = ms;
  f.curTrack = track;
  f.statusTrack.store(track, std::memory_order_relaxed);
}

bool Seek(int track, uint32_t ms) {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  // Comes first, since StopAll writes its own cue and clears the range; the values below replace
  // them.
  StopAll();
  f.isCued = true;
  f.cuedTrack = track;
  f.cuedMs = ms;
  f.curTrack = track;
  f.statusTrack.store(track, std::memory_order_relaxed);
  // Set though nothing has played, so that CurrentTrack answers with the sought track and not 1.
  f.everPlayed = true;
  f.rangeToTrack = track;
  f.rangeToMs = ms;
  return true;
}

void Pause() {
  Guard g(BGM_FacadeLock());
  BGM_Wasapi().Pause();
}

void Resume() {
  Guard g(BGM_FacadeLock());
  BGM_Wasapi().Resume();
}

bool GetCurrentTrackPosition(int* track, uint32_t* ms) {
  Guard g(BGM_FacadeLock());
  return TrackPosition(track, ms);
}

uint32_t CurrentPositionMs() {
  Guard g(BGM_FacadeLock());
  return PositionMs();
}

bool IsPlaying() {
  Guard g(BGM_FacadeLock());
  // The stream feed pads with silence after the last segment and still returns full blocks, so the
  // range's length is checked as well as the engine.
  return !RangeEnded() && BGM_Wasapi().IsPlaying();
}

bool HasReachedEnd() {
  Guard g(BGM_FacadeLock());
  return RangeEnded();
}

bool IsPaused() {
  Guard g(BGM_FacadeLock());
  return BGM_Wasapi().IsPaused();
}

int CurrentTrack() {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  return f.everPlayed ? f.statusTrack.load(std::memory_order_relaxed) : 1;
}

uint32_t CurrentSampleRate() {
  Guard g(BGM_FacadeLock());
  return BGM_Wasapi().CurrentSampleRate();
}

uint32_t CurrentChannels() {
  Guard g(BGM_FacadeLock());
  return BGM_Wasapi().CurrentChannels();
}

}  // namespace AudioEngine
