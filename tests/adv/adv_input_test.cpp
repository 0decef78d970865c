// The adventure layer's input flags, played through the real key and mouse
// steps, and the test for a click that missed every button.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "tests/support/adv_harness.h"

namespace {

// Plays key and mouse input through the harness and checks what the adventure layer makes of it.
// The fixture starts a script that only waits, so the flags come from the input of each step and
// not from script commands. A row's input goes in, one step runs, and the global flags are copied
// before a quiet step overwrites them. The skip-disable and auto-mode switches are globals too, so
// each row of the flag table sets both. The last test places clickable areas and asks whether a
// click missed them.
const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

// Which flags a step reported, as a short text ("decide cancel skip ...").
std::string Flags(const AvgInput& in) {
  // The order of the add calls below fixes the order of the names, whatever order the keys were
  // pressed in: Left, then Down, then 5 gives "down left digit5". skip2 is left out here and
  // compared on its own.
  std::string s;
  auto add = [&](int32_t v, const char* name) {
    if (v) s += std::string(s.empty() ? "" : " ") + name;
  };
  add(in.decide, "decide");
  add(in.cancel, "cancel");
  add(in.skip, "skip");
  add(in.readSkip, "shift");
  add(in.enter, "enter");
  add(in.up, "up");
  add(in.down, "down");
  add(in.left, "left");
  add(in.right, "right");
  add(in.end, "end");
  add(in.home, "home");
  add(in.pageUp, "pageup");
  add(in.pageDown, "pagedown");
  // The temporary string lives until the call returns, and add copies the name before that.
  for (int d = 0; d < 10; ++d) add(in.digit[d], ("digit" + std::to_string(d)).c_str());
  return s;
}

class AdvInput : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.writeGameScript(kIdleScript);
    h_.start();
    h_.step(2);
  }
  // One step with the given input, then everything let go over a quiet step.
  AvgInput Step(const std::function<void(AdvHarness&)>& input) {
    input(h_);
    h_.step(1);
    // Copied now, because the quiet step below fills g_AvgInput and g_SkipKeyHeld again with
    // nothing pressed.
    AvgInput got = g_AvgInput;
    skipHeld_ = g_SkipKeyHeld;
    // Lets go of every key and all three buttons, so a key held by one row can't reach the next or
    // count as a repeat there.
    for (int k = 0; k < INP_KEY_COUNT; ++k) h_.hold(k, false);
    for (int b = 0; b < 3; ++b) h_.button(b, false);
    h_.cursor(10, 10);
    h_.step(1);
    return got;
  }
  AdvHarness h_;
  int skipHeld_ = 0;
};

TEST_F(AdvInput, FlagsOfOneStep) {
  struct Row {
    const char* what;
    std::function<void(AdvHarness&)> input;
    int skipDisabled;
    int autoMode;
    const char* flags;
  };
  // Besides single keys, the rows fix which input wins. Cancel beats decide, either of them stops
  // skip, Home beats End, and Page Up beats Page Down. Held Space or a held left button silences
  // those four keys, even with the cursor outside the picture. The clicks at x 640 and y 480 use
  // the first values past a 640 by 480 picture.
  const Row rows[] = {
      {"space", [](AdvHarness& h) { h.press(INP_KEY_SPACE); }, 0, 0, "decide"},
      {"left button inside", [](AdvHarness& h) { h.cursor(320, 240); h.click(0); }, 0, 0, "decide"},
      {"left button outside the picture", [](AdvHarness& h) { h.cursor(640, 100); h.click(0); }, 0, 0, ""},
      {"right button inside", [](AdvHarness& h) { h.cursor(5, 470); h.click(1); }, 0, 0, "cancel"},
      {"left button with escape: cancel only, skip stopped",
       [](AdvHarness& h) { h.hold(INP_KEY_CTRL); h.click(0); h.press(INP_KEY_ESC); }, 0, 0, "cancel"},
      {"space with escape", [](AdvHarness& h) { h.press(INP_KEY_SPACE); h.press(INP_KEY_ESC); }, 0, 0, "cancel"},
      {"ctrl", [](AdvHarness& h) { h.hold(INP_KEY_CTRL); }, 0, 0, "skip"},
      {"middle button inside", [](AdvHarness& h) { h.cursor(100, 100); h.button(2); }, 0, 0, "skip"},
      {"middle button outside", [](AdvHarness& h) { h.cursor(100, 480); h.button(2); }, 0, 0, ""},
      {"ctrl while the skip key is disabled", [](AdvHarness& h) { h.hold(INP_KEY_CTRL); }, 1, 0, ""},
      {"middle button while disabled", [](AdvHarness& h) { h.cursor(100, 100); h.button(2); }, 1, 0, ""},
      {"ctrl with space: the click stops skipping", [](AdvHarness& h) { h.hold(INP_KEY_CTRL); h.press(INP_KEY_SPACE); }, 0, 0, "decide"},
      {"shift, return", [](AdvHarness& h) { h.press(INP_KEY_SHIFT); h.press(INP_KEY_ENTER); }, 0, 0, "shift enter"},
      {"end with home", [](AdvHarness& h) { h.press(INP_KEY_END); h.press(INP_KEY_HOME); }, 0, 0, "home"},
      {"page up with page down", [](AdvHarness& h) { h.press(INP_KEY_PAGEUP); h.press(INP_KEY_PAGEDOWN); }, 0, 0, "pageup"},
      {"end alone", [](AdvHarness& h) { h.press(INP_KEY_END); }, 0, 0, "end"},
      {"page down alone", [](AdvHarness& h) { h.press(INP_KEY_PAGEDOWN); }, 0, 0, "pagedown"},
      {"the four while space is held",
       [](AdvHarness& h) { h.hold(INP_KEY_SPACE); h.press(INP_KEY_END); h.press(INP_KEY_HOME); h.press(INP_KEY_PAGEUP); h.press(INP_KEY_PAGEDOWN); },
       0, 0, "decide"},
      {"the four while the left button is held",
       [](AdvHarness& h) { h.cursor(700, 10); h.button(0); h.press(INP_KEY_END); h.press(INP_KEY_HOME); h.press(INP_KEY_PAGEUP); h.press(INP_KEY_PAGEDOWN); },
       0, 0, ""},
      {"digits of the main row and the pad", [](AdvHarness& h) { h.press(INP_KEY_0 + 3); h.press(INP_KEY_PAD0 + 7); }, 0, 0, "digit3 digit7"},
      {"pad 0 and row 9", [](AdvHarness& h) { h.press(INP_KEY_PAD0); h.press(INP_KEY_0 + 9); }, 0, 0, "digit0 digit9"},
      {"auto mode clears the clicks and keys",
       [](AdvHarness& h) {
         // End and Page Up are pressed here, Home and Page Down in the next row. Pressed together,
         // Home would mask End and Page Up would mask Page Down, so a flag that auto mode failed
         // to clear could go unseen.
         h.press(INP_KEY_SPACE); h.press(INP_KEY_ESC); h.hold(INP_KEY_CTRL); h.press(INP_KEY_SHIFT);
         h.press(INP_KEY_ENTER); h.press(INP_KEY_END); h.press(INP_KEY_PAGEUP);
       },
       0, 1, ""},
      {"auto mode: home, page down, right button", [](AdvHarness& h) { h.press(INP_KEY_HOME); h.press(INP_KEY_PAGEDOWN); h.click(1); }, 0, 1, ""},
      {"auto mode keeps the arrows and digits",
       [](AdvHarness& h) { h.press(INP_KEY_LEFT); h.press(INP_KEY_DOWN); h.press(INP_KEY_0 + 5); h.press(INP_KEY_SPACE); }, 0, 1, "down left digit5"},
  };
  for (const Row& r : rows) {
    g_SkipKeyDisabled = r.skipDisabled;
    g_AutoMode = r.autoMode;
    AvgInput in = Step(r.input);
    EXPECT_EQ(Flags(in), r.flags) << r.what;
    // The two other skip values must follow the final flag and not the raw key: with Ctrl and
    // Space together all three are 0.
    EXPECT_EQ(in.skip2, in.skip) << r.what;
    EXPECT_EQ(skipHeld_, in.skip) << r.what;
  }
}

