// The SDL back end's emulated 640x480 mode on the dummy video driver: the
// mode list, the current and registry modes while emulated, refused modes,
// the desktop-sized window and its return (the dummy driver has no borders
// to take away), and where the client
// picture and the mouse lie for a placement of the window.
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include "platform/common/plt_host.h"
#include "platform/plt_display.h"
#include "platform/plt_place.h"
#include "platform/plt_window.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

namespace {

PltLResult Proc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_NE(PLT_RegisterWindowClass("sdldisplay", Proc), 0);
    window_ = PLT_CreateWindow("sdldisplay", "display", 0, 0, 640, 480);
    ASSERT_NE(window_, nullptr);
    PLT_ShowWindow(window_);
    real_.bitsPerPixel = PLT_GetDesktopMode(&real_.width, &real_.height);
    ASSERT_GT(real_.width, 640);
  }
  PltDevMode Mode(int w, int h, int bpp) {
    PltDevMode m = {};
    m.size = 148;
    m.fields = PLT_DM_PELSWIDTH | PLT_DM_PELSHEIGHT | (bpp ? (uint32_t)PLT_DM_BITSPERPEL : 0u);
    m.pelsWidth = (uint32_t)w;
    m.pelsHeight = (uint32_t)h;
    m.bitsPerPel = (uint32_t)bpp;
    return m;
  }
  PltWindow window_ = nullptr;
  PltDisplayMode real_ = {};
};

TEST_F(SdlDisplayTest, EmulatedModeReadsAs640x480WhileTheRegistryModeIsTheDesktop) {
  PltDisplayMode m;
  ASSERT_EQ(PLT_EnumDisplayMode(0, &m), 1);
  EXPECT_EQ(m.width, real_.width);
  ASSERT_EQ(PLT_EnumDisplayMode(1, &m), 1);
  EXPECT_EQ(m.width, 640);
  EXPECT_EQ(m.bitsPerPixel, 24);
  ASSERT_EQ(PLT_EnumDisplayMode(2, &m), 1);
  EXPECT_EQ(m.bitsPerPixel, 32);
  EXPECT_EQ(PLT_EnumDisplayMode(3, &m), 0);

  PltDevMode want = Mode(640, 480, 24);
  ASSERT_EQ(PLT_ChangeDisplaySettings(&want, PLT_CDS_FULLSCREEN), PLT_DISP_CHANGE_SUCCESSFUL);
  int w = 0, h = 0;
  EXPECT_EQ(PLT_GetDesktopMode(&w, &h), real_.bitsPerPixel);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(PLT_GetSystemMetrics(PLT_SM_CXSCREEN), 640);
  ASSERT_EQ(PLT_EnumDisplayMode(PLT_ENUM_CURRENT_SETTINGS, &m), 1);
  EXPECT_EQ(m.width, 640);
  ASSERT_EQ(PLT_EnumDisplayMode(PLT_ENUM_REGISTRY_SETTINGS, &m), 1);
  EXPECT_EQ(m.width, real_.width);
  EXPECT_EQ(m.height, real_.height);
  SDL_Window* sw = sdlWindow_Handle(window_);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(sw, &ww, &wh);
  EXPECT_EQ(ww, real_.width);
  EXPECT_EQ(wh, real_.height);
  EXPECT_EQ(window_->fullscreen, 1);
  int cw, ch;
  PLT_GetClientSize(window_, &cw, &ch);
  EXPECT_EQ(cw, 640) << "the game's copy still sees a 640x480 client";

  ASSERT_EQ(PLT_ChangeDisplaySettings(nullptr, PLT_CDS_FULLSCREEN), PLT_DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(PLT_GetDesktopMode(&w, &h), real_.bitsPerPixel);
  EXPECT_EQ(w, real_.width);
  SDL_GetWindowSize(sw, &ww, &wh);
  EXPECT_EQ(ww, 640);
  EXPECT_EQ(wh, 480);
  EXPECT_EQ(window_->fullscreen, 0);
}

TEST_F(SdlDisplayTest, ModesNotOnTheListAreRefused) {
  PltDevMode sixteen = Mode(640, 480, 16);
  PltDevMode odd = Mode(800, 600, 32);
  if (real_.bitsPerPixel != 16) { EXPECT_EQ(PLT_ChangeDisplaySettings(&sixteen, PLT_CDS_FULLSCREEN), PLT_DISP_CHANGE_BADMODE); }
  EXPECT_EQ(PLT_ChangeDisplaySettings(&odd, PLT_CDS_FULLSCREEN), PLT_DISP_CHANGE_BADMODE);
  EXPECT_EQ(window_->fullscreen, 0);
  // The current depth is kept when no depth is asked for.
  PltDevMode keep = Mode(640, 480, 0);
  EXPECT_EQ(PLT_ChangeDisplaySettings(&keep, PLT_CDS_FULLSCREEN), PLT_DISP_CHANGE_SUCCESSFUL);
  PLT_ChangeDisplaySettings(nullptr, PLT_CDS_FULLSCREEN);
}

TEST_F(SdlDisplayTest, PlacementMovesThePictureOnTheScaledScreenAndTheMouseFollows) {
  PltDevMode want = Mode(640, 480, 32);
  ASSERT_EQ(PLT_ChangeDisplaySettings(&want, PLT_CDS_FULLSCREEN), PLT_DISP_CHANGE_SUCCESSFUL);
  int sx, sy, sw, sh;
  sdlWindow_GetScreenArea(window_, &sx, &sy, &sw, &sh);
  // Frame and menu above the screen: the client covers the letterbox.
  PLT_SetWindowPos(window_, PLT_HWND_TOPMOST, -3, -41, 0, 0, PLT_SWP_NOSIZE);
  EXPECT_TRUE(PLT_IsTopmost(window_));
  int ox, oy, vw, vh;
  sdlWindow_GetView(window_, &ox, &oy, &vw, &vh);
  EXPECT_EQ(ox, sx);
  EXPECT_EQ(oy, sy);
  EXPECT_EQ(vw, sw);
  EXPECT_EQ(vh, sh);
  PltClientView v = sdlInput_GetClientView();
  EXPECT_EQ(v.originX, sx);
  EXPECT_EQ(v.height, sh);
  // The menu bar in view: the picture moves down one bar (19 rows of 480).
  PLT_SetWindowPos(window_, PLT_HWND_TOPMOST, -3, -22, 0, 0, PLT_SWP_NOSIZE);
  sdlWindow_GetView(window_, &ox, &oy, &vw, &vh);
  EXPECT_EQ(oy, sy + 19 * sh / 480);
  EXPECT_EQ(vh, sh);
  v = sdlInput_GetClientView();
  EXPECT_EQ(v.originY, oy);
  int cx, cy;
  PLT_WindowToClient(v, sx + sw / 2, sy + 5, &cx, &cy);
  EXPECT_LT(cy, 0) << "a point on the bar lies above the client";
  PLT_SetWindowPos(window_, PLT_HWND_NOTOPMOST, 0, 0, 0, 0, PLT_SWP_NOSIZE);
  EXPECT_FALSE(PLT_IsTopmost(window_));
  PLT_ChangeDisplaySettings(nullptr, PLT_CDS_FULLSCREEN);
}

}  // namespace
