// The scaled family of 32-bit pictures onto 32-bit targets against the
// reference model: modes, levels, tones, keys, mirror and flip over sizes
// and clips; the stepping and doubling examples; the changes to the
// doubling, the toned Add with key -2 and levels above 256.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_zoom_tt.h"
#include "game/shell/sys_main.h"
#include "tests/render/depths/depth32_support.h"
#include "tests/support/ref_ft.h"
#include "tests/support/ref_zoom.h"

namespace {

const uint32_t kKeyColour = 0x123456;  // column 3 of every row, alpha 255

struct Size {
  const char* name;
  int sw, sh, dw, dh;
};
const Size kSizes[] = {{"1x1 at 2x", 1, 1, 2, 2},    {"2x", 33, 20, 66, 40},   {"2x + 1", 33, 20, 67, 41},
                       {"1.5x", 30, 20, 45, 30},     {"0.5x", 60, 40, 30, 20}, {"3 to 7", 3, 3, 7, 7},
                       {"1:1", 67, 41, 67, 41}};
struct Place {
  const char* name;
  int x, y;
  int clip;  // 0 null, 1 the rectangle below, 2 none, 3 one cutting every side
};
const Place kPlaces[] = {{"null clip, cut at the top-left", -3, -2, 0},
                         {"clip rectangle", 2, 1, 1},
                         {"no clipping, partly off the target", -5, 3, 2},
                         {"cut on every side", 1, 1, 3}};
const ClipArea kClip{5, 4, 60, 37};
const ClipArea kTight{6, 5, 27, 18};

const ClipArea* ClipOf(int c) {
  return c == 0 ? nullptr : c == 1 ? &kClip : c == 2 ? DRW_NO_CLIP : &kTight;
}

int Draw(ref::Pic& dst, ref::Pic& src, const ref::ZoomBlit& b) {
  ImageT d = d32::View(dst), s = d32::View(src);
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_T, &d, b.x, b.y, b.w, b.h, IMG_FMT_T, &s, b.sx, b.sy, b.sw, b.sh, 0, nullptr, 0, 0, 0, 0,
               b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level), 0, b.flags);
  return DRW_DrawZOOM_TT(ctx);
}

std::string Name(const ref::ZoomBlit& b, const char* size, const char* place) {
  return std::string("mode ") + std::to_string(b.mode) + " level " + std::to_string(b.level) + " tone " +
         std::to_string(b.toneR) + "," + std::to_string(b.toneG) + "," + std::to_string(b.toneB) + " key " +
         std::to_string(b.key) + " flags " + std::to_string(b.flags) + " " + size + ", " + place;
}

// Every mode, level, tone, key and flag, the size and the place cycled
// through their tables: every byte of the target equals the model's.
TEST(Depth32Zoom, EveryModeLevelToneKeyAndFlagMatchesTheModel) {
  d32::InitTables();
  ref::Pic src = ref::MakePicT(70, 45, 7, kKeyColour);
  const uint32_t whole = (uint32_t)src.At(5, 2)[0] | (uint32_t)src.At(5, 2)[1] << 8 |
                         (uint32_t)src.At(5, 2)[2] << 16 | (uint32_t)src.At(5, 2)[3] << 24;
  const int32_t keys[] = {-1, -2, -3, (int32_t)whole, (int32_t)kKeyColour};
  const int tones[3][3] = {{128, 128, 128}, {200, 100, 60}, {0, 0, 0}};
  const unsigned levels[] = {0, 1, 128, 255, 256};
  const int flags[] = {0, 0x10, 0x20, 0x30};
  int n = 0;
  for (unsigned mode = 0; mode <= 20; mode++)
    for (unsigned level : levels)
      for (const auto& t : tones)
        for (int32_t key : keys)
          for (int f : flags) {
            const Size& sz = kSizes[n % 7];
            const Place& pl = kPlaces[(n / 7) % 4];
            n++;
            ref::ZoomBlit b;
            b.x = pl.x, b.y = pl.y, b.w = sz.dw, b.h = sz.dh;
            b.sx = 70 - sz.sw - (n % 3), b.sy = 45 - sz.sh - (n % 2), b.sw = sz.sw, b.sh = sz.sh;
            b.toneR = t[0], b.toneG = t[1], b.toneB = t[2], b.key = key, b.clip = ClipOf(pl.clip);
            b.mode = mode, b.level = level, b.flags = f;
            ref::Pic got = d32::Target(72, 48, n), want = got;
            const int r = Draw(got, src, b);
            const int wr = ref::DrawZoomTT(want, src, b);
            ASSERT_EQ(r, wr) << Name(b, sz.name, pl.name);
            const std::string diff = d32::Diff(got, want);
            ASSERT_EQ(diff, "") << Name(b, sz.name, pl.name);
          }
}

