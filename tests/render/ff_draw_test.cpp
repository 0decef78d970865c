// Family FF against the reference model: every mode over a table of
// levels, tones, keys, mirror/flip and clips on small odd-sized pictures,
// then the dispatcher's own rules and the worked examples of the rules.
#include <gtest/gtest.h>

#include <string>

#include "game/render/drw_ff.h"
#include "game/render/prm.h"
#include "game/render/render.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_rand.h"
#include "game/shell/sys_util.h"
#include "platform/fake/fake_control.h"
#include "tests/support/ref_blend.h"

namespace {

// The random tables are those of a fresh run, also when several tests share
// one process.
void InitTables() {
  // The seed has to be set before the tables are built, because setting it afterwards would no
  // longer change their contents.
  g_RandState = 1;
  DRW_InitTables();
  PRM_InitMathTables();
}

// The view borrows the pixels of p. It must not outlive p, and it has to be made again if the
// vector may have moved its storage.
ImageF View(ref::Pic& p) { return ImageF{p.px.data(), p.w, p.h}; }

// The context keeps pointers to the pictures and passes on the clip pointer of b, so callers hold
// all of these in locals until the draw has returned.
DrawContext Ctx(ImageF* dst, ImageF* src, const ref::Blit& b) {
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_F, dst, b.x, b.y, b.w, b.h, IMG_FMT_F, src, b.sx, b.sy, b.sw, b.sh, 0, nullptr, 0, 0, 0,
               0, b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level), 0, b.flags);
  return c;
}

// Index of the first differing byte, or -1.
long FirstDiff(const ref::Pic& a, const ref::Pic& b) {
  // The loop is bounded by the size of a alone, so both pictures must have the same dimensions.
  for (size_t i = 0; i < a.px.size(); i++)
    if (a.px[i] != b.px[i]) return (long)i;
  return -1;
}

