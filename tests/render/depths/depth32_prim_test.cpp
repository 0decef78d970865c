// The primitives onto 32-bit targets against the reference model: every
// shape in every mode and level under clips; the worked examples of the
// shapes, lines and shadow; the changes (clip top, large shadows, the
// vector-instruction flag).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/prm_t.h"
#include "game/shell/sys_main.h"
#include "tests/render/depths/depth32_support.h"
#include "tests/support/ref_blend.h"
#include "tests/support/ref_ft_draw.h"
#include "tests/support/ref_poly.h"

namespace {

enum Shape { kF3, kF4, kY3, kY4, kG3, kG4, kFLine, kGLine, kShadow, kShapes };
const char* const kShapeNames[] = {"F3", "F4", "Y3", "Y4", "G3", "G4", "FLine", "GLine", "Shadow"};

// One primitive: corners with colours, the gradient rows and colours, the
// clip and the mode word.
struct Prim {
  Shape shape;
  ref::PolyCorner p[4];
  int ya = 0, yb = 0, r2 = 0, g2 = 0, b2 = 0;
  int diameter = 0;
  const ClipArea* clip = nullptr;
  uint32_t modeWord = 0;
};

int Draw(ref::Pic& dst, const Prim& q) {
  ImageT t = d32::View(dst);
  const auto& p = q.p;
  switch (q.shape) {
    case kF3: return PRM_DrawF3_T(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, q.clip, p[0].r, p[0].g, p[0].b, q.modeWord);
    case kF4:
      return PRM_DrawF4_T(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, q.clip, p[0].r, p[0].g,
                          p[0].b, q.modeWord);
    case kY3:
      return PRM_DrawY3_T(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, q.clip, q.ya, p[0].r, p[0].g, p[0].b,
                          q.yb, q.r2, q.g2, q.b2, q.modeWord);
    case kY4:
      return PRM_DrawY4_T(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, q.clip, q.ya, p[0].r,
                          p[0].g, p[0].b, q.yb, q.r2, q.g2, q.b2, q.modeWord);
    case kG3:
      return PRM_DrawG3_T(&t, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g, p[1].b, p[2].x,
                          p[2].y, p[2].r, p[2].g, p[2].b, q.clip, q.modeWord);
    case kG4:
      return PRM_DrawG4_T(&t, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g, p[1].b, p[2].x,
                          p[2].y, p[2].r, p[2].g, p[2].b, p[3].x, p[3].y, p[3].r, p[3].g, p[3].b, q.clip, q.modeWord);
    case kFLine: return PRM_DrawFLine_T(&t, p[0].x, p[0].y, p[1].x, p[1].y, q.clip, p[0].r, p[0].g, p[0].b, q.modeWord);
    case kGLine:
      return PRM_DrawGLine_T(&t, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g, p[1].b, q.clip,
                             q.modeWord);
    default: return PRM_DrawShadow_T(&t, p[0].x, p[0].y, q.diameter, q.clip);
  }
}

int Model(ref::Pic& dst, const Prim& q) {
  const auto& p = q.p;
  switch (q.shape) {
    case kFLine: return ref::FLineF(dst, p[0].x, p[0].y, p[1].x, p[1].y, q.clip, p[0].r, p[0].g, p[0].b, q.modeWord);
    case kGLine:
      return ref::GLineF(dst, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g, p[1].b, q.clip,
                         q.modeWord);
    case kShadow: return ref::ShadowF(dst, p[0].x, p[0].y, q.diameter, q.clip);
    default: break;
  }
  ref::PolyDraw d;
  d.n = (q.shape == kF4 || q.shape == kY4 || q.shape == kG4) ? 4 : 3;
  for (int i = 0; i < 4; i++) d.p[i] = p[i];
  d.shade = (q.shape == kG3 || q.shape == kG4) ? ref::kPolyCorner : (q.shape == kY3 || q.shape == kY4) ? ref::kPolyGradient : ref::kPolyFlat;
  d.r = p[0].r, d.g = p[0].g, d.b = p[0].b;
  d.ya = q.ya, d.yb = q.yb, d.r2 = q.r2, d.g2 = q.g2, d.b2 = q.b2;
  d.clip = q.clip;
  d.modeWord = q.modeWord;
  return ref::DrawPoly(dst, d);
}

std::string Name(const Prim& q) {
  std::string s = std::string(kShapeNames[q.shape]) + " mode " + std::to_string(q.modeWord & 0xFFFF) + " level " +
                  std::to_string(q.modeWord >> 16) + " corners";
  for (const auto& c : q.p) s += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
  if (q.clip) s += " clip " + std::to_string(q.clip->left) + "," + std::to_string(q.clip->top) + "," +
                   std::to_string(q.clip->right) + "," + std::to_string(q.clip->bottom);
  return s;
}

// Corners of each shape in the 100 x 80 target, partly outside it.
Prim Fixture(Shape s) {
  Prim q;
  q.shape = s;
  q.p[0] = {-6, 4, 250, 30, 90};
  q.p[1] = {83, -3, 20, 200, 140};
  q.p[2] = {11, 70, 128, 255, 0};
  q.p[3] = {104, 86, 0, 60, 220};
  if (s == kFLine || s == kGLine) q.p[1] = {95, 61, 20, 200, 140};
  q.ya = 10, q.yb = 60, q.r2 = 10, q.g2 = 240, q.b2 = 100;
  q.diameter = 90;
  if (s == kShadow) q.p[0] = {4, -5, 0, 0, 0};
  return q;
}

// Every shape in modes 0 to 12 at each level under each clip: every byte
// equals the model's.
TEST(Depth32Prim, EveryShapeModeAndLevelMatchesTheModel) {
  d32::InitTables();
  const ClipArea clips[] = {{0, 0, 640, 480}, {7, 9, 71, 55}, {20, 30, 21, 31}, {-5, -5, 50, 500}};
  const unsigned levels[] = {0, 1, 128, 255, 256, 300};
  for (int s = 0; s < kShapes; s++)
    for (unsigned mode = 0; mode <= 12; mode++)
      for (unsigned level : levels)
        for (int c = 0; c < 5; c++) {
          Prim q = Fixture((Shape)s);
          q.modeWord = DRW_ModeWord(mode, level);
          q.clip = c == 4 ? nullptr : &clips[c];
          ref::Pic got = d32::Target(100, 80, s * 31 + mode), want = got;
          const int r = Draw(got, q), wr = Model(want, q);
          ASSERT_EQ(r, wr) << Name(q);
          ASSERT_EQ(d32::Diff(got, want), "") << Name(q);
          if (s == kShadow) break;  // the shadow has no mode
        }
}

// Seeded random shapes, modes and clips; each failure one line.
TEST(Depth32Prim, RandomShapesMatchTheModel) {
  d32::InitTables();
  std::mt19937 rng(112);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int failures = 0;
  for (int i = 0; i < 4000 && failures < 10; i++) {
    Prim q;
    q.shape = (Shape)in(0, kShapes - 1);
    for (auto& c : q.p) c = {in(-40, 140), in(-40, 120), in(-20, 275), in(0, 255), in(0, 255)};
    q.ya = in(-20, 100), q.yb = in(-20, 100), q.r2 = in(0, 255), q.g2 = in(0, 255), q.b2 = in(0, 255);
    q.diameter = in(-5, 200);
    const ClipArea clip{in(-10, 60), in(-10, 60), in(30, 130), in(30, 110)};
    q.clip = in(0, 3) ? &clip : nullptr;
    q.modeWord = DRW_ModeWord((unsigned)in(0, 13), (unsigned)in(0, 3) ? in(0, 256) : in(250, 400));
    ref::Pic got = d32::Target(120, 100, i), want = got;
    const int r = Draw(got, q), wr = Model(want, q);
    const std::string diff = d32::Diff(got, want);
    if (r != wr || !diff.empty()) {
      failures++;
      ADD_FAILURE() << "case " << i << ": " << Name(q) << ": " << diff;
    }
  }
}

int Filled(const ref::Pic& got, const ref::Pic& before, int y) {
  int n = 0;
  for (int x = 0; x < got.w; x++) n += memcmp(got.At(x, y), before.At(x, y), 4) != 0;
  return n;
}

// The triangle (0, 0), (10, 0), (0, 10) fills rows 0..10, each from its
// leftmost recorded column to just before its rightmost: 10 - y pixels.
TEST(Depth32Prim, TriangleFillsUpToItsRightEdge) {
  d32::InitTables();
  ref::Pic got = d32::Target(20, 20, 1), before = got;
  ImageT t = d32::View(got);
  ASSERT_EQ(PRM_DrawF3_T(&t, 0, 0, 10, 0, 0, 10, nullptr, 1, 2, 3, 0), 1);
  for (int y = 0; y <= 11; y++) EXPECT_EQ(Filled(got, before, y), y <= 10 ? 10 - y : 0) << "row " << y;
  const uint8_t word[4] = {3, 2, 1, 0};
  EXPECT_EQ(memcmp(got.At(0, 0), word, 4), 0);
}

// Mode 12 draws nothing at levels 0 and 128 (result 1) and fills at 256.
TEST(Depth32Prim, DitherModeDrawsOnlyAtFullLevel) {
  d32::InitTables();
  for (unsigned level : {0u, 128u, 256u}) {
    ref::Pic got = d32::Target(20, 20, 2), before = got;
    ImageT t = d32::View(got);
    EXPECT_EQ(PRM_DrawF4_T(&t, 2, 2, 12, 2, 2, 12, 12, 12, nullptr, 9, 9, 9, DRW_ModeWord(12, level)), 1);
    EXPECT_EQ(Filled(got, before, 5), level == 256 ? 10 : 0) << level;
  }
}

// Y3 with ya = yb draws exactly as F3 with the first colour; a gradient
// row's colour does not depend on where the clip starts.
TEST(Depth32Prim, GradientEndsAndClipTop) {
  d32::InitTables();
  ref::Pic a = d32::Target(60, 60, 3), b = a;
  ImageT ta = d32::View(a), tb = d32::View(b);
  PRM_DrawY3_T(&ta, 5, 2, 50, 10, 20, 55, nullptr, 30, 200, 10, 50, 30, 0, 90, 255, DRW_ModeWord(1, 0));
  PRM_DrawF3_T(&tb, 5, 2, 50, 10, 20, 55, nullptr, 200, 10, 50, DRW_ModeWord(1, 0));
  EXPECT_EQ(d32::Diff(a, b), "");
  ref::Pic c = d32::Target(60, 60, 4), d = c;
  ImageT tc = d32::View(c), td = d32::View(d);
  const ClipArea below{0, 25, 640, 480};
  PRM_DrawY3_T(&tc, 5, 2, 50, 10, 20, 55, nullptr, 0, 200, 10, 50, 59, 0, 90, 255, 0);
  PRM_DrawY3_T(&td, 5, 2, 50, 10, 20, 55, &below, 0, 200, 10, 50, 59, 0, 90, 255, 0);
  for (int y = 25; y < 60; y++)
    for (int x = 0; x < 60; x++) ASSERT_EQ(memcmp(c.At(x, y), d.At(x, y), 4), 0) << x << "," << y;
}

// A Gouraud span 255 columns wide from 0 to 255 steps one level per pixel,
// whether or not the vector-instruction flag is set, in Fill and Alpha.
TEST(Depth32Prim, GouraudSpanStepsOneLevelPerPixelWithTheFlagSetOrClear) {
  d32::InitTables();
  for (unsigned mode : {0u, 10u}) {
    ref::Pic results[2];
    for (int mmx = 0; mmx < 2; mmx++) {
      g_MmxAvailable = mmx;
      results[mmx] = d32::Target(300, 4, 5);
      ImageT t = d32::View(results[mmx]);
      PRM_DrawG4_T(&t, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0, 3, 0, 0, 0, 255, 3, 255, 255, 255, nullptr,
                   DRW_ModeWord(mode, 100));
    }
    EXPECT_EQ(d32::Diff(results[0], results[1]), "") << mode;
    if (mode == 0)
      for (int x = 0; x < 255; x++) ASSERT_EQ(results[0].At(x, 1)[2], x);
  }
}

// The line (0, 0)-(9, 3) plots 10 pixels, one per column; a Gouraud line
// whose colour difference equals its pixel count steps one level a pixel.
TEST(Depth32Prim, LineExamples) {
  d32::InitTables();
  ref::Pic got = d32::Target(20, 10, 6), before = got;
  ImageT t = d32::View(got);
  PRM_DrawFLine_T(&t, 0, 0, 9, 3, nullptr, 255, 255, 255, 0);
  int n = 0;
  for (int x = 0; x < 20; x++) {
    int inColumn = 0;
    for (int y = 0; y < 10; y++) inColumn += memcmp(got.At(x, y), before.At(x, y), 4) != 0;
    EXPECT_EQ(inColumn, x < 10 ? 1 : 0) << x;
    n += inColumn;
  }
  EXPECT_EQ(n, 10);
  ref::Pic g = d32::Target(20, 3, 7);
  ImageT tg = d32::View(g);
  PRM_DrawGLine_T(&tg, 0, 1, 0, 100, 50, 9, 1, 10, 90, 60, nullptr, 0);
  for (int x = 0; x < 10; x++) {
    EXPECT_EQ(g.At(x, 1)[2], x) << x;
    EXPECT_EQ(g.At(x, 1)[1], 100 - x) << x;
    EXPECT_EQ(g.At(x, 1)[3], 0) << x;
  }
}

// The shadow of 60 covers 20 rows; row 0 has half width 0, the widest row
// half width 30; one above the clip's top draws only its rows inside it;
// one of 600 draws its computed half widths.
TEST(Depth32Prim, ShadowExamples) {
  d32::InitTables();
  ref::Pic got = d32::Target(100, 40, 8), before = got;
  ImageT t = d32::View(got);
  ASSERT_EQ(PRM_DrawShadow_T(&t, 10, 5, 60, nullptr), 1);
  int widest = 0;
  for (int y = 0; y < 40; y++) {
    const int n = Filled(got, before, y);
    if (y < 5 || y >= 25) EXPECT_EQ(n, 0) << y;
    widest = std::max(widest, n);
  }
  EXPECT_EQ(Filled(got, before, 5), 0);
  EXPECT_EQ(widest, 60);
  const uint8_t* p = got.At(40, 15);
  const uint8_t* q = before.At(40, 15);
  for (int k = 0; k < 3; k++) EXPECT_EQ(p[k], q[k] / 2);
  EXPECT_EQ(p[3], 0);
  const ClipArea below{0, 12, 640, 480};
  ref::Pic a = d32::Target(100, 40, 9), m = a;
  ImageT ta = d32::View(a);
  PRM_DrawShadow_T(&ta, 10, 5, 60, &below);
  ref::ShadowF(m, 10, 5, 60, &below);
  EXPECT_EQ(d32::Diff(a, m), "");
  for (int y = 0; y < 12; y++) EXPECT_EQ(memcmp(a.At(0, y), d32::Target(100, 40, 9).At(0, y), 400), 0);
  ref::Pic big = d32::Target(640, 210, 10), bm = big;
  ImageT tbig = d32::View(big);
  PRM_DrawShadow_T(&tbig, 20, 5, 600, nullptr);
  ref::ShadowF(bm, 20, 5, 600, nullptr);
  EXPECT_EQ(d32::Diff(big, bm), "");
  EXPECT_EQ(Filled(big, d32::Target(640, 210, 10), 105), 600);
}

// Under a clip whose top is 100 a shape shows every row inside the clip,
// equal to the unclipped shape's rows.
TEST(Depth32Prim, ShapeUnderAClipWithTopAt100ShowsEveryRow) {
  d32::InitTables();
  const ClipArea clip{0, 100, 640, 480};
  for (int s : {kF3, kG4, kY4}) {
    Prim q = Fixture((Shape)s);
    q.p[0] = {10, 60, 200, 0, 30};
    q.p[1] = {150, 70, 0, 100, 255};
    q.p[2] = {20, 180, 90, 90, 90};
    q.p[3] = {140, 170, 255, 255, 0};
    q.ya = 60, q.yb = 180;
    ref::Pic whole = d32::Target(200, 200, 11), cut = whole, model = whole;
    Draw(whole, q);
    q.clip = &clip;
    Draw(cut, q);
    Model(model, q);
    EXPECT_EQ(d32::Diff(cut, model), "") << kShapeNames[s];
    for (int y = 100; y < 200; y++)
      for (int x = 0; x < 200; x++) ASSERT_EQ(memcmp(whole.At(x, y), cut.At(x, y), 4), 0) << kShapeNames[s] << " " << x << "," << y;
    EXPECT_GT(Filled(cut, d32::Target(200, 200, 11), 100), 0) << kShapeNames[s];
  }
}

// A target without pixels: 0 after the message; the shadow 0 without one.
TEST(Depth32Prim, MissingTarget) {
  d32::InitTables();
  ImageT none{nullptr, 0, 0};
  for (int s = 0; s < kShapes; s++) {
    Prim q = Fixture((Shape)s);
    ImageT* t = &none;
    ref::LogCapture log;
    int r;
    switch (s) {
      case kF3: r = PRM_DrawF3_T(t, 0, 0, 5, 0, 0, 5, nullptr, 1, 1, 1, 0); break;
      case kF4: r = PRM_DrawF4_T(t, 0, 0, 5, 0, 0, 5, 5, 5, nullptr, 1, 1, 1, 0); break;
      case kY3: r = PRM_DrawY3_T(t, 0, 0, 5, 0, 0, 5, nullptr, 0, 1, 1, 1, 5, 2, 2, 2, 0); break;
      case kY4: r = PRM_DrawY4_T(t, 0, 0, 5, 0, 0, 5, 5, 5, nullptr, 0, 1, 1, 1, 5, 2, 2, 2, 0); break;
      case kG3: r = PRM_DrawG3_T(t, 0, 0, 1, 1, 1, 5, 0, 2, 2, 2, 0, 5, 3, 3, 3, nullptr, 0); break;
      case kG4: r = PRM_DrawG4_T(t, 0, 0, 1, 1, 1, 5, 0, 2, 2, 2, 0, 5, 3, 3, 3, 5, 5, 4, 4, 4, nullptr, 0); break;
      case kFLine: r = PRM_DrawFLine_T(t, 0, 0, 5, 5, nullptr, 1, 1, 1, 0); break;
      case kGLine: r = PRM_DrawGLine_T(t, 0, 0, 1, 1, 1, 5, 5, 2, 2, 2, nullptr, 0); break;
      default: r = PRM_DrawShadow_T(t, 0, 0, 30, nullptr); break;
    }
    EXPECT_EQ(r, 0) << kShapeNames[s];
    EXPECT_EQ(log.Text(), s == kShadow ? "" : "描画領域がありません\n") << kShapeNames[s];
  }
}

}  // namespace
