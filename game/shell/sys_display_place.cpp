// Window placement: centring, and the full-screen position with the menu
// bar above the screen or in view.
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "platform/plt_place.h"

// Positions windows without resizing them. SYS_PlaceWindow centres by client size as soon as one
// coordinate is negative, which SYS_CenterDialog relies on; SYS_ShowMenuBar needs real negative
// positions and therefore calls PLT_SetWindowPos directly.
void SYS_PlaceWindow(PltWindow window, int x, int y) {
  if (x < 0 || y < 0) {
    int w = 0, h = 0;
    PLT_GetClientSize(window, &w, &h);
    x = (PLT_GetSystemMetrics(PLT_SM_CXFULLSCREEN) - w) / 2;
    y = (PLT_GetSystemMetrics(PLT_SM_CYFULLSCREEN) - h) / 2;
  }
  PLT_SetWindowPos(window, PLT_HWND_TOP, x, y, 0, 0, PLT_SWP_NOSIZE | PLT_SWP_NOZORDER | PLT_SWP_NOOWNERZORDER);
}

void SYS_CenterDialog(PltWindow window, int x, int y) { SYS_PlaceWindow(window, x, y); }

void SYS_ShowMenuBar(int show) {
  // The same sum as in SYS_SetDisplayMode; the two must stay equal for show 0 to mean the
  // full-screen position.
  int offset = PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + 2 * PLT_GetSystemMetrics(PLT_SM_CYBORDER) +
               PLT_GetSystemMetrics(PLT_SM_CYSIZE) + PLT_GetSystemMetrics(PLT_SM_CYDLGFRAME);
  // With menu 20, border 1, caption 25 and frame 3, the offset drops from 50 to 29, so the window
  // sits 21 pixels lower.
  if (show) offset -= PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + PLT_GetSystemMetrics(PLT_SM_CYBORDER);
  int x = -PLT_GetSystemMetrics(PLT_SM_CXDLGFRAME);
  if (g_Debug) PLT_SetWindowPos(g_MainWindow, PLT_HWND_TOP, x, -offset, 0, 0, PLT_SWP_NOSIZE | PLT_SWP_NOZORDER);
  else PLT_SetWindowPos(g_MainWindow, PLT_HWND_TOPMOST, x, -offset, 0, 0, PLT_SWP_NOSIZE);
  DBG_Log("SetWindowPos %d : %d\n", x, -offset);
}
