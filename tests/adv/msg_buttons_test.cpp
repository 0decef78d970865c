// The message window's buttons and keys: faces by state and hover, hiding
// and showing the window, read-text skip, and the keys that wait while
// skip or cancel is set or the wait has just begun.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/adv/avg_msg.h"
#include "game/adv/sav.h"
#include "game/script/scr.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "tests/adv/msg_support.h"

namespace {

// Two messages (two backlog entries), the newest whole; the wait has run
// a few steps.
void StartTwoMessages(AdvHarness& h) {
  // MsgShowNoWait lets the script run on in the same step, so by the time the wait below sees
  // AVG_MSG_SHOWN both texts have been set and the second stands in the window.
  MsgTest_Start(h, " WindowOpen 1\n MsgShowNoWait \"いち\", 1\n MsgShowNoWait \"に\", 2\n");
  // A fatal assertion here leaves this helper alone; the calling test still runs on with whatever
  // state was reached.
  ASSERT_GE(h.runUntil([] { return g_Msg.state == AVG_MSG_SHOWN; }, 10, "the message"), 0);
  // The steps carry the message's step counter past its first value, at which keys are still
  // ignored. Clearing the calls afterwards makes later sound counts start from zero.
  h.step(3);
  h.clearCalls();
}

// Compares the whole call text, so the sound with another second argument is not counted.
int Sounds999(const AdvHarness& h) {
  int n = 0;
  for (const std::string& c : h.calls()) n += c == "AVG_PlaySE(999, 255)";
  return n;
}

// Screen x and y of a point on each button; entry b belongs to sprite 66 + b.
const int kButtonCentre[5][2] = {{29, 400}, {29, 455}, {614, 390}, {614, 440}, {596, 460}};

TEST(MsgButtons, FacesByHover) {
  AdvHarness h;
  StartTwoMessages(h);
  // Base source x of sprites 66 to 70, and what the hover adds.
  const int base[5] = {1, 1, 33, 33, 192};
  const int hover[5] = {64, 0, 64, 64, 10};  // button 1 lights only on a read text
  for (int b = 0; b < 5; ++b) {
    h.cursor(kButtonCentre[b][0], kButtonCentre[b][1]);
    h.step(1);
    // Checks the other four sprites too, so a button that was lit in the pass before must have
    // gone back to its base. With b = 2, sprite 68 is expected at 33 + 64 = 97 and the others at
    // 1, 1, 33 and 192.
    for (int s = 0; s < 5; ++s)
      EXPECT_EQ(g_Sprites[66 + s].src[0].x, base[s] + (s == b ? hover[s] : 0)) << "hover " << b << " sprite " << 66 + s;
  }
}

TEST(MsgButtons, ReadSkipButtonFaces) {
  struct Row {
    const char* what;
    int read, skipOn, hovered, autoMode;
    int sx;
  };
  // The face is a shift from x 1: 0 unread, 64 hovered, 128 skip on, 192 read. Skip on wins over
  // the hover, auto mode suppresses the hover face, and an unread text keeps the plain face even
  // under the cursor.
  const Row rows[] = {
      {"unread", 0, 0, 0, 0, 1},           {"unread, hovered", 0, 0, 1, 0, 1},
      {"read", 1, 0, 0, 0, 1 + 192},       {"read, hovered", 1, 0, 1, 0, 1 + 64},
      {"read, hovered, auto mode", 1, 0, 1, 1, 1 + 192},
      {"skip on", 1, 1, 0, 0, 1 + 128},    {"skip on, hovered", 1, 1, 1, 0, 1 + 128},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    StartTwoMessages(h);
    // This flag is what makes the current text count as read. It and the two switches are set once
    // the messages stand, so the start itself runs without them.
    g_Settings.scene_replay = r.read;
    g_SkipRead = r.skipOn;
    g_AutoMode = r.autoMode;
    h.cursor(r.hovered ? kButtonCentre[1][0] : 320, r.hovered ? kButtonCentre[1][1] : 200);
    h.step(1);
    EXPECT_EQ(g_Sprites[67].src[0].x, r.sx) << r.what;
    // Both switches are globals rather than members of the harness, so they are put back before
    // the next row starts its script.
    g_AutoMode = 0;
    g_SkipRead = 0;
  }
}

TEST(MsgButtons, HidingAndShowingTheWindow) {
  struct Row {
    const char* what;
    bool byButton;  // else Enter
    int showKey;    // key that shows it again
  };
  const Row rows[] = {
      {"Enter, then Space", false, INP_KEY_SPACE},
      {"button 0, then Escape", true, INP_KEY_ESC},
      {"Enter, then Enter", false, INP_KEY_ENTER},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    StartTwoMessages(h);
    // Taken from the game rather than written as a constant, because hiding must store this value
    // in savedState and showing must bring the same one back.
    int before = g_Msg.state;
    if (r.byButton) {
      h.cursor(kButtonCentre[0][0], kButtonCentre[0][1]);
      h.click(0);
    } else {
      h.press(INP_KEY_ENTER);
    }
    h.step(1);
    EXPECT_EQ(g_Msg.state, AVG_MSG_HIDDEN) << r.what;
    EXPECT_EQ(g_Msg.savedState, before) << r.what;
    // The script is held while the window is hidden, so no new text can arrive behind it.
    EXPECT_EQ(g_SystemScriptOn, 0) << r.what;
    EXPECT_EQ(Sounds999(h), 1) << r.what;
    for (int s = 63; s <= 70; ++s) EXPECT_EQ(g_Sprites[s].visible, 0) << r.what << " " << s;
    EXPECT_EQ(g_TextObjects[4].visible, 0) << r.what;
    // Moves off button 0 and lets time pass: neither the cursor's move nor idle steps may bring
    // the window back.
    h.cursor(320, 200);
    h.step(3);
    EXPECT_EQ(g_Msg.state, AVG_MSG_HIDDEN) << "stays hidden";
    h.press(r.showKey);
    h.step(1);
    EXPECT_EQ(g_Msg.state, before) << r.what;
    EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPEN) << r.what;
    EXPECT_EQ(g_TextObjects[4].visible, 1) << r.what;
    for (int s = 63; s <= 70; ++s) EXPECT_EQ(g_Sprites[s].visible, 1) << r.what << " " << s;
    // The script flag is looked at one step later than the window, since the step that shows the
    // window still began in the hidden state.
    h.step(1);
    EXPECT_EQ(g_SystemScriptOn, 1) << "script on after the hidden state, " << r.what;
    EXPECT_EQ(h.boxes(), std::vector<std::string>{});
  }
}

