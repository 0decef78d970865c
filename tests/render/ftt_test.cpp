// The two-image families: FTT against the reference model over sizes (each
// picture the wider, the taller), keys, modes, second modes and levels,
// mirror and flip and clips; the worked examples; FFB's rule transition;
// FFF; the messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <string>

#include "game/render/drw_ftt.h"
#include "tests/support/ref_ft.h"
#include "tests/support/ref_ft_draw.h"

namespace {

// Given to MakePicT for both pictures and also used as a key, so the colour-key cases work with a
// colour the pictures were made with.
const uint32_t kKeyColour = 0x00405060;

struct Sizes {
  int w1, h1, w2, h2;
};
// In turn: the first picture wider, the second wider, the first wider but the second taller, the
// first taller. Where only one picture reaches, the draw follows other rules than in the overlap,
// so each side needs its case.
const Sizes kSizes[] = {{13, 11, 9, 11}, {9, 11, 13, 11}, {13, 9, 11, 11}, {11, 11, 11, 8}};

// Holds no block size, because a two-image draw takes its extent from the sizes of the two
// pictures. The entry without clipping must fit by itself: x 2 plus the widest picture, 13, gives
// exactly the 15 target columns.
struct Place {
  const char* name;
  int x, y;
  bool useClip, noClip;
  ClipArea clip;
};
const Place kPlaces[] = {
    {"null clip, cut at the left", -2, 1, false, false, {}},
    {"clip rectangle", 1, 0, true, false, {2, 2, 12, 10}},
    {"no clipping", 2, 1, false, true, {}},
};

struct Modes {
  unsigned mode, level;
};
// The mode and level that lay the mixed result over the target. kMode2 and kLevel2 below choose
// how the two pictures are mixed with each other first.
const Modes kModes[] = {{0, 0}, {10, 0}, {10, 128}, {10, 256}};
const unsigned kMode2[] = {10, 0, 12, 29, 34};
const unsigned kLevel2[] = {0, 1, 128, 255, 256};
const int kKeys[] = {-1, (int)kKeyColour, -2, -4};
const int kFlags[] = {0, DRW_FLAG_MIRROR, DRW_FLAG_FLIP, DRW_FLAG_MIRROR | DRW_FLAG_FLIP};

class FttCases : public testing::TestWithParam<int> {};

// Compares the drawer with the model for one pair of sizes, on equal copies of one target: 3
// places x 4 modes x 5 second modes x 5 second levels x 4 keys x 4 flag sets x 2 tones = 9600
// draws.
TEST_P(FttCases, MatchReferenceModel) {
  DRW_InitTables();
  const Sizes& sz = kSizes[GetParam()];
  // The seeds 11 and 12 differ so that the pictures do too; with equal pictures a swap of the two
  // would not show.
  ref::Pic p1 = ref::MakePicT(sz.w1, sz.h1, 11, kKeyColour);
  ref::Pic p2 = ref::MakePicT(sz.w2, sz.h2, 12, kKeyColour);
  const ref::Pic dst0 = ref::MakePic(15, 13, 3, 9);
  int failures = 0;
  for (const Place& pl : kPlaces)
    for (const Modes& md : kModes)
      for (unsigned mode2 : kMode2)
        for (unsigned level2 : kLevel2)
          for (int key : kKeys)
            for (int flags : kFlags)
              for (int toned = 0; toned < 2; toned++) {
                ref::Blit2 b;
                b.x = pl.x, b.y = pl.y, b.sw = sz.w1, b.sh = sz.h1, b.s2w = sz.w2, b.s2h = sz.h2;
                // Without this the tone keeps the defaults of Blit2, and the same values go to
                // both sides.
                if (toned) b.toneR = 200, b.toneG = 90, b.toneB = 30;
                b.key = key, b.clip = pl.noClip ? DRW_NO_CLIP : (pl.useClip ? &pl.clip : nullptr);
                b.mode = md.mode, b.level = md.level, b.mode2 = mode2, b.level2 = level2, b.flags = flags;
                ref::Pic want = dst0, got = dst0;
                int wantRet = ref::DrawFTT(want, p1, p2, b);
                ImageF di = ref::AsImageF(got);
                ImageT i1 = ref::AsImageT(p1), i2 = ref::AsImageT(p2);
                DrawContext ctx;
                // The target width and height are passed as 0: this family works out the drawn
                // area from the two source blocks.
                DRW_SetParam(&ctx, IMG_FMT_F, &di, b.x, b.y, 0, 0, IMG_FMT_T, &i1, 0, 0, b.sw, b.sh, IMG_FMT_T, &i2,
                             0, 0, b.s2w, b.s2h, b.toneR, b.toneG, b.toneB, key, b.clip,
                             DRW_ModeWord(md.mode, md.level), DRW_ModeWord(mode2, level2), flags);
                int gotRet = DRW_DrawBMP_FTT(ctx);
                if (gotRet != wantRet || got.px != want.px) {
                  // Finds the first wrong byte. A row has 15 pixels of three bytes, so byte 100 is
                  // the second byte of pixel 33, which is column 3 of row 2.
                  size_t i = 0;
                  while (i < got.px.size() && got.px[i] == want.px[i]) i++;
                  ADD_FAILURE() << "sizes " << sz.w1 << "x" << sz.h1 << "/" << sz.w2 << "x" << sz.h2 << " place '"
                                << pl.name << "' mode " << md.mode << "/" << md.level << " mode2 " << mode2 << "/"
                                << level2 << " key " << key << " flags " << flags << " toned " << toned
                                << ": returns " << gotRet << " want " << wantRet << "; pixel " << i / 3 % 15 << ","
                                << i / 3 / 15 << " byte " << i % 3 << " got "
                                << (i < got.px.size() ? (int)got.px[i] : -1) << " want "
                                << (i < want.px.size() ? (int)want.px[i] : -1);
                  if (++failures > 10) return;
                }
              }
}

// Range leaves out its upper end, so this runs the indexes 0 to 3 of kSizes. A new size needs a
// higher end here.
INSTANTIATE_TEST_SUITE_P(Sizes, FttCases, testing::Range(0, 4));

// Two one-row pictures over a one-row target.
struct Row {
  // ctx points to di, i1 and i2 below, and these refer to the pixels of the three pictures.
  // Changes to the pictures therefore reach a later draw, and a copied ctx is good only as long as
  // this Row lives.
  ref::Pic dst, p1, p2;
  ImageF di{};
  ImageT i1{}, i2{};
  DrawContext ctx{};
  // Uses the whole of both rows at the target's left edge, with neutral tone and a null clip. A
  // test gives only the widths, the key and the two mode words.
  Row(int w1, int w2, int key, uint32_t modeWord, uint32_t mode2Word, int tw = 20) {
    DRW_InitTables();
    dst = ref::MakePic(tw, 1, 3, 1);
    p1 = ref::MakePic(w1, 1, 4, 2);
    p2 = ref::MakePic(w2, 1, 4, 3);
    di = ref::AsImageF(dst);
    i1 = ref::AsImageT(p1);
    i2 = ref::AsImageT(p2);
    DRW_SetParam(&ctx, IMG_FMT_F, &di, 0, 0, 0, 0, IMG_FMT_T, &i1, 0, 0, w1, 1, IMG_FMT_T, &i2, 0, 0, w2, 1, 128,
                 128, 128, key, nullptr, modeWord, mode2Word, 0);
  }
  // Sets a grey pixel in row 0 only; the fourth byte is the alpha, so p must have four bytes per
  // pixel.
  static void Set(ref::Pic& p, int x, int v, int a) {
    uint8_t* s = p.At(x, 0);
    s[0] = s[1] = s[2] = (uint8_t)v;
    s[3] = (uint8_t)a;
  }
  static void SetAll(ref::Pic& p, int v, int a) {
    for (int x = 0; x < p.w; x++) Set(p, x, v, a);
  }
  // Reads the first byte only, which is enough where a test sets grey pixels or looks at one
  // channel.
  int D(int x) const { return dst.At(x, 0)[0]; }
};

TEST(FttExamples, PlainCrossFadeEnds) {
  // level2 is the share of the first picture: 256 shows it alone and 0 shows the second alone,
  // both without rounding loss.
  for (unsigned level2 : {0u, 256u}) {
    Row t(6, 6, -1, 0, DRW_ModeWord(10, level2));
    DRW_DrawBMP_FTT(t.ctx);
    const ref::Pic& want = level2 ? t.p1 : t.p2;
    for (int x = 0; x < 6; x++)
      for (int i = 0; i < 3; i++) EXPECT_EQ(t.dst.At(x, 0)[i], want.At(x, 0)[i]) << level2;
  }
  // Each half is rounded down by itself, 255 * 128 / 256 = 127, so two white pictures give 254 and
  // not 255.
  Row t(6, 6, -1, 0, DRW_ModeWord(10, 128));
  Row::SetAll(t.p1, 255, 255);
  Row::SetAll(t.p2, 255, 255);
  DRW_DrawBMP_FTT(t.ctx);
  EXPECT_EQ(t.D(0), 254);  // 127 + 127
}

// The outer level decides about the target: at 0 nothing is laid down, even though the two
// pictures are still mixed half and half.
TEST(FttExamples, AlphaModeAtLevelZeroKeepsTarget) {
  Row t(6, 6, -1, DRW_ModeWord(10, 0), DRW_ModeWord(10, 128));
  ref::Pic before = t.dst;
  DRW_DrawBMP_FTT(t.ctx);
  EXPECT_EQ(t.dst.px, before.px);
}

// With the alpha key each picture adds its colour by its share, and the target keeps what the
// coverage leaves. At column 1 the first picture covers A(128, 255) = 127, so the target counts
// 255 - 127 = 128 parts: 100 * 128 / 256 = 50.
TEST(FttExamples, AlphaKeyCoverage) {
  Row t(4, 4, -2, 0, DRW_ModeWord(10, 128));
  Row::Set(t.p1, 0, 0, 0), Row::Set(t.p2, 0, 0, 0);        // both absent
  Row::Set(t.p1, 1, 200, 255), Row::Set(t.p2, 1, 9, 0);    // opaque + absent
  Row::Set(t.p1, 2, 100, 128), Row::Set(t.p2, 2, 9, 0);    // partial + absent
  // Only the first byte of each target pixel is set, because D reads no other.
  for (int x = 0; x < 4; x++) t.dst.At(x, 0)[0] = 100;
  DrawContext c = t.ctx;
  DRW_DrawBMP_FTT(c);
  EXPECT_EQ(t.D(0), 100);
  EXPECT_EQ(t.D(1), 100 + 50);  // A(128, 200) + A(128, 100)
  // Level2 256: c1 = A(256, 128) = 128, t = 255 - 128.
  Row u(4, 4, -2, 0, DRW_ModeWord(10, 256));
  Row::Set(u.p1, 2, 100, 128), Row::Set(u.p2, 2, 9, 0);
  u.dst.At(2, 0)[0] = 100;
  DRW_DrawBMP_FTT(u.ctx);
  EXPECT_EQ(u.D(2), 100 + 127 * 100 / 256);
}

TEST(FttExamples, ColourKeyIgnoresAlphaByte) {
  Row t(2, 2, 0x00101010, 0, DRW_ModeWord(10, 256));
  // The colour matches the key although the alpha bytes are 200 and 255. Both pictures are then
  // absent at this pixel and the target must show through.
  Row::Set(t.p1, 0, 0x10, 200);
  ref::Pic before = t.dst;
  Row::Set(t.p2, 0, 0x10, 255);
  DRW_DrawBMP_FTT(t.ctx);
  EXPECT_EQ(t.dst.At(0, 0)[0], before.At(0, 0)[0]);
}

// level2 decides how many cells of a 4x4 pattern show the first picture. At 255 it has 15 of the
// 16 and only the bottom right cell shows the second; at 16 it has one, in column 3 of row 0.
TEST(FttExamples, DitherCells) {
  for (unsigned level2 : {255u, 16u}) {
    DRW_InitTables();
    ref::Pic dst = ref::MakePic(4, 4, 3, 1), p1 = ref::MakePic(4, 4, 4, 2), p2 = ref::MakePic(4, 4, 4, 3);
    // Every fourth byte from index 3 is an alpha. One loop serves both pictures because they have
    // the same size.
    for (size_t i = 3; i < p1.px.size(); i += 4) p1.px[i] = p2.px[i] = 255;
    ImageF di = ref::AsImageF(dst);
    ImageT i1 = ref::AsImageT(p1), i2 = ref::AsImageT(p2);
    DrawContext ctx;
    DRW_SetParam(&ctx, IMG_FMT_F, &di, 0, 0, 0, 0, IMG_FMT_T, &i1, 0, 0, 4, 4, IMG_FMT_T, &i2, 0, 0, 4, 4, 128, 128,
                 128, -1, nullptr, 0, DRW_ModeWord(12, level2), 0);
    DRW_DrawBMP_FTT(ctx);
    for (int r = 0; r < 4; r++)
      for (int c = 0; c < 4; c++) {
        bool second = level2 == 255 ? (r == 3 && c == 3) : !(r == 0 && c == 3);
        EXPECT_EQ(dst.At(c, r)[1], (second ? p2 : p1).At(c, r)[1]) << level2 << " " << c << "," << r;
      }
  }
}

// The first byte marks the picture a row came from, 1 or 2. At level2 128 the top rows come from
// the second picture and the bottom rows from the first. In between the two alternate within a few
// rows: row 200 is from the second, row 203 from the first.
TEST(FttExamples, BlindRowsOver480) {
  DRW_InitTables();
  ref::Pic dst = ref::MakePic(1, 480, 3, 1), p1(ref::MakePic(1, 480, 4, 2)), p2(ref::MakePic(1, 480, 4, 3));
  for (int r = 0; r < 480; r++) {
    Row::Set(p1, 0, 0, 255);
    p1.At(0, r)[0] = 1, p1.At(0, r)[3] = 255;
    p2.At(0, r)[0] = 2, p2.At(0, r)[3] = 255;
  }
  ImageF di = ref::AsImageF(dst);
  ImageT i1 = ref::AsImageT(p1), i2 = ref::AsImageT(p2);
  DrawContext ctx;
  // The block of 1x480 fills the target exactly, so it can go without clipping.
  DRW_SetParam(&ctx, IMG_FMT_F, &di, 0, 0, 0, 0, IMG_FMT_T, &i1, 0, 0, 1, 480, IMG_FMT_T, &i2, 0, 0, 1, 480, 128, 128,
               128, -1, DRW_NO_CLIP, 0, DRW_ModeWord(31, 128), 0);
  DRW_DrawBMP_FTT(ctx);
  EXPECT_EQ(dst.At(0, 0)[0], 2);
  EXPECT_EQ(dst.At(0, 127)[0], 2);
  EXPECT_EQ(dst.At(0, 368)[0], 1);
  EXPECT_EQ(dst.At(0, 479)[0], 1);
  EXPECT_EQ(dst.At(0, 200)[0], 2);
  EXPECT_EQ(dst.At(0, 203)[0], 1);
}

// Widths 300 and 200 at dx 100: the overlap covers 100..299, image 1 alone
// 300..399 at level2; the second wider shows its own columns at 256 - level2.
TEST(FttExamples, RightPartOfTheWiderPicture) {
  DRW_InitTables();
  // Runs the same draw with the first and then the second picture as the wider one, since the
  // columns past the overlap get a different weight in each case.
  for (int wider = 1; wider <= 2; wider++) {
    ref::Pic dst = ref::MakePic(640, 1, 3, 1);
    ref::Pic p1 = ref::MakePic(wider == 1 ? 300 : 200, 1, 4, 2), p2 = ref::MakePic(wider == 1 ? 200 : 300, 1, 4, 3);
    Row::SetAll(p1, 200, 255);
    Row::SetAll(p2, 100, 255);
    // Clears only the first byte, the one checked below; over 0 the target adds nothing to the
    // expected sums.
    for (int x = 0; x < 640; x++) dst.At(x, 0)[0] = 0;
    ImageF di = ref::AsImageF(dst);
    ImageT i1 = ref::AsImageT(p1), i2 = ref::AsImageT(p2);
    DrawContext ctx;
    DRW_SetParam(&ctx, IMG_FMT_F, &di, 100, 0, 0, 0, IMG_FMT_T, &i1, 0, 0, p1.w, 1, IMG_FMT_T, &i2, 0, 0, p2.w, 1,
                 128, 128, 128, -1, nullptr, 0, DRW_ModeWord(10, 192), 0);
    EXPECT_EQ(DRW_DrawBMP_FTT(ctx), 1);
    EXPECT_EQ(dst.At(99, 0)[0], 0);
    EXPECT_EQ(dst.At(100, 0)[0], 150 + 25);  // A(192, 200) + A(64, 100)
    EXPECT_EQ(dst.At(299, 0)[0], 175);
    if (wider == 1)
      EXPECT_EQ(dst.At(300, 0)[0], 150);  // image 1 at 192 over 0
    else
      EXPECT_EQ(dst.At(300, 0)[0], 25);  // image 2 at 64 over 0
    EXPECT_EQ(dst.At(399, 0)[0], wider == 1 ? 150 : 25);
    // Column 100 + 300 = 400 is the first one past the wider picture and must stay untouched, like
    // column 99 on the left.
    EXPECT_EQ(dst.At(400, 0)[0], 0);
  }
}

TEST(FttDispatcher, MissingPicturesAndFormats) {
  Row t(4, 4, -1, 0, DRW_ModeWord(10, 128));
  struct Case {
    const char* what;
    const char* message;
  };
  ImageF noF{};
  ImageT noT{};
  ImageB b8{};
  // A complete 4x4 picture on local arrays, one index byte per pixel, so in the format case below
  // nothing but the format is wrong.
  uint8_t idx[16] = {};
  uint32_t pal[256] = {};
  b8.indices = idx, b8.palette = pal, b8.width = 4, b8.height = 4;
  {
    DrawContext c = t.ctx;
    // Each case breaks one thing in its own copy of the context. The draw has to return 0 and name
    // the missing part in its message.
    c.dst = &noF;
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_FTT(c), 0);
    EXPECT_NE(log.Text().find("描画領域がありません[DRW_DrawBMP_FTT]\n"), std::string::npos);
  }
  {
    DrawContext c = t.ctx;
    c.src = &noT;
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_FTT(c), 0);
    EXPECT_NE(log.Text().find("画像領域1がありません[DRW_DrawBMP_FTT]\n"), std::string::npos);
  }
  {
    DrawContext c = t.ctx;
    c.src2 = &noT;
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_FTT(c), 0);
    EXPECT_NE(log.Text().find("画像領域2がありません[DRW_DrawBMP_FTT]\n"), std::string::npos);
  }
  {
    // An 8-bit second picture is not read as 32-bit pixels.
    DrawContext c = t.ctx;
    c.src2Fmt = IMG_FMT_B, c.src2 = &b8;
    ref::Pic before = t.dst;
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_FTT(c), 0);
    EXPECT_NE(log.Text().find("画像領域2の形式が違います[DRW_DrawBMP_FTT]\n"), std::string::npos);
    // The refusal must come before any pixel is written.
    EXPECT_EQ(t.dst.px, before.px);
  }
  {
    DrawContext c = t.ctx;
    // The rectangle starts at column 30, right of the 20 target columns, so nothing is left to
    // draw and the result is 0 although all pictures are present.
    ClipArea away{30, 0, 40, 1};
    c.clip = &away;
    EXPECT_EQ(DRW_DrawBMP_FTT(c), 0);
  }
}