// The whole log kept so far is searched and nothing here empties it. A check that some text is
// absent therefore has to come before the draw that would write it.
bool LogHas(const std::string& text) {
  for (const std::string& l : FakeLogLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// A source whose every third pixel carries the key colour.
const int32_t kKey = 0x123456;
ref::Pic KeyedSource(int w, int h, uint32_t seed) {
  ref::Pic s = ref::MakePic(w, h, 3, seed);
  // i counts pixels, and the bytes are stored blue, green, red, so 0x123456 becomes 0x56, 0x34,
  // 0x12. At a width of 13 the keyed columns shift from row to row: 0, 3, 6 in the first row, then
  // 2, 5, 8.
  for (int i = 0; i < w * h; i += 3) {
    s.px[i * 3 + 0] = 0x56;
    s.px[i * 3 + 1] = 0x34;
    s.px[i * 3 + 2] = 0x12;
  }
  return s;
}

struct Geometry {
  const char* name;
  int x, y, w, h, sx, sy;
};
// Chosen for the 23x17 target and the 13x11 source of the case table. The second entry covers
// columns -3 to 11 and rows 5 to 17, one row too many, and is also larger than the source. The
// third passes the right edge of the target (14 + 12 = 26) and asks for source columns from -3 and
// rows up to 13.
const Geometry kGeometries[] = {
    {"inside", 3, 2, 9, 7, 2, 1},
    {"cut by clip and target", -3, 5, 15, 13, 0, 0},
    {"source overhang", 14, -2, 12, 10, -3, 4},
};

const ClipArea kClip = {2, 1, 19, 14};
// Left lies beyond right and top beyond bottom, so no pixel satisfies the rectangle.
const ClipArea kInvertedClip = {15, 12, 3, 2};

class FFModes : public ::testing::TestWithParam<unsigned> {};

TEST_P(FFModes, MatchesReferenceOverCaseTable) {
  InitTables();
  const unsigned mode = GetParam();
  const unsigned levels[] = {0, 1, 128, 255, 256};
  struct Tone {
    int r, g, b;
  };
  const Tone tones[] = {{128, 128, 128}, {200, 60, 128}, {255, 0, 255}, {300, -20, 128}};
  const int32_t keys[] = {-1, kKey, -2};
  const int flagsList[] = {0, DRW_FLAG_MIRROR, DRW_FLAG_FLIP, DRW_FLAG_MIRROR | DRW_FLAG_FLIP};
  // Null and DRW_NO_CLIP are different requests: null still trims to a default area, as
  // NullClipTrimsTo640x480 shows, whereas DRW_NO_CLIP does not.
  const ClipArea* clips[] = {nullptr, &kClip, DRW_NO_CLIP, &kInvertedClip};
  ref::Pic src = KeyedSource(13, 11, 7);
  const ref::Pic dst0 = ref::MakePic(23, 17, 3, 99);
  int cases = 0;
  for (unsigned level : levels)
    for (const Tone& t : tones)
      for (int32_t key : keys)
        for (int flags : flagsList)
          for (const ClipArea* clip : clips)
            for (const Geometry& g : kGeometries) {
              // With DRW_NO_CLIP just the geometry that lies inside both pictures is drawn.
              // Comparing the names as pointers is enough, because g refers to the table entry
              // itself.
              if (clip == DRW_NO_CLIP && g.name != kGeometries[0].name) continue;
              ref::Blit b;
              b.x = g.x, b.y = g.y, b.w = g.w, b.h = g.h, b.sx = g.sx, b.sy = g.sy;
              b.sw = src.w, b.sh = src.h;
              b.toneR = t.r, b.toneG = t.g, b.toneB = t.b;
              b.key = key, b.clip = clip, b.mode = mode, b.level = level, b.flags = flags;
              // Both sides start from the same untouched picture in each case, so a difference
              // cannot carry over into the next one.
              ref::Pic want = dst0, got = dst0;
              int wantRet = ref::DrawBlit(want, src, b);
              ImageF d = View(got), s = View(src);
              int gotRet = DRW_DrawBMP_FF(Ctx(&d, &s, b));
              long diff = FirstDiff(want, got);
              ASSERT_TRUE(diff < 0 && wantRet == gotRet)
                  << "mode " << mode << " level " << level << " tone " << t.r << "," << t.g << "," << t.b << " key "
                  << key << " flags " << flags << " clip " << (clip == nullptr ? "null" : clip == &kClip ? "rect" : clip == DRW_NO_CLIP ? "none" : "inverted")
                  << " geometry " << g.name << ": first differing byte " << diff << " (pixel " << diff / 3 % dst0.w
                  << "," << diff / 3 / dst0.w << ") want " << (diff >= 0 ? (int)want.px[diff] : -1) << " got "
                  << (diff >= 0 ? (int)got.px[diff] : -1) << "; result " << gotRet << " want " << wantRet;
              cases++;
            }
  // The table yields 5 levels * 4 tones * 3 keys * 4 flags * 10 clip and geometry pairs = 2400
  // cases. The bound catches a change that makes the loops skip most of them.
  EXPECT_GT(cases, 500);
}

INSTANTIATE_TEST_SUITE_P(AllModes, FFModes,
                         ::testing::Values(0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u,
                                           41u, 300u),
                         [](const ::testing::TestParamInfo<unsigned>& i) { return "Mode" + std::to_string(i.param); });

// Levels beyond the tables: brought into range, never read outside them.
TEST(FFLevels, OutOfRangeLevelsAreLimited) {
  InitTables();
  ref::Pic src = KeyedSource(13, 11, 3);
  const ref::Pic dst0 = ref::MakePic(23, 17, 3, 5);
  const unsigned modes[] = {10, 11, 12, 13, 15};
  const unsigned levels[] = {257, 300, 4095, 65535};
  for (unsigned mode : modes)
    for (unsigned level : levels) {
      ref::Blit b;
      b.x = 1, b.y = 1, b.w = 12, b.h = 10, b.sw = src.w, b.sh = src.h, b.mode = mode, b.level = level;
      ref::Pic want = dst0, got = dst0;
      // Scatter above 255 draws as 255; the others above 256 as Copy.
      ref::Blit bref = b;
      if (mode == 15) bref.level = 255; else bref.mode = 0;
      ref::DrawBlit(want, src, bref);
      ImageF d = View(got), s = View(src);
      EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&d, &s, b)), 1);
      EXPECT_LT(FirstDiff(want, got), 0) << "mode " << mode << " level " << level;
    }
}

// ---- the dispatcher's rules --------------------------------------------------

TEST(FFDispatch, MissingPicturesLogAndReturnZero) {
  InitTables();
  ref::Pic p = ref::MakePic(8, 8, 3, 1);
  // empty has a valid size and a null pixel pointer, so the pointer alone must be enough for the
  // picture to count as missing.
  ImageF good = View(p), empty = {nullptr, 8, 8};
  ref::Blit b;
  b.w = b.h = 4, b.sw = b.sh = 8;
  EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&empty, &good, b)), 0);
  EXPECT_TRUE(LogHas("描画領域がありません[DRW_DrawBMP_FF]\n"));
  // This has to stand before the second draw, which writes exactly this text to the same log.
  EXPECT_FALSE(LogHas("画像領域がありません[DRW_DrawBMP_FF]\n"));
  EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&good, &empty, b)), 0);
  EXPECT_TRUE(LogHas("画像領域がありません[DRW_DrawBMP_FF]\n"));
}

