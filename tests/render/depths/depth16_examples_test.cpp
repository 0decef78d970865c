// Worked examples of the 16-bit drawing rules, with exact numbers, and the
// behaviours where these families keep pictures and fields sound.
#include <gtest/gtest.h>

#include <functional>

#include "platform/fake/fake_control.h"

#include "game/render/depths/drw_h_pixel.h"
#include "tests/render/depths/depth16_fixture.h"

namespace {

// One pixel of src drawn onto one pixel of dst in `mode` at `level`.
uint16_t DrawOne(uint16_t s, uint16_t d, unsigned mode, unsigned level = 0, int key = -1) {
  uint16_t sp = s, dp = d;
  // Both pictures are single pixels without a plane that live on this stack frame. If the draw is
  // skipped, the returned value is the old `d`.
  ImageH src = {&sp, nullptr, 1, 1}, dst = {&dp, nullptr, 1, 1};
  ref::HBlit b;
  b.w = b.h = 1, b.sw = b.sh = 1, b.mode = mode, b.level = level, b.key = key;
  DRW_DrawBMP_HH(d16::Ctx(&dst, &src, b));
  return dp;
}

// A picture of one colour without a plane, used as a target on which any drawn pixel stands out.
ref::PicH Solid(int w, int h, uint16_t c) {
  ref::PicH p;
  p.w = w, p.h = h;
  p.px.assign((size_t)w * h, c);
  return p;
}

TEST(Depth16Examples, SaturatingAdd) {
  // Some draws work from tables that must be filled first; doing it here lets one test run alone.
  d16::InitTables();
  struct Case {
    uint16_t s, d, out;
  };
  const Case cases[] = {
      {0x7FFF, 0x0000, 0x7BDF},  // the lowest bits of red and green are lost
      {0x001F, 0x0001, 0x003F},  // blue saturates, its carry stays in green's lowest bit
      {0x7FFF, 0x7FFF, 0x7FFF},  // white onto white; bit 15 is not kept
      {0x0001, 0x0001, 0x0002},
      {20 << 10, 20 << 10, 31 << 10},  // red 20 + 20 = 31
  };
  // The first case gives red 30, green 30 and blue 31: 30 << 10 | 30 << 5 | 31 = 0x7BDF. Each case
  // starts from fresh pixels, so their order does not matter.
  for (const Case& c : cases) EXPECT_EQ(DrawOne(c.s, c.d, 1), c.out) << std::hex << c.s << " onto " << c.d;
}

TEST(Depth16Examples, BitFifteenIsNeverStored) {
  d16::InitTables();
  EXPECT_EQ(DrawOne(0x7FFF, 0x7FFF, 1), 0x7FFF);
  // Mode 8 stores the source inverted and ignores the target. A plain inversion of 0 would be
  // 0xFFFF; bit 15 has to be cleared to give 0x7FFF.
  EXPECT_EQ(DrawOne(0x0000, 0x1234, 8), 0x7FFF);
  // Full red and blue become 0 and the empty green becomes 31, which is 0x03E0.
  EXPECT_EQ(DrawOne(0x7C1F, 0x1234, 8), 0x03E0);
}

TEST(Depth16Examples, AlphaLevels) {
  d16::InitTables();
  EXPECT_EQ(DrawOne(0x7FFF, 0x0000, 10, 7), 0x0000);    // level 7: weight 0, nothing drawn
  // 31 * 31 / 32 is cut to 30, and three fields of 30 make 0x7BDE.
  EXPECT_EQ(DrawOne(0x7FFF, 0x0000, 10, 255), 0x7BDE);  // weight 31/32
  EXPECT_EQ(DrawOne(0x1234, 0x7FFF, 10, 256), 0x1234);  // a plain copy
  // An odd width gives the same pixels as the even one.
  const ref::PicH src = ref::MakePicH(8, 3, 1, false);
  // Both targets start with the same pixels, since the blend depends on what is below.
  ref::PicH odd = ref::MakePicH(8, 3, 2, false), even = odd;
  ImageH s = ref::ImageOf(const_cast<ref::PicH&>(src)), o = ref::ImageOf(odd), e = ref::ImageOf(even);
  ref::HBlit b;
  b.w = 5, b.h = 3, b.sw = 8, b.sh = 3, b.mode = 10, b.level = 100;
  DRW_DrawBMP_HH(d16::Ctx(&o, &s, b));
  b.w = 6;
  DRW_DrawBMP_HH(d16::Ctx(&e, &s, b));
  // Column 5 is left out because just the wider draw reaches it.
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 5; x++) EXPECT_EQ(odd.At(x, y), even.At(x, y)) << x << "," << y;
}