// Start columns that differ, and blocks passed unclipped past their
// pictures, stay inside the pictures (checked by the address sanitizer).
TEST(FttDispatcher, OddBlocksStayInsideThePictures) {
  for (int flags : {0, 0x30})
    for (unsigned mode2 : {10u, 12u, 29u}) {
      Row t(6, 9, -2, 0, DRW_ModeWord(mode2, 100));
      t.ctx.flags = flags;
      // The first block is the last two columns of a picture six wide, the second a whole picture
      // of nine, so the two start at different columns and differ in width.
      t.ctx.sx = 4, t.ctx.sw = 2, t.ctx.s2x = 0, t.ctx.s2w = 9;
      EXPECT_EQ(DRW_DrawBMP_FTT(t.ctx), 1);
      DrawContext c = t.ctx;
      // The other way round: the whole first picture, and columns 5 to 8 of the second.
      c.sx = 0, c.sw = 6, c.s2x = 5, c.s2w = 4;
      EXPECT_EQ(DRW_DrawBMP_FTT(c), 1);
      DrawContext u = t.ctx;
      // Asks for 30 columns and 5 rows of a second picture that is 9x1, on a target of 20x1, with
      // no clipping to cut the block. The draw must limit itself and still return 1.
      u.clip = DRW_NO_CLIP, u.sx = 0, u.sw = 6, u.s2x = 0, u.s2w = 30, u.s2h = 5;
      EXPECT_EQ(DRW_DrawBMP_FTT(u), 1);
    }
}

