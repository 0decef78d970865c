// The system's metrics. The frame, caption and menu-bar sizes are fixed
// (those of the classic look); the screen sizes follow the current mode,
// and the full-screen client height leaves out a caption.
#include "platform/plt_place.h"
#include "platform/plt_window.h"

int PLT_GetSystemMetrics(int index) {
  int w = 0, h = 0;
  switch (index) {
    case PLT_SM_CXSCREEN:
    case PLT_SM_CXFULLSCREEN: PLT_GetDesktopMode(&w, &h); return w;
    case PLT_SM_CYSCREEN: PLT_GetDesktopMode(&w, &h); return h;
    case PLT_SM_CYFULLSCREEN: PLT_GetDesktopMode(&w, &h); return h - PLT_GetSystemMetrics(PLT_SM_CYCAPTION);
    case PLT_SM_CYCAPTION: return 19;
    case PLT_SM_CXBORDER:
    case PLT_SM_CYBORDER: return 1;
    case PLT_SM_CXDLGFRAME:
    case PLT_SM_CYDLGFRAME: return 3;
    case PLT_SM_CYMENU: return 19;
    case PLT_SM_CXSIZE:
    case PLT_SM_CYSIZE:
    case PLT_SM_CXMENUSIZE:
    case PLT_SM_CYMENUSIZE: return 18;
    default: return 0;
  }
}

int PLT_ClientOffsetX() { return PLT_GetSystemMetrics(PLT_SM_CXDLGFRAME); }

int PLT_ClientOffsetY() {
  return PLT_GetSystemMetrics(PLT_SM_CYDLGFRAME) + PLT_GetSystemMetrics(PLT_SM_CYSIZE) +
         PLT_GetSystemMetrics(PLT_SM_CYBORDER) + PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) +
         PLT_GetSystemMetrics(PLT_SM_CYBORDER);
}
