// Sprite setters: what each one stores and leaves, the zoom refusal, the
// second image's source position shared with the quad corner T1, clips and
// the getters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/display/dsp.h"
#include "platform/fake/fake_control.h"

namespace {

// Counts the log lines from index from onward that contain the text; a line counts once however
// often the text occurs in it. The caller takes FakeLogLines().size() before the action, so
// messages logged earlier stay out of the count.
int CountLog(const std::string& text, size_t from) {
  int n = 0;
  for (size_t i = from; i < FakeLogLines().size(); i++)
    if (FakeLogLines()[i].find(text) != std::string::npos) n++;
  return n;
}

// Sprites, clips and image slots are global tables, so each test clears them when it ends. That is
// what lets the tests reuse the same low numbers and rely on a sprite they have not set being
// empty.
class SpriteTest : public ::testing::Test {
 protected:
  void TearDown() override { DSP_ClearAll(); }
};

TEST_F(SpriteTest, BitmapSpriteShowsTheWholeSlot) {
  DSP_CreateSlot(3, IMG_FMT_T, 30, 20);
  g_Sprites[9].flags = 0x30;  // cleared first
  g_Sprites[9].zoom = 5;
  DSP_SetBmpSprite(9, 3, 12, 1, -2);
  const SpriteEntry& s = g_Sprites[9];
  EXPECT_EQ(s.inUse, 1);
  EXPECT_EQ(s.visible, 1);
  EXPECT_EQ(s.layer, 12);
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.slot, 3);
  EXPECT_EQ(s.colour[0].r, 128);
  EXPECT_EQ(s.colour[0].b, 128);
  EXPECT_EQ(s.key, -2);
  // Both the drawn size and the source size come from slot 3, so the sprite shows all 30 x 20
  // pixels without scaling.
  EXPECT_EQ(s.w, 30);
  EXPECT_EQ(s.h, 20);
  EXPECT_EQ(s.srcW, 30);
  EXPECT_EQ(s.srcH, 20);
  EXPECT_EQ(s.flags, 0u);
  EXPECT_EQ(s.zoom, 0);
  EXPECT_EQ(s.clip, nullptr);
  // A slot without a format gives 0 x 0.
  DSP_SetBmpSprite(10, 200, 0, 1, -1);
  EXPECT_EQ(g_Sprites[10].w, 0);
  EXPECT_EQ(g_Sprites[10].srcH, 0);
}

TEST_F(SpriteTest, PrimitiveSpriteKeepsTheFieldsItDoesNotSet) {
  DSP_SetBmpSprite(1, 0, 0, 1, 77);
  DSP_SetSpriteFlags(1, 0x10);
  DSP_SetSpriteVertex(1, 2, 5, 6);
  DSP_SetSpriteClip(1, 0, 0, 10, 10);
  // The sprite already holds a key, flags, a vertex and a clip. The primitive setter leaves the
  // first three as they are and drops only the clip, so leftovers of a bitmap sprite survive
  // unless the sprite is cleared.
  DSP_SetPrimSprite(1, 6, 3, 4, 0);
  const SpriteEntry& s = g_Sprites[1];
  EXPECT_EQ(s.kind, 6);
  EXPECT_EQ(s.mode, 3);
  EXPECT_EQ(s.layer, 4);
  EXPECT_EQ(s.visible, 0);
  EXPECT_EQ(s.key, 77);
  EXPECT_EQ(s.flags, 0x10u);
  EXPECT_EQ(s.point[2].x, 5);
  EXPECT_EQ(s.clip, nullptr);
  EXPECT_EQ(s.w, 0);
}