TEST(Depth16Examples, ToneBlackFillsAndKeyMinusTwoWithoutPlaneIsOpaque) {
  d16::InitTables();
  ref::PicH src = ref::MakePicH(6, 4, 3, false), dst = Solid(10, 8, 0x1111);
  ImageH s = ref::ImageOf(src), d = ref::ImageOf(dst);
  ref::HBlit b;
  // The rectangle covers columns 2 to 7 and rows 2 to 5, and a tone of 0 turns every source pixel
  // black. The 0x1111 around it shows a write past any edge.
  b.x = 2, b.y = 2, b.w = 6, b.h = 4, b.sw = 6, b.sh = 4, b.toneR = b.toneG = b.toneB = 0;
  EXPECT_EQ(DRW_DrawBMP_HH(d16::Ctx(&d, &s, b)), 1);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 10; x++) {
      const bool inside = x >= 2 && x < 8 && y >= 2 && y < 6;
      EXPECT_EQ(dst.At(x, y), inside ? 0 : 0x1111) << x << "," << y;
    }
  // A tone of 128 leaves colours as they are. The area is black from the first draw, so the source
  // pixels found below were drawn by this one.
  b.toneR = b.toneG = b.toneB = 128, b.key = -2;
  DRW_DrawBMP_HH(d16::Ctx(&d, &s, b));
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 6; x++) EXPECT_EQ(dst.At(x + 2, y + 2), src.At(x, y));
}

TEST(Depth16Examples, ColourKeyAboveSixteenBitsNeverMatches) {
  d16::InitTables();
  // If the key were cut to 16 bits it would become 0 and the black pixel would be skipped, leaving
  // 0x1234 as in the next check.
  EXPECT_EQ(DrawOne(0x0000, 0x1234, 0, 0, 0x10000), 0x0000);
  EXPECT_EQ(DrawOne(0x0000, 0x1234, 0, 0, 0x0000), 0x1234);
}

TEST(Depth16Examples, ZoomDoublesHalvesAndClipsInStep) {
  d16::InitTables();
  ref::PicH src = ref::MakePicH(640, 480, 4, false), dst = Solid(640, 480, 0);
  ImageH s = ref::ImageOf(src), d = ref::ImageOf(dst);
  ref::HBlit b;
  b.w = 640, b.h = 480, b.sw = 320, b.sh = 240;
  DRW_DrawZOOM_HH(d16::Ctx(&d, &s, b));
  // A sample of the pixels is enough; a step of 5 columns meets both even and odd ones, so both
  // halves of a doubled pixel are checked.
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(dst.At(x, y), src.At(x / 2, y / 2)) << x << "," << y;
  b.w = 320, b.h = 240, b.sw = 640, b.sh = 480;
  DRW_DrawZOOM_HH(d16::Ctx(&d, &s, b));
  for (int y = 0; y < 240; y += 3)
    for (int x = 0; x < 320; x += 3) ASSERT_EQ(dst.At(x, y), src.At(2 * x, 2 * y)) << x << "," << y;
  // A draw half outside the clip lines up with the unclipped one.
  ref::PicH whole = Solid(200, 100, 0), cut = whole;
  ImageH w1 = ref::ImageOf(whole), w2 = ref::ImageOf(cut);
  // 61 x 37 onto 150 x 70 has no whole-number ratio, so an error in the fractional source position
  // would show.
  b.x = 3, b.y = 2, b.w = 150, b.h = 70, b.sw = 61, b.sh = 37;
  DRW_DrawZOOM_HH(d16::Ctx(&w1, &s, b));
  // The left edge at 77 cuts 74 columns off a draw that starts at 3. The source position must move
  // on by those 74 steps instead of starting again at the cut.
  const ClipArea half = {77, 39, 200, 100};
  b.clip = &half;
  DRW_DrawZOOM_HH(d16::Ctx(&w2, &s, b));
  for (int y = 0; y < 100; y++)
    for (int x = 0; x < 200; x++)
      ASSERT_EQ(cut.At(x, y), x >= 77 && y >= 39 ? whole.At(x, y) : 0) << x << "," << y;
}

