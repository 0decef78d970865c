// Family FT: every mode compared byte for byte with the reference model over
// levels, tones, keys, alphas, mirror and flip and clips; the dispatcher's
// rules and the worked examples.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/render/drw_ft.h"
#include "tests/support/ref_ft.h"
#include "tests/support/ref_ft_draw.h"

namespace {

const uint32_t kKeyColour = 0x00405060;

// One position of the block: x, y in the target, sx, sy in the source, w, h its size. noClip wins
// over useClip; with both false the clip pointer is null. A noClip entry must fit both pictures by
// itself: here 4 + 9 = 13 of 17 target columns and 2 + 9 = 11 of 13 source columns.
struct Placement {
  const char* name;
  int x, y, sx, sy, w, h;
  bool useClip, noClip;
  ClipArea clip;
};

// Target 17x15, source 13x11.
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
// 128 leaves a channel as it is. The last entry goes below 0 and above 255, so the handling of
// such tones is compared with the model as well.
const Tone kTones[] = {{"neutral", 128, 128, 128}, {"toned", 200, 90, 30}, {"solid", 255, 0, 255}, {"out of range", 300, -20, 128}};
const int kKeys[] = {-1, (int)kKeyColour, -2, -4};
const int kFlags[] = {0, DRW_FLAG_MIRROR, DRW_FLAG_FLIP, DRW_FLAG_MIRROR | DRW_FLAG_FLIP};

// snprintf cuts a text longer than the buffer instead of overrunning it, and the return copies the
// buffer into a string before it goes out of scope.
std::string Describe(int mode, int level, const Tone& t, int key, int flags, const Placement& p) {
  char buf[256];
  snprintf(buf, sizeof buf, "mode %d level %d tone %s key %d flags 0x%x placement '%s'", mode, level, t.name, key,
           flags, p.name);
  return buf;
}

class FtModes : public testing::TestWithParam<int> {};

// Draws each case twice from the same start, once with the model into want and once through
// DRW_DrawBMP_FT into got. One mode makes 4 placements x 5 levels x 4 tones x 4 keys x 4 flag sets
// = 1280 cases.
TEST_P(FtModes, MatchReferenceModel) {
  DRW_InitTables();
  const int mode = GetParam();
  ref::Pic src = ref::MakePicT(13, 11, 7, kKeyColour);
  const ref::Pic dst0 = ref::MakePic(17, 15, 3, 5);
  int failures = 0;
  for (const Placement& p : kPlacements)
    for (int level : kLevels)
      for (const Tone& t : kTones)
        for (int key : kKeys)
          for (int flags : kFlags) {
            // Both targets start again from dst0, so a wrong draw cannot spill into the cases
            // after it.
            ref::Pic want = dst0, got = dst0;
            ref::Blit b;
            b.x = p.x, b.y = p.y, b.w = p.w, b.h = p.h, b.sx = p.sx, b.sy = p.sy, b.sw = src.w, b.sh = src.h;
            b.toneR = t.r, b.toneG = t.g, b.toneB = t.b, b.key = key;
            b.clip = p.noClip ? DRW_NO_CLIP : (p.useClip ? &p.clip : nullptr);
            b.mode = (unsigned)mode, b.level = (unsigned)level, b.flags = flags;
            int wantRet = ref::DrawFT(want, src, b);
            ImageF di = ref::AsImageF(got);
            ImageT si = ref::AsImageT(src);
            DrawContext ctx;
            DRW_SetParam(&ctx, IMG_FMT_F, &di, b.x, b.y, b.w, b.h, IMG_FMT_T, &si, b.sx, b.sy, b.sw, b.sh, 0,
                         nullptr, 0, 0, 0, 0, t.r, t.g, t.b, key, b.clip, DRW_ModeWord(mode, level), 0, flags);
            // Declared outside the block because the log capture must end with the draw, while the
            // result is needed after it.
            int gotRet;
            {
              ref::LogCapture log;  // source overhangs log the clipper's message
              gotRet = DRW_DrawBMP_FT(ctx);
            }
            if (gotRet != wantRet || got.px != want.px) {
              // Finds the first differing byte; three bytes make a pixel and 17 pixels a row. Byte
              // 160 is in pixel 53, which is column 2 of row 3. If only the return values differ,
              // i runs to the end, and the message shows -1 for both bytes.
              size_t i = 0;
              while (i < got.px.size() && got.px[i] == want.px[i]) i++;
              ADD_FAILURE() << Describe(mode, level, t, key, flags, p) << ": returns " << gotRet << " want "
                            << wantRet << "; first differing byte " << i << " (pixel " << i / 3 % 17 << ","
                            << i / 3 / 17 << ") got "
                            << (i < got.px.size() ? (int)got.px[i] : -1) << " want "
                            << (i < want.px.size() ? (int)want.px[i] : -1);
              // Gives up at the eleventh failure, so that a broken mode does not flood the output.
              if (++failures > 10) return;
            }
          }
}

// The modes with loops, and some that draw as Copy (5, 6, 7, 9, a wave, a
// wipe, a blind, 41).
INSTANTIATE_TEST_SUITE_P(AllModes, FtModes,
                         testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 19, 23, 29, 41));

