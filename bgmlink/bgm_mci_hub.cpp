// The MCI command front end: the hub both command entry points share, and
// the ANSI entry point's conversion of the blocks that carry text.
#include "bgmlink/bgm_mci_hub.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "bgmlink/bgm_device.h"
#include "bgmlink/bgm_devinfo.h"
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_notify.h"
#include "bgmlink/bgm_path.h"

namespace {

// Routes MCI commands to the Device handlers, or reports that the system library must take them.
// An open is claimed only for the CD audio type; other commands find their context in DeviceInfo
// by ID, record the caller's ID and window there, and then run the handler. The ANSI bridge builds
// wide copies of the blocks that carry text, calls the same hub and copies results back. Whenever
// the hub returns false, the bridges forward the caller's original block, so the temporary copies
// never leave this layer.
bool IsCdAudioOpen(uint32_t flags, const MCI_OPEN_PARMSW* p) {
  if (flags & MCI_OPEN_TYPE_ID) return (uintptr_t)p->lpstrDeviceType == MCI_DEVTYPE_CD_AUDIO;
  return (flags & MCI_OPEN_TYPE) && p->lpstrDeviceType && BGM_WideEqualNoCase(p->lpstrDeviceType, u"cdaudio");
}

// Returns false only when the open is not for CD audio. From then on it returns true even on
// failure, with the reason in *error, so a failed CD open is not retried by the system library.
bool HubOpen(MCIDEVICEID callerID, uint32_t flags, MCI_OPEN_PARMSW* p, MCIERROR* error) {
  if (!IsCdAudioOpen(flags, p)) return false;
  void* window = (void*)p->dwCallback;
  if (DeviceContext* d = DeviceInfo::GetFirstDevice()) {
    // One device at a time: a second open reuses it as it stands.
    const uint32_t id = d->deviceID;
    p->wDeviceID = id;
    DeviceInfo::SetCallerID(id, callerID);
    DeviceInfo::SetNotifyHWND(id, window);
    // Device::Open is not called on this path, so the notification has to be raised here or the
    // caller would wait for it in vain.
    if (flags & MCI_NOTIFY) NotifyManager::LazyNotify(id, window, MCI_NOTIFY_SUCCESSFUL);
    return true;
  }
  DeviceInfo::Initialize();
  uint32_t id = 0;
  DeviceContext* d = nullptr;
  if (DeviceInfo::CreateDevice((flags & MCI_OPEN_ALIAS) ? p->lpstrAlias : nullptr, &id))
    d = DeviceInfo::FindByDeviceID(id);
  if (!d) {
    *error = MCIERR_INTERNAL;
    return true;
  }
  // mciCommandHub refuses an ID whose hubOpened is not set, so without this mark later commands to
  // the new device would go to the system library.
  DeviceInfo::SetHubOpened(id, 1);
  p->wDeviceID = id;
  DeviceInfo::SetNotifyHWND(id, window);
  DeviceInfo::SetOpenFlags(id, flags);
  if ((flags & MCI_OPEN_ALIAS) && p->lpstrAlias && p->lpstrAlias[0]) DeviceInfo::SetAlias(id, p->lpstrAlias);
  DeviceInfo::SetCallerID(id, callerID);
  *error = Device::Open(d, flags, (DWORD_PTR)p);
  return true;
}

}  // namespace