TEST(Depth16Examples, ZoomWithKeyMinusTwoIsOpaque) {
  d16::InitTables();
  // The source does have a plane here, and the checks show that the zoom draws every pixel in
  // spite of it.
  ref::PicH src = ref::MakePicH(4, 4, 5, true), dst = Solid(8, 8, 0x2222);
  ImageH s = ref::ImageOf(src), d = ref::ImageOf(dst);
  ref::HBlit b;
  b.w = 8, b.h = 8, b.sw = 4, b.sh = 4, b.key = -2;
  DRW_DrawZOOM_HH(d16::Ctx(&d, &s, b));
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) EXPECT_EQ(dst.At(x, y), src.At(x / 2, y / 2));
}

TEST(Depth16Examples, QuadInModeEightDrawsNothing) {
  d16::InitTables();
  ref::PicH src = ref::MakePicH(16, 16, 6, false), dst = Solid(64, 48, 0x0420);
  ImageH s = ref::ImageOf(src), d = ref::ImageOf(dst);
  ref::QuadH q = {{2, 40, 3, 44}, {2, 5, 30, 33}, {0, 15, 0, 15}, {0, 0, 15, 15}};
  q.mode = 8;
  // The return value is 1 although nothing is drawn, so callers cannot take it as proof of a
  // change.
  EXPECT_EQ(DRW_DrawPOLY4_HH(d16::QuadCtx(&d, &s, q)), 1);
  EXPECT_EQ(d16::Diff(dst, Solid(64, 48, 0x0420)), "");
  q.mode = 0;
  DRW_DrawPOLY4_HH(d16::QuadCtx(&d, &s, q));
  // The same quad in mode 0 does change the target, so the empty result above comes from the mode
  // and not from the corners.
  EXPECT_NE(d16::Diff(dst, Solid(64, 48, 0x0420)), "");
}

TEST(Depth16Examples, RectanglesAlphaHardLightAndModeEight) {
  d16::InitTables();
  ref::PicH dst = Solid(16, 16, 0x7FFF);
  ImageH t = ref::ImageOf(dst);
  PRM_DrawRect_H(&t, 0, 0, 4, 4, nullptr, 255, 255, 255, DRW_ModeWord(10, 128));
  // White over white loses a step: each side gives 31 * 16 / 32 = 15, and 15 + 15 = 30 in every
  // field.
  EXPECT_EQ(dst.At(0, 0), 0x7BDE);
  PRM_DrawRect_H(&t, 4, 4, 4, 4, nullptr, 255, 0, 0, DRW_ModeWord(8, 0));
  // The pixel lies within the rectangle at 4 to 7, so its white shows that mode 8 was skipped.
  EXPECT_EQ(dst.At(5, 5), 0x7FFF);
  // Hard light over 200 x 200 (per-field tables) and 201 x 200 (the tone
  // table) against the model.
  for (int w : {200, 201}) {
    // Both start as the same picture because the blend reads the target.
    ref::PicH got = ref::MakePicH(220, 210, 7, false), want = got;
    ImageH g = ref::ImageOf(got);
    PRM_DrawRect_H(&g, 3, 4, w, 200, nullptr, 200, 60, 128, DRW_ModeWord(4, 0));
    ref::RectH(want, 3, 4, w, 200, nullptr, 200, 60, 128, DRW_ModeWord(4, 0));
    EXPECT_EQ(d16::Diff(got, want), "") << w;
  }
}

