// The idle screen of a main mode outside 1 to 5, on the demo's data.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "game/adv/mnu.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/script/msg_font.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "tests/adv/title_support.h"
#include "tests/support/ref_ft.h"

namespace {

// Puts the game in a main mode that has no screen of its own and checks what the idle screen
// loads, that it keeps running, and that its blended frame equals the reference drawing byte for
// byte. Modes 0 and 7 share the first test, which steps through the load and then 1000 steps more.
// The second test calls AVG_IdleStep with chosen ticks to read the mask amount, then records one
// presented frame and rebuilds it from the three loaded bitmap slots.
class IdleScreenModes : public ::testing::TestWithParam<int> {};

TEST_P(IdleScreenModes, LoadsAndBlendsForEver) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  g_MainMode = GetParam();
  h.step(3);
  EXPECT_EQ(g_SystemScriptOn, 0);
  EXPECT_EQ(g_IdleSteps[0].step, 2);
  for (int a = 100; a <= 108; ++a) EXPECT_TRUE(g_AniSlots[a].inUse) << a;
  for (int s = 0; s < DSP_SPRITES; ++s) {
    // The animations are loaded into their slots but none may be on show.
    if (g_Sprites[s].inUse && g_Sprites[s].kind == DSP_KIND_ANI) ADD_FAILURE() << "animation on sprite " << s;
  }
  EXPECT_EQ(h.spritesInUse(), (std::vector<int>{0, 1}));
  int w = 0, hh = 0;
  for (int slot : {0, 1, 2}) {
    DSP_GetSlotSize(slot, &w, &hh);
    EXPECT_EQ(w, 640) << slot;
    EXPECT_EQ(hh, 480) << slot;
  }
  EXPECT_EQ(g_BitmapSlots[0].format, 2u);
  EXPECT_EQ(g_BitmapSlots[2].format, 0u) << "the 8-bit mask";
  for (int i : {0, 3, 4}) EXPECT_NE(g_FontGlyphs[i], nullptr) << g_FontSizeTable[i];
  h.step(1000);
  EXPECT_EQ(g_MainMode, GetParam());
  EXPECT_EQ(g_IdleSteps[0].step, 2);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(IdleScreen, IdleScreenModes, ::testing::Values(0, 7));

TEST(IdleScreen, MaskAmountFollowsTheTickAndTheFrameMatchesTheModel) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  TitleStart(h);
  g_MainMode = 0;
  h.step(3);
  const int ticks[6] = {0, 10, 63, 64, 127, 128};
  // The amount climbs 4 a tick to 63 x 4 = 252, turns at 254 on tick 64, and is down to 254 - 63 x
  // 4 = 2 at tick 127, where tick 128 leaves it.
  const int amounts[6] = {0, 40, 252, 254, 2, 2};
  for (int i = 0; i < 6; ++i) {
    g_Tick60 = ticks[i];
    AVG_IdleStep();
    EXPECT_EQ((int)(g_Sprites[1].secondBlend >> 16), amounts[i]) << ticks[i];
    EXPECT_EQ(g_Sprites[1].secondSlot, 2);
  }
  // The frame the game presents against the model's two draws.
  FakeRecordFrames(true);
  h.step(1);
  FakeRecordFrames(false);
  // Read after the step, because the presented frame used the amount of that step and not the last
  // one from the table.
  const int amount = (int)(g_Sprites[1].secondBlend >> 16);
  ASSERT_FALSE(FakeFrames().empty());
  const FakeFrame& got = FakeFrames().back();
  ref::Pic want;
  want.w = 640, want.h = 480, want.bpp = 3;
  const ImageF& p0 = g_BitmapSlots[0].image24;
  want.px.assign(p0.pixels, p0.pixels + 640 * 480 * 3);
  // Copied for its size and depth; the pixels are replaced by those of slot 1.
  ref::Pic p1 = want;
  const ImageF& i1 = g_BitmapSlots[1].image24;
  p1.px.assign(i1.pixels, i1.pixels + 640 * 480 * 3);
  const ImageB& mask = g_BitmapSlots[2].image8;
  ref::Pic idx;
  idx.w = 640, idx.h = 480, idx.bpp = 1;
  idx.px.assign(mask.indices, mask.indices + 640 * 480);
  uint32_t pal[256];
  for (int i = 0; i < 256; ++i)
    pal[i] = mask.palette[i] & 0xFFFFFFu;  // B, G, R, x bytes
  ref::Blit2 b;
  b.sw = 640, b.sh = 480, b.s2w = 640, b.s2h = 480;
  b.mode = 0, b.level2 = (unsigned)amount;
  // Draws into want, which therefore has to hold the picture of slot 0 beforehand.
  ref::DrawFFB(want, p1, idx, pal, b);
  ASSERT_EQ(got.bgr.size(), want.px.size());
  EXPECT_TRUE(got.bgr == want.px) << "amount " << amount;
}

}  // namespace
