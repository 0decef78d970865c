// The render pass's choice of family for a bitmap sprite: depth x sprite
// mode x slot format x second image, with the mismatch message and the
// silent cases; what the draw context carries; zoom and the 8-bit call.
#include <gtest/gtest.h>

#include <string>

#include "game/display/dsp.h"
#include "game/display/dsp_dispatch.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_text.h"
#include "tests/support/dsp_recorder.h"

namespace {

// Looked for as part of a log line, so text around it does not matter.
const char* const kMismatch = "画像と画面モードが合いません。";

// Counts lines that contain the text, not occurrences within a line. Callers note the log size
// before the draw and pass it as `from`, which keeps lines of earlier draws out of the count.
int CountLog(const std::string& text, size_t from = 0) {
  int n = 0;
  const auto& lines = FakeLogLines();
  for (size_t i = from; i < lines.size(); i++)
    if (lines[i].find(text) != std::string::npos) n++;
  return n;
}

// One row of the table: the inputs of a single draw and the one outcome expected of it. bpp is the
// depth of the target, fmt the format of the sprite's slot.
struct DispatchCase {
  int bpp;
  int mode;
  int fmt;
  int secondFmt;      // -1: no second image
  const char* want;   // family name; "" silent; "!" the mismatch message
};

// NONE has to lie outside the formats; 0 would not do, since a free slot already reads as format 0
// and is drawn as an 8-bit picture.
const int B = IMG_FMT_B, H = IMG_FMT_H, F = IMG_FMT_F, T = IMG_FMT_T, NONE = -1;

// The mode is judged before the format: mode 3 is silent even where the format does not fit, as in
// 8 bits with F. In modes 0 to 2 a format that the depth cannot draw gives the message, while a
// fitting first image with an unusable second one is silent. Whether a format fits depends on the
// mode too: at 24 bits T is drawn in modes 0 and 1 but is a mismatch in mode 2.
const DispatchCase kCases[] = {
    // 8 bits
    {8, 0, B, NONE, "DRW_DrawBMP_BB"},
    {8, 0, B, F, "DRW_DrawBMP_BB"},
    {8, 1, B, NONE, ""},
    {8, 2, B, NONE, ""},
    {8, 0, H, NONE, "!"},
    {8, 0, F, NONE, "!"},
    {8, 1, T, NONE, "!"},
    {8, 3, F, NONE, ""},
    // 16 bits
    {16, 0, B, NONE, "DRW_DrawBMP_HB"},
    {16, 0, B, H, "DRW_DrawBMP_HB"},
    {16, 0, H, NONE, "DRW_DrawBMP_HH"},
    {16, 0, H, H, "DRW_DrawBMP_HHH"},
    {16, 0, H, F, ""},  // a second image the family does not read
    {16, 1, B, NONE, "DRW_DrawZOOM_HB"},
    {16, 1, H, NONE, "DRW_DrawZOOM_HH"},
    {16, 2, B, NONE, "DRW_DrawPOLY4_HB"},
    {16, 2, H, NONE, "DRW_DrawPOLY4_HH"},
    {16, 0, F, NONE, "!"},
    {16, 0, T, NONE, "!"},
    {16, 1, F, NONE, "!"},
    {16, 2, T, NONE, "!"},
    {16, 3, H, NONE, ""},
    // 24 bits
    {24, 0, B, NONE, "DRW_DrawBMP_FB"},
    {24, 0, B, F, "DRW_DrawBMP_FB"},
    {24, 0, F, NONE, "DRW_DrawBMP_FF"},
    {24, 0, F, F, "DRW_DrawBMP_FFF"},
    {24, 0, F, B, "DRW_DrawBMP_FFB"},
    {24, 0, F, T, ""},  // FFB reads its rule picture as 8-bit only
    {24, 0, F, H, ""},
    {24, 0, T, NONE, "DRW_DrawBMP_FT"},
    {24, 0, T, T, "DRW_DrawBMP_FTT"},
    {24, 0, T, F, ""},  // FTT reads 32-bit second images only
    {24, 0, T, B, ""},
    {24, 1, B, NONE, "DRW_DrawZOOM_FB"},
    {24, 1, F, NONE, "DRW_DrawZOOM_FF"},
    {24, 1, T, NONE, "DRW_DrawZOOM_FT"},
    {24, 1, F, F, "DRW_DrawZOOM_FF"},  // the second image takes part in plain draws only
    {24, 2, B, NONE, "DRW_DrawPOLY4_FB"},
    {24, 2, F, NONE, "DRW_DrawPOLY4_FF"},
    {24, 2, T, NONE, "!"},
    {24, 0, H, NONE, "!"},
    {24, 1, H, NONE, "!"},
    {24, 2, H, NONE, "!"},
    {24, 3, F, NONE, ""},
    {24, 200, T, NONE, ""},
    // 32 bits
    {32, 0, B, NONE, "DRW_DrawBMP_TB"},
    {32, 0, T, NONE, "DRW_DrawBMP_TT"},
    {32, 0, T, T, "DRW_DrawBMP_TTT"},
    {32, 0, T, F, ""},
    {32, 1, B, NONE, "DRW_DrawZOOM_TB"},
    {32, 1, T, NONE, "DRW_DrawZOOM_TT"},
    {32, 2, B, NONE, "DRW_DrawPOLY4_TB"},
    {32, 2, T, NONE, "DRW_DrawPOLY4_TT"},
    {32, 0, F, NONE, "!"},
    {32, 1, H, NONE, "!"},
    {32, 3, T, NONE, ""},
    // other depths draw nothing, silently
    {15, 0, F, NONE, ""},
    {0, 0, B, NONE, ""},
};

class Dispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, ChoosesTheFamilyOrReportsTheMismatch) {
  const DispatchCase& c = GetParam();
  // Puts recorders in place of the drawing families, so a draw leaves an entry in g_DspCalls and
  // touches no pixels. It has to come before the draw.
  DspTest_RecordAll();
  DSP_CreateSlot(3, c.fmt, 4, 4);
  DSP_SetBmpSprite(0, 3, 0, 1, -1);
  // Written straight into the record so that values such as 3 and 200 reach the dispatcher.
  g_Sprites[0].mode = (uint8_t)c.mode;
  if (c.secondFmt != NONE) {
    DSP_CreateSlot(4, c.secondFmt, 4, 4);
    DSP_SetSpriteSecondImage(0, 4, 100);
  }
  uint8_t pixels[16] = {};
  // An 8-bit image stands in for the target at all depths; the depth that counts is the bpp
  // argument.
  ImageB target = {pixels, nullptr, nullptr, 4, 4};  // never read by the recorders
  size_t logFrom = FakeLogLines().size();
  // The answer is 1 in all cases, so a caller cannot tell a mismatch or a silent skip from a draw
  // by the result.
  EXPECT_EQ(DSP_DrawBmpSprite(&target, 0, 0, &g_Sprites[0], c.bpp), 1);
  std::string want = c.want;
  if (want == "!") {
    EXPECT_TRUE(g_DspCalls.empty());
    EXPECT_EQ(CountLog(kMismatch, logFrom), 1);
  } else if (want.empty()) {
    EXPECT_TRUE(g_DspCalls.empty()) << g_DspCalls[0].name;
    EXPECT_EQ(CountLog(kMismatch, logFrom), 0);
  } else {
    ASSERT_EQ(g_DspCalls.size(), 1u);
    EXPECT_EQ(g_DspCalls[0].name, want);
    EXPECT_EQ(CountLog(kMismatch, logFrom), 0);
  }
}

