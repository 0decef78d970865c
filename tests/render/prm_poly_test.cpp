// Triangles and quads against the reference model (flat, vertical
// gradient, per-corner shading; every mode rule; clips, small targets,
// corners outside the target), and the worked examples of the rules.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "game/render/prm.h"
#include "game/render/prm_poly.h"
#include "game/render/prm_poly_span.h"
#include "game/render/render.h"
#include "game/shell/sys_util.h"
#include "platform/fake/fake_control.h"
#include "tests/support/ref_poly.h"

namespace {

// Each test calls this before it draws, so that it can run alone or in any order.
void InitTables() {
  DRW_InitTables();
  PRM_InitMathTables();
}

// The view borrows the picture's bytes: drawing through it changes p, and p must outlive it
// without being resized.
ImageF View(ref::Pic& p) { return ImageF{p.px.data(), p.w, p.h}; }

// Turns one description into the matching draw call, so that the same PolyDraw can go to the
// renderer and to the reference model. Any n other than 3 is drawn with four corners.
int Draw(ImageF* t, const ref::PolyDraw& d) {
  const ref::PolyCorner* p = d.p;
  if (d.shade == ref::kPolyFlat)
    return d.n == 3 ? PRM_DrawF3_F(t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, d.clip, d.r, d.g, d.b, d.modeWord)
                    : PRM_DrawF4_F(t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, d.clip, d.r, d.g,
                                   d.b, d.modeWord);
  // Colour r, g, b belongs to row ya and r2, g2, b2 to row yb; the corner colours are not used.
  if (d.shade == ref::kPolyGradient)
    return d.n == 3 ? PRM_DrawY3_F(t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, d.clip, d.ya, d.r, d.g, d.b,
                                   d.yb, d.r2, d.g2, d.b2, d.modeWord)
                    : PRM_DrawY4_F(t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, d.clip, d.ya,
                                   d.r, d.g, d.b, d.yb, d.r2, d.g2, d.b2, d.modeWord);
  if (d.n == 3)
    return PRM_DrawG3_F(t, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g, p[1].b, p[2].x,
                        p[2].y, p[2].r, p[2].g, p[2].b, d.clip, d.modeWord);
  return PRM_DrawG4_F(t, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g, p[1].b, p[2].x,
                      p[2].y, p[2].r, p[2].g, p[2].b, p[3].x, p[3].y, p[3].r, p[3].g, p[3].b, d.clip, d.modeWord);
}

// Gives the index of the first differing byte, not pixel, or -1 when the pictures are equal. With
// 3 bytes per pixel, index 7 is byte 1 of pixel 2. Only the size of a bounds the loop, so b must
// be at least as large.
long FirstDiff(const ref::Pic& a, const ref::Pic& b) {
  for (size_t i = 0; i < a.px.size(); i++)
    if (a.px[i] != b.px[i]) return (long)i;
  return -1;
}

// Both ends are included, and hi must not be below lo.
int Rnd(int lo, int hi) { return lo + rand() % (hi - lo + 1); }

// Fills the colours for every shade, used or not, and leaves the clip and mode word at their
// defaults for the caller to set. A spread of 40 puts x between -40 and 680, so corners can fall
// outside the target.
ref::PolyDraw RandomDraw(int n, ref::PolyShade shade, int spread) {
  ref::PolyDraw d;
  d.n = n, d.shade = shade;
  for (int i = 0; i < n; i++) d.p[i] = {Rnd(-spread, 640 + spread), Rnd(-spread, 480 + spread), Rnd(0, 255), Rnd(0, 255), Rnd(0, 255)};
  d.r = Rnd(0, 255), d.g = Rnd(0, 255), d.b = Rnd(0, 255);
  d.r2 = Rnd(0, 255), d.g2 = Rnd(0, 255), d.b2 = Rnd(0, 255);
  // The two rows are drawn independently, so they can come out equal or in reverse order.
  d.ya = Rnd(-50, 500), d.yb = Rnd(-50, 500);
  return d;
}

struct Target {
  const char* name;
  int w, h;
};
const Target kTargets[] = {{"screen", 640, 480}, {"small", 301, 197}, {"tall", 97, 700}};
// Edges are left, top, right, bottom. The first clip is larger than the small target and the last
// passes the edges of all three, so the target's own bounds must limit drawing as well.
const ClipArea kClips[] = {{0, 0, 640, 480}, {13, 29, 290, 170}, {-20, -5, 900, 900}};
const unsigned kModes[] = {0, 1, 2, 3, 4, 8, 10, 11, 12};
const unsigned kLevels[] = {0, 1, 128, 255, 256, 300};

class PolyShades : public ::testing::TestWithParam<int> {};

TEST_P(PolyShades, MatchReferenceOverModesClipsAndTargets) {
  InitTables();
  srand(77 + GetParam());
  const ref::PolyShade shade = (ref::PolyShade)GetParam();
  for (const Target& tg : kTargets)
    for (int n : {3, 4})
      for (int k = 0; k < 40; k++) {
        // The first 20 cases keep corners near a 640 by 480 area; the rest let them lie up to 400
        // outside it.
        ref::PolyDraw d = RandomDraw(n, shade, k < 20 ? 40 : 400);
        d.clip = k % 4 == 3 ? nullptr : &kClips[k % 3];
        // Modes change with each case and levels after every nine: k = 20 takes mode 2 (20 % 9)
        // and level 128 (20 / 9 = 2).
        d.modeWord = DRW_ModeWord(kModes[k % 9], kLevels[(k / 9) % 6]);
        ref::Pic base = ref::MakePic(tg.w, tg.h, 3, (uint32_t)k);
        // Both start from the same picture, because blending reads what is already there and
        // untouched pixels are compared too.
        ref::Pic got = base, want = base;
        ImageF t = View(got);
        int r1 = Draw(&t, d);
        int r2 = ref::DrawPoly(want, d);
        EXPECT_EQ(r1, r2);
        long at = FirstDiff(got, want);
        // The mode word carries the mode in its low 16 bits and the level above them. The byte
        // index divided by 3 is the pixel, which the target width splits into column and row.
        ASSERT_EQ(at, -1) << tg.name << " n " << n << " case " << k << " mode " << (d.modeWord & 0xFFFF) << " level "
                          << (d.modeWord >> 16) << " at " << (at / 3) % tg.w << "," << (at / 3) / tg.w;
      }
}
INSTANTIATE_TEST_SUITE_P(All, PolyShades, ::testing::Values(0, 1, 2));

// Clipping by rows gives the rows of the unclipped shape.
TEST(PolyClip, RowClipKeepsTheUnclippedRows) {
  InitTables();
  srand(3);
  const ref::Pic base = ref::MakePic(640, 480, 3, 1);
  for (int k = 0; k < 60; k++) {
    ref::PolyDraw d = RandomDraw(k % 2 ? 4 : 3, (ref::PolyShade)(k % 3), 100);
    ref::Pic a = base, b = base;
    ImageF ta = View(a), tb = View(b);
    Draw(&ta, d);
    // The full width leaves only the rows to clip. With top at most 200 and bottom at least 250,
    // at least 50 rows remain.
    ClipArea rows = {0, Rnd(0, 200), 640, Rnd(250, 480)};
    d.clip = &rows;
    Draw(&tb, d);
    for (int y = 0; y < 480; y++) {
      bool in = y >= rows.top && y < rows.bottom;
      // Rows outside the clip must equal the untouched picture.
      const ref::Pic& want = in ? a : base;
      ASSERT_EQ(memcmp(b.At(0, y), want.At(0, y), 640 * 3), 0) << k << " row " << y;
    }
  }
}

// A left-clipped per-corner span starts at l + (off * delta) / W and stays
// within 1 of the unclipped span.
TEST(PolyClip, LeftClippedShadedSpanStartsAtTheClippedColumnValue) {
  InitTables();
  for (int lx : {-10, -37, -300})
    for (int rx : {10, 11, 250}) {
      ref::Pic a = ref::MakePic(640, 480, 3, 1), b = a;
      ImageF ta = View(a), tb = View(b);
      // A quad whose rows 0..3 run from lx (red 0) to rx (red 200).
      ClipArea wide = {0, 0, 640, 4};
      PRM_DrawG4_F(&ta, lx, 0, 0, 0, 0, rx, 0, 200, 0, 0, lx, 3, 0, 0, 0, rx, 3, 200, 0, 0, &wide, 0);
      const int W = rx - lx;
      // For lx = -10 and rx = 10, column 0 lies 10 of 20 columns in, so red is 10 * 200 / 20 =
      // 100. For -37 and 11 it is 7400 / 48, cut to 154.
      EXPECT_EQ(a.At(0, 1)[2], 0 + (0 - lx) * 200 / W) << lx << " " << rx;
      // The same span unclipped: shifted right so that it fits.
      PRM_DrawG4_F(&tb, 0, 0, 0, 0, 0, W, 0, 200, 0, 0, 0, 3, 0, 0, 0, W, 3, 200, 0, 0, nullptr, 0);
      // Column x of the clipped picture matches column x - lx of the shifted one.
      for (int x = 0; x < rx && x - lx < 640; x++)
        EXPECT_LE(std::abs((int)a.At(x, 1)[2] - (int)b.At(x - lx, 1)[2]), 1) << lx << " " << rx << " x " << x;
    }
}

// Row y of this triangle covers 10 - y pixels, because the right edge is excluded: columns 0 to 9
// in row 0, 0 to 4 in row 5, and none in row 10, where both edges meet.
TEST(PolyExamples, FlatTriangleRows) {
  InitTables();
  ref::Pic p = ref::MakePic(640, 480, 3, 0);
  std::fill(p.px.begin(), p.px.end(), 0);
  ImageF t = View(p);
  EXPECT_EQ(PRM_DrawF3_F(&t, 0, 0, 10, 0, 0, 10, nullptr, 255, 255, 255, 0), 1);
  auto covered = [&](int y) {
    int n = 0;
    // Looking past column 10 lets a row that runs too far right raise the count.
    for (int x = 0; x < 20; x++) n += p.At(x, y)[0] == 255;
    return n;
  };
  EXPECT_EQ(covered(0), 10);
  EXPECT_EQ(covered(5), 5);
  EXPECT_EQ(covered(10), 0);
  EXPECT_EQ(p.At(9, 0)[0], 255);
  EXPECT_EQ(p.At(4, 5)[0], 255);
  EXPECT_EQ(p.At(5, 5)[0], 0);
}

TEST(PolyExamples, RectangleQuadCoversTenByFive) {
  InitTables();
  ref::Pic p = ref::MakePic(640, 480, 3, 0);
  std::fill(p.px.begin(), p.px.end(), 0);
  ImageF t = View(p);
  // The bottom corner row is drawn but the right corner column is not, so corners 0 to 10 by 0 to
  // 4 give 10 columns and 5 rows.
  PRM_DrawF4_F(&t, 0, 0, 10, 0, 0, 4, 10, 4, nullptr, 9, 9, 9, 0);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 14; x++) EXPECT_EQ(p.At(x, y)[1], (x < 10 && y < 5) ? 9 : 0) << x << "," << y;
}

