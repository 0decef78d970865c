// Clippers and edge walkers: every worked example as one table, with zero
// and negative sizes and the exact log lines, and the one-to-one clipper
// against the brute-force model.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/render/render.h"
#include "platform/fake/fake_control.h"
#include "tests/support/ref_model.h"

namespace {

// Logged once per axis on which the source rectangle leaves its picture; a block that is too far
// left and too far up gives two lines.
const std::string kSrcErr = "画像領域指定エラー\n";
// The line a clipper writes, with its own name in it, when its final result check fails.
// NoImpossible looks for it.
std::string Impossible(const char* who) { return std::string("まぢデスか？(") + who + ")\n"; }

// Log lines written since the mark.
struct LogMark {
  // The position is taken on construction, so a mark has to be created before the call whose lines
  // it should collect.
  size_t at = FakeLogLines().size();
  std::vector<std::string> Lines() const {
    const auto& all = FakeLogLines();
    return std::vector<std::string>(all.begin() + (long)at, all.end());
  }
};

using Lines = std::vector<std::string>;

// One call of ClipRect: the target size, the source size, the block as passed in, then the result,
// the expected block and the expected log.
struct RectCase {
  const char* name;
  bool hasClip;
  ClipArea clip;
  int tw, th, sw, sh;
  int dx, dy, sx, sy, w, h;
  int result;
  int edx, edy, esx, esy, ew, eh;  // checked when result is 1
  Lines log;
};

class ClipRectTable : public ::testing::TestWithParam<RectCase> {};

TEST_P(ClipRectTable, Case) {
  const RectCase& c = GetParam();
  int dx = c.dx, dy = c.dy, sx = c.sx, sy = c.sy, w = c.w, h = c.h;
  LogMark mark;
  // The clipper changes its arguments in place, hence the local copies of the constant case.
  int r = ClipRect(&dx, &dy, c.tw, c.th, &sx, &sy, c.sw, c.sh, &w, &h, c.hasClip ? &c.clip : nullptr);
  EXPECT_EQ(r, c.result);
  // After a refusal the block is not compared, so the refused rows just carry zeros there.
  if (c.result == 1) {
    EXPECT_EQ(dx, c.edx);
    EXPECT_EQ(dy, c.edy);
    EXPECT_EQ(sx, c.esx);
    EXPECT_EQ(sy, c.esy);
    EXPECT_EQ(w, c.ew);
    EXPECT_EQ(h, c.eh);
  }
  // The log is compared on refusal too: a source wholly beyond its picture is both refused and
  // reported.
  EXPECT_EQ(mark.Lines(), c.log);
}

// Only fills the field in rows without a clip; the test passes a null pointer for those.
const ClipArea kNone = {0, 0, 0, 0};

// NullClipCornerBlock: 600 + 100 passes 640, so w becomes 40; the 20 rows above the target move sy
// to 20 and leave h = 80. A source starting at -5 moves the target from 100 to 105 and leaves 45
// columns. ClipLimitedToTarget shows that the clip is first cut to the target: a block from -10 to
// 390 on 320 columns starts at source column 10 and is 320 wide. The case names become test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, ClipRectTable,
    ::testing::Values(
        RectCase{"NullClipCornerBlock", false, kNone, 640, 480, 100, 100, 600, -20, 0, 0, 100, 100, 1, 600, 0, 0, 20,
                 40, 80, {}},
        RectCase{"SourceStartsLeftOfPicture", false, kNone, 640, 480, 100, 100, 100, 100, -5, 0, 50, 50, 1, 105, 100,
                 0, 0, 45, 50, {kSrcErr}},
        RectCase{"SourceAboveAndLeft", false, kNone, 640, 480, 100, 100, 100, 100, -5, -3, 50, 50, 1, 105, 103, 0, 0,
                 45, 47, {kSrcErr, kSrcErr}},
        RectCase{"SourceRightOverhang", false, kNone, 640, 480, 100, 100, 0, 0, 80, 0, 50, 10, 1, 0, 0, 80, 0, 20, 10,
                 {kSrcErr}},
        RectCase{"TargetAtRightEdge", false, kNone, 640, 480, 100, 100, 640, 0, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0, {}},
        RectCase{"SourceBeyondPicture", false, kNone, 640, 480, 100, 100, 0, 0, 101, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0,
                 {kSrcErr}},
        RectCase{"WidthClipsToZero", false, kNone, 640, 480, 100, 100, -10, 0, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0, {}},
        RectCase{"ZeroWidth", false, kNone, 640, 480, 100, 100, 10, 10, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, {}},
        RectCase{"ZeroHeight", false, kNone, 640, 480, 100, 100, 10, 10, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, {}},
        RectCase{"NegativeWidth", false, kNone, 640, 480, 100, 100, 10, 10, 10, 0, -5, 10, 0, 0, 0, 0, 0, 0, 0, {}},
        RectCase{"NegativeHeight", false, kNone, 640, 480, 100, 100, 10, 10, 0, 10, 5, -5, 0, 0, 0, 0, 0, 0, 0, {}},
        RectCase{"RealClip", true, {100, 100, 200, 200}, 640, 480, 200, 200, 50, 50, 0, 0, 100, 100, 1, 100, 100, 50,
                 50, 50, 50, {}},
        RectCase{"ClipLimitedToTarget", true, {-50, -50, 1000, 1000}, 320, 240, 400, 400, -10, -10, 0, 0, 400, 400,
                 1, 0, 0, 10, 10, 320, 240, {}},
        RectCase{"InvertedClipDrawsNothing", true, {200, 0, 100, 480}, 640, 480, 400, 400, 50, 0, 0, 0, 300, 10, 0, 0,
                 0, 0, 0, 0, 0, {}},
        RectCase{"BlockBelowClip", true, {0, 0, 640, 100}, 640, 480, 100, 100, 0, 101, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0,
                 0, {}}),
    [](const ::testing::TestParamInfo<RectCase>& i) { return std::string(i.param.name); });

