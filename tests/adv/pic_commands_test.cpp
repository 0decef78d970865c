// The picture and sprite commands on free pictures 0..19 and sprites
// 0..29 (bitmaps 59 + i, sprites 483 + i), the legacy effect forms' own
// started flags, and indices outside the free pictures and sprites.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_movie.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "tests/adv/fx_support.h"

namespace {

void Pictures(AdvHarness& h) {
  FxTest_Picture(h, "q8.bmp", 64, 48, 8, 3);
  FxTest_Picture(h, "q24.bmp", 64, 48, 24, 4);
  h.writeBmp("grp/q32.bmp", MKBMP_Pattern(32, 64, 48, 5, 256, true));
}

void ExpectClip(const SpriteEntry& e, int l, int t, int r, int b) {
  ASSERT_NE(e.clip, nullptr);
  EXPECT_EQ(e.clip->left, l);
  EXPECT_EQ(e.clip->top, t);
  EXPECT_EQ(e.clip->right, r);
  EXPECT_EQ(e.clip->bottom, b);
}

TEST(PicCommands, PictureLoadByFormatCodeWithItsSprite) {
  AdvHarness h;
  Pictures(h);
  FxTest_Start(h,
               " PictureLoad 0, 0, \"q8.bmp\", 5, 0\n"
               " PictureLoad 1, 1, \"q24.bmp\", 6, -1\n"
               " PictureLoad 2, 2, \"q32.bmp\", 7, -2\n"
               " PictureLoad 3, 1, \"q24.bmp\", 6, -1, \"\", 0, 64\n"
               " set r1, 1\n");
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 5, "208"), 0);
  EXPECT_EQ(g_BitmapSlots[59].format, (uint32_t)IMG_FMT_B);
  EXPECT_EQ(g_BitmapSlots[60].format, (uint32_t)IMG_FMT_F);
  EXPECT_EQ(g_BitmapSlots[61].format, (uint32_t)IMG_FMT_T);
  EXPECT_EQ(g_BitmapSlots[61].hasAlpha, 1);
  const int layers[] = {5, 6, 7, 6}, keys[] = {0, -1, -2, -1};
  for (int i = 0; i < 4; ++i) {
    const SpriteEntry& e = g_Sprites[483 + i];
    ASSERT_TRUE(e.inUse) << i;
    EXPECT_EQ(e.visible, 1);
    EXPECT_EQ(e.slot, 59 + i);
    EXPECT_EQ(e.layer, layers[i]);
    EXPECT_EQ(e.key, keys[i]);
    EXPECT_EQ(e.point[0].x, 0);
    EXPECT_EQ(e.point[0].y, 0);
    ExpectClip(e, 0, 0, 640, 480);
  }
  // Tone 128 when left out: the picture as a plain load gives it; 64 darkens it.
  DSP_LoadBmp(90, IMG_FMT_F, "q24.bmp", nullptr, 0);
  const uint8_t* plain = g_BitmapSlots[90].image24.pixels;
  const uint8_t* toned = g_BitmapSlots[60].image24.pixels;
  const uint8_t* dark = g_BitmapSlots[62].image24.pixels;
  int darker = 0;
  for (int i = 0; i < 64 * 48 * 3; ++i) {
    ASSERT_EQ(toned[i], plain[i]) << i;
    ASSERT_LE(dark[i], plain[i]) << i;
    darker += dark[i] < plain[i];
  }
  EXPECT_GT(darker, 64 * 48);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// 208 with a tone-curve file: the toned load with the curve at the given
// intensity (other formats with the tone level, 128 when left out), the
// 8-bit form the plain load with the curve.
TEST(PicCommands, PictureLoadWithACurveTakesTheTonedLoad) {
  AdvHarness h;
  Pictures(h);
  std::string curve(256, '\0');
  for (int i = 0; i < 256; ++i) curve[i] = (char)(255 - i);
  h.writeFile("grp/inv.amp", curve);
  FxTest_Start(h,
               " PictureLoad 0, 1, \"q24.bmp\", 6, -1, \"inv.amp\", 256\n"
               " PictureLoad 1, 1, \"q24.bmp\", 6, -1, \"inv.amp\", 256, 64\n"
               " PictureLoad 2, 0, \"q8.bmp\", 6, 0, \"inv.amp\", 256\n set r1, 1\n");
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 5, "208"), 0);
  const int n = 64 * 48 * 3;
  DSP_LoadBmpToned(90, IMG_FMT_F, "q24.bmp", "inv.amp", 256, 128, 128, 128, 0);
  DSP_LoadBmpToned(91, IMG_FMT_F, "q24.bmp", "inv.amp", 256, 64, 64, 64, 0);
  DSP_LoadBmp(92, IMG_FMT_F, "q24.bmp", nullptr, 0);
  DSP_LoadBmp(93, IMG_FMT_B, "q8.bmp", "inv.amp", 256);
  DSP_LoadBmp(94, IMG_FMT_B, "q8.bmp", nullptr, 0);
  EXPECT_EQ(memcmp(g_BitmapSlots[59].image24.pixels, g_BitmapSlots[90].image24.pixels, n), 0);
  EXPECT_EQ(memcmp(g_BitmapSlots[60].image24.pixels, g_BitmapSlots[91].image24.pixels, n), 0);
  EXPECT_NE(memcmp(g_BitmapSlots[59].image24.pixels, g_BitmapSlots[92].image24.pixels, n), 0) << "the curve took";
  EXPECT_NE(memcmp(g_BitmapSlots[59].image24.pixels, g_BitmapSlots[60].image24.pixels, n), 0) << "the tone took";
  EXPECT_EQ(memcmp(g_BitmapSlots[61].image8.palette, g_BitmapSlots[93].image8.palette, 256 * 4), 0);
  EXPECT_NE(memcmp(g_BitmapSlots[61].image8.palette, g_BitmapSlots[94].image8.palette, 256 * 4), 0);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

