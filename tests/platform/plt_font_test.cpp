// The text service: the face list, the layout's line breaks (measured with
// CALCRECT), where ink lands, the colour blend over an area and the
// converting rectangle copy.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/plt_bitmap.h"
#include "platform/plt_font.h"

namespace {

// The text tests measure by calling PLT_DrawText without a bitmap and with the CALCRECT flag,
// which reports the laid-out size through the rectangle. Line-break widths are built from those
// measured sizes, so they don't depend on one face's exact advances. The drawing tests render into
// 24-bit bitmaps and find the box of changed pixels. The last two tests need no font: they write
// byte patterns into bitmaps and compare the results byte by byte.
const unsigned kWrap = PLT_DT_CENTER | PLT_DT_WORDBREAK | PLT_DT_NOPREFIX;

// The destructor releases the font even when a failed ASSERT leaves the test early. Use it as a
// plain local: a copy would delete the same handle a second time.
struct Font {
  PltFont f = PLT_CreateFont("Microsoft YaHei", -20, 700, true);
  ~Font() { PLT_DeleteFont(f); }
};

// Height of the text laid out in a rectangle width wide.
int Height(PltFont f, const std::u16string& t, int width, unsigned flags = kWrap) {
  // The rectangle starts with no height at a nonzero origin, so bottom must come back as 5 plus
  // the text height, not as the height alone.
  PltRect r{10, 5, 10 + width, 5};
  const int h = PLT_DrawText(nullptr, f, t.data(), t.size(), &r, flags | PLT_DT_CALCRECT, 0);
  EXPECT_EQ(r.bottom - r.top, h);
  return h;
}

int Width(PltFont f, const std::u16string& t) {
  // Without WORDBREAK the text stays on one line, and right is pulled in from 100000 to the end of
  // the text.
  PltRect r{0, 0, 100000, 0};
  PLT_DrawText(nullptr, f, t.data(), t.size(), &r, PLT_DT_CALCRECT, 0);
  return r.right - r.left;
}

TEST(PltFont, FaceListFallsToTheInstalledCjkFace) {
  Font font;
  ASSERT_NE(font.f, nullptr);
  // The first name is not installed on our hosts; a match of another family
  // does not count, so the next name's file is used.
  const std::string file = PLT_FontFile(font.f);
  EXPECT_NE(file.find("wqy"), std::string::npos) << file << " (WenQuanYi Micro Hei: package fonts-wqy-microhei, scripts/deps.sh)";
  // A name that nothing matches must still give a usable font, taken from the same fallback file.
  PltFont none = PLT_CreateFont("No Such Face At All", -20, 400, true);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(PLT_FontFile(none), file);
  PLT_DeleteFont(none);
  EXPECT_GT(PLT_FontLineHeight(font.f), 20);
}

TEST(PltFont, LinesBreakAtLineFeedsWordsAndBetweenCjkCharacters) {
  Font font;
  ASSERT_NE(font.f, nullptr);
  const int lh = PLT_FontLineHeight(font.f);
  // The rows add 2 pixels of slack to a measured width, less than another letter needs. Nine
  // letters in the room of three therefore take exactly three lines.
  const int aaa = Width(font.f, u"aaa");
  const int yuki2 = Width(font.f, u"\u96EA\u96EA");
  struct Row {
    const char* what;
    std::u16string text;
    int width;
    unsigned flags;
    int lines;
  } rows[] = {
      {"fits", u"aaa bbb", 1000, kWrap, 1},
      {"a word that passes the edge moves down", u"aaa aaa", aaa + 2, kWrap, 2},
      {"without word breaks one line", u"aaa bbb", aaa + 2, PLT_DT_CENTER, 1},
      {"line feeds always break", u"a\nb\nc", 1000, PLT_DT_CENTER, 3},
      {"an empty last line counts", u"a\n", 1000, kWrap, 2},
      {"between CJK characters", u"\u96EA\u96EA\u96EA\u96EA", yuki2 + 2, kWrap, 2},
      {"a word wider than the rectangle breaks inside", u"aaaaaaaaa", aaa + 2, kWrap, 3},
      {"trailing spaces do not push a break", u"aaa    ", aaa + 2, kWrap, 1},
      {"nothing", u"", 1000, kWrap, 1},
  };
  // Lines stack at exactly one line height with no extra gap, and empty text still counts as one
  // line.
  for (const Row& r : rows) EXPECT_EQ(Height(font.f, r.text, r.width, r.flags), r.lines * lh) << r.what;
  // The literal is split because a hex escape takes every hex digit that follows, so "b" would
  // become part of \x7f.
  EXPECT_EQ(Width(font.f, u"a\x01\x7f" u"b"), Width(font.f, u"ab")) << "control characters take no room";
}

// Starts inside out, so the first ink pixel sets all four edges; right stays -1 when no ink was
// found.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Compares only the first byte of each 3-byte pixel, so the bitmap must be 24-bit and the ink must
// differ from the background in that byte. Row padding is not looked at.
Box InkOf(PltBitmap b, uint8_t background) {
  PltBitmapInfo bi;
  PLT_GetBitmapInfo(b, &bi);
  Box box;
  for (int y = 0; y < bi.height; ++y)
    for (int x = 0; x < bi.width; ++x)
      if (bi.bits[(size_t)y * bi.pitch + x * 3] != background) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

TEST(PltFont, InkIsCentredAndClippedToTheRectangle) {
  Font font;
  ASSERT_NE(font.f, nullptr);
  PltBitmap pic = PLT_CreateBitmap(200, 60, 24);
  std::u16string t = u"Hi \u96EA";
  PltRect r{20, 10, 180, 50};
  EXPECT_EQ(PLT_DrawText(pic, font.f, t.data(), t.size(), &r, kWrap, 0xFFFFFF), PLT_FontLineHeight(font.f));
  Box ink = InkOf(pic, 0);
  // An empty box would pass the checks below, since its left and top are huge and its right is -1,
  // so ink has to be proved first.
  ASSERT_GE(ink.right, 0);
  const int w = Width(font.f, t);
  // The rectangle is 160 wide: text 60 wide would start at 20 + 50 = 70 and end near 130. The 2
  // pixels allow for glyphs that don't fill their advance exactly.
  EXPECT_GE(ink.left, 20 + (160 - w) / 2 - 2);
  EXPECT_LE(ink.right, 20 + (160 - w) / 2 + w + 2);
  EXPECT_GE(ink.top, 10);
  // Clipped: a rectangle cutting through the text keeps every pixel inside.
  PltBitmap cut = PLT_CreateBitmap(200, 60, 24);
  PltRect c{20, 10, 100, 20};
  // The rectangle is 10 high, less than one line, so the glyphs have to be cut at its bottom edge.
  PLT_DrawText(cut, font.f, t.data(), t.size(), &c, PLT_DT_NOPREFIX, 0xFFFFFF);
  ink = InkOf(cut, 0);
  ASSERT_GE(ink.right, 0);
  EXPECT_GE(ink.left, 20);
  // The right and bottom edges are exclusive: 100 and 20 allow ink up to 99 and 19.
  EXPECT_LE(ink.right, 99);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 19);
  // Outside the picture: nothing written, nothing read past it (ASan).
  PltRect far{-500, -500, 1000, 1000};
  PLT_DrawText(cut, font.f, t.data(), t.size(), &far, kWrap, 0xFFFFFF);
  // Ink of the colour the picture already has changes nothing.
  PltBitmap white = PLT_CreateBitmap(200, 60, 24);
  PltBitmapInfo wi;
  PLT_GetBitmapInfo(white, &wi);
  memset(wi.bits, 255, (size_t)wi.pitch * wi.height);
  // White over white must stay at exactly 255 even where a pixel is partly covered; a blend that
  // rounds down by one would show up as ink.
  PLT_DrawText(white, font.f, t.data(), t.size(), &r, kWrap, 0xFFFFFF);
  EXPECT_EQ(InkOf(white, 255).right, -1);
  PLT_DeleteBitmap(pic);
  PLT_DeleteBitmap(cut);
  PLT_DeleteBitmap(white);
}

TEST(PltFont, AlphaBlendColorKeepsOldTimesTheRestOfAlpha) {
  for (int bpp : {24, 32}) {
    PltBitmap b = PLT_CreateBitmap(4, 3, bpp);
    PltBitmapInfo bi;
    PLT_GetBitmapInfo(b, &bi);
    // As 37 is odd, the first 256 values all differ, so a byte taken from the wrong place is
    // noticed.
    for (int i = 0; i < bi.pitch * bi.height; ++i) bi.bits[i] = (uint8_t)(i * 37 + 11);
    std::vector<uint8_t> old(bi.bits, bi.bits + (size_t)bi.pitch * bi.height);
    ASSERT_EQ(PLT_AlphaBlendColor(b, 1, 1, 10, 10, 3, 2, 1, 175), 1);  // clipped to the picture
    const int step = bpp / 8;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        for (int c = 0; c < step; ++c) {
          const size_t i = (size_t)y * bi.pitch + x * step + c;
          int want = old[i];
          // The colour is added as given, in byte order, and only the old value is scaled, by 255
          // - 175 = 80. An old 48 in byte 0 becomes 3 + 48 * 80 / 255 = 18. A fourth byte keeps
          // its value.
          if (x >= 1 && y >= 1 && c < 3) want = (c == 0 ? 3 : c == 1 ? 2 : 1) + old[i] * 80 / 255;
          EXPECT_EQ(bi.bits[i], want) << bpp << " " << x << "," << y << " byte " << c;
        }
    PLT_DeleteBitmap(b);
  }
  PltBitmap b16 = PLT_CreateBitmap(4, 4, 16);
  EXPECT_EQ(PLT_AlphaBlendColor(b16, 0, 0, 4, 4, 0, 0, 0, 175), 0);
  PLT_DeleteBitmap(b16);
}

TEST(PltFont, CopyBitmapRectConvertsAndClips) {
  // 16 bits (X1R5G5B5) into 32: channels expanded, the fourth byte kept.
  PltBitmap h = PLT_CreateBitmap(2, 1, 16);
  PltBitmapInfo hi;
  PLT_GetBitmapInfo(h, &hi);
  const uint16_t words[2] = {0x7C00, 0x001F};  // red, blue
  memcpy(hi.bits, words, 4);
  PltBitmap t = PLT_CreateBitmap(3, 2, 32);
  PltBitmapInfo ti;
  PLT_GetBitmapInfo(t, &ti);
  memset(ti.bits, 0x55, (size_t)ti.pitch * ti.height);
  ASSERT_EQ(PLT_CopyBitmapRect(t, 1, 1, 5, 5, h, 0, 0), 1);
  // This is the second row: an untouched pixel, then red and blue in B, G, R order. A 5-bit 31
  // widens to 255.
  const uint8_t want[] = {0x55, 0x55, 0x55, 0x55, 0, 0, 255, 0x55, 255, 0, 0, 0x55};
  EXPECT_EQ(0, memcmp(ti.bits + ti.pitch, want, sizeof want));
  EXPECT_EQ(ti.bits[0], 0x55);
  // Same depth: the bytes; negative origins clip both sides.
  PltBitmap a = PLT_CreateBitmap(3, 3, 24), c = PLT_CreateBitmap(3, 3, 24);
  PltBitmapInfo ai, ci;
  PLT_GetBitmapInfo(a, &ai);
  PLT_GetBitmapInfo(c, &ci);
  for (int i = 0; i < ai.pitch * 3; ++i) ai.bits[i] = (uint8_t)(i + 1);
  ASSERT_EQ(PLT_CopyBitmapRect(c, -1, 0, 3, 1, a, 0, 2), 1);
  // Starting at x = -1 drops the first source column, so two pixels (6 bytes) from column 1 of row
  // 2 land at the left edge, and the third pixel keeps its initial zero.
  EXPECT_EQ(0, memcmp(ci.bits, ai.bits + 2 * ai.pitch + 3, 6));
  EXPECT_EQ(ci.bits[6], 0);
  // 24 into 16 is not a conversion offered.
  EXPECT_EQ(PLT_CopyBitmapRect(h, 0, 0, 1, 1, a, 0, 0), 0);
  for (PltBitmap b : {h, t, a, c}) PLT_DeleteBitmap(b);
}

}  // namespace