TEST(ClipRect, AgreesWithTheBruteForceModel) {
  std::mt19937 rng(7);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 0; n < 3000; n++) {
    int tw = in(1, 80), th = in(1, 60), sw = in(1, 50), sh = in(1, 50);
    // The left edge may reach 40 while the right may be as low as 20, so inverted clips, which
    // leave nothing to draw, occur as well.
    ClipArea clip = {in(-10, 40), in(-10, 30), in(20, 100), in(15, 80)};
    // Three of four rounds on average use the clip; the others run against the bare target.
    bool useClip = in(0, 3) != 0;
    int dx = in(-60, 100), dy = in(-60, 80), sx = in(-40, 60), sy = in(-40, 60), w = in(1, 60), h = in(1, 60);
    // The model has to run first, since ClipRect overwrites the values both of them start from.
    ref::Block want = ref::ClipBlock(dx, dy, tw, th, sx, sy, sw, sh, w, h, useClip ? &clip : nullptr);
    int r = ClipRect(&dx, &dy, tw, th, &sx, &sy, sw, sh, &w, &h, useClip ? &clip : nullptr);
    ASSERT_EQ(r, want.any ? 1 : 0) << n;
    if (!r) continue;
    ASSERT_EQ(dx, want.dx) << n;
    ASSERT_EQ(dy, want.dy) << n;
    ASSERT_EQ(sx, want.sx) << n;
    ASSERT_EQ(sy, want.sy) << n;
    ASSERT_EQ(w, want.w) << n;
    ASSERT_EQ(h, want.h) << n;
  }
}

TEST(ClipRect2, AgreesWithTheBruteForceModelAndRefusesEmpty) {
  std::mt19937 rng(11);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 0; n < 3000; n++) {
    int tw = in(1, 80), th = in(1, 60);
    ClipArea clip = {in(-10, 40), in(-10, 30), in(20, 100), in(15, 80)};
    bool useClip = in(0, 3) != 0;
    // Sizes start at -5 here, so empty and negative rectangles are part of the random run.
    int x = in(-60, 100), y = in(-60, 80), w = in(-5, 60), h = in(-5, 60);
    ref::Block want = ref::ClipFill(x, y, w, h, tw, th, useClip ? &clip : nullptr);
    LogMark mark;
    int r = ClipRect2(&x, &y, &w, &h, tw, th, useClip ? &clip : nullptr);
    ASSERT_EQ(r, want.any ? 1 : 0) << n;
    // There is no source rectangle in this call that could be wrong, so the log must stay empty
    // even on refusal.
    ASSERT_TRUE(mark.Lines().empty());
    if (!r) continue;
    ASSERT_EQ(x, want.dx);
    ASSERT_EQ(y, want.dy);
    ASSERT_EQ(w, want.w);
    ASSERT_EQ(h, want.h);
  }
  int x = 5, y = 5, w = 0, h = 10;
  EXPECT_EQ(ClipRect2(&x, &y, &w, &h, 640, 480, nullptr), 0);
}

