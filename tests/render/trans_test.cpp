// The transition and wave modes (17 to 40) of family FF against the
// reference model over levels, odd sizes, clips, tone, key, mirror and flip;
// the waves over amplitude x phase; the blinds of family FT; and the worked
// examples of the rules.
#include <gtest/gtest.h>

#include <cstring>

#include "game/render/drw_fb.h"
#include "game/render/drw_ff.h"
#include "game/render/drw_ft.h"
#include "game/render/prm.h"
#include "game/render/render.h"
#include "game/shell/sys_rand.h"
#include "game/shell/sys_util.h"
#include "tests/support/ref_blend.h"
#include "tests/support/ref_ft.h"
#include "tests/support/ref_trans.h"

namespace {

void InitTables() {
  g_RandState = 1;
  DRW_InitTables();
  PRM_InitMathTables();
}

ImageF View(ref::Pic& p) { return ImageF{p.px.data(), p.w, p.h}; }
ImageT ViewT(ref::Pic& p) { return ImageT{p.px.data(), p.w, p.h}; }

DrawContext Ctx(int srcFmt, void* dst, void* src, const ref::Blit& b) {
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, dst, b.x, b.y, b.w, b.h, srcFmt, src, b.sx, b.sy, b.sw, b.sh, 0, nullptr, 0, 0, 0, 0,
               b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level), 0, b.flags);
  return c;
}

long FirstDiff(const ref::Pic& a, const ref::Pic& b) {
  for (size_t i = 0; i < a.px.size(); i++)
    if (a.px[i] != b.px[i]) return (long)i;
  return -1;
}

// Draws b with DRW_DrawBMP_FF and with the model on copies of `base`.
void ExpectSameFF(const ref::Pic& base, const ref::Pic& src, const ref::Blit& b, const char* what) {
  ref::Pic got = base, want = base;
  ref::Pic s = src;
  ImageF d = View(got), sv = View(s);
  int r1 = DRW_DrawBMP_FF(Ctx(IMG_FMT_F, &d, &sv, b));
  int r2 = ref::DrawTransFF(want, src, b);
  long at = FirstDiff(got, want);
  ASSERT_EQ(at, -1) << what << " mode " << b.mode << " level " << b.level << " flags " << b.flags << " key "
                    << b.key << " tone " << b.toneR << " at pixel " << (at / 3) % got.w << "," << (at / 3) / got.w
                    << " got " << (int)got.px[at] << " want " << (int)want.px[at];
  EXPECT_EQ(r1, r2) << what;
}

const int32_t kKey = 0x123456;
ref::Pic Keyed(ref::Pic s) {
  for (int i = 0; i < s.w * s.h; i += 5) {
    s.px[i * 3 + 0] = 0x56;
    s.px[i * 3 + 1] = 0x34;
    s.px[i * 3 + 2] = 0x12;
  }
  return s;
}

struct Geometry {
  const char* name;
  int x, y, w, h, sx, sy;
  bool clipped;
};
// Odd widths and heights; one cut by a clip and the target's edge.
const Geometry kGeometries[] = {
    {"odd block", 5, 3, 301, 243, 7, 4, false},
    {"clipped", -9, 6, 339, 260, 0, 2, true},
    {"narrow", 2, 1, 13, 11, 3, 2, false},
};
const ClipArea kClip = {4, 8, 317, 251};

class TransModes : public ::testing::TestWithParam<unsigned> {};

TEST_P(TransModes, MatchesReferenceOverLevelsSizesAndFlags) {
  InitTables();
  const unsigned mode = GetParam();
  const ref::Pic base = ref::MakePic(331, 263, 3, 11);
  const ref::Pic src = Keyed(ref::MakePic(347, 271, 3, 12));
  for (const Geometry& g : kGeometries)
    for (unsigned level : {0u, 1u, 128u, 255u, 256u, 300u})
      for (int flags : {0, 0x10, 0x20, 0x30})
        for (int variant = 0; variant < 2; variant++) {
          ref::Blit b;
          b.x = g.x, b.y = g.y, b.w = g.w, b.h = g.h, b.sx = g.sx, b.sy = g.sy;
          b.sw = src.w, b.sh = src.h;
          b.clip = g.clipped ? &kClip : nullptr;
          b.mode = mode, b.level = level, b.flags = flags;
          if (variant) b.toneR = 200, b.toneG = 90, b.toneB = 30, b.key = kKey;
          ExpectSameFF(base, src, b, g.name);
        }
}
INSTANTIATE_TEST_SUITE_P(All, TransModes, ::testing::Range(17u, 41u));

