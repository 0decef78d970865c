// Stand-in display set-up and window procedure until the real ones land.
// The display set-up makes the 24-bit back buffer and reports success; the
// full-screen switch goes straight to the platform. The window procedure
// handles painting, the quit path, activation, the wheel and the commands
// of the screen mode and of quitting.
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_wndproc.h"
#include "platform/plt_box.h"
#include "platform/plt_text.h"

int16_t g_WorkDepth;
int16_t g_DesktopDepth;
int16_t g_SurfaceDepth;
BackBuffers g_BackBuffers;
int32_t g_FirstDisplaySetup = 1;
int32_t g_WindowActive;
uint8_t g_MenuBarShown;

int SYS_GetDesktopMode(int* width, int* height) { return PLT_GetDesktopMode(width, height); }

int SYS_SetupDisplay(int depth) {
  int w, h;
  g_DesktopDepth = (int16_t)SYS_GetDesktopMode(&w, &h);
  g_FirstDisplaySetup = 0;
  g_WorkDepth = (int16_t)depth;
  g_SurfaceDepth = g_DesktopDepth;
  if (!g_BackBuffers.bitmap) {
    g_BackBuffers.bitmap = PLT_CreateBitmap(640, 480, 24);
    PltBitmapInfo bi;
    if (PLT_GetBitmapInfo(g_BackBuffers.bitmap, &bi)) {
      g_BackBuffers.f.pixels = bi.bits;
      g_BackBuffers.f.width = bi.width;
      g_BackBuffers.f.height = bi.height;
    }
  }
  return 1;
}

int SYS_SetDisplayMode(int width, int height) {
  if (width < 0 || height < 0) return PLT_SetFullscreen(g_MainWindow, 0);
  return PLT_SetFullscreen(g_MainWindow, 1);
}

void SYS_SyncMenuChecks() {}

void SYS_OnMenuCommand(PltWindow window, PltWParam wParam) {
  switch (PLT_LoWord(wParam)) {
    case 40004:
      g_ScreenMode = 1;
      SYS_SetDisplayMode(640, 480);
      break;
    case 40005:
      g_ScreenMode = 0;
      SYS_SetDisplayMode(-1, -1);
      break;
    case 40006:
      if (g_Debug) {
        SYS_RequestQuit();
      } else if (SYS_MessageBox(g_MainWindow, PLT_MB_YESNO | PLT_MB_SYSTEMMODAL | PLT_MB_SETFOREGROUND, SJ("終了"),
                                SJ("%s を、終了してもよろしいですか？"), SJ("雪森 -ゆきもり-")) == PLT_IDYES) {
        SYS_RequestQuit();
      }
      break;
    default: break;
  }
}

PltLResult SYS_WindowProc(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam) {
  switch (message) {
    case PLT_WM_CREATE: return 0;
    case PLT_WM_DESTROY: PLT_PostQuitMessage(0); return 0;
    case PLT_WM_ACTIVATE: g_WindowActive = PLT_LoWord(wParam); return 0;
    case PLT_WM_PAINT: SYS_RepaintWindow(window, g_BackBuffers.bitmap, 640, 480); return 0;
    case PLT_WM_CLOSE: PLT_SendMessage(window, PLT_WM_COMMAND, 40006, 0); return 0;
    case PLT_WM_KEYDOWN:
      if (wParam == 0x1B && g_Debug) PLT_SendMessage(window, PLT_WM_COMMAND, 40006, 0);
      return 0;
    case PLT_WM_COMMAND:
      INP_MarkMenuUsed();
      SYS_OnMenuCommand(window, wParam);
      return 0;
    case PLT_WM_TIMER: return 0;
    case PLT_WM_MOUSEWHEEL:
      if (!g_AutoMode) INP_AddWheel((int16_t)PLT_HiWord(wParam));
      return 0;
    default: return PLT_DefWindowProc(window, message, wParam, lParam);
  }
}
