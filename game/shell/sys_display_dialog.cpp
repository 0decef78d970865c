// The colour-depth warnings and the about box: their resources, their
// dialog procedures and the warning sequence with its registry flag.
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "platform/plt_text.h"

// Shows a colour-depth warning and remembers whether to show it again. SYS_WarnDesktopDepth reads
// the stored flag, opens the dialog while it is 0 and writes the flag back; in between,
// SYS_WarningDlgProc puts the check-box state into the same global. The dialog parameter ties the
// two together, since one procedure serves both warnings.
int32_t g_HighCheck;
int32_t g_256Check;

// The open warning dialog under its parameter: 0 for 106, 1 for 104.
static PltWindow s_WarningDialogs[2];

static const PltDialogTemplate kDialog104 = {
    SYS_DLG_HIGHCOLOR, SJ("警告"),
    SJ("現在WINDOWSは、HighColorモード(16BIT)で動作しています。\nHighColorモードでは、画質と速度が低下するため、\n"
       "FullColorモード(24,32BIT)での動作を推奨します。"),
    SYS_DLG_NOMORE_CHECK, SJ("以後このメッセージを表示しない")};
static const PltDialogTemplate kDialog105 = {SYS_DLG_ABOUT, SJ("バージョン情報"),
                                             SJ("雪森 -ゆきもり-  Version 1.00\n――――――――――――――――\n雪森 制作チーム"),
                                             0, nullptr};
static const PltDialogTemplate kDialog106 = {
    SYS_DLG_256COLOR, SJ("警告"),
    SJ("現在WINDOWSは、256色モードで動作しています。\n256色モードでは、正常に描画されません。\n"
       "HighColorモード以上(16,24,32BIT)に変更して下さい。"),
    0, nullptr};

// Returns a pointer to a static template, which the caller must not free, or null for an unknown
// id.
const PltDialogTemplate* SYS_DialogResource(int id) {
  switch (id) {
    case SYS_DLG_HIGHCOLOR: return &kDialog104;
    case SYS_DLG_ABOUT: return &kDialog105;
    case SYS_DLG_256COLOR: return &kDialog106;
    default: return nullptr;
  }
}

intptr_t SYS_WarningDlgProc(PltWindow dialog, uint32_t message, PltWParam wParam, PltLParam lParam) {
  switch (message) {
    case PLT_WM_INITDIALOG:
      // Recorded at initialisation because the later command message does not carry the parameter;
      // the handle then tells which warning is open.
      s_WarningDialogs[lParam == 0 ? 0 : 1] = dialog;
      // Negative coordinates ask SYS_PlaceWindow to centre the dialog.
      SYS_CenterDialog(dialog, -1, -1);
      break;
    case PLT_WM_COMMAND:
      if (PLT_LoWord(wParam) == PLT_IDOK) {
        // Read before PLT_EndDialog, while the check box still exists.
        int32_t state = (int32_t)PLT_SendDlgItemMessage(dialog, SYS_DLG_NOMORE_CHECK, PLT_BM_GETCHECK, 0, 0);
        if (dialog == s_WarningDialogs[0]) g_HighCheck = state;
        else g_256Check = state;
        PLT_EndDialog(dialog, 1);
      }
      break;
    // Closing without OK leaves the flag as it was, so the tick is not taken over.
    case PLT_WM_CLOSE: PLT_EndDialog(dialog, 1); break;
    default: break;
  }
  return 0;
}

intptr_t SYS_AboutDlgProc(PltWindow dialog, uint32_t message, PltWParam wParam, PltLParam) {
  if (message == PLT_WM_CLOSE || (message == PLT_WM_COMMAND && PLT_LoWord(wParam) == PLT_IDOK))
    PLT_EndDialog(dialog, 1);
  return 0;
}

void SYS_WarnDesktopDepth(int depth) {
  if (depth == 8) {
    CFG_ReadFlag("high_check", &g_HighCheck);
    if (g_HighCheck == 0) PLT_DialogBoxParam(&kDialog106, g_MainWindow, SYS_WarningDlgProc, 0);
    // Written back even when the dialog was skipped. The parameter 0 above must keep matching slot
    // 0 of s_WarningDialogs, as 1 does for dialog 104.
    CFG_WriteFlag("high_check", g_HighCheck);
  } else if (depth == 16) {
    CFG_ReadFlag("256_check", &g_256Check);
    if (g_256Check == 0) PLT_DialogBoxParam(&kDialog104, g_MainWindow, SYS_WarningDlgProc, 1);
    CFG_WriteFlag("256_check", g_256Check);
  }
}
