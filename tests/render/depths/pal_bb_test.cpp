// Family BB onto the 8-bit screen: every mode against the reference model
// over levels, tones, keys, widths and clips with a palette that holds
// duplicate colours; the worked examples; missing pictures and a screen
// without tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/render/depths/drw_bb.h"
#include "game/render/depths/drw_depths.h"
#include "game/shell/img_palette.h"
#include "tests/support/ref_bb.h"
#include "tests/support/ref_ft_draw.h"

namespace {

// A 6 x 6 x 6 colour cube (steps of 51), a grey ramp, and at the end
// copies of earlier entries (black among them) and odd fourth bytes.
void FixturePalette(uint32_t* pal) {
  // Entry 36r + 6g + b holds the colour (51r, 51g, 51b), so 180 is pure red, 30 pure green, 5 pure
  // blue and 215 white. The tests below rely on these numbers.
  for (int i = 0; i < 216; i++) {
    uint32_t r = i / 36 * 51, g = i / 6 % 6 * 51, b = i % 6 * 51;
    pal[i] = r << 16 | g << 8 | b;
  }
  for (int i = 216; i < 240; i++) {
    // The ramp runs from 5 to 235 in tens. None of its values is a multiple of 51, so no grey here
    // repeats a cube colour.
    uint32_t v = (uint32_t)(i - 216) * 10 + 5;
    pal[i] = v << 16 | v << 8 | v;
  }
  // Entry 241, for example, takes the colour of entry 61 (241 * 37 % 216) with 1 in its top byte.
  for (int i = 240; i < 256; i++) pal[i] = pal[(i * 37) % 216] | (uint32_t)(i & 3) << 24;
  pal[240] = pal[10];
  pal[255] = pal[0];
}

// Gives the drawing code and the reference model the same palette. The global palette pointer
// refers to pal_ inside the fixture while a test runs, so it must not outlive the object.
class DepthPalBB : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_PaletteBGRX;
    FixturePalette(pal_);
    memcpy(screen_.bgrx, pal_, sizeof pal_);
    // The table build takes no arguments, so the global has to point at the fixture's palette
    // first. If the assertion below fails, the test body is skipped but TearDown still restores
    // the pointer.
    g_PaletteBGRX = pal_;
    ASSERT_EQ(IMG_BuildPaletteTables(), 1);
  }
  void TearDown() override {
    IMG_FreePaletteTables();
    g_PaletteBGRX = saved_;
  }
  // The same size and seed give the same picture on each run. The size must be at least 1 x 1,
  // because the first pixel is written unconditionally.
  static ref::PicIdx Make(int w, int h, uint32_t seed) {
    ref::PicIdx p;
    p.w = w;
    p.h = h;
    p.px.resize((size_t)w * h);
    uint32_t s = seed * 2654435761u + 7u;
    for (size_t i = 0; i < p.px.size(); i++) {
      s = s * 1103515245u + 12345u;
      // Takes the middle bits of the generator's state, since the lowest bits of such a generator
      // repeat after very short periods.
      p.px[i] = (uint8_t)(s >> 16);
    }
    // Both ends of the index range, which the keys 0 and 255 hit.
    p.px[0] = 0;
    if (p.px.size() > 3) p.px[3] = 255;
    return p;
  }
  // The view borrows the picture's pixels and the palette without copying them, so p must neither
  // be resized nor destroyed while the view is in use. The palette may be null.
  static ImageB View(ref::PicIdx& p, uint32_t* pal) {
    ImageB b{};
    b.indices = p.px.data();
    b.palette = pal;
    b.width = p.w;
    b.height = p.h;
    return b;
  }
  // Draws b through the public entry point. The target carries the screen palette and the source
  // carries `own`, which is null in tests that need no source palette. The mode word holds the
  // level in its upper 16 bits and the mode in the lower 16.
  int Draw(ref::PicIdx& dst, ref::PicIdx& src, uint32_t* own, const ref::BlitBB& b) {
    ImageB t = View(dst, pal_), s = View(src, own);
    return DRW_DrawBMP_BB(&t, b.x, b.y, &s, b.sx, b.sy, b.w, b.h, b.key, b.clip, b.toneR, b.toneG, b.toneB,
                          b.modeWord);
  }
  uint32_t pal_[256];
  uint32_t* saved_ = nullptr;
  ref::ScreenPal screen_;
};