TEST(Depth16Examples, PolygonsFlatGradedAndShaded) {
  d16::InitTables();
  ref::PicH dst = Solid(64, 48, 0);
  ImageH t = ref::ImageOf(dst);
  // Y3 with ya = yb is a flat triangle in the first colour.
  PRM_DrawY3_H(&t, 10, 2, 40, 20, 5, 30, nullptr, 9, 255, 128, 8, 9, 0, 0, 255, 0);
  // At column 20 this triangle reaches from about row 8 to row 25, so (20, 15) is well inside. The
  // same point serves the two triangles below.
  EXPECT_EQ(dst.At(20, 15), ref::h::Pack(255, 128, 8));
  // A triangle in mode 8 is filled; a rectangle in mode 8 is not drawn.
  ref::PicH tri = Solid(64, 48, 0);
  ImageH tt = ref::ImageOf(tri);
  PRM_DrawF3_H(&tt, 10, 2, 40, 20, 5, 30, nullptr, 64, 64, 64, DRW_ModeWord(8, 0));
  EXPECT_EQ(tri.At(20, 15), ref::h::Pack(64, 64, 64));
  // A one-colour Gouraud triangle: the colour cut to five bits a field.
  ref::PicH g = Solid(64, 48, 0);
  ImageH gt = ref::ImageOf(g);
  PRM_DrawG3_H(&gt, 10, 2, 77, 150, 230, 40, 20, 77, 150, 230, 5, 30, 77, 150, 230, nullptr, 0);
  // The fields are 77 >> 3 = 9, 150 >> 3 = 18 and 230 >> 3 = 28, cut and not rounded.
  EXPECT_EQ(g.At(20, 15), (77 >> 3) << 10 | (150 >> 3) << 5 | (230 >> 3));
  // A Gouraud quad in mode 4 is filled as in mode 0.
  ref::PicH q0 = ref::MakePicH(64, 48, 8, false), q4 = q0;
  ImageH a = ref::ImageOf(q0), b = ref::ImageOf(q4);
  PRM_DrawG4_H(&a, 5, 5, 255, 0, 0, 50, 8, 0, 255, 0, 3, 40, 0, 0, 255, 55, 44, 9, 9, 9, nullptr, 0);
  PRM_DrawG4_H(&b, 5, 5, 255, 0, 0, 50, 8, 0, 255, 0, 3, 40, 0, 0, 255, 55, 44, 9, 9, 9, nullptr, 4);
  EXPECT_EQ(d16::Diff(q4, q0), "");
}

TEST(Depth16Examples, ShadowOfThirty) {
  d16::InitTables();
  // Every field is 30, an even number, so halving gives 15 exactly: 0x3DEF.
  ref::PicH dst = Solid(200, 150, 0x7BDE);
  ImageH t = ref::ImageOf(dst);
  EXPECT_EQ(PRM_DrawShadow_H(&t, 100, 100, 30, nullptr), 1);
  for (int y = 0; y < 150; y++) {
    // The first and last changed column of the row; -1 means that the row was not touched.
    int first = -1, last = -1;
    for (int x = 0; x < 200; x++)
      if (dst.At(x, y) != 0x7BDE) {
        EXPECT_EQ(dst.At(x, y), 0x3DEF);  // every field halved
        if (first < 0) first = x;
        last = x;
      }
    // Nine rows are covered, from 101 to 109. The middle one, 105, has the full width of 30
    // columns, 100 to 129.
    const bool covered = y >= 101 && y <= 109;
    EXPECT_EQ(first >= 0, covered) << "row " << y;
    if (y == 105) {
      EXPECT_EQ(first, 100);
      EXPECT_EQ(last, 129);
    }
  }
}