TEST(FFDispatch, ClippedToNothingReturnsZero) {
  InitTables();
  ref::Pic d = ref::MakePic(20, 20, 3, 1), s = ref::MakePic(10, 10, 3, 2);
  const ref::Pic d0 = d;
  ImageF dv = View(d), sv = View(s);
  ref::Blit b;
  b.sw = b.sh = 10, b.w = 5, b.h = 5;
  const ClipArea clip = {0, 0, 10, 10};
  struct Case {
    int x, y, w, h;
    const ClipArea* clip;
  } cases[] = {{10, 0, 5, 5, &clip}, {-5, 0, 5, 5, &clip}, {0, 20, 5, 5, nullptr}, {0, 0, 0, 5, nullptr},
               {3, 3, -4, 5, nullptr}, {3, 3, 5, -2, nullptr}};
  // The first two blocks just touch the clip: one starts at its exclusive right edge 10, the other
  // ends at -5 + 5 = 0. The third lies below the 20-row target, and the rest have a zero or
  // negative size.
  for (const Case& c : cases) {
    b.x = c.x, b.y = c.y, b.w = c.w, b.h = c.h, b.clip = c.clip;
    EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), 0) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
  // One comparison at the end is enough, since a pixel written by any of the cases would most
  // likely still differ from the start picture.
  EXPECT_EQ(d.px, d0.px);
}

// Negative sizes and broken promises with clip -1 stay inside the pictures.
TEST(FFDispatch, NoClipKeepsBrokenPromisesInsideThePictures) {
  InitTables();
  ref::Pic d = ref::MakePic(9, 7, 3, 1), s = ref::MakePic(5, 5, 3, 2);
  ImageF dv = View(d), sv = View(s);
  ref::Blit b;
  b.clip = DRW_NO_CLIP;
  b.sw = b.sh = 5;
  // In order: a block larger than the 9x7 target on all sides, one that passes its bottom-right
  // corner (6 + 5 = 11), one that reads source columns 3 to 7 of a picture with 5, and one of
  // negative width.
  const int tries[][6] = {{-3, -3, 20, 20, 0, 0}, {6, 4, 5, 5, 0, 0}, {0, 0, 5, 5, 3, 3}, {0, 0, -5, 5, 0, 0}};
  for (auto& t : tries)
    for (unsigned mode : {0u, 1u, 10u, 15u}) {
      b.x = t[0], b.y = t[1], b.w = t[2], b.h = t[3], b.sx = t[4], b.sy = t[5], b.mode = mode, b.level = 100;
      // d is not reset between draws. The model starts from whatever the last draw left, so each
      // comparison still judges a single draw.
      ref::Pic want = d;
      int wantRet = ref::DrawBlit(want, s, b);
      EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), wantRet);
      EXPECT_EQ(d.px, want.px);
    }
}

// Mirror and flip with an extent that would reach outside the source.
TEST(FFDispatch, MirrorExtentOutsideTheSourceDrawsNothing) {
  InitTables();
  ref::Pic d = ref::MakePic(9, 7, 3, 1), s = ref::MakePic(5, 5, 3, 2);
  const ref::Pic d0 = d;
  ImageF dv = View(d), sv = View(s);
  ref::Blit b;
  b.w = b.h = 4;
  // The extent says 12 columns where the source has 5. Mirroring counts from the far end of the
  // extent, so such a value must be refused and not followed into memory outside the picture.
  b.sw = 12, b.sh = 5, b.flags = DRW_FLAG_MIRROR;
  EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), 0);
  // A negative extent is refused in the same way, here for the rows under flip.
  b.sw = 5, b.sh = -3, b.flags = DRW_FLAG_FLIP;
  EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), 0);
  EXPECT_EQ(d.px, d0.px);
}

TEST(FFDispatch, AlphaAndDitherLevelShortcuts) {
  InitTables();
  ref::Pic s = ref::MakePic(11, 9, 3, 4);
  const ref::Pic d0 = ref::MakePic(11, 9, 3, 5);
  for (unsigned mode : {10u, 12u}) {
    ref::Pic d = d0;
    ImageF dv = View(d), sv = View(s);
    ref::Blit b;
    b.w = 11, b.h = 9, b.sw = 11, b.sh = 9, b.mode = mode, b.level = 0;
    // The result is 1 although no pixel changes, unlike a draw clipped to nothing, which returns
    // 0. As d still equals d0, the same buffer can serve the level 256 draw below.
    EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), 1);
    EXPECT_EQ(d.px, d0.px) << "level 0 draws nothing in mode " << mode;
    b.level = 256;
    EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), 1);
    EXPECT_EQ(d.px, s.px) << "level 256 copies in mode " << mode;
  }
}

