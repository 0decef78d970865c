// Preferences: the watcher is not built yet, so there is nothing to stop.
#include "bgmlink/bgm_services.h"

namespace PreferenceLoader {
void Shutdown() {}
}  // namespace PreferenceLoader
