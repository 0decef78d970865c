// Display set-up: the desktop query, the first-time colour-depth warnings,
// the working depth, the slot conversion and the 640x480 back buffer; on
// an 8-bit desktop an 8-bit section with the game palette, fed from a
// memory picture of the working depth.
#include "game/display/dsp.h"
#include "game/render/img_screen.h"
#include "game/shell/dbg.h"
#include "game/shell/img_palette.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "platform/plt_text.h"

int16_t g_WorkDepth;
int16_t g_DesktopDepth;
int16_t g_SurfaceDepth;
BackBuffers g_BackBuffers;
int32_t g_FirstDisplaySetup = 1;

int SYS_GetDesktopMode(int* width, int* height) { return PLT_GetDesktopMode(width, height); }

// The records of the working depths point into the section, or (after an
// 8-bit desktop) own memory pictures: free those, forget the others.
static void sys_DropRecords(int16_t previousSurface) {
  BackBuffers& bb = g_BackBuffers;
  if (previousSurface == 8) {
    IMG_Free_H(&bb.h);
    IMG_Free_T(&bb.f);
    IMG_Free_T(&bb.t);
  }
  bb.h.pixels = nullptr;
  bb.f.pixels = nullptr;
  bb.t.pixels = nullptr;
  bb.b = ImageB{};
}

void SYS_ForgetBackBufferRecords() { sys_DropRecords(g_SurfaceDepth); }

int SYS_SetupDisplay(int depth) {
  int width = 0, height = 0;
  g_DesktopDepth = (int16_t)SYS_GetDesktopMode(&width, &height);
  if (g_FirstDisplaySetup) {
    g_FirstDisplaySetup = 0;
    SYS_WarnDesktopDepth(g_DesktopDepth);
  }
  if (depth != 8 && depth != 16 && depth != 24 && depth != 32) {
    DBG_ErrorBox(g_OwnerWindow, SJ("画面モードが異常です"));
    return 0;
  }
  const int16_t previousSurface = g_SurfaceDepth;
  g_WorkDepth = (int16_t)depth;
  g_SurfaceDepth = g_DesktopDepth;
  DRW_SetHighColor555();
  DSP_ConvertAllSlots(depth / 8 - 1);

  BackBuffers& bb = g_BackBuffers;
  sys_DropRecords(previousSurface);
  // Leaving an 8-bit desktop: its palette and tables go with its section.
  if (previousSurface == 8 && g_SurfaceDepth != 8) {
    IMG_FreePaletteTables();
    IMG_FreePalette();
  }
  const bool eightBitScreen = g_SurfaceDepth == 8 || depth == 8;
  if (eightBitScreen) {
    IMG_CreateScreenDib_B(g_MainWindow, &bb.bitmap, &bb.b, 640, 480);
    if (depth == 16) IMG_Alloc_H(&bb.h, 640, 480, 0);
    else if (depth == 24) IMG_Alloc_F(&bb.f, 640, 480);
    else if (depth == 32) IMG_Alloc_T(&bb.t, 640, 480);
  } else if (depth == 16) {
    IMG_CreateScreenDib_H(g_MainWindow, &bb.bitmap, &bb.h, 640, 480);
  } else if (depth == 24) {
    IMG_CreateScreenDib_F(g_MainWindow, &bb.bitmap, &bb.f, 640, 480);
  } else {
    IMG_CreateScreenDib_T(g_MainWindow, &bb.bitmap, &bb.t, 640, 480);
  }
  if (eightBitScreen) {
    IMG_CreatePalette();
    IMG_SetPaletteEntries(nullptr, 0, 256);
    IMG_BuildPaletteTables();
    bb.b.palette = g_PaletteBGRX;
    IMG_CreateScreenDib_B(g_MainWindow, &bb.bitmap, &bb.b, 640, 480);
  }
  return 1;
}