// ---- FFB and FFF --------------------------------------------------------------

struct Rule {
  // A 24-bit picture drawn through an 8-bit rule picture. ctx and rb point into this struct, the
  // palette included, so it must outlive each draw and should not be copied.
  ref::Pic dst, p1, idx;
  uint32_t pal[256];
  ImageF di{}, i1{};
  ImageB rb{};
  DrawContext ctx{};
  Rule(int w, int h, int rw, int rh) {
    DRW_InitTables();
    // The target is four larger each way and the block goes to 1, 2. A border is left on all
    // sides, one column at the left and three at the right, where stray writes show up.
    dst = ref::MakePic(w + 4, h + 4, 3, 1);
    p1 = ref::MakePic(w, h, 3, 2);
    idx = ref::MakePic(rw, rh, 1, 3);
    // The low byte falls while the next one rises and the third stays at 77, so reading the wrong
    // byte of an entry gives a different picture.
    for (int i = 0; i < 256; i++) pal[i] = (uint32_t)((255 - i) | (i << 8) | (77 << 16));
    di = ref::AsImageF(dst);
    i1 = ref::AsImageF(p1);
    rb.indices = idx.px.data(), rb.palette = pal, rb.width = rw, rb.height = rh;
    DRW_SetParam(&ctx, IMG_FMT_F, &di, 1, 2, 0, 0, IMG_FMT_F, &i1, 0, 0, w, h, IMG_FMT_B, &rb, 0, 0, rw, rh, 128, 128,
                 128, -1, nullptr, 0, 0, 0);
  }
};

