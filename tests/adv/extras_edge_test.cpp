// The extras screens at their edges: no wait and the skip key pressed in
// the middle of every wipe, turn and zoom; "Sys.sav" with everything set
// and with nothing; a thumbnail missing from the data.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/adv/extras_support.h"

namespace {

enum Screen { GALLERY = 4, REPLAY = 5, MUSIC = 7 };

const int32_t& StateOf(int button) {
  return button == GALLERY ? g_Gallery.state : button == REPLAY ? g_Replay.state : g_MusicRoom.state;
}
const int32_t& CounterOf(int button) {
  return button == GALLERY ? g_Gallery.counter : button == REPLAY ? g_Replay.counter : g_MusicRoom.counter;
}

struct TimingCase {
  int button;
  bool skipMidWipe;  // else wait 0
};

std::string TimingName(const ::testing::TestParamInfo<TimingCase>& i) {
  const char* screen = i.param.button == GALLERY ? "Gallery" : i.param.button == REPLAY ? "Replay" : "Music";
  return std::string(screen) + (i.param.skipMidWipe ? "SkipMidWipe" : "NoWait");
}

class ExtrasTiming : public ::testing::TestWithParam<TimingCase> {};

// Each screen opens and closes in a bounded number of steps.
TEST_P(ExtrasTiming, OpensAndClosesInBoundedSteps) {
  TITLE_NEED_DEMO();
  const TimingCase c = GetParam();
  AdvHarness h;
  Extras_Start(h, SysSav().extras().code(6000).scene(4));
  if (!c.skipMidWipe) g_Settings.wait = 0;
  Extras_Open(h, c.button);
  const int32_t& state = StateOf(c.button);
  const int32_t& counter = CounterOf(c.button);
  // The wipe in.
  h.runUntil([&] { return state == 2; }, 5, "the wipe in");
  if (c.skipMidWipe) {
    h.runUntil([&] { return counter >= 30; }, 40, "the middle of the wipe");
    h.hold(INP_KEY_CTRL);
  }
  EXPECT_GE(h.runUntil([&] { return state == 4; }, c.skipMidWipe ? 3 : 2, "running"), 0);
  h.hold(INP_KEY_CTRL, false);
  h.step(2);
  // The wipe out.
  h.click(1);
  h.runUntil([&] { return state == 3; }, 3, "the wipe out");
  if (c.skipMidWipe) {
    h.runUntil([&] { return counter >= 30; }, 40, "the middle of the wipe");
    h.hold(INP_KEY_CTRL);
  }
  EXPECT_GE(h.runUntil([] { return TitleStep() == 12; }, c.skipMidWipe ? 4 : 3, "closed"), 0);
  h.hold(INP_KEY_CTRL, false);
  for (int s = kS; s <= kS + 61; ++s) EXPECT_FALSE(DSP_IsSlotUsed(s)) << s;
  for (int s = kP; s <= kP + 35; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ExtrasEdges, ExtrasTiming,
                         ::testing::Values(TimingCase{GALLERY, false}, TimingCase{GALLERY, true},
                                           TimingCase{REPLAY, false}, TimingCase{REPLAY, true},
                                           TimingCase{MUSIC, false}, TimingCase{MUSIC, true}),
                         TimingName);

// The gallery's turn and zooms: the skip key in the middle ends each in the next step.
TEST(ExtrasEdges, SkipMidTurnAndZoomEndsThem) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  Extras_Start(h, SysSav().extras().code(6000).code(16000).code(2000).code(2001));
  Extras_Open(h, GALLERY);
  Extras_UntilRunning(h, g_Gallery.state);
  auto skipFrom = [&](int sub, int at) {
    h.runUntil([&] { return g_Gallery.sub == sub && g_Gallery.subCounter >= at; }, 80, "the middle");
    h.hold(INP_KEY_CTRL);
    h.step(1);
    h.hold(INP_KEY_CTRL, false);
    EXPECT_NE(g_Gallery.sub, sub) << sub;
  };
  h.press(INP_KEY_PAGEDOWN);
  skipFrom(2, 30);  // the turn
  h.step(2);
  EXPECT_EQ(g_Gallery.sub, 0);
  Extras_Click(h, 1);
  h.cursor(2, 2);
  skipFrom(3, 7);  // the zoom in
  h.step(1);
  ASSERT_EQ(g_Gallery.sub, 7);
  h.click(0);
  skipFrom(5, 7);  // the next variation
  h.step(1);
  h.click(0);
  skipFrom(4, 7);  // the zoom out
  EXPECT_FALSE(DSP_IsSlotUsed(kS + 51));
}

// "Sys.sav" with every CG bit, scene byte and variable set: every cell and
// every page holds something, the extra piece is offered, nothing breaks.
TEST(ExtrasEdges, EverythingSetInTheSystemFile) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  SysSav sys;
  for (size_t i = SAV_OFFSET_CG; i < sys.bytes.size(); ++i) sys.bytes[i] = '\xff';
  Extras_Start(h, sys);
  Extras_Open(h, GALLERY);
  Extras_UntilRunning(h, g_Gallery.state);
  for (int p = 0; p < 7; ++p) {
    EXPECT_EQ(MNU_CountSeenOnPage(p), p < 6 ? 12 : 4) << p;
    if (p < 6) {
      h.press(INP_KEY_PAGEDOWN);
      h.step(1);
      h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.subCounter > 0; }, 200, "the turn ends");
    }
  }
  EXPECT_EQ(g_Gallery.counts[0], 1);
  h.click(1);
  h.runUntil([] { return TitleStep() == 12; }, 200, "back in the menu");
  Extras_Open(h, REPLAY);
  Extras_UntilRunning(h, g_Replay.state);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(DSP_IsSlotUsed(kS + 29 + i)) << i;
  h.click(1);
  h.runUntil([] { return TitleStep() == 12; }, 200, "back in the menu");
  Extras_Open(h, MUSIC);
  Extras_UntilRunning(h, g_MusicRoom.state);
  EXPECT_EQ(MNU_MusicExtraTracks(), 23);
  EXPECT_EQ(INP_IsAreaEnabled(kGroup, 22), 1);
  h.click(1);
  h.runUntil([] { return TitleStep() == 12; }, 200, "back in the menu");
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// Nothing seen and nothing unlocked (only the extras themselves): empty
// pages turn in one step, no cell can be chosen, the replay list is empty.
TEST(ExtrasEdges, NothingSetInTheSystemFile) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  Extras_Start(h, SysSav().extras());
  Extras_Open(h, GALLERY);
  Extras_UntilRunning(h, g_Gallery.state);
  for (int p = 0; p < 7; ++p) EXPECT_EQ(MNU_CountSeenOnPage(p), 0) << p;
  for (int i = 0; i < 12; ++i) {
    Extras_Click(h, i);
    EXPECT_EQ(g_Gallery.sub, 0) << i;
  }
  h.click(1);
  h.runUntil([] { return TitleStep() == 12; }, 200, "back in the menu");
  Extras_Open(h, REPLAY);
  Extras_UntilRunning(h, g_Replay.state);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(DSP_IsSlotUsed(kS + 29 + i)) << i;
  h.clearCalls();
  for (int i = 0; i < 10; ++i) Extras_Click(h, i);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{});
  EXPECT_EQ(g_Replay.state, 4);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// A seen code whose pictures the data lacks: the loader's box once per
