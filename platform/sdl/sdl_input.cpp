// SDL input back end: per-code key and button states with the latch of
// "pressed since the last query", the cursor in client coordinates of the
// game picture, cursor warps and the wheel.
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_hooks.h"
#include "platform/sdl/sdl_window.h"

namespace {
uint8_t g_ScanVk[SDL_NUM_SCANCODES];  // code a held physical key stands for, 0 while up
uint8_t g_Held[PLT_VK_COUNT];         // physical keys or buttons holding each code
bool g_Latch[PLT_VK_COUNT];
uint32_t g_ButtonMask;                // SDL buttons held (bit per SDL button number)
Uint32 g_WindowId;
bool g_Active = true;
PltClientView g_View{0, 0, 640, 480};
PltWheelAccum g_Wheel;

void Hold(int code) {
  if (code <= 0 || code >= PLT_VK_COUNT) return;
  if (g_Held[code] < 255) g_Held[code]++;
  g_Latch[code] = true;
}

void Unhold(int code) {
  if (code <= 0 || code >= PLT_VK_COUNT) return;
  if (g_Held[code] > 0) g_Held[code]--;
}

void KeyDown(SDL_Scancode sc, SDL_Keycode kc) {
  if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES || g_ScanVk[sc]) return;
  int code = sdlInput_VirtualKey(sc, kc);
  if (!code) return;
  g_ScanVk[sc] = (uint8_t)code;
  Hold(code);
}

void KeyUp(SDL_Scancode sc) {
  if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES || !g_ScanVk[sc]) return;
  Unhold(g_ScanVk[sc]);
  g_ScanVk[sc] = 0;
}

int ButtonCode(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return PLT_VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return PLT_VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return PLT_VK_MBUTTON;
    default: return 0;
  }
}

void ButtonDown(int sdlButton) {
  int code = ButtonCode(sdlButton);
  if (!code || (g_ButtonMask & SDL_BUTTON(sdlButton))) return;
  g_ButtonMask |= SDL_BUTTON(sdlButton);
  Hold(code);
}

void ButtonUp(int sdlButton) {
  int code = ButtonCode(sdlButton);
  if (!code || !(g_ButtonMask & SDL_BUTTON(sdlButton))) return;
  g_ButtonMask &= ~SDL_BUTTON(sdlButton);
  Unhold(code);
}

// The SDL window of the game window; without one, the window the last
// input event came from, or the one with the focus.
SDL_Window* GameWindow(PltWindow window) {
  SDL_Window* w = window ? sdlWindow_Handle(window) : nullptr;
  if (!w && g_WindowId) w = SDL_GetWindowFromID(g_WindowId);
  if (!w) w = SDL_GetKeyboardFocus();
  if (!w) w = SDL_GetMouseFocus();
  return w;
}

Uint32 EventWindowId(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
  }
}

// Brings the held keys and buttons in line with what SDL reports now, so
// that a key already held when the focus comes back reads as down.
void Resync() {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  if (keys) {
    for (int sc = 1; sc < count && sc < SDL_NUM_SCANCODES; sc++) {
      if (keys[sc] && !g_ScanVk[sc])
        KeyDown((SDL_Scancode)sc, SDL_GetKeyFromScancode((SDL_Scancode)sc));
      else if (!keys[sc] && g_ScanVk[sc])
        KeyUp((SDL_Scancode)sc);
    }
  }
  Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
  const int kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  for (int b : kButtons) {
    if (buttons & SDL_BUTTON(b))
      ButtonDown(b);
    else
      ButtonUp(b);
  }
}
}  // namespace

void sdlInput_OnEvent(const SDL_Event& e) {
  if (Uint32 id = EventWindowId(e)) g_WindowId = id;
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat) KeyDown(e.key.keysym.scancode, e.key.keysym.sym);
      break;
    case SDL_KEYUP:
      KeyUp(e.key.keysym.scancode);
      break;
    case SDL_MOUSEBUTTONDOWN:
      ButtonDown(e.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      ButtonUp(e.button.button);
      break;
    default:
      break;
  }
}

void sdlInput_OnFocus(bool active) {
  g_Active = active;
  if (active) Resync();
}

void sdlInput_SetClientView(const PltClientView& view) { g_View = view; }

PltClientView sdlInput_GetClientView() { return g_View; }

int sdlInput_WheelDelta(const SDL_Event& e) {
  if (e.type != SDL_MOUSEWHEEL) return 0;
  return PLT_WheelUnits(&g_Wheel, e.wheel.preciseY, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED);
}

unsigned PLT_QueryKey(int code) {
  if (code < 0 || code >= PLT_VK_COUNT) return 0;
  unsigned answer = (g_Held[code] ? PLT_KEY_DOWN_NOW : 0) | (g_Latch[code] ? PLT_KEY_PRESSED_SINCE : 0);
  g_Latch[code] = false;
  return answer;
}

void PLT_GetCursorClient(PltWindow window, int* x, int* y) {
  SDL_Window* w = GameWindow(window);
  int wx = -32768, wy = -32768;
  if (w) {
    if (SDL_GetMouseFocus() == w) {
      SDL_GetMouseState(&wx, &wy);
    } else {
      // Outside the window: the desktop position relative to the window,
      // so that the point falls outside the picture.
      int gx = 0, gy = 0, px = 0, py = 0;
      SDL_GetGlobalMouseState(&gx, &gy);
      SDL_GetWindowPosition(w, &px, &py);
      wx = gx - px;
      wy = gy - py;
    }
  }
  PLT_WindowToClient(g_View, wx, wy, x, y);
}

void PLT_WarpCursorClient(PltWindow window, int x, int y) {
  SDL_Window* w = GameWindow(window);
  if (!w) return;
  int wx = 0, wy = 0;
  PLT_ClientToWindow(g_View, x, y, &wx, &wy);
  SDL_WarpMouseInWindow(w, wx, wy);
}

int PLT_IsInputActive() { return g_Active ? 1 : 0; }