TEST_F(AdvInput, HeldArrowReportsOnTheFirstStepAndFromTheEighth) {
  h_.hold(INP_KEY_UP);
  std::vector<int> reported;
  for (int i = 1; i <= 10; ++i) {
    h_.step(1);
    if (g_AvgInput.up) reported.push_back(i);
  }
  // The press reports at once, steps 2 to 7 are silent, and from step 8 on each step reports.
  EXPECT_EQ(reported, (std::vector<int>{1, 8, 9, 10}));
}

TEST_F(AdvInput, HeldPageUpRepeatsButHomeOnlyOnItsPress) {
  h_.hold(INP_KEY_PAGEUP);
  // Both keys can be held at once because Home masks End, not Page Up.
  h_.hold(INP_KEY_HOME);
  std::vector<int> pageUp, home;
  for (int i = 1; i <= 9; ++i) {
    h_.step(1);
    if (g_AvgInput.pageUp) pageUp.push_back(i);
    if (g_AvgInput.home) home.push_back(i);
  }
  EXPECT_EQ(pageUp, (std::vector<int>{1, 8, 9}));
  EXPECT_EQ(home, (std::vector<int>{1}));
}

TEST_F(AdvInput, ClickOutsideAreas) {
  struct Row {
    const char* what;
    int group, enabled;
    bool click;
    int expected;
  };
  const Row rows[] = {
      {"on an enabled area of the current group", 0, 1, true, 0},
      {"on a disabled area", 0, 0, true, 1},
      {"on another group's area", 3, 1, true, 1},
      {"no click", 0, 1, false, 0},
  };
  for (const Row& r : rows) {
    // Drops the area of the row before, which would otherwise still lie under the cursor.
    INP_ClearAllAreas();
    INP_SetAreaGroup(0);
    // The area starts at 100, 100 and is 50 wide and 40 high, so the cursor at 120, 130 lies on
    // it. Only its group and enabled state decide the click rows.
    INP_DefineArea(r.group, 5, 100, 100, 50, 40, r.enabled);
    h_.cursor(120, 130);
    if (r.click) h_.click(0);
    h_.step(1);
    EXPECT_EQ(AVG_IsClickOutsideAreas(), r.expected) << r.what;
    // Lets the click pass before the next row, so that the "no click" row really has none.
    h_.step(1);
  }
  // Skip held counts as a click too.
  INP_ClearAllAreas();
  INP_DefineArea(0, 5, 100, 100, 50, 40, 1);
  h_.cursor(300, 300);
  h_.hold(INP_KEY_CTRL);
  h_.step(1);
  EXPECT_EQ(AVG_IsClickOutsideAreas(), 1);
  // Ctrl is still held here; only the cursor has moved, onto the area, and that alone turns the
  // answer to 0.
  h_.cursor(110, 110);
  h_.step(1);
  EXPECT_EQ(AVG_IsClickOutsideAreas(), 0);
}

}  // namespace
