// Display set-up and display modes: the back buffer the frames are composed
// into, the desktop query, the colour-depth warnings, the full-screen
// switch and the window placement, and the small dialogs.
#pragma once
#include <cstdint>
#include "game/render/render.h"
#include "platform/plt_dialog.h"
#include "platform/plt_present.h"

struct BackBuffers {
  PltBitmap bitmap;  // what the window is repainted from
  ImageB b;
  ImageH h;
  ImageF f;          // frames are composed into this record
  ImageT t;
};

extern int16_t g_WorkDepth;     // composition depth, 24 from every caller
extern int16_t g_DesktopDepth;  // desktop bits per pixel at the last set-up
extern int16_t g_SurfaceDepth;  // 8: each frame is converted into the 8-bit section
extern BackBuffers g_BackBuffers;
extern int32_t g_FirstDisplaySetup;  // 1 until the first set-up
extern int32_t g_HighCheck;  // "high_check": non-zero suppresses the 256-colour warning (106)
extern int32_t g_256Check;   // "256_check": non-zero suppresses the high-colour warning (104)

// Desktop query, first-time warnings, working depth, slot conversion, the
// 640x480 back buffer and, on an 8-bit desktop, the palette; returns 1
// (0 for a depth other than 8, 16, 24 or 32, after its box).
int SYS_SetupDisplay(int depth);
// Empties the image records of g_BackBuffers when the bitmap goes: the
// memory pictures of an 8-bit desktop are freed, the others pointed into
// the bitmap.
void SYS_ForgetBackBufferRecords();
// Bits per pixel of the desktop; fills its width and height.
int SYS_GetDesktopMode(int* width, int* height);
// Full screen at (width, height), or back with (-1, -1); the mode-change
// result (0 when nothing failed or nothing was changed).
int SYS_SetDisplayMode(int width, int height);
// 1 when any listed display mode has 24 bits per pixel.
int SYS_Has24BitMode();
// Moves a window (no size or Z-order change); x or y below 0 centres it.
void SYS_PlaceWindow(PltWindow window, int x, int y);
void SYS_CenterDialog(PltWindow window, int x, int y);
// Full-screen position with the menu bar above the screen (0) or in view (1).
void SYS_ShowMenuBar(int show);

// The warning of a desktop depth: 8 reads "high_check" and shows dialog
// 106 unless it is set, 16 reads "256_check" and shows dialog 104 unless it
// is set; the flag is written back. Other depths do nothing.
void SYS_WarnDesktopDepth(int depth);

// Dialog resources: 104 (high colour), 105 (about), 106 (256 colours).
enum { SYS_DLG_HIGHCOLOR = 104, SYS_DLG_ABOUT = 105, SYS_DLG_256COLOR = 106, SYS_DLG_NOMORE_CHECK = 1004 };
const PltDialogTemplate* SYS_DialogResource(int id);
intptr_t SYS_WarningDlgProc(PltWindow dialog, uint32_t message, PltWParam wParam, PltLParam lParam);
intptr_t SYS_AboutDlgProc(PltWindow dialog, uint32_t message, PltWParam wParam, PltLParam lParam);
