// The backlog: the ring of 256 texts with their heights, the view at a
// position, scrolling one entry over the wait-scaled duration, the knob,
// the track and the keys, and what the script does meanwhile.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "game/adv/avg_msg.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "tests/adv/msg_support.h"

namespace {

// A game with the window open and n messages "m1" ... "mn" shown whole.
void StartWithMessages(AdvHarness& h, int n, const MsgSettings& s = MsgSettings{}) {
  // The script is empty, so every backlog entry comes from the calls below. The texts are numbered
  // from 1, which makes the newest "m" followed by n.
  MsgTest_Start(h, "", s);
  h.step(1);
  AVG_OpenMsgWindow(1);
  // All n messages are shown without a step in between. Each call still makes its own backlog
  // entry, and only the last message is left to settle in the four steps after it.
  for (int i = 1; i <= n; ++i) AVG_ShowMessage(0, ("m" + std::to_string(i)).c_str(), 1, 0, -1, -1);
  h.step(4);
  ASSERT_EQ(g_Msg.state, AVG_MSG_SHOWN);
}

// Scrolls entry by entry through the functions themselves, without harness steps. The start call
// returns 0 at the oldest entry and ends the loop. A full ring needs 255 scrolls, so the limit of
// 300 is reached only if that refusal fails.
void ScrollBackToTheEnd() {
  int n = 0;
  while (AVG_StartBacklogBack() && n < 300) {
    while (!AVG_UpdateBacklogBack()) {
    }
    ++n;
  }
}

TEST(MsgBacklog, KeepsTheNewest256AndTheOldestIsReachable) {
  AdvHarness h;
  StartWithMessages(h, 300);
  // Of 300 messages the first 44 have been overwritten, so the oldest one left is 300 - 256 + 1 =
  // 45.
  EXPECT_EQ(g_Backlog.count, 256);
  ScrollBackToTheEnd();
  // Positions count back from the newest entry at 0, so the oldest of 256 is at -255.
  EXPECT_EQ(g_Backlog.position, -255);
  EXPECT_EQ(MsgTest_Text(4), "m45") << "by scrolling";
  EXPECT_EQ(AVG_StartBacklogBack(), 0);
  AVG_SetBacklogPosition(0);
  EXPECT_EQ(MsgTest_Text(4), "m300");
  // Home must arrive at the same entry in one go that the scrolling reached step by step.
  h.press(INP_KEY_HOME);
  h.step(1);
  EXPECT_EQ(g_Msg.state, AVG_MSG_BACKLOG);
  EXPECT_EQ(g_Backlog.position, -255) << "Home clamps to the oldest entry";
  EXPECT_EQ(MsgTest_Text(4), "m45") << "by Home";
  EXPECT_EQ(g_Backlog.knobY, 369);
}

TEST(MsgBacklog, OneEntryKnobStaysAtTheBottomAndBackIsRefused) {
  AdvHarness h;
  StartWithMessages(h, 1);
  // The knob's place is a share of count - 1, which is 0 with a single entry. It must still come
  // out at the bottom of the track, 451.
  AVG_UpdateBacklogKnob();
  EXPECT_EQ(g_Backlog.knobY, 451);
  EXPECT_EQ(g_Sprites[70].point[0].y, 451);
  EXPECT_EQ(AVG_StartBacklogBack(), 0);
  h.cursor(614, 390);  // button 2
  h.click(0);
  h.step(1);
  EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN);
  EXPECT_EQ(g_Backlog.position, 0);
}