// Waves and warps over amplitude x phase (level = phase * 256 + amplitude).
class WaveModes : public ::testing::TestWithParam<unsigned> {};

TEST_P(WaveModes, MatchesReferenceOverAmplitudeAndPhase) {
  InitTables();
  const unsigned mode = GetParam();
  const ref::Pic base = ref::MakePic(331, 263, 3, 21);
  const ref::Pic src = Keyed(ref::MakePic(347, 271, 3, 22));
  for (const Geometry& g : kGeometries)
    for (unsigned amp : {0u, 1u, 77u, 128u, 254u, 255u})
      for (unsigned phase : {0u, 1u, 63u, 130u, 255u})
        for (int flags : {0, 0x10, 0x20, 0x30}) {
          ref::Blit b;
          b.x = g.x, b.y = g.y, b.w = g.w, b.h = g.h, b.sx = g.sx, b.sy = g.sy;
          b.sw = src.w, b.sh = src.h;
          b.clip = g.clipped ? &kClip : nullptr;
          b.mode = mode, b.level = phase * 256 + amp, b.flags = flags;
          if (phase & 1) b.toneR = 200, b.toneG = 90, b.toneB = 30, b.key = kKey;
          ExpectSameFF(base, src, b, g.name);
        }
}
INSTANTIATE_TEST_SUITE_P(All, WaveModes, ::testing::Values(17u, 18u, 19u, 20u, 21u, 22u));

// ---- worked examples ----------------------------------------------------------

struct Screen {
  ref::Pic dst, src;
  ImageF d, s;
  Screen(int w, int h) : dst(ref::MakePic(w, h, 3, 1)), src(ref::MakePic(w, h, 3, 2)) {
    d = View(dst);
    s = View(src);
  }
  int Draw(unsigned mode, unsigned level, int flags = 0, int w = -1, int h = -1) {
    DrawContext c;
    DRW_SetParam(&c, IMG_FMT_F, &d, 0, 0, w < 0 ? d.width : w, h < 0 ? d.height : h, IMG_FMT_F, &s, 0, 0,
                 s.width, s.height, 0, nullptr, 0, 0, 0, 0, 128, 128, 128, -1, DRW_NO_CLIP,
                 DRW_ModeWord(mode, level), 0, flags);
    return DRW_DrawBMP_FF(c);
  }
};

bool RowIs(const ref::Pic& p, int y, const ref::Pic& q, int qy, int w) {
  return memcmp(p.At(0, y), q.At(0, qy), (size_t)w * 3) == 0;
}

TEST(TransExamples, SoftWipeUpAtHalfLevel) {
  InitTables();
  Screen sc(640, 480);
  const ref::Pic before = sc.dst;
  sc.Draw(23, 128);
  for (int r : {367, 400, 479}) EXPECT_TRUE(RowIs(sc.dst, r, sc.src, r, 640)) << r;
  for (int r : {0, 50, 111}) EXPECT_TRUE(RowIs(sc.dst, r, before, r, 640)) << r;
  // Row 112 at weight 0 keeps the target; row 366 at weight 254.
  EXPECT_TRUE(RowIs(sc.dst, 112, before, 112, 640));
  const uint8_t s = sc.src.At(9, 366)[1], d = before.At(9, 366)[1];
  EXPECT_EQ(sc.dst.At(9, 366)[1], s * 254 / 256 + d * 2 / 256);
}

TEST(TransExamples, EndStatesOfWipesBlindsAndDiamonds) {
  InitTables();
  for (unsigned mode : {23u, 24u, 25u, 26u, 27u, 28u, 29u, 30u, 31u, 32u, 33u, 34u, 35u, 36u, 37u}) {
    Screen a(640, 480);
    const ref::Pic before = a.dst;
    a.Draw(mode, 0);
    EXPECT_EQ(FirstDiff(a.dst, before), -1) << "mode " << mode << " at 0 changes nothing";
    Screen b(640, 480);
    b.Draw(mode, 256);
    EXPECT_EQ(FirstDiff(b.dst, b.src), -1) << "mode " << mode << " at 256 copies everything";
  }
  // Mode 38 at 256 blends every pixel at 144.
  Screen c(640, 480);
  const ref::Pic before = c.dst;
  c.Draw(38, 256);
  const uint8_t s = c.src.At(100, 7)[2], d = before.At(100, 7)[2];
  EXPECT_EQ(c.dst.At(100, 7)[2], s * 144 / 256 + d * 112 / 256);
}