// A 4x3 draw whose pixels can be set by hand. ctx points to di and si, which in turn refer to the
// pixels of dst and src, so Src and Dst still take effect after the constructor. A copy of the
// whole struct would keep pointing into the old one; copying ctx alone is fine while the struct
// lives.
struct OnePixel {
  ref::Pic dst = ref::MakePic(4, 3, 3, 1);
  ref::Pic src = ref::MakePic(4, 3, 4, 2);
  ImageF di{};
  ImageT si{};
  DrawContext ctx{};
  OnePixel(int key, uint32_t modeWord, int tr = 128, int tg = 128, int tb = 128) {
    DRW_InitTables();
    di = ref::AsImageF(dst);
    si = ref::AsImageT(src);
    DRW_SetParam(&ctx, IMG_FMT_F, &di, 0, 0, 4, 3, IMG_FMT_T, &si, 0, 0, 4, 3, 0, nullptr, 0, 0, 0, 0, tr, tg, tb,
                 key, nullptr, modeWord, 0, 0);
  }
  // The bytes of a source pixel lie in the order blue, green, red, alpha.
  void Src(int x, int y, int b, int g, int r, int a) {
    uint8_t* s = src.At(x, y);
    s[0] = (uint8_t)b, s[1] = (uint8_t)g, s[2] = (uint8_t)r, s[3] = (uint8_t)a;
  }
  void Dst(int x, int y, int v) {
    uint8_t* d = dst.At(x, y);
    d[0] = d[1] = d[2] = (uint8_t)v;
  }
};

// The source colour is already premultiplied and is added as it stands; only the target is scaled,
// by 255 - 128 = 127.
TEST(FtExamples, HalfAlphaOverTarget) {
  OnePixel t(DRW_KEY_ALPHA, 0);
  t.Src(1, 1, 128, 128, 128, 128);
  t.Dst(1, 1, 200);
  EXPECT_EQ(DRW_DrawBMP_FT(t.ctx), 1);
  EXPECT_EQ(t.dst.At(1, 1)[0], 227);  // 128 + floor(127 * 200 / 256)
}

TEST(FtExamples, TransparentPixelSkippedWithAlphaKeyAndDrawnOpaque) {
  // Each of these modes must leave out pixels of alpha 0 by itself, even at level 200, where it
  // would otherwise change the target.
  for (int mode : {0, 1, 2, 3, 4, 8, 10, 11, 12, 13, 15}) {
    OnePixel t(DRW_KEY_ALPHA, DRW_ModeWord(mode, 200));
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 4; x++) t.Src(x, y, 0, 0, 0, 0);
    ref::Pic before = t.dst;
    DRW_DrawBMP_FT(t.ctx);
    EXPECT_EQ(t.dst.px, before.px) << "mode " << mode;
  }
  // With the opaque key the alpha byte does not count, so the same zero pixel is drawn as black.
  OnePixel t(DRW_KEY_OPAQUE, 0);
  t.Src(2, 1, 0, 0, 0, 0);
  DRW_DrawBMP_FT(t.ctx);
  EXPECT_EQ(t.dst.At(2, 1)[0], 0);
  EXPECT_EQ(t.dst.At(2, 1)[2], 0);
}

