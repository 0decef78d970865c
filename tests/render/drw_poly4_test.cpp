// The quad families against the reference model (modes, keys, tone, small
// targets, texture points outside the source), and the worked examples.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "game/render/drw_fb.h"
#include "game/render/drw_poly4.h"
#include "game/render/prm.h"
#include "game/render/render.h"
#include "game/shell/sys_util.h"
#include "tests/support/ref_quad.h"

namespace {

// The tests call this before drawing, so each can run alone or in any order.
void InitTables() {
  DRW_InitTables();
  PRM_InitMathTables();
}

// The ImageF borrows the picture's storage: the Pic must outlive it, its vector must not be
// resized meanwhile, and the view must not go to an IMG_Free function.
ImageF View(ref::Pic& p) { return ImageF{p.px.data(), p.w, p.h}; }

// DRW_SetParam zeroes the extra corner and texture fields, so DRW_SetParamQuad has to follow it.
// Sizes stay 0 because the corners define the shape. Any srcFmt other than IMG_FMT_F takes the FB
// path.
int Draw(ImageF* dst, int srcFmt, void* src, const ref::QuadDraw& q, const ClipArea* clip = nullptr) {
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, dst, 0, 0, 0, 0, srcFmt, src, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, q.toneR, q.toneG,
               q.toneB, q.key, clip, DRW_ModeWord(q.mode, q.level), 0, 0);
  DRW_SetParamQuad(&c, q.px[0], q.py[0], q.px[1], q.py[1], q.px[2], q.py[2], q.px[3], q.py[3], q.tu[0], q.tv[0],
                   q.tu[1], q.tv[1], q.tu[2], q.tv[2], q.tu[3], q.tv[3]);
  return srcFmt == IMG_FMT_F ? DRW_DrawPOLY4_FF(c) : DRW_DrawPOLY4_FB(c);
}

// Returns a byte offset, not a pixel, or -1 when equal; callers divide by 3 for 24-bit pictures. b
// must be at least as long as a.
long FirstDiff(const ref::Pic& a, const ref::Pic& b) {
  for (size_t i = 0; i < a.px.size(); i++)
    if (a.px[i] != b.px[i]) return (long)i;
  return -1;
}

// Both ends are included: Rnd(-10, 106) has 117 possible results.
int Rnd(int lo, int hi) { return lo + rand() % (hi - lo + 1); }

TEST(Poly4FF, MatchesReferenceOverModesKeysAndTargets) {
  InitTables();
  // A fixed seed repeats the same cases on a given C library, so a reported case number can be run
  // again.
  srand(9);
  ref::Pic src = ref::MakePic(97, 61, 3, 3);
  ImageF sv = View(src);
  const unsigned modes[] = {0, 1, 3, 4, 8, 10, 11, 12, 2};
  const unsigned levels[] = {0, 1, 128, 255, 256};
  for (int tw : {640, 301})
    for (int k = 0; k < 150; k++) {
      // Mode and level together cycle every 45 cases, so 150 cases meet each pair at least three
      // times. Case 50 takes modes[5] = 10 and levels[0] = 0.
      ref::QuadDraw q;
      const int spread = k % 3 == 0 ? 2000 : 100;
      for (int i = 0; i < 4; i++) {
        q.px[i] = Rnd(-spread, 640 + spread), q.py[i] = Rnd(-spread, 480 + spread);
        q.tu[i] = Rnd(-10, 106), q.tv[i] = Rnd(-10, 70);  // some outside the source
      }
      q.mode = modes[k % 9], q.level = levels[(k / 9) % 5];
      if (k % 4 == 1) q.toneR = 200, q.toneG = 40, q.toneB = 128;
      if (k % 5 == 2) {
        // Taking the key from a real source pixel ensures that at least one texel matches it. The
        // first byte goes in the low bits.
        const uint8_t* s = src.At(5, 5);
        q.key = s[0] | (s[1] << 8) | (s[2] << 16);
      }
      ref::Pic base = ref::MakePic(tw, tw == 640 ? 480 : 173, 3, (uint32_t)k);
      // Both copies start from the same background, so a stray write outside the quad also shows
      // up as a difference.
      ref::Pic got = base, want = base;
      ImageF t = View(got);
      ClipArea small = {100, 100, 120, 120};  // not used by quads
      EXPECT_EQ(Draw(&t, IMG_FMT_F, &sv, q, &small), 1);
      ref::DrawQuad(want, src, q);
      long at = FirstDiff(got, want);
      ASSERT_EQ(at, -1) << "case " << k << " width " << tw << " mode " << q.mode << " level " << q.level << " at "
                        << (at / 3) % tw << "," << (at / 3) / tw;
    }
}