// Runs each case with a rule picture of the same size as the first picture and with a smaller one,
// 7x6 against 11x9, so that the part the rule does not reach is compared as well.
TEST(FfbRule, MatchReferenceModel) {
  const ClipArea cut{2, 3, 9, 8};
  for (int small = 0; small < 2; small++)
    for (int flags : kFlags)
      for (unsigned level2 : {0u, 1u, 64u, 128u, 200u, 255u, 256u})
        for (int key : {-1, -2, 5})
          for (unsigned mode : {0u, 10u})
            for (int clip = 0; clip < 3; clip++) {
              Rule t(11, 9, small ? 7 : 11, small ? 6 : 9);
              ref::Blit2 b;
              b.x = 1, b.y = 2, b.sw = 11, b.sh = 9, b.s2w = t.idx.w, b.s2h = t.idx.h;
              b.key = key, b.mode = mode, b.level2 = level2, b.flags = flags;
              b.clip = clip == 0 ? nullptr : clip == 1 ? &cut : DRW_NO_CLIP;
              // Without clipping nothing cuts the second block, so it is held to the size of the
              // first picture. The sizes used now, 7x6 and 11x9, pass unchanged.
              if (clip == 2) b.s2w = std::min(b.s2w, 11), b.s2h = std::min(b.s2h, 9);
              ref::Pic want = t.dst;
              int wantRet = ref::DrawFFB(want, t.p1, t.idx, t.pal, b);
              // Rule builds a plain draw; the case is written straight into its context. mode and
              // level2 are 16-bit fields, which hold 256 without loss.
              t.ctx.key = key, t.ctx.mode = (uint16_t)mode, t.ctx.level2 = (uint16_t)level2, t.ctx.flags = flags;
              t.ctx.clip = b.clip, t.ctx.s2w = b.s2w, t.ctx.s2h = b.s2h;
              EXPECT_EQ(DRW_DrawBMP_FFB(t.ctx), wantRet);
              ASSERT_EQ(t.dst.px, want.px) << "small " << small << " flags " << flags << " level2 " << level2
                                           << " key " << key << " mode " << mode << " clip " << clip;
            }
}