// The loops called directly keep their own level checks.
TEST(FFDispatch, LoopsCalledDirectlyCheckTheirLevels) {
  InitTables();
  ref::Pic s = ref::MakePic(7, 5, 3, 4);
  const ref::Pic d0 = ref::MakePic(7, 5, 3, 5);
  ref::Pic d = d0;
  ImageF dv = View(d), sv = View(s);
  ref::Blit b;
  b.w = 7, b.h = 5, b.sw = 7, b.sh = 5, b.mode = 10, b.level = 256;
  DrawContext c = Ctx(&dv, &sv, b);
  EXPECT_EQ(DRW_DrawBMP_FF_Alpha(&c), 1);
  EXPECT_EQ(d.px, s.px);
  d = d0;
  // Assigning to d may replace its storage, so the view and then the context are made again before
  // the next draw.
  dv = View(d);
  c = Ctx(&dv, &sv, b);
  // The level is written straight into the context, without DRW_ModeWord or the dispatcher, so the
  // check inside the loop is the one that is exercised.
  c.level = 0;
  EXPECT_EQ(DRW_DrawBMP_FF_Alpha(&c), 1);
  EXPECT_EQ(d.px, d0.px);
  // 300 is above the full level 256, and Dither must then copy the source just as it does at 256.
  c.mode = 12, c.level = 300;
  EXPECT_EQ(DRW_DrawBMP_FF_Dither(&c), 1);
  EXPECT_EQ(d.px, s.px);
}

TEST(FFDispatch, NullClipTrimsTo640x480) {
  InitTables();
  ref::Pic d = ref::MakePic(700, 500, 3, 1), s = ref::MakePic(100, 60, 3, 2);
  const ref::Pic d0 = d;
  ImageF dv = View(d), sv = View(s);
  ref::Blit b;
  // The block covers columns 600 to 699 and rows 450 to 509 of a 700x500 target. Trimmed to
  // 640x480, 40 columns and 30 rows of it remain.
  b.x = 600, b.y = 450, b.w = 100, b.h = 60, b.sw = 100, b.sh = 60;
  EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), 1);
  EXPECT_EQ(0, memcmp(d.At(600, 450), s.At(0, 0), 40 * 3));     // inside: copied
  EXPECT_EQ(0, memcmp(d.At(640, 450), d0.At(640, 450), 60 * 3));  // beyond 640: untouched
  EXPECT_EQ(0, memcmp(d.At(600, 480), d0.At(600, 480), 100 * 3));
  // With no clipping the whole block is drawn on the larger target.
  b.clip = DRW_NO_CLIP;
  // Fifty rows from 450 end exactly at the target's height of 500. The 60 rows used above would
  // break the promise that comes with DRW_NO_CLIP.
  b.h = 50;
  EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), 1);
  // Target row 490 is the block's row 40, and it lies beyond both default limits, 640 and 480.
  EXPECT_EQ(0, memcmp(d.At(600, 490), s.At(0, 40), 100 * 3));
}

// ---- worked examples of the rules ---------------------------------------------

struct OnePixel {
  ref::Pic d, s;
  ImageF dv, sv;
  OnePixel(uint8_t db, uint8_t dg, uint8_t dr, uint8_t sb, uint8_t sg, uint8_t sr) {
    d.w = d.h = s.w = s.h = 1;
    d.px = {db, dg, dr};
    s.px = {sb, sg, sr};
    // The views are taken after the pixels are assigned, because the assignment allocates the
    // storage they point to.
    dv = View(d);
    sv = View(s);
  }
  // The draw changes d and the result stays there, so a second call on the same object would blend
  // onto the first result. The examples build a new object for each draw.
  std::vector<uint8_t> Draw(unsigned mode, unsigned level, int tr = 128, int tg = 128, int tb = 128,
                            int32_t key = -1) {
    ref::Blit b;
    b.w = b.h = b.sw = b.sh = 1;
    b.mode = mode, b.level = level, b.toneR = tr, b.toneG = tg, b.toneB = tb, b.key = key;
    DRW_DrawBMP_FF(Ctx(&dv, &sv, b));
    return d.px;
  }
};