// load, and the screen still runs, shows the cell and releases everything.
TEST(ExtrasEdges, MissingThumbnailGivesTheLoadersBoxOncePerLoad) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  g_GalleryTable[0][0][0] = 8888;  // "v88880s.bmp" and "v88880.bmp" are not in the data
  Extras_Start(h, SysSav().extras().code(8888).code(1000));
  size_t before = h.boxes().size();
  Extras_Open(h, GALLERY);
  Extras_UntilRunning(h, g_Gallery.state);
  const std::vector<std::string> all = h.boxes();
  std::vector<std::string> boxes(all.begin() + (long)before, all.end());
  ASSERT_EQ(boxes.size(), 2u) << "the thumbnail and the strip";
  for (const std::string& b : boxes) EXPECT_NE(b.find("v88880s.bmp"), std::string::npos) << b;
  EXPECT_TRUE(DSP_IsSlotUsed(kS + 17)) << "an empty thumbnail holds the cell";
  EXPECT_EQ(g_Gallery.counts[0], 1);
  // Chosen: the full picture's box, then the viewing goes on and ends.
  Extras_Click(h, 0);
  h.cursor(2, 2);
  h.runUntil([] { return g_Gallery.sub == 7; }, 40, "viewing");
  EXPECT_EQ(h.boxes().size(), before + 3);
  EXPECT_NE(h.boxes().back().find("v88880.bmp"), std::string::npos);
  h.click(0);
  h.runUntil([] { return g_Gallery.sub == 0; }, 40, "browsing again");
  h.click(1);
  h.runUntil([] { return TitleStep() == 12; }, 200, "back in the menu");
  for (int s = kS; s <= kS + 61; ++s) EXPECT_FALSE(DSP_IsSlotUsed(s)) << s;
  for (int s = kP; s <= kP + 35; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  EXPECT_EQ(h.boxes().size(), before + 3);
}

}  // namespace
