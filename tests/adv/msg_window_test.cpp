// The message window: its opening and closing over the wait-scaled
// duration with the fade, keys and zoom, the instant forms and the buttons'
// hit areas.
#include <gtest/gtest.h>
#include <string>
#include "game/adv/avg_msg.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/inp.h"
#include "tests/adv/msg_support.h"

namespace {

int StepsToOpen(AdvHarness& h, int bound) {
  for (int n = 1; n <= bound; ++n) {
    h.step(1);
    if (g_Msg.windowState == AVG_WIN_OPEN) return n;
  }
  return -1;
}

TEST(MsgWindow, OpeningTakesTheWaitScaledSteps) {
  struct Row {
    int wait, winEff;
    bool skip;
    int steps;
  };
  const Row rows[] = {
      {0, 1, false, 1}, {1, 1, false, 10}, {2, 1, false, 40}, {4, 1, false, 160},
      {2, 0, false, 1}, {4, 0, false, 1},  {2, 1, true, 1},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    MsgSettings s;
    s.wait = r.wait;
    s.winEff = r.winEff;
    MsgTest_Start(h, "", s);
    h.step(2);
    if (r.skip) h.hold(INP_KEY_CTRL);
    h.step(1);
    AVG_OpenMsgWindow(0);
    EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPENING);
    EXPECT_EQ(AVG_GetMsgWindowOpenState(), -1);
    EXPECT_EQ(AVG_IsMsgWindowSettled(), 0);
    EXPECT_EQ(StepsToOpen(h, 200), r.steps) << "wait " << r.wait << " win_eff " << r.winEff << " skip " << r.skip;
    EXPECT_EQ(AVG_GetMsgWindowOpenState(), 1);
    // Closing takes as long.
    h.step(1);
    AVG_CloseMsgWindow(0);
    int n = 0;
    while (g_Msg.windowState != AVG_WIN_CLOSED && n < 200) {
      h.step(1);
      ++n;
    }
    EXPECT_EQ(n, r.steps) << "closing, wait " << r.wait;
    EXPECT_FALSE(DSP_IsSpriteUsed(63));
  }
}

// Fade level f at counter c of n steps: body, parts and buttons, zoom.
TEST(MsgWindow, FadeBlendWordsKeysAndZoom) {
  struct Row {
    int level, winBld;
    int counter;  // of the 40 steps at wait 2
    uint32_t body, parts;
    int zoom;  // 0: none
  };
  // f = counter * 256 / 40.
  const Row rows[] = {
      {1, 1, 10, (64 * 192 / 256) << 16 | 10, 64 << 16 | 10, 256 - 64 * 64 / 256},
      {1, 2, 20, (128 * 192 / 256) << 16 | 10, 128 << 16 | 10, 256 - 128 * 128 / 256},
      {1, 0, 30, 192 << 16 | 10, 192 << 16 | 10, 256 - 192 * 192 / 256},
      {0, 1, 10, (64 * 192 / 256) << 16 | 12, 64 << 16 | 12, 0},
      {0, 0, 20, 128 << 16 | 12, 128 << 16 | 12, 0},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    MsgSettings s;
    s.wait = 2;
    s.level = r.level;
    s.winBld = r.winBld;
    MsgTest_Start(h, "", s);
    h.step(2);
    AVG_OpenMsgWindow(0);
    for (int s2 = 63; s2 <= 70; ++s2) EXPECT_EQ(g_Sprites[s2].key, 0) << "animated opening: keys 0";
    h.step(r.counter);
    ASSERT_EQ(g_Msg.windowCounter, r.counter);
    EXPECT_EQ(g_Sprites[63].blend, r.body) << "level " << r.level << " win_bld " << r.winBld;
    for (int s2 = 64; s2 <= 70; ++s2) EXPECT_EQ(g_Sprites[s2].blend, r.parts) << s2;
    for (int s2 = 63; s2 <= 70; ++s2) {
      if (r.zoom) {
        EXPECT_EQ(g_Sprites[s2].mode, DSP_MODE_ZOOM) << s2;
        EXPECT_EQ(g_Sprites[s2].zoom, r.zoom) << s2;
        EXPECT_EQ(g_Sprites[s2].zoomX, 320);
        EXPECT_EQ(g_Sprites[s2].zoomY, 420);
      } else {
        EXPECT_EQ(g_Sprites[s2].mode, DSP_MODE_PLAIN) << s2;
      }
    }
  }
}

