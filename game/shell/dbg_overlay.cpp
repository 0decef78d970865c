// The frame's composition in the running state, and the debug overlay's
// three lines while debug mode is on.
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg_font.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_format.h"
#include "game/shell/sys_pacer.h"

int DBG_DrawOverlay(void* target) {
  if (g_MainState != 1) return 0;
  DSP_Render(target, g_WorkDepth);
  if (!g_Debug) return 1;
  char line[SYS_FORMAT_BUFFER];
  DBG_DrawString(target, 8, 8, "DEBUG MODE!", 0, g_WorkDepth);
  SYS_Format(line, sizeof line, "SDT FILE : %s", g_ScriptName);
  DBG_DrawString(target, 8, 16, line, 0, g_WorkDepth);
  SYS_Format(line, sizeof line, "%-3d:%-3d", g_RendersPerSecond, g_StepsPerSecond);
  DBG_DrawString(target, 8, 24, line, 0, g_WorkDepth);
  return 1;
}
