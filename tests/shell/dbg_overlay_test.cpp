// The debug overlay and its 8x8 font: golden pixels of the three lines,
// lower case drawn as upper, the characters without glyphs, numbers, the
// family of each depth, and the overlay only in the running state with
// debug mode on. Set DBG_GOLDEN_WRITE=1 to rewrite the golden file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg_font.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"
#include "tests/support/dsp_recorder.h"

namespace {

// Draws the debug overlay and its font into a 640 by 480 picture of three bytes per pixel, or
// records the drawing calls where the depth or the mode is what matters. SetUp builds the drawing
// tables and loads the font before each test. A typical test draws, keeps the result, refills px_
// with grey and draws the expected picture another way. screen_ points into the storage of px_, so
// px_ may be refilled but must keep its size.
class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    DRW_InitTables();
    DBG_LoadFont(nullptr, 108);
    g_WorkDepth = 24;
    // Grey 0x40 is neither the white nor the black of the glyphs, so an untouched pixel can be
    // told from a drawn one.
    px_.assign(640 * 480 * 3, 0x40);
    // Taken after the fill, because assign is what allocates the pixels.
    screen_ = ImageF{px_.data(), 640, 480};
  }
  // One test has already freed the font by the time this runs, so DBG_FreeFont must accept a
  // second call.
  void TearDown() override {
    DBG_FreeFont();
    DSP_ClearAll();
  }
  // Rows y0..y1-1, columns 0..w-1: '#' white, 'o' black, '.' untouched.
  std::string Art(int y0, int y1, int w) const {
    std::string s;
    for (int y = y0; y < y1; y++) {
      for (int x = 0; x < w; x++) {
        const uint8_t* p = px_.data() + ((size_t)y * 640 + x) * 3;
        // A colour outside the three expected ones, such as the green of the sheet's background,
        // becomes '?' and so shows up in a comparison.
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) s += '#';
        else if (p[0] == 0 && p[1] == 0 && p[2] == 0) s += 'o';
        else if (p[0] == 0x40 && p[1] == 0x40 && p[2] == 0x40) s += '.';
        else s += '?';
      }
      s += '\n';
    }
    return s;
  }
  std::vector<uint8_t> px_;
  ImageF screen_;
};

// The path is built from TEST_SOURCE_DIR, so it does not depend on the working directory.
std::string GoldenPath() { return std::string(TEST_SOURCE_DIR) + "/tests/fixtures/dbg_overlay/lines.txt"; }