// Every size at every place for the modes with a loop of their own, each
// with mirror and flip.
TEST(Depth32Zoom, EverySizeAndClipMatchesTheModel) {
  d32::InitTables();
  ref::Pic src = ref::MakePicT(70, 45, 11, kKeyColour);
  const unsigned modes[] = {0, 1, 3, 4, 8, 10, 11, 12};
  for (const Size& sz : kSizes)
    for (const Place& pl : kPlaces)
      for (unsigned mode : modes)
        for (int32_t key : {-1, -3, -2})
          for (int f : {0, 0x30}) {
            ref::ZoomBlit b;
            b.x = pl.x, b.y = pl.y, b.w = sz.dw, b.h = sz.dh, b.sx = 1, b.sy = 2, b.sw = sz.sw, b.sh = sz.sh;
            b.key = key, b.clip = ClipOf(pl.clip), b.mode = mode, b.level = 100, b.flags = f;
            ref::Pic got = d32::Target(72, 48, mode), want = got;
            ASSERT_EQ(Draw(got, src, b), ref::DrawZoomTT(want, src, b)) << Name(b, sz.name, pl.name);
            ASSERT_EQ(d32::Diff(got, want), "") << Name(b, sz.name, pl.name);
          }
}

// Seeded random contexts: every failure is one line naming its draw.
TEST(Depth32Zoom, RandomContextsMatchTheModel) {
  d32::InitTables();
  std::mt19937 rng(37);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ref::Pic src = ref::MakePicT(40, 30, 3, kKeyColour);
  const ClipArea clips[] = {{0, 0, 50, 40}, {3, 2, 29, 31}, {-10, -10, 100, 100}, {10, 10, 11, 12}};
  int failures = 0;
  for (int i = 0; i < 3000 && failures < 10; i++) {
    ref::ZoomBlit b;
    b.sw = in(1, 40), b.sh = in(1, 30);
    b.sx = in(0, 40 - b.sw), b.sy = in(0, 30 - b.sh);
    b.w = in(1, 70), b.h = in(1, 50);
    if (in(0, 3) == 0) b.w = 2 * b.sw, b.h = 2 * b.sh;
    b.x = in(-20, 40), b.y = in(-15, 35);
    const int c = in(0, 5);
    b.clip = c == 4 ? nullptr : c == 5 ? DRW_NO_CLIP : &clips[c];
    b.mode = (unsigned)in(0, 22);
    b.level = (unsigned)(in(0, 4) == 0 ? in(250, 300) : in(0, 256));
    const int32_t keys[] = {-1, -2, -3, (int32_t)(0xFF000000u | kKeyColour), (int32_t)kKeyColour};
    b.key = keys[in(0, 4)];
    if (in(0, 1)) b.toneR = in(0, 255), b.toneG = in(0, 255), b.toneB = in(0, 255);
    b.flags = in(0, 3) * 0x10;
    ref::Pic got = d32::Target(50, 40, i), want = got;
    const int r = Draw(got, src, b), wr = ref::DrawZoomTT(want, src, b);
    const std::string diff = d32::Diff(got, want);
    if (r != wr || !diff.empty()) {
      failures++;
      ADD_FAILURE() << "case " << i << ": " << Name(b, "", "") << " at " << b.x << "," << b.y << " " << b.w << "x"
                    << b.h << " from " << b.sx << "," << b.sy << " " << b.sw << "x" << b.sh << ": " << diff;
    }
  }
}