struct Tone {
  int r, g, b;
};
// Neutral, one step off neutral in a single channel, clearly tinted, and above the 255 limit.
const Tone kTones[] = {{128, 128, 128}, {128, 128, 129}, {200, 100, 60}, {300, 300, 300}};
// Alpha works in blocks of level / 8, so 7 and 8 sit on either side of the first block boundary,
// and 255 falls in block 31. 256 and 400 test the top of the range and beyond.
const int kLevels[] = {0, 1, 7, 8, 128, 255, 256, 400};
// -1 and 300 cannot equal a byte index, while 0 and 255 are placed in every source of four or more
// pixels by Make.
const int kKeys[] = {-1, 0, 255, 300};
const ClipArea kClip = {1, 1, 9, 5};

std::string Describe(const ref::BlitBB& b) {
  char line[200];
  snprintf(line, sizeof line, "mode %u level %u tone (%d,%d,%d) key %d at (%d,%d) from (%d,%d) size %dx%d clip %s",
           b.modeWord & 0xFFFF, b.modeWord >> 16, b.toneR, b.toneG, b.toneB, b.key, b.x, b.y, b.sx, b.sy, b.w, b.h,
           b.clip == nullptr ? "null" : b.clip == DRW_NO_CLIP ? "none" : "rect");
  return line;
}

TEST_F(DepthPalBB, EveryModeMatchesTheModel) {
  const ref::PicIdx dst0 = Make(12, 6, 3);
  ref::PicIdx src = Make(11, 5, 9);
  uint32_t own[256];
  // The product wraps as unsigned, and the shift clears the fourth byte, giving the source colours
  // unrelated to the screen's.
  for (int i = 0; i < 256; i++) own[i] = (uint32_t)(i * 2654435761u) >> 8;
  int failures = 0;
  long cases = 0;
  for (int mode = 0; mode <= 300; mode++)
    for (int level : kLevels)
      for (const Tone& t : kTones)
        for (int key : kKeys)
          for (int w = 1; w <= 9; w++) {
            ref::BlitBB b;
            // Positions and clips vary with the width: cut on the left and
            // top, inside, cut on the right by the clip and by the target.
            const int v = (w + mode + key) % 4;
            // For width 5, mode 0 and key 0, v is 1: the block starts at x = 2 and uses the clip
            // rectangle. With v = 2 the same width starts at 8 and covers columns 8 to 12, one
            // past the last column, 11.
            b.x = v == 0 ? -1 : v == 1 ? 2 : v == 2 ? 12 - w + 1 : 4;
            b.y = v == 0 ? -1 : v == 3 ? 2 : 0;
            // The offset is at most 2, so even 9 columns end at the source's width of 11, and the
            // rows fit as well. Cuts in this test therefore come from the target or the clip.
            b.sx = (w + level) % 3;
            b.sy = v == 2 ? 1 : 0;
            b.w = w;
            b.h = 3 + v % 2;
            b.key = key;
            b.clip = v == 1 ? &kClip : v == 2 ? DRW_NO_CLIP : nullptr;
            b.toneR = t.r, b.toneG = t.g, b.toneB = t.b;
            b.modeWord = (uint32_t)level << 16 | (uint32_t)mode;
            ref::PicIdx got = dst0, want = dst0;
            const int r = Draw(got, src, own, b);
            const int rw = ref::DrawBB(want, src, own, screen_, b);
            cases++;
            // The counter moves only on a mismatch, so all failures are counted but only the first
            // ten are printed.
            if ((r != rw || got.px != want.px) && failures++ < 10) {
              // If only the return values differ, k reaches the end and the message leaves out the
              // pixel part.
              size_t k = 0;
              while (k < got.px.size() && got.px[k] == want.px[k]) k++;
              ADD_FAILURE() << Describe(b) << ": returned " << r << " (model " << rw << ")"
                            << (k < got.px.size() ? ", first wrong pixel " + std::to_string(k) + " got " +
                                                        std::to_string(got.px[k]) + " want " +
                                                        std::to_string(want.px[k])
                                                  : std::string());
            }
          }
  EXPECT_EQ(failures, 0) << "of " << cases;
}

// The worked examples.

