// The zoom families against the reference model over ratios, clips, mirror
// and flip, modes, levels, tones and keys; clipped against unclipped draws;
// the exact doubling and its smoothing; the dispatchers' results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/render/drw_zoom.h"
#include "tests/support/ref_ft.h"
#include "tests/support/ref_ft_draw.h"
#include "tests/support/ref_zoom.h"

namespace {

// Each test draws pictures scaled by a ZoomBlit and compares the bytes that result. DrawReal turns
// the blit into a DrawContext and calls the drawer of the chosen family. The expected picture
// comes from the reference model on a copy of the same target, from an unclipped draw, or from
// arithmetic written out in the test. Each test calls DRW_InitTables before its first draw. The
// constant tables are only read, and each draw works on pictures local to its test, so the tests
// do not depend on their order.
const uint32_t kKeyColour = 0x00405060;

struct Ratio {
  const char* name;
  int w, h;  // destination size for the 8 x 6 source rectangle at (1, 2)
};
// The odd entry scales 8 to 11 and 6 to 7, so the two axes step at different fractions and neither
// is a whole multiple.
const Ratio kRatios[] = {{"0.5", 4, 3}, {"1", 8, 6}, {"1.5", 12, 9}, {"2", 16, 12}, {"3", 24, 18}, {"odd", 11, 7}};
struct Place {
  const char* name;
  int x, y;
  int clip;  // 0 null, 1 rectangle, 2 none
};
// The target in the matrix test is 30 x 24. With no clipping the largest block ends at column 3 +
// 24 = 27 and row 2 + 18 = 20, so it fits; a larger ratio or offset here would break that.
const Place kPlaces[] = {{"null clip, cut at the top-left", -3, -1, 0}, {"clip rectangle", 2, 1, 1}, {"no clipping", 3, 2, 2}};
// Right and bottom are exclusive. At place (2, 1) the 24 x 18 block is cut on all four sides,
// while the 4 x 3 block covers rows 1 to 3 and vanishes completely above top 4.
const ClipArea kClip{5, 4, 20, 15};
const int kLevels[] = {0, 1, 128, 255, 256};
struct Tone {
  const char* name;
  int r, g, b;
};
const Tone kTones[] = {{"neutral", 128, 128, 128}, {"toned", 200, 90, 30}, {"solid", 255, 0, 255}, {"out of range", 300, -20, 128}};
const int kFlags[] = {0, DRW_FLAG_MIRROR, DRW_FLAG_FLIP, DRW_FLAG_MIRROR | DRW_FLAG_FLIP};

// The order matters: ParamName uses these values as indexes into its name table.
enum Family { kFT, kFF, kFB };

// The view borrows the index and alpha buffers of p, so p must outlive it. An empty alpha plane
// becomes a null pointer.
ImageB AsImageB(ref::PicB& p) {
  return ImageB{p.idx.px.data(), p.alpha.empty() ? nullptr : p.alpha.data(), p.pal, p.idx.w, p.idx.h};
}

// Only the source belonging to the family is dereferenced, so callers may pass null for the other
// one. The image headers live on this stack frame and the context points at them, which works
// because the draw finishes before the return.
int DrawReal(Family f, ref::Pic& dst, ref::Pic* src, ref::PicB* srcB, const ref::ZoomBlit& b) {
  ImageF di = ref::AsImageF(dst);
  ImageT st{};
  ImageF sf{};
  ImageB sb{};
  void* s = nullptr;
  int fmt = 0;
  if (f == kFT) st = ref::AsImageT(*src), s = &st, fmt = IMG_FMT_T;
  if (f == kFF) sf = ref::AsImageF(*src), s = &sf, fmt = IMG_FMT_F;
  if (f == kFB) sb = AsImageB(*srcB), s = &sb, fmt = IMG_FMT_B;
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_F, &di, b.x, b.y, b.w, b.h, fmt, s, b.sx, b.sy, b.sw, b.sh, 0, nullptr, 0, 0, 0, 0,
               b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level), 0, b.flags);
  // Declared before the return expression, so the capture is active for the whole draw and ends
  // only after the result is computed.
  ref::LogCapture log;
  return f == kFT ? DRW_DrawZOOM_FT(ctx) : f == kFF ? DRW_DrawZOOM_FF(ctx) : DRW_DrawZOOM_FB(ctx);
}