TEST_F(Overlay, ThreeLinesMatchTheGoldenPixels) {
  g_MainState = 1;
  g_Debug = 1;
  // The name and both rates are fixed here, so that the picture is the same on each run.
  strcpy(g_ScriptName, "memo9999.sdt");
  g_RendersPerSecond = 60;
  g_StepsPerSecond = 7;
  EXPECT_EQ(DBG_DrawOverlay(&screen_), 1);
  const std::string art = Art(0, 40, 200);
  // A run that rewrites the golden file is reported as skipped, not passed, since it has compared
  // nothing.
  if (getenv("DBG_GOLDEN_WRITE")) {
    std::ofstream(GoldenPath()) << art;
    GTEST_SKIP() << "golden file written";
  }
  std::ifstream in(GoldenPath());
  ASSERT_TRUE(in) << GoldenPath();
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(art, want.str());
  // Nothing else of the picture is touched.
  for (int y = 40; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(px_[((size_t)y * 640 + x) * 3], 0x40);
}

TEST_F(Overlay, LowerCaseDrawsAsUpperCase) {
  DBG_DrawString(&screen_, 8, 8, "debug mode! sdt file : x_", 0, 24);
  // Kept before the refill, because both strings are drawn at the same place. Without the refill,
  // pixels of the first could hide a gap in the second.
  const std::string lower = Art(8, 16, 220);
  px_.assign(px_.size(), 0x40);
  DBG_DrawString(&screen_, 8, 8, "DEBUG MODE! SDT FILE : X_", 0, 24);
  EXPECT_EQ(Art(8, 16, 220), lower);
}

TEST_F(Overlay, OnlyThirtyThreeToNinetyFiveHaveGlyphs) {
  // Space (32) and the backquote (96) lie just outside the range 33 to 95, and '{' is the first
  // code after 'z', where the folding to upper case has to stop.
  for (int c : std::vector<int>{' ', '`', '{', '~', 127, 128, 200, 255, 0, 31}) {
    EXPECT_EQ(DBG_DrawChar(&screen_, 0, 0, c, 0, 24), 0) << c;
  }
  EXPECT_EQ(Art(0, 8, 8), std::string(8, '.') + "\n" + std::string(8, '.') + "\n" + std::string(8, '.') + "\n" +
                              std::string(8, '.') + "\n" + std::string(8, '.') + "\n" + std::string(8, '.') +
                              "\n" + std::string(8, '.') + "\n" + std::string(8, '.') + "\n");
  for (int c = 33; c <= 95; c++) {
    EXPECT_EQ(DBG_DrawChar(&screen_, 0, 0, c, 0, 24), 1) << c;
  }
  // 'z' is 122, beyond the range, but folds to 'Z' (90) and so has a glyph.
  EXPECT_EQ(DBG_DrawChar(&screen_, 0, 0, 'z', 0, 24), 1);
}

TEST_F(Overlay, NumbersDrawTheirDecimalDigits) {
  DBG_DrawNumber(&screen_, 0, 0, 1200, 0, 24);
  DBG_DrawNumber(&screen_, 0, 10, 0, 0, 24);
  // Row 20 has no counterpart in the second drawing, so the match below requires that a negative
  // number draws nothing at all.
  DBG_DrawNumber(&screen_, 0, 20, -5, 0, 24);
  // Ten digits of 8 pixels take 80 columns, which fits in the 100 that are compared.
  DBG_DrawNumber(&screen_, 0, 30, 2147483647, 0, 24);
  const std::string numbers = Art(0, 40, 100);
  px_.assign(px_.size(), 0x40);
  DBG_DrawString(&screen_, 0, 0, "1200", 0, 24);
  DBG_DrawString(&screen_, 0, 10, "0", 0, 24);
  DBG_DrawString(&screen_, 0, 30, "2147483647", 0, 24);
  EXPECT_EQ(numbers, Art(0, 40, 100));
}

TEST_F(Overlay, TheSheetAndItsPalette) {
  ASSERT_NE(g_DebugFont.indices, nullptr);
  // 128 by 32 pixels hold 4 rows of 16 glyphs, the characters 32 to 95.
  EXPECT_EQ(g_DebugFont.width, 128);
  EXPECT_EQ(g_DebugFont.height, 32);
  EXPECT_EQ(g_DebugFont.palette[0], 0x0000FF00u);
  EXPECT_EQ(g_DebugFont.palette[1], 0x00FFFFFFu);
  for (int i = 2; i < 256; i++) ASSERT_EQ(g_DebugFont.palette[i], 0u);
  // Only green, white and black; every glyph but the space has white.
  for (int c = 32; c < 96; c++) {
    int white = 0;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) {
        // 'A' is 65: (65 - 32) / 16 = 2 gives pixel row 16, and 65 & 15 = 1 gives column 8. The
        // mask works as the column because the sheet starts at 32, a multiple of 16.
        uint8_t v = g_DebugFont.indices[(((c - 32) / 16) * 8 + y) * 128 + (c & 15) * 8 + x];
        ASSERT_LE(v, 2);
        white += v == 1;
      }
    // Checks both directions: the space must have no white pixel, and each other glyph at least
    // one.
    EXPECT_EQ(white > 0, c != ' ') << c;
  }
  EXPECT_EQ(DBG_FreeFont(), 1);
  EXPECT_EQ(g_DebugFont.indices, nullptr);
  EXPECT_EQ(g_DebugFont.palette, nullptr);
}

TEST_F(Overlay, EachDepthHasItsFamily) {
  struct D {
    int depth;
    const char* name;
  } depths[] = {{24, "DRW_DrawBMP_FB"}, {32, "DRW_DrawBMP_TB"}, {16, "DRW_DrawBMP_HB"}};
  for (const D& d : depths) {
    // Emptied on each pass, so that entry 0 is the call of the current depth.
    g_DspCalls.clear();
    DspTest_RecordAll();
    // A plain int can stand for the picture because the calls are recorded, not carried out.
    int target = 0;
    DBG_DrawChar(&target, 3, 4, 'A', 0x00800001, d.depth);
    ASSERT_EQ(g_DspCalls.size(), 1u);
    const DrawContext& c = g_DspCalls[0].ctx;
    EXPECT_EQ(g_DspCalls[0].name, d.name);
    // Bytes per pixel less one: 16 bits give 1, 24 give 2 and 32 give 3.
    EXPECT_EQ(c.dstFmt, d.depth / 8 - 1);
    EXPECT_EQ(c.x, 3);
    EXPECT_EQ(c.y, 4);
    EXPECT_EQ(c.w, 8);
    EXPECT_EQ(c.h, 8);
    EXPECT_EQ(c.src, &g_DebugFont);
    EXPECT_EQ(c.sx, ('A' & 15) * 8);
    EXPECT_EQ(c.sy, 16);
    EXPECT_EQ(c.key, 0);
    EXPECT_EQ(c.clip, nullptr);
    // The one argument 0x00800001 arrives as two fields: mode 1 from its low part and level 0x80
    // from bits 16 to 23.
    EXPECT_EQ(c.mode, 1);
    EXPECT_EQ(c.level, 0x80);
    EXPECT_EQ(c.toneR, 128);
  }
}