TEST_F(DepthPalBB, NearlyNeutralToneGoesThroughTheCube) {
  // Entry 240 repeats entry 10's colour: a plain copy keeps 240, the toned
  // copy finds the first entry of that colour.
  ref::PicIdx src = Make(3, 1, 1), dst = Make(3, 1, 2);
  src.px = {240, 240, 240};
  ref::BlitBB b;
  b.w = 3, b.h = 1;
  ref::PicIdx plain = dst;
  ASSERT_EQ(Draw(plain, src, nullptr, b), 1);
  EXPECT_EQ(plain.px, (std::vector<uint8_t>{240, 240, 240}));
  // A single step in one channel is enough to leave the plain index copy and go through the colour
  // lookup.
  b.toneB = 129;
  ASSERT_EQ(Draw(dst, src, nullptr, b), 1);
  EXPECT_EQ(dst.px, (std::vector<uint8_t>{10, 10, 10}));
}

TEST_F(DepthPalBB, AlphaWeighsThePictureByLevelOverEight) {
  // White (215) over black (0) and black over white; the red of the
  // colour found must lie in the range.
  struct Row {
    // The result is a palette entry rather than an exact mix, so a range of reds is accepted. For
    // the half mix of 120, both neighbouring greys, 115 and 125, pass.
    int level, s, d, minRed, maxRed;
  } rows[] = {
      {7, 215, 0, 0, 0},        // block 0: the target's own colour
      {7, 0, 215, 255, 255},    //
      {255, 215, 0, 230, 255},  // block 31: 31/32 of white, (240, 240, 240)
      {255, 0, 215, 0, 0},      // 1/32 of white, (0, 0, 0) in the cube
      {128, 215, 0, 100, 160},  // half of white, (120, 120, 120)
  };
  for (const Row& r : rows) {
    ref::PicIdx src = Make(1, 1, 1), dst = Make(1, 1, 1);
    src.px = {(uint8_t)r.s};
    dst.px = {(uint8_t)r.d};
    ref::BlitBB b;
    b.w = b.h = 1;
    b.modeWord = (uint32_t)r.level << 16 | DRW_MODE_ALPHA;
    ASSERT_EQ(Draw(dst, src, nullptr, b), 1);
    const int red = (int)(pal_[dst.px[0]] >> 16 & 255);
    EXPECT_GE(red, r.minRed) << r.level << " " << r.s;
    EXPECT_LE(red, r.maxRed) << r.level << " " << r.s;
  }
}

TEST_F(DepthPalBB, FivePixelOpaqueAddWritesEveryPixelOfEveryRow) {
  // Black target plus each source colour is that colour, found again.
  ref::PicIdx dst;
  // The 5-pixel rows go in at x = 1, leaving columns 0 and 6 as untouched borders that reveal a
  // write too far to either side.
  dst.w = 7, dst.h = 3;
  dst.px.assign(21, 0);
  ref::PicIdx src;
  src.w = 5, src.h = 3;
  // All are cube entries, hence the first of their colour, so the lookup must return the same
  // index. None is 0, so a skipped pixel shows against the black target.
  src.px = {1, 7, 43, 100, 215, 5, 30, 180, 211, 36, 6, 12, 72, 144, 199};
  ref::BlitBB b;
  b.x = 1, b.w = 5, b.h = 3;
  b.modeWord = DRW_MODE_ADD;
  ASSERT_EQ(Draw(dst, src, nullptr, b), 1);
  for (int y = 0; y < 3; y++) {
    EXPECT_EQ(dst.At(0, y), 0);
    EXPECT_EQ(dst.At(6, y), 0);
    for (int x = 0; x < 5; x++) EXPECT_EQ(dst.At(1 + x, y), src.At(x, y)) << x << "," << y;
  }
}

TEST_F(DepthPalBB, RemapLeavesKeyPixelsAndFindsTheOwnColours) {
  ref::PicIdx dst = Make(4, 1, 5);
  const ref::PicIdx before = dst;
  ref::PicIdx src;
  src.w = 4, src.h = 1;
  src.px = {9, 3, 9, 4};
  uint32_t own[256] = {};
  own[3] = 0x00FF0000;  // red: cube entry 180
  own[4] = 0x000000FF;  // blue: 5
  // The key's colour is green, cube entry 30, so drawing the first key pixel would replace the
  // target's 0 there with 30.
  own[9] = 0x0000FF00;
  ref::BlitBB b;
  b.w = 4, b.h = 1, b.key = 9;
  b.modeWord = DRW_MODE_REMAP;
  ASSERT_EQ(Draw(dst, src, own, b), 1);
  EXPECT_EQ(dst.px, (std::vector<uint8_t>{before.px[0], 180, before.px[2], 5}));
  // With any tone the remap draws nothing.
  ref::PicIdx toned = before;
  b.toneG = 100;
  // The call still reports 1 although no pixel changes.
  EXPECT_EQ(Draw(toned, src, own, b), 1);
  EXPECT_EQ(toned.px, before.px);
}

