// Command 40045: the system's volume control. It is looked for by its
// captions; a full screen goes back to the window first; when there is
// none (there is no such program here) the player is told so.
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_menu.h"
#include "platform/plt_box.h"
#include "platform/plt_place.h"
#include "platform/plt_shell.h"
#include "platform/plt_text.h"
#include "platform/plt_window.h"

PltWindow g_VolumeWindow;

PltWindow SYS_FindVolumeControl() {
  const char* captions[] = {"Play Control",          SJ("ボリューム コントロール"), SJ("ﾎﾞﾘｭｰﾑ ｺﾝﾄﾛｰﾙ"),
                            SJ("デスクトップ スピーカー"), SJ("ﾃﾞｽｸﾄｯﾌﾟ ｽﾋﾟｰｶｰ"),    "Master Volume",
                            "Volume Control"};
  for (const char* caption : captions)
    if (PltWindow w = PLT_FindWindow(caption)) return w;
  return nullptr;
}

void SYS_ForceForeground(PltWindow window) { PLT_SetForegroundWindow(window); }

void SYS_OpenVolumeControl() {
  g_VolumeWindow = SYS_FindVolumeControl();
  if (g_ScreenMode) PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40005, 0);
  if (!g_VolumeWindow) {
    // No volume control can be started here.
    SYS_MessageBox(nullptr, PLT_MB_OK | PLT_MB_SETFOREGROUND, SJ("ボリュームコントロールが見つかりません"),
                   SJ("ボリュームコントロールがインストールされていません。"));
    return;
  }
  SYS_ForceForeground(g_VolumeWindow);
  int left = 0, top = 0;
  PLT_GetWindowPos(g_MainWindow, &left, &top);
  PLT_SetWindowPos(g_VolumeWindow, PLT_HWND_TOPMOST, left + PLT_GetSystemMetrics(PLT_SM_CXDLGFRAME),
                   top + 2 * PLT_GetSystemMetrics(PLT_SM_CYBORDER) + PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) +
                       PLT_GetSystemMetrics(PLT_SM_CYSIZE) + PLT_GetSystemMetrics(PLT_SM_CYDLGFRAME),
                   0, 0, PLT_SWP_NOSIZE);
}
