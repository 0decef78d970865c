// The MCI command front end: which commands concern the emulated CD
// device, and their hand-over to its handlers through the device table.
// Everything else goes on to the system library with the caller's own
// arguments.
#pragma once
#include <cstdint>
#include "platform/plt_mm.h"

// Sets *error to 0 first. True when the library dealt with the command and
// *error is its result; false when the caller must send the command, with
// its unchanged arguments, to the system library. Blocks that carry text
// are the wide ones.
bool mciCommandHub(MCIDEVICEID deviceID, uint32_t command, uint32_t flags, DWORD_PTR block, MCIERROR* error);

// A wide copy of an ANSI (CP932) text in memory the caller frees with
// free(); null for a null text or a failed allocation.
WCHAR* DupAtoW(const char* ansi);

MCIERROR mciSendCommandABridge(MCIDEVICEID deviceID, uint32_t command, DWORD_PTR flags, DWORD_PTR block);
MCIERROR mciSendCommandWBridge(MCIDEVICEID deviceID, uint32_t command, DWORD_PTR flags, DWORD_PTR block);

uint32_t auxGetNumDevsBridge();
MMRESULT auxGetDevCapsABridge(UINT_PTR deviceID, void* caps, uint32_t size);
MMRESULT auxGetDevCapsWBridge(UINT_PTR deviceID, void* caps, uint32_t size);
MMRESULT auxSetVolumeBridge(uint32_t deviceID, uint32_t volume);
MMRESULT auxGetVolumeBridge(uint32_t deviceID, uint32_t* volume);

MCIDEVICEID mciGetDeviceIDABridge(const char* name);
MCIDEVICEID mciGetDeviceIDWBridge(const WCHAR* name);
MCIDEVICEID mciGetDeviceIDFromElementIDABridge(uint32_t elementID, const char* type);
MCIDEVICEID mciGetDeviceIDFromElementIDWBridge(uint32_t elementID, const WCHAR* type);