TEST(TransExamples, OddWidthLeavesLastColumnOfCentredModes) {
  InitTables();
  for (unsigned mode : {27u, 28u, 33u, 34u}) {
    Screen sc(641, 20);
    const ref::Pic before = sc.dst;
    sc.Draw(mode, 256);
    for (int r = 0; r < 20; r++) {
      EXPECT_EQ(memcmp(sc.dst.At(640, r), before.At(640, r), 3), 0) << mode;
      EXPECT_EQ(memcmp(sc.dst.At(0, r), sc.src.At(0, r), 3), 0) << mode;  // rows start at the left edge
    }
  }
}

TEST(TransExamples, VerticalWaveWithoutAmplitudeIsCopyAndShiftsAtMost25) {
  InitTables();
  for (unsigned phase : {0u, 40u, 255u}) {
    Screen sc(64, 100);
    sc.Draw(19, phase * 256);
    EXPECT_EQ(FirstDiff(sc.dst, sc.src), -1) << phase;
  }
  Screen sc(64, 100);
  sc.Draw(19, 255);
  for (int r = 0; r < 100; r++) {
    bool found = false;
    for (int k = -25; k <= 25 && !found; k++) found = RowIs(sc.dst, r, sc.src, ((r + k) % 100 + 100) % 100, 64);
    EXPECT_TRUE(found) << r;
  }
}

TEST(TransExamples, FlippedVerticalWaveIsUpsideDown) {
  InitTables();
  Screen sc(32, 40);
  sc.Draw(19, 0, DRW_FLAG_FLIP);
  for (int r = 0; r < 40; r++) EXPECT_TRUE(RowIs(sc.dst, r, sc.src, 39 - r, 32)) << r;
}

TEST(TransExamples, HorizontalWaveAlphaEnds) {
  InitTables();
  Screen a(64, 30);
  a.Draw(22, 0x3400);  // low byte 0: a Copy
  EXPECT_EQ(FirstDiff(a.dst, a.src), -1);
  Screen b(64, 30);
  const ref::Pic before = b.dst;
  b.Draw(22, 0x34FF);
  EXPECT_EQ(FirstDiff(b.dst, before), -1);
}

// A row whose shifted run would start before the first source pixel, or end
// past the last one, is left unchanged; the other rows are drawn.
TEST(TransExamples, HorizontalWaveGuardRows) {
  InitTables();
  Screen sc(640, 16);
  const ref::Pic before = sc.dst;
  // Amplitude 255: t = 255; phase 0: row 0 has theta 64, C = +255 (past the
  // end of the block's last row only at the bottom); phase 128: C = -255 at
  // row 0, which would start before pixel 0.
  sc.Draw(21, 128 * 256 + 255);
  EXPECT_TRUE(RowIs(sc.dst, 0, before, 0, 640));
  bool someDrawn = false;
  for (int r = 1; r < 16; r++) someDrawn |= !RowIs(sc.dst, r, before, r, 640);
  EXPECT_TRUE(someDrawn);
  Screen s2(640, 16);
  const ref::Pic b2 = s2.dst;
  s2.Draw(21, 0 * 256 + 255);
  // The last row's run (C > 0) would reach past the picture: unchanged.
  EXPECT_TRUE(RowIs(s2.dst, 15, b2, 15, 640));
  EXPECT_FALSE(RowIs(s2.dst, 0, b2, 0, 640));
}

TEST(TransExamples, WarpAtLevelZeroIsCopyAndUnscaledWithoutAmplitude) {
  InitTables();
  Screen a(83, 61);
  a.Draw(17, 0);
  EXPECT_EQ(FirstDiff(a.dst, a.src), -1);
  // Amplitude 0, phase 90: every cell from its own place; the 83 mod 8 = 3
  // columns at the right and the 61 mod 8 = 5 rows at the bottom undrawn.
  Screen b(83, 61);
  const ref::Pic before = b.dst;
  b.Draw(17, 90 * 256);
  for (int y = 0; y < 61; y++)
    for (int x = 0; x < 83; x++) {
      const ref::Pic& want = (x < 80 && y < 56) ? b.src : before;
      ASSERT_EQ(memcmp(b.dst.At(x, y), want.At(x, y), 3), 0) << x << "," << y;
    }
}

TEST(TransExamples, WarpRemainderLeftUndrawnAtFullAmplitude) {
  InitTables();
  for (unsigned mode : {17u, 18u})
    for (int flags : {0, 0x10, 0x20, 0x30}) {
      Screen sc(101, 75);
      const ref::Pic before = sc.dst;
      sc.Draw(mode, 77 * 256 + 255, flags);
      for (int y = 0; y < 75; y++)
        for (int x = 0; x < 101; x++)
          if (x >= 96 || y >= 72) {
            ASSERT_EQ(memcmp(sc.dst.At(x, y), before.At(x, y), 3), 0) << x << "," << y;
          }
    }
}

