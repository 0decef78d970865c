// Device: status, info, system info and capabilities.
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_device.h"
#include "bgmlink/bgm_notify.h"

namespace {

// Answers questions about the disc and the device without changing playback. Each handler refuses
// a null or closed record, then a missing block, fills the caller's block or text buffer, and
// returns through Done, which sends the success notification when MCI_NOTIFY is set. Positions
// come from AudioEngine as a track and an offset; TrackStartMs helps turn them into disc time, and
// PackTime puts them in the device's time format. Error returns skip Done.
bool Closed(const DeviceContext* d) { return !d || !d->isOpen; }

uint32_t Done(const DeviceContext* d, uint32_t flags) {
  if (flags & MCI_NOTIFY) NotifyManager::LazyNotify(d->deviceID, d->notifyWnd, MCI_NOTIFY_SUCCESSFUL);
  return 0;
}

// The disc position of a track's start: the lengths of the tracks before
// it (a failed length counts 0). Tracks past the last one add nothing, so
// the sum ends at the last track whatever the number asked.
uint32_t TrackStartMs(uint32_t track) {
  int count = 0;
  if (!AudioEngine::GetDiscNumTracks(&count)) count = 0;
  uint64_t sum = 0;
  // Unsigned, so track 0 wraps to the largest number and is cut to the count; track 3 of 10 sums
  // two lengths.
  const uint32_t last = track - 1 < (uint32_t)count ? track - 1 : (uint32_t)count;
  for (uint32_t t = 1; t <= last; ++t) {
    uint32_t len = 0;
    if (AudioEngine::GetTrackLengthMs((int)t, &len)) sum += len;
  }
  return sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)sum;
}

// Copies text into a wide buffer of size characters (at most size - 1 and
// the terminator).
void CopyOut(WCHAR* out, uint32_t size, const WCHAR* text) {
  // The terminator is written even when nothing else fits, so size must be at least 1; the callers
  // refuse 0 first. A size of 5 turns "cdaudio" into "cdau".
  uint32_t i = 0;
  for (; text[i] && i + 1 < size; ++i) out[i] = text[i];
  out[i] = 0;
}

}  // namespace

namespace Device {

uint32_t Status(DeviceContext* d, uint32_t flags, DWORD_PTR block) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  MCI_STATUS_PARMS* p = (MCI_STATUS_PARMS*)block;
  if (!p) return MCIERR_MISSING_PARAMETER;
  const uint32_t F = d->timeFormat;
  uint32_t value = 0;
  switch (p->dwItem) {
    case MCI_STATUS_LENGTH: {
      uint32_t len = 0;
      if (flags & MCI_TRACK) {
        // Read as signed, this refuses 0 and everything from 0x80000000 upwards.
        if ((int32_t)p->dwTrack <= 0) return MCIERR_BAD_INTEGER;
        if (!AudioEngine::GetTrackLengthMs((int)p->dwTrack, &len)) return MCIERR_INTERNAL;
        // For 90000 ms in track 3, TMSF gives 0x001E0103: frames 0, seconds 30, minutes 1, track
        // 3.
        value = PackTime(len, F, p->dwTrack);
      } else {
        if (!AudioEngine::GetDiscLengthMs(&len)) return MCIERR_INTERNAL;
        value = PackTime(len, F, 1);
      }
      break;
    }
    case MCI_STATUS_POSITION:
      if (flags & MCI_STATUS_START) {
        // In TMSF the start is track 1 at 0:0:0, which packs to 1.
        value = F == MCI_FORMAT_TMSF ? 1 : 0;
      } else if (flags & MCI_TRACK) {
        if ((int32_t)p->dwTrack <= 0) return MCIERR_BAD_INTEGER;
        // TMSF counts from the track's own start, so the offset is 0 and no lengths are summed.
        // With first tracks of 60000 and 90000 ms, track 3 starts at 150000 in milliseconds.
        const uint32_t start = (F == MCI_FORMAT_TMSF || p->dwTrack == 1) ? 0 : TrackStartMs(p->dwTrack);
        value = PackTime(start, F, p->dwTrack);
      } else {
        int track = 1;
        uint32_t ms = 0;
        if (!AudioEngine::GetCurrentTrackPosition(&track, &ms)) track = 1, ms = 0;
        if (F == MCI_FORMAT_TMSF) {
          value = PackTime(ms, MCI_FORMAT_TMSF, (uint32_t)track);
        } else {
          // Added in 64 bits so the clamp on the next line can see an overflow.
          const uint64_t disc = (uint64_t)(track >= 1 ? TrackStartMs((uint32_t)track) : 0) + ms;
          value = PackTime(disc > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)disc, F, (uint32_t)track);
        }
      }
      break;
    case MCI_STATUS_NUMBER_OF_TRACKS: {
      int n = 0;
      if (!AudioEngine::GetDiscNumTracks(&n)) return MCIERR_INTERNAL;
      value = (uint32_t)n;
      break;
    }
    case MCI_STATUS_MODE:
      value = AudioEngine::IsPlaying() ? MCI_MODE_PLAY : AudioEngine::IsPaused() ? MCI_MODE_PAUSE : MCI_MODE_STOP;
      break;
    case MCI_STATUS_MEDIA_PRESENT: {
      int n = 0;
      if (!AudioEngine::GetDiscNumTracks(&n)) return MCIERR_INTERNAL;
      value = n > 0 ? 1 : 0;
      break;
    }
    case MCI_STATUS_TIME_FORMAT:
      value = F;
      break;
    case MCI_STATUS_READY:
      value = 1;
      break;
    case MCI_STATUS_CURRENT_TRACK:
      value = (uint32_t)AudioEngine::CurrentTrack();
      break;
    case MCI_CDA_STATUS_TYPE_TRACK: {
      uint32_t len = 0;
      // A track whose length is 0 or can't be read is reported as not audio.
      value = AudioEngine::GetTrackLengthMs((int)p->dwTrack, &len) && len != 0 ? MCI_CDA_TRACK_AUDIO
                                                                                : MCI_CDA_TRACK_OTHER;
      break;
    }
    default:
      return MCIERR_UNSUPPORTED_FUNCTION;
  }
  // Reached only on success, so an error leaves dwReturn as the caller had it.
  p->dwReturn = value;
  return Done(d, flags);
}

