// Failures a test back end can force on the sound layer's operations. The
// shared code asks the hook before each operation; only the fake back end
// sets it, so on every other back end nothing is forced.
#pragma once
#include "platform/plt_mm.h"

enum class PltSoundOp {
  Create,            // PLT_SoundCreate
  CooperativeLevel,  // PLT_SoundSetCooperativeLevel
  CreatePrimary,     // PLT_SoundCreateBuffer of the primary buffer
  CreateBuffer,      // PLT_SoundCreateBuffer of a secondary buffer
  SetFormat,
  GetFormat,
  Lock,
  Unlock,
  Play,
  Stop,
  GetStatus,
  GetPosition,
  SetPosition,
  SetVolume,
  SetPan,
  SetFrequency,
  SetNotify,
  AcmOpen,  // PLT_AcmStreamOpen (its result is an MMRESULT)
  AcmSize,  // PLT_AcmStreamSize (likewise)
  Count
};

// The result to give instead of doing the operation, or 0 to go on.
extern int32_t (*plt_SoundFault)(PltSoundOp op);

inline int32_t plt_SoundForced(PltSoundOp op) { return plt_SoundFault ? plt_SoundFault(op) : 0; }