// Builds the test's name, which must be unique and made of letters, digits and underscores. The
// row {24, 0, F, B} becomes d24_m0_F_secondB. The format is an index into "BHFT", so the letters
// must stay in the order of the format values; NONE is -1 and is tested before it could be used as
// an index.
std::string CaseName(const ::testing::TestParamInfo<DispatchCase>& i) {
  const char* f = "BHFT";
  std::string n = "d" + std::to_string(i.param.bpp) + "_m" + std::to_string(i.param.mode) + "_" + f[i.param.fmt];
  if (i.param.secondFmt != NONE) n += std::string("_second") + f[i.param.secondFmt];
  return n;
}

// Makes a separate test of each row, so one wrong choice does not hide the others.
INSTANTIATE_TEST_SUITE_P(Table, Dispatch, ::testing::ValuesIn(kCases), CaseName);

// Three passes give three lines: the message is not held back after its first appearance.
TEST(DispatchMessages, MismatchIsLoggedOnEveryDraw) {
  DspTest_RecordAll();
  DSP_CreateSlot(1, IMG_FMT_H, 2, 2);
  DSP_SetBmpSprite(0, 1, 0, 1, -1);
  ImageF screen = {nullptr, 640, 480};
  size_t from = FakeLogLines().size();
  DSP_Render(&screen, 24);
  DSP_Render(&screen, 24);
  DSP_Render(&screen, 24);
  EXPECT_EQ(CountLog(kMismatch, from), 3);
}

