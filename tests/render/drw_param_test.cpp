// The draw context: building it, source addressing with mirror and flip,
// and the split of two-picture draws into edge strips.
#include <gtest/gtest.h>

#include "game/render/render.h"

namespace {

DrawContext Make(void* dst, ImageF* src, int sx, int sy, int w, int h, int flags) {
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, dst, 0, 0, w, h, IMG_FMT_F, src, sx, sy, src->width, src->height, IMG_FMT_F, nullptr,
               0, 0, 0, 0, 128, 128, 128, DRW_KEY_OPAQUE, nullptr, 0, 0, flags);
  return c;
}

TEST(DrawContext, SetParamFillsEveryFieldAndSplitsModeWords) {
  DrawContext c;
  memset(&c, 0x5A, sizeof c);
  int dst = 0, src = 0, src2 = 0;
  ClipArea clip = {1, 2, 3, 4};
  DrawContext* r = DRW_SetParam(&c, 2, &dst, 11, 12, 13, 14, 3, &src, 15, 16, 17, 18, 0, &src2, 19, 20, 21, 22, 23,
                                24, 25, -2, &clip, 0x0100000A, 0x0080000C, 0x30);
  EXPECT_EQ(r, &c);
  EXPECT_EQ(c.dstFmt, 2);
  EXPECT_EQ(c.dst, &dst);
  EXPECT_EQ(c.x, 11);
  EXPECT_EQ(c.y, 12);
  EXPECT_EQ(c.w, 13);
  EXPECT_EQ(c.h, 14);
  EXPECT_EQ(c.srcFmt, 3);
  EXPECT_EQ(c.src, &src);
  EXPECT_EQ(c.sx, 15);
  EXPECT_EQ(c.sy, 16);
  EXPECT_EQ(c.sw, 17);
  EXPECT_EQ(c.sh, 18);
  EXPECT_EQ(c.src2Fmt, 0);
  EXPECT_EQ(c.src2, &src2);
  EXPECT_EQ(c.s2x, 19);
  EXPECT_EQ(c.s2y, 20);
  EXPECT_EQ(c.s2w, 21);
  EXPECT_EQ(c.s2h, 22);
  EXPECT_EQ(c.toneR, 23);
  EXPECT_EQ(c.toneG, 24);
  EXPECT_EQ(c.toneB, 25);
  EXPECT_EQ(c.key, -2);
  EXPECT_EQ(c.clip, &clip);
  EXPECT_EQ(c.mode, DRW_MODE_ALPHA);
  EXPECT_EQ(c.level, 256);
  EXPECT_EQ(c.mode2, DRW_MODE_DITHER);
  EXPECT_EQ(c.level2, 128);
  EXPECT_EQ(c.flags, DRW_FLAG_MIRROR | DRW_FLAG_FLIP);
  for (int v : {c.p1x, c.p1y, c.p2x, c.p2y, c.p3x, c.p3y, c.t1u, c.t1v, c.t2u, c.t2v, c.t3u, c.t3v}) EXPECT_EQ(v, 0);
  EXPECT_EQ(DRW_ModeWord(10, 128), 0x0080000Au);

  DRW_SetParamQuad(&c, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  EXPECT_EQ(c.x, 1);
  EXPECT_EQ(c.y, 2);
  EXPECT_EQ(c.p1x, 3);
  EXPECT_EQ(c.p3y, 8);
  EXPECT_EQ(c.sx, 9);
  EXPECT_EQ(c.sy, 10);
  EXPECT_EQ(c.t1u, 11);
  EXPECT_EQ(c.t3v, 16);
  EXPECT_EQ(c.w, 13);  // untouched
}

TEST(DrawContext, SourceAddressingWithMirrorAndFlip) {
  ImageF src = {};
  IMG_Alloc_F(&src, 100, 50);
  int dst = 0;
  EXPECT_EQ(DRW_SrcStart(&(const DrawContext&)Make(&dst, &src, 0, 0, 100, 50, 0)), 0);
  DrawContext m = Make(&dst, &src, 0, 0, 100, 50, DRW_FLAG_MIRROR);
  EXPECT_EQ(DRW_SrcStart(&m), 99);  // column 99 of row 0
  DrawContext mf = Make(&dst, &src, 0, 0, 100, 50, DRW_FLAG_MIRROR | DRW_FLAG_FLIP);
  EXPECT_EQ(DRW_SrcStart(&mf), 49 * 100 + 99);
  DrawContext f = Make(&dst, &src, 3, 4, 10, 10, DRW_FLAG_FLIP);
  EXPECT_EQ(DRW_SrcStart(&f), (50 - 4 - 1) * 100 + 3);

  // Mirrored block clipped 10 pixels on the left starts at column 89.
  DrawContext c = Make(&dst, &src, 0, 0, 100, 50, DRW_FLAG_MIRROR);
  c.x = -10;
  ASSERT_EQ(ClipRect(&c.x, &c.y, 640, 480, &c.sx, &c.sy, src.width, src.height, &c.w, &c.h, nullptr), 1);
  EXPECT_EQ(c.sx, 10);
  EXPECT_EQ(DRW_SrcStart(&c), 89);

  // Free row picking uses the record's own size.
  DrawContext a = Make(&dst, &src, 5, 6, 10, 10, 0);
  EXPECT_EQ(DRW_SrcStartAt(&a, 2, 3), (6 + 3) * 100 + 5 + 2);
  a.flags = DRW_FLAG_MIRROR | DRW_FLAG_FLIP;
  a.sw = 7;  // not used by the free picker
  EXPECT_EQ(DRW_SrcStartAt(&a, 2, 3), (50 - 6 - 3 - 1) * 100 + (100 - 5 - 2 - 1));

  ImageF second = {};
  IMG_Alloc_F(&second, 40, 30);
  DrawContext two = Make(&dst, &src, 0, 0, 10, 10, 0);
  two.src2 = &second;
  two.s2x = 4;
  two.s2y = 5;
  EXPECT_EQ(DRW_Src2Start(&two), 5 * 40 + 4);
  two.flags = DRW_FLAG_MIRROR | DRW_FLAG_FLIP;
  EXPECT_EQ(DRW_Src2Start(&two), (30 - 5 - 1) * 40 + (40 - 4 - 1));
  IMG_Free_T(&src);
  IMG_Free_T(&second);
}

DrawContext TwoPictures(ImageF* a, ImageF* b, int level2) {
  static int dst;
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, &dst, 0, 0, 640, 480, IMG_FMT_F, a, 0, 0, a->width, a->height, IMG_FMT_F, b, 0, 0,
               b->width, b->height, 128, 128, 128, DRW_KEY_OPAQUE, nullptr, DRW_ModeWord(DRW_MODE_ALPHA, 100),
               DRW_ModeWord(0, level2), 0);
  return c;
}

