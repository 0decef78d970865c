// The quad family of 32-bit pictures onto 32-bit targets against the
// reference model: shapes at 0, 30 and 90 degrees and folded, partly off
// the target, falling texture coordinates, modes 0 to 12, levels, tones and
// keys; the worked examples; a target smaller than 640 x 480.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "game/render/depths/drw_depths.h"
#include "tests/render/depths/depth32_support.h"
#include "tests/support/ref_ft.h"
#include "tests/support/ref_ft_draw.h"
#include "tests/support/ref_quad.h"

namespace {

const uint32_t kKeyColour = 0x123456;

int Draw(ref::Pic& dst, ref::Pic& src, const ref::QuadDraw& q, const ClipArea* clip = nullptr) {
  ImageT d = d32::View(dst), s = d32::View(src);
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_T, &d, q.px[0], q.py[0], 0, 0, IMG_FMT_T, &s, q.tu[0], q.tv[0], 0, 0, 0, nullptr, 0, 0, 0,
               0, q.toneR, q.toneG, q.toneB, q.key, clip, DRW_ModeWord(q.mode, q.level), 0, 0);
  DRW_SetParamQuad(&c, q.px[0], q.py[0], q.px[1], q.py[1], q.px[2], q.py[2], q.px[3], q.py[3], q.tu[0], q.tv[0],
                   q.tu[1], q.tv[1], q.tu[2], q.tv[2], q.tu[3], q.tv[3]);
  return DRW_DrawPOLY4_TT(c);
}

ref::QuadDraw Quad(const int (*p)[2], const int (*t)[2]) {
  ref::QuadDraw q;
  for (int i = 0; i < 4; i++) q.px[i] = p[i][0], q.py[i] = p[i][1], q.tu[i] = t[i][0], q.tv[i] = t[i][1];
  return q;
}

// A 40 x 30 picture rotated by `deg` about (cx, cy) and scaled by 1.5.
ref::QuadDraw Rotated(double deg, int cx, int cy) {
  const double a = deg * 3.14159265358979 / 180, c = std::cos(a) * 1.5, s = std::sin(a) * 1.5;
  const double corner[4][2] = {{-20, -15}, {20, -15}, {-20, 15}, {20, 15}};
  int p[4][2];
  for (int i = 0; i < 4; i++)
    p[i][0] = cx + (int)std::lround(corner[i][0] * c - corner[i][1] * s),
    p[i][1] = cy + (int)std::lround(corner[i][0] * s + corner[i][1] * c);
  const int t[4][2] = {{0, 0}, {39, 0}, {0, 29}, {39, 29}};
  return Quad(p, t);
}

std::string Name(const ref::QuadDraw& q, const char* shape) {
  return std::string(shape) + " mode " + std::to_string(q.mode) + " level " + std::to_string(q.level) + " key " +
         std::to_string(q.key) + " tone " + std::to_string(q.toneR) + "," + std::to_string(q.toneG) + "," +
         std::to_string(q.toneB);
}

// Each shape in modes 0 to 12, levels, tones and keys: every byte of the
// target equals the model's.
TEST(Depth32Quad, ShapesModesLevelsTonesAndKeysMatchTheModel) {
  d32::InitTables();
  ref::Pic src = ref::MakePicT(40, 30, 4, kKeyColour);
  const uint32_t whole = 0xFF000000u | kKeyColour;
  struct Shape {
    const char* name;
    ref::QuadDraw q;
  };
  const int foldP[4][2] = {{10, 10}, {70, 60}, {70, 10}, {10, 60}};
  const int offP[4][2] = {{-30, -20}, {50, -10}, {-25, 70}, {60, 85}};
  const int fallP[4][2] = {{5, 5}, {75, 8}, {8, 60}, {78, 62}};
  const int tex[4][2] = {{0, 0}, {39, 0}, {0, 29}, {39, 29}};
  const int texFall[4][2] = {{39, 29}, {0, 29}, {39, 0}, {0, 0}};
  const Shape shapes[] = {{"0 degrees", Rotated(0, 40, 35)},
                          {"30 degrees", Rotated(30, 40, 35)},
                          {"90 degrees", Rotated(90, 40, 35)},
                          {"folded", Quad(foldP, tex)},
                          {"partly off the target", Quad(offP, tex)},
                          {"falling texture coordinates", Quad(fallP, texFall)}};
  const int tones[3][3] = {{128, 128, 128}, {200, 100, 60}, {0, 0, 0}};
  for (const Shape& sh : shapes)
    for (unsigned mode = 0; mode <= 12; mode++)
      for (unsigned level : {0u, 1u, 128u, 255u, 256u, 300u})
        for (const auto& t : tones)
          for (int32_t key : {-1, -2, (int32_t)whole, (int32_t)kKeyColour}) {
            ref::QuadDraw q = sh.q;
            q.mode = mode, q.level = level, q.key = key, q.toneR = t[0], q.toneG = t[1], q.toneB = t[2];
            ref::Pic got = d32::Target(80, 70, mode * 7 + level), want = got;
            ASSERT_EQ(Draw(got, src, q), ref::DrawQuadTT(want, src, q)) << Name(q, sh.name);
            ASSERT_EQ(d32::Diff(got, want), "") << Name(q, sh.name);
          }
}