TEST(Depth16Examples, Lines) {
  d16::InitTables();
  ref::PicH dst = Solid(300, 20, 0);
  ImageH t = ref::ImageOf(dst);
  PRM_DrawFLine_H(&t, 10, 5, 14, 5, nullptr, 255, 255, 255, 0);
  int n = 0;
  for (uint16_t v : dst.px) n += v != 0;
  // Both end points are drawn: columns 10 to 14 are five pixels.
  EXPECT_EQ(n, 5);
  ref::PicH none = Solid(300, 20, 0);
  ImageH tn = ref::ImageOf(none);
  PRM_DrawFLine_H(&tn, 10, 5, 14, 5, nullptr, 255, 255, 255, DRW_ModeWord(8, 0));
  EXPECT_EQ(d16::Diff(none, Solid(300, 20, 0)), "");
  // Black to red over 256 columns: red 0, 0, 1, 2, ..., 254.
  PRM_DrawGLine_H(&t, 0, 10, 0, 0, 0, 255, 10, 255, 0, 0, nullptr, 0);
  for (int k = 0; k < 256; k++) {
    // The colour lags one step behind the column, so the last column holds 254. Stored in five
    // bits, red first leaves 0 at column 9, where 8 >> 3 = 1.
    const int red8 = k < 2 ? 0 : k - 1;
    ASSERT_EQ(dst.At(k, 10), (red8 >> 3) << 10) << k;
  }
}

TEST(Depth16Examples, WipeDiamondAndFlatWave) {
  d16::InitTables();
  ref::PicH src = ref::MakePicH(40, 30, 9, false);
  ImageH s = ref::ImageOf(src);
  // Both modes are checked at their ends: level 0 must leave the target alone and level 256 must
  // show the whole source.
  for (unsigned mode : {23u, 35u}) {
    ref::PicH dst = Solid(40, 30, 0x0101);
    ImageH d = ref::ImageOf(dst);
    ref::HBlit b;
    b.w = 40, b.h = 30, b.sw = 40, b.sh = 30, b.mode = mode, b.level = 0;
    DRW_DrawBMP_HH(d16::Ctx(&d, &s, b));
    EXPECT_EQ(d16::Diff(dst, Solid(40, 30, 0x0101)), "") << mode;
    b.level = 256;
    DRW_DrawBMP_HH(d16::Ctx(&d, &s, b));
    EXPECT_EQ(d16::Diff(dst, src), "") << mode;
  }
  // Amplitude 0 over the whole source width: every row but the last.
  ref::PicH dst = Solid(40, 30, 0x0101);
  ImageH d = ref::ImageOf(dst);
  ref::HBlit b;
  b.w = 40, b.h = 30, b.sw = 40, b.sh = 30, b.mode = 21, b.level = 0x4000;
  DRW_DrawBMP_HH(d16::Ctx(&d, &s, b));
  // The last row, 29, keeps the target's colour. The expected value fixes this edge, so a change
  // to the row count of the wave fails here.
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) ASSERT_EQ(dst.At(x, y), y < 29 ? src.At(x, y) : 0x0101) << x << "," << y;
}

TEST(Depth16Examples, TwoPicturesAtTheEnds) {
  d16::InitTables();
  ref::PicH one = ref::MakePicH(20, 16, 10, false), two = ref::MakePicH(20, 16, 11, false);
  ImageH a = ref::ImageOf(one), c = ref::ImageOf(two);
  for (unsigned mode2 : {0u, 29u})
    for (unsigned share : {0u, 256u}) {
      ref::PicH dst = Solid(20, 16, 0x0101);
      ImageH d = ref::ImageOf(dst);
      ref::HBlit b;
      // level2 is the share of the first picture: 256 gives it alone and 0 gives the second alone.
      // Neither has a plane, so key -2 leaves no holes.
      b.w = 20, b.h = 16, b.sw = b.s2w = 20, b.sh = b.s2h = 16, b.key = -2, b.mode2 = mode2, b.level2 = share;
      EXPECT_EQ(DRW_DrawBMP_HHH(d16::Ctx(&d, &a, b, &c)), 1);
      EXPECT_EQ(d16::Diff(dst, share ? one : two), "") << mode2 << " " << share;
    }
}

// ---- where these families differ from a literal reading of their rules ----

TEST(Depth16Changes, UnpremultiplyWorksFieldByField) {
  // Red 10 at alpha 100: 10 * 32 / 13 = 24 in red, and blue stays 0.
  EXPECT_EQ(DRW_H_Unpremul(10 << 10, 100), 24 << 10);
  // The model is held to the same number, since other tests take its results as the expected ones.
  EXPECT_EQ(ref::h::Unpremul(10 << 10, 100), 24 << 10);
}