TEST(DrawContext, SplitWhenTheFirstPictureIsWider) {
  ImageF a = {}, b = {};
  IMG_Alloc_F(&a, 640, 480);
  IMG_Alloc_F(&b, 320, 480);
  DrawContext c = TwoPictures(&a, &b, 200), e1, e2;
  DRW_SplitParam2(&c, &e1, &e2);
  EXPECT_EQ(e1.dst, nullptr);  // no left part
  ASSERT_NE(e2.dst, nullptr);
  EXPECT_EQ(e2.src, &a);
  EXPECT_EQ(e2.x, 320);
  EXPECT_EQ(e2.w, 320);
  EXPECT_EQ(e2.sw, 320);
  EXPECT_EQ(e2.sx, 320);
  EXPECT_EQ(e2.mode, 0);
  EXPECT_EQ(e2.level, 200);
  EXPECT_EQ(c.w, 320);  // the cross loop covers columns 0..319
  EXPECT_EQ(c.sw, 320);
  EXPECT_EQ(c.x, 0);
  IMG_Free_T(&a);
  IMG_Free_T(&b);
}

TEST(DrawContext, SplitWhenTheSecondPictureIsWider) {
  ImageF a = {}, b = {};
  IMG_Alloc_F(&a, 320, 480);
  IMG_Alloc_F(&b, 640, 480);
  DrawContext c = TwoPictures(&a, &b, 200), e1, e2;
  DRW_SplitParam2(&c, &e1, &e2);
  EXPECT_EQ(e1.dst, nullptr);
  ASSERT_NE(e2.dst, nullptr);
  EXPECT_EQ(e2.src, &b);
  EXPECT_EQ(e2.srcFmt, IMG_FMT_F);
  EXPECT_EQ(e2.x, 320);
  EXPECT_EQ(e2.sx, 320);
  EXPECT_EQ(e2.w, 320);
  EXPECT_EQ(e2.level, 256 - 200);
  EXPECT_EQ(c.w, 320);
  EXPECT_EQ(c.s2w, 320);
  IMG_Free_T(&a);
  IMG_Free_T(&b);
}

