// The two-image family onto 32-bit targets against the reference model:
// cross-fades, dither and blind cross-fades with their edge strips, keys,
// modes and pictures of different sizes; the worked examples; the shorter
// second picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "game/render/depths/drw_depths.h"
#include "tests/render/depths/depth32_support.h"
#include "tests/support/ref_ft.h"
#include "tests/support/ref_ft_draw.h"

namespace {

const uint32_t kKey = 0x123456;

int Draw(ref::Pic& dst, ref::Pic& p1, ref::Pic& p2, const ref::Blit2& b) {
  ImageT d = d32::View(dst), s1 = d32::View(p1), s2 = d32::View(p2);
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_T, &d, b.x, b.y, 0, 0, IMG_FMT_T, &s1, b.sx, b.sy, b.sw, b.sh, IMG_FMT_T, &s2, b.s2x, b.s2y,
               b.s2w, b.s2h, b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level),
               DRW_ModeWord(b.mode2, b.level2), b.flags);
  return DRW_DrawBMP_TTT(c);
}

// Colour bytes everywhere, fourth bytes outside the edge strips.
std::string Compare(const ref::Pic& got, const ref::Pic& want, const std::vector<bool>& loose) {
  for (size_t i = 0; i < got.px.size(); i++) {
    if (i % 4 == 3 && loose[i / 4]) continue;
    if (got.px[i] != want.px[i])
      return "pixel " + std::to_string(i / 4 % got.w) + "," + std::to_string(i / 4 / got.w) + " byte " +
             std::to_string(i % 4) + ": got " + std::to_string(got.px[i]) + " want " + std::to_string(want.px[i]);
  }
  return "";
}

std::string Name(const ref::Blit2& b, const char* what) {
  return std::string(what) + " mode " + std::to_string(b.mode) + "/" + std::to_string(b.level) + " mode2 " +
         std::to_string(b.mode2) + "/" + std::to_string(b.level2) + " key " + std::to_string(b.key) + " flags " +
         std::to_string(b.flags);
}

// Second modes 10, 12, 29 to 34 and others, first modes 10 and 0, keys -1,
// -2 and a colour, blocks of equal and different sizes, clipped.
TEST(Depth32Ttt, CrossFadesMatchTheModel) {
  d32::InitTables();
  ref::Pic p1 = ref::MakePicT(40, 30, 1, kKey), p2 = ref::MakePicT(36, 34, 2, kKey);
  struct Blocks {
    const char* name;
    int sw, sh, s2w, s2h;
  };
  const Blocks blocks[] = {{"equal", 30, 24, 30, 24}, {"first wider", 38, 26, 25, 26}, {"second wider", 20, 28, 33, 22}};
  const ClipArea clip{3, 2, 44, 30};
  const unsigned modes2[] = {10, 12, 29, 30, 31, 32, 33, 34, 0, 5, 40};
  for (const Blocks& bl : blocks)
    for (unsigned mode2 : modes2)
      for (unsigned level2 : {0u, 1u, 100u, 128u, 255u, 256u, 400u})
        for (unsigned mode : {0u, 10u})
          for (int32_t key : {-1, -2, (int32_t)kKey})
            for (int f : {0, 0x30}) {
              ref::Blit2 b;
              b.x = 1, b.y = -1, b.sx = 1, b.sy = 2, b.sw = bl.sw, b.sh = bl.sh, b.s2x = 1, b.s2y = 1, b.s2w = bl.s2w,
              b.s2h = bl.s2h;
              b.key = key, b.mode = mode, b.level = 170, b.mode2 = mode2, b.level2 = level2, b.flags = f;
              b.clip = (level2 & 1) ? &clip : nullptr;
              if (mode2 == 30) b.toneR = 200, b.toneG = 100, b.toneB = 60;
              ref::Pic got = d32::Target(48, 36, mode2 + level2), want = got;
              std::vector<bool> loose;
              ASSERT_EQ(Draw(got, p1, p2, b), ref::DrawFTT(want, p1, p2, b, &loose)) << Name(b, bl.name);
              ASSERT_EQ(Compare(got, want, loose), "") << Name(b, bl.name);
            }
}

