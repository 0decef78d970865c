// The menu bar in the SDL window: where it lies (right above the client
// picture, at the picture's scale), its drawing after each present, and
// the menu loop that runs while a popup is open or the bar is active from
// the keyboard. The loop takes the events itself, so neither the game's
// pacer nor its input sees anything until the menu closes (key releases
// still reach the input, so that no key stays held); a chosen command is
// posted as PLT_WM_COMMAND.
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
// Popups are shown: moving along the bar opens the next item's popup.
bool s_Dropped = false;
// Alt went down and nothing else happened since: its release is a tap.
bool s_AltAlone = false;
bool (*s_Probe)(const SdlMenuState&, void*) = nullptr;
void* s_ProbeArg = nullptr;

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

void OpenTop(PltWindow window, int index, bool drop = true) {
  s_Open.clear();
  s_BarHot = index;
  PltMenu bar = PLT_GetMenu(window);
  if (!drop || !bar || index < 0 || (size_t)index >= bar->items.size()) return;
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

bool IsAlt(SDL_Keycode k) { return k == SDLK_LALT || k == SDLK_RALT; }

// The letter or digit a key types (lower case), or 0.
char KeyChar(SDL_Keycode k) {
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return (char)k;
  return 0;
}

// The first selectable item of a menu whose key is c, or -1.
int FindMnemonic(PltMenu menu, char c) {
  if (!menu || !c) return -1;
  for (size_t i = 0; i < menu->items.size(); ++i)
    if (sdlMenu_Mnemonic(menu->items[i].text) == c && Selectable(menu->items[i])) return (int)i;
  return -1;
}

// The next selectable item from `from` in steps of +1 or -1, wrapping;
// from -1 the first (or the last); -1 when there is none.
int NextSelectable(PltMenu menu, int from, int step) {
  int n = (int)menu->items.size();
  if (from < 0) from = step > 0 ? -1 : n;
  for (int k = 1; k <= n; ++k) {
    int i = ((from + step * k) % n + n) % n;
    if (Selectable(menu->items[(size_t)i])) return i;
  }
  return -1;
}

// The deepest popup's first item made hot, as opening from a key does.
void HotFirst() {
  if (!s_Open.empty()) s_Open.back().hot = NextSelectable(s_Open.back().menu, -1, 1);
}

// Opens the bar item's popup from a key (with its first item hot).
void DropByKey(PltWindow window, int index) {
  OpenTop(window, index);
  s_Dropped = true;
  HotFirst();
}

// The item at `item` of the popup at `level` taken from a key: a popup
// opens, a command is chosen. False when the menu is to close.
bool ChooseByKey(PltWindow window, size_t level, int item, unsigned* chosen) {
  if (item < 0) return true;
  OpenPopup& p = s_Open[level];
  const PltMenuItem& it = p.menu->items[(size_t)item];
  if (!Selectable(it)) return true;
  p.hot = item;
  if (it.flags & PLT_MF_POPUP) {
    OpenSub(window, level, item);
    if (s_Open.size() > level + 1) HotFirst();
    return true;
  }
  *chosen = it.id;
  return false;
}

// The bar item at `index` taken from a key: a command is chosen, a popup
// opens. False when the menu is to close.
bool ChooseBarByKey(PltWindow window, int index, unsigned* chosen) {
  const PltMenuItem& it = PLT_GetMenu(window)->items[(size_t)index];
  if (!(it.flags & PLT_MF_POPUP)) {
    s_BarHot = index;
    if (!Selectable(it)) return true;
    *chosen = it.id;
    return false;
  }
  DropByKey(window, index);
  return true;
}

// Left or Right along the bar, wrapping; with popups shown the new item's
// popup opens.
void MoveBar(PltWindow window, int step) {
  int n = (int)PLT_GetMenu(window)->items.size();
  if (n <= 0) return;
  int next = ((s_BarHot + step) % n + n) % n;
  if (s_Dropped) DropByKey(window, next);
  else OpenTop(window, next, false);
}

// A key pressed while the menu runs. False when the menu is to close.
bool OnKey(PltWindow window, const SDL_KeyboardEvent& k, unsigned* chosen) {
  SDL_Keycode sym = k.keysym.sym;
  if (IsAlt(sym)) {
    if (!k.repeat) s_AltAlone = true;
    return true;
  }
  s_AltAlone = false;
  switch (sym) {
    case SDLK_ESCAPE:
      if (s_Open.empty()) return false;
      s_Open.pop_back();
      if (s_Open.empty()) s_Dropped = false;
      return true;
    case SDLK_F10: return k.repeat != 0;
    case SDLK_LEFT:
      if (s_Open.size() > 1) s_Open.pop_back();
      else MoveBar(window, -1);
      return true;
    case SDLK_RIGHT:
      if (!s_Open.empty()) {
        OpenPopup& p = s_Open.back();
        if (p.hot >= 0 && (p.menu->items[(size_t)p.hot].flags & PLT_MF_POPUP))
          return ChooseByKey(window, s_Open.size() - 1, p.hot, chosen);
      }
      MoveBar(window, 1);
      return true;
    case SDLK_UP:
    case SDLK_DOWN:
      if (s_Open.empty()) {
        if (sym == SDLK_DOWN && s_BarHot >= 0) DropByKey(window, s_BarHot);
      } else {
        // Deeper popups close: the move is in the deepest one left.
        OpenPopup& p = s_Open.back();
        p.hot = NextSelectable(p.menu, p.hot, sym == SDLK_UP ? -1 : 1);
      }
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      if (s_Open.empty()) return s_BarHot < 0 || ChooseBarByKey(window, s_BarHot, chosen);
      return ChooseByKey(window, s_Open.size() - 1, s_Open.back().hot, chosen);
    default: break;
  }
  char c = KeyChar(sym);
  // With Alt, or with no popup open, a key names a bar item; otherwise an
  // item of the deepest popup.
  if (!s_Open.empty() && !(k.keysym.mod & KMOD_ALT)) {
    int item = FindMnemonic(s_Open.back().menu, c);
    return item < 0 || ChooseByKey(window, s_Open.size() - 1, item, chosen);
  }
  int index = FindMnemonic(PLT_GetMenu(window), c);
  return index < 0 || ChooseBarByKey(window, index, chosen);
}

SdlMenuState State(bool running) {
  SdlMenuState st{running, s_BarHot, (int)s_Open.size(), s_Open.empty() ? -1 : s_Open.back().hot};
  return st;
}

// Runs the menu with the bar item `index` hot, its popup open when `drop`
// (with its first item hot when `byKey`); returns the chosen command or 0.
unsigned Track(PltWindow window, int index, bool drop, bool byKey) {
  OpenTop(window, index, drop);
  s_Dropped = drop;
  s_AltAlone = false;
  if (byKey) HotFirst();
  std::vector<SDL_Event> later;
  unsigned chosen = 0;
  bool running = true;
  Compose(window);
  while (running) {
    // SIGINT or SIGTERM closes the menu; the main loop then takes the
    // request and quits as it does without a popup.
    if (plt_TerminatePending()) break;
    if (s_Probe && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && s_Probe(State(true), s_ProbeArg)) break;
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
          // With only the bar active the mouse moves its hot item.
          OpenTop(window, bar, s_Dropped);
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
        s_AltAlone = false;
        ClientPoint(window, e.button.x, e.button.y, &cx, &cy);
        int bar = HitBar(window, cx, cy);
        if (bar >= 0) {
          const PltMenuItem& it = PLT_GetMenu(window)->items[(size_t)bar];
          if (!(it.flags & PLT_MF_POPUP)) {
            if (Selectable(it)) chosen = it.id;
            running = false;
          } else if (bar == s_BarHot && s_Dropped) {
            running = false;
          } else {
            OpenTop(window, bar);
            s_Dropped = true;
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
      case SDL_KEYDOWN: running = OnKey(window, e.key, &chosen); break;
      case SDL_KEYUP:
        sdlInput_OnEvent(e);
        // A tap of Alt leaves the menu as it entered it.
        if (IsAlt(e.key.keysym.sym) && s_AltAlone) running = false;
        s_AltAlone = false;
        break;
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
  s_Dropped = false;
  s_AltAlone = false;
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

namespace {
// Runs the menu and posts what was chosen.
void Run(PltWindow window, int index, bool drop, bool byKey) {
  unsigned id = Track(window, index, drop, byKey);
  if (id) plt_ChooseMenuCommand(window, id);
}

// A key while the menu is not running: F10, a tap of Alt or Alt with a bar
// item's key start it; any other key goes on to the game.
bool OnBarKey(const SDL_KeyboardEvent& k) {
  PltWindowRec* window = plt_MainWindow();
  SDL_Window* w = sdlWindow_Handle(window);
  PltMenu bar = PLT_GetMenu(window);
  bool visible = w && SDL_GetWindowID(w) == k.windowID && bar && !bar->items.empty();
  if (visible && window->fullscreen) {
    // In full screen the bar may lie off screen: only a visible bar counts.
    int ax, ay, aw, ah;
    sdlWindow_GetScreenArea(window, &ax, &ay, &aw, &ah);
    SDL_Rect r = sdlMenu_BarRect(window);
    visible = r.y >= ay && r.y + r.h <= ay + ah;
  }
  SDL_Keycode sym = k.keysym.sym;
  if (!visible) {
    s_AltAlone = false;
    return false;
  }
  if (k.type == SDL_KEYUP) {
    if (!IsAlt(sym) || !s_AltAlone) return false;
    s_AltAlone = false;
    // The game saw Alt go down; it sees it go up before the menu runs.
    SDL_Event up;
    up.key = k;
    sdlInput_OnEvent(up);
    Run(window, 0, false, false);
    return true;
  }
  if (IsAlt(sym)) {
    if (!k.repeat) s_AltAlone = true;
    return false;  // the game gets Alt as ever
  }
  s_AltAlone = false;
  const Uint16 others = KMOD_CTRL | KMOD_SHIFT | KMOD_ALT | KMOD_GUI;
  if (sym == SDLK_F10 && !(k.keysym.mod & others)) {
    if (!k.repeat) Run(window, 0, false, false);
    return true;
  }
  if ((k.keysym.mod & KMOD_ALT) && !(k.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
    int index = FindMnemonic(bar, KeyChar(sym));
    if (index < 0) return false;
    const PltMenuItem& it = bar->items[(size_t)index];
    if (!(it.flags & PLT_MF_POPUP)) plt_ChooseMenuCommand(window, it.id);
    else Run(window, index, true, true);
    return true;
  }
  return false;
}
}  // namespace

void sdlMenu_SetProbe(bool (*probe)(const SdlMenuState&, void*), void* arg) {
  s_Probe = probe;
  s_ProbeArg = arg;
}

bool sdlMenu_OnEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) return OnBarKey(e.key);
  if (e.type == SDL_MOUSEBUTTONDOWN) s_AltAlone = false;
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
  Run(window, index, true, false);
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