TEST(FFRules, WorkedExamples) {
  InitTables();
  using V = std::vector<uint8_t>;
  // Alpha at 128 of 1 over 1: two separately floored halves.
  EXPECT_EQ(OnePixel(1, 1, 1, 1, 1, 1).Draw(10, 128), V({0, 0, 0}));
  EXPECT_EQ(OnePixel(9, 9, 9, 200, 100, 50).Draw(10, 256), V({200, 100, 50}));
  EXPECT_EQ(OnePixel(9, 9, 9, 200, 100, 50).Draw(10, 0), V({9, 9, 9}));
  // HardLight with a source of 128 leaves the target; Overlay over 128 gives the source.
  EXPECT_EQ(OnePixel(10, 90, 250, 128, 128, 128).Draw(4, 0), V({10, 90, 250}));
  EXPECT_EQ(OnePixel(128, 128, 128, 10, 90, 250).Draw(5, 0), V({10, 90, 250}));
  // Mono at level 0 turns pure green into grey 127.
  EXPECT_EQ(OnePixel(1, 2, 3, 0, 255, 0).Draw(11, 0), V({127, 127, 127}));
  // Add, Dodge and Sub with a black tone change nothing.
  for (unsigned m : {1u, 2u, 3u}) EXPECT_EQ(OnePixel(40, 50, 60, 200, 200, 200).Draw(m, 0, 0, 0, 0), V({40, 50, 60}));
  // A solid tone fills; with a colour key the same tone goes through the table (253 for black).
  EXPECT_EQ(OnePixel(1, 2, 3, 0, 0, 0).Draw(0, 0, 0, 255, 0), V({0, 255, 0}));
  EXPECT_EQ(OnePixel(1, 2, 3, 0, 0, 0).Draw(0, 0, 0, 255, 0, 0x777777), V({0, 253, 0}));
  // Sub with a colour key leaves the key pixels.
  EXPECT_EQ(OnePixel(100, 100, 100, 0x56, 0x34, 0x12).Draw(3, 0, 128, 128, 128, kKey), V({100, 100, 100}));
  // Blue differs from the key by one, so the pixel is drawn: 100 - 87 = 13, 100 - 52 = 48 and 100
  // - 18 = 82.
  EXPECT_EQ(OnePixel(100, 100, 100, 0x57, 0x34, 0x12).Draw(3, 0, 128, 128, 128, kKey), V({13, 48, 82}));
}

TEST(FFRules, SolidToneFillStaysInsideTheDefaultClip) {
  InitTables();
  ref::Pic d = ref::MakePic(700, 490, 3, 1), s = ref::MakePic(100, 20, 3, 2);
  const ref::Pic d0 = d;
  ImageF dv = View(d), sv = View(s);
  ref::Blit b;
  // The block covers columns 600 to 699 and rows 470 to 489, all inside the 700x490 target. Any
  // pixel left alone is therefore due to the fill's own limit and not to the picture's edge.
  b.x = 600, b.y = 470, b.w = 100, b.h = 20, b.sw = 100, b.sh = 20, b.clip = DRW_NO_CLIP;
  b.toneR = 255, b.toneG = 255, b.toneB = 255;
  EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), 1);
  // The last pixel inside 640x480 must be filled; the two checks after it look at the first column
  // and the first row beyond.
  EXPECT_EQ(*d.At(639, 479), 255);
  EXPECT_EQ(0, memcmp(d.At(640, 470), d0.At(640, 470), 60 * 3));
  EXPECT_EQ(0, memcmp(d.At(600, 480), d0.At(600, 480), 100 * 3));
}

TEST(FFRules, DitherCells) {
  InitTables();
  ref::Pic s(ref::MakePic(8, 8, 3, 1));
  std::fill(s.px.begin(), s.px.end(), 255);
  // The 8x8 picture holds four cells of 4x4. Level 16 draws one pixel in each, 4 in all, and level
  // 255 draws fifteen in each, 60 in all. The pair names a position that must be among the drawn
  // ones.
  for (auto [level, count, drawn] : {std::tuple{16u, 4, std::pair{3, 0}}, std::tuple{255u, 60, std::pair{0, 0}}}) {
    ref::Pic d(ref::MakePic(8, 8, 3, 1));
    std::fill(d.px.begin(), d.px.end(), 0);
    ImageF dv = View(d), sv = View(s);
    ref::Blit b;
    b.w = b.h = b.sw = b.sh = 8, b.mode = 12, b.level = level;
    DRW_DrawBMP_FF(Ctx(&dv, &sv, b));
    int n = 0;
    // The source is all 255 and the target all 0, so counting the bytes equal to 255 counts the
    // drawn pixels.
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) n += *d.At(x, y) == 255;
    EXPECT_EQ(n, count) << "level " << level;
    EXPECT_EQ(*d.At(drawn.first, drawn.second), 255);
    if (level == 255) {
      // Column 3, row 3 is the one position of the cell that level 255 leaves out.
      EXPECT_EQ(*d.At(3, 3), 0);
    }
  }
}

