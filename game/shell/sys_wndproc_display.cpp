// A change of the desktop's mode: a desktop of 640 pixels is played full
// screen; a new depth warns as at start-up (unless a quit is pending) and
// the back buffer is made again for it.
#include "game/render/render.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_wndproc.h"

void SYS_OnDisplayChange(PltWParam wParam, PltLParam lParam) {
  int depth = (int)wParam;
  int width = PLT_LoWord((uintptr_t)lParam);
  if (width == 640 && g_ScreenMode == 0) PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40004, 0);
  if (depth == g_DesktopDepth) return;
  if ((depth == 8 || depth == 16) && !SYS_IsQuitRequested()) SYS_WarnDesktopDepth(depth);
  BackBuffers& bb = g_BackBuffers;
  if (g_DesktopDepth == 8) {
    // Memory pictures of their own on an 8-bit desktop.
    IMG_Free_H(&bb.h);
    IMG_Free_T(&bb.f);
    IMG_Free_T(&bb.t);
  } else {
    // They pointed into the section.
    bb.h.pixels = nullptr;
    bb.f.pixels = nullptr;
    bb.t.pixels = nullptr;
  }
  SYS_SetupDisplay(24);
}
