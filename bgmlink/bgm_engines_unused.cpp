// The library's DirectSound and waveOut output engines: built at load,
// never started. They hold nothing yet.
#include "bgmlink/bgm_wasapi.h"

namespace {

class DirectSoundAudioEngine {};
class WaveOutAudioEngine {};

// Constant-initialised, without destructors: nothing for the exit order.
[[maybe_unused]] DirectSoundAudioEngine gDS;
[[maybe_unused]] WaveOutAudioEngine gWav;

}  // namespace