TEST(MsgBacklog, EntryHeightsAndTheViewAtAPosition) {
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(1);
  AVG_OpenMsgWindow(1);
  // The doubled backslash leaves a backslash and an n in the text, which is the message's own line
  // break mark, not a newline character.
  const char* texts[] = {"a", "b\\nc", "d", "e\\nf", "g", "h"};
  for (const char* t : texts) AVG_ShowMessage(0, t, 1, 0, -1, -1);
  h.step(3);
  // The head is the slot after the newest entry. Adding 255 steps back by one without going
  // negative when the head is 0.
  int newest = (g_Backlog.head + 255) % 256;
  EXPECT_EQ(g_Backlog.offset[newest], 24) << "one line";
  // The offsets grow towards the older entries. An entry's height is therefore its offset minus
  // that of the next newer one, here 48 for the two lines of "e\nf".
  EXPECT_EQ(g_Backlog.offset[(newest + 256 - 2) % 256] - g_Backlog.offset[(newest + 256 - 1) % 256], 48)
      << "two lines";
  struct Row {
    int position;
    const char* text[5];
    int y[5];
    int colour[5];
  };
  // Heights from the oldest: a 24, b\nc 48, d 24, e\nf 48, g 24, h 24.
  const Row rows[] = {
      {0, {"h", nullptr}, {374}, {0}},
      {-1, {"g", "h", nullptr}, {374, 398}, {10, 0}},
      {-4, {"b\\nc", "d", "e\\nf", "g", "h"}, {374, 422, 446, 494, 518}, {10, 10, 10, 10, 0}},
  };
  // The entry at the position goes on top at y = 374 and each newer one follows below by its
  // predecessor's height. At -4 that gives 374, 374 + 48 = 422, then 446, 494 and 518. The newest
  // has colour 0, older ones 10.
  for (const Row& r : rows) {
    AVG_SetBacklogPosition(r.position);
    for (int i = 0; i < 5; ++i) {
      const TextObject& t = g_TextObjects[4 + i];
      // A null text ends the expected list. The remaining text objects up to 8 must be free, or
      // lines from an earlier position would stay on screen.
      if (!r.text[i]) {
        EXPECT_EQ(t.inUse, 0) << r.position << " text " << 4 + i;
        for (int k = i; k < 5; ++k) EXPECT_EQ(g_TextObjects[4 + k].inUse, 0);
        break;
      }
      EXPECT_EQ(MsgTest_Text(4 + i), r.text[i]) << r.position;
      EXPECT_EQ(t.y, r.y[i]) << r.position << " text " << 4 + i;
      EXPECT_EQ(t.x, 70);
      EXPECT_EQ(t.colour, r.colour[i]) << r.position << " text " << 4 + i;
      EXPECT_EQ(t.clip->left, 60);
      // The clip matters during a scroll: an older line of 24 pixels starts at y = 350, and the
      // part above 372 must not show.
      EXPECT_EQ(t.clip->top, 372);
    }
  }
}

TEST(MsgBacklog, AScrollEndsAfterTheWaitScaledSteps) {
  struct Row {
    int wait;
    bool skip;
    int steps;
  };
  // The step counts are for one entry. Wait 2 takes 16 steps and wait 1 takes 4, while wait 0 and
  // held skip both finish in a single step.
  const Row rows[] = {{2, false, 16}, {1, false, 4}, {0, false, 1}, {2, true, 1}};
  for (const Row& r : rows) {
    AdvHarness h;
    MsgSettings s;
    s.wait = r.wait;
    StartWithMessages(h, 3, s);
    if (r.skip) {
      // The keys wait while skipping: the scroll is started by its function.
      h.hold(INP_KEY_CTRL);
      h.step(1);
      ASSERT_EQ(AVG_StartBacklogBack(), 1);
      // The function only prepares the scroll. The state is set by hand so that the following
      // steps carry it on as they would after a key.
      g_Msg.state = AVG_MSG_BACK;
    } else {
      h.wheel(120);  // back one entry, started in this step
      h.step(1);
    }
    ASSERT_EQ(g_Msg.state, AVG_MSG_BACK) << r.wait;
    int n = 0;
    while (g_Msg.state == AVG_MSG_BACK && n < 100) {
      // Only the steps in between are checked, so rows with a single step pass over this. With 16
      // steps, step 4 expects 374 - 24 + 4 * 24 / 16 = 356.
      if (n > 0 && n < r.steps) {
        // Moving down by k x height / n: the older entry comes in from above.
        EXPECT_EQ(g_TextObjects[4].y, 374 - 24 + n * 24 / r.steps) << "wait " << r.wait << " k " << n;
        EXPECT_EQ(MsgTest_Text(4), "m2");
      }
      h.step(1);
      ++n;
    }
    EXPECT_EQ(n, r.steps) << "wait " << r.wait << " skip " << r.skip;
    EXPECT_EQ(g_Backlog.position, -1);
    EXPECT_EQ(g_TextObjects[4].y, 374);
    EXPECT_EQ(MsgTest_Text(4), "m2");
    EXPECT_EQ(MsgTest_Text(5), "m3");
    EXPECT_EQ(g_Msg.state, AVG_MSG_BACKLOG);
  }
}