// A mirrored warp without amplitude shows each cell's own mirror image.
TEST(TransExamples, MirroredWarpCellsShowTheirOwnMirrorImage) {
  InitTables();
  Screen sc(80, 40);
  sc.Draw(17, 5 * 256, DRW_FLAG_MIRROR);
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 80; x++) {
      int cell = x / 10, k = x % 10;
      ASSERT_EQ(memcmp(sc.dst.At(x, y), sc.src.At(cell * 10 + 9 - k, y), 3), 0) << x << "," << y;
    }
}

// ---- family FT's blinds --------------------------------------------------------

TEST(TransFT, BlindsMatchReference) {
  InitTables();
  const ref::Pic base = ref::MakePic(120, 90, 3, 31);
  const ref::Pic src = ref::MakePicT(131, 97, 32, 0x123456);
  for (unsigned mode = 29; mode <= 34; mode++)
    for (unsigned level : {0u, 1u, 128u, 255u, 256u})
      for (int32_t key : {-1, -2, 0x123456})
        for (int flags : {0, 0x30}) {
          ref::Blit b;
          b.x = -3, b.y = 2, b.w = 117, b.h = 93, b.sx = 1, b.sy = 0, b.sw = src.w, b.sh = src.h;
          b.mode = mode, b.level = level, b.key = key, b.flags = flags;
          b.toneR = 40;  // the blinds apply no tone
          ref::Pic got = base, want = base, s = src;
          ImageF d = View(got);
          ImageT sv = ViewT(s);
          DRW_DrawBMP_FT(Ctx(IMG_FMT_T, &d, &sv, b));
          ref::DrawBlindFT(want, src, b);
          ASSERT_EQ(FirstDiff(got, want), -1) << mode << " " << level << " " << key << " " << flags;
        }
}

// FT draws the waves, wipes and diamonds as Copy.
TEST(TransFT, OtherTransitionModesDrawAsCopy) {
  InitTables();
  const ref::Pic base = ref::MakePic(60, 40, 3, 41);
  const ref::Pic src = ref::MakePicT(60, 40, 42, 0x123456);
  for (unsigned mode : {17u, 19u, 21u, 23u, 27u, 35u, 40u}) {
    ref::Blit b;
    b.w = 60, b.h = 40, b.sw = 60, b.sh = 40, b.mode = mode, b.level = 128, b.key = -2;
    ref::Pic got = base, want = base, s = src;
    ImageF d = View(got);
    ImageT sv = ViewT(s);
    DRW_DrawBMP_FT(Ctx(IMG_FMT_T, &d, &sv, b));
    ref::Blit copy = b;
    copy.mode = 0;
    ref::DrawFT(want, src, copy);
    EXPECT_EQ(FirstDiff(got, want), -1) << mode;
  }
}

}  // namespace

namespace {

// An 8-bit picture draws the warps as nothing, except a level whose low
// byte is 0, which is drawn by Copy.
TEST(TransFB, WarpsDrawNothingButLowByteZeroCopies) {
  InitTables();
  ImageB b{};
  IMG_Alloc_B(&b, 40, 30, 0);
  for (int i = 0; i < 40 * 30; i++) b.indices[i] = (uint8_t)(i * 7);
  for (int i = 0; i < 256; i++) b.palette[i] = (uint32_t)(i * 0x030507) & 0xFFFFFF;
  auto draw = [&](unsigned mode, unsigned level) {
    ref::Pic p = ref::MakePic(40, 30, 3, 9);
    ImageF d = View(p);
    DrawContext c;
    DRW_SetParam(&c, IMG_FMT_F, &d, 0, 0, 40, 30, IMG_FMT_B, &b, 0, 0, 40, 30, 0, nullptr, 0, 0, 0, 0, 128, 128, 128,
                 -1, nullptr, DRW_ModeWord(mode, level), 0, 0);
    DRW_DrawBMP_FB(c);
    return p;
  };
  const ref::Pic untouched = ref::MakePic(40, 30, 3, 9);
  EXPECT_EQ(FirstDiff(draw(17, 0x0140), untouched), -1);
  EXPECT_EQ(FirstDiff(draw(18, 0x0140), untouched), -1);
  EXPECT_EQ(FirstDiff(draw(17, 0x0300), draw(0, 0)), -1);
  EXPECT_NE(FirstDiff(draw(0, 0), untouched), -1);
  IMG_Free_B(&b);
}

}  // namespace