TEST(PicCommands, ShowPrimitiveFreeAndFreeAll) {
  AdvHarness h;
  Pictures(h);
  FxTest_Start(h,
               " PictureLoad 1, 1, \"q24.bmp\", 6, -1\n"
               " PictureShow 5, 1, 3, 0\n"
               " PrimSprite 6, 4, 0, 2\n"
               " set r1, 1\n waitframes 2\n"
               " PictureFree 1\n set r2, 1\n waitframes 2\n"
               " PictureLoad 4, 0, \"q8.bmp\", 5, 0\n PictureFreeAll\n set r3, 1\n");
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 5, "209, 210"), 0);
  const SpriteEntry& shown = g_Sprites[488];
  EXPECT_TRUE(shown.inUse);
  EXPECT_EQ(shown.slot, 60);
  EXPECT_EQ(shown.layer, 3);
  EXPECT_EQ(shown.key, 0);
  EXPECT_EQ(shown.point[0].x, 0);
  const SpriteEntry& prim = g_Sprites[489];
  EXPECT_TRUE(prim.inUse);
  EXPECT_EQ(prim.kind, DSP_SHADE_FLAT);
  EXPECT_EQ(prim.mode, DSP_SHAPE_RECT);
  EXPECT_EQ(prim.layer, 2);
  EXPECT_EQ(prim.visible, 1);
  EXPECT_EQ(prim.w, 640);
  EXPECT_EQ(prim.h, 480);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[2] == 1; }, 5, "211"), 0);
  EXPECT_FALSE(DSP_IsSlotUsed(60));
  EXPECT_FALSE(DSP_IsSpriteUsed(484));
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[3] == 1; }, 5, "212"), 0);
  for (int slot = 59; slot <= 78; ++slot) EXPECT_FALSE(DSP_IsSlotUsed(slot)) << slot;
  for (int s = 483; s <= 512; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  for (const OverlayRecord& o : g_Overlays) EXPECT_EQ(o.inUse, 0);
}

TEST(PicCommands, SpriteCommands) {
  AdvHarness h;
  Pictures(h);
  FxTest_Start(h,
               " PictureLoad 0, 1, \"q24.bmp\", 6, -1\n PictureLoad 2, 1, \"q24.bmp\", 6, -1\n"
               " SpriteVisible 0, 0\n SpriteLayer 0, 9\n SpriteBlend 0, 10\n SpriteBlend 2, 10, 128\n"
               " SpriteColor 0, 64\n SpriteColor 2, 10, 20, 30\n SpritePos 2, 12, 34\n set r1, 1\n");
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 5, "223-227"), 0);
  const SpriteEntry& a = g_Sprites[483];
  const SpriteEntry& c = g_Sprites[485];
  EXPECT_EQ(a.visible, 0);
  EXPECT_EQ(a.layer, 9);
  EXPECT_EQ(a.blend, 10u) << "level 0 when left out";
  EXPECT_EQ(c.blend, 128u << 16 | 10);
  EXPECT_EQ((int)a.colour[0].r, 64);
  EXPECT_EQ((int)a.colour[0].g, 64);
  EXPECT_EQ((int)a.colour[0].b, 64);
  EXPECT_EQ((int)c.colour[0].r, 10);
  EXPECT_EQ((int)c.colour[0].g, 20);
  EXPECT_EQ((int)c.colour[0].b, 30);
  EXPECT_EQ(c.point[0].x, 12);
  EXPECT_EQ(c.point[0].y, 34);
  // 228-230, and the stage's placement in chip mode.
  for (int chip : {0, 1}) {
    g_ChipMode = chip;
    int dy = chip ? 32 : 0;
    AVG_SetSpriteSrc(485, 1, 2, 3, 4, 50, 40);
    EXPECT_EQ(c.point[0].x, 1);
    EXPECT_EQ(c.point[0].y, 2 + dy);
    EXPECT_EQ(c.src[0].x, 3);
    EXPECT_EQ(c.src[0].y, 4);
    EXPECT_EQ(c.w, 50);
    chip ? ExpectClip(c, 0, 32, 640, 384) : ExpectClip(c, 0, 0, 640, 480);
    AVG_SetSpriteRect(485, 10, 20, 300, 200);
    EXPECT_EQ(c.mode, DSP_MODE_ZOOM);
    EXPECT_EQ(c.point[0].y, 20 + dy);
    EXPECT_EQ(c.w, 300);
    EXPECT_EQ(c.h, 200);
    AVG_SetSpriteZoom(485, 320, 240, 128);
    EXPECT_EQ(c.zoom, 128);
    EXPECT_EQ(c.zoomY, 240 + dy);
    AVG_SetSpritePos(485, 7, 8);
    EXPECT_EQ(c.point[0].y, 8 + dy);
  }
  g_ChipMode = 0;
}

