#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/shell/inp.h"
#include "platform/fake/fake_input.h"

namespace {

const int kButtonCode[3] = {PLT_VK_LBUTTON, PLT_VK_RBUTTON, PLT_VK_MBUTTON};

enum Act { kNo, kHold, kLet, kTap };
struct ButtonAct {
  int button;
  Act act;
};
// One mouse step: what happens before it, then what the step reads.
struct MouseStep {
  std::vector<ButtonAct> acts;
  bool active;
  bool menu;  // a menu command arrives before the step
  // down / pressed / released of left, right, middle
  int down[3], pressed[3], released[3];
};

void RunMouseScript(bool exclusive, const std::vector<MouseStep>& steps) {
  FakeInput_Reset();
  INP_SetExclusiveButtons(exclusive ? 0 : 1);
  FakeInput_SetCursor(100, 100);
  for (size_t n = 0; n < steps.size(); n++) {
    const MouseStep& s = steps[n];
    for (const ButtonAct& a : s.acts) {
      int code = kButtonCode[a.button];
      if (a.act == kHold) FakeInput_SetKey(code, true);
      if (a.act == kLet) FakeInput_SetKey(code, false);
      if (a.act == kTap) FakeInput_Tap(code);
    }
    if (s.menu) INP_MarkMenuUsed();
    INP_ReadMouse(nullptr, s.active ? 1 : 0);
    for (int b = 0; b < 3; b++) {
      SCOPED_TRACE("step " + std::to_string(n + 1) + ", button " + std::to_string(b));
      EXPECT_EQ(INP_IsButtonDown(b), s.down[b]);
      EXPECT_EQ(INP_IsButtonPressed(b), s.pressed[b]);
      EXPECT_EQ(INP_IsButtonReleased(b), s.released[b]);
    }
  }
}

}  // namespace

TEST(MouseButtons, ExclusiveTable) {
  RunMouseScript(true, {
      // Left and right pressed together: only the left.
      {{{0, kHold}, {1, kHold}}, true, false, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},
      // While the left is held the right is never reported.
      {{}, true, false, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{{1, kLet}, {1, kHold}}, true, false, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      // Left let go with the right still held: the right takes over.
      {{{0, kLet}}, true, false, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}},
      {{{1, kLet}}, true, false, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
      // A press and release within one step: a press now, a release next.
      {{{2, kTap}}, true, false, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}},
      {{}, true, false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
      // A tap of the right while the middle is held is drained and lost.
      {{{2, kHold}}, true, false, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}},
      {{{1, kTap}}, true, false, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}},
      {{{2, kLet}}, true, false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
  });
}

TEST(MouseButtons, IndependentWhenExclusiveOff) {
  RunMouseScript(false, {
      {{{0, kHold}, {1, kHold}}, true, false, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}},
      {{{2, kTap}}, true, false, {1, 1, 1}, {0, 0, 1}, {0, 0, 0}},
      {{{0, kLet}}, true, false, {0, 1, 0}, {0, 0, 0}, {1, 0, 1}},
  });
}

