// Device: open, play, seek, stop, pause, resume, close and set.
#include "bgmlink/bgm_device.h"
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_notify.h"

namespace {

// Turns MCI commands into AudioEngine calls. Except for Open, the handlers refuse a null or closed
// record, and they drop the notification left by an earlier Play before they touch playback; Set
// does so only for opening the door. On success the notification goes out through Done, but Play
// leaves it for the end of playback. The two mutes belong to the program, not to a device record,
// and keep their values between Set calls.
int gMuteLeft = 0, gMuteRight = 0;

bool Closed(const DeviceContext* d) { return !d || !d->isOpen; }

// The deferred MCI_NOTIFY_SUCCESSFUL of a command that succeeded.
uint32_t Done(const DeviceContext* d, uint32_t flags) {
  if (flags & MCI_NOTIFY) NotifyManager::LazyNotify(d->deviceID, d->notifyWnd, MCI_NOTIFY_SUCCESSFUL);
  return 0;
}

void Abort(const DeviceContext* d) { NotifyManager::UnregisterPlaybackNotify(d->deviceID); }

int TrackCount() {
  int n = 0;
  return AudioEngine::GetDiscNumTracks(&n) ? n : 0;
}

}  // namespace

namespace Device {

void GetMutes(int* left, int* right) {
  if (left) *left = gMuteLeft;
  if (right) *right = gMuteRight;
}

// No Closed test here, since this command is what opens the record. State is set by ID through
// DeviceInfo, which takes the table's lock.
uint32_t Open(DeviceContext* d, uint32_t flags, DWORD_PTR block) {
  if (!d) return MCIERR_DEVICE_NOT_READY;
  const uint32_t id = d->deviceID;
  DeviceInfo::SetOpenState(id, 1);
  DeviceInfo::SetHubOpened(id, 1);
  const MCI_OPEN_PARMSW* p = (const MCI_OPEN_PARMSW*)block;
  if (p && (flags & MCI_OPEN_ELEMENT)) {
    if (p->lpstrElementName && p->lpstrElementName[0]) DeviceInfo::SetElement(id, p->lpstrElementName);
  } else if (p && (flags & MCI_OPEN_ELEMENT_ID)) {
    // With this flag the name pointer field carries a number, not an address, so it is never
    // dereferenced.
    DeviceInfo::SetElementId(id, (uint32_t)(uintptr_t)p->lpstrElementName);
  }
  return Done(d, flags);
}

uint32_t Play(DeviceContext* d, uint32_t flags, DWORD_PTR block) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  Abort(d);
  int fromTrack = 1;
  uint32_t fromMs = 0;
  int t;
  uint32_t ms;
  // Without MCI_FROM the play starts where the engine stands now, so the position is read before
  // StopAll.
  if (AudioEngine::GetCurrentTrackPosition(&t, &ms) && t >= 1 && t <= 99) fromTrack = t, fromMs = ms;
  const int count = TrackCount();
  int toTrack = count > 0 ? count : 1;
  uint32_t toMs = 0xFFFFFFFFu;
  const MCI_PLAY_PARMS* p = (const MCI_PLAY_PARMS*)block;
  if (p) {
    const uint32_t format = d->timeFormat;
    // A disc time past the end is refused before anything stops.
    if (flags & MCI_FROM) {
      if (!UnpackTime(p->dwFrom, format, 1, &fromTrack, &fromMs)) return MCIERR_OUTOFRANGE;
    }
    if (flags & MCI_TO) {
      // The start track stands in for a TMSF track byte 0, so MCI_FROM must be unpacked first:
      // from track 3, a dwTo of 0:1:30:0 ends at 90000 ms in track 3.
      if (!UnpackTime(p->dwTo, format, fromTrack, &toTrack, &toMs)) return MCIERR_OUTOFRANGE;
    }
  }
  AudioEngine::StopAll();
  void* window = (flags & MCI_NOTIFY) ? d->notifyWnd : nullptr;
  if (!AudioEngine::PlayRange(fromTrack, fromMs, toTrack, toMs, 0, window)) {
    if (window) NotifyManager::LazyNotify(d->deviceID, window, MCI_NOTIFY_FAILURE);
    return MCIERR_INTERNAL;
  }
  // A waited play hands its notification to WaitPlayback and skips the registration below.
  if (flags & MCI_WAIT) return NotifyManager::WaitPlayback(d->deviceID, window, (flags & MCI_NOTIFY) ? 1 : 0);
  if (flags & MCI_NOTIFY) NotifyManager::RegisterPlaybackNotify(d->deviceID, window);
  return 0;
}