// Seeded random quads; each failure one line.
TEST(Depth32Quad, RandomQuadsMatchTheModel) {
  d32::InitTables();
  std::mt19937 rng(113);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ref::Pic src = ref::MakePicT(33, 21, 9, kKeyColour);
  int failures = 0;
  for (int i = 0; i < 3000 && failures < 10; i++) {
    ref::QuadDraw q;
    for (int k = 0; k < 4; k++) q.px[k] = in(-60, 160), q.py[k] = in(-60, 140), q.tu[k] = in(-5, 40), q.tv[k] = in(-5, 26);
    q.mode = (unsigned)in(0, 14), q.level = (unsigned)in(0, 3) ? in(0, 256) : in(250, 400);
    const int32_t keys[] = {-1, -2, (int32_t)(0xFF000000u | kKeyColour), (int32_t)kKeyColour};
    q.key = keys[in(0, 3)];
    if (in(0, 1)) q.toneR = in(0, 255), q.toneG = in(0, 255), q.toneB = in(0, 255);
    ref::Pic got = d32::Target(100, 90, i), want = got;
    const int r = Draw(got, src, q), wr = ref::DrawQuadTT(want, src, q);
    const std::string diff = d32::Diff(got, want);
    if (r != wr || !diff.empty()) {
      failures++;
      std::string corners;
      for (int k = 0; k < 4; k++)
        corners += " (" + std::to_string(q.px[k]) + "," + std::to_string(q.py[k]) + ";" + std::to_string(q.tu[k]) +
                   "," + std::to_string(q.tv[k]) + ")";
      ADD_FAILURE() << "case " << i << ": " << Name(q, "") << corners << ": " << diff;
    }
  }
}

int Changed(const ref::Pic& a, const ref::Pic& b, int y, int* first, int* last) {
  int n = 0;
  *first = -1, *last = -1;
  for (int x = 0; x < a.w; x++)
    if (memcmp(a.At(x, y), b.At(x, y), 4) != 0) {
      if (*first < 0) *first = x;
      *last = x;
      n++;
    }
  return n;
}

// The quad (10, 10)-(20, 20) fills each row the walk records from its left
// x up to, not including, its right x (the walk records the right edge one
// column beyond its corner); an opaque copy shows its texels.
TEST(Depth32Quad, AxisAlignedQuadFillsItsRows) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(11, 11, 3);
  const int p[4][2] = {{10, 10}, {20, 10}, {10, 20}, {20, 20}};
  const int t[4][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
  ref::QuadDraw q = Quad(p, t);
  ref::Pic got = d32::Target(40, 40, 1), before = got, want = got;
  ASSERT_EQ(Draw(got, src, q), 1);
  ref::DrawQuadTT(want, src, q);
  EXPECT_EQ(d32::Diff(got, want), "");
  int first, last;
  EXPECT_EQ(Changed(got, before, 10, &first, &last), 11);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 20);
  EXPECT_EQ(memcmp(got.At(10, 10), src.At(0, 0), 4), 0);
  EXPECT_EQ(Changed(got, before, 9, &first, &last), 0);
}

// A quad whose left part lies off the target is cut at column 0, its
// texture stepping from the clipped start: with the left x at -10, the right
// entry at 31 and u from 0 to 40, column 0 reads u = 40 * 10 / 41 = 9. A row
// with R = L draws nothing; with a falling u and no cut the first pixel
// reads u = uL - 1.
TEST(Depth32Quad, CutAtColumnZeroEmptyRowsAndFallingTexture) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(40, 10, 5);
  const int p[4][2] = {{-10, 0}, {30, 0}, {-10, 5}, {30, 5}};
  const int t[4][2] = {{0, 0}, {39, 0}, {0, 5}, {39, 5}};
  ref::Pic cut = d32::Target(30, 8, 2), model = cut;
  Draw(cut, src, Quad(p, t));
  ref::DrawQuadTT(model, src, Quad(p, t));
  EXPECT_EQ(d32::Diff(cut, model), "");
  EXPECT_EQ(memcmp(cut.At(0, 0), src.At(9, 0), 4), 0);
  EXPECT_EQ(memcmp(cut.At(1, 0), src.At(9, 0), 4), 0);
  EXPECT_EQ(memcmp(cut.At(2, 0), src.At(10, 0), 4), 0);
  const int p2[4][2] = {{0, 0}, {40, 0}, {0, 5}, {40, 5}};
  // R = L: a quad of zero width.
  const int thin[4][2] = {{5, 0}, {5, 0}, {5, 6}, {5, 6}};
  ref::Pic a = d32::Target(20, 8, 3), a0 = a;
  Draw(a, src, Quad(thin, t));
  int first, last, drawn = 0;
  for (int y = 0; y < 8; y++) drawn += Changed(a, a0, y, &first, &last) > 1;
  EXPECT_EQ(drawn, 0);
  // Falling u: the first pixel of row 0 reads column 39 - 1.
  const int fall[4][2] = {{39, 0}, {0, 0}, {39, 5}, {0, 5}};
  ref::Pic b = d32::Target(50, 8, 4);
  Draw(b, src, Quad(p2, fall));
  EXPECT_EQ(memcmp(b.At(0, 0), src.At(38, 0), 4), 0);
  const int rise[4][2] = {{2, 0}, {39, 0}, {2, 5}, {39, 5}};
  ref::Pic c = d32::Target(50, 8, 4);
  Draw(c, src, Quad(p2, rise));
  EXPECT_EQ(memcmp(c.At(0, 0), src.At(2, 0), 4), 0);
}