// At level2 128 the entry 255 gives the picture a weight of 255 and the entry 0 gives the same
// weight to the target. As 255 is divided by 256, both ends lose one: 255 * 200 / 256 = 199 and
// 255 * 255 / 256 = 254.
TEST(FfbRule, WorkedExamples) {
  Rule t(2, 1, 2, 1);
  t.pal[0] = 255, t.pal[1] = 0;
  t.idx.px[0] = 0, t.idx.px[1] = 1;
  for (int i = 0; i < 3; i++) t.p1.At(0, 0)[i] = t.p1.At(1, 0)[i] = 200, t.dst.At(1, 2)[i] = t.dst.At(2, 2)[i] = 255;
  t.ctx.level2 = 128;
  EXPECT_EQ(DRW_DrawBMP_FFB(t.ctx), 1);
  EXPECT_EQ(t.dst.At(1, 2)[0], 199);  // A(255, 200)
  EXPECT_EQ(t.dst.At(2, 2)[0], 254);  // A(255, 255)
  Rule u(2, 1, 2, 1);
  // With key 7 and level2 left at 0 the target stays as it was, but the call still counts as done
  // and returns 1.
  u.ctx.key = 7;
  ref::Pic before = u.dst;
  EXPECT_EQ(DRW_DrawBMP_FFB(u.ctx), 1);
  EXPECT_EQ(u.dst.px, before.px);
}

