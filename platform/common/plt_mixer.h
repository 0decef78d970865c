// The software mixer under the sound buffers, for platform code: its
// voices, the output format and the render pass that the back ends call.
//
// A voice is anything that adds frames at the output rate: the sound
// buffers of plt_sound.h are one kind; the music library adds its own (a
// stream that it pushes frames into). The mixer lock guards the voice list
// and every voice's state; it is never held while a back end waits for
// its device.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>
#include "platform/plt_thread.h"

struct PltMixFormat {
  uint32_t rate;
  uint16_t channels;  // 1 or 2
  uint16_t bits;      // 8 or 16
  uint32_t BytesPerFrame() const { return (uint32_t)channels * bits / 8; }
};

class PltMixVoice {
 public:
  virtual ~PltMixVoice() = default;
  // Adds frames stereo frames at the output rate into acc (left, right,
  // left, ... as 32-bit sums) and moves on. Called with the mixer lock held
  // and never for more frames than FramesBeforeEvent allows.
  virtual void Mix(int32_t* acc, uint32_t frames, uint32_t outRate) = 0;
  // Output frames until the voice next needs its events handed out (a
  // notification or its end), counting the frame that reaches it;
  // UINT32_MAX when nothing is coming.
  virtual uint32_t FramesBeforeEvent(uint32_t outRate) { return UINT32_MAX; }
  // Moves the events due so far to out, in the order they fell due.
  virtual void TakeEvents(std::vector<PltEvent>* out) {}
  // The output rate changed while the voice was part of the mix.
  virtual void OutputRateChanged(uint32_t oldRate, uint32_t newRate) {}
};

std::mutex& plt_MixerLock();
// Adds or removes a voice (each takes the mixer lock itself).
void plt_MixerAdd(PltMixVoice* voice);
void plt_MixerRemove(PltMixVoice* voice);
// The output format (under the mixer lock).
PltMixFormat plt_MixerFormat();

// Renders up to frames frames of the output format into out (room for
// frames × 4 bytes), stopping after the first frame at which a voice has
// events; returns the frames rendered, appends those events (not yet
// signalled) to events and gives the format it rendered in.
uint32_t plt_MixerRender(void* out, uint32_t frames, std::vector<PltEvent>* events, PltMixFormat* format = nullptr);
// Signals the events; with settle, waits after each one (bounded) until
// the thread that took it has dealt with it (platform/common/plt_thread_host.h).
void plt_MixerSignal(const std::vector<PltEvent>& events, bool settle);