// A draw through one loop with the context made as the dispatcher would.
DrawContext Ctx(ImageT* d, ImageT* s, int x, int y, int w, int h, int sx, int sy, int sw, int sh, int key,
                unsigned mode, unsigned level, int flags = 0) {
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_T, d, x, y, w, h, IMG_FMT_T, s, sx, sy, sw, sh, 0, nullptr, 0, 0, 0, 0, 128, 128, 128, key,
               DRW_NO_CLIP, DRW_ModeWord(mode, level), 0, flags);
  return c;
}

// Stepping: 3 columns drawn 7 wide read 0,0,0,1,1,2,2; drawn 2 wide 0 and 1.
TEST(Depth32Zoom, StepsReadTheColumnsOfTheRule) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(3, 1, 5);
  for (auto [w, cols] : {std::pair<int, std::vector<int>>{7, {0, 0, 0, 1, 1, 2, 2}}, {2, {0, 1}}}) {
    ref::Pic dst = d32::Target(8, 1, 1);
    ImageT d = d32::View(dst), s = d32::View(src);
    DrawContext c = Ctx(&d, &s, 0, 0, w, 1, 0, 0, 3, 1, -1, 0, 0);
    ASSERT_EQ(DRW_DrawZOOM_TT(c), 1);
    for (int k = 0; k < w; k++) EXPECT_EQ(memcmp(dst.At(k, 0), src.At(cols[k], 0), 4), 0) << "width " << w << " k " << k;
  }
}

// 100x50 at 200x100 goes through the doubling (smoothed with key -3); at
// 200x101 through the stepping (key -3 then a colour key, nothing smoothed).
TEST(Depth32Zoom, ExactDoubleSizeDoublesAndOneRowMoreSteps) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(100, 50, 9);
  for (int h : {100, 101}) {
    ref::Pic dst = d32::Target(200, 101, 2), want = dst;
    ImageT d = d32::View(dst), s = d32::View(src);
    DrawContext c = Ctx(&d, &s, 0, 0, 200, h, 0, 0, 100, 50, -3, 0, 0);
    ASSERT_EQ(DRW_DrawZOOM_TT(c), 1);
    const uint8_t* C = src.At(10, 10);
    const uint8_t* U = src.At(10, 9);
    const uint8_t* L = src.At(9, 10);
    const uint8_t smoothed = (uint8_t)(U[1] / 4 + 2 * (C[1] / 4) + L[1] / 4);
    if (h == 100) {
      EXPECT_EQ(dst.At(20, 20)[1], smoothed);
      EXPECT_EQ(memcmp(dst.At(20, 0), want.At(20, 0), 4), 0);  // first source row not drawn
    } else {
      EXPECT_EQ(memcmp(dst.At(20, 20), src.At(10, 20 * 50 / 101), 4), 0);
      EXPECT_EQ(memcmp(dst.At(20, 0), src.At(10, 0), 4), 0);
    }
  }
}

// Cutting 3 of 200 destination columns of a 100-wide source starts at source
// column 1 with remainder 100; cutting 10 at column 5 with remainder 0. The
// remaining columns show exactly the uncut draw's pixels.
TEST(Depth32Zoom, ClippedDrawShowsTheUncutDrawsPixels) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(100, 4, 21);
  for (int cut : {3, 10}) {
    int sx = 0, sy = 0, sw = 100, sh = 4, x = 0, y = 0, w = 200, h = 8, rx = -1, ry = -1;
    const ClipArea clip{cut, 0, 640, 480};
    ASSERT_EQ(ClipRectZ(&sx, &sy, &sw, &sh, &x, &y, &w, &h, &rx, &ry, 200, 8, 100, 4, &clip), 1);
    EXPECT_EQ(sx, cut == 3 ? 1 : 5);
    EXPECT_EQ(rx, cut == 3 ? 100 : 0);
    for (int key : {-1, -3}) {
      ref::Pic whole = d32::Target(200, 8, 3), cutPic = whole;
      ImageT dw = d32::View(whole), dc = d32::View(cutPic), s = d32::View(src);
      DrawContext a = Ctx(&dw, &s, 0, 0, 200, 8, 0, 0, 100, 4, key, 0, 0);
      DrawContext b = a;
      b.dst = &dc;
      b.clip = &clip;
      a.key = b.key = -1;
      DRW_DrawZOOM_TT(a);
      DRW_DrawZOOM_TT(b);
      for (int yy = 0; yy < 8; yy++)
        for (int xx = cut; xx < 200; xx++) ASSERT_EQ(memcmp(whole.At(xx, yy), cutPic.At(xx, yy), 4), 0) << xx;
    }
  }
}

