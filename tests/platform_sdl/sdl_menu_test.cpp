// The SDL back end's menu bar on the dummy video driver: the window grows
// by the bar and the client picture lies below it; the bar's layout; the
// desktop opener started from an argument vector, not waited for, reaped.
#include <gtest/gtest.h>
#include <SDL.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "platform/plt_menu.h"
#include "platform/plt_place.h"
#include "platform/plt_shell.h"
#include "platform/plt_window.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_menu.h"
#include "platform/sdl/sdl_window.h"

namespace {

PltLResult Proc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

// A shown 640x480 window of a class of its own on the dummy driver.
void OpenShownWindow(const char* windowClass, PltWindow* out) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_NE(PLT_RegisterWindowClass(windowClass, Proc), 0);
  *out = PLT_CreateWindow(windowClass, "menu", 0, 0, 640, 480);
  ASSERT_NE(*out, nullptr);
  PLT_ShowWindow(*out);
}

TEST(SdlMenu, WindowGrowsByTheBarAndTheClientLiesBelowIt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_NE(PLT_RegisterWindowClass("sdlmenu", Proc), 0);
  PltWindow w = PLT_CreateWindow("sdlmenu", "menu", 0, 0, 640, 480);
  ASSERT_NE(w, nullptr);
  PltMenu bar = PLT_CreateMenu();
  PltMenu popup = PLT_CreatePopupMenu();
  PLT_AppendMenu(popup, PLT_MF_STRING, 40004, "full");
  PLT_AppendMenu(bar, PLT_MF_POPUP, (uintptr_t)popup, "screen");
  PLT_AppendMenu(bar, PLT_MF_STRING, 40006, "quit");
  PLT_SetMenu(w, bar);
  const int h = PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + PLT_GetSystemMetrics(PLT_SM_CYBORDER);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(sdlWindow_Handle(w), &ww, &wh);
  EXPECT_EQ(ww, 640);
  EXPECT_EQ(wh, 480 + h);
  int ox, oy, vw, vh;
  sdlWindow_GetView(w, &ox, &oy, &vw, &vh);
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, h);
  EXPECT_EQ(vw, 640);
  EXPECT_EQ(vh, 480);
  SDL_Rect r = sdlMenu_BarRect(w);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.w, 640);
  EXPECT_EQ(r.h, h);
  // The mouse maps through the same view: the bar's rows are above the client.
  PltClientView v = sdlInput_GetClientView();
  int cx, cy;
  PLT_WindowToClient(v, 10, 0, &cx, &cy);
  EXPECT_EQ(cy, -h);
  PLT_WindowToClient(v, 10, h, &cx, &cy);
  EXPECT_EQ(cy, 0);
  // Items sit side by side from the left, inside the bar.
  std::vector<SdlMenuSlot> slots = sdlMenu_BarLayout(bar, 640);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].x, 0);
  EXPECT_EQ(slots[1].x, slots[0].width);
  EXPECT_LE(slots[0].height, h);
  SdlMenuCanvas c;
  c.width = 640;
  sdlMenu_DrawBar(&c, bar, -1);
  EXPECT_EQ(c.height, h);
  EXPECT_EQ(c.pixels.size(), (size_t)640 * (size_t)h);
  // Taking the bar away gives the rows back.
  PLT_SetMenu(w, nullptr);
  SDL_GetWindowSize(sdlWindow_Handle(w), &ww, &wh);
  EXPECT_EQ(wh, 480);
  PLT_DestroyMenu(bar);
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(SdlShell, OpenerGetsOneArgumentIsNotWaitedForAndIsReaped) {
  char tmpl[] = "/tmp/sdlshell-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  // A stand-in opener that records its arguments once the test opens its
  // gate (or after 20 s): an opener that was waited for would never return.
  std::string opener = dir + "/xdg-open";
  {
    std::ofstream f(opener);
    f << "#!/bin/sh\nn=0\nwhile [ ! -e \"" << dir << "/gate\" ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done\n"
      << "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" << dir << "/args.tmp\"\n"
      << "mv \"" << dir << "/args.tmp\" \"" << dir << "/args\"\n";
  }
  chmod(opener.c_str(), 0755);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
  EXPECT_EQ(PLT_ShellOpen("https://example.org/a b;echo x"), 1);
  EXPECT_TRUE(ReadAll(dir + "/args").empty()) << "the opener is not waited for";
  std::ofstream(dir + "/gate").put('1');
  auto waitArgs = [&] {
    std::string got;
    for (uint32_t t0 = SDL_GetTicks(); (got = ReadAll(dir + "/args")).empty() && SDL_GetTicks() - t0 < 20000;)
      usleep(20000);
    return got;
  };
  std::string args = waitArgs();
  EXPECT_EQ(args, "[https://example.org/a b;echo x]\n");
  // The child is reaped: no child of ours is left to wait for.
  int left = 0;
  for (uint32_t t0 = SDL_GetTicks(); SDL_GetTicks() - t0 < 20000;) {
    errno = 0;
    left = waitpid(-1, nullptr, WNOHANG);
    if (left < 0 && errno == ECHILD) break;
    usleep(20000);
  }
  EXPECT_EQ(errno, ECHILD);
  // A file path of the game's form: "\" separates names.
  unlink((dir + "/args").c_str());
  EXPECT_EQ(PLT_ShellOpen("help\\none.html"), 1);
  args = waitArgs();
  EXPECT_EQ(args, "[help/none.html]\n");
  EXPECT_EQ(PLT_ShellOpen(""), 0);
  setenv("PATH", oldPath.c_str(), 1);
  std::string cmd = "rm -rf '" + dir + "'";
  EXPECT_EQ(system(cmd.c_str()), 0);
}

}  // namespace

