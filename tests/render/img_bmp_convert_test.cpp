// The conversion mode of the fixture tool: raw R,G,B,A pictures as
// ImageMagick writes them become the variants the game opens, read back
// through the game's own loaders; and the refusals (size, width, colours).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/render.h"
#include "tests/support/fil_tempdir.h"

namespace {

std::string Tool() { return std::string(TEST_BINARY_DIR) + "/mkbmp"; }

class MkBmpConvert : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    if (access(Tool().c_str(), X_OK) != 0) GTEST_SKIP() << "mkbmp is not built";
    DRW_SetHighColor555();
    DRW_InitTables();
    ASSERT_EQ(std::system("mkdir -p grp"), 0);
  }
  // Writes the raw picture and runs the tool into grp/<name>; its exit code.
  int Convert(const std::vector<uint8_t>& rgba, const std::string& name, const std::string& options) {
    FilTest_Write("in.rgba", std::string(rgba.begin(), rgba.end()));
    std::string cmd = Tool() + " grp/" + name + " --from-rgba in.rgba " + options + " 2>/dev/null";
    return std::system(cmd.c_str());
  }
};

// A picture of w x h whose pixel i is colours[i % colours.size()] (R,G,B,A).
std::vector<uint8_t> Picture(int w, int h, const std::vector<uint32_t>& colours) {
  std::vector<uint8_t> p;
  for (int i = 0; i < w * h; i++) {
    uint32_t c = colours[(size_t)i % colours.size()];
    p.push_back((uint8_t)(c >> 24));
    p.push_back((uint8_t)(c >> 16));
    p.push_back((uint8_t)(c >> 8));
    p.push_back((uint8_t)c);
  }
  return p;
}

// Colours of the tests: opaque, translucent and fully transparent pixels.
const std::vector<uint32_t> kMixed = {0xFF0000FF, 0x00FF0080, 0x102030FF, 0xABCDEF00, 0x0000FF40, 0xFFFFFFFF, 0x00000000};

TEST_F(MkBmpConvert, TrueColourDropsTheAlpha) {
  const int w = 7, h = 3;  // an odd width: the rows are padded
  std::vector<uint8_t> in = Picture(w, h, kMixed);
  ASSERT_EQ(Convert(in, "c24.bmp", "--width 7 --height 3 --bits 24"), 0);
  EXPECT_EQ(IMG_GetBmpBitCount("c24.bmp"), 24);
  ImageF f = {};
  ASSERT_EQ(IMG_LoadBmp_F("c24.bmp", &f), 1);
  ASSERT_EQ(f.width, w);
  ASSERT_EQ(f.height, h);
  for (int i = 0; i < w * h; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.pixels[i * 3 + 0], in[i * 4 + 2]);
    EXPECT_EQ(f.pixels[i * 3 + 1], in[i * 4 + 1]);
    EXPECT_EQ(f.pixels[i * 3 + 2], in[i * 4 + 0]);
  }
  IMG_Free_T(&f);
}

TEST_F(MkBmpConvert, ThirtyTwoBitsArePremultiplied) {
  const int w = 5, h = 2;
  std::vector<uint8_t> in = Picture(w, h, kMixed);
  ASSERT_EQ(Convert(in, "c32.bmp", "--width 5 --height 2 --bits 32"), 0);
  EXPECT_EQ(IMG_GetBmpBitCount("c32.bmp"), 32);
  ImageT t = {};
  int hasAlpha = -1;
  ASSERT_EQ(IMG_LoadBmp_T("c32.bmp", &t, &hasAlpha), 1);
  EXPECT_EQ(hasAlpha, 1);
  ASSERT_EQ(t.width, w);
  for (int i = 0; i < w * h; i++) {
    SCOPED_TRACE(i);
    int a = in[i * 4 + 3];
    EXPECT_EQ(t.pixels[i * 4 + 3], a);
    for (int k = 0; k < 3; k++) EXPECT_EQ(t.pixels[i * 4 + k], (in[i * 4 + 2 - k] * a + 127) / 255);
  }
  IMG_Free_T(&t);
}

