// The menu bar in the SDL window: where it lies (right above the client
// picture, at the picture's scale), its drawing after each present, and
// the menu loop that runs while a popup is open. The loop takes the events
// itself, so neither the game's pacer nor its input sees anything until
// the menu closes; a chosen command is posted as PLT_WM_COMMAND.
#include <vector>
#include "platform/common/plt_host.h"
#include "platform/common/plt_menu_host.h"
#include "platform/plt_input.h"
#include "platform/plt_place.h"
#include "platform/sdl/sdl_hooks.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_menu.h"
#include "platform/sdl/sdl_window.h"

namespace {
struct OpenPopup {
  PltMenu menu;
  int x, y, width, height;  // client units
  std::vector<SdlMenuSlot> slots;
  int hot;
};

struct BarCache {
  SDL_Texture* texture = nullptr;
  SDL_Renderer* renderer = nullptr;
  uint32_t version = 0;
  int hot = -2;
  int width = 0;
};

// The menu loop's longest wait: how late it may notice a quit signal.
const int kTrackSliceMs = 50;

BarCache s_Bar;
std::vector<OpenPopup> s_Open;
int s_BarHot = -1;

SDL_Rect ToWindow(PltWindow window, int x, int y, int w, int h) {
  int ox, oy, vw, vh;
  sdlWindow_GetView(window, &ox, &oy, &vw, &vh);
  int cw = window->clientWidth > 0 ? window->clientWidth : 1, ch = window->clientHeight > 0 ? window->clientHeight : 1;
  int x0 = ox + (int)((int64_t)x * vw / cw), y0 = oy + (int)((int64_t)y * vh / ch);
  int x1 = ox + (int)((int64_t)(x + w) * vw / cw), y1 = oy + (int)((int64_t)(y + h) * vh / ch);
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

SDL_Texture* Upload(SDL_Renderer* r, const SdlMenuCanvas& c, SDL_Texture* reuse, int* reuseWidth) {
  if (!reuse || (reuseWidth && *reuseWidth != c.width)) {
    if (reuse) SDL_DestroyTexture(reuse);
    reuse = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, c.width, c.height);
    if (reuseWidth) *reuseWidth = c.width;
  }
  if (reuse) SDL_UpdateTexture(reuse, nullptr, c.pixels.data(), c.width * 4);
  return reuse;
}

void RenderBarHot(PltWindow window, int hot) {
  PltMenu bar = PLT_GetMenu(window);
  if (!bar || !window->host) return;
  SdlWindow* sw = static_cast<SdlWindow*>(window->host);
  if (!sw->renderer) return;
  if (s_Bar.renderer != sw->renderer) {
    s_Bar = BarCache{};
    s_Bar.renderer = sw->renderer;
  }
  if (!s_Bar.texture || s_Bar.version != plt_MenuVersion() || s_Bar.hot != hot ||
      s_Bar.width != window->clientWidth) {
    SdlMenuCanvas c;
    c.width = window->clientWidth;
    sdlMenu_DrawBar(&c, bar, hot);
    s_Bar.texture = Upload(sw->renderer, c, s_Bar.texture, &s_Bar.width);
    s_Bar.version = plt_MenuVersion();
    s_Bar.hot = hot;
  }
  if (!s_Bar.texture) return;
  SDL_Rect dst = sdlMenu_BarRect(window);
  int ax, ay, aw, ah;
  sdlWindow_GetScreenArea(window, &ax, &ay, &aw, &ah);
  // In a window the bar lies above the client area, outside the picture.
  if (!window->fullscreen) {
    ay = 0;
    ah += dst.h;
  }
  SDL_Rect area = {ax, ay, aw, ah};
  SDL_RenderSetClipRect(sw->renderer, &area);
  SDL_RenderCopy(sw->renderer, s_Bar.texture, nullptr, &dst);
  SDL_RenderSetClipRect(sw->renderer, nullptr);
}

// The whole window: picture, bar and the open popups.
void Compose(PltWindow window) {
  SdlWindow* sw = static_cast<SdlWindow*>(window->host);
  if (!sw->renderer) return;
  SDL_RenderSetClipRect(sw->renderer, nullptr);
  SDL_SetRenderDrawColor(sw->renderer, 0, 0, 0, 255);
  SDL_RenderClear(sw->renderer);
  int ax, ay, aw, ah, ox, oy, vw, vh;
  sdlWindow_GetScreenArea(window, &ax, &ay, &aw, &ah);
  sdlWindow_GetView(window, &ox, &oy, &vw, &vh);
  SDL_Rect area = {ax, ay, aw, ah}, view = {ox, oy, vw, vh};
  if (sw->texture) {
    SDL_RenderSetClipRect(sw->renderer, &area);
    SDL_RenderCopy(sw->renderer, sw->texture, nullptr, &view);
  }
  SDL_RenderSetClipRect(sw->renderer, nullptr);
  RenderBarHot(window, s_BarHot);
  if (!window->fullscreen) {
    area.y = 0;
    area.h += sdlMenu_BarRect(window).h;
  }
  SDL_RenderSetClipRect(sw->renderer, &area);
  for (const OpenPopup& p : s_Open) {
    SdlMenuCanvas c;
    sdlMenu_DrawPopup(&c, p.menu, p.hot);
    SDL_Texture* t = Upload(sw->renderer, c, nullptr, nullptr);
    if (!t) continue;
    SDL_Rect dst = ToWindow(window, p.x, p.y, p.width, p.height);
    SDL_RenderCopy(sw->renderer, t, nullptr, &dst);
    SDL_DestroyTexture(t);
  }
  SDL_RenderSetClipRect(sw->renderer, nullptr);
  SDL_RenderPresent(sw->renderer);
}

// A popup placed at (x, y) in client units, kept inside the picture.
OpenPopup Place(PltWindow window, PltMenu menu, int x, int y, int flipX) {
  OpenPopup p{menu, x, y, 0, 0, {}, -1};
  p.slots = sdlMenu_PopupLayout(menu, &p.width, &p.height);
  int cw = window->clientWidth, ch = window->clientHeight;
  if (p.x + p.width > cw) p.x = flipX >= 0 ? flipX - p.width : cw - p.width;
  if (p.x < 0) p.x = 0;
  if (p.y + p.height > ch) p.y = ch - p.height;
  if (p.y < 0) p.y = 0;
  return p;
}

void OpenTop(PltWindow window, int index) {
  s_Open.clear();
  s_BarHot = index;
  PltMenu bar = PLT_GetMenu(window);
  if (!bar || index < 0 || (size_t)index >= bar->items.size()) return;
  const PltMenuItem& it = bar->items[(size_t)index];
  if (!(it.flags & PLT_MF_POPUP) || (it.flags & (PLT_MF_GRAYED | PLT_MF_DISABLED))) return;
  std::vector<SdlMenuSlot> slots = sdlMenu_BarLayout(bar, window->clientWidth);
  s_Open.push_back(Place(window, it.popup, slots[(size_t)index].x, 0, -1));
}

void OpenSub(PltWindow window, size_t level, int index) {
  s_Open.resize(level + 1);
  OpenPopup& parent = s_Open[level];
  const PltMenuItem& it = parent.menu->items[(size_t)index];
  if (!(it.flags & PLT_MF_POPUP) || (it.flags & (PLT_MF_GRAYED | PLT_MF_DISABLED))) return;
  const SdlMenuSlot& s = parent.slots[(size_t)index];
  OpenPopup sub = Place(window, it.popup, parent.x + parent.width - 3, parent.y + s.y - 3, parent.x + 3);
  s_Open.push_back(sub);
}

// The bar item under a client point, or -1.
int HitBar(PltWindow window, int cx, int cy) {
  PltMenu bar = PLT_GetMenu(window);
  int h = PLT_MenuBarHeight(window);
  if (!bar || cy < -h || cy >= 0) return -1;
  std::vector<SdlMenuSlot> slots = sdlMenu_BarLayout(bar, window->clientWidth);
  for (size_t i = 0; i < slots.size(); ++i)
    if (cx >= slots[i].x && cx < slots[i].x + slots[i].width) return (int)i;
  return -1;
}

// The popup (deepest first) and item under a client point; false outside.
bool HitPopup(int cx, int cy, size_t* level, int* item) {
  for (size_t l = s_Open.size(); l-- > 0;) {
    const OpenPopup& p = s_Open[l];
    if (cx < p.x || cx >= p.x + p.width || cy < p.y || cy >= p.y + p.height) continue;
    *level = l;
    *item = -1;
    for (size_t i = 0; i < p.slots.size(); ++i) {
      const SdlMenuSlot& s = p.slots[i];
      if (cy - p.y >= s.y && cy - p.y < s.y + s.height) *item = (int)i;
    }
    return true;
  }
  return false;
}

void ClientPoint(PltWindow window, int wx, int wy, int* cx, int* cy) {
  PltClientView v;
  sdlWindow_GetView(window, &v.originX, &v.originY, &v.width, &v.height);
  PLT_WindowToClient(v, wx, wy, cx, cy);
}

bool Selectable(const PltMenuItem& it) {
  return !(it.flags & (PLT_MF_SEPARATOR | PLT_MF_GRAYED | PLT_MF_DISABLED));
}

// Runs the menu with the bar item `index` open; returns the chosen command
// or 0.
unsigned Track(PltWindow window, int index) {
  OpenTop(window, index);
  std::vector<SDL_Event> later;
  unsigned chosen = 0;
  bool running = true;
  Compose(window);
  while (running) {
    // SIGINT or SIGTERM closes the menu; the main loop then takes the
    // request and quits as it does without a popup.
    if (plt_TerminatePending()) break;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, kTrackSliceMs)) continue;
    int cx = 0, cy = 0;
    size_t level = 0;
    int item = -1;
    switch (e.type) {
      case SDL_MOUSEMOTION: {
        ClientPoint(window, e.motion.x, e.motion.y, &cx, &cy);
        int bar = HitBar(window, cx, cy);
        if (bar >= 0 && bar != s_BarHot) {
          OpenTop(window, bar);
        } else if (HitPopup(cx, cy, &level, &item)) {
          OpenPopup& p = s_Open[level];
          if (item != p.hot) {
            p.hot = item;
            s_Open.resize(level + 1);
            if (item >= 0 && Selectable(p.menu->items[(size_t)item])) OpenSub(window, level, item);
          }
        } else if (!s_Open.empty() && s_Open.size() == 1) {
          s_Open.back().hot = -1;
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN: {
        ClientPoint(window, e.button.x, e.button.y, &cx, &cy);
        int bar = HitBar(window, cx, cy);
        if (bar >= 0) {
          const PltMenuItem& it = PLT_GetMenu(window)->items[(size_t)bar];
          if (!(it.flags & PLT_MF_POPUP)) {
            if (Selectable(it)) chosen = it.id;
            running = false;
          } else if (bar == s_BarHot) {
            running = false;
          } else {
            OpenTop(window, bar);
          }
        } else if (!HitPopup(cx, cy, &level, &item)) {
          running = false;  // a click outside leaves the menu and goes no further
        }
        break;
      }
      case SDL_MOUSEBUTTONUP: {
        sdlInput_OnEvent(e);
        ClientPoint(window, e.button.x, e.button.y, &cx, &cy);
        if (HitPopup(cx, cy, &level, &item) && item >= 0) {
          const PltMenuItem& it = s_Open[level].menu->items[(size_t)item];
          if (Selectable(it) && !(it.flags & PLT_MF_POPUP)) {
            chosen = it.id;
            running = false;
          }
        }
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) running = false;
        break;
      case SDL_KEYUP: sdlInput_OnEvent(e); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          running = false;
          later.push_back(e);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          later.push_back(e);
        }
        break;
      case SDL_QUIT:
        running = false;
        later.push_back(e);
        break;
      case SDL_MOUSEWHEEL: break;
      default: later.push_back(e); break;
    }
    Compose(window);
  }
  s_Open.clear();
  s_BarHot = -1;
  static_cast<SdlWindow*>(window->host)->stale = true;
  Compose(window);
  for (SDL_Event& e : later) SDL_PushEvent(&e);
  return chosen;
}
}  // namespace