namespace {

// The menu loop fed with events queued beforehand: a press on the bar,
// a move into the popup and a release over an item.
class SdlMenuLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenShownWindow("sdlmenuloop", &w_));
    PltMenu bar = PLT_CreateMenu();
    PltMenu popup = PLT_CreatePopupMenu();
    PLT_AppendMenu(popup, PLT_MF_STRING, 40004, "full");
    PLT_AppendMenu(popup, PLT_MF_GRAYED, 40005, "window");
    PLT_AppendMenu(bar, PLT_MF_POPUP, (uintptr_t)popup, "screen");
    PLT_AppendMenu(bar, PLT_MF_STRING, 40006, "quit");
    PLT_SetMenu(w_, bar);
    PltMessage m;
    while (PLT_PeekMessage(&m)) PLT_GetMessage(&m);
    bar_ = PLT_MenuBarHeight(w_);
    // Popup items: frame, then rows of the item height, in client units.
    std::vector<SdlMenuSlot> slots = sdlMenu_PopupLayout(popup, nullptr, nullptr);
    item0_ = bar_ + slots[0].y + slots[0].height / 2;
    item1_ = bar_ + slots[1].y + slots[1].height / 2;
    quitX_ = sdlMenu_BarLayout(bar, 640)[1].x + 2;
  }
  void Push(Uint32 type, int x, int y) {
    SDL_Event e = {};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(sdlWindow_Handle(w_));
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(sdlWindow_Handle(w_));
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // The commands posted once the queue is taken in.
  std::vector<PltWParam> Commands() {
    std::vector<PltWParam> ids;
    PltMessage m;
    while (PLT_PeekMessage(&m)) {
      PLT_GetMessage(&m);
      if (m.message == PLT_WM_COMMAND) ids.push_back(m.wParam);
    }
    return ids;
  }
  PltWindow w_ = nullptr;
  int bar_ = 0, item0_ = 0, item1_ = 0, quitX_ = 0;
};

