// Program entry, start-up and shutdown: the single-instance guard, the
// window, the start-up sequence, the message loop, the first logic step,
// the shutdown step and the release after the loop.
#pragma once
#include <cstdint>
#include "platform/plt_types.h"
#include "platform/plt_window.h"

typedef void* PltInstance;

extern PltInstance g_Instance;
extern char g_ClassName[64];     // CP932
extern PltWindow g_MainWindow;
extern PltWindow g_OwnerWindow;  // owner of the message boxes
extern int32_t g_MmxAvailable;

// The name of the single-instance lock.
inline const char* SYS_MutexName() { return "SETSURIN"; }

// The whole run: returns the exit code (0, also at once for a second copy).
int WinMain(PltInstance instance, PltInstance previous, const char* commandLine, int showCommand);

void SYS_SetClassName(const char* name, PltInstance instance);
void SYS_DetectCpu();
int SYS_Init();
int SYS_RegisterWindowClass();
int SYS_CreateMainWindow(const char* caption, int x, int y, int clientWidth, int clientHeight);
void SYS_SetOwnerWindow(PltWindow window);
// The message loop: idles through the frame pacer while the queue is
// empty; returns the quit message's exit code.
int SYS_MessageLoop();
void SYS_FirstStepInit();
void SYS_Shutdown();
void SYS_Cleanup();
int SYS_ReleaseBackBuffer();
int SYS_UnregisterWindowClass();
