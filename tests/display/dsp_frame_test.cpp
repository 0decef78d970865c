// Whole frames through the real 24-bit families: layer and table order,
// text objects over their layer's sprites, the screen offset with its black
// borders, capture and show-next over two renders, the render target, the
// 8-bit capture, and zoom about an off-centre point with negative
// coordinates.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/display/dsp.h"
#include "game/display/dsp_dispatch.h"
#include "game/render/render.h"
#include "tests/support/dsp_recorder.h"

namespace {

struct Rgb {
  uint8_t b, g, r;
  bool operator==(const Rgb& o) const { return b == o.b && g == o.g && r == o.r; }
};
const Rgb kBlack = {0, 0, 0};
const Rgb kBack = {0x77, 0x77, 0x77};  // what the target held before the frame
const Rgb kRed = {0, 0, 200}, kGreen = {0, 200, 0}, kBlue = {200, 0, 0}, kWhite = {255, 255, 255};

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    DRW_InitTables();
    px_.assign(640 * 480 * 3, 0x77);
    screen_ = ImageF{px_.data(), 640, 480};
  }
  void TearDown() override { DSP_ClearAll(); }
  Rgb At(int x, int y) const {
    const uint8_t* p = px_.data() + ((size_t)y * 640 + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  }
  static void SolidSlot(int slot, int w, int h, Rgb c) {
    DSP_CreateSlot(slot, IMG_FMT_F, w, h);
    uint8_t* p = g_BitmapSlots[slot].image24.pixels;
    for (int i = 0; i < w * h; i++) {
      p[i * 3] = c.b;
      p[i * 3 + 1] = c.g;
      p[i * 3 + 2] = c.r;
    }
  }
  static void Sprite(int s, int slot, int layer, int x, int y) {
    DSP_SetBmpSprite(s, slot, layer, 1, -1);
    DSP_SetSpritePos(s, x, y);
  }
  void Render() { DSP_Render(&screen_, 24); }
  std::vector<uint8_t> px_;
  ImageF screen_;
};

TEST_F(Frame, LayersInOrderAndTableOrderWithinALayer) {
  SolidSlot(1, 20, 20, kRed);
  SolidSlot(2, 20, 20, kGreen);
  SolidSlot(3, 20, 20, kBlue);
  Sprite(10, 1, 5, 0, 0);   // layer 5, drawn last of all
  Sprite(20, 2, 1, 10, 0);  // layer 1: drawn before sprite 30, the higher index
  Sprite(30, 3, 1, 5, 0);
  Render();
  EXPECT_EQ(At(2, 0), kRed);
  EXPECT_EQ(At(15, 0), kRed);    // layer 5 over layer 1
  EXPECT_EQ(At(22, 0), kBlue);   // sprite 30 over sprite 20 on the same layer
  EXPECT_EQ(At(27, 0), kGreen);  // only sprite 20 reaches x = 25..29
  EXPECT_EQ(At(31, 0), kBack);   // nothing is cleared
  EXPECT_EQ(At(0, 20), kBack);
}

TEST_F(Frame, TextCoversItsLayersSpritesAndLiesUnderTheNextLayer) {
  // A text family that paints a white 4 x 4 block at the pen.
  g_DspFamilies.text = [](void* t, int x, int y, int, int, int, int, int*, int*, const ClipArea*, int, const char*,
                          int, int, int, int, int, int, int, int) -> int {
    ImageF* f = (ImageF*)t;
    for (int j = 0; j < 4; j++)
      for (int i = 0; i < 4; i++) memset(f->pixels + ((size_t)(y + j) * 640 + x + i) * 3, 255, 3);
    return 4;
  };
  SolidSlot(1, 10, 10, kRed);
  SolidSlot(2, 10, 10, kGreen);
  Sprite(700, 1, 3, 0, 0);  // a high index on layer 3: still under the text
  Sprite(5, 2, 4, 6, 0);    // layer 4 covers the text's right half
  DSP_SetTextObject(0, 3, 20, 1, "x");
  DSP_SetTextPos(0, 4, 0);
  Render();
  EXPECT_EQ(At(4, 0), kWhite);
  EXPECT_EQ(At(5, 3), kWhite);
  EXPECT_EQ(At(6, 0), kGreen);
  EXPECT_EQ(At(3, 0), kRed);
}

