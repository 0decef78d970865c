// Family FB: every mode against the reference model over levels, tones,
// keys, alpha planes, mirror and flip and clips; the working palette; the
// worked examples.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/render/drw_fb.h"
#include "tests/support/ref_fb.h"
#include "tests/support/ref_ft_draw.h"

namespace {

// Draws palette-indexed pictures onto 24-bit ones, first against a reference model and then
// against values worked out by hand. The parameterised test gives the same placement, level, tone,
// key and flags to ref::DrawFB and DRW_DrawBMP_FB, each on its own copy of one start picture, and
// compares return values and bytes. Quad prepares a draw of four pixels whose context points back
// into Quad, and most examples draw through it or through a copy of that context with one pointer
// replaced. The tables must exist before a draw, so both the tests that do without Quad and its
// constructor build them.
struct Placement {
  const char* name;
  int x, y, sx, sy, w, h;
  bool useClip, noClip;
  ClipArea clip;
};
// Measured against the 17x15 target and the 13x11 source. The overhang entry asks for source
// columns -2 to 9 and rows 3 to 12, so it leaves the source at the left and at the bottom.
const Placement kPlacements[] = {
    {"null clip, cut at the target's top-left", -2, -1, 0, 0, 13, 11, false, false, {}},
    {"clip rectangle", 2, 1, 1, 1, 11, 9, true, false, {3, 2, 14, 12}},
    {"no clipping", 4, 3, 2, 1, 9, 8, false, true, {}},
    {"source overhang", 1, 2, -2, 3, 12, 10, true, false, {0, 0, 16, 14}},
};
const int kLevels[] = {0, 1, 128, 255, 256};
struct Tone {
  const char* name;
  int r, g, b;
};
const Tone kTones[] = {{"neutral", 128, 128, 128}, {"toned", 200, 90, 30}, {"solid", 255, 0, 255}, {"out of range", 300, -20, 128}};
// 7 is an ordinary index key, while 300 lies above every 8-bit index and so matches no pixel. The
// negative keys choose rules instead of an index: the examples below show -2 blending by the alpha
// plane and -4 drawing just the pixels whose alpha is above 128.
const int kKeys[] = {-1, 7, -2, -4, 300};
const int kFlags[] = {0, DRW_FLAG_MIRROR, DRW_FLAG_FLIP, DRW_FLAG_MIRROR | DRW_FLAG_FLIP};

// The view borrows the index and alpha storage of p, so p must outlive it. An empty alpha vector
// becomes a null pointer, which stands for a picture without a plane. The palette comes in
// separately so that a test can draw from its own copy and compare that with the original.
ImageB AsImageB(ref::PicB& p, uint32_t* pal) {
  ImageB b{};
  b.indices = p.idx.px.data();
  b.alpha = p.alpha.empty() ? nullptr : p.alpha.data();
  b.palette = pal;
  b.width = p.idx.w;
  b.height = p.idx.h;
  return b;
}

class FbModes : public testing::TestWithParam<int> {};

TEST_P(FbModes, MatchReferenceModel) {
  DRW_InitTables();
  const int mode = GetParam();
  const ref::Pic dst0 = ref::MakePic(17, 15, 3, 5);
  int failures = 0;
  for (int withAlpha = 0; withAlpha < 2; withAlpha++) {
    ref::PicB src = ref::MakePicB(13, 11, 21, withAlpha);
    uint32_t pal[256];
    memcpy(pal, src.pal, sizeof pal);
    ImageB si = AsImageB(src, pal);
    for (const Placement& p : kPlacements)
      for (int level : kLevels)
        for (const Tone& t : kTones)
          for (int key : kKeys)
            for (int flags : kFlags) {
              ref::Pic want = dst0, got = dst0;
              ref::Blit b;
              b.x = p.x, b.y = p.y, b.w = p.w, b.h = p.h, b.sx = p.sx, b.sy = p.sy, b.sw = 13, b.sh = 11;
              b.toneR = t.r, b.toneG = t.g, b.toneB = t.b, b.key = key;
              // noClip takes precedence over useClip; with neither set the pointer is null, which
              // is a different request from DRW_NO_CLIP.
              b.clip = p.noClip ? DRW_NO_CLIP : (p.useClip ? &p.clip : nullptr);
              b.mode = (unsigned)mode, b.level = (unsigned)level, b.flags = flags;
              int wantRet = ref::DrawFB(want, src, b);
              ImageF di = ref::AsImageF(got);
              DrawContext ctx;
              DRW_SetParam(&ctx, IMG_FMT_F, &di, b.x, b.y, b.w, b.h, IMG_FMT_B, &si, b.sx, b.sy, 13, 11, 0,
                           nullptr, 0, 0, 0, 0, t.r, t.g, t.b, key, b.clip, DRW_ModeWord(mode, level), 0, flags);
              int gotRet;
              {
                ref::LogCapture log;
                gotRet = DRW_DrawBMP_FB(ctx);
              }
              // One palette copy serves every case of an alpha setting, so a draw that wrote to it
              // would also falsify the cases after it. That is why this check ends the test.
              ASSERT_EQ(memcmp(pal, src.pal, sizeof pal), 0) << "the source palette was written";
              if (gotRet != wantRet || got.px != want.px) {
                // i counts bytes. Byte 100 is pixel 33, reported as column 16, row 1, byte 1. When
                // just the return values differ, i runs to the end and both byte values print as
                // -1.
                size_t i = 0;
                while (i < got.px.size() && got.px[i] == want.px[i]) i++;
                ADD_FAILURE() << "mode " << mode << " level " << level << " tone " << t.name << " key " << key
                              << " alpha plane " << withAlpha << " flags " << flags << " placement '" << p.name
                              << "': returns " << gotRet << " want " << wantRet << "; pixel " << i / 3 % 17 << ","
                              << i / 3 / 17 << " byte " << i % 3 << " got "
                              << (i < got.px.size() ? (int)got.px[i] : -1) << " want "
                              << (i < want.px.size() ? (int)want.px[i] : -1);
                // The count runs across both alpha settings, and the eleventh failure ends the
                // test for this mode.
                if (++failures > 10) return;
              }
            }
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, FbModes,
                         testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 18, 19, 29, 41));

// One row of four pixels of indices 0..3 over a grey target.
struct Quad {
  ref::Pic dst = ref::MakePic(4, 1, 3, 1);
  uint8_t idx[4] = {0, 1, 2, 3};
  // The last two values sit on either side of the limit that key -4 applies: 128 is skipped and
  // 129 is drawn.
  uint8_t alpha[4] = {0, 255, 128, 129};
  uint32_t pal[256] = {};
  ImageF di{};
  ImageB si{};
  DrawContext ctx{};
  // ctx holds the addresses of di and si, which in turn point to the pixels and arrays of this
  // object. A copied Quad would therefore still draw from and into the first one, so use it in
  // place.
  Quad(int key, uint32_t modeWord, bool withAlpha = true, int r = 128, int g = 128, int b = 128) {
    DRW_InitTables();
    // With the same colour in all 256 entries, a pixel's result depends on its alpha byte and the
    // key rule, not on the colour its index selects.
    for (int i = 0; i < 256; i++) pal[i] = 0x00C86432u;  // R 200, G 100, B 50
    for (int x = 0; x < 4; x++) dst.At(x, 0)[0] = dst.At(x, 0)[1] = dst.At(x, 0)[2] = 100;
    di = ref::AsImageF(dst);
    si.indices = idx, si.alpha = withAlpha ? alpha : nullptr, si.palette = pal, si.width = 4, si.height = 1;
    DRW_SetParam(&ctx, IMG_FMT_F, &di, 0, 0, 4, 1, IMG_FMT_B, &si, 0, 0, 4, 1, 0, nullptr, 0, 0, 0, 0, r, g, b, key,
                 nullptr, modeWord, 0, 0);
  }
  int B(int x) const { return dst.At(x, 0)[0]; }
};

TEST(FbExamples, CopyByAlphaPlane) {
  Quad t(-2, 0);
  DRW_DrawBMP_FB(t.ctx);
  EXPECT_EQ(t.B(0), 100);
  EXPECT_EQ(t.B(1), 50);
  // The two products are divided separately: 6400 / 256 = 25 and 12700 / 256 = 49, together 74. A
  // single division of the sum would also give 74, but the rule is two floors.
  EXPECT_EQ(t.B(2), 50 * 128 / 256 + 100 * 127 / 256);
  Quad h(-4, 0);
  DRW_DrawBMP_FB(h.ctx);
  EXPECT_EQ(h.B(2), 100);  // alpha 128 untouched
  EXPECT_EQ(h.B(3), 50);   // 129 copied
  Quad a(-4, DRW_ModeWord(1, 0));
  DRW_DrawBMP_FB(a.ctx);
  EXPECT_EQ(a.B(2), 100);
  EXPECT_EQ(a.B(3), 150);
}

TEST(FbExamples, KeysThatMatchNoIndexDrawEverything) {
  for (int key : {300, -2}) {
    Quad t(key, 0, false);
    DRW_DrawBMP_FB(t.ctx);
    for (int x = 0; x < 4; x++) EXPECT_EQ(t.B(x), 50) << key;
  }
  Quad k(2, 0);
  DRW_DrawBMP_FB(k.ctx);
  EXPECT_EQ(k.B(2), 100);
  EXPECT_EQ(k.B(3), 50);
  // Dodge ignores the plane: every pixel drawn with key -2.
  Quad d(-2, DRW_ModeWord(2, 0));
  DRW_DrawBMP_FB(d.ctx);
  // The divisor is 256 - 50 = 206, so 25600 / 206 gives 124, although the alpha of this pixel is
  // 0.
  EXPECT_EQ(d.B(0), 100 * 256 / 206);
}

// Alpha at level 128: the palette scaled to (c * 64) >> 7 plus A(128, d);
// a partly transparent pixel takes the source's own, untoned colour.
TEST(FbExamples, AlphaLevelAndPartialAlpha) {
  Quad t(-1, DRW_ModeWord(10, 128));
  DRW_DrawBMP_FB(t.ctx);
  // Gives 25 + 50 = 75. Key -1 ignores the plane, so the pixel is drawn despite its alpha of 0.
  EXPECT_EQ(t.B(0), (50 * 64 >> 7) + 50);
  Quad p(-2, DRW_ModeWord(10, 128), true, 0, 0, 0);
  DRW_DrawBMP_FB(p.ctx);
  EXPECT_EQ(p.B(0), 100);      // alpha 0
  EXPECT_EQ(p.B(1), 0 + 50);   // alpha 255: the black-toned scaled palette
  int a2 = 128 * 128 / 256;    // A(level, 128)
  // a2 is 64, so the sum is 3200 / 256 = 12 plus 19100 / 256 = 74, together 86. Had the black tone
  // reached this pixel, the first term would be 0.
  EXPECT_EQ(p.B(2), a2 * 50 / 256 + (255 - a2) * 100 / 256);  // untoned 50
  Quad z(-1, DRW_ModeWord(10, 0));
  ref::Pic before = z.dst;
  // Level 0 leaves the picture alone but still returns 1; the 0 result belongs to missing pictures
  // and empty clips.
  EXPECT_EQ(DRW_DrawBMP_FB(z.ctx), 1);
  EXPECT_EQ(z.dst.px, before.px);
}

TEST(FbExamples, DitherAt255LeavesOneCell) {
  DRW_InitTables();
  ref::Pic dst = ref::MakePic(4, 4, 3, 1);
  uint8_t idx[16] = {};
  uint32_t pal[256] = {};
  ref::Pic before = dst;
  ImageF di = ref::AsImageF(dst);
  ImageB si{idx, nullptr, pal, 4, 4};
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_F, &di, 0, 0, 4, 4, IMG_FMT_B, &si, 0, 0, 4, 4, 0, nullptr, 0, 0, 0, 0, 128, 128, 128, -1,
               nullptr, DRW_ModeWord(12, 255), 0, 0);
  DRW_DrawBMP_FB(ctx);
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      EXPECT_EQ(dst.At(c, r)[0], (r == 3 && c == 3) ? before.At(c, r)[0] : 0) << c << "," << r;
}

