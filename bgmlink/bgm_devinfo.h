// DeviceInfo: the instances of the emulated "cdaudio" device (a table of
// 16 records, at most one in use at a time) and the device's fixed
// description. Every device takes its ID from a placeholder waveform-audio
// device that the table opens in the system library (77 when none could be
// opened yet). The first start of the table also starts the preferences.
//
// One lock guards the records. The find functions hand out a pointer into
// the (never freed) table for the caller's thread; the notification worker
// reads only copies taken under the lock (GetNotifyTarget). The
// notification lock may be held while this one is taken, never the other
// way round, and the audio facade's lock only after it.
#pragma once
#include <cstdint>
#include "platform/plt_mm.h"

struct DeviceContext {
  uint32_t deviceID;
  uint32_t callerID;  // the ID the caller last addressed the device by
  int inUse;
  int isOpen;
  int hubOpened;
  uint32_t openFlags;
  uint32_t elementID;
  WCHAR element[64];
  WCHAR alias[64];
  uint32_t timeFormat;  // 0 ms, 2 MSF, 10 TMSF
  void* notifyWnd;
  uint32_t ownerThreadID;
  uint32_t notifyThreadID;  // the thread that last set notifyWnd
};

struct DeviceDescription {
  int filled;
  uint16_t wMid, wPid;
  uint32_t vDriverVersion;
  char productA[32];
  WCHAR productW[32];
  uint16_t wTechnology;
  uint32_t dwSupport;
  char upcA[13];
  WCHAR upcW[13];
  WCHAR identityW[17];
};

namespace DeviceInfo {

const uint32_t kFallbackDeviceID = 77;

// Starts the table once (atomically); the first start calls the
// preferences' start. Always 1.
int Initialize();
bool IsStarted();
bool CreateDevice(const WCHAR* alias, uint32_t* deviceID);
bool Destroy(uint32_t deviceID);
DeviceContext* GetFirstDevice();
DeviceContext* FindByDeviceID(uint32_t deviceID);
DeviceContext* FindByElementID(uint32_t elementID);
DeviceContext* FindByAlias(const WCHAR* name);
DeviceContext* FindByElement(const WCHAR* name);

bool SetAlias(uint32_t deviceID, const WCHAR* text);
bool SetElement(uint32_t deviceID, const WCHAR* text);
// Stores the window and makes the calling thread the notification thread.
bool SetNotifyHWND(uint32_t deviceID, void* window);
bool SetDeviceTimeFormat(uint32_t deviceID, uint32_t format);  // 0, 2 or 10
bool SetOpenFlags(uint32_t deviceID, uint32_t flags);
bool SetElementId(uint32_t deviceID, uint32_t elementID);
bool SetOpenState(uint32_t deviceID, int open);
bool SetHubOpened(uint32_t deviceID, int opened);
bool SetCallerID(uint32_t deviceID, uint32_t callerID);

void* GetNotifyHWND(uint32_t deviceID);
uint32_t GetDeviceTimeFormat(uint32_t deviceID);  // 2 when not found
uint32_t GetOpenFlags(uint32_t deviceID);
uint32_t GetElementId(uint32_t deviceID);
bool GetOpenState(uint32_t deviceID, int* open);
// Copies, under the lock, of what a notification needs: the caller's ID
// of the device in use with that ID and its notification thread.
bool GetNotifyTarget(uint32_t deviceID, uint32_t* callerID, uint32_t* notifyThreadID);

const DeviceDescription* GetDeviceInfo();
// Clears every record; the table counts as not started afterwards.
void Shutdown();

}  // namespace DeviceInfo
