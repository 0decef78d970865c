// Primitive sprites: shape x shading to the primitive called with its
// arguments, rectangle corners, frames, the shadow, the shapes that draw
// nothing and the refused shadings; the depth picks the primitive set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/display/dsp.h"
#include "game/render/prm.h"
#include "platform/fake/fake_control.h"
#include "tests/support/dsp_recorder.h"

namespace {

// The refusal message for a shape and shading that do not go together. Tests search for it as a
// substring, so extra text on the log line does not matter.
const char* const kMismatch = "画像と画面モードが合いません。";

// Counts matching lines, not occurrences. The log keeps growing, so callers save its size before
// the call under test and pass it as `from`, which leaves out earlier lines.
int CountLog(const std::string& text, size_t from) {
  int n = 0;
  for (size_t i = from; i < FakeLogLines().size(); i++)
    if (FakeLogLines()[i].find(text) != std::string::npos) n++;
  return n;
}

// Sprite 0: P0..P3 = (10, 20), (30, 21), (12, 40), (33, 44); 10 x 5;
// gradient rows 2 and 7; colours c0..c3; blend word 0x00400001.
void MakeSprite(int shading, int shape) {
  // The setter takes the shading before the shape, while PrimCase lists the shape first; swapping
  // them would still compile.
  DSP_SetPrimSprite(0, shading, shape, 0, 1);
  DSP_SetSpritePosSize(0, 10, 20, 10, 5);
  DSP_SetSpriteVertex(0, 1, 30, 21);
  DSP_SetSpriteVertex(0, 2, 12, 40);
  DSP_SetSpriteVertex(0, 3, 33, 44);
  // The rows of the vertical gradient travel in the y of the two source points. They move with the
  // draw offset like the corners: 2 and 7 drawn at -2 become 0 and 5.
  g_Sprites[0].src[0].y = 2;
  g_Sprites[0].src[1].y = 7;
  DSP_SetSpriteVertexColor(0, 0, 1, 2, 3);
  DSP_SetSpriteVertexColor(0, 1, 4, 5, 6);
  DSP_SetSpriteVertexColor(0, 2, 7, 8, 9);
  DSP_SetSpriteVertexColor(0, 3, 10, 11, 12);
  DSP_SetSpriteBlend(0, 0x00400001);
}

// The args are compared in call order. Flat and Y primitives list the corners first, G primitives
// put each corner's colour right after it, and all but the shadow end with the blend word.
struct PrimCase {
  int shape, shading;
  const char* name;  // "" nothing drawn; "!" refused with the message
  std::vector<int> args;
};

// Drawn with the offset (1, -2): P0 (11, 18), P1 (31, 19), P2 (13, 38),
// P3 (34, 42); gradient rows 0 and 5.
const int M = 0x00400001;
// Shapes 0 and 1 build their corners from position and size and ignore vertices 1 to 3: right is
// 11 + 10 = 21, bottom is 18 + 5 - 1 = 22. Shading 5 uses just colours 0 and 1, one for each
// gradient row.
const PrimCase kCases[] = {
    {0, 4, "PRM_DrawRect_F", {11, 18, 10, 5, 1, 2, 3, M}},
    {1, 4, "PRM_DrawRect_F", {11, 18, 10, 5, 1, 2, 3, M}},
    // x + w on the right, y + h - 1 at the bottom
    {0, 5, "PRM_DrawY4_F", {11, 18, 21, 18, 11, 22, 21, 22, 0, 1, 2, 3, 5, 4, 5, 6, M}},
    {1, 6, "PRM_DrawG4_F", {11, 18, 1, 2, 3, 21, 18, 4, 5, 6, 11, 22, 7, 8, 9, 21, 22, 10, 11, 12, M}},
    {2, 4, "PRM_DrawF4_F", {11, 18, 31, 19, 13, 38, 34, 42, 1, 2, 3, M}},
    {2, 5, "PRM_DrawY4_F", {11, 18, 31, 19, 13, 38, 34, 42, 0, 1, 2, 3, 5, 4, 5, 6, M}},
    {2, 6, "PRM_DrawG4_F", {11, 18, 1, 2, 3, 31, 19, 4, 5, 6, 13, 38, 7, 8, 9, 34, 42, 10, 11, 12, M}},
    {3, 4, "PRM_DrawF3_F", {11, 18, 31, 19, 13, 38, 1, 2, 3, M}},
    {3, 5, "PRM_DrawY3_F", {11, 18, 31, 19, 13, 38, 0, 1, 2, 3, 5, 4, 5, 6, M}},
    {3, 6, "PRM_DrawG3_F", {11, 18, 1, 2, 3, 31, 19, 4, 5, 6, 13, 38, 7, 8, 9, M}},
    {4, 4, "PRM_DrawFLine_F", {11, 18, 31, 19, 1, 2, 3, M}},
    {4, 6, "PRM_DrawGLine_F", {11, 18, 1, 2, 3, 31, 19, 4, 5, 6, M}},
    {4, 5, "!", {}},
    {0, 3, "!", {}},
    {2, 7, "!", {}},
    {3, 9, "!", {}},
    {4, 3, "!", {}},
    {6, 4, "PRM_DrawShadow_F", {11, 18, 10}},
    {6, 9, "PRM_DrawShadow_F", {11, 18, 10}},  // the shadow ignores the shading
    {7, 4, "", {}},
    {8, 6, "", {}},
    {255, 4, "", {}},
};

class PrimShapes : public ::testing::TestWithParam<PrimCase> {};

TEST_P(PrimShapes, CallThePrimitiveOfShapeAndShading) {
  const PrimCase& c = GetParam();
  DspTest_RecordAll();
  MakeSprite(c.shading, c.shape);
  // The pixels can stay null because the primitives are recorded instead of run; the test compares
  // just the address of the image.
  ImageF screen = {nullptr, 640, 480};
  size_t from = FakeLogLines().size();
  // The result is 1 in every row, refused and empty shapes included, so a refusal shows only in
  // the log and in the missing call.
  EXPECT_EQ(DSP_DrawPrimSprite(&screen, 1, -2, &g_Sprites[0], 24), 1);
  std::string want = c.name;
  if (want == "!") {
    EXPECT_TRUE(g_DspCalls.empty());
    EXPECT_EQ(CountLog(kMismatch, from), 1);
    return;
  }
  EXPECT_EQ(CountLog(kMismatch, from), 0);
  if (want.empty()) {
    EXPECT_TRUE(g_DspCalls.empty());
    return;
  }
  ASSERT_EQ(g_DspCalls.size(), 1u);
  EXPECT_EQ(g_DspCalls[0].name, want);
  EXPECT_EQ(g_DspCalls[0].args, c.args);
  EXPECT_EQ(g_DspCalls[0].target, &screen);
  ASSERT_TRUE(g_DspCalls[0].hasClip);  // never a null clip
  // The sprite has no clip of its own, so the primitive gets one as wide as the screen.
  EXPECT_EQ(g_DspCalls[0].clip.left, 0);
  EXPECT_EQ(g_DspCalls[0].clip.right, 640);
}

// Test names must be unique within the suite, so a second row with the same shape and shading
// would need something more in its name.
std::string PrimName(const ::testing::TestParamInfo<PrimCase>& i) {
  return "shape" + std::to_string(i.param.shape) + "_shading" + std::to_string(i.param.shading);
}

INSTANTIATE_TEST_SUITE_P(Table, PrimShapes, ::testing::ValuesIn(kCases), PrimName);

TEST(PrimRect, TenByFiveGradientAtTheOriginGivesTheStatedCorners) {
  DspTest_RecordAll();
  DSP_SetPrimSprite(0, 5, 0, 0, 1);
  DSP_SetSpritePosSize(0, 0, 0, 10, 5);
  ImageF screen = {nullptr, 640, 480};
  DSP_DrawPrimSprite(&screen, 0, 0, &g_Sprites[0], 24);
  ASSERT_EQ(g_DspCalls.size(), 1u);
  // The first eight arguments are the four x, y pairs. The right edge is 0 + 10 = 10 but the
  // bottom is 0 + 5 - 1 = 4.
  std::vector<int> corners(g_DspCalls[0].args.begin(), g_DspCalls[0].args.begin() + 8);
  EXPECT_EQ(corners, (std::vector<int>{0, 0, 10, 0, 0, 4, 10, 4}));
}

TEST(PrimFrame, FourRectanglesOfTheKeysThicknessInColourZero) {
  DspTest_RecordAll();
  MakeSprite(6, 5);  // the shading is ignored
  EXPECT_EQ(g_Sprites[0].key, 1);
  DSP_SetSpritePosSize(0, 10, 20, 50, 30);
  // The thickness lives in the colour key. It has to be set after DSP_SetPrimSprite, which writes
  // 1 there for the frame shape.
  DSP_SetSpriteColorKey(0, 3);
  DSP_SetSpriteClip(0, 5, 5, 100, 100);
  ImageF screen = {nullptr, 640, 480};
  DSP_DrawPrimSprite(&screen, 2, 1, &g_Sprites[0], 24);
  ASSERT_EQ(g_DspCalls.size(), 4u);
  const std::vector<std::vector<int>> want = {
      {12, 21, 50, 3, 1, 2, 3, M},   // top
      {12, 48, 50, 3, 1, 2, 3, M},   // bottom: y + h - t
      {12, 21, 3, 30, 1, 2, 3, M},   // left
      {59, 21, 3, 30, 1, 2, 3, M},   // right: x + w - t
  };
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(g_DspCalls[i].name, "PRM_DrawRect_F");
    EXPECT_EQ(g_DspCalls[i].args, want[i]) << i;
    // The clip was given as position and size and moves with the offset (2, 1): left 5 + 2 = 7,
    // right 5 + 100 + 2 = 107, bottom 5 + 100 + 1 = 106.
    EXPECT_EQ(g_DspCalls[i].clip.left, 7);
    EXPECT_EQ(g_DspCalls[i].clip.top, 6);
    EXPECT_EQ(g_DspCalls[i].clip.right, 107);
    EXPECT_EQ(g_DspCalls[i].clip.bottom, 106);
  }
}

