// Golden images of marked-up texts drawn with the fonts made at build time
// from the IPA fonts. A mismatch writes the picture drawn next to the test
// binary ("<name>.actual.ppm"); MSG_UPDATE_GOLDEN=1 rewrites the goldens.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/script/msg_layout.h"
#include "game/shell/sys_display.h"
#include "platform/plt_text.h"
#include "tests/support/msg_fixture.h"

namespace {

// One picture: the target depth, the font face, the base size and the arguments handed on to
// MSG_DrawText. A visible, page or alpha of -1 means no step limit, all pages, and fade-in by step
// count.
struct Golden {
  const char* name;
  int bpp;
  int face;
  int base;
  int columns, rows, visible, page, alpha, shadow;
  const char* utf8;
};

// The cases spread depths, faces and features. "typing" stops at 6 steps, so the six characters
// before the C14 tag are the visible ones; the last case asks for page 1 and so ends before the
// third page.
const Golden kGoldens[] = {
    {"markup", 24, 0, 20, 15, 4, -1, -1, 256, 2,
     "<c4赤い文字>と<r漢字|かんじ>の<a強調>。\\n<f16小さな文字>、<c16色>つきの<s9早口>と<w20>待ち\\k次のページ"},
    {"typing", 24, 0, 20, 15, 4, 6, -1, -1, 1, "タイプされる<c14文字>が、少しずつ現れる。"},
    {"wrap_16bit", 16, 1, 20, 8, 6, -1, -1, 256, 1,
     "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ」　何でも"},
    {"mincho_ruby_32bit", 32, 2, 24, 12, 3, -1, 1, 256, 0,
     "<r雪森|ゆきもり>の<c7冬>は、長い。\\k二頁目\\k三頁目"},
};

// The size is part of each golden file, so changing it makes them all differ. Fifteen columns of
// 20 from x 8 end at 308, inside the width.
constexpr int kW = 360, kH = 120;

// A file that cannot be opened gives an empty string, which the test below takes as a missing
// golden.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Builds the whole file in memory so that it can be compared as one string. The format wants R, G,
// B, so each triple is reversed.
std::string Ppm(const std::vector<uint8_t>& bgr) {
  std::string s = "P6\n" + std::to_string(kW) + " " + std::to_string(kH) + "\n255\n";
  for (size_t i = 0; i < bgr.size(); i += 3) {
    s += (char)bgr[i + 2];
    s += (char)bgr[i + 1];
    s += (char)bgr[i];
  }
  return s;
}

// Draws the text onto a target of the case's depth over a dark blue-grey
// background and returns the picture as B, G, R bytes.
std::vector<uint8_t> Draw(const Golden& g) {
  // The target is passed as an untyped pointer and no argument gives its depth, so this global has
  // to match the record before MSG_DrawText runs.
  g_WorkDepth = (int16_t)g.bpp;
  std::vector<uint8_t> bgr((size_t)kW * kH * 3);
  std::string text = PLT_Cp932FromUtf8(g.utf8);
  if (g.bpp == 16) {
    // The background in five bits per channel: red 4, green 5, blue 8. Shifted left by 3 below, it
    // becomes 32, 40, 64, close to the 30, 40, 64 of the other depths.
    std::vector<uint16_t> px((size_t)kW * kH, (uint16_t)(4 << 10 | 5 << 5 | 8));
    ImageH img{px.data(), nullptr, kW, kH};
    MSG_DrawText(&img, 8, 12, g.columns, g.rows, 0, 4, nullptr, nullptr, nullptr, g.base, text.c_str(), 0, g.visible,
                 g.page, 128, 128, 128, g.alpha, g.shadow);
    for (size_t i = 0; i < px.size(); ++i) {
      bgr[i * 3] = (uint8_t)((px[i] & 31) << 3);
      bgr[i * 3 + 1] = (uint8_t)((px[i] >> 5 & 31) << 3);
      bgr[i * 3 + 2] = (uint8_t)((px[i] >> 10 & 31) << 3);
    }
    return bgr;
  }
  int bytes = g.bpp / 8;
  std::vector<uint8_t> px((size_t)kW * kH * bytes);
  for (size_t i = 0; i < px.size(); i += bytes) {
    px[i] = 64;
    px[i + 1] = 40;
    px[i + 2] = 30;
  }
  ImageF f{px.data(), kW, kH};
  ImageT t{px.data(), kW, kH};
  void* target = g.bpp == 24 ? (void*)&f : (void*)&t;
  MSG_DrawText(target, 8, 12, g.columns, g.rows, 0, 4, nullptr, nullptr, nullptr, g.base, text.c_str(), 0, g.visible,
               g.page, 128, 128, 128, g.alpha, g.shadow);
  // The two indexes move at different strides: at 32 bits the fourth byte is stepped over and
  // stays out of the picture.
  for (size_t i = 0, j = 0; i < px.size(); i += bytes, j += 3) {
    bgr[j] = px[i];
    bgr[j + 1] = px[i + 1];
    bgr[j + 2] = px[i + 2];
  }
  return bgr;
}

TEST(GoldenText, MarkedUpTextsMatchTheirGoldenImages) {
  std::string dir = MsgTest_BuildFontDir();
  if (dir.empty())
    GTEST_SKIP() << "no game fonts in the build folder: the IPA fonts (Debian package fonts-ipafont) were missing";
  DRW_InitTables();
  DRW_SetHighColor555();
  MSG_SetFontFolder("fnt");  // tests run in the build folder
  bool update = getenv("MSG_UPDATE_GOLDEN") && *getenv("MSG_UPDATE_GOLDEN") == '1';
  for (const Golden& g : kGoldens) {
    SCOPED_TRACE(g.name);
    // Loads sizes 8, 16, 20 and 24 in the face of this case. The fonts are global, so they have to
    // be loaded again for each golden.
    MSG_InitFonts(1 | 4 | 8 | 16, g.face);
    std::string got = Ppm(Draw(g));
    std::string path = std::string(TEST_SOURCE_DIR) + "/tests/fixtures/msg_golden/" + g.name + ".ppm";
    if (update) {
      std::ofstream(path, std::ios::binary) << got;
      // In update mode nothing is compared: the new file is written and the loop goes on.
      continue;
    }
    std::string want = ReadAll(path);
    ASSERT_FALSE(want.empty()) << "missing golden " << path;
    if (want != got) {
      std::string actual = std::string(g.name) + ".actual.ppm";
      std::ofstream(actual, std::ios::binary) << got;
      size_t diff = 0;
      // Counts differing bytes over the shorter length, so a difference in size alone is reported
      // as 0 bytes.
      for (size_t i = 0; i < std::min(want.size(), got.size()); ++i) diff += want[i] != got[i];
      // A non-fatal failure, so the remaining goldens are still drawn and compared.
      ADD_FAILURE() << diff << " bytes differ from " << path << "; drawn picture in " << actual;
    }
  }
  MSG_FreeAllFonts();
}

}  // namespace