TEST_F(Frame, InvisibleAndUnusedEntriesAreSkipped) {
  SolidSlot(1, 10, 10, kRed);
  Sprite(0, 1, 0, 0, 0);
  DSP_ShowSprite(0, 0);
  Sprite(1, 1, 0, 20, 0);
  DSP_ClearSprite(1);
  Render();
  EXPECT_EQ(At(0, 0), kBack);
  EXPECT_EQ(At(20, 0), kBack);
}

TEST_F(Frame, LayersPastTheLastAreNeverDrawn) {
  SolidSlot(1, 10, 10, kRed);
  Sprite(3, 1, 63, 0, 0);
  Sprite(4, 1, 64, 20, 0);
  Sprite(5, 1, 200, 40, 0);
  Render();
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(20, 0), kBack);
  EXPECT_EQ(At(40, 0), kBack);
}

// Every sprite of the table on one pixel, on scattered layers: the one shown
// is the last of the highest layer, the order of a scan of the table for
// each layer in turn.
TEST_F(Frame, AFullTableDrawsLayerByLayerInTableOrder) {
  for (int s = 0; s < 8; s++) SolidSlot(1 + s, 1, 1, Rgb{(uint8_t)(10 * s), (uint8_t)s, 7});
  for (int round = 0; round < 3; round++) {
    int bestLayer = -1, best = -1;
    for (int i = 0; i < DSP_SPRITES; i++) {
      const int layer = (i * 37 + round * 11) % (round == 2 ? 70 : 64);
      Sprite(i, 1 + i % 8, layer, 5, 5);
      if (layer < 64 && layer >= bestLayer) bestLayer = layer, best = i;
    }
    Render();
    EXPECT_EQ(At(5, 5), (Rgb{(uint8_t)(10 * (best % 8)), (uint8_t)(best % 8), 7})) << "round " << round;
  }
}

struct OffsetCase {
  int xoff, yoff;
};

class FrameOffset : public Frame, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(FrameOffset, ShiftsEverythingAndBlackensTheUncoveredBorders) {
  const int xo = GetParam().xoff, yo = GetParam().yoff;
  // A full-screen picture with one marked pixel at (100, 50).
  SolidSlot(1, 640, 480, kGreen);
  uint8_t* p = g_BitmapSlots[1].image24.pixels + ((size_t)50 * 640 + 100) * 3;
  p[0] = p[1] = p[2] = 9;
  Sprite(0, 1, 0, 0, 0);
  // A clipped sprite: its clip moves with the picture.
  SolidSlot(2, 40, 40, kRed);
  Sprite(1, 2, 1, 200, 200);
  DSP_SetSpriteClip(1, 200, 200, 10, 10);
  DSP_SetScreenOffset(xo, yo);
  Render();
  for (int y = 0; y < 480; y += 1)
    for (int x : {0, xo > 0 ? xo - 1 : 0, xo > 0 ? xo : 639 + xo, 320, 639 + (xo < 0 ? xo : 0), 639}) {
      bool border = (xo > 0 && x < xo) || (xo < 0 && x >= 640 + xo) || (yo > 0 && y < yo) ||
                    (yo < 0 && y >= 480 + yo);
      if (border) { ASSERT_EQ(At(x, y), kBlack) << x << "," << y; }
    }
  EXPECT_EQ(At(100 + xo, 50 + yo), (Rgb{9, 9, 9}));
  EXPECT_EQ(At(320, 240), kGreen);
  EXPECT_EQ(At(200 + xo, 200 + yo), kRed);
  EXPECT_EQ(At(209 + xo, 209 + yo), kRed);
  EXPECT_EQ(At(210 + xo, 209 + yo), kGreen);  // cut by the moved clip
  EXPECT_EQ(At(209 + xo, 210 + yo), kGreen);
  // Next to the borders the picture is drawn, not black.
  if (xo > 0) { EXPECT_EQ(At(xo, 240), kGreen); }
  if (xo < 0) { EXPECT_EQ(At(639 + xo, 240), kGreen); }
  if (yo > 0) { EXPECT_EQ(At(320, yo), kGreen); }
  if (yo < 0) { EXPECT_EQ(At(320, 479 + yo), kGreen); }
}