// The changes.

TEST_F(DepthPalBB, MissingPictureOrTargetReturnsZeroWithItsMessage) {
  ref::PicIdx p = Make(4, 4, 1);
  // A zeroed picture has null indices and must be reported just like a null pointer.
  ImageB ok = View(p, pal_), none{};
  for (int mode : {0, 1, 10, 256}) {
    {
      ref::LogCapture log;
      EXPECT_EQ(DRW_DrawBMP_BB(&ok, 0, 0, &none, 0, 0, 4, 4, -1, nullptr, 128, 128, 128, 0x800000u | mode), 0);
      EXPECT_EQ(log.Text(), "画像領域がありません\n");
    }
    {
      ref::LogCapture log;
      EXPECT_EQ(DRW_DrawBMP_BB(&none, 0, 0, &ok, 0, 0, 4, 4, -1, nullptr, 128, 128, 128, 0x800000u | mode), 0);
      EXPECT_EQ(log.Text(), "描画領域がありません\n");
    }
    // Checked before clipping: a rectangle that misses still reports.
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_BB(nullptr, 900, 900, &ok, 0, 0, 4, 4, -1, nullptr, 128, 128, 128, mode), 0);
    EXPECT_EQ(log.Text(), "描画領域がありません\n");
  }
  // Each loop checks for itself too.
  ref::LogCapture log;
  // A zeroed source and a null source each add one message to the same capture.
  EXPECT_EQ(DRW_DrawBMP_BB_Add(&ok, 0, 0, &none, 0, 0, 4, 4, -1, nullptr, 128, 128, 128), 0);
  EXPECT_EQ(DRW_DrawBMP_BB_Alpha(&ok, 0, 0, nullptr, 0, 0, 4, 4, -1, nullptr, 128, 128, 128, 64), 0);
  EXPECT_EQ(log.Text(), "画像領域がありません\n画像領域がありません\n");
}

TEST_F(DepthPalBB, LevelAboveTwoFiftySixIsACopyAndToneAboveTwoFiftyFiveIsFull) {
  ref::PicIdx src = Make(6, 2, 4), dst0 = Make(6, 2, 8);
  ref::BlitBB b;
  b.w = 6, b.h = 2;
  b.modeWord = 400u << 16 | DRW_MODE_ALPHA;
  ref::PicIdx a = dst0, copy = dst0;
  Draw(a, src, nullptr, b);
  b.modeWord = DRW_MODE_COPY;
  Draw(copy, src, nullptr, b);
  EXPECT_EQ(a.px, copy.px);
  EXPECT_EQ(a.px, src.px);
  b.toneR = b.toneG = b.toneB = 300;
  ref::PicIdx t300 = dst0, t255 = dst0;
  Draw(t300, src, nullptr, b);
  b.toneR = b.toneG = b.toneB = 255;
  Draw(t255, src, nullptr, b);
  EXPECT_EQ(t300.px, t255.px);
  // Full brightness is white (215, the first white) everywhere.
  EXPECT_EQ(t255.px, std::vector<uint8_t>(12, 215));
}

TEST_F(DepthPalBB, WithoutTablesOnlyThePlainCopyDraws) {
  IMG_FreePaletteTables();
  // The model keeps its own flag, so it has to be told separately that the tables are gone.
  screen_.tables = false;
  ref::PicIdx src = Make(5, 3, 4), dst0 = Make(7, 4, 8);
  uint32_t own[256] = {};
  for (uint32_t mode : {0u, 1u, 3u, 4u, 10u, 12u, 256u})
    for (int tone : {128, 90})
      for (int level : {0, 100, 256}) {
        ref::BlitBB b;
        b.x = 1, b.w = 5, b.h = 3;
        b.toneR = tone;
        b.modeWord = (uint32_t)level << 16 | mode;
        ref::PicIdx got = dst0, want = dst0;
        EXPECT_EQ(Draw(got, src, own, b), 1);
        ref::DrawBB(want, src, own, screen_, b);
        EXPECT_EQ(got.px, want.px) << Describe(b);
        // With neutral tone, modes 0 and 12 draw at each level and mode 10 only at 256. The other
        // cases leave the target as it was, yet still return 1.
        bool plainCopy = tone == 128 && (mode != 10 || level == 256) && mode != 1 && mode != 3 && mode != 4 &&
                         mode != 256 && !(mode == 10 && level == 0);
        EXPECT_EQ(got.px != dst0.px, plainCopy) << Describe(b);
      }
}

