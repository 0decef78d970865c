// What the exit routine stops after the system library is closed.
#include "bgmlink/bgm_services.h"
#include "bgmlink/bgm_wasapi.h"

void BGM_StopServices() {
  PreferenceLoader::Shutdown();
  BGM_Wasapi().Shutdown();
}
