// The game window's procedure: painting, the quit path, activation, the
// fixed window size, display changes, the full-screen menu bar under the
// cursor, the wheel and the menu commands.
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_wndproc.h"
#include "platform/plt_input.h"
#include "platform/plt_place.h"

int32_t g_WindowActive;
uint8_t g_MenuBarShown;

// The window's outer size is pinned to the size it was created with.
static void SYS_OnGetMinMaxInfo(PltMinMaxInfo* info) {
  DBG_Log("MINMAXINFO \n");
  DBG_Log("%d : %d\n", info->maxPosition.x, info->maxPosition.y);
  DBG_Log("%d : %d\n", info->maxSize.x, info->maxSize.y);
  DBG_Log("%d : %d\n", info->maxTrackSize.x, info->maxTrackSize.y);
  DBG_Log("%d : %d\n", info->minTrackSize.x, info->minTrackSize.y);
  PltPoint size = {640 + 2 * PLT_GetSystemMetrics(PLT_SM_CXDLGFRAME),
                   480 + PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + 2 * PLT_GetSystemMetrics(PLT_SM_CYDLGFRAME) +
                       2 * PLT_GetSystemMetrics(PLT_SM_CYBORDER) + PLT_GetSystemMetrics(PLT_SM_CYSIZE)};
  info->minTrackSize = size;
  info->maxTrackSize = size;
}

// In full screen the bar comes into view while the cursor is in the top
// rows of the picture and goes at the next move inside the client area.
static void SYS_OnMouseMove(PltLParam lParam) {
  if (!g_ScreenMode) return;
  int x = (int16_t)PLT_LoWord((uintptr_t)lParam);
  int y = (int16_t)PLT_HiWord((uintptr_t)lParam);
  // The bar's height: 19 rows.
  int rows = g_MenuBarShown ? 0 : PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + PLT_GetSystemMetrics(PLT_SM_CYBORDER);
  if (x >= 0 && x < 640 && y >= 0 && y < rows) {
    SYS_ShowMenuBar(1);
    g_MenuBarShown = 1;
  } else if (g_MenuBarShown == 1) {
    SYS_ShowMenuBar(0);
    g_MenuBarShown = 0;
  }
}

PltLResult SYS_WindowProc(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam) {
  switch (message) {
    case PLT_WM_CREATE: return 0;
    case PLT_WM_DESTROY: PLT_PostQuitMessage(0); return 0;
    case PLT_WM_ACTIVATE: g_WindowActive = PLT_LoWord(wParam); return 0;
    case PLT_WM_PAINT: SYS_RepaintWindow(window, g_BackBuffers.bitmap, 640, 480); return 0;
    case PLT_WM_CLOSE: PLT_SendMessage(window, PLT_WM_COMMAND, 40006, 0); return 0;
    case PLT_WM_GETMINMAXINFO:
      if (lParam) SYS_OnGetMinMaxInfo(reinterpret_cast<PltMinMaxInfo*>(lParam));
      return 0;
    case PLT_WM_DISPLAYCHANGE: SYS_OnDisplayChange(wParam, lParam); return 0;
    case PLT_WM_KEYDOWN:
      if (wParam == PLT_VK_ESCAPE && g_Debug) PLT_SendMessage(window, PLT_WM_COMMAND, 40006, 0);
      return 0;
    case PLT_WM_COMMAND:
      INP_MarkMenuUsed();
      SYS_OnMenuCommand(window, wParam);
      return 0;
    case PLT_WM_TIMER: return 0;
    case PLT_WM_MOUSEMOVE: SYS_OnMouseMove(lParam); return 0;
    case PLT_WM_MOUSEWHEEL:
      if (!g_AutoMode) INP_AddWheel((int16_t)PLT_HiWord(wParam));
      return 0;
    default: return PLT_DefWindowProc(window, message, wParam, lParam);
  }
}