TEST(Poly4FB, MatchesReferenceWithWorkingPalette) {
  InitTables();
  srand(10);
  ImageB b{};
  IMG_Alloc_B(&b, 50, 40, 0);
  // 13 is odd, so 256 consecutive pixels run through all index values, and key 5 is sure to occur.
  for (int i = 0; i < 50 * 40; i++) b.indices[i] = (uint8_t)(i * 13);
  // The mask only alters entries 254 and 255, whose products exceed 24 bits.
  for (int i = 0; i < 256; i++) b.palette[i] = (uint32_t)(i * 0x010307) & 0xFFFFFF;
  ref::Pic idx;
  idx.w = 50, idx.h = 40, idx.bpp = 1;
  idx.px.assign(b.indices, b.indices + 50 * 40);
  for (unsigned mode : {0u, 1u, 3u, 4u, 8u, 10u, 11u, 12u})
    for (unsigned level : {1u, 128u, 256u})
      for (int key : {-1, 5}) {
        ref::QuadDraw q;
        const int pts[4][2] = {{30, 20}, {300, 40}, {10, 200}, {280, 260}};
        const int tex[4][2] = {{0, 0}, {49, 0}, {0, 39}, {49, 39}};
        for (int i = 0; i < 4; i++) q.px[i] = pts[i][0], q.py[i] = pts[i][1], q.tu[i] = tex[i][0], q.tv[i] = tex[i][1];
        q.mode = mode, q.level = level, q.key = key, q.toneR = 150;
        uint32_t buffer[256];
        ImageB work;
        unsigned m = mode, l = level;
        // At level 256, modes 10 and 12 prepare the palette as mode 0, while q keeps the mode it
        // was given.
        if ((m == 10 || m == 12) && l == 256) m = 0;
        DRW_PrepareWorkingB(&work, &b, buffer, (int)m, (int)l, q.toneR, q.toneG, q.toneB);
        ref::Pic base = ref::MakePic(640, 480, 3, mode), got = base, want = base;
        ImageF t = View(got);
        // The draw receives b rather than work, so it must arrive at the prepared colours by
        // itself to match the reference.
        Draw(&t, IMG_FMT_B, &b, q);
        ref::DrawQuad(want, idx, q, work.palette);
        ASSERT_EQ(FirstDiff(got, want), -1) << mode << " " << level << " " << key;
      }
  IMG_Free_B(&b);
}

TEST(Poly4Examples, AxisAlignedQuadCopiesOneToOneAndFallingUMirrors) {
  InitTables();
  ref::Pic src = ref::MakePic(100, 100, 3, 5);
  ImageF sv = View(src);
  ref::Pic dst = ref::MakePic(640, 480, 3, 6);
  const ref::Pic before = dst;
  ImageF t = View(dst);
  ref::QuadDraw q = {{0, 99, 0, 99}, {0, 0, 99, 99}, {0, 99, 0, 99}, {0, 0, 99, 99}};
  Draw(&t, IMG_FMT_F, &sv, q);
  // Corners 0 and 99 are both drawn, giving 100 pixels; the two further rows and columns must keep
  // the background.
  for (int y = 0; y < 102; y++)
    for (int x = 0; x < 102; x++) {
      const uint8_t* want = (x < 100 && y < 100) ? src.At(x, y) : before.At(x, y);
      ASSERT_EQ(memcmp(dst.At(x, y), want, 3), 0) << x << "," << y;
    }
  // Texture points right to left: the picture mirrored, one texel lower.
  ref::Pic m = before;
  ImageF tm = View(m);
  // u falls from 99 to 0, so column 1 shows texel 98 and column 50 shows texel 49.
  ref::QuadDraw r = {{0, 99, 0, 99}, {0, 0, 99, 99}, {99, 0, 99, 0}, {0, 0, 99, 99}};
  Draw(&tm, IMG_FMT_F, &sv, r);
  EXPECT_EQ(memcmp(m.At(1, 10), src.At(98, 10), 3), 0);
  EXPECT_EQ(memcmp(m.At(50, 10), src.At(49, 10), 3), 0);
}

TEST(Poly4Examples, DitherAnchoredAtTheOriginAndLevelRules) {
  InitTables();
  ref::Pic src = ref::MakePic(64, 64, 3, 5);
  ImageF sv = View(src);
  ref::Pic dst = ref::MakePic(640, 480, 3, 6);
  const ref::Pic before = dst;
  ImageF t = View(dst);
  ref::QuadDraw q = {{13, 90, 13, 90}, {7, 7, 70, 70}, {0, 63, 0, 63}, {0, 0, 63, 63}};
  q.mode = 10, q.level = 0;
  Draw(&t, IMG_FMT_F, &sv, q);
  // Level 0 must leave the target untouched, which also lets the next draw reuse it.
  EXPECT_EQ(FirstDiff(dst, before), -1);
  q.mode = 12, q.level = 16;
  Draw(&t, IMG_FMT_F, &sv, q);
  // Level 16 of 256 changes one pixel in each 4x4 cell, counted from the target's origin: the
  // first is (15, 8), not an offset from the corner (13, 7). The check needs source and background
  // to differ at those pixels.
  for (int y = 7; y < 70; y++)
    for (int x = 13; x < 90; x++)
      ASSERT_EQ(memcmp(dst.At(x, y), before.At(x, y), 3) != 0, y % 4 == 0 && x % 4 == 3) << x << "," << y;
}

TEST(Poly4Examples, ExtremeCornersAndSmallTargets) {
  InitTables();
  ref::Pic src = ref::MakePic(16, 16, 3, 5);
  ImageF sv = View(src);
  // Differences between these corners can exceed the int range. Only the return value is checked
  // here, not the pixels.
  const int v[] = {INT_MIN, -70000, 0, 300, 70000, INT_MAX};
  for (int a : v)
    for (int b : v) {
      ref::Pic dst = ref::MakePic(33, 21, 3, 6);
      ImageF t = View(dst);
      ref::QuadDraw q = {{a, b, 0, a}, {b, a, b, 20}, {INT_MIN, INT_MAX, 5, 99}, {0, -4, INT_MAX, 15}};
      EXPECT_EQ(Draw(&t, IMG_FMT_F, &sv, q), 1);
    }
}

}  // namespace
