// Glyph drawing onto 24-, 32- and 16-bit targets, compared byte for byte
// with the plain model: shadow and colour passes, alpha, clipping with odd
// columns, half-width glyphs, the double sizes and short font files.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "tests/support/msg_fixture.h"
#include "tests/support/ref_msg_glyph.h"

namespace {

// A drawing target with its own pixels. The constructor fills them from a generator with a fixed
// seed, so two targets built with the same arguments start byte for byte equal; the comparison
// with the model depends on that. The uneven background also makes blending visible, which a flat
// black one would hide.
struct Target {
  int bpp, width, height;
  std::vector<uint8_t> bytes;
  ImageF f{};
  ImageT t{};
  ImageH h{};
  Target(int bpp_, int w, int hgt) : bpp(bpp_), width(w), height(hgt), bytes((size_t)w * hgt * (bpp_ / 8)) {
    uint32_t s = 12345;
    for (auto& b : bytes) {
      s = s * 1103515245 + 12345;
      b = (uint8_t)(s >> 16);
    }
    // The pixels are read as little-endian 16-bit values, so the odd bytes are the high ones and
    // masking them with 0x7F clears bit 15.
    if (bpp == 16)
      for (size_t i = 1; i < bytes.size(); i += 2) bytes[i] &= 0x7F;  // X1R5G5B5: bit 15 clear
  }
  // Fills the record that matches the depth and returns its address. The record and the pixels
  // both live in this object, so the pointer is good only while the Target exists and stays in
  // place.
  void* Record() {
    if (bpp == 24) { f = {bytes.data(), width, height}; return &f; }
    if (bpp == 32) { t = {bytes.data(), width, height}; return &t; }
    h = {reinterpret_cast<uint16_t*>(bytes.data()), nullptr, width, height};
    return &h;
  }
};

// The blend tables have to exist before any glyph is drawn, and the 16-bit targets here use five
// bits per channel, so the 555 layout is chosen as well.
void SetUpTables() {
  DRW_InitTables();
  DRW_SetHighColor555();
}

// The three ways to pass a clip: a null pointer, for which the model uses 0, 0, 640, 480;
// DRW_NO_CLIP, for which the model gets its no-clipping flag; and the rectangle of the case.
enum ClipKind { CLIP_NULL, CLIP_NONE, CLIP_RECT };

// One call of MSG_DrawChar. The field clip counts only with CLIP_RECT, and shadow is the offset in
// pixels to the right and down, 0 for none.
struct GlyphCase {
  const char* name;
  int size;
  int half;
  int x, y;
  ClipKind clipKind;
  ClipArea clip;
  int alpha;
  int shadow;
  int r, g, b;
};

// Font bytes hold two pixels each, so cuts at odd columns start or end in the middle of a byte.
// With the glyph at x 10, a clip from 13 drops three columns and begins at the second pixel of a
// byte, while a clip from 12 drops one whole byte. Positions such as -3, 59 and 70 test the edges
// of the 64 by 64 target itself.
const GlyphCase kCases[] = {
    {"plain", 8, 0, 5, 4, CLIP_NULL, {}, 256, 0, 200, 100, 30},
    {"shadow 2", 8, 0, 5, 4, CLIP_NULL, {}, 256, 2, 255, 255, 255},
    {"alpha 200 with shadow", 12, 0, 3, 7, CLIP_NULL, {}, 200, 1, 10, 220, 130},
    {"alpha 1", 12, 0, 3, 7, CLIP_NULL, {}, 1, 0, 255, 0, 255},
    {"alpha 255", 8, 0, 1, 1, CLIP_NULL, {}, 255, 3, 90, 91, 92},
    {"alpha 0 draws nothing", 8, 0, 5, 4, CLIP_NULL, {}, 0, 2, 255, 255, 255},
    {"odd column cut on the left", 12, 0, 10, 5, CLIP_RECT, {13, 0, 640, 480}, 256, 0, 255, 128, 0},
    {"odd column cut on the right", 12, 0, 10, 5, CLIP_RECT, {0, 0, 15, 480}, 256, 1, 255, 128, 0},
    {"even cuts and rows", 12, 0, 10, 5, CLIP_RECT, {12, 8, 20, 14}, 180, 0, 40, 50, 60},
    {"left edge of the target", 12, 0, -3, 2, CLIP_NULL, {}, 256, 0, 250, 250, 250},
    {"no clipping, right edge of the target", 12, 0, 59, 60, CLIP_NONE, {}, 256, 2, 250, 1, 250},
    {"half-width", 12, 1, 7, 3, CLIP_NULL, {}, 256, 2, 0, 255, 0},
    {"half-width, odd cut", 12, 1, 7, 3, CLIP_RECT, {8, 0, 12, 480}, 256, 0, 0, 255, 0},
    {"double size 48", 48, 0, 2, 2, CLIP_NULL, {}, 256, 2, 255, 200, 100},
    {"double size 48 half-width, alpha, odd cut", 48, 1, 2, 2, CLIP_RECT, {5, 0, 640, 40}, 100, 1, 255, 200, 100},
    {"entirely outside", 8, 0, 70, 70, CLIP_NULL, {}, 256, 2, 255, 255, 255},
    {"clip beside the glyph", 8, 0, 5, 4, CLIP_RECT, {20, 20, 30, 30}, 256, 0, 255, 255, 255},
};

// The parameter is the depth of the target in bits per pixel.
class GlyphDraw : public ::testing::TestWithParam<int> {};

// Draws each case twice, with MSG_DrawChar and with the plain model, onto targets that start
// equal, then compares all bytes. Pixels outside the glyph are compared too, so a stray write
// fails as well as a wrong blend.
TEST_P(GlyphDraw, MatchesThePlainModelOnEveryCase) {
  const int bpp = GetParam();
  SetUpTables();
  MsgTest_InstallFont(8, MsgTest_MakeFont(8, MsgTest_Pattern));
  MsgTest_InstallFont(12, MsgTest_MakeFont(12, MsgTest_Pattern));
  MsgTest_InstallFont(24, MsgTest_MakeFont(24, MsgTest_Pattern));
  for (const GlyphCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Target got(bpp, 64, 64), want(bpp, 64, 64);
    const ClipArea* clip = c.clipKind == CLIP_NULL ? nullptr : c.clipKind == CLIP_NONE ? DRW_NO_CLIP : &c.clip;
    uint32_t code = c.half ? 0x41 : 0x82A0;
    int glyph = MSG_GlyphIndex(code, c.half);
    ASSERT_EQ(1, MSG_DrawChar(got.Record(), bpp, c.x, c.y, code, c.size, clip, c.r, c.g, c.b, c.alpha, c.shadow,
                              c.half));
    // Size 48 has no font of its own: it takes the 24-pixel glyph and doubles it. The model
    // therefore asks for font pixel gx / 2, gy / 2, so columns 0 and 1 both read font column 0,
    // and column 47 reads 23.
    int scale = c.size > 40 ? 2 : 1;
    ref::Coverage cov = [&](int gx, int gy) { return MsgTest_Pattern(glyph, c.half, gx / scale, gy / scale); };
    int gw = c.half ? c.size / 2 : c.size;
    ClipArea r = c.clipKind == CLIP_RECT ? c.clip : ClipArea{0, 0, 640, 480};
    ref::GlyphTarget t{want.bytes.data(), bpp, 64, 64};
    // The shadow goes first because the colour pass blends over what is already there; in the
    // other order the shadow would darken the glyph.
    if (c.shadow)
      ref::DrawGlyph(t, c.x + c.shadow, c.y + c.shadow, gw, c.size, cov, r.left, r.top, r.right, r.bottom,
                     c.clipKind == CLIP_NONE, c.r, c.g, c.b, c.alpha, 1);
    ref::DrawGlyph(t, c.x, c.y, gw, c.size, cov, r.left, r.top, r.right, r.bottom, c.clipKind == CLIP_NONE, c.r, c.g,
                   c.b, c.alpha, 0);
    for (size_t i = 0; i < got.bytes.size(); ++i)
      ASSERT_EQ(want.bytes[i], got.bytes[i]) << "byte " << i << " (pixel " << i / (bpp / 8) << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, GlyphDraw, ::testing::Values(24, 32, 16),
                         [](const ::testing::TestParamInfo<int>& i) { return "bpp" + std::to_string(i.param); });

// Runs without the depth parameter and loops over two depths itself. Both draw at alpha 256, yet
// the expected results differ: 24-bit takes the colour exactly, 32-bit mixes in a little of the
// target.
TEST(GlyphDraw, FullCoverageAtFullAlphaTakesExactlyTheColourAndZeroCoverageLeavesTheTarget) {
  SetUpTables();
  // Left half of each glyph solid, right half empty.
  MsgTest_InstallFont(8, MsgTest_MakeFont(8, [](int, int, int gx, int) { return gx < 4 ? 15 : 0; }));
  for (int bpp : {24, 32}) {
    Target t(bpp, 16, 16);
    std::vector<uint8_t> before = t.bytes;
    ASSERT_EQ(1, MSG_DrawChar(t.Record(), bpp, 0, 0, 0x82A0, 8, nullptr, 12, 34, 56, 256, 0, 0));
    int bytes = bpp / 8;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint8_t* p = &t.bytes[((size_t)y * 16 + x) * bytes];
        const uint8_t* q = &before[((size_t)y * 16 + x) * bytes];
        if (x < 4 && y < 8) {
          // Colours are passed as R, G, B but stored as B, G, R, so 12, 34, 56 comes back as 56,
          // 34, 12. In the 32-bit case a blue of 200 in the target gives 52 + 11 = 63.
          if (bpp == 24) {
            EXPECT_EQ(56, p[0]);
            EXPECT_EQ(34, p[1]);
            EXPECT_EQ(12, p[2]);
          } else {
            // The 32-bit member keeps 255 - 240 of the target: near the colour.
            EXPECT_EQ(56 * 15 / 16 + (q[0] * 15) / 256, p[0]);
          }
          if (bpp == 32) { EXPECT_EQ(q[3], p[3]) << "the fourth byte is left alone"; }
        } else {
          // Covers the empty right half of the glyph as well as the pixels around its cell.
          for (int k = 0; k < bytes; ++k) EXPECT_EQ(q[k], p[k]);
        }
      }
  }
}

// The glyph covers columns and rows 0 to 7 and its shadow 2 to 9. The probes take one point in
// each region: colour, overlap, shadow alone and untouched background.
TEST(GlyphDraw, ShadowOffsetTwoDarkensTwoPixelsRightAndDownUnderTheColour) {
  SetUpTables();
  MsgTest_InstallFont(8, MsgTest_MakeFont(8, MsgTest_Solid));
  Target t(24, 16, 16);
  std::fill(t.bytes.begin(), t.bytes.end(), 200);
  MSG_DrawChar(t.Record(), 24, 0, 0, 0x82A0, 8, nullptr, 255, 255, 255, 256, 2, 0);
  auto px = [&](int x, int y) { return t.bytes[((size_t)y * 16 + x) * 3]; };
  EXPECT_EQ(255, px(0, 0));                // colour
  EXPECT_EQ(255, px(7, 7));                // colour over shadow
  // 200 * 15 / 256 is 11: even a full shadow keeps a trace of the target.
  EXPECT_EQ(200 * 15 / 256, px(9, 9));     // shadow only: A[255 - 240][200]
  EXPECT_EQ(200 * 15 / 256, px(8, 2));
  EXPECT_EQ(200, px(10, 10));              // beyond the shadow
  EXPECT_EQ(200, px(1, 9));                // left of the shadow
}

// A glyph of size 8 takes 32 bytes, so this file ends at byte 9600. Glyph 303 would start at 9696
// and is missing, while glyph 221 starts at 7072 and fits.
TEST(GlyphDraw, ShortFontFileKeepsItsGlyphsAndTheMissingOnesDrawNothing) {
  SetUpTables();
  // Room for the first 300 full-width glyphs only.
  MsgTest_InstallFont(8, MsgTest_MakeFont(8, MsgTest_Solid, 300 * 32));
  Target t(24, 16, 16);
  std::vector<uint8_t> before = t.bytes;
  // 8340 is glyph 303: past the end; drawn as nothing but the character counts.
  EXPECT_EQ(1, MSG_DrawChar(t.Record(), 24, 0, 0, 0x8340, 8, nullptr, 255, 255, 255, 256, 0, 0));
  EXPECT_EQ(before, t.bytes);
  // Half-width glyphs lie after all full-width ones: missing too.
  EXPECT_EQ(1, MSG_DrawChar(t.Record(), 24, 0, 0, 0x41, 8, nullptr, 255, 255, 255, 256, 0, 1));
  EXPECT_EQ(before, t.bytes);
  // 82A0 is glyph 221: present.
  EXPECT_EQ(1, MSG_DrawChar(t.Record(), 24, 0, 0, 0x82A0, 8, nullptr, 255, 255, 255, 256, 0, 0));
  EXPECT_EQ(255, t.bytes[0]);
}

// A null record, a record without pixels and a depth of 8 are all accepted: the call still returns
// 1, as it does for a drawn character, and in the last case the pixels are checked to be
// unchanged.
TEST(GlyphDraw, NullTargetsAndOtherDepthsDrawNothing) {
  SetUpTables();
  MsgTest_InstallFont(8, MsgTest_MakeFont(8, MsgTest_Solid));
  EXPECT_EQ(1, MSG_DrawChar(nullptr, 24, 0, 0, 0x82A0, 8, nullptr, 255, 255, 255, 256, 2, 0));
  ImageF empty{nullptr, 0, 0};
  EXPECT_EQ(1, MSG_DrawChar(&empty, 24, 0, 0, 0x82A0, 8, nullptr, 255, 255, 255, 256, 2, 0));
  Target t(24, 16, 16);
  std::vector<uint8_t> before = t.bytes;
  EXPECT_EQ(1, MSG_DrawChar(t.Record(), 8, 0, 0, 0x82A0, 8, nullptr, 255, 255, 255, 256, 2, 0));
  EXPECT_EQ(before, t.bytes);
}

}  // namespace
