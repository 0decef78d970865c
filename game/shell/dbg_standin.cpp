// Stand-in debug font and overlay until the real ones land: no font is
// built; the overlay renders the display list in the running main state
// and draws nothing of its own.
#include "game/display/dsp.h"
#include "game/shell/dbg_font.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"

int DBG_LoadFont(PltInstance, int) { return 1; }
int DBG_FreeFont() { return 1; }

int DBG_DrawOverlay(void* target) {
  if (g_MainState != 1) return 0;
  DSP_Render(target, g_WorkDepth);
  return 1;
}
