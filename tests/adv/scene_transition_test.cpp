// Background transitions: every kind at both effects levels at counter 8
// of 16 (d = 128, f = 64), the fade kind on black and coloured
// backgrounds, the doubled wave, the end state and skipping.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "tests/support/adv_harness.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// The script must not load a background itself, as that would disturb the transition under test.
const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

void WriteBg(AdvHarness& h, const std::string& name) {
  MkBmpPicture p;
  p.bits = 24;
  p.width = 640;
  p.height = 480;
  p.pixels.assign((size_t)640 * 480 * 3, 77);
  std::vector<uint8_t> bmp = MKBMP_Write(p);
  h.writeFile("grp/" + name, std::string(bmp.begin(), bmp.end()));
}

// Packs a blend word as the sprites hold it, mode in the low half and level in the high half:
// Blend(10, 128) is 0x80000A.
uint32_t Blend(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }

struct Started {
  AdvHarness h;
  explicit Started(int level) {
    h.writeGameScript(kIdleScript);
    WriteBg(h, "b01000.bmp");
    h.start();
    g_FrameRate = 60;
    g_Settings.wait = 1;
    g_Settings.level = level;
    h.step(1);
  }
  // The level is restored here and not at the end of a test, so that it also happens when a
  // failing ASSERT returns early.
  ~Started() { g_Settings.level = 1; }
};

// What sprites 1-4 show at counter 8 of 16 on a neutral background colour.
struct Row {
  int kind, level;
  bool copies;        // the old screen captured into bitmap 1 on sprite 2
  uint32_t blend1;    // sprite 1's blend word
  // 0 also means that the zoom is not compared; the same goes for zoom2.
  int zoom1;          // sprite 1's zoom (0: none)
  uint32_t blend2;    // sprite 2's blend word (when it is used)
  int zoom2;
  int x1, y1, x2, y2;  // positions of sprites 1 and 2 (slides)
  int layer1, layer2;
};