bool mciCommandHub(MCIDEVICEID deviceID, uint32_t command, uint32_t flags, DWORD_PTR block, MCIERROR* error) {
  MCIERROR ignored;
  // A null error pointer is allowed: the result then lands in a local and is dropped.
  if (!error) error = &ignored;
  *error = 0;
  if (command == MCI_OPEN) {
    if (!block) {
      *error = MCIERR_MISSING_PARAMETER;
      return true;
    }
    return HubOpen(deviceID, flags, (MCI_OPEN_PARMSW*)block, error);
  }
  typedef uint32_t (*Handler)(DeviceContext*, uint32_t, DWORD_PTR);
  Handler handler = nullptr;
  switch (command) {
    case MCI_CLOSE: handler = Device::Close; break;
    case MCI_PLAY: handler = Device::Play; break;
    case MCI_SEEK: handler = Device::Seek; break;
    case MCI_STOP: handler = Device::Stop; break;
    case MCI_PAUSE: handler = Device::Pause; break;
    case MCI_RESUME: handler = Device::Resume; break;
    case MCI_SET: handler = Device::Set; break;
    case MCI_STATUS: handler = Device::Status; break;
    case MCI_INFO: handler = Device::Info; break;
    case MCI_SYSINFO: handler = Device::SysInfo; break;
    case MCI_GETDEVCAPS: handler = Device::DevCaps; break;
    default: break;
  }
  DeviceContext* d = nullptr;
  bool handled = true;
  // ID 0 and MCI_ALL_DEVICE_ID both mean the first device. If one exists, the command is fully
  // handled here; if it had to be created, the handler runs but the function still returns false.
  if (deviceID == 0 || deviceID == MCI_ALL_DEVICE_ID) {
    d = DeviceInfo::GetFirstDevice();
    if (!d) {
      // The device is made for this command, which the system library
      // gets as well.
      DeviceInfo::Initialize();
      uint32_t id = 0;
      if (!DeviceInfo::CreateDevice(nullptr, &id)) return false;
      d = DeviceInfo::FindByDeviceID(id);
      if (!d) return false;
      DeviceInfo::SetHubOpened(id, 1);
      DeviceInfo::SetDeviceTimeFormat(id, MCI_FORMAT_TMSF);
      handled = false;
    }
  } else {
    d = DeviceInfo::FindByDeviceID(deviceID);
    // An unknown ID belongs to the system library, and so does a device that was never marked as
    // opened through a hub.
    if (!d || !d->hubOpened) return false;
  }
  const uint32_t id = d->deviceID;
  DeviceInfo::SetCallerID(id, deviceID);
  // MCI parameter blocks begin with dwCallback, so the window can be read through the generic
  // block whatever the command is. A null block leaves the stored window as it was.
  if (block) DeviceInfo::SetNotifyHWND(id, (void*)((const MCI_GENERIC_PARMS*)block)->dwCallback);
  if (!handler) return false;
  *error = handler(d, flags, block);
  // The table entry goes only after the close handler has finished with the context. The ID was
  // copied beforehand, and d must not be used after this line.
  if (command == MCI_CLOSE) DeviceInfo::Destroy(id);
  return handled;
}

WCHAR* DupAtoW(const char* ansi) {
  if (!ansi) return nullptr;
  const std::u16string w = BGM_WideFromAnsi(ansi);
  // The extra element holds the terminator, which the copy below includes.
  WCHAR* out = (WCHAR*)malloc((w.size() + 1) * sizeof(WCHAR));
  if (!out) return nullptr;
  memcpy(out, w.c_str(), (w.size() + 1) * sizeof(WCHAR));
  return out;
}