TEST(DrawContext, SplitWithALeftStripAndEqualWidths) {
  ImageF a = {}, b = {};
  IMG_Alloc_F(&a, 640, 480);
  IMG_Alloc_F(&b, 640, 480);
  DrawContext c = TwoPictures(&a, &b, 64), e1, e2;
  c.x = 5;
  c.sx = 0;
  c.s2x = 30;
  c.sw = 300;
  c.s2w = 270;
  c.w = 300;
  DRW_SplitParam2(&c, &e1, &e2);
  ASSERT_NE(e1.dst, nullptr);
  EXPECT_EQ(e1.w, 30);  // the first picture's columns 0..29 at level2
  EXPECT_EQ(e1.sx, 0);
  EXPECT_EQ(e1.x, 5);
  EXPECT_EQ(e1.src, &a);
  EXPECT_EQ(e1.level, 64);
  EXPECT_EQ(c.x, 35);
  EXPECT_EQ(c.sx, 30);
  EXPECT_EQ(c.sw, 270);
  EXPECT_EQ(c.w, 270);
  EXPECT_EQ(e2.dst, nullptr);  // equal widths after the left strip

  // The second block starting left of the first: the strip shows the
  // second picture's own columns at the second picture's weight.
  c = TwoPictures(&a, &b, 64);
  c.sx = 30;
  c.s2x = 0;
  c.sw = 270;
  c.s2w = 300;
  c.w = 300;
  DRW_SplitParam2(&c, &e1, &e2);
  ASSERT_NE(e1.dst, nullptr);
  EXPECT_EQ(e1.src, &b);
  EXPECT_EQ(e1.sx, 0);
  EXPECT_EQ(e1.w, 30);
  EXPECT_EQ(e1.level, 256 - 64);
  EXPECT_EQ(c.x, 30);
  EXPECT_EQ(c.s2x, 30);
  EXPECT_EQ(c.s2w, 270);
  EXPECT_EQ(e2.dst, nullptr);
  IMG_Free_T(&a);
  IMG_Free_T(&b);
}

// A block that ends before the other starts: its strip holds only its own
// columns (never the other block's place or columns past its picture), and
// no overlap is left; the other block is drawn whole as the right part.
TEST(DrawContext, SplitStripHoldsOnlyItsBlocksColumns) {
  ImageF a = {}, b = {};
  IMG_Alloc_F(&a, 200, 480);
  IMG_Alloc_F(&b, 10, 480);
  // Second block (10 columns of a 10-wide picture) left of the first.
  DrawContext c = TwoPictures(&a, &b, 64), e1, e2;
  c.sx = 50;
  c.sw = 100;
  c.s2x = 0;
  c.s2w = 10;
  DRW_SplitParam2(&c, &e1, &e2);
  ASSERT_NE(e1.dst, nullptr);
  EXPECT_EQ(e1.src, &b);
  EXPECT_EQ(e1.x, 0);
  EXPECT_EQ(e1.sx, 0);
  EXPECT_EQ(e1.w, 10);  // not 50: the second picture has 10 columns
  EXPECT_EQ(e1.sw, 10);
  EXPECT_EQ(c.s2w, 0);
  ASSERT_NE(e2.dst, nullptr);  // the first block, whole, at its place
  EXPECT_EQ(e2.src, &a);
  EXPECT_EQ(e2.x, 50);
  EXPECT_EQ(e2.sx, 50);
  EXPECT_EQ(e2.w, 100);
  EXPECT_EQ(e2.level, 64);
  EXPECT_EQ(c.w, 0);  // no overlap

  // The same with the blocks the other way round.
  c = TwoPictures(&b, &a, 64);
  c.sx = 0;
  c.sw = 10;
  c.s2x = 50;
  c.s2w = 100;
  DRW_SplitParam2(&c, &e1, &e2);
  ASSERT_NE(e1.dst, nullptr);
  EXPECT_EQ(e1.src, &b);
  EXPECT_EQ(e1.w, 10);
  EXPECT_EQ(e1.level, 64);
  EXPECT_EQ(c.sw, 0);
  ASSERT_NE(e2.dst, nullptr);
  EXPECT_EQ(e2.src, &a);
  EXPECT_EQ(e2.x, 50);
  EXPECT_EQ(e2.sx, 50);
  EXPECT_EQ(e2.w, 100);
  EXPECT_EQ(e2.level, 256 - 64);
  EXPECT_EQ(c.w, 0);
  IMG_Free_T(&a);
  IMG_Free_T(&b);
}

TEST(DrawContext, RecordSizesByFormat) {
  ImageB b = {};
  ImageH h = {};
  ImageT t = {};
  IMG_Alloc_B(&b, 3, 4, 0);
  IMG_Alloc_H(&h, 5, 6, 0);
  IMG_Alloc_T(&t, 7, 8);
  EXPECT_EQ(DRW_ImageWidth(IMG_FMT_B, &b), 3);
  EXPECT_EQ(DRW_ImageHeight(IMG_FMT_H, &h), 6);
  EXPECT_EQ(DRW_ImageWidth(IMG_FMT_T, &t), 7);
  EXPECT_EQ(DRW_ImagePixels(IMG_FMT_B, &b), b.indices);
  EXPECT_EQ(DRW_ImageWidth(IMG_FMT_T, nullptr), 0);
  EXPECT_EQ(DRW_ImageWidth(9, &t), 0);
  IMG_Free_B(&b);
  IMG_Free_H(&h);
  IMG_Free_T(&t);
}

}  // namespace