// Seeded random two-image draws; each failure one line.
TEST(Depth32Ttt, RandomDrawsMatchTheModel) {
  d32::InitTables();
  std::mt19937 rng(110);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ref::Pic p1 = ref::MakePicT(30, 20, 5, kKey), p2 = ref::MakePicT(26, 24, 6, kKey);
  const ClipArea clips[] = {{0, 0, 40, 30}, {4, 3, 21, 19}};
  int failures = 0;
  for (int i = 0; i < 3000 && failures < 10; i++) {
    ref::Blit2 b;
    b.x = in(-10, 30), b.y = in(-10, 25);
    // Both blocks start at one column: the model has the strips beyond the
    // narrower block only.
    b.sw = in(1, 30), b.sh = in(1, 20), b.s2w = in(1, 26), b.s2h = in(1, 24);
    b.sx = b.s2x = in(0, std::min(30 - b.sw, 26 - b.s2w)), b.sy = in(0, 20 - b.sh), b.s2y = in(0, 24 - b.s2h);
    const unsigned modes2[] = {10, 12, 29, 31, 34, 0};
    b.mode2 = modes2[in(0, 5)], b.level2 = (unsigned)in(0, 260);
    b.mode = in(0, 1) ? 10 : 0, b.level = (unsigned)in(0, 300);
    const int32_t keys[] = {-1, -2, (int32_t)kKey};
    b.key = keys[in(0, 2)];
    if (in(0, 2) == 0) b.toneR = in(0, 255), b.toneG = in(0, 255), b.toneB = in(0, 255);
    b.flags = in(0, 3) * 0x10;
    const int c = in(0, 2);
    b.clip = c == 2 ? nullptr : &clips[c];
    ref::Pic got = d32::Target(40, 30, i), want = got;
    std::vector<bool> loose;
    const int r = Draw(got, p1, p2, b), wr = ref::DrawFTT(want, p1, p2, b, &loose);
    const std::string diff = Compare(got, want, loose);
    if (r != wr || !diff.empty()) {
      failures++;
      ADD_FAILURE() << "case " << i << ": " << Name(b, "") << " at " << b.x << "," << b.y << " " << b.sw << "x" << b.sh
                    << " / " << b.s2w << "x" << b.s2h << ": " << diff;
    }
  }
}

ref::Blit2 Whole(int w, int h, unsigned mode2, unsigned level2, int key = -1) {
  ref::Blit2 b;
  b.sw = b.s2w = w, b.sh = b.s2h = h, b.mode2 = mode2, b.level2 = level2, b.key = key;
  return b;
}

// level2 256 shows picture 1 exactly (whole words), 0 picture 2, outside
// mode 10 with key -1.
TEST(Depth32Ttt, EndLevelsShowOnePicture) {
  d32::InitTables();
  ref::Pic p1 = d32::Opaque(12, 8, 1), p2 = d32::Opaque(12, 8, 2);
  for (unsigned level2 : {256u, 0u}) {
    ref::Pic dst = d32::Target(12, 8, 3), before = dst;
    ASSERT_EQ(Draw(dst, p1, p2, Whole(12, 8, 10, level2)), 1);
    const ref::Pic& shown = level2 ? p1 : p2;
    for (size_t i = 0; i < dst.px.size(); i++)
      ASSERT_EQ(dst.px[i], i % 4 == 3 ? before.px[i] : shown.px[i]) << level2 << " byte " << i;
  }
}

// Key -2: a pixel transparent in both pictures is left alone; transparent
// in one and half transparent in the other keeps 255 - e of the target;
// opaque in one and half in the other keeps 256 - e1 - e2.
TEST(Depth32Ttt, PerPixelAlphaCells) {
  d32::InitTables();
  ref::Pic p1 = d32::Opaque(3, 1, 1), p2 = d32::Opaque(3, 1, 2);
  const uint8_t a1[12] = {9, 9, 9, 0, 0, 0, 0, 0, 200, 100, 50, 255};
  const uint8_t a2[12] = {7, 7, 7, 0, 64, 32, 16, 128, 64, 32, 16, 128};
  memcpy(p1.px.data(), a1, 12);
  memcpy(p2.px.data(), a2, 12);
  ref::Pic dst = d32::Target(3, 1, 4), before = dst;
  Draw(dst, p1, p2, Whole(3, 1, 10, 128, -2));
  EXPECT_EQ(memcmp(dst.At(0, 0), before.At(0, 0), 4), 0);
  const int e = ref::AlphaMul(128, 128);  // the half-transparent pixel's share
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(dst.At(1, 0)[k], ref::AlphaMul(128, a2[4 + k]) + ref::AlphaMul(255 - e, before.At(1, 0)[k])) << k;
    EXPECT_EQ(dst.At(2, 0)[k], std::min(255, ref::AlphaMul(128, a1[8 + k]) + ref::AlphaMul(128, a2[8 + k]) +
                                                 ref::AlphaMul(256 - 128 - e, before.At(2, 0)[k])))
        << k;
  }
}

// Blinds on 480 rows at level2 128: g = 23, rows below 128 show picture 2,
// rows from 368 picture 1.
TEST(Depth32Ttt, BlindOn480RowsAtHalfLevel) {
  d32::InitTables();
  ref::Pic p1 = d32::Opaque(4, 480, 1), p2 = d32::Opaque(4, 480, 2);
  ref::Pic dst = d32::Target(4, 480, 3);
  ASSERT_EQ(Draw(dst, p1, p2, Whole(4, 480, 29, 128)), 1);
  for (int y : {0, 64, 127}) EXPECT_EQ(memcmp(dst.At(1, y), p2.At(1, y), 4), 0) << y;
  for (int y : {368, 400, 479}) EXPECT_EQ(memcmp(dst.At(1, y), p1.At(1, y), 4), 0) << y;
  int first = 0, second = 0;
  for (int y = 128; y < 368; y++) (memcmp(dst.At(1, y), p1.At(1, y), 4) == 0 ? first : second)++;
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
}