TEST(PolyExamples, ShapesOutsideTheClipDrawNothing) {
  InitTables();
  ref::Pic p = ref::MakePic(640, 480, 3, 4);
  const ref::Pic before = p;
  ImageF t = View(p);
  ClipArea c = {100, 0, 300, 480};
  EXPECT_EQ(PRM_DrawF3_F(&t, 10, 10, 90, 20, 50, 200, &c, 1, 2, 3, 0), 1);
  // Column 300 is the clip's excluded right edge, so a triangle that starts there is outside. The
  // result is still 1: it does not tell whether pixels were written.
  EXPECT_EQ(PRM_DrawF3_F(&t, 300, 10, 390, 20, 350, 200, &c, 1, 2, 3, 0), 1);
  EXPECT_EQ(FirstDiff(p, before), -1);
}

TEST(PolyExamples, GradientRowsAndFlatFallBack) {
  InitTables();
  ref::Pic a = ref::MakePic(640, 480, 3, 0), b = a;
  ImageF ta = View(a), tb = View(b);
  // Both gradient rows are 40, which leaves no height to divide by. The shape is then drawn flat
  // in the first colour and the second is ignored.
  PRM_DrawY4_F(&ta, 5, 5, 100, 7, 3, 90, 120, 95, nullptr, 40, 10, 20, 30, 40, 200, 100, 0, 0);
  PRM_DrawF4_F(&tb, 5, 5, 100, 7, 3, 90, 120, 95, nullptr, 10, 20, 30, 0);
  EXPECT_EQ(FirstDiff(a, b), -1);
  // Rows 20 .. 120 ramp red 0 .. 200; above and below the ends hold.
  ref::Pic c = ref::MakePic(640, 480, 3, 0);
  ImageF tc = View(c);
  PRM_DrawY4_F(&tc, 0, 0, 50, 0, 0, 200, 50, 200, nullptr, 20, 0, 0, 0, 120, 200, 0, 0, 0);
  // Row 70 is 50 of 100 rows down the ramp: 50 * 200 / 100 = 100. Byte 2 of a pixel is red.
  EXPECT_EQ(c.At(10, 70)[2], 100);
  EXPECT_EQ(c.At(10, 10)[2], 0);
  EXPECT_EQ(c.At(10, 170)[2], 200);
}

