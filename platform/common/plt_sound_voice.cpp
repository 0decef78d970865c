// Mixing one sound buffer: the source position of output frame j after
// the start is j × f / R, kept exactly as a whole frame and a remainder in
// units of 1/R; samples between frames are interpolated linearly. The
// render pass never asks for more frames than reach the next event, so
// notifications fall due at the frame the cursor reaches them.
#include "platform/common/plt_sound_voice.h"
#include <algorithm>
#include <cmath>
#include <cstring>

int32_t plt_SoundGain(int32_t volume, int32_t attenuation) {
  int32_t level = volume - attenuation;
  if (level <= DSBVOLUME_MIN) return 0;
  if (level >= 0) return 65536;
  return (int32_t)std::lround(std::pow(10.0, level / 2000.0) * 65536.0);
}

PltSoundBufferRec::~PltSoundBufferRec() { delete[] data; }

void PltSoundBufferRec::UpdateGains() {
  gainLeft = plt_SoundGain(volume, pan > 0 ? pan : 0);
  gainRight = plt_SoundGain(volume, pan < 0 ? -pan : 0);
}

void PltSoundBufferRec::StopPlaying() {
  if (!playing) return;
  playing = false;
  phase = 0;
  due.insert(due.end(), stopEvents.begin(), stopEvents.end());
}

void PltSoundBufferRec::TakeEvents(std::vector<PltEvent>* out) {
  out->insert(out->end(), due.begin(), due.end());
  due.clear();
}

void PltSoundBufferRec::OutputRateChanged(uint32_t oldRate, uint32_t newRate) {
  if (oldRate) phase = phase * newRate / oldRate;
}

namespace {

// Output frames until the cursor reaches frame target (> cursor), counting
// the frame whose step reaches it.
uint64_t plt_FramesToReach(uint64_t target, uint32_t cursor, uint64_t phase, uint32_t f, uint32_t rate) {
  uint64_t need = (target - cursor) * rate - phase;
  uint64_t j = (need + f - 1) / f;
  return j ? j : 1;
}

template <int Bits, int Channels>
inline void plt_Frame(const uint8_t* data, uint32_t i, int32_t* l, int32_t* r) {
  if (Bits == 16) {
    int16_t s[2];
    memcpy(s, data + (size_t)i * 2 * Channels, 2 * Channels);
    *l = s[0];
    *r = Channels == 2 ? s[1] : s[0];
  } else {
    const uint8_t* p = data + (size_t)i * Channels;
    *l = ((int32_t)p[0] - 128) * 256;
    *r = Channels == 2 ? ((int32_t)p[1] - 128) * 256 : *l;
  }
}

inline int32_t plt_Apply(int32_t v, int32_t gain) {
  return gain == 65536 ? v : (int32_t)(((int64_t)v * gain + 32768) >> 16);
}

// Mixes count frames that stay short of the buffer's end: the last one's
// step may reach it, no earlier one does.
template <int Bits, int Channels>
void plt_MixRun(PltSoundBufferRec& b, int32_t* acc, uint32_t count, uint32_t rate) {
  const uint32_t f = b.frequency;
  const int32_t gl = b.gainLeft, gr = b.gainRight;
  uint32_t cursor = b.cursor;
  uint64_t phase = b.phase;
  if (f == rate && phase == 0) {
    for (uint32_t k = 0; k < count; ++k) {
      int32_t l, r;
      plt_Frame<Bits, Channels>(b.data, cursor + k, &l, &r);
      acc[2 * k] += plt_Apply(l, gl);
      acc[2 * k + 1] += plt_Apply(r, gr);
    }
    b.cursor = cursor + count;
    return;
  }
  for (uint32_t k = 0; k < count; ++k) {
    int32_t l, r;
    plt_Frame<Bits, Channels>(b.data, cursor, &l, &r);
    if (phase != 0) {
      // The next frame: the first again when looping, silence after the
      // last of a play-once buffer.
      int32_t nl = 0, nr = 0;
      if (cursor + 1 < b.frames)
        plt_Frame<Bits, Channels>(b.data, cursor + 1, &nl, &nr);
      else if (b.looping)
        plt_Frame<Bits, Channels>(b.data, 0, &nl, &nr);
      uint64_t frac = (phase << 32) / rate;  // 0.32
      l += (int32_t)(((int64_t)(nl - l) * (int64_t)frac + (1ll << 31)) >> 32);
      r += (int32_t)(((int64_t)(nr - r) * (int64_t)frac + (1ll << 31)) >> 32);
    }
    acc[2 * k] += plt_Apply(l, gl);
    acc[2 * k + 1] += plt_Apply(r, gr);
    phase += f;
    if (phase >= rate) {
      uint64_t q = phase / rate;
      cursor += (uint32_t)q;
      phase -= q * rate;
    }
  }
  b.cursor = cursor;
  b.phase = phase;
}

void plt_Advance(PltSoundBufferRec& b, uint32_t count, uint32_t rate) {
  uint64_t total = b.phase + (uint64_t)count * b.frequency;
  b.cursor += (uint32_t)(total / rate);
  b.phase = total % rate;
}

}  // namespace

uint32_t PltSoundBufferRec::FramesBeforeEvent(uint32_t rate) {
  if (!playing || frames == 0) return UINT32_MAX;
  uint64_t target = UINT64_MAX;
  for (const Note& n : notes)
    if (n.frame > cursor) {
      target = n.frame;
      break;
    }
  if (target == UINT64_MAX && looping && !notes.empty()) target = (uint64_t)notes.front().frame + frames;
  if (!looping) target = std::min<uint64_t>(target, frames);
  if (target == UINT64_MAX) return UINT32_MAX;
  uint64_t j = plt_FramesToReach(target, cursor, phase, frequency, rate);
  return j >= UINT32_MAX ? UINT32_MAX - 1 : (uint32_t)j;
}

void PltSoundBufferRec::Mix(int32_t* acc, uint32_t count, uint32_t rate) {
  while (playing && count > 0 && frames > 0) {
    uint64_t toEnd = plt_FramesToReach(frames, cursor, phase, frequency, rate);
    uint32_t run = (uint32_t)std::min<uint64_t>(count, toEnd);
    uint32_t from = cursor;
    if (gainLeft == 0 && gainRight == 0) {
      plt_Advance(*this, run, rate);
    } else if (format.wBitsPerSample == 16) {
      if (format.nChannels == 2)
        plt_MixRun<16, 2>(*this, acc, run, rate);
      else
        plt_MixRun<16, 1>(*this, acc, run, rate);
    } else {
      if (format.nChannels == 2)
        plt_MixRun<8, 2>(*this, acc, run, rate);
      else
        plt_MixRun<8, 1>(*this, acc, run, rate);
    }
    acc += 2 * (size_t)run;
    count -= run;
    // Notifications passed by this run, lap by lap when a step went round
    // the buffer more than once.
    uint64_t lo = from, hi = cursor;
    for (int lap = 0;; ++lap) {
      uint64_t top = std::min<uint64_t>(hi, frames);
      if (lap < 3)
        for (const Note& n : notes)
          if (n.frame > lo && n.frame <= top) due.push_back(n.event);
      if (hi < frames) break;
      if (!looping) {
        cursor = 0;
        phase = 0;
        StopPlaying();
        return;
      }
      if (hi == frames) {
        cursor = 0;
        break;
      }
      lo = 0;
      hi -= frames;
      if (hi > frames) hi = frames + hi % frames;
      cursor = (uint32_t)(hi % frames);
    }
  }
}