// Mono at level 0 draws the grey of each pixel, at 256 an unchanged copy;
// a key equal to a pixel's low 24 bits only does not hide it.
TEST(Depth32Zoom, MonoEndsAndTheLowBitsKey) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(6, 3, 4);
  for (unsigned level : {0u, 256u}) {
    ref::Pic dst = d32::Target(6, 3, 5), before = dst;
    ImageT d = d32::View(dst), s = d32::View(src);
    DrawContext c = Ctx(&d, &s, 0, 0, 6, 3, 0, 0, 6, 3, -1, 11, level);
    DRW_DrawZOOM_TT(c);
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 6; x++) {
        const uint8_t* p = src.At(x, y);
        const int grey = (p[0] + 2 * p[1] + p[2]) / 4;
        for (int k = 0; k < 3; k++) EXPECT_EQ(dst.At(x, y)[k], level == 0 ? grey : p[k]);
        EXPECT_EQ(dst.At(x, y)[3], level == 0 ? before.At(x, y)[3] : p[3]);
      }
  }
  ref::Pic dst = d32::Target(6, 3, 6);
  ImageT d = d32::View(dst), s = d32::View(src);
  const uint8_t* p = src.At(2, 1);
  const int32_t low24 = p[0] | p[1] << 8 | p[2] << 16;
  DrawContext c = Ctx(&d, &s, 0, 0, 12, 6, 0, 0, 6, 3, low24, 0, 0);
  DRW_DrawZOOM_TT(c);
  EXPECT_EQ(memcmp(dst.At(4, 2), p, 4), 0);
}

// Mirrored and flipped draws at exactly twice the size show the mirror
// image, with key -1 and smoothed with key -3, as the stepping does.
TEST(Depth32Zoom, MirroredDoubleSizeDrawIsMirrored) {
  d32::InitTables();
  ref::Pic src = ref::MakePicT(20, 12, 2, kKeyColour);
  for (int key : {-1, -3})
    for (int f : {0x10, 0x20, 0x30}) {
      ref::ZoomBlit b;
      b.x = 1, b.y = 2, b.w = 24, b.h = 16, b.sx = 3, b.sy = 1, b.sw = 12, b.sh = 8, b.key = key, b.flags = f;
      ref::Pic got = d32::Target(30, 20, 1), want = got;
      Draw(got, src, b);
      ref::DrawZoomTT(want, src, b);
      ASSERT_EQ(d32::Diff(got, want), "") << "key " << key << " flags " << f;
      if (key == -1) {
        const int col = (f & 0x10) ? 3 + 11 : 3, row = (f & 0x20) ? 1 + 7 : 1;
        EXPECT_EQ(memcmp(got.At(1, 2), src.At(col, row), 4), 0) << f;
      }
    }
}

// A double-size draw cut by one column leaves half a source pixel at its
// first column: the stepping draws it (key -3 smooths nothing), and the
// picture is not shifted by a pixel.
TEST(Depth32Zoom, DoublingCutByOneColumnSteps) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(10, 6, 8);
  const ClipArea clip{1, 0, 640, 480};
  ref::Pic dst = d32::Target(20, 12, 1);
  ImageT d = d32::View(dst), s = d32::View(src);
  DrawContext c = Ctx(&d, &s, 0, 0, 20, 12, 0, 0, 10, 6, -3, 0, 0);
  c.clip = &clip;
  DRW_DrawZOOM_TT(c);
  for (int y = 0; y < 12; y++)
    for (int x = 1; x < 20; x++) ASSERT_EQ(memcmp(dst.At(x, y), src.At(x / 2, y / 2), 4), 0) << x << "," << y;
}