TEST_F(DepthPalBB, NothingIsWrittenOutsideTheTargetWithoutClipping) {
  // A block larger than the target, with no clipping asked for, is cut to it.
  ref::PicIdx src = Make(20, 20, 2);
  // 64 guard bytes lie on each side of the 48 target pixels. The block at (-3, -2) passes all four
  // edges of the 8 x 6 target.
  std::vector<uint8_t> mem(64 + 8 * 6 + 64, 0xAB);
  ImageB t{};
  t.indices = mem.data() + 64;
  t.width = 8, t.height = 6;
  ImageB s = View(src, nullptr);
  for (uint32_t mode : {0u, 1u, 10u | 128u << 16})
    EXPECT_EQ(DRW_DrawBMP_BB(&t, -3, -2, &s, 0, 0, 20, 20, -1, DRW_NO_CLIP, 128, 128, 128, mode), 1);
  for (int i = 0; i < 64; i++) {
    EXPECT_EQ(mem[i], 0xAB);
    EXPECT_EQ(mem[64 + 48 + i], 0xAB);
  }
  // Sizes of 0 or less draw nothing.
  EXPECT_EQ(DRW_DrawBMP_BB(&t, 0, 0, &s, 0, 0, 0, 5, -1, nullptr, 128, 128, 128, 0), 0);
  EXPECT_EQ(DRW_DrawBMP_BB(&t, 0, 0, &s, 0, 0, 5, -3, -1, nullptr, 128, 128, 128, 0), 0);
}

}  // namespace

namespace {

TEST_F(DepthPalBB, SeededRandomDrawsMatchTheModel) {
  uint32_t s = 8;
  // The state is captured by reference, so successive calls continue one sequence from the fixed
  // seed.
  auto rnd = [&s]() {
    s = s * 1103515245u + 12345u;
    return s >> 8;
  };
  static const ClipArea clip = {2, 1, 30, 20};
  int failures = 0;
  uint32_t own[256];
  for (int i = 0; i < 256; i++) own[i] = (uint32_t)(i * 40503u) & 0xFFFFFF;
  for (int k = 0; k < 4000; k++) {
    ref::PicIdx dst = Make(3 + rnd() % 40, 3 + rnd() % 30, (uint32_t)k), src = Make(1 + rnd() % 30, 1 + rnd() % 20, k + 7u);
    ref::BlitBB b;
    b.x = (int)(rnd() % 50) - 10, b.y = (int)(rnd() % 40) - 10;
    // Source offsets run from -3 to 30 and -3 to 20, so blocks may begin before the source or
    // beyond its end. Sizes start at -2 to include empty draws.
    b.sx = (int)(rnd() % 34) - 3, b.sy = (int)(rnd() % 24) - 3;
    b.w = (int)(rnd() % 45) - 2, b.h = (int)(rnd() % 35) - 2;
    static const uint32_t modes[] = {0, 1, 3, 4, 10, 12, 256, 2, 300};
    b.modeWord = (rnd() % 300) << 16 | modes[rnd() % 9];
    static const int keys[] = {-1, 0, 7, 255, 300, -2};
    b.key = keys[rnd() % 6];
    // Red is neutral in about half the cases and green in two thirds, so roughly a third keep the
    // neutral tone and reach the untoned paths.
    b.toneR = rnd() % 2 ? 128 : (int)(rnd() % 300), b.toneG = rnd() % 3 ? 128 : (int)(rnd() % 256);
    b.clip = rnd() % 3 == 0 ? &clip : rnd() % 2 ? nullptr : DRW_NO_CLIP;
    ref::PicIdx got = dst, want = dst;
    const int r = Draw(got, src, own, b), rw = ref::DrawBB(want, src, own, screen_, b);
    if ((r != rw || got.px != want.px) && failures++ < 10)
      ADD_FAILURE() << "case " << k << ": " << Describe(b) << ": returned " << r << " (model " << rw << ")";
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
