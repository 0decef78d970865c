// BMP pictures made by a real encoder (ImageMagick, uncompressed BMP3):
// 24-bit of any width and 8-bit of widths that are multiples of 4, where
// the game's variant is the standard format, load to the pixels the
// encoder itself reads back from the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/render/render.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/ref_model.h"

namespace {

bool HaveConvert() { return std::system("convert -version >/dev/null 2>&1") == 0; }

class MagickBmp : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    if (!HaveConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    DRW_SetHighColor555();
    DRW_InitTables();
    ASSERT_EQ(std::system("mkdir -p grp"), 0);
  }
  // Makes grp/<name> with the given encoder options and returns the RGB
  // bytes (top row first) the encoder reads back from it.
  std::vector<uint8_t> Make(const std::string& name, int w, int h, const std::string& options) {
    std::string cmd = "convert -seed " + std::to_string(w * 31 + h) + " -size " + std::to_string(w) + "x" +
                      std::to_string(h) + " plasma: " + options + " -compress None BMP3:grp/" + name +
                      " && convert grp/" + name + " -depth 8 rgb:back.rgb";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string raw = FilTest_Read("back.rgb");
    EXPECT_EQ(raw.size(), (size_t)w * h * 3);
    return std::vector<uint8_t>(raw.begin(), raw.end());
  }
};

void CheckAllLoaders(const char* name, const std::vector<uint8_t>& rgb, int w, int h, bool eightBit) {
  size_t n = (size_t)w * h;
  ImageF f = {};
  ASSERT_EQ(IMG_LoadBmp_F(name, &f), 1);
  ASSERT_EQ(f.width, w);
  ASSERT_EQ(f.height, h);
  ImageT t = {};
  int hasAlpha = -1;
  ASSERT_EQ(IMG_LoadBmp_T(name, &t, &hasAlpha), 1);
  EXPECT_EQ(hasAlpha, 0);
  ImageH hh = {};
  ASSERT_EQ(IMG_LoadBmp_H(name, &hh, &hasAlpha), 1);
  EXPECT_EQ(hh.alpha, nullptr);
  for (size_t i = 0; i < n; i++) {
    uint8_t r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
    ASSERT_EQ(f.pixels[i * 3 + 0], b) << name << " pixel " << i;
    ASSERT_EQ(f.pixels[i * 3 + 1], g) << name << " pixel " << i;
    ASSERT_EQ(f.pixels[i * 3 + 2], r) << name << " pixel " << i;
    ASSERT_EQ(t.pixels[i * 4 + 0], b);
    ASSERT_EQ(t.pixels[i * 4 + 1], g);
    ASSERT_EQ(t.pixels[i * 4 + 2], r);
    ASSERT_EQ(hh.pixels[i], ref::Pack555(r, g, b));
  }
  if (eightBit) {
    ImageB bi = {};
    ASSERT_EQ(IMG_LoadBmp_B(name, &bi, &hasAlpha), 1);
    for (size_t i = 0; i < n; i++) {
      uint32_t c = bi.palette[bi.indices[i]];
      ASSERT_EQ(c & 0xFFFFFF, ((uint32_t)rgb[i * 3] << 16) | ((uint32_t)rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2])
          << name << " pixel " << i;
    }
    IMG_Free_B(&bi);
  }
  IMG_Free_T(&f);
  IMG_Free_T(&t);
  IMG_Free_H(&hh);
}

TEST_F(MagickBmp, TrueColourOfAnyWidth) {
  for (int w : {1, 2, 3, 5, 6, 7, 8, 13}) {
    std::string name = "tc" + std::to_string(w) + ".bmp";
    std::vector<uint8_t> rgb = Make(name, w, 5, "-type TrueColor");
    ASSERT_EQ(IMG_GetBmpBitCount(name.c_str()), 24);
    CheckAllLoaders(name.c_str(), rgb, w, 5, false);
  }
}

TEST_F(MagickBmp, PalettedOfWidthsThatAreMultiplesOfFour) {
  for (int w : {4, 8, 12, 20}) {
    std::string name = "pal" + std::to_string(w) + ".bmp";
    std::vector<uint8_t> rgb = Make(name, w, 8, "-colors 100 -type Palette");
    ASSERT_EQ(IMG_GetBmpBitCount(name.c_str()), 8) << "the encoder chose another depth";
    CheckAllLoaders(name.c_str(), rgb, w, 8, true);
  }
}

}  // namespace