struct Param {
  Family family;
  int mode;
};

class ZoomModes : public testing::TestWithParam<Param> {};

// Both the return value and every byte of the target must agree with the model, so pixels outside
// the block are checked as well.
TEST_P(ZoomModes, MatchReferenceModel) {
  DRW_InitTables();
  const Family f = GetParam().family;
  const int mode = GetParam().mode;
  ref::Pic src = f == kFT ? ref::MakePicT(13, 11, 7, kKeyColour) : ref::MakePic(13, 11, 3, 8);
  // Writes the key colour, low byte first, into pixel (3, 4). It lies inside the 8 x 6 source
  // rectangle at (1, 2), so the keyed FF draws meet at least one matching pixel.
  if (f == kFF) memcpy(src.At(3, 4), "\x60\x50\x40", 3);
  ref::PicB srcB = ref::MakePicB(13, 11, 9, true);
  const ref::Pic dst0 = ref::MakePic(30, 24, 3, 5);
  const int keys[] = {-1, f == kFB ? 7 : (int)kKeyColour, -2, -3, -4};
  int failures = 0;
  // 6 ratios x 3 places x 4 flags x 5 levels x 4 tones x 5 keys make 7200 draws for one family and
  // mode.
  for (const Ratio& ra : kRatios)
    for (const Place& pl : kPlaces)
      for (int flags : kFlags)
        for (int level : kLevels)
          for (const Tone& t : kTones)
            for (int key : keys) {
              ref::ZoomBlit b;
              b.x = pl.x, b.y = pl.y, b.w = ra.w, b.h = ra.h, b.sx = 1, b.sy = 2, b.sw = 8, b.sh = 6;
              b.toneR = t.r, b.toneG = t.g, b.toneB = t.b, b.key = key;
              b.clip = pl.clip == 0 ? nullptr : pl.clip == 1 ? &kClip : DRW_NO_CLIP;
              b.mode = (unsigned)mode, b.level = (unsigned)level, b.flags = flags;
              ref::Pic want = dst0, got = dst0;
              int wantRet = f == kFB ? ref::DrawZoomB(want, srcB, b) : ref::DrawZoom(want, src, b);
              int gotRet = DrawReal(f, got, &src, &srcB, b);
              if (gotRet != wantRet || got.px != want.px) {
                // Finds the first differing byte. With 3 bytes a pixel and 30 pixels a row, byte
                // 100 is pixel 33, reported as 3,1 byte 1. If only the return values differ, i
                // reaches the size 2160 and both byte values print as -1.
                size_t i = 0;
                while (i < got.px.size() && got.px[i] == want.px[i]) i++;
                ADD_FAILURE() << "family " << f << " mode " << mode << " ratio " << ra.name << " place '" << pl.name
                              << "' flags " << flags << " level " << level << " tone " << t.name << " key " << key
                              << ": returns " << gotRet << " want " << wantRet << "; pixel " << i / 3 % 30 << ","
                              << i / 3 / 30 << " byte " << i % 3 << " got "
                              << (i < got.px.size() ? (int)got.px[i] : -1) << " want "
                              << (i < want.px.size() ? (int)want.px[i] : -1);
                // Stops at the eleventh mismatch, so a broken mode does not flood the output with
                // thousands of messages.
                if (++failures > 10) return;
              }
            }
}

std::vector<Param> AllParams() {
  std::vector<Param> v;
  for (Family f : {kFT, kFF, kFB})
    for (int m : {0, 1, 2, 3, 4, 8, 10, 11, 12, 13, 18, 41}) v.push_back({f, m});
  return v;
}
// Builds names such as FT_mode0. Test names must be unique and hold only letters, digits and
// underscores.
std::string ParamName(const testing::TestParamInfo<Param>& i) {
  static const char* const kNames[] = {"FT", "FF", "FB"};
  return std::string(kNames[i.param.family]) + "_mode" + std::to_string(i.param.mode);
}
INSTANTIATE_TEST_SUITE_P(AllModes, ZoomModes, testing::ValuesIn(AllParams()), ParamName);

