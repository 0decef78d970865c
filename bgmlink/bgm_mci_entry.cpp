// The MCI and auxiliary entry points the library serves itself. Until the
// emulated CD device exists they hand every request to the system library
// unchanged.
#include "bgmlink/bgm_forward.h"

#define BGM_SERVED extern "C" __attribute__((visibility("default")))

BGM_SERVED MCIERROR mciSendCommandA(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param) {
  return sys_mciSendCommandA(id, message, flags, param);
}
BGM_SERVED MCIERROR mciSendCommandW(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param) {
  return sys_mciSendCommandW(id, message, flags, param);
}
BGM_SERVED MCIERROR mciSendStringA(const char* command, char* ret, uint32_t length, void* callback) {
  return sys_mciSendStringA(command, ret, length, callback);
}
BGM_SERVED MCIERROR mciSendStringW(const WCHAR* command, WCHAR* ret, uint32_t length, void* callback) {
  return sys_mciSendStringW(command, ret, length, callback);
}
BGM_SERVED MCIDEVICEID mciGetDeviceIDA(const char* name) { return sys_mciGetDeviceIDA(name); }
BGM_SERVED MCIDEVICEID mciGetDeviceIDW(const WCHAR* name) { return sys_mciGetDeviceIDW(name); }
BGM_SERVED MCIDEVICEID mciGetDeviceIDFromElementIDA(uint32_t element, const char* type) {
  return sys_mciGetDeviceIDFromElementIDA(element, type);
}
BGM_SERVED MCIDEVICEID mciGetDeviceIDFromElementIDW(uint32_t element, const WCHAR* type) {
  return sys_mciGetDeviceIDFromElementIDW(element, type);
}
BGM_SERVED uint32_t auxGetNumDevs(void) { return sys_auxGetNumDevs(); }
BGM_SERVED MMRESULT auxGetDevCapsA(UINT_PTR device, void* caps, uint32_t size) {
  return sys_auxGetDevCapsA(device, caps, size);
}
BGM_SERVED MMRESULT auxGetDevCapsW(UINT_PTR device, void* caps, uint32_t size) {
  return sys_auxGetDevCapsW(device, caps, size);
}
BGM_SERVED MMRESULT auxGetVolume(uint32_t device, uint32_t* volume) { return sys_auxGetVolume(device, volume); }
BGM_SERVED MMRESULT auxSetVolume(uint32_t device, uint32_t volume) { return sys_auxSetVolume(device, volume); }