uint32_t Info(DeviceContext* d, uint32_t flags, DWORD_PTR block) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  MCI_INFO_PARMSW* p = (MCI_INFO_PARMSW*)block;
  if (!p) return MCIERR_MISSING_PARAMETER;
  if (!p->lpstrReturn || p->dwRetSize == 0) return MCIERR_PARAM_OVERFLOW;
  // Null until the table is started; the literals below repeat FillDeviceInfo's texts, so change
  // both together.
  const DeviceDescription* info = DeviceInfo::GetDeviceInfo();
  const WCHAR* text;
  if (flags & MCI_INFO_PRODUCT)
    text = info ? info->productW : u"WinMM Virtual CD";
  else if (flags & MCI_INFO_MEDIA_IDENTITY)
    text = info ? info->identityW : u"cafecafecafecafe";
  else if (flags & MCI_INFO_MEDIA_UPC)
    text = info ? info->upcW : u"777777777777";
  else
    return MCIERR_MISSING_PARAMETER;
  CopyOut(p->lpstrReturn, p->dwRetSize, text);
  return Done(d, flags);
}

uint32_t SysInfo(DeviceContext* d, uint32_t flags, DWORD_PTR block) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  MCI_SYSINFO_PARMSW* p = (MCI_SYSINFO_PARMSW*)block;
  if (!p) return MCIERR_MISSING_PARAMETER;
  if (!p->lpstrReturn || p->dwRetSize == 0) return MCIERR_PARAM_OVERFLOW;
  // Emptied first, so the later error returns leave an empty string and not old text.
  p->lpstrReturn[0] = 0;
  const WCHAR* text;
  if (flags & MCI_SYSINFO_QUANTITY) {
    text = p->wDeviceType == (uint32_t)MCI_DEVTYPE_CD_AUDIO ? u"1" : u"0";
  } else if (flags & MCI_SYSINFO_NAME) {
    if (p->wDeviceType != MCI_DEVTYPE_CD_AUDIO || p->dwNumber != 1) return MCIERR_BAD_CONSTANT;
    text = u"WinMM Virtual CD";
  } else if (flags & MCI_SYSINFO_INSTALLNAME) {
    text = u"cdaudio";
  } else {
    return (flags & MCI_SYSINFO_OPEN) ? (uint32_t)MCIERR_BAD_CONSTANT : (uint32_t)MCIERR_UNSUPPORTED_FUNCTION;
  }
  CopyOut(p->lpstrReturn, p->dwRetSize, text);
  return Done(d, flags);
}

uint32_t DevCaps(DeviceContext* d, uint32_t flags, DWORD_PTR block) {
  if (Closed(d)) return MCIERR_DEVICE_NOT_READY;
  MCI_GETDEVCAPS_PARMS* p = (MCI_GETDEVCAPS_PARMS*)block;
  if (!p) return MCIERR_MISSING_PARAMETER;
  // Unlike Status, the later errors here leave 0 in dwReturn.
  p->dwReturn = 0;
  if (!(flags & MCI_GETDEVCAPS_ITEM)) return MCIERR_MISSING_PARAMETER;
  if (p->dwItem > 9) return MCIERR_UNSUPPORTED_FUNCTION;
  if (p->dwItem == 0) return MCIERR_MISSING_PARAMETER;
  // Indexed by dwItem; the tests above keep it within 1 to 9, so a longer table needs a new bound.
  static const uint32_t kValues[10] = {0, 0, 1, 0, MCI_DEVTYPE_CD_AUDIO, 0, 1, 1, 1, 0};
  p->dwReturn = kValues[p->dwItem];
  return Done(d, flags);
}

}  // namespace Device