TEST(PicCommands, LegacyEffectFormsKeepTheirOwnStartedFlags) {
  AdvHarness h;
  FxTest_Start(h, " RainStartLegacy 10, 100, 40\n waitframes 2\n RainStopLegacy\n set r1, 1\n WaveLegacy 40, 20\n set r2, 1\n");
  ASSERT_GE(h.runUntil([] { return g_StartedFlags[108] != 0; }, 10, "108"), 1);
  EXPECT_EQ(g_StartedFlags[203], 0);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 30, "108's end"), 1);
  EXPECT_EQ(g_StartedFlags[108], 0);
  EXPECT_EQ(g_StartedFlags[110], 1);
  EXPECT_EQ(g_StartedFlags[205], 0);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[2] == 1; }, 30, "110's end"), 1);
  EXPECT_EQ(g_StartedFlags[110], 0);
}

// Indices outside the free pictures (0..19) and sprites (0..29): one log
// line each, nothing touched outside bitmaps 59..78 and sprites 483..512,
// and the script moves on.
TEST(PicCommands, IndicesOutsideAreLoggedAndRefused) {
  const char* commands[] = {
      " PictureLoad 20, 1, \"q24.bmp\", 6, -1\n", " PictureLoad -1, 1, \"q24.bmp\", 6, -1\n",
      " PictureShow 30, 0, 3, 0\n",               " PictureShow 0, 20, 3, 0\n",
      " PrimSprite 30, 4, 0, 2\n",                " PrimSprite -1, 4, 0, 2\n",
      " PictureFree 20\n",                        " PictureFree -1\n",
      " SpriteVisible 30, 1\n",                   " SpriteLayer 30, 1\n",
      " SpriteBlend 30, 10, 5\n",                 " SpriteColor 30, 64\n",
      " SpritePos 30, 1, 2\n",                    " SpritePosRect -1, 1, 2, 3, 4, 5, 6\n",
      " SpriteRect 30, 1, 2, 3, 4\n",             " SpriteZoom 30, 1, 2, 3\n",
      " AnimFree 30\n",                           " AnimWait -1\n",
  };
  for (const char* c : commands) {
    AdvHarness h;
    Pictures(h);
    // Bitmaps 58 and 79 and sprites 482 and 513 stand beside the free ones.
    FxTest_Start(h, std::string(c) + " set r1, 1\n");
    DSP_CreateSlot(58, IMG_FMT_F, 4, 4);
    DSP_CreateSlot(79, IMG_FMT_F, 4, 4);
    DSP_SetBmpSprite(482, 58, 3, 1, -1);
    DSP_SetBmpSprite(513, 79, 3, 1, -1);
    auto outside = [&h] {
      int n = 0;
      for (const std::string& l : h.logLines())
        n += l.find("is outside 0..19") != std::string::npos || l.find("is outside 0..29") != std::string::npos;
      return n;
    };
    int before = outside();
    ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 5, c), 0);
    EXPECT_TRUE(DSP_IsSlotUsed(58)) << c;
    EXPECT_TRUE(DSP_IsSlotUsed(79)) << c;
    EXPECT_TRUE(DSP_IsSpriteUsed(482)) << c;
    EXPECT_TRUE(DSP_IsSpriteUsed(513)) << c;
    EXPECT_EQ(g_Sprites[482].layer, 3) << c;
    EXPECT_EQ(g_Sprites[513].layer, 3) << c;
    EXPECT_EQ(g_Sprites[513].visible, 1) << c;
    int lines = outside() - before;
    bool overlayOnly = std::string(c).find(" Anim") == 0;
    EXPECT_EQ(lines, overlayOnly ? 0 : 1) << c;
    EXPECT_EQ(h.boxes(), std::vector<std::string>{}) << c;
  }
}

}  // namespace