// A second picture shorter than the first: both are read over the shorter
// height only, and the rows below it are left alone.
TEST(Depth32Ttt, ShorterSecondPictureLimitsTheRows) {
  d32::InitTables();
  ref::Pic p1 = d32::Opaque(10, 20, 1), p2 = d32::Opaque(10, 6, 2);
  for (unsigned mode2 : {10u, 12u, 29u}) {
    ref::Blit2 b = Whole(10, 20, mode2, 100);
    b.s2h = 20;  // the caller's height; the picture has 6 rows
    ref::Pic dst = d32::Target(10, 24, 3), before = dst, want = dst;
    ImageT d = d32::View(dst), s1 = d32::View(p1), s2 = d32::View(p2);
    DrawContext c;
    DRW_SetParam(&c, IMG_FMT_T, &d, 0, 0, 0, 0, IMG_FMT_T, &s1, 0, 0, 10, 20, IMG_FMT_T, &s2, 0, 0, 10, 20, 128, 128,
                 128, -1, DRW_NO_CLIP, DRW_ModeWord(0, 0), DRW_ModeWord(mode2, 100), 0);
    ASSERT_EQ(DRW_DrawBMP_TTT(c), 1);
    for (int y = 6; y < 24; y++) ASSERT_EQ(memcmp(dst.At(0, y), before.At(0, y), 40), 0) << mode2 << " row " << y;
    b.s2h = 6;
    std::vector<bool> loose;
    ref::DrawFTT(want, p1, p2, b, &loose);
    EXPECT_EQ(Compare(dst, want, loose), "") << mode2;
  }
}

// Levels above 256 in both mode words: read as 256.
TEST(Depth32Ttt, LevelsAbove256ReadAs256) {
  d32::InitTables();
  ref::Pic p1 = d32::Opaque(8, 8, 1), p2 = d32::Opaque(8, 8, 2);
  for (unsigned mode2 : {10u, 12u}) {
    ref::Blit2 hi = Whole(8, 8, mode2, 300), full = Whole(8, 8, mode2, 256);
    hi.mode = full.mode = 10, hi.level = 300, full.level = 256;
    ref::Pic a = d32::Target(8, 8, 3), b = a;
    Draw(a, p1, p2, hi);
    Draw(b, p1, p2, full);
    EXPECT_EQ(d32::Diff(a, b), "") << mode2;
  }
}

// Missing pictures: 0 after the family's messages; a clip leaving nothing 0.
TEST(Depth32Ttt, MissingPicturesAndEmptyClip) {
  d32::InitTables();
  ref::Pic p = d32::Opaque(4, 4, 1), dst = d32::Target(4, 4, 2);
  ImageT d = d32::View(dst), s = d32::View(p), none{nullptr, 0, 0};
  const char* msgs[3] = {"描画領域がありません[DRW_DrawBMP_TTT]\n", "画像領域1がありません[DRW_DrawBMP_TTT]\n",
                         "画像領域2がありません[DRW_DrawBMP_TTT]\n"};
  for (int which = 0; which < 3; which++) {
    DrawContext c;
    DRW_SetParam(&c, IMG_FMT_T, which == 0 ? &none : &d, 0, 0, 0, 0, IMG_FMT_T, which == 1 ? &none : &s, 0, 0, 4, 4,
                 IMG_FMT_T, which == 2 ? &none : &s, 0, 0, 4, 4, 128, 128, 128, -1, nullptr, 0, DRW_ModeWord(10, 9), 0);
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_TTT(c), 0);
    EXPECT_EQ(log.Text(), msgs[which]);
  }
  const ClipArea away{100, 100, 200, 200};
  ref::Blit2 b = Whole(4, 4, 10, 100);
  b.clip = &away;
  EXPECT_EQ(Draw(dst, p, p, b), 0);
}

}  // namespace

namespace {

// Mirrored, a strip that only the wider picture covers shows that picture's
// mirror image, continuing the overlap's columns.
TEST(Depth32Ttt, MirroredStripContinuesTheOverlap) {
  d32::InitTables();
  ref::Pic p1 = d32::Opaque(20, 4, 1), p2 = d32::Opaque(8, 4, 2);
  ref::Blit2 b = Whole(20, 4, 10, 256);
  b.s2w = 8, b.flags = 0x10;
  ref::Pic dst = d32::Target(20, 4, 3);
  ASSERT_EQ(Draw(dst, p1, p2, b), 1);
  for (int x = 0; x < 20; x++)
    for (int k = 0; k < 3; k++) ASSERT_EQ(dst.At(x, 1)[k], p1.At(19 - x, 1)[k]) << x;
}

}  // namespace
