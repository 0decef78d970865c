// The parts of the music library that start on demand and stop at exit.
#pragma once

namespace Track24Subtitles {
// Hooks the game's picture output for the subtitles of track 24.
void Install(void* instance);
// Puts the previous blit entry back while the entry is still the hook.
void Uninstall();
}  // namespace Track24Subtitles

namespace PreferenceLoader {
// Starts the preferences once per process (bgmlink/pref_loader.h), with
// the device table's first start: 1 when they run, also when they ran
// already; 0 on failure.
int Initialize();
// How many times Initialize has been called.
int InitializeCalls();
// Marks the program gone in the store, tells the companion and stops the
// preferences watcher (within its bound).
int Shutdown();
}  // namespace PreferenceLoader

// Stops, in order, the preferences, the notification worker and the output
// engine; each within its bound.
void BGM_StopServices();
