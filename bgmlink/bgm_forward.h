// Forwarding to the system multimedia library. Every system entry point
// has a slot (_imp_<name>) and a forwarder; the forwarders of the exported
// names carry those names, the forwarders of the names the library serves
// itself are internal (sys_<name>). A forwarder with a filled slot is one
// indirect jump into the system function, on the caller's own frame; with
// an empty slot it returns the fixed value of its row (bgm_exports.inc).
#pragma once
#include <cstdint>
#include "platform/plt_mm.h"

enum BgmEmptyResult { kBgmZero, kBgmOne, kBgmMinus1, kBgmNoResult };
enum BgmEntryKind { kBgmForward, kBgmSolo, kBgmImplemented };

struct BgmEntry {
  const char* name;
  int arguments;
  int empty;  // BgmEmptyResult
  int kind;   // BgmEntryKind
  void** slot;
  void (*forwarder)();
};

extern const BgmEntry kBgmEntries[];
extern const int kBgmEntryCount;  // 216

// The slot of a system entry point by name; null for another name.
void** BGM_Slot(const char* name);
// Empties every slot: from then on every forwarder gives its fallback.
void BGM_ClearSlots();

// Fills the slots from the module (a handle of dlopen); names it lacks
// stay empty, and names that stand for the same function fill each other.
// Always 1.
int NsGetAddress(void* module);
// Loads the system library (base name, "winmm") unless it is loaded, and
// binds the slots: 1 when it is loaded, 0 when no candidate loads.
int LoadSystemLibraryW(const WCHAR* name);
// The loaded system library, or null.
void* BGM_SystemLibrary();
// The exit routine: empties the slots, closes the system library and stops
// what the library started. Runs once; later calls do nothing.
void BGM_Unload();

// The internal forwarders of the names the library serves itself: where
// the library hands a request to the system library.
extern "C" {
MCIERROR sys_mciSendCommandA(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param);
MCIERROR sys_mciSendCommandW(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param);
MCIERROR sys_mciSendStringA(const char* command, char* ret, uint32_t length, void* callback);
MCIERROR sys_mciSendStringW(const WCHAR* command, WCHAR* ret, uint32_t length, void* callback);
MCIDEVICEID sys_mciGetDeviceIDA(const char* name);
MCIDEVICEID sys_mciGetDeviceIDW(const WCHAR* name);
MCIDEVICEID sys_mciGetDeviceIDFromElementIDA(uint32_t element, const char* type);
MCIDEVICEID sys_mciGetDeviceIDFromElementIDW(uint32_t element, const WCHAR* type);
uint32_t sys_auxGetNumDevs(void);
MMRESULT sys_auxGetDevCapsA(UINT_PTR device, void* caps, uint32_t size);
MMRESULT sys_auxGetDevCapsW(UINT_PTR device, void* caps, uint32_t size);
MMRESULT sys_auxGetVolume(uint32_t device, uint32_t* volume);
MMRESULT sys_auxSetVolume(uint32_t device, uint32_t volume);
}