TEST(FFRules, DissolveAtThreeDrawsNothingAt256Copies) {
  InitTables();
  ref::Pic s = ref::MakePic(70, 66, 3, 1);
  const ref::Pic d0 = ref::MakePic(70, 66, 3, 2);
  ref::Pic d = d0;
  ImageF dv = View(d), sv = View(s);
  ref::Blit b;
  b.w = 70, b.h = 66, b.sw = 70, b.sh = 66, b.mode = 13, b.level = 3;
  DRW_DrawBMP_FF(Ctx(&dv, &sv, b));
  EXPECT_EQ(d.px, d0.px);
  // The level 3 draw has left d as it was, so the copy at 256 starts from the original target.
  b.level = 256;
  DRW_DrawBMP_FF(Ctx(&dv, &sv, b));
  EXPECT_EQ(d.px, s.px);
}

// A mirrored Dissolve draws at the same positions as an unmirrored one.
TEST(FFRules, MirroredDissolveKeepsItsPattern) {
  InitTables();
  ref::Pic s = ref::MakePic(20, 10, 3, 1);
  ref::Pic plain = ref::MakePic(20, 10, 3, 2);
  std::fill(plain.px.begin(), plain.px.end(), 0);
  for (auto& v : s.px) v = v | 1;  // no black source pixel
  ref::Pic mirrored = plain;
  ImageF pv = View(plain), mv = View(mirrored), sv = View(s);
  ref::Blit b;
  b.w = 20, b.h = 10, b.sw = 20, b.sh = 10, b.mode = 13, b.level = 128;
  DRW_DrawBMP_FF(Ctx(&pv, &sv, b));
  b.flags = DRW_FLAG_MIRROR;
  DRW_DrawBMP_FF(Ctx(&mv, &sv, b));
  int drawn = 0;
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 20; x++) {
      // Every source byte is odd and both targets start black, so a blue byte other than 0 marks a
      // drawn pixel.
      bool a = plain.At(x, y)[0] != 0, m = mirrored.At(x, y)[0] != 0;
      EXPECT_EQ(a, m) << x << "," << y;
      if (a) {
        drawn++;
        // The position stays but the content is mirrored: column 0 shows source column 19.
        // Comparing all three bytes tells this apart from a pattern that was mirrored together
        // with the picture.
        EXPECT_EQ(0, memcmp(mirrored.At(x, y), s.At(19 - x, y), 3));
      }
    }
  // Level 128 should draw about half of the 200 pixels. The wide bounds allow for the random
  // pattern and still rule out a draw of nothing or of everything, for which the comparison above
  // would prove little.
  EXPECT_GT(drawn, 50);
  EXPECT_LT(drawn, 150);
}

// Scatter writes displaced pixels anywhere in the picture, also outside the
// clip, and drops the ones that land outside the picture.
TEST(FFScatter, WritesOutsideTheClipInsideThePicture) {
  InitTables();
  ref::Pic s = ref::MakePic(40, 30, 3, 1);
  const ref::Pic d0 = ref::MakePic(640, 480, 3, 2);
  const ClipArea clip = {300, 200, 330, 220};
  for (unsigned level : {1u, 40u, 255u})
    for (int32_t key : {-1, kKey, -2})
      for (int tone : {128, 77}) {
        ref::Pic want = d0, got = d0;
        ref::Blit b;
        // The block spans columns 290 to 329 and rows 195 to 224, so the clip cuts it at the left,
        // top and bottom and leaves 30 by 20 pixels to scatter.
        b.x = 290, b.y = 195, b.w = 40, b.h = 30, b.sw = 40, b.sh = 30, b.clip = &clip;
        b.mode = 15, b.level = level, b.key = key, b.toneG = tone;
        ref::DrawBlit(want, s, b);
        ImageF dv = View(got), sv = View(s);
        EXPECT_EQ(DRW_DrawBMP_FF(Ctx(&dv, &sv, b)), 1);
        EXPECT_LT(FirstDiff(want, got), 0) << "level " << level << " key " << key << " tone " << tone;
        // The comparison with the model covers every level. This count shows in addition that
        // pixels really did land outside the clip, which a match alone would not reveal if both
        // sides held them back.
        if (level == 40) {
          int outside = 0;
          for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
              bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
              if (!in && memcmp(got.At(x, y), d0.At(x, y), 3)) outside++;
            }
          EXPECT_GT(outside, 100);
        }
      }
}