TEST_F(SpriteTest, ZoomFullWithTheImagesOwnSizeStaysPlain) {
  DSP_CreateSlot(2, IMG_FMT_F, 64, 32);
  DSP_SetBmpSprite(0, 2, 0, 1, -1);
  // The size decides the mode: 64 x 32 equals the image and stays plain, while 128 x 32 needs mode
  // 1 and keeps the source width of 64.
  DSP_SetSpriteZoomFull(0, 4, 5, 64, 32);
  EXPECT_EQ(g_Sprites[0].mode, 0);
  DSP_SetSpriteZoomFull(0, 4, 5, 128, 32);
  EXPECT_EQ(g_Sprites[0].mode, 1);
  EXPECT_EQ(g_Sprites[0].srcW, 64);
  EXPECT_EQ(g_Sprites[0].point[0].x, 4);
  // Without a format the source size is kept.
  DSP_CreateSlot(99, 7, 1, 1);
  // The slot is switched by hand so that no setter recalculates the source size. The 7 differs
  // from the old 64 and the requested 8, so the check shows which value was kept.
  g_Sprites[0].slot = 99;
  g_Sprites[0].srcW = 7;
  DSP_SetSpriteZoomFull(0, 0, 0, 8, 8);
  EXPECT_EQ(g_Sprites[0].srcW, 7);
}

TEST_F(SpriteTest, ZoomBelowMinus256IsRefusedWithItsMessage) {
  DSP_SetBmpSprite(0, 0, 0, 1, -1);
  DSP_SetSpriteZoom(0, 10, 20, -100);
  size_t from = FakeLogLines().size();
  // One below the limit: the whole call is dropped, so the zoom stays at -100 and the centre at
  // 10, not only the bad value.
  DSP_SetSpriteZoom(0, 1, 2, -257);
  EXPECT_EQ(CountLog("０％以下にズームできません", from), 1);
  EXPECT_EQ(g_Sprites[0].zoom, -100);
  EXPECT_EQ(g_Sprites[0].zoomX, 10);
  DSP_SetSpriteZoom(0, 1, 2, -256);
  EXPECT_EQ(g_Sprites[0].zoom, -256);
  EXPECT_EQ(g_Sprites[0].mode, 1);
  // Zoom 0 returns the sprite to mode 0 and ignores the new centre 3, 4; zoomX is still the 1
  // given together with -256.
  DSP_SetSpriteZoom(0, 3, 4, 0);
  EXPECT_EQ(g_Sprites[0].zoom, 0);
  EXPECT_EQ(g_Sprites[0].mode, 0);
  EXPECT_EQ(g_Sprites[0].zoomX, 1);  // the centre is kept
}

TEST_F(SpriteTest, SecondImageSharesItsSourcePositionWithT1) {
  DSP_CreateSlot(5, IMG_FMT_F, 16, 8);
  DSP_SetBmpSprite(0, 0, 0, 1, -1);
  DSP_SetSpritePoly4(0, 0, 0, 10, 0, 0, 10, 10, 10, 1, 2, 3, 4, 5, 6, 7, 8);
  EXPECT_EQ(g_Sprites[0].mode, 2);
  DSP_SetSpriteSecondImage(0, 5, 100);
  EXPECT_EQ(g_Sprites[0].hasSecond, 1);
  EXPECT_EQ(g_Sprites[0].secondSlot, 5);
  // The passed 100 sits in the upper 16 bits and the constant 10 in the lower ones: 100 * 65536 +
  // 10 = 6553610.
  EXPECT_EQ(g_Sprites[0].secondBlend, 10u + (100u << 16));
  EXPECT_EQ(g_Sprites[0].src[1].x, 0);  // the quad's T1 is reset
  EXPECT_EQ(g_Sprites[0].src[1].y, 0);
  EXPECT_EQ(g_Sprites[0].secondW, 16);
  EXPECT_EQ(g_Sprites[0].secondH, 8);
  // Order matters: the second image has to be set first and its position given afterwards, because
  // setting the image puts src[1] back to 0, 0.
  DSP_SetSpritePoly4(0, 0, 0, 10, 0, 0, 10, 10, 10, 1, 2, 33, 44, 5, 6, 7, 8);
  EXPECT_EQ(g_Sprites[0].src[1].x, 33);  // and moves the second image
  DSP_ClearSpriteSecondImage(0);
  EXPECT_EQ(g_Sprites[0].hasSecond, 0);
  EXPECT_EQ(g_Sprites[0].secondSlot, 0);
  EXPECT_EQ(g_Sprites[0].secondBlend, 0u);
}