TEST(MsgButtons, ReadSkipButtonSwitchesSkipOnAndSoundsOnlyOnAReadText) {
  for (int read = 0; read <= 1; ++read) {
    AdvHarness h;
    StartTwoMessages(h);
    g_Settings.scene_replay = read;
    h.cursor(kButtonCentre[1][0], kButtonCentre[1][1]);
    h.click(0);
    h.step(1);
    EXPECT_EQ(g_SkipRead, 1) << read;
    // The loop value is also the expected count: no sound on an unread text, one on a read text,
    // while g_SkipRead becomes 1 in both cases.
    EXPECT_EQ(Sounds999(h), read) << read;
    g_SkipRead = 0;
  }
}

TEST(MsgButtons, KeysWaitWhileSkipOrCancelIsSetOrTheWaitHasJustBegun) {
  struct Key {
    const char* what;
    int key;  // -1: the wheel
  };
  const Key keys[] = {{"Enter", INP_KEY_ENTER}, {"wheel", -1}, {"Page Up", INP_KEY_PAGEUP},
                      {"Page Down", INP_KEY_PAGEDOWN}, {"Home", INP_KEY_HOME}, {"End", INP_KEY_END}};
  enum { kSkip, kCancel, kJustBegun };
  for (const Key& k : keys) {
    for (int cond : {kSkip, kCancel, kJustBegun}) {
      AdvHarness h;
      StartTwoMessages(h);
      if (cond == kJustBegun) g_Msg.stepCounter = 0;  // 1 in the coming step
      // Ctrl has to be held to count as skip, while a single press of Escape is enough for cancel.
      // Both are set up before the key under test, so the same step sees the two together.
      if (cond == kSkip) h.hold(INP_KEY_CTRL);
      if (cond == kCancel) h.press(INP_KEY_ESC);
      if (k.key < 0) h.wheel(120);
      else h.press(k.key);
      // Read after the condition is set but before the step, so the comparison covers just the one
      // step in which both inputs meet.
      int before = g_Msg.state;
      h.clearCalls();
      h.step(1);
      std::string what = std::string(k.what) + (cond == kSkip ? " with skip" : cond == kCancel ? " with cancel" : " at step 1");
      // An unchanged state shows that Enter did not hide the window. For the wheel and paging keys
      // the position tells: 0 is the newest entry, and with two entries in the backlog there was
      // an older one to move to.
      EXPECT_EQ(g_Msg.state, before) << what;
      EXPECT_EQ(g_Backlog.position, 0) << what;
      EXPECT_EQ(Sounds999(h), 0) << what;
      // Escape opens the in-game menu, which hides the window itself.
      if (cond != kCancel) EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPEN) << what;
    }
  }
}

}  // namespace