TEST(DispatchMessages, SlotWithoutPixelsIsNamedAndStillHandedToTheFamily) {
  DspTest_RecordAll();
  DSP_SetBmpSprite(0, 7, 0, 1, -1);  // slot 7 is free: format 0, no pixels
  DSP_CreateSlot(9, IMG_FMT_F, 0, 0);
  // Leaves a slot that is in use and has a format but no pixels. The pointer is cleared after the
  // free so that nothing later reads or frees the old memory.
  free(g_BitmapSlots[9].image24.pixels);
  g_BitmapSlots[9].image24.pixels = nullptr;
  DSP_SetBmpSprite(1, 9, 0, 1, -1);
  DSP_CreateSlot(10, IMG_FMT_H, 0, 0);  // 16-bit slots are not named
  free(g_BitmapSlots[10].image16.pixels);
  g_BitmapSlots[10].image16.pixels = nullptr;
  DSP_SetBmpSprite(2, 10, 0, 1, -1);
  ImageF screen = {nullptr, 640, 480};
  size_t from = FakeLogLines().size();
  DSP_DrawBmpSprite(&screen, 0, 0, &g_Sprites[0], 24);
  DSP_DrawBmpSprite(&screen, 0, 0, &g_Sprites[1], 24);
  DSP_DrawBmpSprite(&screen, 0, 0, &g_Sprites[2], 24);
  EXPECT_EQ(CountLog("moke[7] ", from), 1);
  EXPECT_EQ(CountLog("moke[9] ", from), 1);
  EXPECT_EQ(CountLog("moke[10]", from), 0);
  // The 16-bit sprite is missing from the list because its format does not fit a 24-bit target.
  // The other two reach their family in spite of the missing pixels.
  EXPECT_EQ(DspTest_Names(), (std::vector<std::string>{"DRW_DrawBMP_FB", "DRW_DrawBMP_FF"}));
}

TEST(DispatchMessages, TheRealFamiliesReportAMissingPicture) {
  // Through the default table, the family itself names the empty slot.
  DSP_SetBmpSprite(0, 7, 0, 1, -1);
  // The real families may write to the target, so this test needs a buffer of full size where the
  // recorder tests pass a null pointer.
  std::vector<uint8_t> px(640 * 480 * 3);
  ImageF screen = {px.data(), 640, 480};
  size_t from = FakeLogLines().size();
  DSP_Render(&screen, 24);
  // Two separate lines are expected from one draw: the slot's number from the dispatcher and the
  // missing picture from the family itself.
  EXPECT_EQ(CountLog("moke[7] ", from), 1);
  EXPECT_EQ(CountLog("画像領域がありません", from), 1);
}