TEST(FtExamples, SolidToneFillsTransparentPixelsToo) {
  // A tone of 255 in all three channels replaces the source colour, so the whole target turns
  // white whatever the source holds.
  OnePixel t(DRW_KEY_OPAQUE, 0, 255, 255, 255);
  t.Src(0, 0, 0, 0, 0, 0);
  DRW_DrawBMP_FT(t.ctx);
  for (uint8_t v : t.dst.px) EXPECT_EQ(v, 255);
}

// A colour above its alpha (a picture a loader did not premultiply) lays
// over the target saturated, not wrapped.
TEST(FtExamples, OverSumSaturates) {
  for (int mode : {0, 12, 13}) {
    OnePixel t(DRW_KEY_ALPHA, DRW_ModeWord(mode, 256));
    t.Src(0, 0, 250, 250, 250, 10);
    t.Dst(0, 0, 200);
    DRW_DrawBMP_FT(t.ctx);
    EXPECT_EQ(t.dst.At(0, 0)[0], 255) << "mode " << mode;  // 250 + 192 would wrap to 186
  }
}

// Calls the loops of two modes directly, without the dispatcher, so the loops have to handle the
// end levels themselves. Dither at 300 and Alpha at 256 must equal the model's draw with default
// mode and level; Alpha at 0 must write nothing.
TEST(FtExamples, DirectLoopLevelRules) {
  {
    OnePixel t(DRW_KEY_OPAQUE, DRW_ModeWord(12, 300));
    ref::Pic want = t.dst;
    ref::Blit b;
    b.w = 4, b.h = 3, b.sw = 4, b.sh = 3;
    ref::DrawFT(want, t.src, b);
    DRW_DrawBMP_FT_Dither(&t.ctx);
    EXPECT_EQ(t.dst.px, want.px);
  }
  {
    OnePixel t(DRW_KEY_OPAQUE, DRW_ModeWord(10, 256));
    ref::Pic want = t.dst;
    ref::Blit b;
    b.w = 4, b.h = 3, b.sw = 4, b.sh = 3;
    ref::DrawFT(want, t.src, b);
    DRW_DrawBMP_FT_Alpha(&t.ctx);
    EXPECT_EQ(t.dst.px, want.px);
  }
  {
    OnePixel t(DRW_KEY_OPAQUE, DRW_ModeWord(10, 0));
    ref::Pic before = t.dst;
    DRW_DrawBMP_FT_Alpha(&t.ctx);
    EXPECT_EQ(t.dst.px, before.px);
  }
}

TEST(FtDispatcher, MissingPicturesAndEmptyClip) {
  OnePixel t(DRW_KEY_OPAQUE, 0);
  {
    // Each block changes its own copy of the context, so the next one starts from a valid draw
    // again.
    DrawContext c = t.ctx;
    ImageF none{};
    c.dst = &none;
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_FT(c), 0);
    EXPECT_NE(log.Text().find("描画領域がありません[DRW_DrawBMP_FT]\n"), std::string::npos) << log.Text();
  }
  {
    DrawContext c = t.ctx;
    ImageT none{};
    c.src = &none;
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_FT(c), 0);
    EXPECT_NE(log.Text().find("画像領域がありません[DRW_DrawBMP_FT]\n"), std::string::npos) << log.Text();
  }
  {
    DrawContext c = t.ctx;
    // Left equals right, so no column is left. The result is 0, but without a missing picture.
    ClipArea empty{2, 2, 2, 3};
    c.clip = &empty;
    ref::Pic before = t.dst;
    EXPECT_EQ(DRW_DrawBMP_FT(c), 0);
    EXPECT_EQ(t.dst.px, before.px);
  }
  {
    DrawContext c = t.ctx;
    // Level 0 changes no pixel either, yet the result is 1: the return value tells whether a block
    // was left after clipping, not whether pixels changed.
    c.mode = 10, c.level = 0;
    ref::Pic before = t.dst;
    EXPECT_EQ(DRW_DrawBMP_FT(c), 1);
    EXPECT_EQ(t.dst.px, before.px);
  }
}

}  // namespace
