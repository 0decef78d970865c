// Debug mode's overlay and its 8x8 font; the overlay call is also the
// frame's composition entry.
#pragma once
#include "game/shell/sys_main.h"

int DBG_LoadFont(PltInstance instance, int resource);
int DBG_FreeFont();
// Renders the frame (running main state only) and draws the debug
// overlay when debug mode is on; 1 when it rendered.
int DBG_DrawOverlay(void* target);
