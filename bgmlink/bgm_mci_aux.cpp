// The auxiliary-device entry points (one device: the emulated CD's volume)
// and the device-ID queries for "cdaudio".
#include <cstring>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_device.h"
#include "bgmlink/bgm_devinfo.h"
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_mci_hub.h"
#include "bgmlink/bgm_path.h"

namespace {

// Serves the auxiliary-device calls from AudioEngine's sub volume and DeviceInfo's description,
// and answers device-ID queries from the device table. The volume and capability calls ignore the
// device number and never reach the system library. The ID queries look for a device that exists,
// and otherwise initialize the table, create a device and open it. When the name is not "cdaudio",
// or no device can be made, the query goes to the matching sys_ forwarder with the caller's
// arguments.
bool IsCdAudioA(const char* name) {
  static const char kName[] = "cdaudio";
  if (!name) return false;
  for (int i = 0;; ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != kName[i]) return false;
    if (!c) return true;
  }
}

bool IsCdAudioW(const WCHAR* name) { return name && BGM_WideEqualNoCase(name, u"cdaudio"); }

// The first test is written as !(v > 0) so that a NaN also becomes 0. Adding 0.5 rounds to
// nearest: 0.5 gives 32767.5 + 0.5 = 32768, and 1 gives 65535.5, which truncates to 65535 and
// still fits the word.
uint16_t VolumeWord(float v) {
  if (!(v > 0)) v = 0;
  if (v > 1) v = 1;
  return (uint16_t)(v * 65535.0f + 0.5f);
}

// The device's ID, creating and opening it when there is none; 0 when it
// cannot be made.
MCIDEVICEID DeviceForName() {
  if (DeviceContext* d = DeviceInfo::GetFirstDevice()) return d->deviceID;
  DeviceInfo::Initialize();
  uint32_t id = 0;
  if (!DeviceInfo::CreateDevice(nullptr, &id)) return 0;
  Device::Open(DeviceInfo::FindByDeviceID(id), 0, 0);
  return id;
}

// A device that already holds this element is reused; the table is searched only once it has been
// started.
MCIDEVICEID DeviceForElement(uint32_t elementID) {
  if (DeviceInfo::IsStarted())
    if (DeviceContext* d = DeviceInfo::FindByElementID(elementID)) return d->deviceID;
  DeviceInfo::Initialize();
  uint32_t id = 0;
  if (!DeviceInfo::CreateDevice(nullptr, &id)) return 0;
  MCI_OPEN_PARMSW open = {};
  // The element ID travels as a number in the pointer field; MCI_OPEN_ELEMENT_ID tells the open
  // handler not to read it as text.
  open.lpstrElementName = (const WCHAR*)(uintptr_t)elementID;
  Device::Open(DeviceInfo::FindByDeviceID(id), MCI_OPEN_ELEMENT_ID, (DWORD_PTR)&open);
  return id;
}

}  // namespace

uint32_t auxGetNumDevsBridge() { return 1; }

MMRESULT auxGetDevCapsABridge(UINT_PTR, void* caps, uint32_t size) {
  DeviceInfo::Initialize();
  // The size must cover the whole structure, because all of it is cleared and filled below; a
  // larger buffer keeps its tail untouched.
  if (!caps || size < sizeof(AUXCAPSA)) return MMSYSERR_INVALPARAM;
  const DeviceDescription* info = DeviceInfo::GetDeviceInfo();
  AUXCAPSA* c = (AUXCAPSA*)caps;
  memset(c, 0, sizeof *c);
  c->wMid = info->wMid;
  c->wPid = info->wPid;
  c->vDriverVersion = info->vDriverVersion;
  memcpy(c->szPname, info->productA, sizeof c->szPname);
  c->wTechnology = info->wTechnology;
  c->dwSupport = info->dwSupport;
  return MMSYSERR_NOERROR;
}

MMRESULT auxGetDevCapsWBridge(UINT_PTR, void* caps, uint32_t size) {
  DeviceInfo::Initialize();
  if (!caps || size < sizeof(AUXCAPSW)) return MMSYSERR_INVALPARAM;
  const DeviceDescription* info = DeviceInfo::GetDeviceInfo();
  AUXCAPSW* c = (AUXCAPSW*)caps;
  memset(c, 0, sizeof *c);
  c->wMid = info->wMid;
  c->wPid = info->wPid;
  c->vDriverVersion = info->vDriverVersion;
  memcpy(c->szPname, info->productW, sizeof c->szPname);
  c->wTechnology = info->wTechnology;
  c->dwSupport = info->dwSupport;
  return MMSYSERR_NOERROR;
}

// The low word is the left channel and the high word the right, each scaled to 0..1. For example
// 0x8000FFFF sets left to 1.0 and right to 32768 / 65535, about 0.5.
MMRESULT auxSetVolumeBridge(uint32_t, uint32_t volume) {
  AudioEngine::SetSubVolume((float)(volume & 0xFFFF) / 65535.0f, (float)(volume >> 16) / 65535.0f);
  return MMSYSERR_NOERROR;
}

MMRESULT auxGetVolumeBridge(uint32_t, uint32_t* volume) {
  if (!volume) return MMSYSERR_INVALPARAM;
  float left = 0, right = 0;
  AudioEngine::GetSubVolume(&left, &right);
  *volume = (uint32_t)VolumeWord(left) | (uint32_t)VolumeWord(right) << 16;
  return MMSYSERR_NOERROR;
}

// A result of 0 from DeviceForName falls through, so the system library still gets a chance to
// answer for "cdaudio".
MCIDEVICEID mciGetDeviceIDABridge(const char* name) {
  if (IsCdAudioA(name))
    if (MCIDEVICEID id = DeviceForName()) return id;
  return sys_mciGetDeviceIDA(name);
}

MCIDEVICEID mciGetDeviceIDWBridge(const WCHAR* name) {
  if (IsCdAudioW(name))
    if (MCIDEVICEID id = DeviceForName()) return id;
  return sys_mciGetDeviceIDW(name);
}

MCIDEVICEID mciGetDeviceIDFromElementIDABridge(uint32_t elementID, const char* type) {
  if (IsCdAudioA(type))
    if (MCIDEVICEID id = DeviceForElement(elementID)) return id;
  return sys_mciGetDeviceIDFromElementIDA(elementID, type);
}

MCIDEVICEID mciGetDeviceIDFromElementIDWBridge(uint32_t elementID, const WCHAR* type) {
  if (IsCdAudioW(type))
    if (MCIDEVICEID id = DeviceForElement(elementID)) return id;
  return sys_mciGetDeviceIDFromElementIDW(elementID, type);
}