TEST(PrimFrame, OnlyTheFrameShapeSetsTheThickness) {
  DSP_SetPrimSprite(0, 4, 0, 0, 1);
  DSP_SetSpriteColorKey(0, 9);
  DSP_SetPrimSprite(0, 4, 2, 0, 1);
  // Changing to shape 2 keeps the 9 already in the key; changing to shape 5 replaces it with 1.
  EXPECT_EQ(g_Sprites[0].key, 9);
  DSP_SetPrimSprite(0, 4, 5, 0, 1);
  EXPECT_EQ(g_Sprites[0].key, 1);
}

TEST(PrimDepths, EachDepthHasItsTwinsAndEightBitsDrawNothing) {
  struct D {
    int bpp;
    const char* rect;
  } depths[] = {{16, "PRM_DrawRect_H"}, {24, "PRM_DrawRect_F"}, {32, "PRM_DrawRect_T"}};
  for (const D& d : depths) {
    g_DspCalls.clear();
    DspTest_RecordAll();
    MakeSprite(4, 0);
    int dummy = 0;
    DSP_DrawPrimSprite(&dummy, 0, 0, &g_Sprites[0], d.bpp);
    ASSERT_EQ(g_DspCalls.size(), 1u);
    EXPECT_EQ(g_DspCalls[0].name, d.rect);
  }
  // An unsupported depth draws nothing and logs no mismatch, unlike a refused shading. Recording
  // is still on from the loop above, so an empty list means that no primitive was called.
  for (int bpp : {8, 0, 15}) {
    g_DspCalls.clear();
    MakeSprite(4, 0);
    size_t from = FakeLogLines().size();
    DSP_DrawPrimSprite(nullptr, 0, 0, &g_Sprites[0], bpp);
    EXPECT_TRUE(g_DspCalls.empty());
    EXPECT_EQ(CountLog(kMismatch, from), 0);
  }
}

