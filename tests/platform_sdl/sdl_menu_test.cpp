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
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_NE(PLT_RegisterWindowClass("sdlmenuloop", Proc), 0);
    w_ = PLT_CreateWindow("sdlmenuloop", "menu", 0, 0, 640, 480);
    ASSERT_NE(w_, nullptr);
    PLT_ShowWindow(w_);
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
    // A menu that does not notice is closed with Escape after 5 s, so the
    // failure shows rather than hangs.
    for (int i = 0; i < 500 && !back; ++i) usleep(10000);
    if (!back) {
      rescued = true;
      SDL_Event e = {};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_ESCAPE;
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