TEST(MouseButtons, MenuCommandAndInactiveWindowTable) {
  RunMouseScript(true, {
      // The click that chose a menu item (pressed and released before the
      // step) is swallowed, and leaves nothing for the step after.
      {{{0, kTap}}, true, true, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{}, true, false, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      // The swallow lasts one step only.
      {{{0, kTap}}, true, false, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},
      {{}, true, false, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      // A held button stays down through an inactive spell, even let go,
      // and reports no release until the window is active again.
      {{{0, kHold}}, true, false, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},
      {{{0, kLet}}, false, false, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{{1, kTap}}, false, false, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{}, true, false, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      // A button pressed while inactive is not reported afterwards.
      {{{2, kTap}}, false, false, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{}, true, false, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  });
}

// In exclusive mode the scan stops at the first button found down; the
// buttons after it are not queried and keep their latch.
TEST(MouseButtons, ScanStopsAtTheFirstButtonDown) {
  FakeInput_Reset();
  INP_SetExclusiveButtons(0);
  FakeInput_Tap(PLT_VK_LBUTTON);
  FakeInput_Tap(PLT_VK_MBUTTON);
  INP_ReadMouse(nullptr, 1);
  EXPECT_EQ(INP_IsButtonPressed(0), 1);
  EXPECT_EQ(FakeInput_QueryCount(PLT_VK_RBUTTON), 0);
  EXPECT_EQ(FakeInput_QueryCount(PLT_VK_MBUTTON), 0);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_MBUTTON), (unsigned)PLT_KEY_PRESSED_SINCE);
  // With the left down the next step queries all three once.
  FakeInput_ClearQueryLog();
  FakeInput_SetKey(PLT_VK_LBUTTON, true);
  INP_ReadMouse(nullptr, 1);
  EXPECT_EQ(FakeInput_QueryLog(), (std::vector<int>{PLT_VK_LBUTTON, PLT_VK_RBUTTON, PLT_VK_MBUTTON}));
}

TEST(MouseButtons, OutOfRangeButtonsAnswerZero) {
  FakeInput_Reset();
  FakeInput_SetKey(PLT_VK_LBUTTON, true);
  INP_ReadMouse(nullptr, 1);
  for (int b : {-1, 3, 1000}) {
    EXPECT_EQ(INP_IsButtonDown(b), 0);
    EXPECT_EQ(INP_IsButtonDownInside(b), 0);
    EXPECT_EQ(INP_IsButtonPressed(b), 0);
    EXPECT_EQ(INP_IsButtonPressedInside(b), 0);
    EXPECT_EQ(INP_IsButtonReleased(b), 0);
    int x = 7, y = 8;
    INP_GetPressPos(b, &x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
  }
}

TEST(MousePress, PositionOfThePressWhileHeldElseMinusOne) {
  FakeInput_Reset();
  int x = 0, y = 0;
  FakeInput_SetCursor(30, 40);
  INP_ReadMouse(nullptr, 1);
  INP_GetPressPos(0, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  FakeInput_SetKey(PLT_VK_LBUTTON, true);
  INP_ReadMouse(nullptr, 1);
  FakeInput_SetCursor(300, 400);
  INP_ReadMouse(nullptr, 1);
  INP_GetPressPos(0, &x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  INP_GetCursorPos(&x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 400);
  // The right button, up, still reads (-1, -1).
  INP_GetPressPos(1, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  FakeInput_SetKey(PLT_VK_LBUTTON, false);
  INP_ReadMouse(nullptr, 1);
  EXPECT_EQ(INP_IsButtonReleased(0), 1);
  INP_GetPressPos(0, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

// The hover test (1..640 x 1..480) is one pixel off the picture test of the
// "inside" queries (0..639 x 0..479).
TEST(MouseHover, EdgesOfThePicture) {
  struct Case {
    int x, y;
    int hover, pressedInside, downInside;
  } cases[] = {
      {0, 100, -1, 1, 1},   {1, 100, 0, 1, 1},     {639, 100, 0, 1, 1},  {640, 100, 0, 0, 0},
      {641, 100, -1, 0, 0}, {100, 0, -1, 1, 1},    {100, 1, 0, 1, 1},    {100, 480, 0, 0, 0},
      {100, 481, -1, 0, 0}, {-1, 100, -1, 0, 0},   {100, -20, -1, 0, 0}, {5000, 5000, -1, 0, 0},
      {-5000, -5000, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    FakeInput_Reset();
    INP_ClearAllAreas();
    INP_SetAreaGroup(3);
    INP_DefineArea(3, 0, -100, -100, 1000, 1000, 1);
    FakeInput_SetCursor(c.x, c.y);
    FakeInput_SetKey(PLT_VK_LBUTTON, true);
    g_Mouse.buttons[0] = MouseButtonState{0, 0, 0, 0, -1, -1};
    INP_ReadMouse(nullptr, 1);
    EXPECT_EQ(g_HoverArea, c.hover);
    EXPECT_EQ(INP_GetClickedArea(-1), c.hover);
    EXPECT_EQ(INP_IsButtonPressed(0), 1);
    EXPECT_EQ(INP_IsButtonPressedInside(0), c.pressedInside);
    EXPECT_EQ(INP_IsButtonDownInside(0), c.downInside);
    EXPECT_EQ(INP_GetClickedArea(0), c.pressedInside ? c.hover : -1);
  }
}

TEST(MouseHover, LowerIndexWinsAndDisabledAreasAreSkipped) {
  FakeInput_Reset();
  INP_SetAreaGroup(0);
  INP_DefineArea(0, 5, 100, 100, 50, 50, 1);
  INP_DefineArea(0, 9, 120, 120, 50, 50, 1);
  INP_DefineArea(0, 2, 0, 0, 640, 480, 0);
  struct Case {
    int x, y, hover;
  } cases[] = {{130, 130, 5}, {149, 149, 5}, {150, 150, 9}, {169, 169, 9}, {170, 170, -1}, {99, 130, -1}, {100, 100, 5}};
  for (const Case& c : cases) {
    FakeInput_SetCursor(c.x, c.y);
    INP_ReadMouse(nullptr, 1);
    EXPECT_EQ(g_HoverArea, c.hover) << c.x << "," << c.y;
  }
  INP_DisableArea(0, 5);
  FakeInput_SetCursor(130, 130);
  INP_ReadMouse(nullptr, 1);
  EXPECT_EQ(g_HoverArea, 9);
  // Areas of another group are not looked at.
  INP_DefineArea(1, 0, 0, 0, 640, 480, 1);
  FakeInput_SetCursor(10, 10);
  INP_ReadMouse(nullptr, 1);
  EXPECT_EQ(g_HoverArea, -1);
}

// The hover is worked out in the mouse step; a group chosen after it takes
// effect in the next step.
TEST(MouseHover, GroupChangeAfterTheMouseStep) {
  FakeInput_Reset();
  INP_DefineArea(4, 7, 0, 0, 100, 100, 1);
  INP_DefineArea(6, 2, 0, 0, 100, 100, 1);
  INP_SetAreaGroup(4);
  FakeInput_SetCursor(50, 50);
  FakeInput_Tap(PLT_VK_LBUTTON);
  INP_ReadMouse(nullptr, 1);
  INP_SetAreaGroup(6);
  EXPECT_EQ(INP_GetAreaGroup(), 6);
  EXPECT_EQ(INP_GetClickedAreaOfGroup(0, 6), 7);
  EXPECT_EQ(INP_GetClickedAreaOfGroup(0, 4), -1);
  EXPECT_EQ(INP_GetClickedAreaOfGroup(-1, 6), 7);
  INP_ReadMouse(nullptr, 1);
  EXPECT_EQ(INP_GetClickedAreaOfGroup(-1, 6), 2);
  // The tap was released in this step: no click, the hover stays.
  EXPECT_EQ(INP_GetClickedAreaOfGroup(0, 6), -1);
}

TEST(MouseHover, CurrentGroupOutsideTheTableHoversNothing) {
  FakeInput_Reset();
  for (int g = 0; g < INP_AREA_GROUPS; g++) INP_DefineArea(g, 0, 0, 0, 640, 480, 1);
  FakeInput_SetCursor(10, 10);
  INP_SetAreaGroup(47);
  INP_ReadMouse(nullptr, 1);
  EXPECT_EQ(g_HoverArea, 0);
  for (int g : {48, 200, 255}) {
    INP_SetAreaGroup(g);
    INP_ReadMouse(nullptr, 1);
    EXPECT_EQ(g_HoverArea, -1) << g;
  }
  // The group is kept as a byte.
  INP_SetAreaGroup(256 + 3);
  EXPECT_EQ(INP_GetAreaGroup(), 3);
}

TEST(MouseWheel, AccumulatedBetweenStepsAndLatchedPerStep) {
  FakeInput_Reset();
  struct Step {
    std::vector<int> deltas;
    int latched;
  } steps[] = {
      {{120, 120}, 240}, {{}, 0},          {{-120, -120, -120}, -360}, {{120, -120}, 0},
      {{60, 30}, 90},    {{32760, 120}, (int16_t)(32760 + 120)},       {{}, 0},
  };
  for (const Step& s : steps) {
    for (int d : s.deltas) INP_AddWheel(d);
    INP_ReadMouse(nullptr, 1);
    EXPECT_EQ(INP_GetWheel(), s.latched);
    // Reading twice in a step reads the same value.
    EXPECT_EQ(INP_GetWheel(), s.latched);
  }
}

TEST(MouseCursor, SixteenBitClientCoordinates) {
  FakeInput_Reset();
  FakeInput_SetCursorWindow(-7, 70000);
  INP_ReadMouse(nullptr, 1);
  int x = 0, y = 0;
  INP_GetCursorPos(&x, &y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, (int16_t)70000);
}