TEST(SceneTransition, EveryKindAtBothLevelsAtCounterEight) {
  std::vector<Row> rows;
  for (int level : {1, 0}) {
    const bool on = level == 1;
    // 0 is checked on its own below (its duration doubles on this colour).
    rows.push_back({1, level, on, Blend(on ? 10 : 12, 128), 0, 0, 0, 0, 0, 0, 0, on ? 1 : 0, 0});
    // Six kinds use six modes in a row: kind 4 gives 23 + 2 = 25 with the level on and 29 + 2 = 31
    // with it off.
    for (int k = 2; k <= 7; k++) rows.push_back({k, level, on, Blend((on ? 23 : 29) + k - 2, 128), 0, 0, 0, 0, 0, 0, 0, on ? 1 : 0, 0});
    // These three work without a copy of the old screen at either level, so the new picture stays
    // on layer 0.
    for (int k = 8; k <= 10; k++) rows.push_back({k, level, false, Blend((on ? 38 : 35) + k - 8, 128), 0, 0, 0, 0, 0, 0, 0, 0, 0});
    rows.push_back({11, level, false, on ? Blend(10, 32) : Blend(12, 64), 64, 0, 0, 0, 0, 0, 0, 0, 0});
    rows.push_back({12, level, true, Blend(on ? 10 : 12, 192), 0, 0, 384, 0, 0, 0, 0, 1, 0});
    // Here the old screen lies on top and is the one that zooms, while the new picture waits below
    // it unblended.
    rows.push_back({13, level, true, 0, 0, on ? Blend(10, 64) : 0, -192, 0, 0, 0, 0, 0, 1});
    rows.push_back({14, level, false, on ? Blend(10, 64) : 0, -64, 0, 0, 0, 0, 0, 0, 0, 0});
    rows.push_back({15, level, true, 0, 0, Blend(on ? 10 : 12, 128), 0, 0, 0, -320, 0, 0, 2});
    const uint32_t slide = on ? Blend(10, 128) : 0;
    // In the slides the two pictures stay exactly one screen apart: 360 - (-120) = 480 in height
    // here, and 160 - (-480) = 640 in width for kind 18. The new picture still has a quarter of
    // the way to go.
    rows.push_back({16, level, true, slide, 0, slide, 0, 0, -120, 0, 360, 1, 0});
    rows.push_back({17, level, true, slide, 0, slide, 0, 0, 120, 0, -360, 1, 0});
    rows.push_back({18, level, true, slide, 0, slide, 0, 160, 0, -480, 0, 1, 0});
    rows.push_back({19, level, true, slide, 0, slide, 0, -160, 0, 480, 0, 1, 0});
    // With the level off this kind looks like the dissolve, kind 21. The 0 given for sprite 2 is
    // not compared; its word is checked separately below.
    rows.push_back({20, level, true, on ? Blend(10, 128) : Blend(13, 128), 0, 0, 0, 0, 0, 0, 0, 1, 0});
    rows.push_back({21, level, true, Blend(13, 128), 0, 0, 0, 0, 0, 0, 0, 1, 0});
  }
  for (const Row& r : rows) {
    const std::string what = "kind " + std::to_string(r.kind) + " level " + std::to_string(r.level);
    Started s(r.level);
    AVG_SetBgColor(128, 128, 128);
    AVG_LoadBg(100, 0, 0, r.kind, 0, 0, 0, 16);
    // The load just asks for the capture of the old screen. The bitmap is filled during a later
    // step, which is why its slot is checked after the eight steps.
    EXPECT_EQ(g_CapturePending != 0 && g_CaptureSlot == 1, r.copies) << what << ": capture";
    EXPECT_EQ(DSP_IsSpriteUsed(2) != 0, r.copies) << what;
    if (r.copies) {
      EXPECT_EQ(g_Sprites[2].slot, 1) << what;
    }
    s.h.step(8);
    ASSERT_EQ(AVG_IsBgTransition(), 1) << what;
    // These are references into the sprite table, so the checks after the second half of the
    // transition read the new values through them.
    const SpriteEntry& e1 = g_Sprites[1];
    const SpriteEntry& e2 = g_Sprites[2];
    EXPECT_EQ(e1.blend, r.blend1) << what;
    EXPECT_EQ(e1.layer, r.layer1) << what;
    if (r.zoom1) {
      EXPECT_EQ(e1.zoom, r.zoom1) << what;
    }
    if (r.copies) {
      if (r.kind != 20) {
        EXPECT_EQ(e2.blend, r.blend2) << what;
      }
      EXPECT_EQ(e2.layer, r.layer2) << what;
      if (r.zoom2) {
        EXPECT_EQ(e2.zoom, r.zoom2) << what;
      }
      EXPECT_EQ(e2.point[0].x, r.x2) << what;
      EXPECT_EQ(e2.point[0].y, r.y2) << what;
      EXPECT_TRUE(DSP_IsSlotUsed(1)) << what << ": the captured frame";
    }
    EXPECT_EQ(e1.point[0].x, r.x1) << what;
    EXPECT_EQ(e1.point[0].y, r.y1) << what;
    if (r.kind == 15) {
      // The split: the old screen's halves part on sprites 2-4.
      EXPECT_EQ(g_Sprites[3].point[0].x, 320) << what;
      EXPECT_EQ(g_Sprites[4].point[0].x, 320) << what;
      EXPECT_EQ(g_Sprites[4].w, 0) << what;
      EXPECT_EQ(g_Sprites[3].blend, r.blend2) << what;
      EXPECT_EQ(g_Sprites[4].layer, 1) << what;
    }
    if (r.kind == 20 && r.level) {
      EXPECT_EQ(e2.blend & 0xFFFF, 21u) << what;
      // Just the low nine bits of the level half are compared, enough for 0..256; this kind may
      // use the bits above them.
      EXPECT_EQ((e2.blend >> 16) & 511, 128u) << what;
    }
    // The end: everything back to a plain background.
    s.h.step(8);
    EXPECT_EQ(AVG_IsBgTransition(), 0) << what;
    EXPECT_EQ(e1.blend, 0u) << what;
    EXPECT_EQ(e1.layer, 0) << what;
    EXPECT_EQ(e1.mode, DSP_MODE_PLAIN) << what;
    EXPECT_EQ(e1.visible, 1) << what;
    EXPECT_EQ(e1.point[0].x, 0) << what;
    // Up to three sprites carry parts of the old screen, as in the split, so 2 to 4 must be free
    // again whichever kind ran.
    for (int sp = 2; sp <= 4; sp++) EXPECT_FALSE(DSP_IsSpriteUsed(sp)) << what << " sprite " << sp;
    EXPECT_FALSE(DSP_IsSlotUsed(1)) << what;
  }
}