// 8 bits: the picture's own colours, index 0 the key colour (black unless
// named) which every transparent pixel takes, the alpha plane on request.
TEST_F(MkBmpConvert, EightBitsTakeThePicturesColoursWithTheKeyFirst) {
  const struct {
    const char* name;
    const char* options;
    uint32_t key;
    bool plane;
  } cases[] = {
      {"k0.bmp", "--width 8 --height 2 --bits 8", 0x000000, false},
      {"kf.bmp", "--width 8 --height 2 --bits 8 --key 00ff00", 0x00FF00, false},
      {"ap.bmp", "--width 8 --height 2 --bits 8 --alpha-plane", 0x000000, true},
  };
  const int w = 8, h = 2;
  std::vector<uint8_t> in = Picture(w, h, kMixed);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Convert(in, c.name, c.options), 0);
    EXPECT_EQ(IMG_GetBmpBitCount(c.name), 8);
    ImageB b = {};
    int hasAlpha = -1;
    ASSERT_EQ(IMG_LoadBmp_B(c.name, &b, &hasAlpha), 1);
    ASSERT_EQ(b.width, w);
    ASSERT_EQ(b.height, h);
    EXPECT_EQ(hasAlpha, c.plane ? 1 : 0);
    EXPECT_EQ(b.palette[0] & 0xFFFFFF, c.key);
    for (int i = 0; i < w * h; i++) {
      SCOPED_TRACE(i);
      uint32_t rgb = (uint32_t)in[i * 4] << 16 | (uint32_t)in[i * 4 + 1] << 8 | in[i * 4 + 2];
      if (in[i * 4 + 3] == 0 || rgb == c.key) {
        EXPECT_EQ(b.indices[i], 0);
      } else {
        EXPECT_NE(b.indices[i], 0);
        EXPECT_EQ(b.palette[b.indices[i]] & 0xFFFFFF, rgb);
      }
      if (c.plane) {
        ASSERT_NE(b.alpha, nullptr);
        EXPECT_EQ(b.alpha[i], in[i * 4 + 3]);
      }
    }
    if (!c.plane) EXPECT_EQ(b.alpha, nullptr);
    IMG_Free_B(&b);
  }
}

// The file itself: the alpha-plane flag at offset 6, a table of exactly
// the colours used, rows unpadded, the plane after the indices.
TEST_F(MkBmpConvert, EightBitLayoutOnDisk) {
  std::vector<uint8_t> in = Picture(4, 3, {0x112233FF, 0x445566FF, 0x00000000});
  ASSERT_EQ(Convert(in, "lay.bmp", "--width 4 --height 3 --bits 8 --alpha-plane"), 0);
  std::string f = FilTest_Read("grp/lay.bmp");
  ASSERT_EQ(f.size(), 54u + 3 * 4 + 12 + 12);
  auto u16 = [&](size_t at) { return (unsigned)(uint8_t)f[at] | (unsigned)(uint8_t)f[at + 1] << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  EXPECT_EQ(u16(6), 1u);            // the alpha-plane flag
  EXPECT_EQ(u32(10), 54u + 12u);    // pixels after three table entries
  EXPECT_EQ(u32(46), 3u);           // colours used
  EXPECT_EQ(u32(2), (uint32_t)f.size());
  // Colours in ascending order after the key: 0x112233 then 0x445566.
  EXPECT_EQ(u32(54 + 4), 0x112233u);
  EXPECT_EQ(u32(54 + 8), 0x445566u);
}

TEST_F(MkBmpConvert, RefusesWhatItCannotConvertAndWritesNothing) {
  std::vector<uint32_t> many;
  for (uint32_t i = 0; i < 256; i++) many.push_back((i + 1) << 8 | 0xFF);  // 256 colours and the key
  const struct {
    const char* why;
    std::vector<uint8_t> in;
    const char* options;
  } cases[] = {
      {"input shorter than the size", Picture(4, 4, kMixed), "--width 4 --height 5 --bits 24"},
      {"input longer than the size", Picture(4, 4, kMixed), "--width 4 --height 3 --bits 32"},
      {"8-bit width not a multiple of 4", Picture(6, 2, kMixed), "--width 6 --height 2 --bits 8"},
      {"257 colours with the key", Picture(16, 16, many), "--width 16 --height 16 --bits 8"},
      {"alpha plane on 24 bits", Picture(4, 4, kMixed), "--width 4 --height 4 --bits 24 --alpha-plane"},
      {"bits", Picture(4, 4, kMixed), "--width 4 --height 4 --bits 16"},
      {"key not a colour", Picture(4, 4, kMixed), "--width 4 --height 4 --bits 8 --key 1000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NE(Convert(c.in, "no.bmp", c.options), 0);
    EXPECT_FALSE(FilTest_Exists("grp/no.bmp"));
    EXPECT_FALSE(FilTest_Exists("grp/no.bmp.tmp"));
  }
  // 255 colours and the key fit.
  many.pop_back();
  EXPECT_EQ(Convert(Picture(16, 16, many), "yes.bmp", "--width 16 --height 16 --bits 8"), 0);
  EXPECT_EQ(IMG_GetBmpBitCount("yes.bmp"), 8);
}

}  // namespace