INSTANTIATE_TEST_SUITE_P(Offsets, FrameOffset,
                         ::testing::Values(OffsetCase{5, -3}, OffsetCase{-4, 6}, OffsetCase{0, 4},
                                           OffsetCase{-7, 0}, OffsetCase{0, 0}));

TEST_F(Frame, NoOffsetFillsNoBorder) {
  DspTest_RecordAll();
  Render();
  EXPECT_TRUE(g_DspCalls.empty());
  DSP_SetScreenOffset(5, -3);
  Render();
  // Four fills with the whole-picture clip, black, mode word 0.
  ASSERT_EQ(g_DspCalls.size(), 4u);
  const std::vector<std::vector<int>> want = {{0, 0, 5, 480, 0, 0, 0, 0},
                                              {5, 0, 635, -3, 0, 0, 0, 0},
                                              {645, -3, -5, 483, 0, 0, 0, 0},
                                              {5, 477, 635, 3, 0, 0, 0, 0}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(g_DspCalls[i].name, "PRM_DrawRect_F");
    EXPECT_EQ(g_DspCalls[i].args, want[i]);
    EXPECT_FALSE(g_DspCalls[i].hasClip);
  }
}

TEST_F(Frame, CaptureKeepsTheFrameShownBeforeAndCopiesOnlyOnce) {
  SolidSlot(1, 100, 100, kRed);
  Sprite(0, 1, 0, 0, 0);
  Render();
  const std::vector<uint8_t> first = px_;
  DSP_CaptureScreen(20, 24);
  EXPECT_EQ(g_CapturePending, 1u);
  EXPECT_EQ(g_BitmapSlots[20].format, (uint32_t)IMG_FMT_F);
  EXPECT_EQ(g_BitmapSlots[20].image24.pixels[0], 0);  // black until the next render
  // The scene changes: a new picture over the old one.
  SolidSlot(2, 50, 50, kBlue);
  Sprite(1, 2, 1, 10, 10);
  Render();
  EXPECT_EQ(g_CapturePending, 0u);
  EXPECT_EQ(memcmp(g_BitmapSlots[20].image24.pixels, first.data(), first.size()), 0);
  EXPECT_EQ(At(10, 10), kBlue);
  // The second render does not copy again.
  Render();
  EXPECT_EQ(memcmp(g_BitmapSlots[20].image24.pixels, first.data(), first.size()), 0);
  EXPECT_NE(memcmp(px_.data(), first.data(), first.size()), 0);
}

TEST_F(Frame, ShowNextSkipsOneFrameThenShows) {
  SolidSlot(1, 10, 10, kRed);
  Sprite(0, 1, 0, 0, 0);
  DSP_CreateSlot(5, IMG_FMT_F, 640, 480);
  DSP_DrawSpriteToSlot(0, 5, 24);
  EXPECT_EQ(g_BitmapSlots[5].image24.pixels[2], 200);  // drawn into the slot
  EXPECT_EQ(g_Sprites[0].visible, 0);
  EXPECT_EQ(g_Sprites[0].showNext, 1);
  Render();
  EXPECT_EQ(At(0, 0), kBack);  // absent from this frame
  EXPECT_EQ(g_Sprites[0].visible, 1);
  EXPECT_EQ(g_Sprites[0].showNext, 0);
  Render();
  EXPECT_EQ(At(0, 0), kRed);
  // ShowSprite before the next render cancels the promotion.
  DSP_DrawSpriteToSlot(0, 5, 24);
  DSP_ShowSprite(0, 0);
  Render();
  EXPECT_EQ(g_Sprites[0].visible, 0);
  // An invisible sprite stays invisible; a depth without a record draws
  // nothing and changes nothing.
  DSP_DrawSpriteToSlot(0, 5, 24);
  EXPECT_EQ(g_Sprites[0].showNext, 0);
  DSP_ShowSprite(0, 1);
  DSP_DrawSpriteToSlot(0, 5, 12);
  EXPECT_EQ(g_Sprites[0].visible, 1);
}

