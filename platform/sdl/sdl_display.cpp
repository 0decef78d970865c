// SDL back end of the display modes. The real desktop is never changed: a
// change to 640x480 is emulated by turning the game window into a
// borderless window that covers the desktop, in which the present scales
// the client picture up, aspect kept, letterboxed in black. Restoring
// gives the window back its frame, size and position.
#include <SDL.h>
#include "platform/common/plt_host.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"
#include "platform/plt_window.h"

namespace {
bool s_Emulated = false;
int s_SavedX = 0, s_SavedY = 0, s_SavedW = 0, s_SavedH = 0;

int sdl_DisplayOf(SDL_Window* w) {
  int d = w ? SDL_GetWindowDisplayIndex(w) : 0;
  return d < 0 ? 0 : d;
}

// The modes on offer: the desktop's own, then 640x480 at 24 and 32 bits.
int sdl_ModeList(PltDisplayMode* out, int max) {
  PltDisplayMode real = sdlDisplay_RealDesktop();
  int n = 0;
  if (n < max && real.width > 0) out[n++] = real;
  if (n < max) out[n++] = PltDisplayMode{640, 480, 24};
  if (n < max) out[n++] = PltDisplayMode{640, 480, 32};
  return n;
}

void sdl_TellInput(PltWindow window) {
  PltClientView v;
  sdlWindow_GetView(window, &v.originX, &v.originY, &v.width, &v.height);
  sdlInput_SetClientView(v);
}

void sdl_Enter(PltWindow window) {
  SDL_Window* w = sdlWindow_Handle(window);
  if (!w) return;
  if (!s_Emulated) {
    SDL_GetWindowPosition(w, &s_SavedX, &s_SavedY);
    SDL_GetWindowSize(w, &s_SavedW, &s_SavedH);
  }
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(sdl_DisplayOf(w), &bounds) != 0) bounds = SDL_Rect{0, 0, 640, 480};
  SDL_SetWindowBordered(w, SDL_FALSE);
  SDL_SetWindowPosition(w, bounds.x, bounds.y);
  SDL_SetWindowSize(w, bounds.w, bounds.h);
  SDL_RaiseWindow(w);
  s_Emulated = true;
  window->fullscreen = 1;
  static_cast<SdlWindow*>(window->host)->stale = true;
  sdl_TellInput(window);
}

void sdl_Leave(PltWindow window) {
  SDL_Window* w = sdlWindow_Handle(window);
  if (!s_Emulated || !w) {
    s_Emulated = false;
    return;
  }
  s_Emulated = false;
  window->fullscreen = 0;
  SDL_SetWindowSize(w, s_SavedW > 0 ? s_SavedW : window->clientWidth, s_SavedH > 0 ? s_SavedH : window->clientHeight);
  SDL_SetWindowBordered(w, SDL_TRUE);
  SDL_SetWindowPosition(w, s_SavedX, s_SavedY);
  static_cast<SdlWindow*>(window->host)->stale = true;
  sdl_TellInput(window);
}
}  // namespace

PltDisplayMode sdlDisplay_RealDesktop() {
  PltDisplayMode m = {0, 0, 0};
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return m;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(sdl_DisplayOf(sdlWindow_Handle(plt_MainWindow())), &mode) != 0) return m;
  m.width = mode.w;
  m.height = mode.h;
  m.bitsPerPixel = (int)SDL_BYTESPERPIXEL(mode.format) * 8;
  if (m.bitsPerPixel == 0) m.bitsPerPixel = 32;
  return m;
}

bool sdlDisplay_Emulated(int* width, int* height) {
  if (!s_Emulated) return false;
  if (width) *width = 640;
  if (height) *height = 480;
  return true;
}

int PLT_EnumDisplayMode(int index, PltDisplayMode* out) {
  if (!out) return 0;
  if (index == PLT_ENUM_REGISTRY_SETTINGS) {
    *out = sdlDisplay_RealDesktop();
    return 1;
  }
  if (index == PLT_ENUM_CURRENT_SETTINGS) {
    out->bitsPerPixel = PLT_GetDesktopMode(&out->width, &out->height);
    return 1;
  }
  PltDisplayMode list[3];
  int n = sdl_ModeList(list, 3);
  if (index < 0 || index >= n) return 0;
  *out = list[index];
  return 1;
}

int PLT_ChangeDisplaySettings(const PltDevMode* mode, unsigned) {
  PltWindow window = plt_MainWindow();
  if (!window || !window->host) return PLT_DISP_CHANGE_FAILED;
  if (!mode) {
    sdl_Leave(window);
    return PLT_DISP_CHANGE_SUCCESSFUL;
  }
  PltDisplayMode cur;
  cur.bitsPerPixel = PLT_GetDesktopMode(&cur.width, &cur.height);
  int width = (mode->fields & PLT_DM_PELSWIDTH) ? (int)mode->pelsWidth : cur.width;
  int height = (mode->fields & PLT_DM_PELSHEIGHT) ? (int)mode->pelsHeight : cur.height;
  int bpp = (mode->fields & PLT_DM_BITSPERPEL) ? (int)mode->bitsPerPel : cur.bitsPerPixel;
  PltDisplayMode list[3];
  int n = sdl_ModeList(list, 3);
  bool listed = false;
  for (int i = 0; i < n; ++i)
    if (list[i].width == width && list[i].height == height && list[i].bitsPerPixel == bpp) listed = true;
  // The current depth is always on offer at 640x480 (it is what the
  // emulated mode reports).
  PltDisplayMode real = sdlDisplay_RealDesktop();
  if (width == 640 && height == 480 && bpp == real.bitsPerPixel) listed = true;
  if (!listed) return PLT_DISP_CHANGE_BADMODE;
  if (width == real.width && height == real.height) sdl_Leave(window);
  else sdl_Enter(window);
  return PLT_DISP_CHANGE_SUCCESSFUL;
}
