// The work of the very first logic step.
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg_font.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_trace.h"
#include "game/shell/sys_wndproc.h"
#include "game/sound/cda.h"

void SYS_FirstStepInit() {
  SYS_TRACED(DBG_LoadFont(g_Instance, 108));
  SYS_TRACED(DRW_InitTables());
  SYS_TRACED(DSP_ReleaseAll());
  SYS_TRACED(CDA_Open(g_MainWindow, "YUKIMORI_2"));
  SYS_TRACED(CFG_Load());
  // The stored output format is set through its menu command.
  if (g_Settings.pcm_fmt >= 0 && g_Settings.pcm_fmt <= 5)
    SYS_TRACED(PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, (PltWParam)(40039 + g_Settings.pcm_fmt), 0));
  // A desktop of 640 pixels is played full screen, whatever was stored.
  int width = 0, height = 0;
  SYS_TRACED(SYS_GetDesktopMode(&width, &height));
  if (width == 640) {
    g_ScreenMode = 1;
    SYS_TRACED(PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40004, 0));
  } else if (g_ScreenMode) {
    SYS_TRACED(PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40004, 0));
  }
  SYS_TRACED(MSG_InitFonts(25, g_Settings.msg_font));
  g_MainMode = 1;
  SYS_TRACED(INP_SetExclusiveButtons(0));
  SYS_TRACED(SYS_SyncMenuChecks());
}