TEST(SceneTransition, FadeKindOnBlackAndOnAColour) {
  {
    // The braces end this harness before the second one starts.
    Started s(1);
    AVG_SetBgColor(0, 0, 0);
    AVG_LoadBg(100, 0, 0, 0, 0, 0, 0, 16);
    EXPECT_FALSE(DSP_IsSpriteUsed(2)) << "no copy on black";
    s.h.step(8);
    // d is 128 at counter 8 of 16, and the tone rises to 128 as d reaches 256.
    EXPECT_EQ(g_Sprites[1].colour[0].r, 64) << "tone d / 2";
    s.h.step(8);
    EXPECT_EQ(AVG_IsBgTransition(), 0) << "the plain duration on black";
    EXPECT_EQ(g_Scene.bgR, 128) << "neutral after the fade kind";
    EXPECT_EQ(g_Sprites[1].colour[0].g, 128);
  }
  {
    Started s(1);
    AVG_SetBgColor(128, 128, 128);
    AVG_LoadBg(100, 0, 0, 0, 0, 0, 0, 16);
    // On a colour the old screen first darkens and then the new one brightens, each for 16 steps,
    // so the transition takes 32.
    EXPECT_TRUE(DSP_IsSpriteUsed(2)) << "a copy on a colour";
    EXPECT_FALSE(DSP_GetSpriteVisible(1)) << "the new picture hidden";
    s.h.step(8);  // d = 8 x 256 / 32
    EXPECT_EQ(g_Sprites[2].colour[0].r, 64) << "the old screen darkens";
    s.h.step(12);  // d = 160
    EXPECT_FALSE(DSP_GetSpriteVisible(2));
    EXPECT_TRUE(DSP_GetSpriteVisible(1));
    // The pictures change places at d = 128, where both are black; from there the tone is d - 128,
    // so 160 gives 32.
    EXPECT_EQ(g_Sprites[1].colour[0].r, 32) << "the new one brightens";
    // 8 + 12 + 11 = 31 steps, one short of the end, to show that the fade does not finish early.
    s.h.step(11);
    EXPECT_EQ(AVG_IsBgTransition(), 1) << "twice the duration";
    s.h.step(1);
    EXPECT_EQ(AVG_IsBgTransition(), 0);
  }
}

TEST(SceneTransition, WaveDoublesItsDefaultWithTheLevelOn) {
  for (int level : {1, 0}) {
    Started s(level);
    AVG_SetBgColor(128, 128, 128);
    AVG_LoadBg(100, 0, 0, 20, 0, 0, 0, -2);  // 30 ticks
    const int steps = s.h.runUntil([] { return AVG_IsBgTransition() == 0; }, 80, "the wave ends");
    // Doubling applies to the default duration: the row table above gives 16 for the same kind,
    // and there it ends after 16 at both levels.
    EXPECT_EQ(steps, level ? 60 : 30) << level;
  }
}

TEST(SceneTransition, SkipHeldEndsTheTransitionOnTheNextStep) {
  Started s(1);
  AVG_SetBgColor(128, 128, 128);
  AVG_LoadBg(100, 0, 0, 1, 0, 0, 0, 16);
  // Thirteen of the 16 steps are still to come, so an end on the next step can be due to the held
  // key alone.
  s.h.step(3);
  ASSERT_EQ(AVG_IsBgTransition(), 1);
  s.h.hold(INP_KEY_CTRL);
  s.h.step(1);
  EXPECT_EQ(AVG_IsBgTransition(), 0);
  EXPECT_FALSE(DSP_IsSpriteUsed(2));
  s.h.hold(INP_KEY_CTRL, false);
}

}  // namespace