TEST(DispatchContext, CarriesTheSpriteFieldsWithTheOffset) {
  DspTest_RecordAll();
  DSP_CreateSlot(3, IMG_FMT_F, 40, 30);
  DSP_CreateSlot(4, IMG_FMT_F, 20, 10);
  DSP_SetBmpSprite(5, 3, 2, 1, 0x123456);
  // The order is position, source corner, size. With the offset 5, -3 the position 11, 12 arrives
  // as 16, 9, while the source corner 3, 4 is not moved.
  DSP_SetSpriteRect(5, 11, 12, 3, 4, 21, 22);
  DSP_SetSpriteColor(5, 10, 20, 30);
  DSP_SetSpriteBlend(5, DRW_ModeWord(10, 99));
  DSP_SetSpriteFlags(5, DRW_FLAG_MIRROR | DRW_FLAG_FLIP);
  // Stored as corner and size, handed over as edges: left 1 + 5 = 6, top 2 - 3 = -1, right 6 + 100
  // = 106, bottom -1 + 50 = 49. The negative top is passed on and not cut to the screen.
  DSP_SetSpriteClip(5, 1, 2, 100, 50);
  // The second image is filled in although hasSecond is clear.
  DSP_SetSpriteSecondImage(5, 4, 77);
  DSP_ClearSpriteSecondImage(5);
  // Set by hand after the clear, so the slot number is valid while hasSecond stays 0. The plain FF
  // family is chosen, yet the context must still describe slot 4.
  g_Sprites[5].secondSlot = 4;
  g_Sprites[5].secondBlend = DRW_ModeWord(12, 5);
  // This point is used twice: as the corner in the second image (s2x, s2y) and as the quad's first
  // texture corner (t1u, t1v). A sprite cannot hold different values for the two.
  g_Sprites[5].src[1] = SpritePoint{6, 7};
  DSP_SetSpriteVertex(5, 1, 100, 101);
  DSP_SetSpriteVertex(5, 2, 102, 103);
  DSP_SetSpriteVertex(5, 3, 104, 105);
  g_Sprites[5].src[2] = SpritePoint{8, 9};
  g_Sprites[5].src[3] = SpritePoint{10, 11};
  ImageF screen = {nullptr, 640, 480};
  DSP_DrawBmpSprite(&screen, 5, -3, &g_Sprites[5], 24);
  ASSERT_EQ(g_DspCalls.size(), 1u);
  const DspCall& call = g_DspCalls[0];
  const DrawContext& c = call.ctx;
  EXPECT_EQ(call.name, "DRW_DrawBMP_FF");
  EXPECT_EQ(c.dstFmt, IMG_FMT_F);
  EXPECT_EQ(c.dst, &screen);
  EXPECT_EQ(c.x, 16);
  EXPECT_EQ(c.y, 9);
  EXPECT_EQ(c.w, 21);
  EXPECT_EQ(c.h, 22);
  EXPECT_EQ(c.srcFmt, IMG_FMT_F);
  // The context points at the slot's own image record, so it is good only as long as the slot is
  // left alone.
  EXPECT_EQ(c.src, &g_BitmapSlots[3].image24);
  EXPECT_EQ(c.sx, 3);
  EXPECT_EQ(c.sy, 4);
  EXPECT_EQ(c.sw, 21);
  EXPECT_EQ(c.sh, 22);
  EXPECT_EQ(c.src2Fmt, IMG_FMT_F);
  EXPECT_EQ(c.src2, &g_BitmapSlots[4].image24);
  EXPECT_EQ(c.s2x, 6);
  EXPECT_EQ(c.s2y, 7);
  // The size comes from slot 4's picture, 20 x 10, and not from the sprite's rectangle.
  EXPECT_EQ(c.s2w, 20);
  EXPECT_EQ(c.s2h, 10);
  EXPECT_EQ(c.toneR, 10);
  EXPECT_EQ(c.toneG, 20);
  EXPECT_EQ(c.toneB, 30);
  EXPECT_EQ(c.key, 0x123456);
  ASSERT_TRUE(call.hasClip);
  EXPECT_EQ(call.clip.left, 6);
  EXPECT_EQ(call.clip.top, -1);
  EXPECT_EQ(call.clip.right, 106);
  EXPECT_EQ(call.clip.bottom, 49);
  EXPECT_EQ(c.mode, 10);
  EXPECT_EQ(c.level, 99);
  EXPECT_EQ(c.mode2, 12);
  EXPECT_EQ(c.level2, 5);
  EXPECT_EQ(c.flags, DRW_FLAG_MIRROR | DRW_FLAG_FLIP);
  // Quad corners: P1..P3 moved by the offset, T1..T3 as stored.
  EXPECT_EQ(c.p1x, 105);
  EXPECT_EQ(c.p1y, 98);
  EXPECT_EQ(c.p2x, 107);
  EXPECT_EQ(c.p2y, 100);
  EXPECT_EQ(c.p3x, 109);
  EXPECT_EQ(c.p3y, 102);
  EXPECT_EQ(c.t1u, 6);
  EXPECT_EQ(c.t1v, 7);
  EXPECT_EQ(c.t2u, 8);
  EXPECT_EQ(c.t2v, 9);
  EXPECT_EQ(c.t3u, 10);
  EXPECT_EQ(c.t3v, 11);
}

