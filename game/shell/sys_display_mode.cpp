// The full-screen switch to 640x480 and back, with the window placed so
// that frame, caption and menu bar lie above the screen.
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "platform/plt_display.h"
#include "platform/plt_place.h"
#include "platform/plt_text.h"

// Switches the screen to the game's mode and back, and moves the main window to suit.
// SYS_SetDisplayMode picks the depth from the mode list, tries the change, places the window
// whether or not the change worked, and only then passes the result to sys_CheckModeResult, which
// reports a failure and hands the code back.
int SYS_Has24BitMode() {
  PltDisplayMode m;
  for (int i = 0; PLT_EnumDisplayMode(i, &m); ++i)
    if (m.bitsPerPixel == 24) return 1;
  return 0;
}

// Quiet on success; otherwise the box with the result's text.
static int sys_CheckModeResult(int result) {
  if (result == PLT_DISP_CHANGE_SUCCESSFUL) return result;
  const char* text;
  switch (result) {
    case PLT_DISP_CHANGE_RESTART: text = SJ("画面モード変更時、再起動必要"); break;
    case PLT_DISP_CHANGE_BADFLAGS: text = SJ("画面モード変更失敗(フラグミス)"); break;
    case PLT_DISP_CHANGE_NOTUPDATED: text = SJ("画面モード変更失敗(よーわからん、NT用？)"); break;
    case PLT_DISP_CHANGE_BADMODE: text = SJ("画面モード変更失敗(そのモードは存在しません)"); break;
    case PLT_DISP_CHANGE_FAILED:
      text = SJ("画面モード変更失敗(ドライバがそのモード変更をサーポートしていません)");
      break;
    default: text = SJ("画面モード変更失敗(原因不明・・・・)"); break;
  }
  DBG_ErrorBox(g_OwnerWindow, "%s", text);
  return result;
}

int SYS_SetDisplayMode(int width, int height) {
  int result = PLT_DISP_CHANGE_SUCCESSFUL;
  // A negative size is the way back: a null mode restores the desktop's own settings, and the
  // window leaves the topmost layer and moves to the origin.
  if (width < 0 || height < 0) {
    result = PLT_ChangeDisplaySettings(nullptr, PLT_CDS_FULLSCREEN);
    PLT_SetWindowPos(g_MainWindow, PLT_HWND_NOTOPMOST, 0, 0, 0, 0, PLT_SWP_NOSIZE);
    return sys_CheckModeResult(result);
  }
  int curW = 0, curH = 0;
  SYS_GetDesktopMode(&curW, &curH);
  // On a desktop already at 640x480 no change is requested and the result stays successful, but
  // the window is still placed.
  if (curW != 640 || curH != 480) {
    PltDevMode mode = {};
    mode.size = 148;
    mode.fields = PLT_DM_BITSPERPEL | PLT_DM_PELSWIDTH | PLT_DM_PELSHEIGHT;
    mode.pelsWidth = (uint32_t)width;
    mode.pelsHeight = (uint32_t)height;
    // 24 bits if a listed mode of any resolution has it, otherwise 32; the pair with this size may
    // still be refused, hence the second try below.
    mode.bitsPerPel = SYS_Has24BitMode() ? 24 : 32;
    result = PLT_ChangeDisplaySettings(&mode, PLT_CDS_FULLSCREEN);
    if (result != PLT_DISP_CHANGE_SUCCESSFUL) {
      PltDevMode keepDepth = {};
      keepDepth.size = 148;
      // The depth is left out of the fields, so the driver keeps the current one. This result
      // replaces the first, so only a failure of both tries is reported.
      keepDepth.fields = PLT_DM_PELSWIDTH | PLT_DM_PELSHEIGHT;
      keepDepth.pelsWidth = (uint32_t)width;
      keepDepth.pelsHeight = (uint32_t)height;
      result = PLT_ChangeDisplaySettings(&keepDepth, PLT_CDS_FULLSCREEN);
    }
  }
  int x = -PLT_GetSystemMetrics(PLT_SM_CXDLGFRAME);
  // With a menu of 20, border 1, caption 25 and frame 3, y is -(20 + 2 + 25 + 3) = -50, which puts
  // the client area's top at the screen's top.
  int y = -(PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + 2 * PLT_GetSystemMetrics(PLT_SM_CYBORDER) +
            PLT_GetSystemMetrics(PLT_SM_CYSIZE) + PLT_GetSystemMetrics(PLT_SM_CYDLGFRAME));
  // In debug runs the window keeps its place in the Z order instead of becoming topmost, so other
  // windows can cover it.
  if (g_Debug) PLT_SetWindowPos(g_MainWindow, PLT_HWND_TOP, x, y, 0, 0, PLT_SWP_NOSIZE | PLT_SWP_NOZORDER);
  else PLT_SetWindowPos(g_MainWindow, PLT_HWND_TOPMOST, x, y, 0, 0, PLT_SWP_NOSIZE);
  DBG_Log("SetWindowPos %d : %d\n", x, y);
  SYS_ShowMenuBar(0);
  return sys_CheckModeResult(result);
}
