// The present: the frame is composed (in the running state) and the window
// repainted from the back buffer through the platform's blit entry.
#include "game/shell/dbg_font.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"

void SYS_PresentFrame() {
  // Frames are composed into the 24-bit picture of the back buffer; no
  // desktop here has 256 colours, so there is no 8-bit conversion.
  DBG_DrawOverlay(&g_BackBuffers.f);
  PLT_SendMessage(g_MainWindow, PLT_WM_PAINT, 0, 0);
}

void SYS_RepaintWindow(PltWindow window, PltBitmap backBuffer, int, int) {
  if (!window || !backBuffer) return;
  int width = 0, height = 0;
  PLT_GetClientSize(window, &width, &height);
  PLT_Blit(window, 0, 0, width, height, backBuffer, 0, 0);
}