// A clipped scaled draw equals the unclipped one in the pixels that remain.
TEST(ZoomClip, ClippedEqualsUnclippedInside) {
  DRW_InitTables();
  ref::Pic src = ref::MakePicT(13, 11, 7, kKeyColour);
  ref::Pic srcF = ref::MakePic(13, 11, 3, 8);
  ref::PicB srcB = ref::MakePicB(13, 11, 9, false);
  const ref::Pic dst0 = ref::MakePic(40, 30, 3, 5);
  const ClipArea clips[] = {{7, 5, 23, 19}, {0, 0, 9, 30}, {11, 13, 40, 30}, {3, 2, 4, 29}};
  for (Family f : {kFT, kFF, kFB})
    for (int mode : {0, 1, 10, 11})
      for (int dw : {5, 8, 13, 21, 26})
        for (int dh : {4, 9, 17, 22})
          for (const ClipArea& c : clips) {
            ref::ZoomBlit b;
            // The largest block, 26 x 22, ends at column 28 and row 25 of the 40 x 30 target, so
            // the first draw is never cut by the edge.
            b.x = 2, b.y = 3, b.w = dw, b.h = dh, b.sx = 2, b.sy = 1, b.sw = 9, b.sh = 8;
            b.mode = (unsigned)mode, b.level = 100, b.key = f == kFT ? -2 : -1;
            ref::Pic whole = dst0, part = dst0;
            DrawReal(f, whole, f == kFT ? &src : &srcF, &srcB, b);
            b.clip = &c;
            DrawReal(f, part, f == kFT ? &src : &srcF, &srcB, b);
            for (int y = 0; y < 30; y++)
              for (int x = 0; x < 40; x++) {
                bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // Inside the clip the full draw is expected, outside it the untouched target. This
                // also covers clips that miss the block, where both are the same.
                const uint8_t* want = inside ? whole.At(x, y) : dst0.At(x, y);
                ASSERT_EQ(memcmp(part.At(x, y), want, 3), 0)
                    << "family " << f << " mode " << mode << " " << dw << "x" << dh << " clip " << c.left << ","
                    << c.top << " at " << x << "," << y;
              }
          }
}

// Source rectangles reaching past the picture, mirrored and flipped, at
// every scale: nothing is read outside the picture (the address sanitizer
// watches) and only pixels of the destination rectangle change.
TEST(ZoomClip, OverhangsStayInside) {
  DRW_InitTables();
  ref::Pic srcT = ref::MakePicT(7, 5, 1, kKeyColour), srcF = ref::MakePic(7, 5, 3, 2);
  ref::PicB srcB = ref::MakePicB(7, 5, 3, false);
  for (Family f : {kFT, kFF, kFB})
    for (int flags : kFlags)
      for (int sx : {-3, 0, 2, 5})
        for (int sw : {3, 7, 10})
          for (int dw : {2, 7, 14, 20})
            for (int key : {-1, -3}) {
              ref::Pic dst = ref::MakePic(24, 20, 3, 4);
              const ref::Pic before = dst;
              ref::ZoomBlit b;
              // The halves truncate toward zero, so sx -3 gives sy -1. Width 14 from sw 7 gives 14
              // x 8 from 7 x 4, an exact doubling, which brings that path into the overhang cases
              // too.
              b.x = 1, b.y = 2, b.w = dw, b.h = dw / 2 + 1, b.sx = sx, b.sy = sx / 2, b.sw = sw, b.sh = sw / 2 + 1;
              b.flags = flags, b.key = key;
              EXPECT_EQ(DrawReal(f, dst, f == kFT ? &srcT : &srcF, &srcB, b), 1);
              for (int y = 0; y < 20; y++)
                for (int x = 0; x < 24; x++)
                  if (x < b.x || x >= b.x + b.w || y < b.y || y >= b.y + b.h) {
                    ASSERT_EQ(memcmp(dst.At(x, y), before.At(x, y), 3), 0);
                  }
            }
}