TEST_F(SdlMenuLoop, ReleaseOverAnItemDeliversItsCommandAndTheClickGoesNoFurther) {
  PLT_QueryKey(PLT_VK_LBUTTON);
  Push(SDL_MOUSEBUTTONDOWN, 10, bar_ / 2);
  Push(SDL_MOUSEMOTION, 20, item0_);
  Push(SDL_MOUSEBUTTONUP, 20, item0_);
  EXPECT_EQ(Commands(), std::vector<PltWParam>{40004});
  EXPECT_EQ(PLT_QueryKey(PLT_VK_LBUTTON), 0u) << "the game never saw the button";
}

TEST_F(SdlMenuLoop, GrayedItemsAndClicksOutsideDeliverNothing) {
  Push(SDL_MOUSEBUTTONDOWN, 10, bar_ / 2);
  Push(SDL_MOUSEBUTTONUP, 20, item1_);    // grayed: the menu stays
  Push(SDL_MOUSEBUTTONDOWN, 600, 400);  // outside: the menu closes
  Push(SDL_MOUSEBUTTONUP, 600, 400);
  EXPECT_TRUE(Commands().empty());
  // A command on the bar itself is chosen by the press.
  Push(SDL_MOUSEBUTTONDOWN, quitX_, bar_ / 2);
  EXPECT_EQ(Commands(), std::vector<PltWParam>{40006});
}

// SIGTERM while a popup is open closes the menu at once and stays pending
// for the main loop, which quits on it as it does without a popup.
TEST_F(SdlMenuLoop, QuitSignalClosesAnOpenPopupAndIsLeftForTheMainLoop) {
  PLT_InstallTerminateHandler();
  EXPECT_EQ(PLT_TakeTerminateRequest(), 0);
  Push(SDL_MOUSEBUTTONDOWN, 10, bar_ / 2);
  std::atomic<bool> back{false};
  std::atomic<bool> rescued{false};
  std::thread other([&] {
    // Once the menu loop has taken the press (the queue is empty), the signal.
    for (int i = 0; i < 1000 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; ++i)
      usleep(2000);
    kill(getpid(), SIGTERM);
    // A menu that does not notice is closed with Escape after 5 s (twice:
    // the popup, then the bar), so the failure shows rather than hangs.
    for (int i = 0; i < 500 && !back; ++i) usleep(10000);
    if (!back) {
      rescued = true;
      SDL_Event e = {};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_ESCAPE;
      SDL_PushEvent(&e);
      SDL_PushEvent(&e);
    }
  });
  uint32_t start = SDL_GetTicks();
  std::vector<PltWParam> ids = Commands();
  uint32_t took = SDL_GetTicks() - start;
  back = true;
  other.join();
  EXPECT_FALSE(rescued) << "the menu stayed open after SIGTERM";
  EXPECT_LT(took, 1000u);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(PLT_TakeTerminateRequest(), 1);
}

}  // namespace