TEST(ClipRectS2, CutsBothBlocksFromOneOrigin) {
  // Left cut moves both sources; the right cut limits each width alone.
  int dx = -10, dy = 0, s1x = 0, s1y = 0, w1 = 640, h1 = 480, s2x = 0, s2y = 0, w2 = 320, h2 = 480;
  LogMark mark;
  // The 10 columns left of the target are taken off both blocks: 640 - 10 = 630 and 320 - 10 =
  // 310, and both sources start at column 10.
  ASSERT_EQ(ClipRectS2(&dx, &dy, 640, 480, &s1x, &s1y, 640, 480, &w1, &h1, &s2x, &s2y, 320, 480, &w2, &h2, nullptr),
            1);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(s1x, 10);
  EXPECT_EQ(s2x, 10);
  EXPECT_EQ(w1, 630);
  EXPECT_EQ(w2, 310);
  EXPECT_TRUE(mark.Lines().empty());

  // A negative second source x shortens only its own width and leaves the
  // target where it is.
  dx = 100, dy = 0, s1x = 0, s1y = 0, w1 = 100, h1 = 50, s2x = -4, s2y = 0, w2 = 100, h2 = 50;
  LogMark mark2;
  // ClipRect would move the target by 4 in this case. Here the origin belongs to both blocks, so
  // moving it would shift the first one too; only w2 drops, from 100 to 96.
  ASSERT_EQ(ClipRectS2(&dx, &dy, 640, 480, &s1x, &s1y, 200, 200, &w1, &h1, &s2x, &s2y, 200, 200, &w2, &h2, nullptr),
            1);
  EXPECT_EQ(dx, 100);
  EXPECT_EQ(s2x, 0);
  EXPECT_EQ(w2, 96);
  EXPECT_EQ(w1, 100);
  EXPECT_EQ(mark2.Lines(), Lines{kSrcErr});

  // Either block left of the clip, or wholly outside its picture, or empty.
  dx = -50, dy = 0, w1 = 100, h1 = 10, w2 = 40, h2 = 10, s1x = s1y = s2x = s2y = 0;
  // The second block ends at -50 + 40 = -10, left of the target. That refuses the whole call,
  // although the first block would still show 50 columns.
  EXPECT_EQ(ClipRectS2(&dx, &dy, 640, 480, &s1x, &s1y, 200, 200, &w1, &h1, &s2x, &s2y, 200, 200, &w2, &h2, nullptr),
            0);
  dx = 0, dy = 0, w1 = 10, h1 = 10, w2 = 10, h2 = 10, s1x = s1y = s2y = 0, s2x = 300;
  LogMark mark3;
  // The second source starts at 300 in a picture 200 wide: refused, and reported once even though
  // the first block is fine.
  EXPECT_EQ(ClipRectS2(&dx, &dy, 640, 480, &s1x, &s1y, 200, 200, &w1, &h1, &s2x, &s2y, 200, 200, &w2, &h2, nullptr),
            0);
  EXPECT_EQ(mark3.Lines(), Lines{kSrcErr});
  dx = 0, dy = 0, w1 = 10, h1 = 10, w2 = 0, h2 = 10, s1x = s1y = s2x = s2y = 0;
  // An empty second block refuses the pair; the next case does the same with a negative height in
  // the first.
  EXPECT_EQ(ClipRectS2(&dx, &dy, 640, 480, &s1x, &s1y, 200, 200, &w1, &h1, &s2x, &s2y, 200, 200, &w2, &h2, nullptr),
            0);
  dx = 0, dy = 0, w1 = 10, h1 = -3, w2 = 10, h2 = 10, s1x = s1y = s2x = s2y = 0;
  EXPECT_EQ(ClipRectS2(&dx, &dy, 640, 480, &s1x, &s1y, 200, 200, &w1, &h1, &s2x, &s2y, 200, 200, &w2, &h2, nullptr),
            0);
}

// One zoomed blit: target and picture sizes, source rectangle, target rectangle, result, then the
// expected rectangles and remainders. Rows with result 0 stop early, and the language sets their
// remaining fields to zero.
struct ZoomCase {
  const char* name;
  int tw, th, srcW, srcH;
  int sx, sy, sw, sh, dx, dy, dw, dh;
  int result;
  int esx, esy, esw, esh, edx, edy, edw, edh, eremX, eremY;
};

class ClipRectZTable : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ClipRectZTable, Case) {
  const ZoomCase& c = GetParam();
  // The remainders start at -1, a value that no row expects, so a successful call that forgets to
  // store them fails.
  int sx = c.sx, sy = c.sy, sw = c.sw, sh = c.sh, dx = c.dx, dy = c.dy, dw = c.dw, dh = c.dh, remX = -1, remY = -1;
  LogMark mark;
  int r = ClipRectZ(&sx, &sy, &sw, &sh, &dx, &dy, &dw, &dh, &remX, &remY, c.tw, c.th, c.srcW, c.srcH, nullptr);
  EXPECT_EQ(r, c.result);
  if (r) {
    EXPECT_EQ(sx, c.esx);
    EXPECT_EQ(sy, c.esy);
    EXPECT_EQ(sw, c.esw);
    EXPECT_EQ(sh, c.esh);
    EXPECT_EQ(dx, c.edx);
    EXPECT_EQ(dy, c.edy);
    EXPECT_EQ(dw, c.edw);
    EXPECT_EQ(dh, c.edh);
    EXPECT_EQ(remX, c.eremX);
    EXPECT_EQ(remY, c.eremY);
  }
  EXPECT_TRUE(mark.Lines().empty());  // never "画像領域指定エラー"
}

