// The 32-bit image-to-image family: the toned load of a picture into its
// slot, byte 3 in every mode, the two colour keys (low 24 bits here, the
// whole word in the scaled loops), Blur's windows, Scatter at full
// strength, the ghost warp at level 32 and the transitions against the
// reference geometry.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/render/depths/drw_zoom_tt.h"
#include "game/render/drw_tt.h"
#include "game/render/prm.h"
#include "game/render/render.h"
#include "game/shell/sys_rand.h"
#include "game/shell/sys_util.h"
#include "tests/support/ref_blend.h"
#include "tests/support/ref_ft.h"
#include "tests/support/ref_trans.h"

namespace {

// Putting the generator back to 1 gives each test the same scatter offsets and masks, however many
// draws were taken before it in the process.
void InitTables() {
  g_RandState = 1;
  DRW_InitTables();
  PRM_InitMathTables();
}

// A picture of four bytes a pixel filled with repeatable noise; it owns its pixels. Seed 0 gives
// noise as well, so tests that need a blank picture fill it with zeros themselves.
struct Pic32 {
  std::vector<uint8_t> px;
  int w, h;
  Pic32(int w_, int h_, uint32_t seed) : px((size_t)w_ * h_ * 4), w(w_), h(h_) {
    uint32_t s = seed * 2654435761u + 1;
    for (auto& b : px) {
      s = s * 1103515245u + 12345u;
      // Bits 16 to 23 are taken because the low bits of such a generator repeat after very few
      // steps.
      b = (uint8_t)(s >> 16);
    }
  }
  // The coordinates are not checked, so callers must stay inside the picture.
  uint8_t* At(int x, int y) { return px.data() + ((size_t)y * w + x) * 4; }
  // The view borrows the pixels: it is valid as long as this picture lives and its vector is not
  // resized. A copied Pic32 has pixels of its own and needs its own view.
  ImageT View() { return ImageT{px.data(), w, h}; }
};

// Draws through the full parameter block, with both pictures in the 32-bit format and no second
// source. Mode and level travel packed in one word, and the return value is the draw's own, 0 when
// nothing is left after clipping.
int Draw(ImageT* dst, ImageT* src, int x, int y, int w, int h, int sx, int sy, int tone[3], int key,
         const ClipArea* clip, unsigned mode, unsigned level, int flags = 0) {
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_T, dst, x, y, w, h, IMG_FMT_T, src, sx, sy, src->width, src->height, 0, nullptr, 0, 0,
               0, 0, tone[0], tone[1], tone[2], key, clip, DRW_ModeWord(mode, level), 0, flags);
  return DRW_DrawBMP_TT(c);
}

// The slot loader's call: the whole picture into a zero-filled one, clip -1.
void TonedLoad(Pic32& src, Pic32& dst, int L) {
  ImageT s = src.View(), d = dst.View();
  int tone[3] = {L, L, L};
  EXPECT_EQ(Draw(&d, &s, 0, 0, src.w, src.h, 0, 0, tone, -1, DRW_NO_CLIP, 0, 0), 1);
}

