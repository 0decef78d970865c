#include <gtest/gtest.h>
#include "platform/fake/fake_input.h"

// The latch of "pressed since the last query" is kept per code: a tap is
// read once by the first query of its code, whatever else is queried first.
TEST(FakeInput, LatchPerCodeAndPerQuery) {
  FakeInput_Reset();
  FakeInput_Tap(PLT_VK_A);
  FakeInput_SetKey(PLT_VK_UP, true);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_UP), (unsigned)(PLT_KEY_DOWN_NOW | PLT_KEY_PRESSED_SINCE));
  EXPECT_EQ(PLT_QueryKey(PLT_VK_UP), (unsigned)PLT_KEY_DOWN_NOW);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A), (unsigned)PLT_KEY_PRESSED_SINCE);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A), 0u);
  // Down and up again before a query leaves the latch; holding a key that
  // is already down sets no new latch.
  FakeInput_SetKey(PLT_VK_SPACE, true);
  FakeInput_SetKey(PLT_VK_SPACE, false);
  FakeInput_SetKey(PLT_VK_UP, true);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_SPACE), (unsigned)PLT_KEY_PRESSED_SINCE);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_UP), (unsigned)PLT_KEY_DOWN_NOW);
  EXPECT_EQ(PLT_QueryKey(-1), 0u);
  EXPECT_EQ(PLT_QueryKey(256), 0u);
  EXPECT_EQ(FakeInput_QueryCount(PLT_VK_UP), 3);
}

// A hook scripts changes in the middle of a step, query by query.
TEST(FakeInput, HookRunsBeforeEachAnswer) {
  FakeInput_Reset();
  FakeInput_OnQuery([](int code, int nth) {
    if (code == PLT_VK_LBUTTON && nth == 2) FakeInput_SetKey(PLT_VK_LBUTTON, true);
  });
  EXPECT_EQ(PLT_QueryKey(PLT_VK_LBUTTON), 0u);
  EXPECT_NE(PLT_QueryKey(PLT_VK_LBUTTON), 0u);
  EXPECT_EQ(FakeInput_QueryLog(), (std::vector<int>{PLT_VK_LBUTTON, PLT_VK_LBUTTON}));
}

TEST(FakeInput, CursorWarpAndFocus) {
  FakeInput_Reset();
  EXPECT_EQ(PLT_IsInputActive(), 1);
  FakeInput_SetActive(false);
  EXPECT_EQ(PLT_IsInputActive(), 0);
  FakeInput_SetView({100, 0, 1280, 960});
  PLT_WarpCursorClient(nullptr, 10, 479);
  int wx = 0, wy = 0, x = 0, y = 0;
  FakeInput_GetCursorWindow(&wx, &wy);
  EXPECT_EQ(wx, 120);
  EXPECT_EQ(wy, 958);
  PLT_GetCursorClient(nullptr, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 479);
  ASSERT_EQ(FakeInput_Warps().size(), 1u);
}
