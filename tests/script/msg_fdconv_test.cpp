// The font converter: the fonts it made at build time from the IPA fonts
// have the exact size of each font size, a second run gives the same bytes,
// and the glyphs sit inside their cells. Skips when the IPA fonts (package
// fonts-ipafont) were not there at build time.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "game/script/msg_font.h"
#include "tests/support/msg_fixture.h"

namespace {

const char* kFaces[4] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
    "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string FontPath(const std::string& dir, int size, int face) {
  char name[32];
  snprintf(name, sizeof name, "/font%02d.fd%d", size, face);
  return dir + name;
}

#define REQUIRE_FONTS(dir)                                                                                  \
  std::string dir = MsgTest_BuildFontDir();                                                                \
  if (dir.empty()) GTEST_SKIP() << "no game fonts in the build folder: the IPA fonts (Debian package "     \
                                   "fonts-ipafont) were missing at build time"

// Coverage of pixel (x, y) of a glyph of the file.
int Cov(const std::string& file, int size, int glyph, int half, int x, int y) {
  size_t s2 = (size_t)size * size;
  size_t base = half ? MSG_FULL_GLYPHS * (s2 / 2) + glyph * (s2 / 4) : glyph * (s2 / 2);
  int w = half ? size / 2 : size;
  uint8_t b = (uint8_t)file[base + (size_t)y * (w / 2) + x / 2];
  return x & 1 ? b >> 4 : b & 15;
}

struct Ink {
  int pixels = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink InkOf(const std::string& file, int size, uint32_t code, int half) {
  Ink ink;
  int g = MSG_GlyphIndex(code, half);
  int w = half ? size / 2 : size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < w; ++x)
      if (Cov(file, size, g, half, x, y)) {
        ++ink.pixels;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

TEST(FontConverter, EveryFaceAndSizeHasTheExactFileSize) {
  REQUIRE_FONTS(dir);
  for (int face = 0; face < 4; ++face)
    for (int size : g_FontSizeTable) {
      struct stat st;
      ASSERT_EQ(0, stat(FontPath(dir, size, face).c_str(), &st)) << FontPath(dir, size, face);
      EXPECT_EQ((off_t)MSG_FontFileSize(size), st.st_size) << size << " face " << face;
    }
}

TEST(FontConverter, ASecondRunGivesTheSameBytesAndCutsNoInk) {
  REQUIRE_FONTS(dir);
  char tmpl[] = "/tmp/fdconvXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  std::string out = tmpl;
  std::string cmd = std::string(TEST_BINARY_DIR) + "/fdconv -a " + kFaces[0] + " 0 " + out + " > " + out + "/report.txt";
  ASSERT_EQ(0, system(cmd.c_str()));
  for (int size : g_FontSizeTable)
    EXPECT_TRUE(ReadAll(FontPath(dir, size, 0)) == ReadAll(FontPath(out, size, 0))) << "size " << size;
  // The one-size form gives the same file too.
  cmd = std::string(TEST_BINARY_DIR) + "/fdconv " + kFaces[3] + " 16 " + out + "/one.fd";
  ASSERT_EQ(0, system(cmd.c_str()));
  EXPECT_TRUE(ReadAll(FontPath(dir, 16, 3)) == ReadAll(out + "/one.fd"));
  // Glyphs too large for their cell are scaled and moved, never cut.
  std::string report = ReadAll(out + "/report.txt");
  int lines = 0;
  for (size_t at = 0; (at = report.find(" 0 coverage clipped", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(7, lines) << report;
  system(("rm -rf '" + out + "'").c_str());
}

TEST(FontConverter, RefusesBadArguments) {
  REQUIRE_FONTS(dir);
  std::string tool = std::string(TEST_BINARY_DIR) + "/fdconv";
  EXPECT_NE(0, system((tool + " " + kFaces[0] + " 14 /tmp/x.fd 2>/dev/null").c_str()));
  EXPECT_NE(0, system((tool + " /nonexistent/font.ttf 16 /tmp/x.fd 2>/dev/null").c_str()));
  EXPECT_NE(0, system((tool + " 2>/dev/null").c_str()));
}

TEST(FontConverter, GlyphsSitInsideTheirCells) {
  REQUIRE_FONTS(dir);
  for (int face = 0; face < 4; ++face) {
    SCOPED_TRACE(face);
    const int S = 24;
    std::string f = ReadAll(FontPath(dir, S, face));
    ASSERT_EQ(MSG_FontFileSize(S), f.size());
    // "。" in the lower left quarter.
    Ink stop = InkOf(f, S, 0x8142, 0);
    EXPECT_GT(stop.pixels, 4);
    EXPECT_LT(stop.right, S / 2);
    EXPECT_GE(stop.top, S / 2);
    // "ー" a horizontal bar around the middle.
    Ink bar = InkOf(f, S, 0x815B, 0);
    EXPECT_GT(bar.right - bar.left, S / 2);
    EXPECT_LT(bar.bottom - bar.top, S / 4);
    EXPECT_GT(bar.top, S / 4);
    EXPECT_LT(bar.bottom, S * 3 / 4);
    // "あ" and "漢" fill most of their cell; half-width "A" and "ｱ" stand on
    // the same baseline region, in their narrower cell.
    for (uint32_t code : {0x82A0u, 0x8ABFu}) {
      Ink k = InkOf(f, S, code, 0);
      EXPECT_GT(k.right - k.left, S / 2) << std::hex << code;
      EXPECT_GT(k.bottom - k.top, S / 2) << std::hex << code;
    }
    for (uint32_t code : {0x41u, 0xB1u}) {
      Ink k = InkOf(f, S, code, 1);
      EXPECT_GT(k.pixels, 10) << std::hex << code;
      EXPECT_GT(k.bottom - k.top, S / 3) << std::hex << code;
      EXPECT_LT(k.right, S / 2);
    }
    // A slot whose code names no character stays empty; the private codes
    // have glyphs drawn by the converter.
    EXPECT_EQ(0, InkOf(f, S, 0x817F, 0).pixels);
    EXPECT_EQ(0, InkOf(f, S, 0x8A7F, 0).pixels);
    for (uint32_t code = 0xF040; code <= 0xF047; ++code) EXPECT_GT(InkOf(f, S, code, 0).pixels, 20) << std::hex << code;
    // Every coverage level occurs.
    std::vector<int> levels(16, 0);
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) ++levels[Cov(f, S, MSG_GlyphIndex(0x82A0, 0), 0, x, y)];
    int used = 0;
    for (int n = 1; n < 16; ++n) used += levels[n] > 0;
    EXPECT_GE(used, 8) << "anti-aliased";
  }
}

}  // namespace