TEST(TtLoad, TonedLoadLevels) {
  InitTables();
  Pic32 src(800, 600, 1);
  Pic32 same(800, 600, 0);
  std::fill(same.px.begin(), same.px.end(), 0);
  TonedLoad(src, same, 128);
  // The neutral level is a plain copy of the whole 800 x 600 picture, byte 3 included.
  EXPECT_EQ(same.px, src.px);
  Pic32 zero(800, 600, 0);
  std::fill(zero.px.begin(), zero.px.end(), 0);
  TonedLoad(src, zero, 0);
  for (uint8_t b : zero.px) ASSERT_EQ(b, 0);
  Pic32 white(800, 600, 0);
  std::fill(white.px.begin(), white.px.end(), 0);
  TonedLoad(src, white, 255);
  // The steps of 3 and 7 still sample both sides of the edge checked below: columns 639 and 642,
  // rows 476 and 483.
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; x += 3) {
      uint32_t w;
      memcpy(&w, white.At(x, y), 4);
      // Full level stores white words, byte 3 included, instead of looking colours up in the tone
      // table. It fills 640 x 480 pixels at most, even though the picture is larger and no clip is
      // given; the rest keeps its zeros.
      ASSERT_EQ(w, (x < 640 && y < 480) ? 0xFFFFFFFFu : 0u) << x << "," << y;
    }
  Pic32 mid(64, 32, 0);
  Pic32 small(64, 32, 5);
  std::fill(mid.px.begin(), mid.px.end(), 0);
  TonedLoad(small, mid, 64);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 64; x++) {
      // Between the extremes the tone goes through the table, and byte 3 of the source is dropped
      // in favour of 0.
      ASSERT_EQ(mid.At(x, y)[3], 0);
      ASSERT_EQ(mid.At(x, y)[1], ref::Tone(64, small.At(x, y)[1]));
    }
}

// Byte 3 of the target after one pixel of each mode, opaque key.
TEST(TtModes, ByteThreePerMode) {
  InitTables();
  struct Case {
    unsigned mode, level;
    bool toned;
    // The value 300 cannot be a byte and serves as a fourth marker: 255 minus the source's byte 3,
    // here 255 - 90 = 165.
    int want;  // -1 keeps the target's, -2 the source's, otherwise the value
  };
  // Mode 0 shows the main split: untoned it copies whole words, so byte 3 comes along, but toned
  // it writes 0 there. Mode 8 inverts byte 3 when untoned and writes 255 when toned.
  const Case cases[] = {{0, 0, false, -2},  {0, 0, true, 0},     {1, 0, false, -1},  {2, 0, false, -1},
                        {3, 0, false, -1},  {4, 0, false, -1},   {8, 0, false, 300}, {8, 0, true, 255},
                        {10, 128, false, -1}, {11, 100, false, -1}, {12, 255, false, -2}, {13, 255, false, -2},
                        {16, 1, false, -1}, {23, 256, false, -2}, {38, 128, false, -1}, {5, 0, false, -2},
                        {41, 0, false, -2}};
  for (const Case& cs : cases) {
    Pic32 src(8, 8, 3), dst(8, 8, 4);
    // With 90 in the source and 17 in the target, the possible results 17, 90, 165, 0 and 255 are
    // all different, so each one names its rule.
    for (int i = 0; i < 64; i++) src.px[i * 4 + 3] = 90, dst.px[i * 4 + 3] = 17;
    ImageT s = src.View(), d = dst.View();
    // One channel off neutral is enough to make the draw a toned one.
    int tone[3] = {cs.toned ? 200 : 128, 128, 128};
    Draw(&d, &s, 0, 0, 8, 8, 0, 0, tone, -1, nullptr, cs.mode, cs.level);
    const int got = dst.At(0, 0)[3];
    const int want = cs.want == -1 ? 17 : cs.want == -2 ? 90 : cs.want == 300 ? 255 - 90 : cs.want;
    EXPECT_EQ(got, want) << "mode " << cs.mode << " toned " << cs.toned;
  }
}