// LeftCut: 10 hidden target columns are 10 * 100 / 300 source columns, that is 3 with remainder
// 100, so sx = 3, sw = 97 and remX = 100. RightCut: 140 visible columns cover 46.67 source
// columns, and the partly shown one counts, giving 47. SourceOverhangLeft: each source column is
// two target columns wide, so the 10 missing ones move dx to 20 and leave dw = 80.
INSTANTIATE_TEST_SUITE_P(
    Examples, ClipRectZTable,
    ::testing::Values(
        // 100 source columns over 300 target columns from dx = -10.
        ZoomCase{"LeftCut", 640, 480, 100, 100, 0, 0, 100, 100, -10, 0, 300, 300, 1, 3, 0, 97, 100, 0, 0, 290, 300,
                 100, 0},
        ZoomCase{"RightCut", 640, 480, 100, 100, 0, 0, 100, 100, 500, 0, 300, 300, 1, 0, 0, 47, 100, 500, 0, 140, 300,
                 0, 0},
        ZoomCase{"TopAndBottomCut", 640, 480, 100, 100, 0, 0, 100, 100, 0, -30, 100, 600, 1, 0, 5, 100, 80, 0, 0, 100,
                 480, 0, 0},
        // A source rectangle starting left of its picture is scaled back onto the target.
        ZoomCase{"SourceOverhangLeft", 640, 480, 100, 100, -10, 0, 50, 50, 0, 0, 100, 100, 1, 0, 0, 40, 50, 20, 0, 80,
                 100, 0, 0},
        ZoomCase{"SourceOverhangRight", 640, 480, 100, 100, 80, 0, 40, 50, 0, 0, 80, 100, 1, 80, 0, 20, 50, 0, 0, 40,
                 100, 0, 0},
        ZoomCase{"OutsideRight", 640, 480, 100, 100, 0, 0, 100, 100, 641, 0, 10, 10, 0},
        ZoomCase{"ZeroSourceWidth", 640, 480, 100, 100, -5, 0, 0, 10, 0, 0, 10, 10, 0},
        ZoomCase{"ZeroTargetWidth", 640, 480, 100, 100, 0, 0, 10, 10, 5, 5, 0, 10, 0},
        ZoomCase{"NegativeTargetHeight", 640, 480, 100, 100, 0, 0, 10, 10, 5, 5, 10, -10, 0},
        ZoomCase{"NegativeSourceWidth", 640, 480, 100, 100, 0, 0, -10, 10, 5, 5, 10, 10, 0}),
    [](const ::testing::TestParamInfo<ZoomCase>& i) { return std::string(i.param.name); });

// Both end points are drawn pixels, while the right and bottom limits are exclusive. A cut line
// therefore ends at 639 or 479, and a vertical line at x = 640 is refused.
TEST(ClipLine, Examples) {
  struct L {
    int x0, y0, x1, y1, result, ex0, ey0, ex1, ey1;
  };
  const L cases[] = {
      {100, -50, 100, 600, 1, 100, 0, 100, 479},   // vertical across the picture: cut to T and B - 1
      {640, 0, 640, 479, 0},                        // vertical at x = R
      {-100, 10, 1000, 10, 1, 0, 10, 639, 10},      // horizontal across
      {-10, -10, 10, 10, 1, 0, 0, 10, 10},          // diagonal from outside the corner
      {-10, 5, 5, -10, 0},                          // passes outside the corner
      {-5, -5, -1, 300, 0},                         // both left
      {10, 10, 20, 20, 1, 10, 10, 20, 20},          // inside, unchanged
      {5, 5, 5, 5, 1, 5, 5, 5, 5},                  // a point
  };
  for (const L& c : cases) {
    int x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    int r = PRM_ClipLine(&x0, &y0, &x1, &y1, 640, 480, nullptr);
    EXPECT_EQ(r, c.result) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    // When the result itself is wrong, the end points are not compared, as the refused rows hold
    // only zeros there.
    if (r && c.result) {
      EXPECT_EQ(x0, c.ex0);
      EXPECT_EQ(y0, c.ey0);
      EXPECT_EQ(x1, c.ex1);
      EXPECT_EQ(y1, c.ey1);
    }
  }
  ClipArea clip = {10, 20, 30, 40};
  int x0 = 0, y0 = 25, x1 = 100, y1 = 25;
  // The clip covers columns 10 up to but not including 30, so the line is left with 10 to 29.
  ASSERT_EQ(PRM_ClipLine(&x0, &y0, &x1, &y1, 640, 480, &clip), 1);
  EXPECT_EQ(x0, 10);
  EXPECT_EQ(x1, 29);
}

TEST(ClipLine, GouraudValuesFollowTheCut) {
  int x0 = -100, y0 = 0, a0 = 0, b0 = 255, c0 = 10, x1 = 100, y1 = 0, a1 = 200, b1 = 55, c1 = 10;
  // The three values stand right behind the point they belong to. The cut at x = 0 lies halfway,
  // so 0 to 200 gives 100, 255 to 55 gives 155, and a constant value stays constant.
  ASSERT_EQ(PRM_ClipLineG(&x0, &y0, &a0, &b0, &c0, &x1, &y1, &a1, &b1, &c1, 640, 480, nullptr), 1);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(a0, 100);
  EXPECT_EQ(b0, 155);
  EXPECT_EQ(c0, 10);
  EXPECT_EQ(a1, 200);
  // Cut at the far end too: from (0, 0) to (1279, 0), values 0 -> 255.
  x0 = 0, y0 = 0, a0 = 0, b0 = 0, c0 = 0, x1 = 1279, y1 = 0, a1 = 255, b1 = 0, c1 = 0;
  ASSERT_EQ(PRM_ClipLineG(&x0, &y0, &a0, &b0, &c0, &x1, &y1, &a1, &b1, &c1, 640, 480, nullptr), 1);
  EXPECT_EQ(x1, 639);
  // The cut is measured from the end being cut, and the division drops the fraction: 255 * -640 /
  // 1279 is -127.6, taken as -127, which gives 128. Measured from the near end the result would be
  // 127.
  EXPECT_EQ(a1, 255 + (255 * (639 - 1279)) / 1279);
}

// ---- coordinates at the ends of the int range ------------------------------------
// Every clipper works in 64 bits: sums and products of any two ints of a
// caller stay exact (the undefined-behaviour sanitizer watches), and what is
// left to draw always lies inside the clip and the pictures.

