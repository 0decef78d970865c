// The game window's procedure and its menu commands.
#pragma once
#include <cstdint>
#include "platform/plt_window.h"

extern int32_t g_WindowActive;  // LOWORD of the last activation message
extern uint8_t g_MenuBarShown;

PltLResult SYS_WindowProc(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam);
void SYS_OnMenuCommand(PltWindow window, PltWParam wParam);
void SYS_SyncMenuChecks();
// PLT_WM_DISPLAYCHANGE: wParam the new bits per pixel, LOWORD(lParam) the width.
void SYS_OnDisplayChange(PltWParam wParam, PltLParam lParam);
