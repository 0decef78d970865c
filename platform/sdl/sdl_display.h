// The SDL back end's emulated display mode (SDL back end only).
#pragma once
#include "platform/plt_display.h"
#include "platform/plt_types.h"

// The real desktop of the display the game window is on.
PltDisplayMode sdlDisplay_RealDesktop();
// True while a change to 640x480 is emulated; fills its size.
bool sdlDisplay_Emulated(int* width, int* height);
