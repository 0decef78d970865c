// The MCI and auxiliary entry points the library serves itself. The
// command and auxiliary calls and the device-ID queries reach the emulated
// CD device (bgm_mci_hub.h), and so do the command strings that name it
// (bgm_mci_string.h).
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_mci_hub.h"
#include "bgmlink/bgm_mci_string.h"

// Exports the served names as thin wrappers: each passes its arguments unchanged to the bridge of
// the same name and returns its result, keeping no state. The bridges decide whether the emulated
// device answers or a sys_ forwarder takes over. C linkage keeps the names unmangled, so callers
// can bind to them by their plain names, and default visibility keeps them exported even in a
// build that hides symbols.
#define BGM_SERVED extern "C" __attribute__((visibility("default")))

// The flags stay pointer-wide here; the bridge narrows them to 32 bits for the hub.
BGM_SERVED MCIERROR mciSendCommandA(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param) {
  return mciSendCommandABridge(id, message, flags, param);
}
BGM_SERVED MCIERROR mciSendCommandW(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param) {
  return mciSendCommandWBridge(id, message, flags, param);
}
BGM_SERVED MCIERROR mciSendStringA(const char* command, char* ret, uint32_t length, void* callback) {
  return mciSendStringABridge(command, ret, length, callback);
}
BGM_SERVED MCIERROR mciSendStringW(const WCHAR* command, WCHAR* ret, uint32_t length, void* callback) {
  return mciSendStringWBridge(command, ret, length, callback);
}
// The query can create and open a device, so it is more than a lookup.
BGM_SERVED MCIDEVICEID mciGetDeviceIDA(const char* name) { return mciGetDeviceIDABridge(name); }
BGM_SERVED MCIDEVICEID mciGetDeviceIDW(const WCHAR* name) { return mciGetDeviceIDWBridge(name); }
BGM_SERVED MCIDEVICEID mciGetDeviceIDFromElementIDA(uint32_t element, const char* type) {
  return mciGetDeviceIDFromElementIDABridge(element, type);
}
BGM_SERVED MCIDEVICEID mciGetDeviceIDFromElementIDW(uint32_t element, const WCHAR* type) {
  return mciGetDeviceIDFromElementIDWBridge(element, type);
}
// The auxiliary wrappers from here on are answered entirely by their bridges, with no hand-over to
// a sys_ forwarder.
BGM_SERVED uint32_t auxGetNumDevs(void) { return auxGetNumDevsBridge(); }
BGM_SERVED MMRESULT auxGetDevCapsA(UINT_PTR device, void* caps, uint32_t size) {
  return auxGetDevCapsABridge(device, caps, size);
}
BGM_SERVED MMRESULT auxGetDevCapsW(UINT_PTR device, void* caps, uint32_t size) {
  return auxGetDevCapsWBridge(device, caps, size);
}
BGM_SERVED MMRESULT auxGetVolume(uint32_t device, uint32_t* volume) { return auxGetVolumeBridge(device, volume); }
BGM_SERVED MMRESULT auxSetVolume(uint32_t device, uint32_t volume) { return auxSetVolumeBridge(device, volume); }