namespace {

// The menu from the keyboard: keys queued beforehand, then what the menu
// posted and what it shows once it has taken them all (the probe closes a
// menu still open at that point).
//
//   &Screen: &Full, &Window (grayed), ---, &Effects (&Quality, S&peed), &About
//   &Quit (a command on the bar)
//   &Help: &Contents, H&ome
class SdlMenuKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenShownWindow("sdlmenukeys", &w_));
    PltMenu bar = PLT_CreateMenu();
    PltMenu screen = PLT_CreatePopupMenu();
    PltMenu effects = PLT_CreatePopupMenu();
    PltMenu help = PLT_CreatePopupMenu();
    PLT_AppendMenu(effects, PLT_MF_STRING, 40007, "&Quality");
    PLT_AppendMenu(effects, PLT_MF_STRING, 40008, "S&peed");
    PLT_AppendMenu(screen, PLT_MF_STRING, 40004, "&Full");
    PLT_AppendMenu(screen, PLT_MF_GRAYED, 40005, "&Window");
    PLT_AppendMenu(screen, PLT_MF_SEPARATOR, 0, nullptr);
    PLT_AppendMenu(screen, PLT_MF_POPUP, (uintptr_t)effects, "&Effects");
    PLT_AppendMenu(screen, PLT_MF_STRING, 40035, "&About");
    PLT_AppendMenu(help, PLT_MF_STRING, 40037, "&Contents");
    PLT_AppendMenu(help, PLT_MF_STRING, 40036, "H&ome");
    PLT_AppendMenu(bar, PLT_MF_POPUP, (uintptr_t)screen, "&Screen");
    PLT_AppendMenu(bar, PLT_MF_STRING, 40006, "&Quit");
    PLT_AppendMenu(bar, PLT_MF_POPUP, (uintptr_t)help, "&Help");
    PLT_SetMenu(w_, bar);
    Drain();
    for (int vk = 0; vk < PLT_VK_COUNT; ++vk) PLT_QueryKey(vk);
    sdlMenu_SetProbe(&SdlMenuKeys::Probe, this);
  }
  void TearDown() override { sdlMenu_SetProbe(nullptr, nullptr); }

  static bool Probe(const SdlMenuState& st, void* self) {
    static_cast<SdlMenuKeys*>(self)->seen_ = st;
    return true;
  }
  void Key(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(sdlWindow_Handle(w_));
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  // Words: a key's name ("F10", "Down", "Return", "Space", "Escape",
  // "Left", "Right", "Up", "F4" or a letter) is pressed and released;
  // "Alt+x" is x with Alt held; "Alt" is a tap of Alt alone; "Alt-down"
  // and "Alt-up" are its halves.
  void Type(const std::vector<std::string>& words) {
    static const std::pair<const char*, SDL_Keycode> kNames[] = {
        {"F10", SDLK_F10}, {"F4", SDLK_F4}, {"Down", SDLK_DOWN}, {"Up", SDLK_UP}, {"Left", SDLK_LEFT},
        {"Right", SDLK_RIGHT}, {"Return", SDLK_RETURN}, {"Space", SDLK_SPACE}, {"Escape", SDLK_ESCAPE}};
    for (const std::string& word : words) {
      if (word == "Alt" || word == "Alt-down") Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
      if (word == "Alt" || word == "Alt-up") Key(SDL_KEYUP, SDLK_LALT, 0);
      if (word == "Alt" || word == "Alt-down" || word == "Alt-up") continue;
      bool alt = word.rfind("Alt+", 0) == 0;
      std::string name = alt ? word.substr(4) : word;
      SDL_Keycode sym = name.size() == 1 ? (SDL_Keycode)name[0] : SDLK_UNKNOWN;
      for (const auto& n : kNames)
        if (name == n.first) sym = n.second;
      ASSERT_NE(sym, SDLK_UNKNOWN) << word;
      if (alt) Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
      Key(SDL_KEYDOWN, sym, alt ? KMOD_LALT : 0);
      Key(SDL_KEYUP, sym, alt ? KMOD_LALT : 0);
      if (alt) Key(SDL_KEYUP, SDLK_LALT, 0);
    }
  }
  // Takes the queue in; the commands posted and the keys the window got.
  void Drain() {
    commands_.clear();
    keys_.clear();
    PltMessage m;
    while (PLT_PeekMessage(&m)) {
      PLT_GetMessage(&m);
      if (m.message == PLT_WM_COMMAND) commands_.push_back(m.wParam);
      if (m.message == PLT_WM_KEYDOWN) keys_.push_back(m.wParam);
    }
  }
  PltWindow w_ = nullptr;
  SdlMenuState seen_ = {false, -1, 0, -1};
  std::vector<PltWParam> commands_, keys_;
};

struct KeyCase {
  std::vector<std::string> keys;
  unsigned command;  // 0: none posted
  bool open;         // the menu was still up after the last key
  int barHot, depth, hot;
};