TEST(TtModes, CopyWithAlphaKeyAndLevelRules) {
  InitTables();
  Pic32 src(2, 1, 0), dst(2, 1, 0);
  // The first pixel is premultiplied grey at alpha 128. The second has colour under alpha 0, which
  // must not be added to the target.
  const uint8_t s0[8] = {64, 64, 64, 128, 9, 9, 9, 0};
  const uint8_t d0[8] = {200, 200, 200, 7, 50, 60, 70, 8};
  memcpy(src.px.data(), s0, 8);
  memcpy(dst.px.data(), d0, 8);
  ImageT s = src.View(), d = dst.View();
  int neutral[3] = {128, 128, 128};
  Draw(&d, &s, 0, 0, 2, 1, 0, 0, neutral, -2, nullptr, 0, 0);
  // The source is added as it stands and the target is weighted by 255 - 128 = 127: 127 * 200 >> 8
  // = 99, and 64 + 99 = 163. A weight of 128 would have given 164.
  EXPECT_EQ(dst.At(0, 0)[0], 163);
  EXPECT_EQ(dst.At(0, 0)[3], 7);
  EXPECT_EQ(memcmp(dst.At(1, 0), d0 + 4, 4), 0);  // alpha 0 leaves the target
  for (unsigned mode : {10u, 12u}) {
    // The copy b keeps the starting pixels. Level 0 must leave them alone, and level 256 must then
    // yield the source word for word, byte 3 included.
    Pic32 a(9, 5, 1), b = a, c(9, 5, 2);
    ImageT ta = a.View(), tc = c.View();
    Draw(&ta, &tc, 0, 0, 9, 5, 0, 0, neutral, -1, nullptr, mode, 0);
    EXPECT_EQ(a.px, b.px);
    Draw(&ta, &tc, 0, 0, 9, 5, 0, 0, neutral, -1, nullptr, mode, 256);
    EXPECT_EQ(a.px, c.px);
  }
  // A rectangle clipped to nothing returns 0.
  ClipArea away = {100, 100, 200, 200};
  EXPECT_EQ(Draw(&d, &s, 0, 0, 2, 1, 0, 0, neutral, -1, &away, 0, 0), 0);
}

// The family keys on the low 24 bits; the scaled loops on the whole word.
TEST(TtKeys, LowBitsHereWholeWordInTheScaledLoops) {
  InitTables();
  Pic32 src(4, 1, 0), dst(4, 1, 9);
  // The first two words share their low 24 bits but not the top byte, and the last one misses the
  // key by a single bit. This tells a masked comparison from a whole-word one.
  const uint32_t words[4] = {0x10ABCDEFu, 0xFFABCDEFu, 0x00123456u, 0x80ABCDEEu};
  memcpy(src.px.data(), words, 16);
  const std::vector<uint8_t> before = dst.px;
  ImageT s = src.View(), d = dst.View();
  int neutral[3] = {128, 128, 128};
  Draw(&d, &s, 0, 0, 4, 1, 0, 0, neutral, 0xABCDEF, nullptr, 0, 0);
  EXPECT_EQ(memcmp(dst.At(0, 0), before.data(), 8), 0);  // both hidden whatever their alpha
  EXPECT_EQ(memcmp(dst.At(2, 0), &words[2], 4), 0);
  EXPECT_EQ(memcmp(dst.At(3, 0), &words[3], 4), 0);
  // Scaled copy with key 0xFFABCDEF: only the pixel of that whole word hides.
  Pic32 z(8, 1, 9);
  const std::vector<uint8_t> zb = z.px;
  ImageT tz = z.View();
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_T, &tz, 0, 0, 8, 1, IMG_FMT_T, &s, 0, 0, 4, 1, 0, nullptr, 0, 0, 0, 0, 128, 128, 128,
               (int32_t)0xFFABCDEF, DRW_NO_CLIP, 0, 0, 0);
  DRW_DrawZOOM_TT_Copy(&c, 8, 1, 4, 1, 0, 0);
  // The first source word has the key's colour but 0x10 on top, so here it is drawn, and twice, as
  // the width doubles from 4 to 8.
  EXPECT_EQ(memcmp(z.At(0, 0), &words[0], 4), 0);
  EXPECT_EQ(memcmp(z.At(1, 0), &words[0], 4), 0);
  // Target pixels 2 and 3 come from the hidden second word and keep their old contents, which
  // start at byte 8.
  EXPECT_EQ(memcmp(z.At(2, 0), zb.data() + 8, 8), 0);
  EXPECT_EQ(memcmp(z.At(4, 0), &words[2], 4), 0);
}

