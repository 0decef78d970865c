// The SDL back end on the dummy video driver: SDL events become window
// messages, posts from other threads wake the wait, and the present shows
// the picture with its colours in order (an unchanged picture is not drawn
// again).
#include <gtest/gtest.h>
#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "platform/plt_clock.h"
#include "platform/plt_present.h"
#include "platform/plt_window.h"
#include "platform/sdl/sdl_window.h"

namespace {

// Feeds SDL events, posted messages and timers into a real window of the platform layer and checks
// what comes out at its window procedure. Each test gets a fresh temporary directory and window
// from the fixture; Drain pumps the queue, Proc records what is dispatched in this global list,
// and Drain picks out the kind asked for. The list is cleared at the start of each Drain, so a
// message belongs to one Drain call and is lost to the next. The present test reads the frame
// files that the dummy driver saves into the current directory.
std::vector<PltMessage> g_Seen;

PltLResult Proc(PltWindow w, uint32_t msg, PltWParam wp, PltLParam lp) {
  g_Seen.push_back(PltMessage{w, msg, wp, lp});
  return 0;
}

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/sdlwin-XXXXXX";
    dir_ = mkdtemp(tmpl);
    // The dummy driver saves frames under relative names and CountFrames looks for them the same
    // way, so the directory has to change before a window exists.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    // SDL reads these variables when its video part starts, so they are set before the window is
    // made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    ASSERT_NE(PLT_RegisterWindowClass("sdltest", Proc), 0);
    // The caption is CP932: "雪" is 0x90 0xE1.
    window_ = PLT_CreateWindow("sdltest", "\x90\xE1 test", 0, 0, 640, 480);
    ASSERT_NE(window_, nullptr);
    PLT_ShowWindow(window_);
  }
  void TearDown() override {
    // The directory is left before it is removed. A failure here leaves files behind but does not
    // fail the test.
    if (chdir("/") != 0) return;
    std::string rm = "rm -rf '" + dir_ + "'";
    if (system(rm.c_str()) != 0) return;
  }
  Uint32 Id() { return SDL_GetWindowID(sdlWindow_Handle(window_)); }
  // Dispatches every waiting message; returns those of one kind.
  std::vector<PltMessage> Drain(uint32_t message) {
    g_Seen.clear();
    PltMessage m;
    // The peek leaves the message in the queue for PLT_GetMessage to take, and it keeps the get
    // from waiting on an empty queue.
    while (PLT_PeekMessage(&m)) {
      if (!PLT_GetMessage(&m)) break;
      PLT_DispatchMessage(&m);
    }
    std::vector<PltMessage> out;
    // The matches keep their order of dispatch, which the activation check relies on.
    for (const PltMessage& s : g_Seen)
      if (s.message == message) out.push_back(s);
    return out;
  }
  std::string dir_;
  PltWindow window_ = nullptr;
};

TEST_F(SdlWindowTest, WindowHasTheClientSizeAndCaption) {
  int w = 0, h = 0;
  SDL_GetWindowSize(sdlWindow_Handle(window_), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // SDL titles are UTF-8, so this match shows that the CP932 caption was converted.
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow_Handle(window_)), "雪 test");
  int dw, dh;
  EXPECT_GT(PLT_GetDesktopMode(&dw, &dh), 0);
  EXPECT_GT(dw, 0);
}

TEST_F(SdlWindowTest, EventsBecomeMessages) {
  // Throws away what creating and showing the window queued, so that the exact counts below are
  // about the pushed events alone.
  Drain(0);
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = Id();
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  EXPECT_EQ(Drain(PLT_WM_CLOSE).size(), 1u);

  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  // Both focus events were queued before this one drain, so it also proves that their order is
  // kept.
  std::vector<PltMessage> act = Drain(PLT_WM_ACTIVATE);
  ASSERT_EQ(act.size(), 2u);
  EXPECT_EQ(act[0].wParam, (PltWParam)PLT_WA_INACTIVE);
  EXPECT_EQ(act[1].wParam, (PltWParam)PLT_WA_ACTIVE);

  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
  EXPECT_EQ(Drain(PLT_WM_PAINT).size(), 1u);

  SDL_Event k = {};
  k.type = SDL_KEYDOWN;
  k.key.windowID = Id();
  k.key.keysym.sym = SDLK_ESCAPE;
  k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&k);
  std::vector<PltMessage> keys = Drain(PLT_WM_KEYDOWN);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].wParam, 0x1Bu);

  // Only moves inside the client area are the client's.
  SDL_Event mv = {};
  mv.type = SDL_MOUSEMOTION;
  mv.motion.windowID = Id();
  mv.motion.x = 17;
  mv.motion.y = -3;
  SDL_PushEvent(&mv);
  // A y of -3 lies above the client area, so the move must give no message.
  EXPECT_TRUE(Drain(PLT_WM_MOUSEMOVE).empty());
  mv.motion.y = 3;
  SDL_PushEvent(&mv);
  mv.motion.x = 640;
  SDL_PushEvent(&mv);
  // Of the two moves, (17, 3) is inside, while x 640 is one past the last column 639.
  std::vector<PltMessage> moves = Drain(PLT_WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ((int16_t)PLT_LoWord((uintptr_t)moves[0].lParam), 17);
  EXPECT_EQ((int16_t)PLT_HiWord((uintptr_t)moves[0].lParam), 3);

  SDL_Event wh = {};
  wh.type = SDL_MOUSEWHEEL;
  wh.wheel.windowID = Id();
  wh.wheel.y = 1;
  wh.wheel.preciseY = 1.0f;
  SDL_PushEvent(&wh);
  std::vector<PltMessage> wheels = Drain(PLT_WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 1u);
  // One wheel step of 1 becomes 120 in the high word.
  EXPECT_EQ((int16_t)PLT_HiWord(wheels[0].wParam), 120);
}