const int kMin = INT32_MIN, kMax = INT32_MAX;

// Sums such as x + width do not fit in an int for these values. If they wrapped, a block far
// outside could look visible, or a huge one could look empty.
TEST(ClipExtreme, WorkedCases) {
  struct R {
    const char* name;
    int dx, sx, w, result, edx, esx, ew;
    Lines log;
  };
  // Horizontal axis of ClipRect on 640 x 480 with a 100 x 100 source; the
  // vertical axis is the 10 x 10 block at (0, 0) of the source.
  const R rects[] = {
      {"BothAtIntMin", kMin, 0, kMin, 0, 0, 0, 0, {}},
      {"WidthEndsLeftOfClip", kMin, 0, kMax, 0, 0, 0, 0, {}},
      {"LeftCutCarriesSourcePastIntMax", kMin + 1, kMax, kMax, 0, 0, 0, 0, {kSrcErr}},
      {"WidthOfIntMax", 10, 0, kMax, 1, 10, 0, 100, {kSrcErr}},
      {"SourceAtIntMax", 0, kMax, 10, 0, 0, 0, 0, {kSrcErr}},
      {"SourceAtIntMin", 0, kMin, kMax, 0, 0, 0, 0, {kSrcErr}},
      {"TargetAtIntMax", kMax, 0, kMax, 0, 0, 0, 0, {}},
  };
  for (const R& c : rects) {
    int dx = c.dx, dy = 0, sx = c.sx, sy = 0, w = c.w, h = 10;
    LogMark mark;
    // WidthEndsLeftOfClip ends at -1 and is refused without a log line. WidthOfIntMax is cut to
    // the 100 columns of its source, which is reported as a source overhang.
    EXPECT_EQ(ClipRect(&dx, &dy, 640, 480, &sx, &sy, 100, 100, &w, &h, nullptr), c.result) << c.name;
    if (c.result) {
      EXPECT_EQ(dx, c.edx) << c.name;
      EXPECT_EQ(sx, c.esx) << c.name;
      EXPECT_EQ(w, c.ew) << c.name;
    }
    EXPECT_EQ(mark.Lines(), c.log) << c.name;
  }

  // A clip of the whole int range is the target.
  const ClipArea all = {kMin, kMin, kMax, kMax};
  int dx = -5, dy = 0, sx = 0, sy = 0, w = 20, h = 20;
  ASSERT_EQ(ClipRect(&dx, &dy, 640, 480, &sx, &sy, 100, 100, &w, &h, &all), 1);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(sx, 5);
  EXPECT_EQ(w, 15);

  // Both widths of ClipRectS2 at the int maximum.
  dx = 5, dy = 0;
  int s1x = 0, s1y = 0, w1 = kMax, h1 = 10, s2x = 0, s2y = 0, w2 = kMax, h2 = 10;
  // Each width is limited by its own picture, 100 and 50 columns, before the 635 columns to the
  // right of x = 5 matter.
  ASSERT_EQ(ClipRectS2(&dx, &dy, 640, 480, &s1x, &s1y, 100, 100, &w1, &h1, &s2x, &s2y, 50, 50, &w2, &h2, nullptr), 1);
  EXPECT_EQ(w1, 100);
  EXPECT_EQ(w2, 50);
  // Only dx and the widths are set again; the sources and heights still hold the valid values left
  // by the call above.
  dx = kMin, w1 = kMin, w2 = 10;
  EXPECT_EQ(ClipRectS2(&dx, &dy, 640, 480, &s1x, &s1y, 100, 100, &w1, &h1, &s2x, &s2y, 50, 50, &w2, &h2, nullptr), 0);

  // A 1000-column source over int-maximum target columns from x = 10: the
  // right cut leaves one source column over the 630 visible ones.
  int zsx = 0, zsy = 0, zsw = 1000, zsh = 10, zdx = 10, zdy = 0, zdw = kMax, zdh = 10, remX = -1, remY = -1;
  ASSERT_EQ(ClipRectZ(&zsx, &zsy, &zsw, &zsh, &zdx, &zdy, &zdw, &zdh, &remX, &remY, 640, 480, 1000, 1000, nullptr), 1);
  EXPECT_EQ(zsw, 1);
  EXPECT_EQ(zdx, 10);
  EXPECT_EQ(zdw, 630);
  EXPECT_EQ(remX, 0);
  // The target ends at kMin + kMax = -1, just left of the picture. The source values are those
  // left by the previous call.
  zdx = kMin, zdw = kMax;
  EXPECT_EQ(ClipRectZ(&zsx, &zsy, &zsw, &zsh, &zdx, &zdy, &zdw, &zdh, &remX, &remY, 640, 480, 1000, 1000, nullptr), 0);

  int x = 10, y = -10, fw = kMax, fh = kMax;
  // Neither size fits: 640 - 10 leaves 630 columns, and the rows start 10 above the target and run
  // past its bottom, leaving all 480.
  ASSERT_EQ(ClipRect2(&x, &y, &fw, &fh, 640, 480, nullptr), 1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(fw, 630);
  EXPECT_EQ(fh, 480);
  // Here the sum of position and width lies below the int range and must not wrap round to 0.
  x = kMin, fw = kMin;
  EXPECT_EQ(ClipRect2(&x, &y, &fw, &fh, 640, 480, nullptr), 0);

  struct Ln {
    int x0, y0, x1, y1, result, ex0, ey0, ex1, ey1;
  };
  // In the second line the height at x = 639 is 100 + 100 * (639 - 50000) / 100000. The quotient
  // -49.361 is cut to -49, which gives 51, while the cut at x = 0 lies exactly halfway at 50.
  const Ln lines[] = {
      {kMin, kMin, kMax, kMax, 1, 0, 0, 479, 479},   // the diagonal of the whole int range
      {-50000, 0, 50000, 100, 1, 0, 50, 639, 51},    // products beyond 32 bits
      {kMin, 5, kMax, 6, 1, 0, 5, 639, 6},
      {kMin, kMin, kMin, kMax, 0},                   // vertical, left of the picture
  };
  for (const Ln& c : lines) {
    int x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    int r = PRM_ClipLine(&x0, &y0, &x1, &y1, 640, 480, nullptr);
    EXPECT_EQ(r, c.result) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    if (r && c.result) {
      EXPECT_EQ(x0, c.ex0);
      EXPECT_EQ(y0, c.ey0);
      EXPECT_EQ(x1, c.ex1);
      EXPECT_EQ(y1, c.ey1);
    }
  }
  // A clip whose right and bottom are the int minimum leaves nothing.
  const ClipArea none = {0, 0, kMin, kMin};
  int x0 = 0, y0 = 0, x1 = 10, y1 = 10;
  // The line starts inside the picture, so only the inverted clip can be what refuses it.
  EXPECT_EQ(PRM_ClipLine(&x0, &y0, &x1, &y1, 640, 480, &none), 0);
  // Colour values at the ends of the int range move by half their span.
  x0 = -100, y0 = 0, x1 = 100, y1 = 0;
  int a0 = kMin, b0 = 0, c0 = 0, a1 = kMax, b1 = 0, c1 = 0;
  ASSERT_EQ(PRM_ClipLineG(&x0, &y0, &a0, &b0, &c0, &x1, &y1, &a1, &b1, &c1, 640, 480, nullptr), 1);
  // Half of the span 4294967295 is 2147483647 after the fraction is dropped, and added to kMin
  // that gives -1. The other end lies inside the picture and keeps its value.
  EXPECT_EQ(a0, -1);
  EXPECT_EQ(a1, kMax);
}

// Besides the int limits this holds 46341, the smallest number whose square no longer fits in a
// signed 32-bit int, so products computed too narrowly would show.
const int kExtremes[] = {kMin, kMin + 1, -1000000, -46341, -1, 0, 1, 50, 46341, 1000000, kMax - 1, kMax};
// The target itself, the whole int range, an inverted clip, and one that reaches over the left
// edge only.
const ClipArea kExtremeClips[] = {{0, 0, 640, 480}, {kMin, kMin, kMax, kMax}, {kMax, kMax, kMin, kMin},
                                  {-10, 20, 300, 200}};

// No result check of any rectangle clipper fired.
bool NoImpossible(const LogMark& mark) {
  // The comparison is by whole line, so the ordinary source messages, which extreme input does
  // cause, do not count.
  for (const std::string& l : mark.Lines())
    for (const char* who : {"ClipRect", "ClipRectS2", "ClipRectZ", "ClipRect2"})
      if (l == Impossible(who)) return false;
  return true;
}

TEST(ClipExtreme, RectanglesLeftToDrawLieInsideTheClipAndThePictures) {
  for (const ClipArea& clip : kExtremeClips) {
    // The clip cut to the target, computed here independently of the clippers. For the inverted
    // clip L exceeds R, so the checks below fail for any block that is not refused.
    const int L = std::max(clip.left, 0), T = std::max(clip.top, 0), R = std::min(clip.right, 640),
              B = std::min(clip.bottom, 480);
    LogMark mark;
    for (int d : kExtremes)
      for (int s : kExtremes)
        for (int n : kExtremes) {
          // One value serves both axes, which keeps the loops few. Pictures of 100 x 80 and 60 x
          // 90 still tell a mixed-up axis apart.
          int dx = d, dy = d, sx = s, sy = s, w = n, h = n;
          if (ClipRect(&dx, &dy, 640, 480, &sx, &sy, 100, 80, &w, &h, &clip)) {
            ASSERT_TRUE(dx >= L && w > 0 && dx + w <= R && sx >= 0 && sx + w <= 100) << d << " " << s << " " << n;
            ASSERT_TRUE(dy >= T && h > 0 && dy + h <= B && sy >= 0 && sy + h <= 80) << d << " " << s << " " << n;
          }
          int x = d, y = s, fw = n, fh = n;
          if (ClipRect2(&x, &y, &fw, &fh, 640, 480, &clip)) {
            ASSERT_TRUE(x >= L && fw > 0 && x + fw <= R && y >= T && fh > 0 && y + fh <= B)
                << d << " " << s << " " << n;
          }
          for (int m : kExtremes) {
            int s1x = s, s1y = s, w1 = n, h1 = n, s2x = m, s2y = m, w2 = m, h2 = n;
            // ClipRect and earlier rounds have changed dx and dy, so they are set again for each
            // call.
            dx = d, dy = d;
            if (ClipRectS2(&dx, &dy, 640, 480, &s1x, &s1y, 100, 80, &w1, &h1, &s2x, &s2y, 60, 90, &w2, &h2, &clip)) {
              ASSERT_TRUE(dx >= L && w1 > 0 && w2 > 0 && dx + w1 <= R && dx + w2 <= R) << d << " " << s << " " << n;
              ASSERT_TRUE(s1x >= 0 && s1x + w1 <= 100 && s2x >= 0 && s2x + w2 <= 60) << d << " " << s << " " << n;
              ASSERT_TRUE(dy >= T && dy + h1 <= B && s1y >= 0 && s1y + h1 <= 80 && s2y >= 0 && s2y + h2 <= 90);
            }
            // The source size is m and the target size n, so the scale covers extreme enlargement
            // as well as extreme reduction.
            int zsx = s, zsy = s, zsw = m, zsh = m, zdx = d, zdy = d, zdw = n, zdh = n, remX, remY;
            if (ClipRectZ(&zsx, &zsy, &zsw, &zsh, &zdx, &zdy, &zdw, &zdh, &remX, &remY, 640, 480, 100, 80, &clip)) {
              ASSERT_TRUE(zdx >= L && zdw > 0 && zdx + zdw <= R && zdy >= T && zdh > 0 && zdy + zdh <= B)
                  << d << " " << s << " " << n << " " << m;
              ASSERT_TRUE(zsx >= 0 && zsw > 0 && zsx + zsw <= 100 && zsy >= 0 && zsh > 0 && zsy + zsh <= 80)
                  << d << " " << s << " " << n << " " << m;
            }
          }
        }
    // The mark was set before the loops, so this covers the calls of all four clippers for this
    // clip.
    EXPECT_TRUE(NoImpossible(mark));
  }
}

TEST(ClipExtreme, LinesLeftToDrawEndInsideTheClip) {
  for (const ClipArea& clip : kExtremeClips) {
    const int L = std::max(clip.left, 0), T = std::max(clip.top, 0), R = std::min(clip.right, 640),
              B = std::min(clip.bottom, 480);
    for (int x0 : kExtremes)
      for (int y0 : kExtremes)
        for (int x1 : kExtremes)
          for (int y1 : kExtremes) {
            int a = x0, b = y0, c = x1, d = y1;
            if (PRM_ClipLine(&a, &b, &c, &d, 640, 480, &clip)) {
              // End points are pixels, so they must lie strictly below R and B; a rectangle's end,
              // being exclusive, may equal them.
              ASSERT_TRUE(a >= L && a < R && b >= T && b < B && c >= L && c < R && d >= T && d < B)
                  << x0 << "," << y0 << " " << x1 << "," << y1;
            }
            // One value rises over the whole int range and another falls over it, so their
            // difference needs more than 32 bits. The first pair takes its values from the
            // coordinates.
            int p = x0, q = y0, r = x1, t = y1, v0 = y1, g0 = kMin, k0 = kMax, v1 = x0, g1 = kMax, k1 = kMin;
            if (PRM_ClipLineG(&p, &q, &v0, &g0, &k0, &r, &t, &v1, &g1, &k1, 640, 480, &clip)) {
              ASSERT_TRUE(p >= L && p < R && q >= T && q < B && r >= L && r < R && t >= T && t < B)
                  << x0 << "," << y0 << " " << x1 << "," << y1;
            }
          }
  }
}

// ---- edge walkers -------------------------------------------------------------

struct FlatTables {
  // The lowest and highest x per row. The start values lie outside the coordinates used here, on
  // the wrong side, so the first stored x replaces both and an untouched row can be recognised.
  int32_t mn[480], mx[480];
  FlatTables() {
    for (int i = 0; i < 480; i++) mn[i] = 100000, mx[i] = -100000;
  }
};

TEST(ScanEdgeF, Examples) {
  FlatTables t;
  // The end point comes before the start point in the argument list: this edge runs from (0, 0) to
  // (3, 1).
  PRM_ScanEdgeF(3, 1, 0, 0, nullptr, t.mn, t.mx);  // shallow: three columns in row 0
  EXPECT_EQ(t.mn[0], 0);
  EXPECT_EQ(t.mx[0], 2);
  // The end point is not stored, so its row stays untouched and can be filled by the edge that
  // starts there.
  EXPECT_EQ(t.mn[1], 100000);
  FlatTables s;
  PRM_ScanEdgeF(1, 3, 0, 0, nullptr, s.mn, s.mx);  // steep: x 0 in rows 0..2
  for (int y = 0; y < 3; y++) {
    EXPECT_EQ(s.mn[y], 0);
    EXPECT_EQ(s.mx[y], 0);
  }
  EXPECT_EQ(s.mn[3], 100000);
  FlatTables z;
  PRM_ScanEdgeF(5, 5, 5, 5, nullptr, z.mn, z.mx);  // zero length stores nothing
  EXPECT_EQ(z.mn[5], 100000);
  // Rows outside the clip are walked, not stored.
  FlatTables c;
  ClipArea clip = {0, 2, 640, 4};
  PRM_ScanEdgeF(0, 6, 0, 0, &clip, c.mn, c.mx);
  // The lower limit of the clip is exclusive: of the rows 0 to 5 that are walked, only 2 and 3 are
  // stored.
  for (int y = 0; y < 480; y++) EXPECT_EQ(c.mn[y], (y == 2 || y == 3) ? 0 : 100000) << y;
}

TEST(ScanEdgeF, AgreesWithTheModelWalk) {
  std::mt19937 rng(3);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 0; n < 500; n++) {
    int x0 = in(-50, 700), y0 = in(-40, 520), x1 = in(-50, 700), y1 = in(-40, 520);
    FlatTables t, w;
    // End points reach beyond the picture on all sides. The model below drops rows outside 0 to
    // 479 but keeps x as it is, so x is expected uncut in the tables.
    PRM_ScanEdgeF(x1, y1, x0, y0, nullptr, t.mn, t.mx);
    for (const ref::EdgePoint& p : ref::EdgePoints(x1, y1, x0, y0)) {
      if (p.y < 0 || p.y >= 480) continue;
      w.mn[p.y] = std::min(w.mn[p.y], p.x);
      w.mx[p.y] = std::max(w.mx[p.y], p.x);
    }
    for (int y = 0; y < 480; y++) {
      ASSERT_EQ(t.mn[y], w.mn[y]) << n << " row " << y;
      ASSERT_EQ(t.mx[y], w.mx[y]) << n << " row " << y;
    }
  }
}