TEST(MsgBacklog, KnobFollowsThePositionAndADragToTheTopReachesTheOldest) {
  AdvHarness h;
  StartWithMessages(h, 11);
  struct Row {
    int position, y;
  };
  // The track is 451 - 369 = 82 pixels long and 11 entries make 10 gaps. One entry back moves the
  // knob by 82 / 10 = 8 pixels up to 443, and five move it by 41.
  for (Row r : {Row{0, 451}, Row{-1, 451 - 82 / 10}, Row{-5, 451 - 41}, Row{-10, 369}}) {
    AVG_SetBacklogPosition(r.position);
    AVG_UpdateBacklogKnob();
    EXPECT_EQ(g_Backlog.knobY, r.y) << r.position;
    int x = 0, y = 0, w = 0, ht = 0;
    // Area 4 is the knob's click area. It has to move along with the picture, or the knob could
    // not be caught where it is drawn.
    INP_GetArea(0, 4, &x, &y, &w, &ht);
    EXPECT_EQ(y, r.y);
  }
  AVG_SetBacklogPosition(0);
  AVG_UpdateBacklogKnob();
  // Press on the knob, drag up past the top, let go.
  h.cursor(596, 460);
  // The button is held down, not clicked, because the drag lasts until the release below.
  h.button(0, true);
  h.step(1);
  EXPECT_EQ(g_Msg.state, AVG_MSG_DRAG);
  EXPECT_EQ(g_SystemScriptOn, 0);
  h.cursor(596, 300);
  h.step(2);
  EXPECT_EQ(g_Sprites[70].point[0].y, 369) << "clamped to the track";
  // The view follows while the button is still down. The release only changes the state from drag
  // to backlog.
  EXPECT_EQ(g_Backlog.position, -10);
  EXPECT_EQ(MsgTest_Text(4), "m1");
  h.button(0, false);
  h.step(1);
  EXPECT_EQ(g_Msg.state, AVG_MSG_BACKLOG);
  EXPECT_EQ(g_Backlog.knobY, 369);
}

TEST(MsgBacklog, TrackKeysAndClicks) {
  struct Row {
    const char* what;
    int start;  // position before
    std::function<void(AdvHarness&)> act;
    int position;
  };
  // A click on the track moves four entries, while a page key, the wheel and button 3 move one. At
  // -8 the knob is near 386, so y = 445 lies below it and leads to -4. At -2 it is near 435, so y
  // = 372 lies above it and leads to -6.
  const Row rows[] = {
      {"track below the knob", -8, [](AdvHarness& h) { h.cursor(596, 445); h.click(0); }, -4},
      {"track above the knob", -2, [](AdvHarness& h) { h.cursor(596, 372); h.click(0); }, -6},
      {"Page Down", -3, [](AdvHarness& h) { h.press(INP_KEY_PAGEDOWN); }, -2},
      {"Page Up", -3, [](AdvHarness& h) { h.press(INP_KEY_PAGEUP); }, -4},
      {"wheel toward the user", -3, [](AdvHarness& h) { h.wheel(-120); }, -2},
      {"End", -7, [](AdvHarness& h) { h.press(INP_KEY_END); }, 0},
      {"a click on no area", -7, [](AdvHarness& h) { h.click(0); }, 0},
      {"button 3", -7, [](AdvHarness& h) { h.cursor(614, 440); h.click(0); }, -6},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    MsgSettings s;
    // With wait 0 a scroll ends in one step, so the three steps below are enough for every row.
    s.wait = 0;
    StartWithMessages(h, 11, s);
    // The backlog is entered by hand here, so the state to return to must be stored by hand as
    // well. Rows that end at 0 expect it back.
    g_Msg.savedState = g_Msg.state;
    g_Msg.state = AVG_MSG_BACKLOG;
    AVG_SetBacklogPosition(r.start);
    AVG_UpdateBacklogKnob();
    // Placed before the action because the row that clicks on no area relies on this spot. Rows
    // that need another place move the cursor themselves.
    h.cursor(320, 200);
    r.act(h);
    h.step(3);
    EXPECT_EQ(g_Backlog.position, r.position) << r.what;
    // Reaching the newest entry also leaves the backlog, and the message is shown in its normal
    // colour again.
    if (r.position == 0) {
      EXPECT_EQ(g_Msg.state, AVG_MSG_SHOWN) << r.what;
      EXPECT_EQ(MsgTest_Text(4), "m11") << r.what;
      EXPECT_EQ(g_TextObjects[4].colour, 0) << r.what;
    }
  }
}

TEST(MsgBacklog, AnAppendedPieceIsWholeWhenScrolledBack) {
  AdvHarness h;
  StartWithMessages(h, 1);
  AVG_ShowMessage(0, "first", 1, 0, -1, -1);
  AVG_AppendMessage(0, "second", 1, 0);
  AVG_ShowMessage(0, "third", 1, 0, -1, -1);
  h.step(3);
  // Position -1 is the joined entry: the appended piece has no entry of its own, and "third" is
  // the newest.
  AVG_SetBacklogPosition(-1);
  EXPECT_EQ(MsgTest_Text(4), "first\\n\\ksecond");
  EXPECT_EQ(g_TextObjects[4].page, -1) << "older entries show every page";
  // If the height measured for "first" alone were kept, the next text would be drawn over the
  // appended line.
  EXPECT_EQ(g_TextObjects[5].y - g_TextObjects[4].y, DSP_MeasureTextHeight(4) + 2) << "its height measured again";
}