TEST(TtBlur, WindowsAreTheDiskCutToTheRectangle) {
  InitTables();
  Pic32 src(20, 15, 7);
  ImageT s = src.View();
  int neutral[3] = {128, 128, 128};
  for (int r : {1, 3, 7}) {
    Pic32 dst(24, 18, 8);
    const std::vector<uint8_t> before = dst.px;
    ImageT d = dst.View();
    // The rectangle starts inside both pictures and ends before their edges, so source pixels
    // exist beyond it on all sides. That is what makes the cut of the window visible.
    const int x = 2, y = 1, w = 13, h = 11, sx = 4, sy = 3;
    Draw(&d, &s, x, y, w, h, sx, sy, neutral, -1, nullptr, 16, (unsigned)r);
    for (int j = 0; j < h; j++)
      for (int k = 0; k < w; k++) {
        long sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -r; dy <= r; dy++)
          for (int dx = -r; dx <= r; dx++) {
            // The squared distance selects a disk. For radius 1 it holds five pixels: the centre
            // and its four direct neighbours.
            if (dx * dx + dy * dy > r * r) continue;
            // The window is cut to the drawn rectangle, not to the source picture. At the top left
            // corner with radius 1, three pixels remain.
            if (k + dx < 0 || k + dx >= w || j + dy < 0 || j + dy >= h) continue;
            for (int c = 0; c < 3; c++) sum[c] += src.At(sx + k + dx, sy + j + dy)[c];
            n++;
          }
        // The divisor is the number of pixels actually counted, so edges do not darken. The
        // average is cut, not rounded.
        for (int c = 0; c < 3; c++) ASSERT_EQ(dst.At(x + k, y + j)[c], sum[c] / n) << r << " " << k << "," << j;
        ASSERT_EQ(dst.At(x + k, y + j)[3], before[((size_t)(y + j) * 24 + x + k) * 4 + 3]);
      }
  }
  Pic32 one(3, 3, 1);
  const std::vector<uint8_t> b1 = one.px;
  ImageT to = one.View();
  // In a 1 x 1 rectangle the window holds just its own pixel whatever the radius, so the blur
  // becomes a copy of the colour bytes.
  Draw(&to, &s, 1, 1, 1, 1, 5, 5, neutral, -1, nullptr, 16, 4);
  EXPECT_EQ(memcmp(one.At(1, 1), src.At(5, 5), 3), 0);
}

TEST(TtScatter, FullStrengthAtTheFirstOffset) {
  InitTables();
  Pic32 src(30, 20, 3);
  Pic32 dst(1300, 1300, 4);
  ImageT s = src.View(), d = dst.View();
  int neutral[3] = {128, 128, 128};
  // Only the first pixel: a 1 x 1 rectangle placed so that its offsets
  // (up to 640 either way) stay inside the large target.
  const int16_t* row = g_ScatterTable[255];
  // A negative offset starts from a far position and a positive one from 0, so the pixel moves
  // into the target. The assertion below confirms the landing place before any pixel is read
  // there.
  const int x = row[0] < 0 ? 639 : 0, y = row[1] < 0 ? 479 : 0;
  Draw(&d, &s, x, y, 1, 1, 5, 6, neutral, -1, nullptr, 15, 255);
  const int X = x + row[0], Y = y + row[1];
  ASSERT_TRUE(X >= 0 && X < 1300 && Y >= 0 && Y < 1300) << X << "," << Y;
  EXPECT_EQ(memcmp(dst.At(X, Y), src.At(5, 6), 4), 0);
  // Every written pixel is a whole source word: count them.
  Pic32 blank(640, 480, 0);
  std::fill(blank.px.begin(), blank.px.end(), 0);
  ImageT tb = blank.View();
  Draw(&tb, &s, 100, 100, 30, 20, 0, 0, neutral, -1, nullptr, 15, 128);
  int written = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++)
      if (memcmp(blank.At(x, y), "\0\0\0\0", 4) != 0) {
        written++;
        bool found = false;
        // The 600 candidates are the 30 x 20 source pixels. A blended or partly written word would
        // match none of them.
        for (int i = 0; i < 600 && !found; i++) found = memcmp(blank.At(x, y), src.px.data() + i * 4, 4) == 0;
        ASSERT_TRUE(found) << x << "," << y;
      }
  // A low bound rather than 600, because several pixels may land on one place or outside the
  // target.
  EXPECT_GT(written, 100);
}

