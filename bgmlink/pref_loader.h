// PreferenceLoader: the music's volume, mute, buffer mode and engine mode
// for every program ("Global") and for this one, in the user's settings
// store under "Software\WinmmBridge", followed live by a watcher thread and
// handed to the audio facade. The companion volume tool BridgeVol edits
// the same values; the library starts it when it is not running, tells it
// which process uses the library and keeps a "LastSeen" heartbeat for it.
//
// Override word (both keys): bits 0-6 volume percent (100 unchanged), bit 7
// mute, bits 8-9 buffer mode, bits 10-11 engine mode, bits 12-31 kept.
#pragma once
#include <cstdint>
#include <string>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_services.h"

namespace PreferenceLoader {

// Rewrites this program's "Override" with engine mode 3 (the waveOut
// engine) and tells the companion: 1 when written.
int ForceWaveOutEngineForApp();
// How many times it was asked (for tests).
int ForceWaveOutCalls();
// The waits the watcher has begun (for tests: a test that moves the clock
// knows from it that the watcher waits again).
uint64_t WatcherWaits();

// The per-program key's name for a program path (UTF-8): 36 upper-case
// hexadecimal characters shaped like a GUID, from two 64-bit FNV-1a hashes
// of the lower-cased path as UTF-16LE.
std::string KeyNameForPath(const std::string& path);

// What the watcher last handed on, and the rule that combines the two
// words (g global, a this program's) into the facade's settings.
struct Applied {
  int bufferMode = 0;
  int engineMode = 0;
  int mute = 0;
  int volume = 100;
};
// Where the settings go: the audio facade, or a test's recorder.
struct Facade {
  void (*setMasterVolume)(float);
  void (*setBufferMode)(int);
  void (*setEngineOverride)(int);
};
void Apply(Applied* last, uint32_t g, uint32_t a, const Facade& to);
// Null: the audio facade again.
void SetFacadeForTests(const Facade* f);

// Names and numbers shared with the companion.
inline constexpr const char* kRootKey = "Software\\WinmmBridge";
inline constexpr const char* kGlobalKey = "Software\\WinmmBridge\\Global";
inline constexpr const char* kCompanionMutex = "WinMM-Bridge Volume Control";
inline constexpr const char* kCompanionClass = "WinMMBridgeMainMsgWindowClass";
inline constexpr const char* kCompanionFile = "BridgeVol";
inline constexpr uint32_t kCompanionMsgHostStarted = 0x8004;
inline constexpr uint32_t kCompanionMsgHostChanged = 0x8002;

// Store helpers: a DWORD (4 bytes) or QWORD (8 bytes) value; false for a
// missing value, another type or another size.
bool ReadDword(const std::string& key, const char* name, uint32_t* v);
bool ReadQword(const std::string& key, const char* name, uint64_t* v);
// The Override word of a key, 100 when it cannot be read as a DWORD.
uint32_t ReadOverride(const std::string& key);

}  // namespace PreferenceLoader