TEST(PolyExamples, LevelRulesAndSub) {
  InitTables();
  ref::Pic p = ref::MakePic(64, 64, 3, 0);
  // Red starts at 5 so that subtracting 10 below has to stop at 0, while green and blue stay well
  // above it.
  for (size_t i = 0; i < p.px.size(); i += 3) p.px[i] = 250, p.px[i + 1] = 200, p.px[i + 2] = 5;
  const ref::Pic before = p;
  ImageF t = View(p);
  // Mode 10 at level 0 changes nothing.
  PRM_DrawF3_F(&t, 0, 0, 30, 0, 0, 30, nullptr, 1, 1, 1, DRW_ModeWord(10, 0));
  EXPECT_EQ(FirstDiff(p, before), -1);
  // Mode 3 subtracts in full although the level is 0. Each draw works on what the last one left,
  // so red at (2, 2) goes 5, 0, 7, 1.
  PRM_DrawF3_F(&t, 0, 0, 30, 0, 0, 30, nullptr, 10, 10, 10, DRW_ModeWord(3, 0));
  EXPECT_EQ(p.At(2, 2)[2], 0);
  EXPECT_EQ(p.At(2, 2)[1], 190);
  EXPECT_EQ(p.At(2, 2)[0], 240);
  PRM_DrawF3_F(&t, 0, 0, 30, 0, 0, 30, nullptr, 7, 8, 9, DRW_ModeWord(12, 256));
  EXPECT_EQ(p.At(2, 2)[2], 7);
  // Level 77 has no effect in mode 2: the drawn colour replaces the pixel.
  PRM_DrawF3_F(&t, 0, 0, 30, 0, 0, 30, nullptr, 1, 2, 3, DRW_ModeWord(2, 77));
  EXPECT_EQ(p.At(2, 2)[2], 1);
}

