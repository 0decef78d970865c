// Display set-up and display modes: the back buffer the frames are composed
// into, the desktop query and the full-screen switch.
#pragma once
#include <cstdint>
#include "game/render/render.h"
#include "platform/plt_present.h"

struct BackBuffers {
  PltBitmap bitmap;  // what the window is repainted from
  ImageB b;
  ImageH h;
  ImageF f;          // frames are composed into this record
  ImageT t;
};

extern int16_t g_WorkDepth;
extern int16_t g_DesktopDepth;
extern int16_t g_SurfaceDepth;
extern BackBuffers g_BackBuffers;
extern int32_t g_FirstDisplaySetup;

// Desktop query, working depth and the 640x480 back buffer; returns 1.
int SYS_SetupDisplay(int depth);
// Bits per pixel of the desktop; fills its width and height.
int SYS_GetDesktopMode(int* width, int* height);
// Full screen at (640, 480), or back with (-1, -1); 0 when nothing failed.
int SYS_SetDisplayMode(int width, int height);