uint32_t Seek(DeviceContext* d, uint32_t flags, DWORD_PTR block) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  int track = 1;
  uint32_t ms = 0;
  if (flags & MCI_SEEK_TO_START) {
    track = 1, ms = 0;
  } else if (flags & MCI_SEEK_TO_END) {
    const int count = TrackCount();
    track = count > 0 ? count : 1;
    if (!AudioEngine::GetTrackLengthMs(track, &ms)) ms = 0;
  } else {
    const MCI_SEEK_PARMS* p = (const MCI_SEEK_PARMS*)block;
    if (!(flags & MCI_TO) || !p) return MCIERR_MISSING_PARAMETER;
    // MCI_TRACK makes the value TMSF whatever format is set: dwTo 5 is the start of track 5.
    const uint32_t format = (flags & MCI_TRACK) ? (uint32_t)MCI_FORMAT_TMSF : d->timeFormat;
    if (!UnpackTime(p->dwTo, format, 1, &track, &ms)) return MCIERR_OUTOFRANGE;
  }
  // Only after the checks, so a refused seek leaves the earlier Play's notification registered.
  Abort(d);
  AudioEngine::Seek(track, ms);
  return Done(d, flags);
}

uint32_t Stop(DeviceContext* d, uint32_t flags, DWORD_PTR) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  Abort(d);
  AudioEngine::StopAll();
  return Done(d, flags);
}

uint32_t Pause(DeviceContext* d, uint32_t flags, DWORD_PTR) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  Abort(d);
  AudioEngine::Pause();
  return Done(d, flags);
}

uint32_t Resume(DeviceContext* d, uint32_t flags, DWORD_PTR) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  Abort(d);
  AudioEngine::Resume();
  return Done(d, flags);
}

uint32_t Close(DeviceContext* d, uint32_t flags, DWORD_PTR) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  Abort(d);
  AudioEngine::StopAll();
  Done(d, flags);
  // Only isOpen is cleared: the record stays in use under its ID, and commands are refused until
  // Open sets it again.
  DeviceInfo::SetOpenState(d->deviceID, 0);
  return 0;
}

uint32_t Set(DeviceContext* d, uint32_t flags, DWORD_PTR block) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  // MCI_NOTIFY and MCI_WAIT are 1 and 2, so a value below 4 names nothing to set.
  if (flags < 4) return MCIERR_MISSING_PARAMETER;
  const MCI_SET_PARMS* p = (const MCI_SET_PARMS*)block;
  if (flags & MCI_SET_TIME_FORMAT) {
    if (!p) return MCIERR_MISSING_PARAMETER;
    if (!DeviceInfo::SetDeviceTimeFormat(d->deviceID, p->dwTimeFormat)) return MCIERR_BAD_TIME_FORMAT;
  } else if (flags & MCI_SET_DOOR_OPEN) {
    Abort(d);
    AudioEngine::StopAll();
  } else if (flags & MCI_SET_AUDIO) {
    const bool on = (flags & MCI_SET_ON) != 0, off = (flags & MCI_SET_OFF) != 0;
    if (!p || (!on && !off)) return MCIERR_MISSING_PARAMETER;
    if (on && off) return MCIERR_FLAGS_NOT_COMPATIBLE;
    const int mute = off ? 1 : 0;
    if (p->dwAudio == MCI_SET_AUDIO_ALL)
      gMuteLeft = gMuteRight = mute;
    else if (p->dwAudio == MCI_SET_AUDIO_LEFT)
      gMuteLeft = mute;
    else if (p->dwAudio == MCI_SET_AUDIO_RIGHT)
      gMuteRight = mute;
    else
      return MCIERR_BAD_CONSTANT;
    // Both sides are sent each time: left off, then right on, gives (1, 0).
    AudioEngine::SetChannelMute(gMuteLeft, gMuteRight);
  } else if (!(flags & MCI_SET_DOOR_CLOSED)) {
    return MCIERR_UNSUPPORTED_FUNCTION;
  }
  return Done(d, flags);
}

}  // namespace Device