TEST(Depth16Changes, OverOfAColourAboveItsAlphaSaturates) {
  d16::InitTables();
  // White at alpha 8 (never premultiplied) over grey 15 saturates at white
  // (14 + 31 in every field) instead of carrying into the next field.
  uint16_t sp = 0x7FFF, dp = 0x3DEF;
  uint8_t a = 8;
  ImageH src = {&sp, &a, 1, 1}, dst = {&dp, nullptr, 1, 1};
  ref::HBlit b;
  b.w = b.h = b.sw = b.sh = 1, b.key = -2, b.mode = 12, b.level = 255;
  DRW_DrawBMP_HH(d16::Ctx(&dst, &src, b));
  // The sum 45 is 32 + 13: without the limit a field would keep 13 and pass one on to its
  // neighbour.
  EXPECT_EQ(dp, 0x7FFF);
}

TEST(Depth16Changes, WarpOnASmallRectangleStaysInside) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(30, 20, 12, false);
  const ref::PicH src = ref::MakePicH(20, 12, 13, false);
  for (unsigned level : {0x00FFu, 0x40C0u, 0xFF80u})
    for (int flags : {0, 0x30}) {
      ref::HBlit b;
      // The rectangle ends at column 24 and row 15 of a 30 x 20 target. The margin on every side
      // would show a pixel written outside it.
      b.x = 4, b.y = 3, b.w = 20, b.h = 12, b.sw = 20, b.sh = 12, b.mode = 17, b.level = level, b.flags = flags;
      ASSERT_TRUE(d16::SameHH(base, src, b));
      b.mode = 18;
      ASSERT_TRUE(d16::SameHH(base, src, b));
    }
}

TEST(Depth16Changes, FlippedWaveWithSourceOffset) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(50, 40, 14, false);
  const ref::PicH src = ref::MakePicH(44, 36, 15, false);
  for (unsigned level : {0x00FFu, 0x30C8u})
    for (int flags : {0x20, 0x30}) {
      ref::HBlit b;
      // The drawn 40 x 30 pixels start at (2, 5) in the source and so end at column 42 and row 35,
      // close to the picture's edges of 44 and 36.
      b.x = 2, b.y = 1, b.w = 40, b.h = 30, b.sx = 2, b.sy = 5, b.sw = 44, b.sh = 36, b.mode = 21, b.level = level;
      b.flags = flags;
      ASSERT_TRUE(d16::SameHH(base, src, b));
    }
}

TEST(Depth16Changes, QuadOnASmallTarget) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(320, 200, 16, false);
  const ref::PicH src = ref::MakePicH(64, 64, 17, false);
  // The corners pass the 320 x 200 target on all four sides: x runs from -40 to 600 and y from -30
  // to 470.
  ref::QuadH q = {{-40, 600, 10, 500}, {-30, 20, 400, 470}, {0, 63, 0, 63}, {0, 0, 63, 63}};
  ASSERT_TRUE(d16::SameQuad(base, src, q));
}

TEST(Depth16Changes, TriangleUnderAClipWithTopAtOneHundred) {
  d16::InitTables();
  ref::PicH dst = Solid(640, 480, 0), want = dst;
  ImageH t = ref::ImageOf(dst);
  // The triangle starts at row 50, so 50 rows are cut from its top and its edges must be moved on
  // to row 100 before the first row is filled.
  const ClipArea clip = {0, 100, 640, 480};
  PRM_DrawF3_H(&t, 100, 50, 300, 200, 20, 260, &clip, 255, 255, 255, 0);
  ref::PolyDraw d;
  d.n = 3, d.p[0] = {100, 50, 0, 0, 0}, d.p[1] = {300, 200, 0, 0, 0}, d.p[2] = {20, 260, 0, 0, 0};
  d.r = d.g = d.b = 255, d.clip = &clip;
  ref::PolyH(want, d);
  EXPECT_EQ(d16::Diff(dst, want), "");
  // Checked apart from the model, so the cut rows are proved empty even if both were wrong in the
  // same way.
  for (int y = 0; y < 100; y++)
    for (int x = 0; x < 640; x++) ASSERT_EQ(dst.At(x, y), 0) << x << "," << y;
  // At row 150 the triangle reaches from about column 62 to 233, so this point must be filled.
  EXPECT_EQ(dst.At(150, 150), 0x7FFF);
}

