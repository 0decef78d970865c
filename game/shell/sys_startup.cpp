// Start-up: class name, window class and window, and the start-up sequence
// that brings every subsystem up.
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_menu.h"
#include "game/shell/sys_trace.h"
#include "game/shell/sys_util.h"
#include "game/shell/sys_wndproc.h"
#include "game/sound/snd.h"
#include "platform/plt_text.h"
#include <cstdio>

PltInstance g_Instance;
char g_ClassName[64];
PltWindow g_MainWindow;
PltWindow g_OwnerWindow;

void SYS_SetClassName(const char* name, PltInstance instance) {
  snprintf(g_ClassName, sizeof g_ClassName, "%s", name ? name : "");
  g_Instance = instance;
}

int SYS_RegisterWindowClass() { return PLT_RegisterWindowClass(g_ClassName, SYS_WindowProc); }

int SYS_CreateMainWindow(const char* caption, int x, int y, int clientWidth, int clientHeight) {
  // The platform sizes the window for its client area itself.
  g_MainWindow = PLT_CreateWindow(g_ClassName, caption, x, y, clientWidth, clientHeight);
  // The class's menu 101 becomes the window's bar.
  if (g_MainWindow) SYS_AttachClassMenu(g_MainWindow);
  return g_MainWindow ? 1 : 0;
}

void SYS_SetOwnerWindow(PltWindow window) { g_OwnerWindow = window; }

int SYS_Init() {
  SYS_TRACED(CFG_SetRegistryPath(SJ("SoftWare\\Fenn\\雪森 -ゆきもり-\\config")));
  SYS_TRACED(IMG_SetImageDir("grp"));
  SYS_TRACED(MSG_SetFontFolder("fnt"));
  SYS_TRACED(DSP_SetAviDir("mov"));
  SYS_TRACED(SCR_SetScriptDir("sdt"));
  SYS_TRACED(SND_SetSoundDir("ueb"));
  SYS_TRACED(SYS_RegisterWindowClass());
  SYS_TRACED(SYS_CreateMainWindow(SJ("雪森 -ゆきもり-"), 0, 0, 640, 480));
  if (!g_MainWindow) {
    // Without a window there is nothing to run: start-up ends here.
    DBG_Log(SJ("ウィンドウを作成できませんでした\n"));
    DBG_ErrorBox(nullptr, SJ("ウィンドウを作成できませんでした"));
    return 0;
  }
  SYS_TRACED(SYS_SetOwnerWindow(g_MainWindow));
  SYS_TRACED(SYS_SetupDisplay(24));
  SYS_TRACED(PRM_InitMathTables());
  SYS_TRACED(SAV_LoadTextReadFlags());
  SYS_TRACED(SAV_LoadCgFlags());
  SYS_TRACED(SAV_LoadSceneFlags());
  SYS_TRACED(SAV_LoadSysVars());
  return SYS_TRACED(SND_Init(g_MainWindow));
}
