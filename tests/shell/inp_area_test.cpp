#include <gtest/gtest.h>
#include "game/shell/inp.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_input.h"

namespace {
// Diagnostics reach the debug output (recorded by the fake back end) or,
// while the log is a stand-in, stderr; either counts.
int CountLogLines(const std::string& captured, const char* needle) {
  int n = 0;
  for (const std::string& line : FakeLogLines())
    if (line.find(needle) != std::string::npos) n++;
  for (size_t at = captured.find(needle); at != std::string::npos; at = captured.find(needle, at + 1)) n++;
  return n;
}
}  // namespace

TEST(HitAreas, DefineAndReadBackSignExtended) {
  INP_DefineArea(47, 63, -5, 70000, 640, -1, 1);
  int x = 0, y = 0, w = 0, h = 0;
  EXPECT_EQ(INP_GetArea(47, 63, &x, &y, &w, &h), 1);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, (int16_t)70000);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(INP_IsAreaEnabled(47, 63), 1);
  INP_SetAreaEnabled(47, 63, 0);
  EXPECT_EQ(INP_IsAreaEnabled(47, 63), 0);
  EXPECT_EQ(INP_GetArea(47, 63, &x, &y, &w, &h), 0);
  EXPECT_EQ(x, -5);  // the rectangle is still read
}

TEST(HitAreas, ClearingDisablesButKeepsRectangles) {
  for (int g = 0; g < INP_AREA_GROUPS; g++)
    for (int i = 0; i < INP_AREAS_PER_GROUP; i++) INP_DefineArea(g, i, g, i, 10, 10, 1);
  INP_ClearAreaGroup(5);
  for (int i = 0; i < INP_AREAS_PER_GROUP; i++) EXPECT_EQ(INP_IsAreaEnabled(5, i), 0);
  EXPECT_EQ(INP_IsAreaEnabled(4, 63), 1);
  EXPECT_EQ(INP_IsAreaEnabled(6, 0), 1);
  int x = 0, y = 0, w = 0, h = 0;
  INP_GetArea(5, 9, &x, &y, &w, &h);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 9);
  INP_ClearAllAreas();
  for (int g = 0; g < INP_AREA_GROUPS; g++)
    for (int i = 0; i < INP_AREAS_PER_GROUP; i++) ASSERT_EQ(INP_IsAreaEnabled(g, i), 0);
}

// Groups and indices outside 48 x 64 are refused: nothing is written
// anywhere, and reads answer 0 with their outputs untouched.
TEST(HitAreas, OutOfRangeIndicesAreRefused) {
  const HitArea before = {1, 1, 2, 3, 4};
  for (auto& g : g_HitAreas)
    for (HitArea& a : g) a = before;
  struct Ref {
    int group, index;
  } refs[] = {{-1, 0}, {48, 0}, {0, -1}, {0, 64}, {47, 64}, {1000, 1000}, {1, -65}};
  testing::internal::CaptureStderr();
  for (const Ref& r : refs) {
    SCOPED_TRACE(std::to_string(r.group) + "/" + std::to_string(r.index));
    INP_DefineArea(r.group, r.index, 9, 9, 9, 9, 0);
    INP_DisableArea(r.group, r.index);
    INP_SetAreaEnabled(r.group, r.index, 0);
    int x = 77, y = 77, w = 77, h = 77;
    EXPECT_EQ(INP_GetArea(r.group, r.index, &x, &y, &w, &h), 0);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 77);
    EXPECT_EQ(w, 77);
    EXPECT_EQ(h, 77);
    EXPECT_EQ(INP_IsAreaEnabled(r.group, r.index), 0);
    INP_WarpCursorToArea(nullptr, r.group, r.index);
  }
  INP_ClearAreaGroup(48);
  INP_ClearAreaGroup(-1);
  std::string captured = testing::internal::GetCapturedStderr();
  // One line per refused call: five calls for each of the seven references,
  // the warp for the five with an index of 0 or more (a negative index is
  // the warp's "no area"), and the two group clears.
  EXPECT_EQ(CountLogLines(captured, "out of range"), 5 * 7 + 5 + 2);
  EXPECT_EQ(CountLogLines(captured, "[INP_DefineArea] hit area out of range (group 48, index 0)"), 1);
  for (auto& g : g_HitAreas)
    for (HitArea& a : g) {
      ASSERT_EQ(a.enabled, 1);
      ASSERT_EQ(a.x, 1);
      ASSERT_EQ(a.height, 4);
    }
  EXPECT_TRUE(FakeInput_Warps().empty());
}

TEST(HitAreas, WarpToTheBottomLeftPixelOfAnEnabledArea) {
  FakeInput_Reset();
  INP_DefineArea(2, 3, 200, 150, 80, 24, 1);
  INP_DefineArea(2, 4, 10, 10, 10, 10, 0);
  INP_WarpCursorToArea(nullptr, 2, -1);
  INP_WarpCursorToArea(nullptr, 2, 4);
  EXPECT_TRUE(FakeInput_Warps().empty());
  INP_WarpCursorToArea(nullptr, 2, 3);
  ASSERT_EQ(FakeInput_Warps().size(), 1u);
  EXPECT_EQ(FakeInput_Warps()[0].x, 200);
  EXPECT_EQ(FakeInput_Warps()[0].y, 150 + 24 - 1);
  // The next mouse step reads the cursor there and hovers that area.
  INP_SetAreaGroup(2);
  INP_ReadMouse(nullptr, 1);
  int x = 0, y = 0;
  INP_GetCursorPos(&x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 173);
  EXPECT_EQ(g_HoverArea, 3);
}

// In a scaled, letterboxed full screen the warp still reads back the same
// client point, so the warped-to area is hovered.
TEST(HitAreas, WarpReadsBackAtAnyScale) {
  const PltClientView views[] = {
      {0, 0, 640, 480}, {0, 20, 640, 480}, {80, 0, 1280, 960}, {0, 60, 1920, 1440},
      {213, 0, 1440, 1080}, {7, 3, 853, 640}, {0, 0, 2561, 1921},
  };
  for (const PltClientView& v : views) {
    SCOPED_TRACE(std::to_string(v.width) + "x" + std::to_string(v.height));
    FakeInput_Reset();
    FakeInput_SetView(v);
    INP_ClearAllAreas();
    INP_SetAreaGroup(1);
    INP_DefineArea(1, 0, 1, 1, 1, 1, 1);
    INP_DefineArea(1, 1, 639, 455, 1, 25, 1);
    INP_DefineArea(1, 2, 317, 201, 3, 3, 1);
    for (int i = 0; i < 3; i++) {
      INP_WarpCursorToArea(nullptr, 1, i);
      INP_ReadMouse(nullptr, 1);
      int ax = 0, ay = 0, aw = 0, ah = 0, x = 0, y = 0;
      INP_GetArea(1, i, &ax, &ay, &aw, &ah);
      INP_GetCursorPos(&x, &y);
      EXPECT_EQ(x, ax);
      EXPECT_EQ(y, ay + ah - 1);
      EXPECT_EQ(g_HoverArea, i);
    }
  }
}