// The index advance differs per key and tone: the same picture scatters
// differently under each rule, and each matches the reference.
TEST(FFScatter, IndexAdvanceDependsOnKeyAndTone) {
  InitTables();
  ref::Pic s = KeyedSource(16, 12, 9);
  const ref::Pic d0 = ref::MakePic(640, 480, 3, 3);
  std::vector<std::vector<uint8_t>> results;
  // 127 is one step off the neutral 128, enough to select the toned rule while hardly changing the
  // colours.
  const std::pair<int32_t, int> variants[] = {{-1, 128}, {-1, 127}, {kKey, 128}, {kKey, 127}};
  for (auto [key, tone] : variants) {
    ref::Pic got = d0;
    ImageF dv = View(got), sv = View(s);
    ref::Blit b;
    b.x = 300, b.y = 200, b.w = 16, b.h = 12, b.sw = 16, b.sh = 12, b.mode = 15, b.level = 30, b.key = key;
    b.toneR = tone;
    DRW_DrawBMP_FF(Ctx(&dv, &sv, b));
    ref::Pic want = d0;
    ref::DrawBlit(want, s, b);
    EXPECT_LT(FirstDiff(want, got), 0) << key << " " << tone;
    // Where the pixels landed, independent of their toned colour.
    std::vector<uint8_t> where(640 * 480);
    // Each entry is 1 where a pixel changed and 0 elsewhere. A pixel that received its old colour
    // again counts as unchanged.
    for (int i = 0; i < 640 * 480; i++) where[i] = memcmp(&got.px[i * 3], &d0.px[i * 3], 3) != 0;
    results.push_back(where);
  }
  // These compare the keyed draw with the unkeyed one at a neutral tone, then the two keyed draws
  // with each other. Nothing is asserted about the two unkeyed draws, results 0 and 1.
  EXPECT_NE(results[0], results[2]);
  EXPECT_NE(results[2], results[3]);
}

// The red byte after the last pixel of the picture is read as 0, before
// the first (under mirror) likewise.
TEST(FFScatter, NextPixelBeyondThePictureReadsZero) {
  InitTables();
  for (int flags : {0, (int)DRW_FLAG_MIRROR, DRW_FLAG_MIRROR | DRW_FLAG_FLIP}) {
    ref::Pic s = ref::MakePic(6, 4, 3, 5);
    const ref::Pic d0 = ref::MakePic(640, 480, 3, 3);
    ref::Pic want = d0, got = d0;
    ref::Blit b;
    b.x = 100, b.y = 100, b.w = 6, b.h = 4, b.sw = 6, b.sh = 4, b.mode = 15, b.level = 9, b.flags = flags;
    ref::DrawBlit(want, s, b);
    ImageF dv = View(got), sv = View(s);
    DRW_DrawBMP_FF(Ctx(&dv, &sv, b));
    EXPECT_LT(FirstDiff(want, got), 0) << flags;
  }
}

}  // namespace