TEST(FfbRule, Messages) {
  Rule t(4, 4, 4, 4);
  ImageF noF{};
  ImageB noB{};
  ImageT t32{};
  uint8_t px[64] = {};
  // A valid 4x4 picture of 32 bits, 4 * 4 * 4 = 64 bytes, so that the last case can fail on its
  // format alone.
  t32.pixels = px, t32.width = t32.height = 4;
  const struct {
    int which;
    const char* text;
  } cases[] = {{0, "描画領域がありません[DRW_DrawBMP_FFB]\n"},
               {1, "画像領域1がありません[DRW_DrawBMP_FFB]\n"},
               {2, "画像領域2がありません[DRW_DrawBMP_FFB]\n"},
               {3, "画像領域2の形式が違います[DRW_DrawBMP_FFB]\n"}};
  for (const auto& cs : cases) {
    // A fresh copy for each case, so that only the one part picked by which is wrong.
    DrawContext c = t.ctx;
    if (cs.which == 0) c.dst = &noF;
    if (cs.which == 1) c.src = &noF;
    if (cs.which == 2) c.src2 = &noB;
    if (cs.which == 3) c.src2Fmt = IMG_FMT_T, c.src2 = &t32;
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_FFB(c), 0);
    EXPECT_NE(log.Text().find(cs.text), std::string::npos) << cs.text;
  }
}