TEST(DispatchContext, NoClipGivesTheWholePictureNeverNull) {
  DspTest_RecordAll();
  DSP_CreateSlot(3, IMG_FMT_T, 4, 4);
  DSP_SetBmpSprite(0, 3, 0, 1, -2);
  ImageF screen = {nullptr, 640, 480};
  // The offset moves a sprite's own clip but not this default one, which stays at 0, 0 to 640,
  // 480. A family can therefore read the clip without testing for null.
  DSP_DrawBmpSprite(&screen, -7, 9, &g_Sprites[0], 24);
  ASSERT_EQ(g_DspCalls.size(), 1u);
  ASSERT_TRUE(g_DspCalls[0].hasClip);
  EXPECT_EQ(g_DspCalls[0].clip.left, 0);
  EXPECT_EQ(g_DspCalls[0].clip.top, 0);
  EXPECT_EQ(g_DspCalls[0].clip.right, 640);
  EXPECT_EQ(g_DspCalls[0].clip.bottom, 480);
}

// The first line holds the sprite's rectangle, the zoom centre and amount, and the screen offset;
// the second holds the rectangle the family must receive.
struct ZoomCase {
  int x, y, w, h, cx, cy, zoom, xoff, yoff;
  int wx, wy, ww, wh;
};
// The factor is (256 + zoom) / 256, and the offset is added after scaling. In the second row that
// is 1.25: x is -37 from the centre, -46.25 rounds down to -47, and 7 - 47 + 5 = -35. Cutting
// toward zero would give -34. The third row fits a scaling of both edges: -1 / 256 rounds to -1
// and 2 / 256 to 0, so the width is 1, where shifting the width 3 by itself would give 0. A zoom
// of -256 shrinks the size to nothing, and the family is still called.
const ZoomCase kZooms[] = {
    {0, 0, 640, 480, 320, 240, -128, 0, 0, 160, 120, 320, 240},
    // off-centre, negative coordinates: the shift rounds toward minus infinity
    {-30, -10, 100, 50, 7, -3, 64, 5, -2, -35, -14, 125, 62},
    {-1, -1, 3, 3, 0, 0, -255, 0, 0, -1, -1, 1, 1},
    {10, 10, 20, 20, 0, 0, -256, 0, 0, 0, 0, 0, 0},
    {5, 6, 7, 8, 100, 100, 256, 1, 1, -89, -87, 14, 16},
};

TEST(DispatchZoom, DestinationIsScaledAboutTheCentre) {
  for (const ZoomCase& z : kZooms) {
    // The calls pile up from row to row, so they are cleared to let the size check below hold for
    // one draw.
    g_DspCalls.clear();
    DspTest_RecordAll();
    DSP_CreateSlot(3, IMG_FMT_F, 4, 4);
    DSP_SetBmpSprite(0, 3, 0, 1, -1);
    DSP_SetSpritePosSize(0, z.x, z.y, z.w, z.h);
    // The setter also switches the sprite to the zoom family, as the name check below shows; the
    // mode is not set here by hand.
    DSP_SetSpriteZoom(0, z.cx, z.cy, z.zoom);
    ImageF screen = {nullptr, 640, 480};
    DSP_DrawBmpSprite(&screen, z.xoff, z.yoff, &g_Sprites[0], 24);
    ASSERT_EQ(g_DspCalls.size(), 1u);
    const DrawContext& c = g_DspCalls[0].ctx;
    EXPECT_EQ(g_DspCalls[0].name, "DRW_DrawZOOM_FF");
    EXPECT_EQ(c.x, z.wx) << z.zoom;
    EXPECT_EQ(c.y, z.wy) << z.zoom;
    EXPECT_EQ(c.w, z.ww) << z.zoom;
    EXPECT_EQ(c.h, z.wh) << z.zoom;
  }
}

