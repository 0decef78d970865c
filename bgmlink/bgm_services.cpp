// What the exit routine stops after the system library is closed: the
// preferences, the notification worker, then the output engine (each
// within its bound). The tables they use stay: nothing of the library is
// destroyed while one of its threads may run.
#include "bgmlink/bgm_services.h"
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_notify.h"
#include "bgmlink/bgm_wasapi.h"

void BGM_StopServices() {
  PreferenceLoader::Shutdown();
  NotifyManager::Shutdown();
  AudioEngine::Shutdown();
  BGM_Wasapi().Shutdown();
}