TEST(FbExamples, MonoEnds) {
  Quad full(-1, DRW_ModeWord(11, 256));
  DRW_DrawBMP_FB(full.ctx);
  EXPECT_EQ(full.B(0), 50);
  EXPECT_EQ(full.dst.At(0, 0)[2], 200);
  Quad grey(-1, DRW_ModeWord(11, 0));
  DRW_DrawBMP_FB(grey.ctx);
  // Level 0 greys by 256: (-c + 256 * grey) / 255, the grey within one.
  int g = (151 * 50 + 28 * 100 + 77 * 200) >> 8;
  EXPECT_EQ(grey.B(0), (-50 + 256 * g) / 255);
  EXPECT_EQ(grey.dst.At(0, 0)[1], (-100 + 256 * g) / 255);
  EXPECT_EQ(grey.dst.At(0, 0)[2], (-200 + 256 * g) / 255);
}

TEST(FbDispatcher, MissingPicturesAndEmptyClip) {
  Quad t(-1, 0);
  {
    DrawContext c = t.ctx;
    ImageF none{};
    c.dst = &none;
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_FB(c), 0);
    EXPECT_NE(log.Text().find("描画領域がありません[DRW_DrawBMP_FB]\n"), std::string::npos);
  }
  {
    DrawContext c = t.ctx;
    ImageB none{};
    c.src = &none;
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_FB(c), 0);
    EXPECT_NE(log.Text().find("画像領域がありません[DRW_DrawBMP_FB]\n"), std::string::npos);
  }
  {
    // The clip starts at column 10 of a target four pixels wide, which leaves no pixel to draw.
    DrawContext c = t.ctx;
    ClipArea away{10, 0, 20, 1};
    c.clip = &away;
    EXPECT_EQ(DRW_DrawBMP_FB(c), 0);
  }
}

}  // namespace

