// The primitives against the reference model (rectangles onto 24- and
// 32-bit pictures, lines, graded lines, shadows), then the family's own
// rules and the worked examples.
#include <gtest/gtest.h>

#include <string>

#include "game/render/prm.h"
#include "game/render/render.h"
#include "game/shell/sys_rand.h"
#include "game/shell/sys_util.h"
#include "platform/fake/fake_control.h"
#include "tests/support/ref_blend.h"

namespace {

// The random state is set before the tables are built, so anything the builders draw from it comes
// out the same in each run. Each test calls this first, which lets a test run alone or in any
// order.
void InitTables() {
  g_RandState = 1;
  DRW_InitTables();
  PRM_InitMathTables();
}

// The view points straight into the picture's own bytes, so drawing through it changes p. It holds
// only while p lives and its buffer is not resized.
ImageF ViewF(ref::Pic& p) { return ImageF{p.px.data(), p.w, p.h}; }
ImageT ViewT(ref::Pic& p) { return ImageT{p.px.data(), p.w, p.h}; }

// Gives the index of the first differing byte, or -1 when equal. In a 3-byte picture, index 7
// means pixel 2, byte 1. Only a's size bounds the loop, so b must be at least as long; the callers
// copy both from one picture.
long FirstDiff(const ref::Pic& a, const ref::Pic& b) {
  for (size_t i = 0; i < a.px.size(); i++)
    if (a.px[i] != b.px[i]) return (long)i;
  return -1;
}

// Searches the whole log so far, not just its last line. The texts asked for below each carry a
// different routine name, so a line logged by one routine cannot satisfy the check for another.
bool LogHas(const std::string& text) {
  for (const std::string& l : FakeLogLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

const unsigned kModes[] = {0, 1, 2, 3, 4, 8, 10, 11, 12, 13, 41};
// The values crowd round 256, where an alpha blend or a dither becomes a full fill, and go on to
// 65535, the largest that fits in the upper 16 bits of the mode word.
const unsigned kLevels[] = {0, 1, 128, 255, 256, 300, 65535};
// The components are plain ints so that values outside 0 to 255 can be handed to the routines too.
struct Colour {
  int r, g, b;
};
// A grey, three unequal values, black (no effect for Add and Sub), 128 (no effect for HardLight),
// and a colour with components above 255 and below 0.
const Colour kColours[] = {{77, 77, 77}, {200, 30, 128}, {0, 0, 0}, {128, 128, 128}, {300, -5, 255}};
const ClipArea kClip = {2, 1, 19, 14};
// Reaches past the picture on all four sides, so the picture's own bounds must still limit the
// drawing.
const ClipArea kWideClip = {-10, -10, 1000, 1000};
// Left lies beyond right and top below bottom, so the area is empty although it overlaps the
// picture.
const ClipArea kInvertedClip = {15, 12, 3, 2};
const ClipArea kOutsideClip = {100, 100, 200, 200};
// The null entry exercises the routines' default limits in place of a given area.
const ClipArea* const kClips[] = {nullptr, &kClip, &kWideClip, &kInvertedClip, &kOutsideClip};

struct Rect {
  int x, y, w, h;
};
// In order: fully inside the 23x17 picture, hanging over the left, right and bottom edges, the
// exact picture, a negative width, a zero height, and wholly to the right of the picture.
const Rect kRects[] = {{3, 2, 9, 7}, {-3, 5, 30, 13}, {0, 0, 23, 17}, {5, 5, -3, 4}, {5, 5, 4, 0}, {30, 2, 5, 5}};

TEST(PrmRectF, MatchesReferenceOverCaseTable) {
  InitTables();
  const ref::Pic d0 = ref::MakePic(23, 17, 3, 11);
  int n = 0;
  for (unsigned mode : kModes)
    for (unsigned level : kLevels)
      for (const Colour& c : kColours)
        for (const ClipArea* clip : kClips)
          for (const Rect& r : kRects) {
            // Both sides start from the same noise, and whole buffers are compared, so a stray
            // write outside the rectangle shows up as well as a wrong pixel inside it.
            ref::Pic want = d0, got = d0;
            uint32_t word = DRW_ModeWord(mode, level);
            int wr = ref::RectF(want, r.x, r.y, r.w, r.h, clip, c.r, c.g, c.b, word);
            ImageF v = ViewF(got);
            int gr = PRM_DrawRect_F(&v, r.x, r.y, r.w, r.h, clip, c.r, c.g, c.b, word);
            long diff = FirstDiff(want, got);
            // The return values must agree too, since a case that draws nothing leaves equal
            // pictures whatever the routine reports.
            ASSERT_TRUE(diff < 0 && wr == gr) << "mode " << mode << " level " << level << " colour " << c.r << ","
                                              << c.g << "," << c.b << " rect " << r.x << "," << r.y << " " << r.w
                                              << "x" << r.h << " byte " << diff;
            n++;
          }
  // The tables give 11 * 7 * 5 * 5 * 6 = 11550 cases; this bound catches tables that have been cut
  // down so far that the loops hardly run.
  EXPECT_GT(n, 1000);
}

// The comparison covers byte 3 of each pixel as well, so the modes that keep it and those that
// overwrite it are told apart.
TEST(PrmRectT, MatchesReferenceOverCaseTable) {
  InitTables();
  const ref::Pic d0 = ref::MakePic(23, 17, 4, 12);
  for (unsigned mode : kModes)
    for (unsigned level : kLevels)
      for (const Colour& c : kColours)
        for (const ClipArea* clip : kClips)
          for (const Rect& r : kRects) {
            ref::Pic want = d0, got = d0;
            uint32_t word = DRW_ModeWord(mode, level);
            int wr = ref::RectT(want, r.x, r.y, r.w, r.h, clip, c.r, c.g, c.b, word);
            ImageT v = ViewT(got);
            int gr = PRM_DrawRect_T(&v, r.x, r.y, r.w, r.h, clip, c.r, c.g, c.b, word);
            long diff = FirstDiff(want, got);
            ASSERT_TRUE(diff < 0 && wr == gr) << "mode " << mode << " level " << level << " colour " << c.r << ","
                                              << c.g << "," << c.b << " rect " << r.x << "," << r.y << " " << r.w
                                              << "x" << r.h << " byte " << diff;
          }
}

struct Line {
  int x0, y0, x1, y1;
};
// Covers shallow and steep slopes, a single point, both directions of travel, exact vertical and
// horizontal runs, a diagonal, lines that enter and leave the picture, and one that lies wholly to
// its right.
const Line kLines[] = {{0, 0, 4, 1},    {0, 0, 1, 4},    {3, 3, 3, 3},   {20, 2, 1, 15},  {1, 16, 22, 0},
                       {-5, 8, 40, 9},  {5, -20, 9, 40}, {11, 2, 11, 14}, {2, 9, 21, 9},  {-30, -30, 60, 60},
                       {30, 0, 40, 10}, {22, 16, 0, 0}};

TEST(PrmFLine, MatchesReferenceOverCaseTable) {
  InitTables();
  const ref::Pic d0 = ref::MakePic(23, 17, 3, 13);
  for (unsigned mode : kModes)
    for (unsigned level : kLevels)
      for (const Colour& c : kColours)
        for (const ClipArea* clip : kClips)
          for (const Line& l : kLines) {
            ref::Pic want = d0, got = d0;
            uint32_t word = DRW_ModeWord(mode, level);
            int wr = ref::FLineF(want, l.x0, l.y0, l.x1, l.y1, clip, c.r, c.g, c.b, word);
            ImageF v = ViewF(got);
            int gr = PRM_DrawFLine_F(&v, l.x0, l.y0, l.x1, l.y1, clip, c.r, c.g, c.b, word);
            long diff = FirstDiff(want, got);
            ASSERT_TRUE(diff < 0 && wr == gr) << "mode " << mode << " level " << level << " colour " << c.r << ","
                                              << c.g << "," << c.b << " line " << l.x0 << "," << l.y0 << "-" << l.x1
                                              << "," << l.y1 << " byte " << diff;
          }
}

TEST(PrmGLine, MatchesReferenceOverCaseTable) {
  InitTables();
  const ref::Pic d0 = ref::MakePic(23, 17, 3, 14);
  // The pairs mix rising and falling components, a change of just one (40 to 41, 10 to 9), no
  // change at all (7 to 7), and ends outside 0 to 255.
  const Colour ends[][2] = {{{255, 0, 40}, {0, 255, 41}}, {{10, 10, 10}, {250, 130, 9}}, {{-40, 300, 7}, {500, -9, 7}}};
  for (unsigned mode : kModes)
    for (unsigned level : kLevels)
      for (auto& e : ends)
        for (const ClipArea* clip : kClips)
          for (const Line& l : kLines) {
            ref::Pic want = d0, got = d0;
            uint32_t word = DRW_ModeWord(mode, level);
            int wr = ref::GLineF(want, l.x0, l.y0, e[0].r, e[0].g, e[0].b, l.x1, l.y1, e[1].r, e[1].g, e[1].b, clip,
                                 word);
            ImageF v = ViewF(got);
            int gr = PRM_DrawGLine_F(&v, l.x0, l.y0, e[0].r, e[0].g, e[0].b, l.x1, l.y1, e[1].r, e[1].g, e[1].b, clip,
                                     word);
            long diff = FirstDiff(want, got);
            ASSERT_TRUE(diff < 0 && wr == gr) << "mode " << mode << " level " << level << " line " << l.x0 << ","
                                              << l.y0 << "-" << l.x1 << "," << l.y1 << " byte " << diff;
          }
}

TEST(PrmShadow, MatchesReferenceForEveryDiameterAndClip) {
  InitTables();
  const ref::Pic d0 = ref::MakePic(200, 120, 3, 15);
  // The whole picture, an inner part, an area larger than the picture, an inverted one, and one
  // wholly outside.
  const ClipArea clips[] = {{0, 0, 200, 120}, {15, 7, 150, 60}, {-50, -50, 900, 900}, {90, 70, 20, 10},
                            {300, 300, 400, 400}};
  for (const ClipArea& clip : clips)
    for (int d = -7; d < 700; d += (d < 80 ? 1 : 37)) {
      for (auto [x, y] : {std::pair{10, 5}, std::pair{-30, -12}, std::pair{150, 100}}) {
        ref::Pic want = d0, got = d0;
        int wr = ref::ShadowF(want, x, y, d, &clip);
        ImageF v = ViewF(got);
        int gr = PRM_DrawShadow_F(&v, x, y, d, &clip);
        ASSERT_TRUE(FirstDiff(want, got) < 0 && wr == gr) << "diameter " << d << " at " << x << "," << y;
      }
    }
}

// ---- the family's rules ---------------------------------------------------------

TEST(PrmRules, MissingTargetLogsTheRoutineName) {
  InitTables();
  // The size is nonzero while the pixel pointer is null, so it is the missing buffer that gets
  // refused and not an empty picture.
  ImageF f = {nullptr, 10, 10};
  ImageT t = {nullptr, 10, 10};
  EXPECT_EQ(PRM_DrawRect_F(&f, 0, 0, 5, 5, nullptr, 1, 2, 3, 0), 0);
  EXPECT_TRUE(LogHas("描画領域がありません[PRM_DrawRect_F]\n"));
  EXPECT_EQ(PRM_DrawFLine_F(&f, 0, 0, 5, 5, nullptr, 1, 2, 3, 0), 0);
  EXPECT_TRUE(LogHas("描画領域がありません[PRM_DrawFLine_F]\n"));
  EXPECT_EQ(PRM_DrawGLine_F(&f, 0, 0, 1, 2, 3, 5, 5, 1, 2, 3, nullptr, 0), 0);
  EXPECT_TRUE(LogHas("描画領域がありません[PRM_DrawGLine_F]\n"));
  EXPECT_EQ(PRM_DrawShadow_F(&f, 0, 0, 60, nullptr), 0);
  EXPECT_TRUE(LogHas("描画領域がありません[PRM_DrawShadow_F]\n"));
  // The 32-bit fill's message carries no routine name.
  size_t before = FakeLogLines().size();
  EXPECT_EQ(PRM_DrawRect_T(&t, 0, 0, 5, 5, nullptr, 1, 2, 3, 0), 0);
  // Exactly one new line must appear, so the check of the last line below looks at this call's
  // message and not at an older one.
  ASSERT_EQ(FakeLogLines().size(), before + 1);
  EXPECT_EQ(FakeLogLines().back(), "描画領域がありません\n");
}

// Modes that return 1 without drawing, and Dither at 256 as a fill.
TEST(PrmRules, ModesWithoutLoopsAndLevelShortcuts) {
  InitTables();
  const ref::Pic d0 = ref::MakePic(12, 9, 3, 1);
  const ref::Pic t0 = ref::MakePic(12, 9, 4, 1);
  struct Case {
    uint32_t word;
    bool rect, line;  // whether rectangles and lines draw
  } cases[] = {{DRW_ModeWord(8, 0), false, false},    {DRW_ModeWord(11, 100), false, false},
               {DRW_ModeWord(10, 0), false, false},   {DRW_ModeWord(12, 0), false, false},
               {DRW_ModeWord(12, 128), true, false},  {DRW_ModeWord(12, 256), true, true},
               {DRW_ModeWord(10, 256), true, true},   {DRW_ModeWord(2, 0), true, true}};
  for (const Case& c : cases) {
    // Each routine draws on its own copy, so a change made by one cannot be credited to another.
    ref::Pic f = d0, t = t0, l = d0, g = d0;
    ImageF fv = ViewF(f), lv = ViewF(l), gv = ViewF(g);
    ImageT tv = ViewT(t);
    EXPECT_EQ(PRM_DrawRect_F(&fv, 0, 0, 12, 9, nullptr, 9, 99, 199, c.word), 1);
    EXPECT_EQ(PRM_DrawRect_T(&tv, 0, 0, 12, 9, nullptr, 9, 99, 199, c.word), 1);
    EXPECT_EQ(PRM_DrawFLine_F(&lv, 0, 0, 11, 8, nullptr, 9, 99, 199, c.word), 1);
    // Both ends have the same colour, which makes the graded line comparable with the flat one
    // above.
    EXPECT_EQ(PRM_DrawGLine_F(&gv, 0, 0, 9, 99, 199, 11, 8, 9, 99, 199, nullptr, c.word), 1);
    EXPECT_EQ(f.px != d0.px, c.rect) << std::hex << c.word;
    EXPECT_EQ(t.px != t0.px, c.rect) << std::hex << c.word;
    EXPECT_EQ(l.px != d0.px, c.line) << std::hex << c.word;
    EXPECT_EQ(g.px != d0.px, c.line) << std::hex << c.word;
    if (c.word == DRW_ModeWord(12, 256)) {  // a fill, not a pattern
      // Two bytes are checked in one number: byte 0 must be blue, 199, and byte 2 red, 9, so the
      // sum is 199 + 2304 = 2503.
      for (int i = 0; i < 12 * 9; i++) EXPECT_EQ(f.px[i * 3] + 256 * f.px[i * 3 + 2], 199 + 256 * 9);
    }
  }
}

// Add and Sub with black change nothing on either depth; the 24-bit loops
// return at once, the 32-bit ones run over the rectangle to the same effect.
TEST(PrmRules, AddAndSubWithBlackChangeNothing) {
  InitTables();
  const ref::Pic d0 = ref::MakePic(12, 9, 3, 1);
  const ref::Pic t0 = ref::MakePic(12, 9, 4, 1);
  // The bare mode number serves as the whole word, which leaves the level in the upper half at 0.
  for (unsigned mode : {1u, 3u}) {
    ref::Pic f = d0, t = t0;
    ImageF fv = ViewF(f);
    ImageT tv = ViewT(t);
    EXPECT_EQ(PRM_DrawRect_F(&fv, 0, 0, 12, 9, nullptr, 0, 0, 0, mode), 1);
    EXPECT_EQ(PRM_DrawRect_T(&tv, 0, 0, 12, 9, nullptr, 0, 0, 0, mode), 1);
    // The inner loops are called directly as well. They take no clip, so the rectangle handed over
    // must already lie within the picture, as this one does exactly.
    EXPECT_EQ(PRM_DrawRect_F_Add(&fv, 0, 0, 12, 9, 0, 0, 0), 1);
    EXPECT_EQ(PRM_DrawRect_T_Sub(&tv, 0, 0, 12, 9, 0, 0, 0), 1);
    EXPECT_EQ(f.px, d0.px);
    EXPECT_EQ(t.px, t0.px);
  }
}

TEST(PrmRules, NullClipLimitsFillsTo640x480) {
  InitTables();
  // The pictures are larger than 640x480, so the drawing must stop at the default limit and not at
  // the picture's edge.
  ref::Pic f = ref::MakePic(700, 500, 3, 1);
  ref::Pic t = ref::MakePic(700, 500, 4, 1);
  std::fill(f.px.begin(), f.px.end(), 0);
  std::fill(t.px.begin(), t.px.end(), 0);
  ImageF fv = ViewF(f);
  ImageT tv = ViewT(t);
  EXPECT_EQ(PRM_DrawRect_F(&fv, 0, 0, 700, 500, nullptr, 255, 255, 255, 0), 1);
  EXPECT_EQ(PRM_DrawRect_T(&tv, 0, 0, 700, 500, nullptr, 255, 255, 255, 0), 1);
  EXPECT_EQ(*f.At(639, 479), 255);
  EXPECT_EQ(*f.At(640, 0), 0);
  EXPECT_EQ(*f.At(0, 480), 0);
  // A solid white fill sets byte 3 to 255 along with the colour bytes.
  EXPECT_EQ(t.At(639, 479)[3], 255);
  EXPECT_EQ(t.At(640, 0)[0], 0);
  EXPECT_EQ(t.At(0, 480)[0], 0);
}

// ---- worked examples ------------------------------------------------------------

TEST(PrmExamples, RectangleRules) {
  InitTables();
  ref::Pic f = ref::MakePic(8, 8, 3, 1);
  std::fill(f.px.begin(), f.px.end(), 1);
  ImageF fv = ViewF(f);
  EXPECT_EQ(PRM_DrawRect_F(&fv, 0, 0, 8, 8, nullptr, 1, 1, 1, 0x0080000A), 1);
  // With level 128, 1 * 128 / 256 floors to 0 for the picture and again for the colour, giving 0 +
  // 0. Adding before the division would give 1.
  EXPECT_EQ(f.px[0], 0);  // two separately floored halves
  // HardLight with black makes the covered pixels black; with 128 changes nothing.
  std::fill(f.px.begin(), f.px.end(), 90);
  PRM_DrawRect_F(&fv, 0, 0, 8, 8, nullptr, 128, 128, 128, 4);
  EXPECT_EQ(f.px[5], 90);
  PRM_DrawRect_F(&fv, 0, 0, 8, 8, nullptr, 0, 0, 0, 4);
  EXPECT_EQ(f.px[5], 0);
  // Dither at 16, clipped one column on the left: only row 0, column 3 of
  // each block counted from the clipped corner.
  std::fill(f.px.begin(), f.px.end(), 0);
  const ClipArea clip = {1, 0, 8, 8};
  PRM_DrawRect_F(&fv, 0, 0, 8, 8, &clip, 200, 200, 200, DRW_ModeWord(12, 16));
  // With the clip starting at x = 1, the pattern's column 3 falls on x = 4, so only (4,0) and
  // (4,4) are drawn. A pattern counted from the picture's edge would hit x = 3 and 7.
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) EXPECT_EQ(*f.At(x, y) != 0, y % 4 == 0 && x >= 1 && (x - 1) % 4 == 3) << x << "," << y;
}

TEST(PrmExamples, Rectangle32Rules) {
  InitTables();
  ref::Pic t = ref::MakePic(8, 8, 4, 1);
  ImageT tv = ViewT(t);
  // Puts the four bytes together with byte 0 lowest, so the expected values read as byte 3, red,
  // green, blue whatever the byte order of the machine.
  auto word = [&t](int x, int y) {
    const uint8_t* p = t.At(x, y);
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
  };
  PRM_DrawRect_T(&tv, 0, 0, 8, 8, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(word(3, 3), 0x00000000u);
  PRM_DrawRect_T(&tv, 0, 0, 8, 8, nullptr, 255, 255, 255, 0);
  EXPECT_EQ(word(3, 3), 0xFFFFFFFFu);
  PRM_DrawRect_T(&tv, 0, 0, 8, 8, nullptr, 255, 0, 0, 0);
  EXPECT_EQ(word(3, 3), 0x00FF0000u);
  // Alpha at 128: 100 under 200 gives 150; byte 3 keeps its value.
  for (int i = 0; i < 64; i++) t.px[i * 4 + 0] = 100, t.px[i * 4 + 3] = 200;
  PRM_DrawRect_T(&tv, 0, 0, 8, 8, nullptr, 0, 0, 200, 0x0080000A);
  // Blue goes to byte 0: 100 * 128 / 256 = 50 from the picture plus 200 * 128 / 256 = 100 from the
  // colour.
  EXPECT_EQ(t.At(2, 2)[0], 150);
  EXPECT_EQ(t.At(2, 2)[3], 200);
  // Dither at 128 (0x5A5A): rows 0 and 2 columns 1 and 3, rows 1 and 3 columns 0 and 2; byte 3 = 0.
  std::fill(t.px.begin(), t.px.end(), 7);
  PRM_DrawRect_T(&tv, 0, 0, 8, 8, nullptr, 9, 9, 9, DRW_ModeWord(12, 128));
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      bool drawn = (y % 2 == 0) ? (x % 2 == 1) : (x % 2 == 0);
      // Byte 3 tells the two apart as well: a drawn pixel gets 0 there, a skipped one keeps its 7.
      EXPECT_EQ(word(x, y), drawn ? 0x00090909u : 0x07070707u) << x << "," << y;
    }
  // HardLight with black: colour bytes black, byte 3 kept.
  PRM_DrawRect_T(&tv, 0, 0, 8, 8, nullptr, 0, 0, 0, 4);
  // Pixel (0,0) was skipped by the dither above and still holds 0x07070707. A drawn pixel already
  // has 0 in byte 3 and could not show that the byte is kept.
  EXPECT_EQ(word(0, 0), 0x07000000u);
}

TEST(PrmExamples, LinePixels) {
  InitTables();
  ref::Pic f = ref::MakePic(6, 6, 3, 1);
  // Clears the picture, draws one white line and lists the pixels that are no longer 0. The scan
  // goes row by row, so an expected list must be in that order and not in the order of drawing.
  auto drawn = [&f](int x0, int y0, int x1, int y1) {
    std::fill(f.px.begin(), f.px.end(), 0);
    ImageF v = ViewF(f);
    PRM_DrawFLine_F(&v, x0, y0, x1, y1, nullptr, 255, 255, 255, 0);
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < 6; y++)
      for (int x = 0; x < 6; x++)
        if (*f.At(x, y)) out.push_back({x, y});
    return out;
  };
  using P = std::vector<std::pair<int, int>>;
  // At x = 2 the exact height is 0.5 and the line stays in row 0; at x = 3 it is 0.75 and the line
  // has moved to row 1. The steep line below is the same with x and y swapped.
  EXPECT_EQ(drawn(0, 0, 4, 1), P({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}));
  EXPECT_EQ(drawn(0, 0, 1, 4), P({{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}));
  // A line whose ends coincide still draws its one pixel.
  EXPECT_EQ(drawn(2, 3, 2, 3), P({{2, 3}}));
  // Each colour value reaches its own byte.
  std::fill(f.px.begin(), f.px.end(), 0);
  ImageF v = ViewF(f);
  // Mode 1 adds to the cleared row, so red must show up in byte 2 while byte 0 stays 0.
  PRM_DrawFLine_F(&v, 0, 0, 5, 0, nullptr, 255, 0, 0, 1);
  EXPECT_EQ(f.At(2, 0)[2], 255);
  EXPECT_EQ(f.At(2, 0)[0], 0);
  // Uses row 1, which is still 0, so the sum is the colour itself.
  PRM_DrawFLine_F(&v, 0, 1, 5, 1, nullptr, 128, 128, 128, 1);
  EXPECT_EQ(f.At(2, 1)[1], 128);
}

TEST(PrmExamples, GradedLineSteps) {
  InitTables();
  ref::Pic f = ref::MakePic(4, 1, 3, 1);
  ImageF v = ViewF(f);
  // The fall of 255 is spread over four pixels and not three gaps, 63.75 for each. Taking off the
  // whole parts 63, 127 and 191 gives 192, 128 and 64, so the end colour 0 is not reached.
  PRM_DrawGLine_F(&v, 0, 0, 255, 0, 0, 3, 0, 0, 0, 0, nullptr, 0);
  EXPECT_EQ(f.At(0, 0)[2], 255);
  EXPECT_EQ(f.At(1, 0)[2], 192);
  EXPECT_EQ(f.At(2, 0)[2], 128);
  EXPECT_EQ(f.At(3, 0)[2], 64);
}

TEST(PrmExamples, ShadowShapes) {
  InitTables();
  ref::Pic f = ref::MakePic(100, 40, 3, 1);
  ImageF v = ViewF(f);
  const ClipArea clip = {0, 0, 100, 40};
  // A shadowed pixel is recognised by 100, half of the 200 that reset writes. Returns the first
  // such column and their number, or -1 and 0 for a row without any.
  auto rowSpan = [&f](int row) {
    int n = 0, first = -1;
    for (int x = 0; x < 100; x++)
      if (f.At(x, row)[0] == 100) {
        n++;
        if (first < 0) first = x;
      }
    return std::pair{first, n};
  };
  // Must run before each shadow: a second one over the same pixels would halve 100 again, and
  // rowSpan would no longer count them.
  auto reset = [&f]() { std::fill(f.px.begin(), f.px.end(), 200); };
  reset();
  PRM_DrawShadow_F(&v, 10, 10, 2, &clip);
  EXPECT_EQ(rowSpan(10).second, 0);
  reset();
  PRM_DrawShadow_F(&v, 10, 10, 6, &clip);
  EXPECT_EQ(rowSpan(10).second, 0);
  // With diameter 6 only the middle row appears, at its full width of 6; the rows above and below
  // it stay empty.
  EXPECT_EQ(rowSpan(11), std::pair(10, 6));
  EXPECT_EQ(rowSpan(12).second, 0);
  reset();
  PRM_DrawShadow_F(&v, 20, 5, 60, &clip);
  EXPECT_EQ(rowSpan(5).second, 0);
  // The shape is a third as high as it is wide, 20 rows from row 5, so row 10 of the shape is the
  // widest with all 60 pixels.
  EXPECT_EQ(rowSpan(15), std::pair(20, 60));
  // Row 1 of the shape: floor(sqrt(900 - 27 * 27)) = 13 to each side, 26 in all. Row 19, at y =
  // 24, mirrors it, while rows 0 and 20 come out empty.
  EXPECT_EQ(rowSpan(6).second, 26);
  EXPECT_EQ(rowSpan(24).second, 26);
  EXPECT_EQ(rowSpan(25).second, 0);
  // Partly above the clip top: the first drawn row is row 5 of the shape.
  reset();
  PRM_DrawShadow_F(&v, 20, -5, 60, &clip);
  // The centre is at x = 20 + 30 = 50, so the span starts at 50 - 25 = 25. Clipping the top must
  // skip rows of the shape, not push the shape down.
  EXPECT_EQ(rowSpan(0), std::pair(25, 50));  // row 5: h = floor(sqrt(900 - 15 * 15)) = 25
}

}  // namespace

namespace {

// Random rectangles, lines, graded lines and clips against the reference.
TEST(PrmRandom, MatchesReferenceOnRandomShapes) {
  InitTables();
  uint32_t seed = 77;
  // A small generator with a fixed seed, so a failing index i stands for the same shape in each
  // run. Both bounds are included, and hi must not be below lo. The lowest 8 bits are dropped
  // because in such generators they repeat after short cycles.
  auto next = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (int)((seed >> 8) % (uint32_t)(hi - lo + 1));
  };
  const ref::Pic f0 = ref::MakePic(19, 13, 3, 31);
  const ref::Pic t0 = ref::MakePic(19, 13, 4, 32);
  const unsigned modes[] = {0, 1, 2, 3, 4, 8, 10, 11, 12, 99};
  const unsigned levels[] = {0, 1, 15, 16, 128, 255, 256, 257, 5000};
  for (int i = 0; i < 3000; i++) {
    // Left can exceed right and top can exceed bottom, so inverted clips turn up among the random
    // ones.
    ClipArea clip = {next(-5, 12), next(-5, 10), next(0, 30), next(0, 20)};
    // About one case in three passes no clip at all.
    const ClipArea* c = next(0, 2) ? &clip : nullptr;
    // The index ranges 0 to 9 and 0 to 8 must be kept in step with the lengths of modes and
    // levels.
    const uint32_t word = DRW_ModeWord(modes[next(0, 9)], levels[next(0, 8)]);
    // Only red runs beyond 0 to 255, and through the copy in one case out of four blue does too.
    const int r = next(-20, 280), g = next(0, 255), b = next(0, 3) ? next(0, 255) : r;
    // About four cases in five stay close to the 19x13 picture, where partial overlaps are common;
    // the rest reach out to 2000 for long lines and large clipped parts.
    const int far = next(0, 4) ? 30 : 2000;
    const int x0 = next(-far, far), y0 = next(-far, far), x1 = next(-far, far), y1 = next(-far, far);
    {
      ref::Pic want = f0, got = f0;
      ImageF v = ViewF(got);
      // Here x1 and y1 serve as width and height, while the line calls below take them as the end
      // point. Since they can be negative, empty rectangles are covered too.
      int wr = ref::RectF(want, x0, y0, x1, y1, c, r, g, b, word);
      ASSERT_TRUE(PRM_DrawRect_F(&v, x0, y0, x1, y1, c, r, g, b, word) == wr && FirstDiff(want, got) < 0) << i;
    }
    {
      ref::Pic want = t0, got = t0;
      ImageT v = ViewT(got);
      int wr = ref::RectT(want, x0, y0, x1, y1, c, r, g, b, word);
      ASSERT_TRUE(PRM_DrawRect_T(&v, x0, y0, x1, y1, c, r, g, b, word) == wr && FirstDiff(want, got) < 0) << i;
    }
    {
      ref::Pic want = f0, got = f0;
      ImageF v = ViewF(got);
      int wr = ref::FLineF(want, x0, y0, x1, y1, c, r, g, b, word);
      ASSERT_TRUE(PRM_DrawFLine_F(&v, x0, y0, x1, y1, c, r, g, b, word) == wr && FirstDiff(want, got) < 0)
          << i << ": " << x0 << "," << y0 << "-" << x1 << "," << y1;
    }
    {
      ref::Pic want = f0, got = f0;
      ImageF v = ViewF(got);
      // The far end uses the same three values in rotated order, so each component normally
      // changes along the line without further random draws.
      int wr = ref::GLineF(want, x0, y0, r, g, b, x1, y1, b, r, g, c, word);
      ASSERT_TRUE(PRM_DrawGLine_F(&v, x0, y0, r, g, b, x1, y1, b, r, g, c, word) == wr && FirstDiff(want, got) < 0)
          << i << ": " << x0 << "," << y0 << "-" << x1 << "," << y1;
    }
  }
}

}  // namespace