TEST(TtWarp, GhostAtLevel32AndRemainderUndrawn) {
  InitTables();
  Pic32 src(83, 61, 3), dst(83, 61, 4);
  const Pic32 before = dst;
  ImageT s = src.View(), d = dst.View();
  int neutral[3] = {128, 128, 128};
  Draw(&d, &s, 0, 0, 83, 61, 0, 0, neutral, -1, DRW_NO_CLIP, 18, 40 * 256);  // amplitude 0
  // The cast is needed because At is not const; the saved picture is only read.
  Pic32& b = const_cast<Pic32&>(before);
  for (int y = 0; y < 61; y++)
    for (int x = 0; x < 83; x++) {
      for (int c = 0; c < 3; c++) {
        // Cells are 10 wide and 8 high, so 83 x 61 leaves three columns and five rows undrawn. The
        // weights add up to 256, but each product is cut separately: 255 over 255 gives 31 + 223 =
        // 254.
        int want = (x < 80 && y < 56) ? ref::AlphaMul(32, src.At(x, y)[c]) + ref::AlphaMul(224, b.At(x, y)[c])
                                      : b.At(x, y)[c];
        ASSERT_EQ(dst.At(x, y)[c], want) << x << "," << y;
      }
      ASSERT_EQ(dst.At(x, y)[3], b.At(x, y)[3]);
    }
  // Mirrored warp without amplitude: each cell its own mirror image.
  Pic32 m(80, 40, 4);
  ImageT tm = m.View();
  Draw(&tm, &s, 0, 0, 80, 40, 0, 0, neutral, -1, DRW_NO_CLIP, 17, 3 * 256, DRW_FLAG_MIRROR);
  // The mirroring happens inside each ten-pixel cell: column 13 reads 10 + 9 - 3 = 16.
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 80; x++) ASSERT_EQ(memcmp(m.At(x, y), src.At(x / 10 * 10 + 9 - x % 10, y), 4), 0);
}

// Wipes, blinds and diamonds: whole words where copied, bytes 0..2 where
// mixed, by the reference geometry.
TEST(TtTransitions, MatchReferenceGeometry) {
  InitTables();
  Pic32 src(70, 50, 3);
  ImageT s = src.View();
  int neutral[3] = {128, 128, 128};
  for (unsigned mode = 23; mode <= 40; mode++)
    for (unsigned level : {0u, 1u, 128u, 255u, 256u})
      for (int flags : {0, 0x30}) {
        Pic32 dst(64, 48, 5);
        // The expected picture starts as a copy of the target, so the comparison also catches
        // writes outside the rectangle.
        Pic32 want = dst;
        ImageT d = dst.View();
        Draw(&d, &s, 1, 2, 61, 45, 3, 1, neutral, -1, nullptr, mode, level, flags);
        for (int r = 0; r < 45; r++)
          for (int c = 0; c < 61; c++) {
            int q = ref::TransWeight((int)mode, (int)level, 61, 45, c, r);
            // A negative weight means the pixel is not reached yet and keeps all four bytes.
            if (q < 0) continue;
            // Mirror and flip count from the far edge of the whole source, not of the drawn part:
            // column 0 reads 69 - 3 = 66 and row 0 reads 49 - 1 = 48.
            int scol = (flags & 0x10) ? 70 - 1 - (3 + c) : 3 + c, srow = (flags & 0x20) ? 50 - 1 - (1 + r) : 1 + r;
            uint8_t* w = want.At(1 + c, 2 + r);
            const uint8_t* sp = src.At(scol, srow);
            if (q == 256) {
              memcpy(w, sp, 4);
            } else {
              // Each product is cut before the sum, so the reference has to add them in this form
              // and not shift a common sum.
              for (int i = 0; i < 3; i++) w[i] = (uint8_t)(ref::AlphaMul(q, sp[i]) + ref::AlphaMul(256 - q, w[i]));
            }
          }
        ASSERT_EQ(dst.px, want.px) << mode << " " << level << " " << flags;
      }
}