namespace {

// The palette is toned before it is negated or scaled, and greyed before it
// is toned: colour (R 200, G 100, B 50) with tone (64, 128, 128).
TEST(FbPalette, PreparedInOrder) {
  {
    Quad t(-1, DRW_ModeWord(8, 0), false, 64, 128, 128);
    DRW_DrawBMP_FB(t.ctx);
    // Toned first, red is 100 and its negative 155. Negating first would give 55, then 27.
    EXPECT_EQ(t.dst.At(0, 0)[2], 255 - (200 * 64 >> 7));  // not (55 * 64) >> 7
    EXPECT_EQ(t.dst.At(0, 0)[0], 255 - 50);
  }
  {
    Quad t(-1, DRW_ModeWord(10, 128), false, 64, 128, 128);
    DRW_DrawBMP_FB(t.ctx);
    EXPECT_EQ(t.dst.At(0, 0)[2], ((200 * 64 >> 7) * 64 >> 7) + 50);
  }
  {
    Quad t(-1, DRW_ModeWord(11, 0), false, 64, 128, 128);
    DRW_DrawBMP_FB(t.ctx);
    int g = (151 * 50 + 28 * 100 + 77 * 200) >> 8;
    // Greyed first, red is 99 and then 99 * 64 >> 7 = 49. Toning red to 100 before greying would
    // lower the grey to 70 and give 69 here.
    EXPECT_EQ(t.dst.At(0, 0)[2], ((-200 + 256 * g) / 255) * 64 >> 7);
    EXPECT_EQ(t.dst.At(0, 0)[0], (-50 + 256 * g) / 255);
  }
}

}  // namespace