TEST(MsgWindow, SteadyAndInstantLookByBlendingAndLevel) {
  struct Row {
    int level, winBld;
    uint32_t body;
    int frameKey;
  };
  const Row rows[] = {
      {1, 0, 0, 0}, {1, 1, 0xC0000A, -2}, {1, 2, 0x80000C, 0}, {0, 1, 0xC0000A, 0},
  };
  for (const Row& r : rows) {
    for (int instant = 0; instant <= 1; ++instant) {
      AdvHarness h;
      MsgSettings s;
      s.level = r.level;
      s.winBld = r.winBld;
      MsgTest_Start(h, "", s);
      h.step(2);
      AVG_OpenMsgWindow(instant);
      if (instant) {
        EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPEN);
        for (int k = 66; k <= 70; ++k) EXPECT_EQ(g_Sprites[k].key, -1) << k;
      }
      h.step(instant ? 1 : 12);
      ASSERT_EQ(g_Msg.windowState, AVG_WIN_OPEN);
      std::string what = "level " + std::to_string(r.level) + " win_bld " + std::to_string(r.winBld) +
                         (instant ? " instant" : " animated");
      EXPECT_EQ(g_Sprites[63].blend, r.body) << what;
      for (int k = 63; k <= 65; ++k) EXPECT_EQ(g_Sprites[k].key, r.frameKey) << what << " " << k;
      for (int k = 64; k <= 70; ++k) EXPECT_EQ(g_Sprites[k].blend, 0u) << what << " " << k;
      EXPECT_EQ(g_Sprites[63].mode, DSP_MODE_PLAIN) << what;
      EXPECT_EQ(g_Sprites[63].point[0].x, 50);
      EXPECT_EQ(g_Sprites[63].point[0].y, 360);
      EXPECT_EQ(g_Sprites[63].w, 540);
      EXPECT_EQ(g_Sprites[63].h, 120);
      EXPECT_EQ(g_Sprites[63].layer, 21);
      EXPECT_EQ(g_Sprites[66].layer, 22);
      EXPECT_EQ(g_Sprites[63].slot, 109);
    }
  }
}

TEST(MsgWindow, ButtonsHitAreasAndInstantClose) {
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(2);
  AVG_OpenMsgWindow(1);
  struct Area {
    int x, y, w, ht;
  };
  const Area areas[6] = {{14, 370, 31, 76}, {14, 446, 31, 24}, {604, 370, 22, 50},
                         {604, 420, 22, 50}, {592, 451, 10, 20}, {592, 369, 10, 102}};
  for (int i = 0; i < 6; ++i) {
    int x = 0, y = 0, w = 0, ht = 0;
    EXPECT_EQ(INP_GetArea(0, i, &x, &y, &w, &ht), 1) << i;
    EXPECT_EQ(x, areas[i].x) << i;
    EXPECT_EQ(y, areas[i].y) << i;
    EXPECT_EQ(w, areas[i].w) << i;
    EXPECT_EQ(ht, areas[i].ht) << i;
  }
  AVG_CloseMsgWindow(1);
  EXPECT_EQ(g_Msg.windowState, AVG_WIN_CLOSED);
  EXPECT_EQ(g_Msg.windowShown, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(INP_IsAreaEnabled(0, i), 0) << i;
  for (int s = 63; s <= 71; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
}

TEST(MsgWindow, OpenCommandMovesOnAtThePollAfterTheOpening) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen\n set r1, 1\n");
  int opened = h.runUntil([] { return g_Msg.windowShown != 0; }, 10, "the opening starts");
  ASSERT_GE(opened, 0);
  // The opening started in the step just taken, counted 1.
  ASSERT_EQ(g_Msg.windowCounter, 1);
  h.step(8);
  EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPENING);
  h.step(1);  // the 10th step
  EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPEN);
  EXPECT_EQ(g_StartedFlags[176], 1) << "still waiting";
  h.step(1);  // its poll in the 11th moves on; the step ends with it
  EXPECT_EQ(g_StartedFlags[176], 0);
  EXPECT_EQ(g_SystemScript.regs[1], 0);
  h.step(1);
  EXPECT_EQ(g_SystemScript.regs[1], 1);
}

}  // namespace
