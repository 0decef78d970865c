// Combining the global and the per-program Override words into the audio
// facade's settings, and the store reads they come from.
#include <atomic>
#include "bgmlink/pref_loader.h"
#include "platform/plt_registry.h"

namespace {

// Merges two packed settings words, one global and one for the program, and passes on to the audio
// engine only what changed since the last call. The caller keeps that last state and reads the
// words through the store helpers here. The setters go through a table that tests can swap.
const PreferenceLoader::Facade kAudioFacade = {AudioEngine::SetMasterVolume, AudioEngine::SetBufferMode,
                                               AudioEngine::SetEngineOverride};
std::atomic<const PreferenceLoader::Facade*> s_Facade{nullptr};

}  // namespace

namespace PreferenceLoader {

const Facade& CurrentFacade() {
  const Facade* f = s_Facade.load(std::memory_order_acquire);
  return f ? *f : kAudioFacade;
}

void SetFacadeForTests(const Facade* f) { s_Facade.store(f, std::memory_order_release); }

void Apply(Applied* last, uint32_t g, uint32_t a, const Facade& to) {
  // The low seven bits are percentages and multiply: 80 and 50 give 4000, so 40 percent. Two
  // values of 127 would give 161, hence the cap.
  const uint32_t p = (a & 0x7F) * (g & 0x7F);
  uint32_t percent = (p + 50) / 100;
  if (percent > 100) percent = 100;
  const int mute = ((a | g) >> 7) & 1;
  // The program's two bits win unless they are 0, which defers to the global word; the engine bits
  // work alike.
  const int buffer = (a >> 8) & 3 ? (int)((a >> 8) & 3) : (int)((g >> 8) & 3);
  const int engine = (a >> 10) & 3 ? (int)((a >> 10) & 3) : (int)((g >> 10) & 3);
  if (buffer != last->bufferMode) {
    to.setBufferMode(buffer);
    last->bufferMode = buffer;
  }
  if (engine != last->engineMode) {
    to.setEngineOverride(engine);
    last->engineMode = engine;
  }
  if (mute != last->mute || (int)percent != last->volume) {
    float master;
    // Below 50 the product rounds to 0 percent.
    if (p < 50 || mute)
      master = 0.0f;
    else if (p >= 9950)
      master = 1.0f;
    else
      master = (float)percent / 100.0f;
    to.setMasterVolume(master);
    last->mute = mute;
    last->volume = (int)percent;
  }
}

bool ReadDword(const std::string& key, const char* name, uint32_t* v) {
  uint32_t type = 0, size = 4;
  uint8_t b[4];
  if (PLT_RegQueryValue(key.c_str(), name, &type, b, &size) != PLT_REG_OK || type != PLT_REG_DWORD || size != 4)
    return false;
  *v = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
  return true;
}

bool ReadQword(const std::string& key, const char* name, uint64_t* v) {
  uint32_t type = 0, size = 8;
  uint8_t b[8];
  if (PLT_RegQueryValue(key.c_str(), name, &type, b, &size) != PLT_REG_OK || type != PLT_REG_QWORD || size != 8)
    return false;
  uint64_t x = 0;
  for (int i = 7; i >= 0; --i) x = (x << 8) | b[i];
  *v = x;
  return true;
}

uint32_t ReadOverride(const std::string& key) {
  uint32_t v;
  // 100 means full volume, with the mute and both mode fields zero.
  return ReadDword(key, "Override", &v) ? v : 100;
}

}  // namespace PreferenceLoader