TEST(MsgBacklog, TrackClickAtAPageMarkThenEndReturnsToThePageMark) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n MsgShowNoWait \"one\", 1\n MsgShowNoWait \"two\", 2\n"
                   " MsgShow 0, \"three\\kfour\", 3\n set r1, 1\n");
  // runUntil gives a negative result when the condition is not met in time, so the test stops here
  // instead of going on from the wrong state.
  ASSERT_GE(h.runUntil([] { return g_Msg.state == AVG_MSG_PAGE; }, 10, "the page mark"), 0);
  h.step(3);
  // With three entries, the four that a track click moves are cut to the oldest, position -2.
  h.cursor(596, 372);  // the track above the knob
  h.click(0);
  h.step(1);
  EXPECT_EQ(g_Msg.state, AVG_MSG_BACKLOG);
  EXPECT_EQ(g_Backlog.position, -2);
  EXPECT_EQ(g_SystemScriptOn, 0) << "the script is off while the backlog is viewed";
  h.cursor(320, 200);
  // The cursor leaves the track before End is pressed, so only the key acts on the backlog.
  h.step(2);
  h.press(INP_KEY_END);
  h.step(2);
  EXPECT_EQ(g_Backlog.position, 0);
  EXPECT_EQ(g_Msg.state, AVG_MSG_PAGE) << "back at the page mark";
  EXPECT_EQ(g_SystemScriptOn, 1);
  // Page 0 shows that the view came back to the first part, before the mark. Older entries use
  // page -1 and would have shown "four" too early.
  EXPECT_EQ(g_TextObjects[4].page, 0);
  // The reader goes on from the page mark; the message's end waits for
  // the reader too.
  h.step(2);
  h.click(0);
  ASSERT_GE(h.runUntil([] { return g_Msg.state == AVG_MSG_SHOWN; }, 40, "the rest of the message"), 0);
  h.step(3);
  h.click(0);
  // The register is set by the command after the message, so this proves that the script really
  // runs on after the detour.
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 40, "the command after the message"), 0);
}

TEST(MsgBacklog, AfterAKnobDragNeitherSkipNorATimedWaitMovesTheScriptOn) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n MsgShow 0, \"one\", 1\n WaitKey\n MsgShow 0, \"two\", 2\n WaitKey\n"
                   " MsgShow 0, \"three\", 3\n WaitKey\n MsgShow 0, \"four\", 4\n WaitKey\n"
                   " MsgShow 0, \"five\", 5\n");
  ASSERT_GE(h.runUntil([] { return g_Msg.state == AVG_MSG_SHOWN; }, 40, "one"), 0);
  h.step(3);
  h.click(0);
  ASSERT_GE(h.runUntil([] { return g_Backlog.count == 2 && g_Msg.state == AVG_MSG_SHOWN; }, 40, "two"), 0);
  h.step(3);
  // Started before the drag, so that the wait is still pending when the backlog takes over.
  AVG_SetMessageAutoAdvance(5, 0);  // a timed wait
  h.cursor(596, 460);
  h.button(0, true);
  h.step(1);
  ASSERT_EQ(g_Msg.state, AVG_MSG_DRAG);
  h.cursor(596, 300);
  h.step(1);
  h.button(0, false);
  h.step(1);
  ASSERT_EQ(g_Msg.state, AVG_MSG_BACKLOG);
  EXPECT_EQ(g_Backlog.position, -1);
  h.hold(INP_KEY_CTRL);
  // Both skip and the timed wait get 30 steps in which they could move the script on. The count
  // must stay at 2.
  h.step(30);
  EXPECT_EQ(g_Backlog.count, 2) << "no message while the backlog is viewed";
  EXPECT_EQ(g_SystemScriptOn, 0);
  h.hold(INP_KEY_CTRL, false);
  // Skip has been let go and the timed wait is taken back before End, so that the messages below
  // come from the clicks.
  AVG_SetMessageAutoAdvance(-1, 0);
  h.press(INP_KEY_END);
  h.step(2);
  EXPECT_EQ(g_SystemScriptOn, 1);
  for (int i = 0; i < 3; ++i) {
    // Remembered before the click, because each round must add exactly one entry. The lambda
    // copies the value, so it keeps the old count.
    int count = g_Backlog.count;
    h.step(3);
    h.click(0);
    ASSERT_GE(h.runUntil([count] { return g_Backlog.count == count + 1; }, 40, "the next message"), 0);
  }
  const char* order[] = {"one", "two", "three", "four", "five"};
  // Five entries do not wrap the ring, so index i is the message shown as number i. The order
  // proves that none was lost or shown twice.
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(g_Backlog.text[i], order[i]) << i;
}

}  // namespace