TEST(PolyExamples, ShadedSpanSteps) {
  InitTables();
  ref::Pic p = ref::MakePic(640, 4, 3, 0);
  ImageF t = View(p);
  // The fourth value is red. The span covers columns 0 to 3 and steps by 255 / 4 = 63.75, cut to
  // 0, 63, 127, 191; the end value belongs to the excluded column 4.
  SpanG l = {0, 0, 0, 0, 0}, r = {4, 0, 0, 255, 0};
  ClipArea c = {0, 0, 640, 4};
  PRM_SpanG_F_Row(p.px.data(), &l, &r, &c, 0);
  EXPECT_EQ(p.At(0, 0)[2], 0);
  EXPECT_EQ(p.At(1, 0)[2], 63);
  EXPECT_EQ(p.At(2, 0)[2], 127);
  EXPECT_EQ(p.At(3, 0)[2], 191);
  SpanG l2 = {-10, 0, 0, 0, 0}, r2 = {10, 0, 0, 200, 0};
  // The pointer is the start of the row, not of the span. Columns -10 to -1 are skipped, and
  // column 0 takes 10 * 200 / 20 = 100.
  PRM_SpanG_F_Row(p.At(0, 1), &l2, &r2, &c, 0);
  EXPECT_EQ(p.At(0, 1)[2], 100);
  (void)t;
}

TEST(PolyExamples, MissingTargetLogs) {
  InitTables();
  ImageF none{nullptr, 0, 0};
  // A target without pixels returns 0 and leaves a log line that names the function.
  EXPECT_EQ(PRM_DrawG4_F(&none, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, nullptr, 0), 0);
  bool found = false;
  for (const std::string& l : FakeLogLines()) found |= l.find("PRM_DrawG4_F") != std::string::npos;
  EXPECT_TRUE(found);
}

// Corners anywhere in the 32-bit range: no fault, and the clip decides.
TEST(PolyExamples, ExtremeCornersStayInTheClip) {
  InitTables();
  ref::Pic p = ref::MakePic(200, 100, 3, 0);
  ImageF t = View(p);
  // Differences such as INT_MAX - INT_MIN do not fit in 32 bits, so these corners test the width
  // of the edge arithmetic.
  const int v[] = {INT_MIN, -100000, -1, 0, 150, 99999, INT_MAX};
  ClipArea c = {10, 10, 190, 90};
  for (int a : v)
    for (int b : v)
      for (int k : v) {
        // A fresh copy for each combination ties a stray pixel to the two draws that made it.
        ref::Pic q = p;
        ImageF tq = View(q);
        PRM_DrawG4_F(&tq, a, b, 0, 0, 0, k, a, 255, 255, 255, b, k, 9, 9, 9, k, k, 200, 0, 100, &c, DRW_ModeWord(10, 128));
        PRM_DrawF3_F(&tq, a, b, k, a, b, k, &c, 255, 0, 0, 0);
        // Only pixels outside the clip are compared; the colours inside it are left open.
        for (int y = 0; y < 100; y++)
          for (int x = 0; x < 200; x++)
            if (x < 10 || x >= 190 || y < 10 || y >= 90) {
              ASSERT_EQ(memcmp(q.At(x, y), p.At(x, y), 3), 0);
            }
      }
  (void)t;
}

}  // namespace