TEST(ZoomDouble, EveryPixelABlockAndOneColumnCutIsNotDoubling) {
  DRW_InitTables();
  ref::Pic src = ref::MakePic(320, 240, 3, 1);
  ref::Pic dst = ref::MakePic(640, 480, 3, 2);
  ref::ZoomBlit b;
  b.w = 640, b.h = 480, b.sw = 320, b.sh = 240;
  EXPECT_EQ(DrawReal(kFF, dst, &src, nullptr, b), 1);
  // The steps 7 and 5 are odd, so the samples alternate between even and odd rows and columns and
  // reach all four pixels of the doubled blocks.
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(memcmp(dst.At(x, y), src.At(x / 2, y / 2), 3), 0);
  // Cut by one column at the clip's left: the stepper, from remX = sw.
  ClipArea c{1, 0, 640, 480};
  ref::Pic cut = ref::MakePic(640, 480, 3, 2);
  b.clip = &c;
  DrawReal(kFF, cut, &src, nullptr, b);
  // Starts at column 1 because column 0 is outside the clip. Column 1 is the second half of source
  // pixel 0, so a draw that restarted its blocks at the clip edge would shift the picture.
  for (int y = 0; y < 480; y += 7)
    for (int x = 1; x < 640; x += 5) ASSERT_EQ(memcmp(cut.At(x, y), src.At(x / 2, y / 2), 3), 0);
}

// Mirror and flip kept by the doubling, the smoothing's neighbours taken in
// the mirrored picture, its edge rows those of the clipped area.
TEST(ZoomDouble, SmoothingMirroredAndClipped) {
  DRW_InitTables();
  ref::Pic src = ref::MakePic(9, 8, 3, 3);
  ref::PicB srcB = ref::MakePicB(9, 8, 4, false);
  // The block covers columns 2 to 15 and rows 1 to 12. The second clip removes five rows at the
  // top and so starts in the middle of a doubled row; the third removes two rows at the top and
  // one column at the right.
  const ClipArea clips[] = {{0, 0, 640, 480}, {4, 6, 30, 30}, {0, 3, 15, 13}};
  for (Family f : {kFF, kFB})
    for (int flags : kFlags)
      for (int key : {-1, -3})
        for (const ClipArea& c : clips)
          for (int toned = 0; toned < 2; toned++) {
            ref::ZoomBlit b;
            b.x = 2, b.y = 1, b.w = 14, b.h = 12, b.sx = 1, b.sy = 2, b.sw = 7, b.sh = 6, b.key = key, b.flags = flags;
            b.clip = &c;
            if (toned) b.toneR = 60, b.toneG = 200, b.toneB = 140;
            ref::Pic want = ref::MakePic(20, 16, 3, 6), got = want;
            if (f == kFF)
              ref::DrawZoom(want, src, b);
            else
              ref::DrawZoomB(want, srcB, b);
            DrawReal(f, got, &src, &srcB, b);
            ASSERT_EQ(got.px, want.px) << "family " << f << " flags " << flags << " key " << key << " clip "
                                       << c.left << "," << c.top << " toned " << toned;
          }
  // Unmirrored, the top two and bottom two rows of the area stay unchanged.
  ref::Pic dst = ref::MakePic(20, 16, 3, 6);
  const ref::Pic before = dst;
  ref::ZoomBlit b;
  b.x = 2, b.y = 1, b.w = 14, b.h = 12, b.sx = 1, b.sy = 2, b.sw = 7, b.sh = 6, b.key = -3;
  DrawReal(kFF, dst, &src, nullptr, b);
  // The area is rows 1 to 12, so these are its two edge rows at either end; row 3 is the first
  // that must change.
  for (int y : {1, 2, 11, 12}) EXPECT_EQ(memcmp(dst.At(5, y), before.At(5, y), 3), 0) << y;
  EXPECT_NE(memcmp(dst.At(5, 3), before.At(5, 3), 3), 0);
}

// Column k must read source column k * sw / dw, rounded down. For 2 to 5 the products 0, 2, 4, 6,
// 8 divided by 5 give 0, 0, 0, 1, 1.
TEST(ZoomSampling, ColumnsReadNearestLower) {
  DRW_InitTables();
  ref::Pic src = ref::MakePic(4, 1, 3, 1);
  // The first byte is ten times the column number, so the value drawn tells which column was read.
  for (int x = 0; x < 4; x++) src.At(x, 0)[0] = (uint8_t)(10 * x);
  struct Case {
    int sw, dw;
    std::vector<int> cols;
  } cases[] = {{4, 2, {0, 2}}, {2, 5, {0, 0, 0, 1, 1}}, {3, 2, {0, 1}}};
  for (const Case& cs : cases) {
    ref::Pic dst = ref::MakePic(8, 1, 3, 2);
    ref::ZoomBlit b;
    b.w = cs.dw, b.h = 1, b.sw = cs.sw, b.sh = 1;
    DrawReal(kFF, dst, &src, nullptr, b);
    for (int k = 0; k < cs.dw; k++) EXPECT_EQ(dst.At(k, 0)[0], 10 * cs.cols[k]) << cs.sw << "->" << cs.dw;
  }
}