TEST_F(Frame, TextShowNextIsPromotedToo) {
  DspTest_RecordAll();
  DSP_SetTextObject(3, 0, 20, 0, "a");
  g_TextObjects[3].showNext = 1;
  Render();
  EXPECT_TRUE(g_DspTextCalls.empty());
  EXPECT_EQ(g_TextObjects[3].visible, 1);
  Render();
  EXPECT_EQ(g_DspTextCalls.size(), 1u);
}

TEST_F(Frame, RenderTargetRedirectsTheDrawingAfterTheCapture) {
  SolidSlot(1, 10, 10, kRed);
  Sprite(0, 1, 0, 0, 0);
  DSP_CreateSlot(11, IMG_FMT_F, 640, 480);
  DSP_CaptureScreen(12, 24);
  DSP_SetRenderTarget(11);
  DSP_SetScreenOffset(0, 2);
  Render();
  // The capture took the image the pass was given.
  EXPECT_EQ(g_BitmapSlots[12].image24.pixels[0], 0x77);
  // The drawing and the borders went into slot 11; the screen is untouched.
  EXPECT_EQ(At(0, 2), kBack);
  const uint8_t* s11 = g_BitmapSlots[11].image24.pixels;
  EXPECT_EQ(s11[((size_t)2 * 640) * 3 + 2], 200);
  EXPECT_EQ(s11[((size_t)479 * 640) * 3 + 2], 0);
  EXPECT_EQ(g_ScreenSlot.image24.pixels, px_.data());
  DSP_ResetRenderTarget();
  Render();
  EXPECT_EQ(At(0, 2), kRed);
}

TEST_F(Frame, RenderToSlotRunsAWholePass) {
  SolidSlot(1, 10, 10, kRed);
  Sprite(0, 1, 0, 3, 3);
  DSP_RenderToSlot(30, 24);
  EXPECT_EQ(g_BitmapSlots[30].format, (uint32_t)IMG_FMT_F);
  EXPECT_EQ(g_BitmapSlots[30].image24.width, 640);
  EXPECT_EQ(g_BitmapSlots[30].image24.pixels[((size_t)3 * 640 + 3) * 3 + 2], 200);
  EXPECT_EQ(At(3, 3), kBack);
}

TEST_F(Frame, CaptureArmedAtEightBitsIsDisarmedWithoutACopy) {
  DspTest_RecordAll();
  DSP_CaptureScreen(12, 8);
  EXPECT_EQ(g_BitmapSlots[12].format, (uint32_t)IMG_FMT_B);
  std::vector<uint8_t> idx(640 * 480, 0x33);
  ImageB screen8 = {idx.data(), nullptr, nullptr, 640, 480};
  EXPECT_EQ(DSP_CopyScreenToCapture(&screen8, 8), 0);
  EXPECT_EQ(g_CapturePending, 0u);
  EXPECT_TRUE(g_DspCalls.empty());
  EXPECT_EQ(g_BitmapSlots[12].image8.indices[0], 0);
  // Nothing armed: nothing copied, 0.
  EXPECT_EQ(DSP_CopyScreenToCapture(&screen_, 24), 0);
  EXPECT_TRUE(g_DspCalls.empty());
  // Through a whole 8-bit pass as well.
  DSP_CaptureScreen(12, 8);
  DSP_Render(&screen8, 8);
  EXPECT_EQ(g_CapturePending, 0u);
  EXPECT_TRUE(g_DspCalls.empty());
}