namespace {

// The reply of a wide text block, in CP932, into the caller's buffer of
// size bytes; its last byte is always 0.
void CopyReplyOut(char* out, uint32_t size, const WCHAR* reply) {
  // At most size bytes are copied, terminator included. The caller guarantees that size is not 0,
  // since the last byte is written at size - 1.
  const std::string a = BGM_AnsiFromWide(reply);
  const size_t n = a.size() + 1 < size ? a.size() + 1 : size;
  memcpy(out, a.c_str(), n);
  out[size - 1] = 0;
}

// Builds a wide open block, runs the hub on it and writes the device ID back. Only strings whose
// flags are set are converted; the three local pointers own the copies and stay null for the rest,
// which free() accepts.
MCIERROR SendOpenA(MCIDEVICEID id, uint32_t flags, DWORD_PTR block) {
  if (!block) return MCIERR_MISSING_PARAMETER;
  MCI_OPEN_PARMSA* a = (MCI_OPEN_PARMSA*)block;
  MCI_OPEN_PARMSW w = {};
  w.dwCallback = a->dwCallback;
  WCHAR* type = nullptr;
  WCHAR* element = nullptr;
  WCHAR* alias = nullptr;
  // With the _ID flags the field holds a number, not an address, so it is passed through;
  // converting it as text would read from an invalid address. The _ID flag is tested first because
  // it can be set together with the plain one.
  if (flags & MCI_OPEN_TYPE_ID)
    w.lpstrDeviceType = (const WCHAR*)a->lpstrDeviceType;
  else if (flags & MCI_OPEN_TYPE)
    w.lpstrDeviceType = type = DupAtoW(a->lpstrDeviceType);
  if (flags & MCI_OPEN_ELEMENT_ID)
    w.lpstrElementName = (const WCHAR*)a->lpstrElementName;
  else if (flags & MCI_OPEN_ELEMENT)
    w.lpstrElementName = element = DupAtoW(a->lpstrElementName);
  if ((flags & MCI_OPEN_ALIAS) && a->lpstrAlias) w.lpstrAlias = alias = DupAtoW(a->lpstrAlias);
  MCIERROR error = 0;
  const bool handled = mciCommandHub(id, MCI_OPEN, flags, (DWORD_PTR)&w, &error);
  free(type);
  free(element);
  free(alias);
  if (!handled) return sys_mciSendCommandA(id, MCI_OPEN, flags, block);
  // The hub wrote the ID into the temporary block. If no device could be created it is still 0
  // from the initialization.
  a->wDeviceID = w.wDeviceID;
  return error;
}

// MCI_INFO and MCI_SYSINFO: the reply comes back through a wide buffer.
template <class BlockA, class BlockW>
MCIERROR SendTextA(MCIDEVICEID id, uint32_t command, uint32_t flags, DWORD_PTR block, void (*copyRest)(const BlockA*, BlockW*)) {
  if (!block) return MCIERR_MISSING_PARAMETER;
  BlockA* a = (BlockA*)block;
  WCHAR* buffer = nullptr;
  if (a->lpstrReturn && a->dwRetSize) {
    // The buffer has one wide character for each byte of the caller's buffer, so the same
    // dwRetSize describes both. It is zeroed, so a handler that writes nothing yields an empty
    // reply.
    buffer = (WCHAR*)calloc(a->dwRetSize, sizeof(WCHAR));
    if (!buffer) return MCIERR_OUT_OF_MEMORY;
  }
  BlockW w = {};
  w.dwCallback = a->dwCallback;
  w.lpstrReturn = buffer;
  w.dwRetSize = a->dwRetSize;
  // Fields that exist in only one of the block types are copied by the callback, which keeps the
  // template common to both.
  copyRest(a, &w);
  MCIERROR error = 0;
  const bool handled = mciCommandHub(id, command, flags, (DWORD_PTR)&w, &error);
  if (handled && a->lpstrReturn && a->dwRetSize && buffer) CopyReplyOut(a->lpstrReturn, a->dwRetSize, buffer);
  free(buffer);
  // The forwarded call gets the caller's own ANSI block, which the hub never saw.
  return handled ? error : sys_mciSendCommandA(id, command, flags, block);
}

void NoRest(const MCI_INFO_PARMSA*, MCI_INFO_PARMSW*) {}
void SysInfoRest(const MCI_SYSINFO_PARMSA* a, MCI_SYSINFO_PARMSW* w) {
  w->dwNumber = a->dwNumber;
  w->wDeviceType = a->wDeviceType;
}

}  // namespace

MCIERROR mciSendCommandABridge(MCIDEVICEID id, uint32_t command, DWORD_PTR flags, DWORD_PTR block) {
  const uint32_t f = (uint32_t)flags;
  // These commands fall into three groups: blocks with text are converted, blocks without text go
  // to the hub as they are, and the rest go straight to the system library.
  switch (command) {
    case MCI_OPEN:
      return SendOpenA(id, f, block);
    case MCI_INFO:
      return SendTextA<MCI_INFO_PARMSA, MCI_INFO_PARMSW>(id, command, f, block, NoRest);
    case MCI_SYSINFO:
      return SendTextA<MCI_SYSINFO_PARMSA, MCI_SYSINFO_PARMSW>(id, command, f, block, SysInfoRest);
    case MCI_CLOSE:
    case MCI_PLAY:
    case MCI_SEEK:
    case MCI_STOP:
    case MCI_PAUSE:
    case MCI_SET:
    case MCI_STATUS:
    case MCI_RESUME: {
      MCIERROR error = 0;
      if (mciCommandHub(id, command, f, block, &error)) return error;
      return sys_mciSendCommandA(id, command, flags, block);
    }
    default:
      return sys_mciSendCommandA(id, command, flags, block);
  }
}

// Wide blocks already have the form the hub expects, so no command needs conversion.
MCIERROR mciSendCommandWBridge(MCIDEVICEID id, uint32_t command, DWORD_PTR flags, DWORD_PTR block) {
  MCIERROR error = 0;
  if (mciCommandHub(id, command, (uint32_t)flags, block, &error)) return error;
  return sys_mciSendCommandW(id, command, flags, block);
}
