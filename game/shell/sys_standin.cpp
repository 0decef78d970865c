// Stand-in window procedure until the real one lands. The window procedure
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

// Zero once the window is deactivated; SYS_MainStep passes it to the key and mouse reads.
int32_t g_WindowActive;
uint8_t g_MenuBarShown;

void SYS_SyncMenuChecks() {}

// Handles picks from the menu and also the 40006 that the window procedure sends itself on close
// or on Escape in debug.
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
      // Debug runs quit without asking; otherwise only a Yes does. Either way just a flag is
      // raised, and the window stays until the main step reaches its shutdown state.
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
    // Closing is turned into the quit command, so it meets the same question; returning 0 keeps
    // the default handling from destroying the window.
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
      // The high word is a signed turn: without the int16_t cast a turn of -120 would arrive as
      // 65416. Auto mode drops the wheel.
      if (!g_AutoMode) INP_AddWheel((int16_t)PLT_HiWord(wParam));
      return 0;
    default: return PLT_DefWindowProc(window, message, wParam, lParam);
  }
}