TEST_F(Frame, CaptureCallsThePlainSameDepthFamily) {
  struct D {
    int bpp;
    const char* name;
  } depths[] = {{16, "DRW_DrawBMP_HH"}, {24, "DRW_DrawBMP_FF"}, {32, "DRW_DrawBMP_TT"}};
  for (const D& d : depths) {
    g_DspCalls.clear();
    DspTest_RecordAll();
    DSP_CaptureScreen(12, d.bpp);
    int target = 0;
    EXPECT_EQ(DSP_CopyScreenToCapture(&target, d.bpp), 1);
    ASSERT_EQ(g_DspCalls.size(), 1u);
    const DrawContext& c = g_DspCalls[0].ctx;
    EXPECT_EQ(g_DspCalls[0].name, d.name);
    EXPECT_EQ(c.src, &target);
    EXPECT_EQ(c.dst, DSP_GetSlotImage(12));
    EXPECT_EQ(c.w, 640);
    EXPECT_EQ(c.h, 480);
    EXPECT_EQ(c.key, -1);
    EXPECT_EQ(c.clip, nullptr);
    EXPECT_EQ(c.mode, 0);
    EXPECT_EQ(c.toneR, 128);
  }
}

TEST_F(Frame, ZoomAboutAnOffCentrePointWithNegativeCoordinates) {
  // An 8 x 8 picture at (-4, -4) doubled about (-2, 6) covers (-6, -14)
  // to (9, 1): on screen only columns 0..9 of rows 0..1.
  SolidSlot(1, 8, 8, kRed);
  Sprite(0, 1, 0, -4, -4);
  DSP_SetSpriteZoom(0, -2, 6, 256);
  Render();
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 12; x++) EXPECT_EQ(At(x, y), (x <= 9 && y <= 1) ? kRed : kBack) << x << "," << y;
}

TEST_F(Frame, ThirtyTwoBitPicturesWithAlphaAndTheScreenSlot) {
  DSP_CreateSlot(1, IMG_FMT_T, 2, 1);
  uint8_t* p = g_BitmapSlots[1].image32.pixels;
  const uint8_t px[8] = {0, 0, 255, 255, 0, 0, 0, 0};  // opaque red, transparent
  memcpy(p, px, 8);
  g_BitmapSlots[1].hasAlpha = 1;
  DSP_SetBmpSprite(0, 1, 0, 1, -2);
  Render();
  EXPECT_EQ(At(0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(1, 0), kBack);
  EXPECT_EQ(g_ScreenSlot.inUse, 1u);
  EXPECT_EQ(g_ScreenSlot.format, (uint32_t)IMG_FMT_F);
  EXPECT_EQ(g_ScreenSlot.hasAlpha, 0u);
  EXPECT_EQ(g_ScreenSlot.image24.pixels, px_.data());
}

}  // namespace

namespace {

TEST(Frame32, CaptureAtThirtyTwoBitsCopiesTheFrameShownLast) {
  DRW_InitTables();
  std::vector<uint8_t> px(640 * 480 * 4);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint8_t)(i * 13 + 7);
  const std::vector<uint8_t> before = px;
  ImageT screen = {px.data(), 640, 480};
  DSP_CreateSlot(1, IMG_FMT_T, 10, 10);  // an opaque black square drawn after the copy
  for (int i = 0; i < 100; i++) g_BitmapSlots[1].image32.pixels[i * 4 + 3] = 255;
  DSP_SetBmpSprite(0, 1, 0, 1, -1);
  DSP_CaptureScreen(12, 32);
  DSP_Render(&screen, 32);
  ASSERT_EQ(g_BitmapSlots[12].format, (uint32_t)IMG_FMT_T);
  EXPECT_EQ(memcmp(g_BitmapSlots[12].image32.pixels, before.data(), before.size()), 0);
  EXPECT_EQ(px[0], 0);  // the sprite was drawn over the frame afterwards
  DSP_ClearAll();
}

}  // namespace