TEST(Depth16Changes, ShadowOfSixHundred) {
  d16::InitTables();
  ref::PicH dst = ref::MakePicH(640, 480, 18, false), want = dst;
  ImageH t = ref::ImageOf(dst);
  EXPECT_EQ(PRM_DrawShadow_H(&t, 10, 20, 600, nullptr), 1);
  ref::ShadowH(want, 10, 20, 600, nullptr);
  EXPECT_EQ(d16::Diff(dst, want), "");
  // Shows that the shadow changed something; two untouched pictures would also have been equal.
  EXPECT_NE(d16::Diff(dst, ref::MakePicH(640, 480, 18, false)), "");
  uint16_t* none = nullptr;
  ImageH empty = {none, nullptr, 0, 0};
  // A target without pixels gives 0, unlike the 1 of a drawn shadow.
  EXPECT_EQ(PRM_DrawShadow_H(&empty, 0, 0, 30, nullptr), 0);
}

TEST(Depth16Changes, TwoPicturesWithKeyMinusOneAndAColourKey) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(30, 20, 19, false);
  const ref::PicH one = ref::MakePicH(24, 16, 20, true), two = ref::MakePicH(24, 16, 21, true);
  // One colour key is taken from each picture, so each of them has at least one pixel that matches
  // a key.
  for (int key : {-1, (int)one.At(2, 2), (int)two.At(5, 7)}) {
    ref::HBlit b;
    b.x = 3, b.y = 2, b.w = 24, b.h = 16, b.sw = b.s2w = 24, b.sh = b.s2h = 16, b.key = key, b.level2 = 100;
    ASSERT_TRUE(d16::SameHHH(base, one, two, b));
    ref::PicH dst = base;
    ImageH d = ref::ImageOf(dst), a = ref::ImageOf(const_cast<ref::PicH&>(one)),
           c = ref::ImageOf(const_cast<ref::PicH&>(two));
    DRW_DrawBMP_HHH(d16::Ctx(&d, &a, b, &c));
    // Agreement with the model is not enough, as both could have drawn nothing.
    EXPECT_NE(d16::Diff(dst, base), "") << "key " << key << " draws";
  }
}

TEST(Depth16Changes, ContextWithAnEightBitTargetDrawsNothing) {
  d16::InitTables();
  uint8_t idx[16] = {};
  uint32_t pal[256] = {};
  // The 16 bytes are exactly 4 x 4 pixels of one byte. A draw that took them for 16-bit pixels
  // would write past the end, so the format must be checked before any write.
  ImageB target = {idx, nullptr, pal, 4, 4};
  ref::PicH src = ref::MakePicH(4, 4, 22, false);
  ImageH s = ref::ImageOf(src);
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_B, &target, 0, 0, 4, 4, IMG_FMT_H, &s, 0, 0, 4, 4, 0, nullptr, 0, 0, 0, 0, 128, 128, 128,
               -1, nullptr, 0, 0, 0);
  EXPECT_EQ(DRW_DrawBMP_HH(c), 0);
  EXPECT_EQ(DRW_DrawZOOM_HH(c), 0);
  EXPECT_EQ(DRW_DrawPOLY4_HH(c), 0);
  for (uint8_t v : idx) EXPECT_EQ(v, 0);
}

