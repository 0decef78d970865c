// A sound buffer as the mixer plays it: its samples, cursor, controls and
// notifications. Every field is guarded by the mixer lock.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/common/plt_mixer.h"
#include "platform/plt_sound.h"

struct PltSoundDeviceRec {
  uint32_t level = 0;  // cooperative level, 0 before it is set
};

struct PltSoundBufferRec final : PltMixVoice {
  struct Note {
    uint32_t frame;   // the cursor frame that reaches the offset (1..frames)
    uint32_t offset;  // as given
    PltEvent event;
  };

  PltSoundDeviceRec* device = nullptr;
  bool primary = false;
  uint32_t caps = 0;
  WAVEFORMATEX format = {};
  uint32_t bytes = 0;
  uint32_t frames = 0;  // whole frames; a partial last frame never plays
  uint32_t align = 0;
  uint8_t* data = nullptr;

  bool playing = false;
  bool looping = false;
  uint32_t cursor = 0;  // frame
  uint64_t phase = 0;   // position between cursor and cursor + 1, in 1/R
  int32_t volume = 0;
  int32_t pan = 0;
  uint32_t frequency = 0;
  int32_t gainLeft = 65536, gainRight = 65536;  // 16.16

  std::vector<Note> notes;  // by frame, then as given
  std::vector<PltEvent> stopEvents;
  std::vector<PltEvent> due;

  ~PltSoundBufferRec() override;
  void Mix(int32_t* acc, uint32_t frameCount, uint32_t outRate) override;
  uint32_t FramesBeforeEvent(uint32_t outRate) override;
  void TakeEvents(std::vector<PltEvent>* out) override;
  void OutputRateChanged(uint32_t oldRate, uint32_t newRate) override;

  void UpdateGains();
  // Stops a playing buffer: the cursor stays, the stop events fall due.
  void StopPlaying();
};

// Gain of one side, 16.16: 10^((volume - attenuation) / 2000), 0 from
// -10000 down.
int32_t plt_SoundGain(int32_t volume, int32_t attenuation);
