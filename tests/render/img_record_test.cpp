// Image record operations: empty sizes, reallocation in place, freeing
// twice, and copies that share nothing with their source.
#include <gtest/gtest.h>

#include <cstring>

#include "game/render/render.h"

namespace {

// An image with no area still counts as allocated: each block pointer is non-null and the size
// stays as passed, so null pixels mean "no image" and a zero side does not. The last argument 1
// asks ImageH and ImageB for an alpha plane, which must exist here too.
TEST(ImageRecords, ZeroByNGivesALiveEmptyBlockOfThatSize) {
  ImageT t = {};
  ImageF f = {};
  ImageH h = {};
  ImageB b = {};
  IMG_Alloc_T(&t, 0, 7);
  IMG_Alloc_F(&f, 9, 0);
  IMG_Alloc_H(&h, 0, 3, 1);
  IMG_Alloc_B(&b, 4, 0, 1);
  EXPECT_NE(t.pixels, nullptr);
  EXPECT_EQ(t.width, 0);
  EXPECT_EQ(t.height, 7);
  EXPECT_NE(f.pixels, nullptr);
  EXPECT_EQ(f.width, 9);
  EXPECT_EQ(f.height, 0);
  EXPECT_NE(h.pixels, nullptr);
  EXPECT_NE(h.alpha, nullptr);
  EXPECT_NE(b.indices, nullptr);
  EXPECT_NE(b.palette, nullptr);
  EXPECT_NE(b.alpha, nullptr);
  ImageT tc = {};
  IMG_Copy_T(&tc, &t);
  EXPECT_EQ(tc.height, 7);
  IMG_Free_T(&t);
  IMG_Free_T(&tc);
  // IMG_Free_T also releases ImageF records, here and in the tests below.
  IMG_Free_T(&f);
  IMG_Free_H(&h);
  IMG_Free_B(&b);
}

TEST(ImageRecords, BlocksAreZeroFilledAndExactlySized) {
  ImageT t = {};
  IMG_Alloc_T(&t, 5, 3);
  // Four bytes per pixel and no row padding give 60 bytes for 5 by 3.
  for (int i = 0; i < 5 * 3 * 4; i++) ASSERT_EQ(t.pixels[i], 0);
  ImageB b = {};
  IMG_Alloc_B(&b, 5, 3, 0);
  // The palette has 256 entries of 32 bits whatever the image size, here for only 15 pixels.
  for (int i = 0; i < 256; i++) ASSERT_EQ(b.palette[i], 0u);
  EXPECT_EQ(b.alpha, nullptr);
  IMG_Free_T(&t);
  IMG_Free_B(&b);
}

TEST(ImageRecords, ReallocationWithoutAlphaDropsThePlane) {
  ImageH h = {};
  IMG_Alloc_H(&h, 4, 4, 1);
  ASSERT_NE(h.alpha, nullptr);
  // The record is still live and goes back in without a free. Its old alpha pointer has to become
  // null, or code that tests alpha would take a plane made for 4 by 4 as part of the 2 by 2 image.
  IMG_Alloc_H(&h, 2, 2, 0);
  EXPECT_EQ(h.alpha, nullptr);
  EXPECT_EQ(h.width, 2);
  ImageB b = {};
  IMG_Alloc_B(&b, 4, 4, 1);
  ASSERT_NE(b.alpha, nullptr);
  IMG_Alloc_B(&b, 8, 1, 0);
  EXPECT_EQ(b.alpha, nullptr);
  EXPECT_EQ(b.width, 8);
  IMG_Free_H(&h);
  IMG_Free_B(&b);
}

TEST(ImageRecords, FreeTwiceIsHarmlessAndLeavesEverythingNull) {
  ImageT t = {};
  ImageF f = {};
  ImageH h = {};
  ImageB b = {};
  IMG_Alloc_T(&t, 2, 2);
  IMG_Alloc_F(&f, 2, 2);
  IMG_Alloc_H(&h, 2, 2, 1);
  IMG_Alloc_B(&b, 2, 2, 1);
  // The second pass hands in records that the first pass already cleared.
  for (int k = 0; k < 2; k++) {
    IMG_Free_T(&t);
    IMG_Free_T(&f);
    IMG_Free_H(&h);
    IMG_Free_B(&b);
    EXPECT_EQ(t.pixels, nullptr);
    EXPECT_EQ(f.pixels, nullptr);
    EXPECT_EQ(h.pixels, nullptr);
    EXPECT_EQ(h.alpha, nullptr);
    EXPECT_EQ(b.indices, nullptr);
    EXPECT_EQ(b.palette, nullptr);
    EXPECT_EQ(b.alpha, nullptr);
    // The eight sides were 2 each, 16 in all, so one side left uncleared shows in the sum.
    EXPECT_EQ(t.width + t.height + f.width + f.height + h.width + h.height + b.width + b.height, 0);
  }
}

TEST(ImageRecords, CopiesAreIndependent) {
  ImageH h = {}, hc = {};
  IMG_Alloc_H(&h, 3, 2, 1);
  // Both assignments belong to the loop through the comma. Entry 0 is zero in both planes, which
  // the checks after the overwrite below depend on.
  for (int i = 0; i < 6; i++) h.pixels[i] = (uint16_t)(0x1111 * i), h.alpha[i] = (uint8_t)(40 * i);
  IMG_Copy_H(&hc, &h);
  ASSERT_NE(hc.alpha, nullptr);
  EXPECT_NE(hc.alpha, h.alpha);
  EXPECT_NE(hc.pixels, h.pixels);
  // Six pixels take 12 bytes at 16 bits each and 6 bytes of alpha.
  EXPECT_EQ(memcmp(hc.pixels, h.pixels, 12), 0);
  EXPECT_EQ(memcmp(hc.alpha, h.alpha, 6), 0);
  h.pixels[0] = 0x7FFF;
  h.alpha[0] = 99;
  EXPECT_EQ(hc.pixels[0], 0);
  EXPECT_EQ(hc.alpha[0], 0);

  // A copy of a picture without alpha has none, even over one that had.
  ImageH plain = {};
  IMG_Alloc_H(&plain, 1, 1, 0);
  IMG_Copy_H(&hc, &plain);
  EXPECT_EQ(hc.alpha, nullptr);

  ImageB b = {}, bc = {};
  IMG_Alloc_B(&b, 2, 2, 1);
  // The product puts i in all four bytes of the entry, so losing the top byte in a copy would
  // show; entry 255 becomes 0xFFFFFFFF.
  for (int i = 0; i < 256; i++) b.palette[i] = 0x01010101u * (uint32_t)i;
  b.indices[3] = 7;
  b.alpha[2] = 5;
  IMG_Copy_B(&bc, &b);
  EXPECT_NE(bc.palette, b.palette);
  EXPECT_EQ(memcmp(bc.palette, b.palette, 1024), 0);  // all 1024 bytes
  EXPECT_EQ(bc.indices[3], 7);
  EXPECT_EQ(bc.alpha[2], 5);
  b.palette[255] = 0;
  EXPECT_EQ(bc.palette[255], 0xFFFFFFFFu);

  ImageT t = {}, tc = {};
  IMG_Alloc_T(&t, 2, 1);
  // Byte 7 is the last of two 4-byte pixels, so a copy cut short would miss it. Byte 5 plays the
  // same part for the 3-byte ImageF below.
  t.pixels[7] = 200;
  IMG_Copy_T(&tc, &t);
  t.pixels[7] = 1;
  EXPECT_EQ(tc.pixels[7], 200);
  ImageF f = {}, fc = {};
  IMG_Alloc_F(&f, 2, 1);
  f.pixels[5] = 9;
  IMG_Copy_F(&fc, &f);
  EXPECT_NE(fc.pixels, f.pixels);
  EXPECT_EQ(fc.pixels[5], 9);

  IMG_Free_H(&h);
  IMG_Free_H(&hc);
  IMG_Free_H(&plain);
  IMG_Free_B(&b);
  IMG_Free_B(&bc);
  IMG_Free_T(&t);
  IMG_Free_T(&tc);
  IMG_Free_T(&f);
  IMG_Free_T(&fc);
}

TEST(PixelFormats, CodesAndDepths) {
  EXPECT_EQ(IMG_FormatBits(IMG_FMT_B), 8);
  EXPECT_EQ(IMG_FormatBits(IMG_FMT_H), 16);
  EXPECT_EQ(IMG_FormatBits(IMG_FMT_F), 24);
  EXPECT_EQ(IMG_FormatBits(IMG_FMT_T), 32);
  EXPECT_EQ(IMG_FormatFromBits(24), IMG_FMT_F);
}

}  // namespace
