// Screen sections: the four headers as stored, top-down sections of the
// size asked (the header keeps its image size), the grey ramp of an 8-bit
// section without a palette, the palette taken into the colour table, the
// previous section deleted, and a refused creation leaving null pointers.
#include <gtest/gtest.h>
#include <cstring>
#include "game/render/img_screen.h"
#include "platform/plt_bitmap.h"

namespace {

// The expected values hold only until a section is created, because creation rewrites these shared
// headers. The test therefore has to run before the others in its process, and its place at the
// top gives that in the default order.
TEST(ScreenDib, HeadersAsStored) {
  // The stored image size is 640 * 480 * 1 = 307200 for 8 bits and 640 * 480 * 2 = 614400 for 16
  // bits; the 24 and 32 bit headers keep 0. Compression 3 means that colour masks follow the
  // header.
  struct Row {
    const PltBitmapInfoHeader* h;
    int bits, compression, sizeImage, clrUsed;
  } rows[] = {{&g_DibHeaderB.header, 8, 0, 307200, 256},
              {&g_DibHeaderH.header, 16, 3, 614400, 0},
              {&g_DibHeaderF.header, 24, 0, 0, 0},
              {&g_DibHeaderT.header, 32, 0, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.h->size, 40u);
    EXPECT_EQ(r.h->width, 640);
    EXPECT_EQ(r.h->height, 480);
    EXPECT_EQ(r.h->planes, 1);
    EXPECT_EQ(r.h->bitCount, r.bits);
    EXPECT_EQ((int)r.h->compression, r.compression);
    EXPECT_EQ((int)r.h->sizeImage, r.sizeImage);
    EXPECT_EQ((int)r.h->clrUsed, r.clrUsed);
    EXPECT_EQ(r.h->clrImportant, 0u);
  }
  // Five bits per channel: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4.
  EXPECT_EQ(g_DibHeaderH.masks[0], 0x7C00u);
  EXPECT_EQ(g_DibHeaderH.masks[1], 0x03E0u);
  EXPECT_EQ(g_DibHeaderH.masks[2], 0x001Fu);
  EXPECT_EQ(g_DibHeaderT.masks[0], 0x00FF0000u);
  for (uint32_t c : g_DibHeaderB.colors) EXPECT_EQ(c, 0u);
}

TEST(ScreenDib, SmallerSectionAfterAFullOneIsTopDownOfItsOwnSize) {
  PltBitmap bm = nullptr;
  ImageF f = {};
  IMG_CreateScreenDib_F(nullptr, &bm, &f, 640, 480);
  ASSERT_NE(bm, nullptr);
  // Kept only to compare handles; it must not be used once the next call has replaced the section.
  PltBitmap first = bm;
  IMG_CreateScreenDib_F(nullptr, &bm, &f, 320, 240);
  ASSERT_NE(bm, nullptr);
  EXPECT_NE(bm, first);
  EXPECT_EQ(g_DibHeaderF.header.width, 320);
  // A negative height in the header means that the top row comes first in memory. The image record
  // keeps the positive 240.
  EXPECT_EQ(g_DibHeaderF.header.height, -240);
  EXPECT_EQ(g_DibHeaderF.header.sizeImage, 0u);
  EXPECT_EQ(f.width, 320);
  EXPECT_EQ(f.height, 240);
  PltBitmapInfo bi;
  ASSERT_EQ(PLT_GetBitmapInfo(bm, &bi), 1);
  // The image points straight into the section's memory, so deleting the bitmap ends the pixels as
  // well and the record is not freed separately.
  EXPECT_EQ(bi.bits, f.pixels);
  EXPECT_EQ(bi.width, 320);
  EXPECT_EQ(bi.height, 240);
  EXPECT_EQ(bi.pitch, 960);
  PLT_DeleteBitmap(bm);
}

TEST(ScreenDib, OddWidthsKeepRowsPacked) {
  PltBitmap bm = nullptr;
  ImageF f = {};
  IMG_CreateScreenDib_F(nullptr, &bm, &f, 1, 3);
  PltBitmapInfo bi;
  ASSERT_EQ(PLT_GetBitmapInfo(bm, &bi), 1);
  // One 3-byte pixel makes a 3-byte row, with no rounding up to 4; likewise three 16-bit pixels
  // below give 6, not 8.
  EXPECT_EQ(bi.pitch, 3);
  PLT_DeleteBitmap(bm);
  // Creation treats the handle it is given as the previous section, so a deleted one must be
  // cleared first.
  bm = nullptr;
  ImageH h = {};
  uint8_t alphaPlane[1];
  h.alpha = alphaPlane;
  IMG_CreateScreenDib_H(nullptr, &bm, &h, 3, 2);
  ASSERT_EQ(PLT_GetBitmapInfo(bm, &bi), 1);
  EXPECT_EQ(bi.pitch, 6);
  EXPECT_EQ(h.alpha, alphaPlane) << "an ImageH keeps its alpha field";
  PLT_DeleteBitmap(bm);
}

TEST(ScreenDib, EightBitWithoutPaletteGetsTheGreyRampItself) {
  PltBitmap bm = nullptr;
  ImageB b = {};
  IMG_CreateScreenDib_B(nullptr, &bm, &b, 640, 480);
  ASSERT_NE(bm, nullptr);
  // The palette is the shared header table and not a copy, so a later 8-bit creation that fills
  // the table changes this image's colours too.
  EXPECT_EQ(b.palette, g_DibHeaderB.colors);
  EXPECT_EQ(b.palette[0], 0u);
  EXPECT_EQ(b.palette[128], 0x808080u);
  EXPECT_EQ(b.palette[255], 0xFFFFFFu);
  uint32_t table[256];
  ASSERT_EQ(PLT_GetDIBColorTable(bm, 0, 256, table), 256);
  EXPECT_EQ(table[255], 0xFFFFFFu);
  PLT_DeleteBitmap(bm);
}

TEST(ScreenDib, EightBitWithPaletteCopiesItIntoTheTable) {
  uint32_t palette[256];
  // Entry 0 is 0xFF0000 and entry 255 is 0x0000FF, so neither the grey ramp nor a reversed table
  // could pass for it.
  for (int i = 0; i < 256; ++i) palette[i] = (uint32_t)(255 - i) << 16 | (uint32_t)i;
  PltBitmap bm = nullptr;
  ImageB b = {};
  b.palette = palette;
  IMG_CreateScreenDib_B(nullptr, &bm, &b, 16, 8);
  EXPECT_EQ(b.palette, palette);
  uint32_t table[256];
  ASSERT_EQ(PLT_GetDIBColorTable(bm, 0, 256, table), 256);
  EXPECT_EQ(0, memcmp(table, palette, sizeof table));
  EXPECT_EQ(0, memcmp(g_DibHeaderB.colors, palette, sizeof table));
  PLT_DeleteBitmap(bm);
}

TEST(ScreenDib, RefusedCreationLeavesNullBitmapAndPixels) {
  PltBitmap bm = nullptr;
  ImageT t = {};
  IMG_CreateScreenDib_T(nullptr, &bm, &t, 64, 64);
  ASSERT_NE(bm, nullptr);
  // The zero width is refused while bm still holds a live section. The record takes the requested
  // size all the same, so callers must test the bitmap or the pixels, not the size. With bm null,
  // nothing is left to delete.
  IMG_CreateScreenDib_T(nullptr, &bm, &t, 0, 480);
  EXPECT_EQ(bm, nullptr);
  EXPECT_EQ(t.pixels, nullptr);
  EXPECT_EQ(t.width, 0);
  EXPECT_EQ(t.height, 480);
}

}  // namespace