// This combination checks its pictures and clips the block but draws nothing: even a half-and-half
// mix returns 1 and leaves the target alone. The result 0 is kept for a block that is clipped away
// or a picture that is missing.
TEST(Fff, ValidatesAndClipsOnly) {
  DRW_InitTables();
  ref::Pic dst = ref::MakePic(8, 8, 3, 1), p1 = ref::MakePic(4, 4, 3, 2), p2 = ref::MakePic(4, 4, 3, 3);
  ImageF di = ref::AsImageF(dst), i1 = ref::AsImageF(p1), i2 = ref::AsImageF(p2), none{};
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_F, &di, 1, 1, 0, 0, IMG_FMT_F, &i1, 0, 0, 4, 4, IMG_FMT_F, &i2, 0, 0, 4, 4, 128, 128, 128,
               -1, nullptr, 0, DRW_ModeWord(10, 128), 0);
  ref::Pic before = dst;
  EXPECT_EQ(DRW_DrawBMP_FFF(ctx), 1);
  EXPECT_EQ(dst.px, before.px);
  DrawContext c = ctx;
  ClipArea away{20, 20, 30, 30};
  c.clip = &away;
  EXPECT_EQ(DRW_DrawBMP_FFF(c), 0);
  // Taking the context afresh drops the rectangle set before; otherwise it would still apply in
  // the next case.
  c = ctx;
  c.clip = DRW_NO_CLIP;
  EXPECT_EQ(DRW_DrawBMP_FFF(c), 1);
  c = ctx;
  c.src2 = &none;
  ref::LogCapture log;
  EXPECT_EQ(DRW_DrawBMP_FFF(c), 0);
  EXPECT_NE(log.Text().find("画像領域2がありません[DRW_DrawBMP_FFF]\n"), std::string::npos);
}

}  // namespace
