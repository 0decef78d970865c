// What the exit routine stops after the system library is closed.
#include "bgmlink/bgm_services.h"

void BGM_StopServices() { PreferenceLoader::Shutdown(); }