SDL_Rect sdlMenu_BarRect(PltWindow window) {
  int h = PLT_MenuBarHeight(window);
  if (!window || h <= 0) return SDL_Rect{0, 0, 0, 0};
  return ToWindow(window, 0, -h, window->clientWidth, h);
}

void sdlMenu_RenderBar(PltWindow window) {
  if (window) RenderBarHot(window, s_BarHot);
}

bool sdlMenu_OnEvent(const SDL_Event& e) {
  if (e.type != SDL_MOUSEBUTTONDOWN || e.button.button != SDL_BUTTON_LEFT) return false;
  PltWindowRec* window = plt_MainWindow();
  SDL_Window* w = sdlWindow_Handle(window);
  if (!w || SDL_GetWindowID(w) != e.button.windowID || !PLT_GetMenu(window)) return false;
  int cx, cy;
  ClientPoint(window, e.button.x, e.button.y, &cx, &cy);
  int h = PLT_MenuBarHeight(window);
  if (cy < -h || cy >= 0 || cx < 0 || cx >= window->clientWidth) return false;
  // In full screen the bar may lie off screen: only a visible bar counts.
  int ax, ay, aw, ah;
  sdlWindow_GetScreenArea(window, &ax, &ay, &aw, &ah);
  if (window->fullscreen && (e.button.y < ay || e.button.y >= ay + ah)) return false;
  int index = HitBar(window, cx, cy);
  if (index < 0) return true;
  PltMenu bar = PLT_GetMenu(window);
  const PltMenuItem& it = bar->items[(size_t)index];
  if (!(it.flags & PLT_MF_POPUP)) {
    // A command on the bar itself is chosen by the click.
    if (Selectable(it)) plt_ChooseMenuCommand(window, it.id);
    return true;
  }
  unsigned id = Track(window, index);
  if (id) plt_ChooseMenuCommand(window, id);
  return true;
}

void sdlMenu_FitWindow(PltWindow window) {
  SDL_Window* w = sdlWindow_Handle(window);
  if (!w) return;
  if (!window->fullscreen) SDL_SetWindowSize(w, window->clientWidth, window->clientHeight + PLT_MenuBarHeight(window));
  static_cast<SdlWindow*>(window->host)->stale = true;
  PltClientView v;
  sdlWindow_GetView(window, &v.originX, &v.originY, &v.width, &v.height);
  sdlInput_SetClientView(v);
}

// The bar's hook is in place before any window exists.
static const bool s_HookInstalled = (plt_SetMenuBarHook(sdlMenu_FitWindow), true);
