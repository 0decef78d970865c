// SDL back end of windows and messages: one SDL window per game window,
// the event pump that turns SDL events into window messages, the wait of
// the main loop and the millisecond clock.
#include "platform/common/plt_host.h"
#include "platform/plt_clock.h"
#include "platform/plt_menu.h"
#include "platform/plt_place.h"
#include "platform/plt_text.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_hooks.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_menu.h"
#include "platform/sdl/sdl_window.h"
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Connects the shared message loop to SDL: events are pumped, offered to the menu and the input
// side, then posted as messages to the main window. PLT_RegisterWindowClass has to come first, as
// it starts the video and installs the pump, wait, wake and clock functions; PLT_CreateWindow
// returns null without it. Changes of size or mode recompute where the picture lies and hand that
// to the input side, so that mouse positions still map to client pixels. They also set the
// window's stale flag, which makes the next present draw even an unchanged picture.
static Uint32 s_WakeEvent = (Uint32)-1;
static bool s_VideoUp = false;
// Drivers without host events (dummy, offscreen) cannot wait in SDL
// without polling every millisecond; the loop waits on a condition there.
static bool s_NoHostEvents = false;
// Guards s_Woken; the condition is used for waiting only when s_NoHostEvents is set.
static std::mutex s_WakeLock;
static std::condition_variable s_WakeCond;
static bool s_Woken = false;

// The count wraps to 0 after about 49.7 days, so compare two readings by unsigned subtraction, not
// by size.
extern "C" uint32_t PLT_GetTicks(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

static uint32_t sdl_Ticks() { return PLT_GetTicks(); }

// The ranges rely on SDL numbering these keys consecutively: SDLK_c gives 0x41 + 2 = 0x43. Keypad
// 0 follows keypad 9 in SDL, so it needs its own case. A key without an entry gives 0, and no
// message is posted for it.
static int sdl_VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 0x41 + (int)(k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return 0x30 + (int)(k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 0x70 + (int)(k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + (int)(k - SDLK_KP_1);
  switch (k) {
    case SDLK_KP_0: return 0x60;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_DELETE: return 0x2E;
    default: return 0;
  }
}

static void sdl_UpdateView(PltWindow window);

// Only the main window is served. An id of 0 stands for it without a check, which display events
// use; an event with the id of another SDL window gives null and is dropped by the callers.
static PltWindowRec* sdl_WindowOf(Uint32 windowId) {
  PltWindowRec* w = plt_MainWindow();
  if (!w || !w->host) return nullptr;
  SdlWindow* sw = static_cast<SdlWindow*>(w->host);
  if (windowId != 0 && SDL_GetWindowID(sw->window) != windowId) return nullptr;
  return w;
}

static PltLParam sdl_DisplayLParam(int* bpp) {
  int w = 0, h = 0;
  *bpp = PLT_GetDesktopMode(&w, &h);
  return PLT_MakeLParam(w, h);
}

static void sdl_Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      PltWindowRec* w = sdl_WindowOf(e.window.windowID);
      if (!w) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: PLT_PostMessage(w, PLT_WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
          // A button held as the focus comes means the window was clicked.
          bool click = (SDL_GetGlobalMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK |
                                                                     SDL_BUTTON_MMASK)) != 0;
          sdlInput_OnFocus(true);
          PLT_PostMessage(w, PLT_WM_ACTIVATE, click ? PLT_WA_CLICKACTIVE : PLT_WA_ACTIVE, 0);
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
          sdlInput_OnFocus(false);
          PLT_PostMessage(w, PLT_WM_ACTIVATE, PLT_WA_INACTIVE, 0);
          break;
        case SDL_WINDOWEVENT_SHOWN:  // a present before the window was mapped is lost
        case SDL_WINDOWEVENT_EXPOSED:
          static_cast<SdlWindow*>(w->host)->stale = true;
          PLT_PostMessage(w, PLT_WM_PAINT, 0, 0);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The picture itself has not changed, so without this flag PLT_DefaultBlit could return
          // before drawing it at the new size.
          static_cast<SdlWindow*>(w->host)->stale = true;
          sdl_UpdateView(w);
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
          int bpp;
          PltLParam lp = sdl_DisplayLParam(&bpp);
          PLT_PostMessage(w, PLT_WM_DISPLAYCHANGE, (PltWParam)bpp, lp);
          break;
        }
        default: break;
      }
      break;
    }
    case SDL_DISPLAYEVENT: {
      PltWindowRec* w = sdl_WindowOf(0);
      if (!w) return;
      int bpp;
      PltLParam lp = sdl_DisplayLParam(&bpp);
      PLT_PostMessage(w, PLT_WM_DISPLAYCHANGE, (PltWParam)bpp, lp);
      break;
    }
    case SDL_KEYDOWN: {
      PltWindowRec* w = sdl_WindowOf(e.key.windowID);
      int vk = sdl_VirtualKey(e.key.keysym.sym);
      // Alt+F4 closes the window, as its close button does.
      if (w && e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) {
        // Leaving here keeps the F4 press from also being posted as a key message.
        PLT_PostMessage(w, PLT_WM_CLOSE, 0, 0);
        break;
      }
      // SDL's key repeats are not filtered out, so a held key posts this message again and again.
      if (w && vk) PLT_PostMessage(w, PLT_WM_KEYDOWN, (PltWParam)vk, 0);
      break;
    }
    case SDL_MOUSEMOTION: {
      PltWindowRec* w = sdl_WindowOf(e.motion.windowID);
      if (!w) return;
      int cx, cy;
      PLT_WindowToClient(sdlInput_GetClientView(), e.motion.x, e.motion.y, &cx, &cy);
      // Moves over the menu bar, the letterbox or the frame are not the
      // client's.
      if (cx < 0 || cy < 0 || cx >= w->clientWidth || cy >= w->clientHeight) break;
      PLT_PostMessage(w, PLT_WM_MOUSEMOVE, 0, PLT_MakeLParam(cx, cy));
      break;
    }
    case SDL_MOUSEWHEEL: {
      PltWindowRec* w = sdl_WindowOf(e.wheel.windowID);
      int units = sdlInput_WheelDelta(e);
      // The signed amount travels in the high word: -120 becomes 0xFF88 and the parameter
      // 0xFF880000.
      if (w && units != 0) PLT_PostMessage(w, PLT_WM_MOUSEWHEEL, (PltWParam)((uint32_t)(uint16_t)units << 16), 0);
      break;
    }
    default: break;
  }
}

