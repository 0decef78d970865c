// Window placement and the system's metrics. A window's position is that
// of its frame: the client area lies SM_CXDLGFRAME to the right and
// SM_CYDLGFRAME + caption (SM_CYSIZE + SM_CYBORDER) + menu bar
// (SM_CYMENUSIZE + SM_CYBORDER) below it. In an emulated full screen the
// screen is the 640x480 mode and the client picture is drawn where this
// places it, so a window at (-SM_CXDLGFRAME, -(menu + caption + frame))
// covers the screen with its client area.
#pragma once
#include <cstdint>
#include "platform/plt_types.h"

enum {
  PLT_SM_CXSCREEN = 0,
  PLT_SM_CYSCREEN = 1,
  PLT_SM_CYCAPTION = 4,
  PLT_SM_CXBORDER = 5,
  PLT_SM_CYBORDER = 6,
  PLT_SM_CXDLGFRAME = 7,
  PLT_SM_CYDLGFRAME = 8,
  PLT_SM_CYMENU = 15,
  PLT_SM_CXFULLSCREEN = 16,
  PLT_SM_CYFULLSCREEN = 17,
  PLT_SM_CXSIZE = 30,
  PLT_SM_CYSIZE = 31,
  PLT_SM_CXMENUSIZE = 54,
  PLT_SM_CYMENUSIZE = 55,
};

// The metric; the screen sizes follow the current display mode. Unknown
// indices answer 0.
int PLT_GetSystemMetrics(int index);

// Where the client area lies inside the window's frame.
int PLT_ClientOffsetX();
int PLT_ClientOffsetY();

// Z-order choices of PLT_SetWindowPos.
enum { PLT_HWND_TOP = 0, PLT_HWND_TOPMOST = -1, PLT_HWND_NOTOPMOST = -2 };

enum : unsigned {
  PLT_SWP_NOSIZE = 0x0001,
  PLT_SWP_NOMOVE = 0x0002,
  PLT_SWP_NOZORDER = 0x0004,
  PLT_SWP_NOOWNERZORDER = 0x0200,
};

// Moves (and, without PLT_SWP_NOSIZE, sizes) the window's frame and sets
// its Z-order unless PLT_SWP_NOZORDER. Returns 1.
int PLT_SetWindowPos(PltWindow window, int insertAfter, int x, int y, int cx, int cy, unsigned flags);
// The frame's position as last placed.
void PLT_GetWindowPos(PltWindow window, int* x, int* y);
// 1 while the window stays above all others.
int PLT_IsTopmost(PltWindow window);