TEST_F(SdlMenuKeys, KeySequencesPostTheirCommandAndLeaveTheRightItemHot) {
  const KeyCase cases[] = {
      // Activating the bar: F10 or a tap of Alt, the first item hot.
      {{"F10"}, 0, true, 0, 0, -1},
      {{"Alt"}, 0, true, 0, 0, -1},
      {{"Alt-down", "x", "Alt-up"}, 0, false, 0, 0, 0},  // Alt used with a key is no tap
      {{"F10", "F10"}, 0, false, 0, 0, 0},
      {{"F10", "Alt"}, 0, false, 0, 0, 0},
      // Along the bar, wrapping, and into a popup.
      {{"F10", "Right"}, 0, true, 1, 0, -1},
      {{"F10", "Left"}, 0, true, 2, 0, -1},
      {{"F10", "Down"}, 0, true, 0, 1, 0},
      {{"F10", "Return"}, 0, true, 0, 1, 0},
      {{"F10", "Right", "Return"}, 40006, false, 0, 0, 0},
      // Up and Down skip the grayed item and the separator, and wrap.
      {{"F10", "Down", "Down"}, 0, true, 0, 1, 3},
      {{"F10", "Down", "Down", "Down"}, 0, true, 0, 1, 4},
      {{"F10", "Down", "Down", "Down", "Down"}, 0, true, 0, 1, 0},
      {{"F10", "Down", "Up"}, 0, true, 0, 1, 4},
      // Choosing.
      {{"F10", "Down", "Return"}, 40004, false, 0, 0, 0},
      {{"F10", "Down", "Space"}, 40004, false, 0, 0, 0},
      {{"F10", "Down", "Up", "Return"}, 40035, false, 0, 0, 0},
      // Escape closes the popup, then leaves the bar.
      {{"F10", "Down", "Escape"}, 0, true, 0, 0, -1},
      {{"F10", "Down", "Escape", "Escape"}, 0, false, 0, 0, 0},
      {{"F10", "Escape"}, 0, false, 0, 0, 0},
      // With a popup open Left and Right open the neighbour's popup; a
      // command on the bar is passed over with popups still shown.
      {{"F10", "Down", "Left"}, 0, true, 2, 1, 0},
      {{"F10", "Down", "Right"}, 0, true, 1, 0, -1},
      {{"F10", "Down", "Right", "Right"}, 0, true, 2, 1, 0},
      {{"F10", "Down", "Escape", "Right"}, 0, true, 1, 0, -1},
      {{"F10", "Down", "Left", "Down", "Return"}, 40036, false, 0, 0, 0},
      // A nested popup: Right or Return opens it, Left or Escape closes it.
      {{"F10", "Down", "Down", "Right"}, 0, true, 0, 2, 0},
      {{"F10", "Down", "Down", "Return", "Down"}, 0, true, 0, 2, 1},
      {{"F10", "Down", "Down", "Right", "Left"}, 0, true, 0, 1, 3},
      {{"F10", "Down", "Down", "Right", "Escape"}, 0, true, 0, 1, 3},
      {{"F10", "Down", "Down", "Right", "Down", "Return"}, 40008, false, 0, 0, 0},
      // Keys of items: Alt with a bar item's key, a popup item's key.
      {{"Alt+s"}, 0, true, 0, 1, 0},
      {{"Alt+h"}, 0, true, 2, 1, 0},
      {{"Alt+q"}, 40006, false, 0, 0, 0},
      {{"Alt+h", "o"}, 40036, false, 0, 0, 0},
      {{"Alt+s", "a"}, 40035, false, 0, 0, 0},
      {{"Alt+s", "w"}, 0, true, 0, 1, 0},  // grayed: nothing happens
      {{"Alt+s", "e"}, 0, true, 0, 2, 0},
      {{"Alt+s", "e", "p"}, 40008, false, 0, 0, 0},
      {{"Alt+s", "Alt+h"}, 0, true, 2, 1, 0},
      {{"F10", "h", "c"}, 40037, false, 0, 0, 0},
      {{"Alt+x"}, 0, false, 0, 0, 0},  // no item has that key
  };
  for (const KeyCase& c : cases) {
    std::string name;
    for (const std::string& k : c.keys) name += k + " ";
    SCOPED_TRACE(name);
    seen_ = SdlMenuState{false, -1, 0, -1};
    Type(c.keys);
    Drain();
    if (c.command) {
      EXPECT_EQ(commands_, std::vector<PltWParam>{c.command});
    } else {
      EXPECT_TRUE(commands_.empty());
    }
    EXPECT_EQ(seen_.running, c.open);
    if (c.open) {
      EXPECT_EQ(seen_.barHot, c.barHot);
      EXPECT_EQ(seen_.depth, c.depth);
      EXPECT_EQ(seen_.hot, c.hot);
    }
  }
}

