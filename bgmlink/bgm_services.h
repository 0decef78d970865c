// The parts of the music library that start on demand and stop at exit.
#pragma once

namespace Track24Subtitles {
// Hooks the game's picture output for the subtitles of track 24.
void Install(void* instance);
// Puts the previous blit entry back while the entry is still the hook.
void Uninstall();
}  // namespace Track24Subtitles

namespace PreferenceLoader {
// Reads the preferences and starts their watcher (with the device table's
// first start). The result is not used.
int Initialize();
// How many times Initialize has been called (the stand-in counts them).
int InitializeCalls();
// Stops the preferences watcher (each step within its bound).
void Shutdown();
}  // namespace PreferenceLoader

// Stops, in order, the preferences, the notification worker and the output
// engine; each within its bound.
void BGM_StopServices();