TEST_F(Overlay, OnTheEightBitScreenTheFontIsRemappedThroughTheCube) {
  // The font's indices are its own colours, not screen indices: mode 256
  // maps them to the nearest screen colours, green (0) stays transparent.
  g_DspCalls.clear();
  DspTest_RecordAll();
  int target = 0;
  // The same mode word as in the test of the other depths, yet the recorded call ends in 256: at
  // depth 8 the caller's mode is replaced.
  DBG_DrawChar(&target, 3, 4, 'A', 0x00800001, 8);
  ASSERT_EQ(g_DspCalls.size(), 1u);
  const DspCall& c = g_DspCalls[0];
  EXPECT_EQ(c.name, "DRW_DrawBMP_BB");
  EXPECT_EQ(c.target, &target);
  EXPECT_EQ(c.ctx.src, &g_DebugFont);
  // x, y, sx, sy, w, h, key, r, g, b, mode word
  EXPECT_EQ(c.args, (std::vector<int>{3, 4, ('A' & 15) * 8, 16, 8, 8, 0, 128, 128, 128, 256}));
  EXPECT_FALSE(c.hasClip);
}

TEST_F(Overlay, ShownOnlyInTheRunningStateWithDebugModeOn) {
  // A sprite tells whether the frame was rendered.
  DSP_CreateSlot(1, IMG_FMT_F, 2, 2);
  DSP_SetBmpSprite(0, 1, 0, 1, -1);
  // Well below the 40 rows of the overlay, so the sprite shows the rendering and the top rows show
  // the text, each on its own.
  DSP_SetSpritePos(0, 300, 300);
  g_Debug = 1;
  for (int state : {0, 2}) {
    g_MainState = state;
    EXPECT_EQ(DBG_DrawOverlay(&screen_), 0);
    // The overlay's lines stay above row 40, so rows 40 to 79 serve as the picture without text.
    // This works whether or not the frame was rendered.
    EXPECT_EQ(Art(0, 40, 200), Art(40, 80, 200));  // nothing drawn
    EXPECT_EQ(px_[((size_t)300 * 640 + 300) * 3], 0x40);
  }
  g_MainState = 1;
  g_Debug = 0;
  // The result reports that the frame was rendered, not that the overlay was drawn: it is 1 with
  // debug mode off too.
  EXPECT_EQ(DBG_DrawOverlay(&screen_), 1);
  EXPECT_EQ(px_[((size_t)300 * 640 + 300) * 3], 0);  // rendered
  EXPECT_EQ(Art(0, 40, 200), Art(40, 80, 200));      // without the overlay
  g_Debug = 1;
  EXPECT_EQ(DBG_DrawOverlay(&screen_), 1);
  EXPECT_NE(Art(0, 40, 200), Art(40, 80, 200));
}

TEST_F(Overlay, OverlayStringsAreDrawnAboveTheLayersWithTheOffset) {
  OverlayText& s = g_OverlayTexts[0];
  s.inUse = s.visible = 1;
  s.isString = 1;
  s.x = 10;
  s.y = 20;
  // Three bytes, to copy the terminator along with the two letters.
  memcpy(s.text, "HI", 3);
  // The last entry used here leaves isString unset, so its number is drawn instead of its text.
  OverlayText& n = g_OverlayTexts[31];
  n.inUse = n.visible = 1;
  n.x = 10;
  n.y = 40;
  n.number = 42;
  // In use but not visible. The expected picture has no "NO", so a single pixel of it would fail
  // the comparison.
  OverlayText& hidden = g_OverlayTexts[5];
  hidden.inUse = 1;
  hidden.isString = 1;
  memcpy(hidden.text, "NO", 3);
  // The offset moves the strings too: (10, 20) becomes (12, 21) and (10, 40) becomes (12, 41), the
  // places used for the expected picture.
  DSP_SetScreenOffset(2, 1);
  DSP_Render(&screen_, 24);
  std::vector<uint8_t> got = px_;
  px_.assign(px_.size(), 0x40);
  // Both shown entries are cleared before the second render; otherwise it would draw the strings
  // itself and the comparison would prove nothing about their position.
  g_OverlayTexts[0] = g_OverlayTexts[31] = OverlayText{};
  DSP_Render(&screen_, 24);  // the same borders, no strings
  DBG_DrawString(&screen_, 12, 21, "HI", 0, 24);
  DBG_DrawString(&screen_, 12, 41, "42", 0, 24);
  EXPECT_EQ(got, px_);
  // Guards against two equal pictures without any text: this pixel lies inside the "H".
  EXPECT_NE(px_[((size_t)21 * 640 + 13) * 3], 0x40);
}

}  // namespace
