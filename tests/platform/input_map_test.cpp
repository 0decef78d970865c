#include <gtest/gtest.h>
#include <cmath>
#include "platform/plt_input.h"

namespace {
void ToClient(const PltClientView& v, int wx, int wy, int* cx, int* cy) { PLT_WindowToClient(v, wx, wy, cx, cy); }
}  // namespace

// Window points left of, above, or beyond the picture (menu bar, letterbox
// bands, outside the window) land outside 0..639 x 0..479, rounding toward
// minus infinity.
TEST(InputMap, WindowToClientRoundsDown) {
  const PltClientView menuBar = {0, 20, 640, 480};   // a 20-pixel bar above the picture
  const PltClientView scaled = {160, 0, 1600, 1200};  // 2.5x, with bands at the sides
  struct Case {
    const PltClientView* view;
    int wx, wy, cx, cy;
  } cases[] = {
      {&menuBar, 0, 0, 0, -20},      {&menuBar, 10, 19, 10, -1},  {&menuBar, 10, 20, 10, 0},
      {&menuBar, 639, 499, 639, 479}, {&menuBar, 640, 500, 640, 480}, {&menuBar, -3, 20, -3, 0},
      {&scaled, 160, 0, 0, 0},       {&scaled, 159, 0, -1, 0},    {&scaled, 0, 0, -64, 0},
      {&scaled, 162, 2, 0, 0},       {&scaled, 163, 3, 1, 1},     {&scaled, 1759, 1199, 639, 479},
      {&scaled, 1760, 1200, 640, 480}, {&scaled, 1919, 1199, 703, 479},
  };
  for (const Case& c : cases) {
    int cx = 0, cy = 0;
    ToClient(*c.view, c.wx, c.wy, &cx, &cy);
    EXPECT_EQ(cx, c.cx) << c.wx << "," << c.wy;
    EXPECT_EQ(cy, c.cy) << c.wx << "," << c.wy;
  }
}

// Every client point (and a margin around the picture) maps to a window
// point that maps back to it, at every scale of 1 or more.
TEST(InputMap, ClientToWindowMapsBackExactly) {
  const PltClientView views[] = {
      {0, 0, 640, 480}, {0, 20, 640, 480}, {80, 0, 1280, 960}, {0, 60, 1920, 1440},
      {240, 0, 1440, 1080}, {7, 3, 853, 640}, {0, 0, 641, 481}, {-5, -9, 2561, 1921},
  };
  for (const PltClientView& v : views) {
    for (int cy = -40; cy < 520; cy += 1) {
      for (int cx = -40; cx < 680; cx += (cy % 7 == 0) ? 1 : 37) {
        int wx = 0, wy = 0, bx = 0, by = 0;
        PLT_ClientToWindow(v, cx, cy, &wx, &wy);
        ToClient(v, wx, wy, &bx, &by);
        ASSERT_EQ(bx, cx) << v.width << "x" << v.height << " at " << cx << "," << cy;
        ASSERT_EQ(by, cy) << v.width << "x" << v.height << " at " << cx << "," << cy;
        // It is the first window point of that client point.
        ToClient(v, wx - 1, wy - 1, &bx, &by);
        ASSERT_EQ(bx, cx - 1);
        ASSERT_EQ(by, cy - 1);
      }
    }
  }
}

TEST(InputMap, EmptyViewCountsAsWindowed) {
  int cx = 0, cy = 0;
  PLT_WindowToClient(PltClientView{0, 0, 0, 0}, 10, 20, &cx, &cy);
  EXPECT_EQ(cx, 10);
  EXPECT_EQ(cy, 20);
}

TEST(InputWheel, UnitsOf120PositiveAwayFromTheUser) {
  struct Case {
    float notches;
    int flipped;
    int units;
  } cases[] = {{1, 0, 120}, {-1, 0, -120}, {2, 0, 240}, {1, 1, -120}, {-2, 1, 240}, {0, 0, 0}};
  for (const Case& c : cases) {
    PltWheelAccum acc = {};
    EXPECT_EQ(PLT_WheelUnits(&acc, c.notches, c.flipped), c.units) << c.notches << " " << c.flipped;
  }
}

// Fine scrolls (touchpads) are summed: nothing is lost to rounding.
TEST(InputWheel, FractionalStepsAreSummed) {
  PltWheelAccum acc = {};
  int total = 0;
  for (int i = 0; i < 300; i++) total += PLT_WheelUnits(&acc, 0.0041f, 0);
  EXPECT_NEAR(total, 300 * 0.0041 * 120, 1.0);
  EXPECT_GT(total, 0);
  acc = {};
  EXPECT_EQ(PLT_WheelUnits(&acc, 0.005f, 0), 0);   // 0.6 of a unit
  EXPECT_EQ(PLT_WheelUnits(&acc, 0.005f, 0), 1);   // 1.2
  EXPECT_EQ(PLT_WheelUnits(&acc, -0.02f, 0), -2);  // 0.2 - 2.4 = -2.2
  acc = {};
  EXPECT_EQ(PLT_WheelUnits(&acc, 0.5f, 1), -60);
  EXPECT_EQ(PLT_WheelUnits(&acc, NAN, 0), 0);
  EXPECT_EQ(PLT_WheelUnits(&acc, INFINITY, 0), 0);
  EXPECT_EQ(PLT_WheelUnits(&acc, 1e9f, 0), 32767);
  EXPECT_EQ(PLT_WheelUnits(&acc, 1, 0), 120);
}
