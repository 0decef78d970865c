// The BGM fade entry point: the game's CD-volume routine sets a level of
// 0 (silent) to 16 (full), which the output engine multiplies into every
// buffer it releases.
#include "bgmlink/bgm_fade.h"

namespace BgmVolume {
std::atomic<uint32_t> fade_{16};
}  // namespace BgmVolume

extern "C" void YukimoriSetBgmFade(uint32_t level) {
  BgmVolume::fade_.store(level < 16 ? level : 16, std::memory_order_relaxed);
}