namespace {

// The processor flag selects no other pixels: Add, Sub and Alpha of the
// bitmap family and of both rectangle fills give the table rule's bytes
// with and without it (S = D = 1 at level 128 stays 0; byte 3 of a 32-bit
// Alpha fill keeps its value).
TEST(FFRules, ProcessorFlagChangesNoPixel) {
  InitTables();
  ref::Pic src = KeyedSource(29, 13, 4);
  const ref::Pic d0 = ref::MakePic(29, 13, 3, 6);
  const ref::Pic t0 = ref::MakePic(29, 13, 4, 6);
  for (unsigned mode : {1u, 3u, 10u}) {
    std::vector<uint8_t> results[2], rects[2], rects32[2];
    for (int mmx = 0; mmx < 2; mmx++) {
      // The flag is global and outlives the test, so it is set anew for each round and put back to
      // 0 at the end. The checks in between are EXPECT ones, which lets a failure still reach that
      // reset.
      g_MmxAvailable = mmx;
      ref::Pic d = d0, r = d0, t = t0;
      ImageF dv = View(d), sv = View(src), rv = View(r);
      ImageT tv = ImageT{t.px.data(), t.w, t.h};
      ref::Blit b;
      b.w = 29, b.h = 13, b.sw = 29, b.sh = 13, b.mode = mode, b.level = 128;
      DRW_DrawBMP_FF(Ctx(&dv, &sv, b));
      PRM_DrawRect_F(&rv, 0, 0, 29, 13, nullptr, 1, 77, 200, DRW_ModeWord(mode, 128));
      PRM_DrawRect_T(&tv, 0, 0, 29, 13, nullptr, 1, 77, 200, DRW_ModeWord(mode, 128));
      results[mmx] = d.px;
      rects[mmx] = r.px;
      rects32[mmx] = t.px;
      ref::Pic want = d0;
      ref::DrawBlit(want, src, b);
      EXPECT_EQ(d.px, want.px) << "mode " << mode << " flag " << mmx;
      ref::Pic wantT = t0;
      // The 32-bit fill is compared with the model as well as between the two flag values. The
      // 24-bit fill has just the comparison between flag values.
      ref::RectT(wantT, 0, 0, 29, 13, nullptr, 1, 77, 200, DRW_ModeWord(mode, 128));
      EXPECT_EQ(t.px, wantT.px) << "mode " << mode << " flag " << mmx;
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(rects[0], rects[1]);
    EXPECT_EQ(rects32[0], rects32[1]);
  }
  g_MmxAvailable = 0;
}

}  // namespace

namespace {

// Random geometry, clips, extents, modes, levels, tones, keys and flags,
// drawn by the family and by the reference: the same bytes and results.
TEST(FFRandom, MatchesReferenceOnRandomDraws) {
  InitTables();
  // The seed is fixed, so the draw number in a failure message is enough to find the same draw
  // again. Every value depends on the calls before it, and an added or removed call to next
  // changes all later draws.
  uint32_t seed = 2024;
  auto next = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    // Both ends are included: next(0, 3) takes the remainder by 4 and gives 0 to 3. The shift
    // drops the low bits, which repeat with short periods in a generator of this kind. hi must not
    // be below lo.
    return lo + (int)((seed >> 8) % (uint32_t)(hi - lo + 1));
  };
  ref::Pic src = KeyedSource(17, 9, 21);
  const ref::Pic d0 = ref::MakePic(21, 15, 3, 22);
  const unsigned modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 41};
  for (int i = 0; i < 4000; i++) {
    ref::Blit b;
    b.x = next(-25, 30), b.y = next(-20, 25), b.w = next(-3, 30), b.h = next(-3, 20);
    b.sx = next(-10, 20), b.sy = next(-6, 12);
    // About three draws in four use the true width as extent. The others take -5 to 30, which
    // includes negative extents and ones wider than the 17 columns.
    b.sw = next(0, 3) ? src.w : next(-5, 30);
    b.sh = next(0, 3) ? src.h : next(-5, 20);
    // The upper bound is the last index of the 18 modes. It has to follow the length of the table,
    // as do the bounds for levels, tones and keys below.
    b.mode = modes[next(0, 17)];
    const unsigned levels[] = {0, 1, 4, 15, 16, 100, 128, 254, 255, 256, 257, 1000};
    b.level = levels[next(0, 11)];
    const int tones[] = {0, 1, 127, 128, 129, 200, 255};
    // Green copies red in two draws out of three, so equal tones, including the fully neutral one,
    // turn up more often than three separate picks would give.
    b.toneR = tones[next(0, 6)], b.toneG = next(0, 2) ? b.toneR : tones[next(0, 6)], b.toneB = tones[next(0, 6)];
    // -1 appears twice to double its share. 0x1000000 does not fit in 24 bits, so no pixel can
    // carry it.
    const int32_t keys[] = {-1, -1, kKey, -2, -4, 0x1000000};
    b.key = keys[next(0, 5)];
    // Gives 0, 16, 32 or 48, every combination of bits 4 and 5.
    b.flags = next(0, 3) << 4;
    // The edges are picked independently, so right can be below left and inverted rectangles occur
    // too, for example left 12 with right 3.
    ClipArea clip = {next(-5, 12), next(-5, 10), next(0, 30), next(0, 20)};
    // Kinds 2 and 3 both mean the rectangle, which gives it half of the draws and null and
    // DRW_NO_CLIP a quarter each.
    const int clipKind = next(0, 3);
    b.clip = clipKind == 0 ? nullptr : clipKind == 1 ? DRW_NO_CLIP : &clip;
    ref::Pic want = d0, got = d0;
    int wantRet = ref::DrawBlit(want, src, b);
    ImageF dv = View(got), sv = View(src);
    int gotRet = DRW_DrawBMP_FF(Ctx(&dv, &sv, b));
    ASSERT_TRUE(FirstDiff(want, got) < 0 && wantRet == gotRet)
        << "draw " << i << ": mode " << b.mode << " level " << b.level << " at " << b.x << "," << b.y << " " << b.w
        << "x" << b.h << " from " << b.sx << "," << b.sy << " extent " << b.sw << "x" << b.sh << " flags " << b.flags
        << " key " << b.key << " clip kind " << clipKind << " result " << gotRet << " want " << wantRet;
  }
}

}  // namespace