TEST(ZoomRules, AddUsesColourBytesOnlyAndPlanesAreIgnored) {
  DRW_InitTables();
  ref::Pic src = ref::MakePicT(3, 3, 1, kKeyColour);
  // Here want keeps the target as it was before the draw; the expected sum is computed from it
  // below, capped at 255.
  ref::Pic dst = ref::MakePic(6, 6, 3, 2), want = dst;
  ref::ZoomBlit b;
  b.w = 6, b.h = 6, b.sw = 3, b.sh = 3, b.mode = 1, b.key = -2;
  DrawReal(kFT, dst, &src, nullptr, b);
  for (int y = 0; y < 6; y++)
    for (int x = 0; x < 6; x++)
      for (int i = 0; i < 3; i++)
        ASSERT_EQ(dst.At(x, y)[i], std::min(255, want.At(x, y)[i] + src.At(x / 2, y / 2)[i]));
  // An 8-bit picture with an alpha plane drawn scaled with -2 or -4: opaque.
  ref::PicB pb = ref::MakePicB(3, 3, 2, true);
  for (int key : {-2, -4}) {
    ref::Pic d = ref::MakePic(5, 5, 3, 3);
    ref::ZoomBlit z;
    z.w = 5, z.h = 5, z.sw = 3, z.sh = 3, z.key = key;
    DrawReal(kFB, d, nullptr, &pb, z);
    // Columns 0 to 4 read source columns 0, 0, 1, 1, 2. The comparison takes the three low bytes
    // of the palette entry, which relies on little-endian storage.
    for (int y = 0; y < 5; y++)
      for (int x = 0; x < 5; x++)
        ASSERT_EQ(memcmp(d.At(x, y), &pb.pal[*pb.idx.At(x * 3 / 5, y * 3 / 5)], 3), 0);
  }
}

TEST(ZoomDispatcher, ResultsAndMessages) {
  DRW_InitTables();
  ref::Pic src = ref::MakePic(4, 4, 3, 1), dst = ref::MakePic(8, 8, 3, 2);
  ref::ZoomBlit b;
  // The block starts at column 20 of an 8-pixel-wide target, so nothing remains to draw. That
  // still counts as success, unlike a missing image, which returns 0.
  b.x = 20, b.w = 8, b.h = 8, b.sw = 4, b.sh = 4;
  EXPECT_EQ(DrawReal(kFF, dst, &src, nullptr, b), 1);  // clipped to nothing
  ImageF di = ref::AsImageF(dst), none{};
  ImageT noneT{};
  ImageB noneB{};
  struct Case {
    int (*fn)(DrawContext);
    int fmt;
    void* src;
    const char* name;
  } cases[] = {{DRW_DrawZOOM_FT, IMG_FMT_T, &noneT, "DRW_DrawZOOM_FT"},
               {DRW_DrawZOOM_FF, IMG_FMT_F, &none, "DRW_DrawZOOM_FF"},
               {DRW_DrawZOOM_FB, IMG_FMT_B, &noneB, "DRW_DrawZOOM_FB"}};
  for (const Case& c : cases) {
    DrawContext ctx;
    DRW_SetParam(&ctx, IMG_FMT_F, &di, 0, 0, 8, 8, c.fmt, c.src, 0, 0, 4, 4, 0, nullptr, 0, 0, 0, 0, 128, 128, 128,
                 -1, nullptr, 0, 0, 0);
    {
      // The inner scope ends this capture before the next one starts, so the second check sees
      // only the messages of its own call.
      ref::LogCapture log;
      EXPECT_EQ(c.fn(ctx), 0);
      EXPECT_NE(log.Text().find(std::string("画像領域がありません[") + c.name + "]\n"), std::string::npos);
    }
    // The source is still empty here, so the message about the target must appear even when both
    // images are missing.
    ctx.dst = &none;
    ref::LogCapture log;
    EXPECT_EQ(c.fn(ctx), 0);
    EXPECT_NE(log.Text().find(std::string("描画領域がありません[") + c.name + "]\n"), std::string::npos);
  }
}

}  // namespace