TEST(ScanEdgeG, StoresColoursThirdFirstAndInterpolates) {
  SpanG left[480], right[480];
  // Same markers as in FlatTables, here in the x field of each span; the colour fields start at 0.
  for (int i = 0; i < 480; i++) left[i] = {100000, 0, 0, 0, 0}, right[i] = {-100000, 0, 0, 0, 0};
  // Steep edge of 4 rows, colour (R, G, B) from (0, 100, 8) to (40, 100, 0).
  PRM_ScanEdgeG(0, 4, 40, 100, 0, 0, 0, 0, 100, 8, nullptr, left, right);
  // Four steps lead from 0 to 40 and from 8 to 0, so the values change by 10 and by -2 per row.
  // The end colour belongs to row 4, which is not stored.
  const int wantR[] = {0, 10, 20, 30}, wantB[] = {8, 6, 4, 2};
  for (int y = 0; y < 4; y++) {
    EXPECT_EQ(left[y].x, 0);
    EXPECT_EQ(left[y].a, wantR[y]);  // first value
    EXPECT_EQ(left[y].b, 100);
    EXPECT_EQ(left[y].c, wantB[y]);  // third value lies first
    // The colours begin right after the four bytes of x. Reading them as raw bytes pins down the
    // order in memory, which the field names alone would not.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&left[y]) + 4;
    EXPECT_EQ(raw[0], wantB[y]);
    EXPECT_EQ(raw[2], wantR[y]);
  }
  EXPECT_EQ(left[4].x, 100000);
  // A change that does not divide evenly reaches its end by the last step.
  for (int i = 0; i < 480; i++) left[i] = {100000, 0, 0, 0, 0}, right[i] = {-100000, 0, 0, 0, 0};
  PRM_ScanEdgeG(0, 3, 10, 0, 0, 0, 0, 0, 0, 0, nullptr, left, right);
  // The change is 10 over 3 rows: after one row 10 / 3 gives 3, after two 20 / 3 gives 6. Adding a
  // rounded step would drift on longer edges.
  EXPECT_EQ(left[0].a, 0);
  EXPECT_EQ(left[1].a, 3);
  EXPECT_EQ(left[2].a, 6);
  // Zero length returns at once.
  PRM_ScanEdgeG(9, 9, 1, 1, 1, 9, 9, 1, 1, 1, nullptr, left, right);
  EXPECT_EQ(left[9].x, 100000);
}