TEST(Depth16Changes, MissingPicturesAreReported) {
  d16::InitTables();
  ref::PicH dst = Solid(4, 4, 0);
  // A picture counts as missing when its pixel pointer is null.
  ImageH d = ref::ImageOf(dst), none = {nullptr, nullptr, 0, 0};
  ref::HBlit b;
  b.w = b.h = b.sw = b.sh = 4;
  // Each call gives 0 and logs its line, without a family name.
  struct Case {
    // The calls are stored and run later in the loop, so that the log can be measured around each
    // one. They hold references to the locals above, which must outlive them.
    std::function<int()> call;
    const char* line;
  };
  const Case cases[] = {
      {[&] { return DRW_DrawBMP_HH(d16::Ctx(&none, &d, b)); }, "描画領域がありません\n"},
      {[&] { return DRW_DrawBMP_HH(d16::Ctx(&d, &none, b)); }, "画像領域がありません\n"},
      {[&] { return DRW_DrawZOOM_HH(d16::Ctx(&d, &none, b)); }, "画像領域がありません\n"},
      {[&] { return DRW_DrawPOLY4_HH(d16::Ctx(&none, &d, b)); }, "描画領域がありません\n"},
      {[&] { return DRW_DrawBMP_HHH(d16::Ctx(&d, &none, b, &d)); }, "画像領域1がありません\n"},
      {[&] { return DRW_DrawBMP_HHH(d16::Ctx(&d, &d, b, &none)); }, "画像領域2がありません\n"},
      {[&] { return PRM_DrawRect_H(&none, 0, 0, 4, 4, nullptr, 1, 2, 3, 0); }, "描画領域がありません\n"},
      {[&] { return PRM_DrawG3_H(&none, 0, 0, 1, 1, 1, 3, 0, 1, 1, 1, 0, 3, 1, 1, 1, nullptr, 0); },
       "描画領域がありません\n"},
      {[&] { return PRM_DrawFLine_H(&none, 0, 0, 3, 3, nullptr, 1, 2, 3, 0); }, "描画領域がありません\n"},
  };
  for (const Case& c : cases) {
    const size_t from = FakeLogLines().size();
    EXPECT_EQ(c.call(), 0) << c.line;
    // Exactly one new line: a draw that reports the same missing picture twice would fail too.
    ASSERT_EQ(FakeLogLines().size(), from + 1) << c.line;
    EXPECT_EQ(FakeLogLines().back(), c.line);
  }
}

TEST(Depth16HHH, ClippedCrossEqualsTheUnclippedInsideTheClip) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(90, 70, 23, false);
  const ref::PicH one = ref::MakePicH(40, 36, 24, false), two = ref::MakePicH(34, 40, 25, false);
  ImageH a = ref::ImageOf(const_cast<ref::PicH&>(one)), c = ref::ImageOf(const_cast<ref::PicH&>(two));
  // The clip takes 5 columns off the left of the draw and 4 rows off its top. Its right edge, 37,
  // lies past the end of the draw at 36, so the right strip is not cut.
  const ClipArea clip = {11, 9, 37, 30};
  // Rectangles starting at the same column (a left strip would move with a
  // left cut: the clipper cuts both rectangles alike and the strip is
  // measured from the cut), the first one wider, so a right strip remains.
  for (int s2x : {2, 3}) {
    ref::HBlit b;
    // With s2x 2 the second rectangle is 26 wide against 30, which leaves a strip of 4 columns
    // covered by the first picture alone; with 3 it is 5 columns.
    b.x = 6, b.y = 5, b.sx = s2x, b.sw = 30, b.sh = 30, b.s2x = s2x, b.s2w = 28 - s2x, b.s2h = 33, b.w = 30, b.h = 30;
    b.level2 = 96;
    // Both targets start from the same picture, which is also what must remain outside the clip.
    ref::PicH whole = base, cut = base;
    ImageH dw = ref::ImageOf(whole), dc = ref::ImageOf(cut);
    DRW_DrawBMP_HHH(d16::Ctx(&dw, &a, b, &c));
    b.clip = &clip;
    DRW_DrawBMP_HHH(d16::Ctx(&dc, &a, b, &c));
    for (int y = 0; y < 70; y++)
      for (int x = 0; x < 90; x++) {
        // The right and bottom edges are outside the clip.
        const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        ASSERT_EQ(cut.At(x, y), in ? whole.At(x, y) : base.At(x, y)) << x << "," << y << " s2x " << s2x;
      }
  }
}

}  // namespace