TEST_F(SpriteTest, ClipGradientColoursAndGetters) {
  DSP_SetPrimSprite(0, 4, 0, 0, 1);
  DSP_SetSpriteClip(0, 0, 0, 5, 6);
  // Sprite n uses entry n of the clip table; the pointer is asserted before the rectangle is read
  // through the table.
  ASSERT_EQ(g_Sprites[0].clip, &g_SpriteClips[0]);
  EXPECT_EQ(g_SpriteClips[0].right, 5);
  EXPECT_EQ(g_SpriteClips[0].bottom, 6);
  // A left edge of -1 detaches the clip from the sprite.
  DSP_SetSpriteClip(0, -1, 0, 5, 6);
  EXPECT_EQ(g_Sprites[0].clip, nullptr);

  // Selector 1 writes index 1 of the source positions and colours and turns kind 4 into 5; the
  // selector 7 used below falls back to index 0.
  DSP_SetSpriteGradient(0, 1, 40, 1, 2, 3);
  EXPECT_EQ(g_Sprites[0].kind, 5);
  EXPECT_EQ(g_Sprites[0].src[1].y, 40);
  EXPECT_EQ(g_Sprites[0].colour[1].g, 2);
  DSP_SetSpriteGradient(0, 7, 30, 4, 5, 6);
  EXPECT_EQ(g_Sprites[0].src[0].y, 30);
  EXPECT_EQ(g_Sprites[0].colour[0].b, 6);
  DSP_SetSpriteVertexColor(0, 3, 9, 9, 9);
  DSP_SetSpriteVertexColor(0, 4, 8, 8, 8);  // any other vertex: c0
  EXPECT_EQ(g_Sprites[0].colour[3].r, 9);
  EXPECT_EQ(g_Sprites[0].colour[0].r, 8);
  DSP_SetSpriteGray(0, 70);
  EXPECT_EQ(g_Sprites[0].colour[0].g, 70);
  // Vertex 9 does not exist, and its coordinates land in the position that DSP_GetSpritePos
  // reports.
  DSP_SetSpriteVertex(0, 9, 11, 12);
  int x = 0, y = 0;
  DSP_GetSpritePos(0, &x, &y);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 12);
  DSP_SetSpriteOwnColor(0, 1);
  EXPECT_EQ(DSP_GetSpriteOwnColor(0), 1);
  EXPECT_EQ(DSP_GetSpriteImage(0), nullptr);  // not a bitmap

  DSP_CreateSlot(4, IMG_FMT_F, 3, 2);
  DSP_SetBmpSprite(1, 4, 0, 1, -1);
  EXPECT_EQ(DSP_GetSpriteImage(1), &g_BitmapSlots[4].image24);
  g_Sprites[1].kind = 1;
  EXPECT_EQ(DSP_GetSpriteImage(1), nullptr);
  int w = 0, h = 0;
  DSP_GetSpriteImageSize(1, &w, &h);  // whatever the kind
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
}

TEST_F(SpriteTest, ShowOnlyTouchesSpritesInUseAndCancelsShowNext) {
  DSP_ShowSprite(5, 1);
  EXPECT_EQ(g_Sprites[5].visible, 0);
  DSP_SetBmpSprite(5, 0, 0, 0, -1);
  g_Sprites[5].showNext = 1;
  DSP_ShowSprite(5, 1);
  EXPECT_EQ(g_Sprites[5].visible, 1);
  EXPECT_EQ(g_Sprites[5].showNext, 0);
  EXPECT_EQ(DSP_GetSpriteVisible(5), 1);
  DSP_ClearSprite(5);
  SpriteEntry zero = {};
  // The whole entry is compared, so a field that stays nonzero after clearing fails here without
  // being named.
  EXPECT_EQ(memcmp(&g_Sprites[5], &zero, sizeof zero), 0);
}

}  // namespace
