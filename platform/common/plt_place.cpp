// The frame position and Z-order of each window as last placed.
#include <map>
#include "platform/common/plt_host.h"
#include "platform/common/plt_place_host.h"

namespace {
// Has an entry just for windows placed with one of the two topmost requests. Another insertAfter
// value leaves the entry as it was, and a missing entry reads as 0.
std::map<PltWindow, int> s_Topmost;
}

int plt_StorePlacement(PltWindow window, int insertAfter, int x, int y, int cx, int cy, unsigned flags) {
  if (!window) return 0;
  if (!(flags & PLT_SWP_NOMOVE)) {
    window->x = x;
    window->y = y;
  }
  // A request with a zero or negative side is skipped as a whole, so width and height keep their
  // last values together.
  if (!(flags & PLT_SWP_NOSIZE) && cx > 0 && cy > 0) {
    window->clientWidth = cx;
    window->clientHeight = cy;
  }
  if (!(flags & PLT_SWP_NOZORDER)) {
    if (insertAfter == PLT_HWND_TOPMOST) s_Topmost[window] = 1;
    else if (insertAfter == PLT_HWND_NOTOPMOST) s_Topmost[window] = 0;
  }
  return 1;
}

void PLT_GetWindowPos(PltWindow window, int* x, int* y) {
  if (x) *x = window ? window->x : 0;
  if (y) *y = window ? window->y : 0;
}

int PLT_IsTopmost(PltWindow window) {
  auto it = s_Topmost.find(window);
  return it == s_Topmost.end() ? 0 : it->second;
}