// Levels 0 and 256 of Alpha and Dither: nothing (result 1), and a copy.
TEST(Depth32Quad, LevelEnds) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(16, 16, 6);
  ref::QuadDraw q = Rotated(30, 20, 20);
  for (unsigned mode : {10u, 12u}) {
    ref::Pic none = d32::Target(40, 40, 5), before = none, full = none, copy = none;
    q.mode = mode, q.level = 0;
    EXPECT_EQ(Draw(none, src, q), 1);
    EXPECT_EQ(none.px, before.px);
    q.level = 256;
    Draw(full, src, q);
    q.mode = 0, q.level = 0;
    Draw(copy, src, q);
    EXPECT_EQ(d32::Diff(full, copy), "") << mode;
  }
}

// Two quads side by side continue one dither pattern: together they draw
// what one quad over both does.
TEST(Depth32Quad, DitherContinuesAcrossTwoQuads) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(2, 2, 7);
  for (int i = 0; i < 4; i++) std::memcpy(src.At(i % 2, i / 2), src.At(0, 0), 4);  // one colour
  const int t[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const int left[4][2] = {{0, 0}, {13, 0}, {0, 12}, {13, 12}}, right[4][2] = {{13, 0}, {30, 0}, {13, 12}, {30, 12}};
  const int both[4][2] = {{0, 0}, {30, 0}, {0, 12}, {30, 12}};
  ref::Pic two = d32::Target(40, 20, 8), one = two;
  for (auto p : {left, right}) {
    ref::QuadDraw q = Quad(p, t);
    q.mode = 12, q.level = 100;
    Draw(two, src, q);
  }
  ref::QuadDraw q = Quad(both, t);
  q.mode = 12, q.level = 100;
  Draw(one, src, q);
  EXPECT_EQ(d32::Diff(two, one), "");
}

// A sprite clip narrower than the target does not limit a quad.
TEST(Depth32Quad, SpriteClipDoesNotLimitAQuad) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(16, 16, 9);
  const ClipArea narrow{10, 10, 12, 12};
  ref::Pic a = d32::Target(50, 50, 6), b = a;
  Draw(a, src, Rotated(30, 25, 25), &narrow);
  Draw(b, src, Rotated(30, 25, 25));
  EXPECT_EQ(d32::Diff(a, b), "");
}

// On a 320 x 200 target the quad is cut to its rows and columns and reads
// no texel outside the source: the model's bytes, nothing beyond.
TEST(Depth32Quad, SmallTargetCutsTheQuad) {
  d32::InitTables();
  ref::Pic src = ref::MakePicT(40, 30, 10, kKeyColour);
  const int p[4][2] = {{-100, -80}, {500, -50}, {-60, 400}, {620, 470}};
  const int t[4][2] = {{-9, -9}, {80, 0}, {0, 90}, {39, 29}};
  for (unsigned mode : {0u, 1u, 10u, 12u}) {
    ref::QuadDraw q = Quad(p, t);
    q.mode = mode, q.level = 100;
    ref::Pic got = d32::Target(320, 200, 7), want = got;
    ASSERT_EQ(Draw(got, src, q), 1);
    ref::DrawQuadTT(want, src, q);
    EXPECT_EQ(d32::Diff(got, want), "") << mode;
  }
}

// Missing pictures: 0 after the family's message.
TEST(Depth32Quad, MissingPictures) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(4, 4, 1), dst = d32::Target(8, 8, 1);
  ref::QuadDraw q = Rotated(0, 4, 4);
  ImageT d = d32::View(dst), s = d32::View(src), none{nullptr, 0, 0};
  for (int which = 0; which < 2; which++) {
    DrawContext c;
    DRW_SetParam(&c, IMG_FMT_T, which ? &d : &none, 0, 0, 0, 0, IMG_FMT_T, which ? &none : &s, 0, 0, 0, 0, 0,
                 nullptr, 0, 0, 0, 0, 128, 128, 128, -1, nullptr, 0, 0, 0);
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawPOLY4_TT(c), 0);
    EXPECT_EQ(log.Text(), which ? "画像領域がありません[DRW_DrawPOLY4_TT]\n" : "描画領域がありません[DRW_DrawPOLY4_TT]\n");
  }
}

}  // namespace
