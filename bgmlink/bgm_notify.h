// NotifyManager: the end-of-command notifications of the emulated device.
// At most one notification is pending: a deferred code (posted 100 ms
// after its command) or a playback watch (posted when the range stops
// playing; while it plays, the thread that armed it gets a WM_USER
// message every 100 ms). A worker thread posts them when they fall due, on
// the platform's clock. MM_MCINOTIFY goes to the window with the code in
// wParam and the device's caller ID in lParam; nothing is posted for a
// null window or a device that no longer exists, and nothing is posted
// while the notification lock is held.
#pragma once
#include <cstdint>

namespace NotifyManager {

// Starts the unit once (atomically): the state, two events, the worker.
// Always 1.
int Initialize();
// Arms a deferred code; a pending notification is superseded.
void LazyNotify(uint32_t deviceID, void* window, uint32_t code);
// Arms the playback watch; a pending notification is aborted.
void RegisterPlaybackNotify(uint32_t deviceID, void* window);
// Withdraws whatever is pending (of any device) with MCI_NOTIFY_ABORTED.
// Nothing before the start.
void UnregisterPlaybackNotify(uint32_t deviceID);
// MCI_WAIT for a play: 277 when nothing plays; otherwise returns once the
// music has stopped (50-ms sleeps on the platform's clock), then arms
// MCI_NOTIFY_SUCCESSFUL when asked; 0.
uint32_t WaitPlayback(uint32_t deviceID, void* window, int notify);
// Stops the worker (3000 ms bound) and closes its events. The state stays.
void Shutdown();

}  // namespace NotifyManager
