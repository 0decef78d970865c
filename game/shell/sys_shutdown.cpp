// Shutdown: the logic step that follows a quit request, and the release
// after the message loop.
#include "game/display/dsp.h"
#include "game/script/msg_font.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg_font.h"
#include "game/shell/img_palette.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_trace.h"
#include "game/sound/cda.h"
#include "game/sound/snd.h"

void SYS_Shutdown() {
  SYS_TRACED(CFG_Save());
  SYS_TRACED(SCR_Unload(&g_SystemScript));
  SYS_TRACED(CDA_Close());
  SYS_TRACED(DSP_ClearAll());
  SYS_TRACED(IMG_FreePalette());
  SYS_TRACED(DBG_FreeFont());
  SYS_TRACED(MSG_FreeAllFonts());
  // The procedure answers by posting the quit message; the window itself
  // lives until the process ends.
  SYS_TRACED(PLT_SendMessage(g_MainWindow, PLT_WM_DESTROY, 0, 0));
}

int SYS_ReleaseBackBuffer() {
  PLT_DeleteBitmap(g_BackBuffers.bitmap);
  g_BackBuffers.bitmap = nullptr;
  // The records pointed into the bitmap, or are memory pictures.
  SYS_ForgetBackBufferRecords();
  IMG_FreePaletteTables();
  return 1;
}

int SYS_UnregisterWindowClass() {
  PLT_UnregisterWindowClass(g_ClassName);
  g_Instance = nullptr;
  return 1;
}

void SYS_Cleanup() {
  SYS_TRACED(SYS_ReleaseBackBuffer());
  SYS_TRACED(SYS_UnregisterWindowClass());
  SYS_TRACED(SND_Shutdown());
}
