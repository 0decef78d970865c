// SDL back end of window placement. In a window the frame position places
// the SDL window (whose own position is that of its client area); in the
// emulated full screen it places the client picture on the 640x480 screen.
#include <SDL.h>
#include "platform/common/plt_host.h"
#include "platform/common/plt_place_host.h"
#include "platform/plt_menu.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

int PLT_SetWindowPos(PltWindow window, int insertAfter, int x, int y, int cx, int cy, unsigned flags) {
  if (!plt_StorePlacement(window, insertAfter, x, y, cx, cy, flags)) return 0;
  SDL_Window* w = sdlWindow_Handle(window);
  if (!w) return 1;
  if (!(flags & PLT_SWP_NOZORDER)) {
    if (insertAfter == PLT_HWND_TOPMOST) SDL_SetWindowAlwaysOnTop(w, SDL_TRUE);
    else if (insertAfter == PLT_HWND_NOTOPMOST) SDL_SetWindowAlwaysOnTop(w, SDL_FALSE);
  }
  if (!(flags & PLT_SWP_NOMOVE)) {
    if (sdlDisplay_Emulated(nullptr, nullptr) && window == plt_MainWindow()) {
      static_cast<SdlWindow*>(window->host)->stale = true;
      PltClientView v;
      sdlWindow_GetView(window, &v.originX, &v.originY, &v.width, &v.height);
      sdlInput_SetClientView(v);
    } else {
      // The SDL window holds the menu bar above the client area.
      SDL_SetWindowPosition(w, x + PLT_ClientOffsetX(), y + PLT_ClientOffsetY() - PLT_MenuBarHeight(window));
    }
  }
  return 1;
}