TEST(DispatchZoom, AZoomFieldAppliesInPlainModeToo) {
  DspTest_RecordAll();
  DSP_CreateSlot(3, IMG_FMT_F, 4, 4);
  DSP_SetBmpSprite(0, 3, 0, 1, -1);
  DSP_SetSpritePosSize(0, 0, 0, 640, 480);
  // The fields are written directly to leave the mode at 0. The plain family is then chosen, but
  // the rectangle is halved all the same: 320 + (0 - 320) / 2 = 160, with a width of 320.
  g_Sprites[0].zoom = -128;
  g_Sprites[0].zoomX = 320;
  g_Sprites[0].zoomY = 240;
  ImageF screen = {nullptr, 640, 480};
  DSP_DrawBmpSprite(&screen, 0, 0, &g_Sprites[0], 24);
  ASSERT_EQ(g_DspCalls.size(), 1u);
  EXPECT_EQ(g_DspCalls[0].name, "DRW_DrawBMP_FF");
  EXPECT_EQ(g_DspCalls[0].ctx.x, 160);
  EXPECT_EQ(g_DspCalls[0].ctx.w, 320);
}

TEST(DispatchEightBit, TakesItsOwnArgumentsWithTheUnzoomedSize) {
  DspTest_RecordAll();
  DSP_CreateSlot(3, IMG_FMT_B, 64, 64);
  DSP_SetBmpSprite(0, 3, 0, 1, 5);
  DSP_SetSpriteRect(0, 10, 20, 1, 2, 30, 40);
  DSP_SetSpriteColor(0, 1, 2, 3);
  DSP_SetSpriteBlend(0, DRW_ModeWord(1, 0));
  DSP_SetSpriteFlags(0, DRW_FLAG_MIRROR);
  g_Sprites[0].zoom = 256;  // doubles the position about (0, 0), not the size
  DSP_SetSpriteClip(0, 0, 0, 50, 60);
  ImageB screen = {};
  DSP_DrawBmpSprite(&screen, 3, 4, &g_Sprites[0], 8);
  ASSERT_EQ(g_DspCalls.size(), 1u);
  EXPECT_EQ(g_DspCalls[0].name, "DRW_DrawBMP_BB");
  EXPECT_EQ(g_DspCalls[0].target, &screen);
  EXPECT_EQ(g_DspCalls[0].ctx.src, &g_BitmapSlots[3].image8);
  // Position 10, 20 doubled about 0, 0 plus the offset 3, 4 gives 23, 44. After it come the source
  // corner 1, 2, the size 30, 40 as set, the key 5 and the tone 1, 2, 3.
  EXPECT_EQ(g_DspCalls[0].args, (std::vector<int>{23, 44, 1, 2, 30, 40, 5, 1, 2, 3, 1}));
  ASSERT_TRUE(g_DspCalls[0].hasClip);
  // The clip is moved by the offset alone. The zoom does not touch it, so 50 x 60 stays 50 x 60.
  EXPECT_EQ(g_DspCalls[0].clip.left, 3);
  EXPECT_EQ(g_DspCalls[0].clip.top, 4);
  EXPECT_EQ(g_DspCalls[0].clip.right, 53);
  EXPECT_EQ(g_DspCalls[0].clip.bottom, 64);
}

TEST(DispatchTable, ReplacedEntriesAreCalledAndResetRestoresTheDefaults) {
  // Static so that the lambda below can use it without a capture; a lambda that captures does not
  // convert to the plain function pointer stored in the table.
  static int calls = 0;
  g_DspFamilies.ff = [](DrawContext) -> int { return ++calls; };
  DSP_CreateSlot(3, IMG_FMT_F, 4, 4);
  DSP_SetBmpSprite(0, 3, 0, 1, -1);
  ImageF screen = {nullptr, 640, 480};
  DSP_Render(&screen, 24);
  EXPECT_EQ(calls, 1);
  DSP_ResetFamilies();
  EXPECT_EQ(g_DspFamilies.ff, g_DspDefaultFamilies.ff);
  // The counter must stay at 1 here, which shows that the pass reads the table at draw time and no
  // longer finds the replacement.
  DSP_Render(&screen, 24);
  EXPECT_EQ(calls, 1);
}

}  // namespace