TEST(PrimReal, FlatRectangleAndFrameFillTheBackBuffer) {
  // Through the real rectangle fill: a white 4 x 3 block and a 1-pixel
  // frame around a 6 x 5 box.
  DRW_InitTables();
  // The 0x40 background differs from both 0 and 255, so a pixel written by mistake shows in either
  // channel.
  std::vector<uint8_t> px(640 * 480 * 3, 0x40);
  ImageF screen = {px.data(), 640, 480};
  DSP_SetPrimSprite(0, 4, 0, 0, 1);
  DSP_SetSpritePosSize(0, 2, 3, 4, 3);
  DSP_SetSpriteColor(0, 255, 255, 255);
  DSP_SetPrimSprite(1, 4, 5, 0, 1);
  DSP_SetSpritePosSize(1, 20, 10, 6, 5);
  DSP_SetSpriteColor(1, 0, 0, 255);
  DSP_Render(&screen, 24);
  auto at = [&](int x, int y, int k) { return px[((size_t)y * 640 + x) * 3 + k]; };
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 10; x++) {
      bool in = x >= 2 && x < 6 && y >= 3 && y < 6;
      EXPECT_EQ(at(x, y, 0), in ? 255 : 0x40) << x << "," << y;
    }
  // The scan reaches two pixels beyond the box on each side to catch spills. The frame's last
  // column is 20 + 6 - 1 = 25 and its last row 10 + 5 - 1 = 14; the inside must keep the
  // background.
  for (int y = 8; y < 17; y++)
    for (int x = 18; x < 28; x++) {
      bool inBox = x >= 20 && x < 26 && y >= 10 && y < 15;
      bool edge = inBox && (x == 20 || x == 25 || y == 10 || y == 14);
      EXPECT_EQ(at(x, y, 0), edge ? 255 : 0x40) << x << "," << y;  // blue
      EXPECT_EQ(at(x, y, 2), edge ? 0 : 0x40) << x << "," << y;    // red
    }
}

}  // namespace