TEST(TtWaves, HorizontalWaveAlphaEndsAndVerticalWaveCopies) {
  InitTables();
  Pic32 src(64, 30, 3);
  ImageT s = src.View();
  int neutral[3] = {128, 128, 128};
  Pic32 a(64, 30, 4);
  ImageT ta = a.View();
  // The low byte of the level is the fade: 0x00 gives the source unchanged, byte 3 included, and
  // 0xFF below leaves the target untouched.
  Draw(&ta, &s, 0, 0, 64, 30, 0, 0, neutral, -1, nullptr, 22, 0x1200);
  EXPECT_EQ(a.px, src.px);
  Pic32 b(64, 30, 4);
  const std::vector<uint8_t> bb = b.px;
  ImageT tb = b.View();
  Draw(&tb, &s, 0, 0, 64, 30, 0, 0, neutral, -1, nullptr, 22, 0x12FF);
  EXPECT_EQ(b.px, bb);
  Pic32 c(64, 30, 4);
  ImageT tc = c.View();
  // A low byte of 0 in the vertical wave means no displacement, so the result is an exact copy.
  Draw(&tc, &s, 0, 0, 64, 30, 0, 0, neutral, -1, nullptr, 19, 0x3300);
  EXPECT_EQ(c.px, src.px);
}

TEST(TtZoom, DoublingAndSmoothing) {
  InitTables();
  Pic32 src(10, 6, 3), dst(20, 12, 0);
  ImageT s = src.View(), d = dst.View();
  DRW_DrawZOOM_TT_Double(&d, 0, 0, &s, 0, 0, 10, 6, -1, 128, 128, 128, 0);
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 20; x++) ASSERT_EQ(memcmp(dst.At(x, y), src.At(x / 2, y / 2), 4), 0);
  Pic32 sm(20, 12, 0);
  std::fill(sm.px.begin(), sm.px.end(), 0);
  ImageT ts = sm.View();
  // A key of -3 asks for the smoothed doubling instead of hiding a colour.
  DRW_DrawZOOM_TT_Double(&ts, 0, 0, &s, 0, 0, 10, 6, -3, 128, 128, 128, 0);
  for (int x = 0; x < 20; x++) EXPECT_EQ(memcmp(sm.At(x, 0), "\0\0\0\0", 4), 0);  // first source row not drawn
  const uint8_t *c = src.At(4, 2), *l = src.At(3, 2), *u = src.At(4, 1);
  // Target pixel (8, 4) is the upper left of the four made from source pixel (4, 2), so it mixes
  // with the neighbours above and to the left. The parts are shifted before adding, so 255
  // everywhere would give 63 + 126 + 63 = 252.
  EXPECT_EQ(sm.At(8, 4)[1], (uint8_t)((u[1] >> 2) + 2 * (c[1] >> 2) + (l[1] >> 2)));
}

}  // namespace