static void sdl_Pump() {
  if (!s_VideoUp) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A wake event has done its work once the wait has returned; it carries no data.
    if (e.type == s_WakeEvent) continue;
    // The menu comes first: an event it takes reaches neither the input side nor the window.
    if (sdlMenu_OnEvent(e)) continue;
    sdlInput_OnEvent(e);
    sdl_Translate(e);
  }
}

// Returns at the timeout or earlier, without telling which. Timeouts above 0x7FFFFFFF are capped,
// because 0xFFFFFFFF would turn into -1, which SDL takes as waiting without end.
static void sdl_Wait(uint32_t timeoutMs) {
  if (!s_VideoUp) {
    SDL_Delay(timeoutMs);
    return;
  }
  if (s_NoHostEvents) {
    std::unique_lock<std::mutex> g(s_WakeLock);
    // The flag is tested before sleeping, so a wake that came just before this call ends the wait
    // at once instead of being lost. It is cleared under the same lock.
    s_WakeCond.wait_for(g, std::chrono::milliseconds(timeoutMs), [] { return s_Woken; });
    s_Woken = false;
    return;
  }
  // The event stays queued; the pump takes it.
  SDL_WaitEventTimeout(nullptr, (int)(timeoutMs > 0x7FFFFFFF ? 0x7FFFFFFF : timeoutMs));
}

// Serves both kinds of wait: the flag and condition for drivers without host events, the pushed
// event for SDL's own wait.
static void sdl_Wake() {
  {
    std::lock_guard<std::mutex> g(s_WakeLock);
    s_Woken = true;
  }
  s_WakeCond.notify_all();
  // The value -1 means that no event type was registered, and is also what SDL_RegisterEvents
  // returns when it has none left.
  if (!s_VideoUp || s_WakeEvent == (Uint32)-1) return;
  SDL_Event e = {};
  e.type = s_WakeEvent;
  SDL_PushEvent(&e);
}

