// Preferences: the watcher is not built yet, so there is nothing to read,
// start or stop; the start only counts its calls.
#include <atomic>
#include "bgmlink/bgm_services.h"

namespace PreferenceLoader {
namespace {
std::atomic<int> s_Calls{0};
}
int Initialize() {
  s_Calls.fetch_add(1);
  return 0;
}
int InitializeCalls() { return s_Calls.load(); }
void Shutdown() {}
}  // namespace PreferenceLoader