TEST(ScanEdgeUV, RightEntriesHoldTheExclusiveEnd) {
  SpanUV left[480], right[480];
  for (int i = 0; i < 480; i++) left[i] = {100000, 0, 0}, right[i] = {-100000, 0, 0};
  PRM_ScanEdgeF(0, 0, 0, 0, nullptr, nullptr, nullptr);  // zero length touches nothing
  // As with the other walkers the end point with its values comes first: the edge runs from (4, 0)
  // to (10, 3), two columns to a row.
  DRW_ScanEdgeUV(10, 3, 20, 30, 4, 0, 0, 0, nullptr, left, right);
  // Shallow edge: 6 steps from x = 4, u 0 -> 20, v 0 -> 30.
  EXPECT_EQ(left[0].x, 4);
  EXPECT_EQ(left[0].u, 0);
  EXPECT_EQ(left[0].v, 0);
  EXPECT_EQ(right[0].x, 6);  // x 4 and 5 in row 0; the right entry is one past
  // At x = 5, one step of six, u is 20 / 6 = 3 and v is 30 / 6 = 5. The right entry moves u one
  // past the last texel, like x, but leaves v alone.
  EXPECT_EQ(right[0].u, 3 + 1);
  EXPECT_EQ(right[0].v, 5);
  EXPECT_EQ(right[2].x, 10);  // the last stored x is 9
  // Row 3 belongs to the end point, which this walker does not store either.
  EXPECT_EQ(left[3].x, 100000);
}

}  // namespace
