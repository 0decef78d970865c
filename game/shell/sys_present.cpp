// The present: the frame is composed (in the running state) and the window
// repainted from the back buffer through the platform's blit entry.
#include "game/render/drw_change.h"
#include "game/shell/dbg.h"
#include "game/shell/dbg_font.h"
#include "game/shell/img_palette.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "platform/plt_text.h"

// The record frames are composed into at the working depth.
static void* sys_WorkPicture() {
  switch (g_WorkDepth) {
    case 8: return &g_BackBuffers.b;
    case 16: return &g_BackBuffers.h;
    case 32: return &g_BackBuffers.t;
    default: return &g_BackBuffers.f;
  }
}

void SYS_PresentFrame() {
  if (g_WorkDepth != 8 && g_WorkDepth != 16 && g_WorkDepth != 24 && g_WorkDepth != 32) {
    DBG_ErrorBox(g_OwnerWindow, SJ("画面モードが異常です"));
  } else if (g_SurfaceDepth == 8 && g_WorkDepth != 8) {
    // An 8-bit desktop: the frame is composed in memory and converted
    // into the 8-bit section through the palette's cube.
    if (DBG_DrawOverlay(sys_WorkPicture())) {
      if (g_WorkDepth == 24) DRW_ChangeBMP_F2B(&g_BackBuffers.b, &g_BackBuffers.f);
      else if (g_WorkDepth == 16) DRW_ChangeBMP_H2B(&g_BackBuffers.b, &g_BackBuffers.h);
      else DRW_ChangeBMP_T2B(&g_BackBuffers.b, &g_BackBuffers.t);
    }
  } else {
    DBG_DrawOverlay(sys_WorkPicture());
  }
  PLT_SendMessage(g_MainWindow, PLT_WM_PAINT, 0, 0);
}

void SYS_RepaintWindow(PltWindow window, PltBitmap backBuffer, int, int) {
  if (!window || !backBuffer) return;
  int width = 0, height = 0;
  PLT_GetClientSize(window, &width, &height);
  IMG_SelectPalette(window);
  IMG_RealizePalette(window);
  PLT_Blit(window, 0, 0, width, height, backBuffer, 0, 0);
}