// Does nothing once the video is up, so PLT_GetDesktopMode may call it as well; after a failure
// the next call tries again.
static bool sdl_StartVideo() {
  if (s_VideoUp) return true;
  // Set before SDL starts, as it installs its handlers then. Otherwise SIGINT and SIGTERM would
  // become SDL quit events, which sdl_Translate ignores.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "video start-up failed: %s\n", SDL_GetError());
    return false;
  }
  const char* chosen = SDL_GetCurrentVideoDriver();
  const char* asked = getenv("SDL_VIDEODRIVER");
  if (chosen && strcmp(chosen, "offscreen") == 0 && !(asked && *asked)) {
    // SDL falls back to an invisible window when there is no display; a
    // player would see nothing at all, so start-up fails instead.
    fprintf(stderr, "no display found: set DISPLAY or WAYLAND_DISPLAY (SDL_VIDEODRIVER=dummy runs without one)\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  s_WakeEvent = SDL_RegisterEvents(1);
  const char* driver = SDL_GetCurrentVideoDriver();
  s_NoHostEvents = driver && (strcmp(driver, "dummy") == 0 || strcmp(driver, "offscreen") == 0);
  atexit(SDL_Quit);
  s_VideoUp = true;
  return true;
}

int PLT_RegisterWindowClass(const char* className, PltWindowProc proc) {
  if (!sdl_StartVideo()) return 0;
  plt_SetHost(PltHost{sdl_Pump, sdl_Wait, sdl_Wake, sdl_Ticks});
  return plt_RegisterClass(className, proc);
}

PltWindow PLT_CreateWindow(const char* className, const char* caption, int x, int y, int clientWidth,
                           int clientHeight) {
  // The window stays hidden until PLT_ShowWindow.
  if (!s_VideoUp) return nullptr;
  PltWindowRec* rec = plt_NewWindow(className, caption, x, y, clientWidth, clientHeight);
  if (!rec) return nullptr;
  std::string title = PLT_Utf8FromCp932(rec->caption.c_str());
  SDL_Window* win = SDL_CreateWindow(title.c_str(), x, y, clientWidth, clientHeight, SDL_WINDOW_HIDDEN);
  if (!win) {
    fprintf(stderr, "window creation failed: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* ren = SDL_CreateRenderer(win, -1, 0);
  // Without an accelerated renderer the software one is tried.
  if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* tex = nullptr;
  if (ren) {
    // SDL reads this hint when a texture is created, so it must come before the next call.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Four bytes per pixel with blue lowest, the layout sdl_Upload writes.
    tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, clientWidth, clientHeight);
  }
  // The window is still returned; PLT_DefaultBlit then gives 0 for it.
  if (!ren || !tex) fprintf(stderr, "renderer start-up failed: %s\n", SDL_GetError());
  SdlWindow* sw = new SdlWindow{win, ren, tex, {}, true};
  // Three bytes per client pixel, 921600 for 640x480; sdl_Remember compares each new picture with
  // this copy.
  sw->shown.assign((size_t)clientWidth * (size_t)clientHeight * 3, 0);
  // The host must be set before the announcement, since sdlWindow_Handle gives null without it.
  rec->host = sw;
  plt_AnnounceWindow(rec);
  return rec;
}

void PLT_ShowWindow(PltWindow window) {
  SDL_Window* w = sdlWindow_Handle(window);
  if (!w) return;
  SDL_ShowWindow(w);
  SDL_RaiseWindow(w);
  // An X server may apply the size given while hidden (the menu bar's
  // rows) only after mapping, dropping what was drawn before: presents of
  // the first half second always draw. Drivers without a screen need not.
  if (!s_NoHostEvents) static_cast<SdlWindow*>(window->host)->freshUntil = SDL_GetTicks() + 500;
  // SDL turns text input on by itself on desktops; only key events are used here.
  SDL_StopTextInput();
}

SDL_Window* sdlWindow_Handle(PltWindow window) {
  if (!window || !window->host) return nullptr;
  return static_cast<SdlWindow*>(window->host)->window;
}

void sdlWindow_GetView(PltWindow window, int* originX, int* originY, int* width, int* height) {
  int ox = 0, oy = 0, vw = window ? window->clientWidth : 0, vh = window ? window->clientHeight : 0;
  sdlWindow_GetScreenArea(window, &ox, &oy, &vw, &vh);
  // In the emulated 640x480 mode the client picture lies where the
  // window's placement puts it on that screen, at the screen's scale.
  int sw = 0, sh = 0;
  if (window && window->fullscreen && sdlDisplay_Emulated(&sw, &sh) && sw > 0 && sh > 0) {
    int cx = window->x + PLT_ClientOffsetX(), cy = window->y + PLT_ClientOffsetY();
    // Both sizes are worked out before vw and vh are overwritten, because the origin below still
    // needs the screen's size. With a 1440 wide area at 240 and a 640 wide screen, a client x of
    // 100 lands at 240 + 100 * 1440 / 640 = 465.
    int scaledW = (int)((int64_t)vw * window->clientWidth / sw);
    int scaledH = (int)((int64_t)vh * window->clientHeight / sh);
    ox += (int)((int64_t)cx * vw / sw);
    oy += (int)((int64_t)cy * vh / sh);
    vw = scaledW;
    vh = scaledH;
  }
  if (originX) *originX = ox;
  if (originY) *originY = oy;
  if (width) *width = vw;
  if (height) *height = vh;
}

void sdlWindow_GetScreenArea(PltWindow window, int* originX, int* originY, int* width, int* height) {
  int ox = 0, oy = 0, vw = window ? window->clientWidth : 0, vh = window ? window->clientHeight : 0;
  SDL_Window* w = sdlWindow_Handle(window);
  // In a window the menu bar lies above the client area.
  if (window && !window->fullscreen) oy = PLT_MenuBarHeight(window);
  if (w && window->fullscreen) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    // A size of zero would divide by zero below; the unscaled client size is kept then.
    if (ww > 0 && wh > 0 && window->clientWidth > 0 && window->clientHeight > 0) {
      // Largest size of the picture's shape that fits, centred.
      if ((int64_t)ww * window->clientHeight <= (int64_t)wh * window->clientWidth) {
        vw = ww;
        vh = (int)((int64_t)ww * window->clientHeight / window->clientWidth);
      } else {
        // A 1920x1080 window with a 640x480 client comes here, as 1920 * 480 exceeds 1080 * 640:
        // the height is 1080, the width 1440, and 240 columns stay free on each side.
        vh = wh;
        vw = (int)((int64_t)wh * window->clientWidth / window->clientHeight);
      }
      ox = (ww - vw) / 2;
      oy = (wh - vh) / 2;
    }
  }
  if (originX) *originX = ox;
  if (originY) *originY = oy;
  if (width) *width = vw;
  if (height) *height = vh;
}

// Tells the input side where the picture lies now.
static void sdl_UpdateView(PltWindow window) {
  PltClientView v;
  sdlWindow_GetView(window, &v.originX, &v.originY, &v.width, &v.height);
  sdlInput_SetClientView(v);
}

// Gives 0 and a size of 0x0 when the video cannot start or SDL reports no mode.
int PLT_GetDesktopMode(int* width, int* height) {
  int w = 0, h = 0, bpp = 0;
  if (sdlDisplay_Emulated(&w, &h)) {
    // The emulated 640x480 mode at the desktop's depth.
    bpp = sdlDisplay_RealDesktop().bitsPerPixel;
    if (width) *width = w;
    if (height) *height = h;
    return bpp;
  }
  if (sdl_StartVideo()) {
    SDL_DisplayMode mode;
    int display = 0;
    PltWindowRec* main = plt_MainWindow();
    if (SDL_Window* sw = sdlWindow_Handle(main)) display = SDL_GetWindowDisplayIndex(sw);
    // SDL returns a negative index on failure; the first display is used then.
    if (display < 0) display = 0;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
      w = mode.w;
      h = mode.h;
      // Counted in whole bytes, so a format with 24 colour bits stored in four bytes gives 32.
      bpp = (int)SDL_BYTESPERPIXEL(mode.format) * 8;
      if (bpp == 0) bpp = 32;
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  return bpp;
}

// Returns 0 on success and -1 on failure, unlike the functions here that return 1 for success.
int PLT_SetFullscreen(PltWindow window, int on) {
  SDL_Window* w = sdlWindow_Handle(window);
  if (!w) return -1;
  if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return -1;
  // Set only after SDL has agreed, and before sdl_UpdateView, whose result depends on it.
  window->fullscreen = on ? 1 : 0;
  static_cast<SdlWindow*>(window->host)->stale = true;
  if (!on) SDL_SetWindowSize(w, window->clientWidth, window->clientHeight + PLT_MenuBarHeight(window));
  sdl_UpdateView(window);
  return 0;
}