TEST_F(SdlWindowTest, PostFromAnotherThreadWakesTheWait) {
  Drain(0);
  uint32_t start = PLT_GetTicks();
  std::thread poster([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PLT_PostMessage(window_, PLT_WM_USER, 0, 0);
  });
  while (!PLT_PeekMessage(nullptr) && PLT_TickDiff(PLT_GetTicks(), start) < 5000) PLT_WaitMessage(5000);
  // The wait may last 5000 ms, so a post that did not wake it would break the 2000 ms bound below.
  uint32_t waited = PLT_GetTicks() - start;
  poster.join();
  EXPECT_LT(waited, 2000u);
  EXPECT_EQ(Drain(PLT_WM_USER).size(), 1u);
}

TEST_F(SdlWindowTest, TimerFires) {
  Drain(0);
  PLT_SetTimer(window_, 1, 20);
  uint32_t start = PLT_GetTicks();
  while (!PLT_PeekMessage(nullptr) && PLT_TickDiff(PLT_GetTicks(), start) < 2000) PLT_WaitMessage(1000);
  std::vector<PltMessage> t = Drain(PLT_WM_TIMER);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].wParam, 1u);
  // One millisecond less than the interval of 20, to allow for the rounding of the tick clock.
  EXPECT_GE(PLT_GetTicks() - start, 19u);
}

// Gives the highest frame number from 1 to 99 that has a file, not the number of files, so the
// result also names the newest frame.
int CountFrames(Uint32 id) {
  int n = 0;
  for (int i = 1; i < 100; ++i) {
    char name[64];
    snprintf(name, sizeof name, "SDL_window%u-%8.8d.bmp", (unsigned)id, i);
    if (access(name, R_OK) == 0) n = i;
  }
  return n;
}

TEST_F(SdlWindowTest, PresentShowsThePictureInItsColours) {
  PltBitmap b = PLT_CreateBitmap(640, 480, 24);
  PltBitmapInfo bi;
  ASSERT_EQ(PLT_GetBitmapInfo(b, &bi), 1);
  // Top-left pixel B=10 G=20 R=30; bottom-right pixel B=200 G=100 R=50.
  bi.bits[0] = 10;
  bi.bits[1] = 20;
  bi.bits[2] = 30;
  // Rows are stepped by the pitch, which may be larger than 640 * 3 bytes.
  uint8_t* last = bi.bits + 479 * bi.pitch + 639 * 3;
  last[0] = 200;
  last[1] = 100;
  last[2] = 50;
  // Earlier tests of the process or showing the window may have left the number above zero, so
  // only the difference counts.
  int before = CountFrames(Id());
  ASSERT_EQ(PLT_Blit(window_, 0, 0, 640, 480, b, 0, 0), 1);
  int after = CountFrames(Id());
  ASSERT_EQ(after, before + 1);
  char name[64];
  snprintf(name, sizeof name, "SDL_window%u-%8.8d.bmp", Id(), after);
  SDL_Surface* s = SDL_LoadBMP(name);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 480);
  // A known 32-bit layout makes the check independent of the format of the saved file; the mask
  // below drops the unused top byte.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
  ASSERT_NE(rgb, nullptr);
  const uint32_t* px = static_cast<const uint32_t*>(rgb->pixels);
  EXPECT_EQ(px[0] & 0xFFFFFF, 0x1E140Au);  // R 30, G 20, B 10
  const uint32_t* lastRow = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(rgb->pixels) + 479 * rgb->pitch);
  EXPECT_EQ(lastRow[639] & 0xFFFFFF, 0x3264C8u);  // R 50, G 100, B 200
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);

  // The same picture again: the window already shows it.
  ASSERT_EQ(PLT_Blit(window_, 0, 0, 640, 480, b, 0, 0), 1);
  EXPECT_EQ(CountFrames(Id()), after);
  // A change is drawn.
  bi.bits[3] = 1;
  // One changed byte, the blue of the second pixel, must be enough to cause a new frame.
  ASSERT_EQ(PLT_Blit(window_, 0, 0, 640, 480, b, 0, 0), 1);
  EXPECT_EQ(CountFrames(Id()), after + 1);
  PLT_DeleteBitmap(b);
}

}  // namespace