namespace {

// Bytes 0..2 of the blend modes follow the rules for premultiplied sources
// exactly as the 24-bit family of 32-bit pictures does.
TEST(TtModes, ColourBytesMatchTheRulesForPremultipliedSources) {
  InitTables();
  const ref::Pic srcT = ref::MakePicT(41, 29, 5, 0x123456);
  const unsigned modes[] = {0, 1, 2, 3, 4, 8, 10, 11, 12, 13, 5, 41};
  for (unsigned mode : modes)
    for (unsigned level : {1u, 128u, 255u})
      for (int32_t key : {-1, -2, 0x123456})
        for (int toned = 0; toned < 2; toned++)
          for (int flags : {0, 0x30}) {
            ref::Blit b;
            b.x = 2, b.y = 1, b.w = 37, b.h = 25, b.sx = 3, b.sy = 2, b.sw = srcT.w, b.sh = srcT.h;
            b.key = key, b.mode = mode, b.level = level, b.flags = flags;
            if (toned) b.toneR = 200, b.toneG = 90, b.toneB = 30;
            Pic32 dst(44, 30, 6);
            // The expected picture holds just the colour bytes of the same starting target, so the
            // 24-bit reference can draw on it. Byte 3 stays out of this comparison.
            ref::Pic want24;
            want24.w = 44, want24.h = 30, want24.bpp = 3;
            for (size_t i = 0; i < 44 * 30; i++)
              for (int c = 0; c < 3; c++) want24.px.push_back(dst.px[i * 4 + c]);
            ref::DrawFT(want24, srcT, b);
            // A copy is needed because the view takes a pointer to writable pixels while the
            // source is const.
            ref::Pic s = srcT;
            ImageT sv{s.px.data(), s.w, s.h}, dv = dst.View();
            int tone[3] = {b.toneR, b.toneG, b.toneB};
            Draw(&dv, &sv, b.x, b.y, b.w, b.h, b.sx, b.sy, tone, key, nullptr, mode, level, flags);
            for (size_t i = 0; i < 44 * 30; i++)
              for (int c = 0; c < 3; c++)
                ASSERT_EQ(dst.px[i * 4 + c], want24.px[i * 3 + c])
                    << "mode " << mode << " level " << level << " key " << key << " toned " << toned << " flags "
                    << flags << " pixel " << i % 44 << "," << i / 44;
          }
}

}  // namespace

namespace {

// Opaque, untoned waves and warps place the same pixels as the 24-bit
// family: the colour bytes agree with family FF's draw of the same picture.
TEST(TtWaves, GeometryMatchesThe24BitFamily) {
  InitTables();
  const int W = 97, H = 73;
  Pic32 src(W, H, 8);
  ref::Pic src24;
  src24.w = W, src24.h = H, src24.bpp = 3;
  for (int i = 0; i < W * H; i++)
    for (int c = 0; c < 3; c++) src24.px.push_back(src.px[i * 4 + c]);
  int neutral[3] = {128, 128, 128};
  for (unsigned mode : {17u, 19u, 21u})
    for (unsigned level : {0x0001u, 0x30FFu, 0xC880u, 0x0100u})
      for (int flags : {0, 0x10, 0x20, 0x30}) {
        Pic32 dst(90, 70, 9);
        ref::Pic want;
        want.w = 90, want.h = 70, want.bpp = 3;
        for (int i = 0; i < 90 * 70; i++)
          for (int c = 0; c < 3; c++) want.px.push_back(dst.px[i * 4 + c]);
        ref::Blit b;
        // The source part ends at column 90 and row 70, inside the 97 x 73 picture, so no pixel is
        // lost to the source's edge.
        b.x = 3, b.y = 2, b.w = 85, b.h = 66, b.sx = 5, b.sy = 4, b.sw = W, b.sh = H;
        b.mode = mode, b.level = level, b.flags = flags;
        ref::DrawTransFF(want, src24, b);
        ImageT s = src.View(), d = dst.View();
        Draw(&d, &s, b.x, b.y, b.w, b.h, b.sx, b.sy, neutral, -1, nullptr, mode, level, flags);
        for (int i = 0; i < 90 * 70; i++)
          for (int c = 0; c < 3; c++)
            ASSERT_EQ(dst.px[i * 4 + c], want.px[i * 3 + c])
                << "mode " << mode << " level " << level << " flags " << flags << " at " << i % 90 << "," << i / 90;
      }
}

}  // namespace