// Toned Add with key -2: a partly transparent pixel adds its toned colour
// premultiplied again, min(255, A[a][T[D[a][s]]] + d); an opaque one adds
// its toned colour; a transparent one nothing.
TEST(Depth32Zoom, TonedAddWithPerPixelAlpha) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(3, 1, 1);
  const uint8_t px[12] = {40, 60, 80, 128, 200, 10, 30, 255, 90, 90, 90, 0};
  memcpy(src.px.data(), px, 12);
  ref::Pic dst = d32::Target(3, 1, 2), before = dst;
  ImageT d = d32::View(dst), s = d32::View(src);
  DrawContext c = Ctx(&d, &s, 0, 0, 3, 1, 0, 0, 3, 1, -2, 1, 0);
  c.toneR = 200, c.toneG = 100, c.toneB = 60;
  DRW_DrawZOOM_TT(c);
  const int tone[3] = {60, 100, 200};
  for (int k = 0; k < 3; k++) {
    const int v = ref::Tone(tone[k], ref::Unpremul(128, px[k]));
    EXPECT_EQ(dst.At(0, 0)[k], std::min(255, ref::AlphaMul(128, v) + before.At(0, 0)[k])) << k;
    EXPECT_EQ(dst.At(1, 0)[k], std::min(255, ref::Tone(tone[k], px[4 + k]) + before.At(1, 0)[k])) << k;
  }
  EXPECT_EQ(memcmp(dst.At(2, 0), before.At(2, 0), 4), 0);
}

// Levels above 256 draw as 256 in Alpha, Mono and Dither (a copy).
TEST(Depth32Zoom, LevelsAbove256DrawAsCopy) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(9, 7, 3);
  for (unsigned mode : {10u, 11u, 12u}) {
    ref::Pic dst = d32::Target(14, 11, 4), copy = dst;
    ImageT d = d32::View(dst), dc = d32::View(copy), s = d32::View(src);
    DrawContext c = Ctx(&d, &s, 1, 1, 13, 10, 0, 0, 9, 7, -1, mode, 300);
    DRW_DrawZOOM_TT(c);
    DrawContext k = Ctx(&dc, &s, 1, 1, 13, 10, 0, 0, 9, 7, -1, 0, 0);
    DRW_DrawZOOM_TT(k);
    EXPECT_EQ(d32::Diff(dst, copy), "") << mode;
  }
}

// Missing pictures give 0 after their message; sizes of 0 or less draw
// nothing and give 1.
TEST(Depth32Zoom, MissingPicturesAndEmptySizes) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(4, 4, 1), dst = d32::Target(8, 8, 1), before = dst;
  ImageT d = d32::View(dst), s = d32::View(src), none{nullptr, 0, 0};
  DrawContext c = Ctx(&none, &s, 0, 0, 8, 8, 0, 0, 4, 4, -1, 0, 0);
  EXPECT_EQ(DRW_DrawZOOM_TT(c), 0);
  c = Ctx(&d, &none, 0, 0, 8, 8, 0, 0, 4, 4, -1, 0, 0);
  EXPECT_EQ(DRW_DrawZOOM_TT(c), 0);
  for (auto [w, sw] : {std::pair<int, int>{0, 4}, {8, 0}, {-3, 4}, {8, -1}}) {
    c = Ctx(&d, &s, 0, 0, w, 8, 0, 0, sw, 4, -1, 0, 0);
    EXPECT_EQ(DRW_DrawZOOM_TT(c), 1);
  }
  EXPECT_EQ(dst.px, before.px);
}

}  // namespace

namespace {

// Scaled Alpha over rows of 1, 2 and 3 pixels gives the model's colours
// whether or not the vector-instruction flag is set.
TEST(Depth32Zoom, AlphaRowsOfOneToThreePixelsWithTheFlagSetOrClear) {
  d32::InitTables();
  ref::Pic src = d32::Opaque(5, 3, 12);
  for (int mmx = 0; mmx < 2; mmx++)
    for (int w = 1; w <= 3; w++) {
      g_MmxAvailable = mmx;
      ref::ZoomBlit b;
      b.w = w, b.h = 2, b.sw = 5, b.sh = 3, b.mode = 10, b.level = 77;
      ref::Pic got = d32::Target(4, 3, w), want = got;
      Draw(got, src, b);
      ref::DrawZoomTT(want, src, b);
      EXPECT_EQ(d32::Diff(got, want), "") << "flag " << mmx << " width " << w;
    }
}

}  // namespace