TEST_F(SdlMenuKeys, TheGameSeesNoKeyTheMenuTook) {
  Type({"F10", "Down", "Down", "Right", "Down", "Return"});
  Drain();
  EXPECT_EQ(commands_, std::vector<PltWParam>{40008});
  EXPECT_TRUE(keys_.empty());
  for (int vk : std::vector<int>{0x79, PLT_VK_DOWN, PLT_VK_RIGHT, PLT_VK_RETURN})
    EXPECT_EQ(PLT_QueryKey(vk), 0u) << vk;
  // Alt with an item's key: the game saw Alt go down and up, never the key.
  Type({"Alt+h", "c"});
  Drain();
  EXPECT_EQ(commands_, std::vector<PltWParam>{40037});
  EXPECT_EQ(PLT_QueryKey('H'), 0u);
  EXPECT_EQ(PLT_QueryKey('C'), 0u);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_MENU) & PLT_KEY_DOWN_NOW, 0u) << "Alt is not left held";
  EXPECT_TRUE(keys_ == std::vector<PltWParam>{PLT_VK_MENU}) << keys_.size();
  // A tap of Alt: the game sees it, and it is not left held when the menu runs.
  Type({"Alt"});
  Drain();
  EXPECT_TRUE(seen_.running);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_MENU), (unsigned)PLT_KEY_PRESSED_SINCE);
}

TEST_F(SdlMenuKeys, TheGameGetsEveryKeyWhileTheBarIsNotActive) {
  Type({"Down", "Return", "Space", "Escape", "x", "Alt+x", "Alt+F4"});
  Drain();
  EXPECT_FALSE(seen_.running) << "the menu never ran";
  EXPECT_TRUE(commands_.empty());
  for (int vk : std::vector<int>{PLT_VK_DOWN, PLT_VK_RETURN, PLT_VK_SPACE, PLT_VK_ESCAPE, 'X', PLT_VK_MENU})
    EXPECT_EQ(PLT_QueryKey(vk), (unsigned)PLT_KEY_PRESSED_SINCE) << vk;
  std::vector<PltWParam> want = {PLT_VK_DOWN, PLT_VK_RETURN, PLT_VK_SPACE, PLT_VK_ESCAPE, 'X', PLT_VK_MENU, 'X',
                                 PLT_VK_MENU};
  EXPECT_EQ(keys_, want);
  // Alt+F4 still closes the window rather than opening the menu.
  PltMessage m;
  Type({"Alt+F4"});
  bool closed = false;
  while (PLT_PeekMessage(&m)) {
    PLT_GetMessage(&m);
    closed = closed || m.message == PLT_WM_CLOSE;
  }
  EXPECT_TRUE(closed);
  // Without a bar every key, F10 and a tap of Alt too, is the game's.
  PltMenu bar = PLT_GetMenu(w_);
  PLT_SetMenu(w_, nullptr);
  Type({"F10", "Alt"});
  Drain();
  EXPECT_FALSE(seen_.running);
  EXPECT_EQ(keys_, (std::vector<PltWParam>{0x79, PLT_VK_MENU}));
  PLT_DestroyMenu(bar);
}

}  // namespace
