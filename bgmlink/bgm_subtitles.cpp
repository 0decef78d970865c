// Subtitles of track 24: the overlay is not built yet, so nothing is hooked.
#include "bgmlink/bgm_services.h"

namespace Track24Subtitles {
void Install(void*) {}
}  // namespace Track24Subtitles
