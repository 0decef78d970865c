// The families of 8-bit palette pictures onto 16-bit targets (one to one,
// scaled, quads) against the reference model: modes, levels, tones, keys,
// alpha planes, mirror and flip and clips; seeded random draws; the worked
// examples and the changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_hb.h"
#include "tests/support/ref_ft_draw.h"
#include "tests/support/ref_hb.h"

namespace {

// The view borrows the vectors of p and the caller's palette, so both must outlive the draw and
// must not be resized meanwhile. An empty alpha vector becomes a null pointer, which is how a
// picture without a plane is passed. The palette comes separately so that DrawReal can pass a
// copy.
ImageB AsImageB(ref::PicB& p, uint32_t* pal) {
  ImageB b{};
  b.indices = p.idx.px.data();
  b.alpha = p.alpha.empty() ? nullptr : p.alpha.data();
  b.palette = pal;
  b.width = p.idx.w;
  b.height = p.idx.h;
  return b;
}

// The seed fixes indices and palette; the plane is then overwritten with edge values: both ends,
// their neighbours and the two bytes around half. Without a plane the alpha vector is empty and
// the loop does nothing.
ref::PicB Picture(int w, int h, uint32_t seed, bool plane) {
  ref::PicB p = ref::MakePicB(w, h, seed, plane);
  static const int kPlane[] = {0, 1, 128, 129, 254, 255};
  // The term i / 7 skips one value after each seven bytes, so rows do not repeat one pattern:
  // bytes 0 to 6 get 0, 1, 128, 129, 254, 255, 0 and byte 7 gets 128.
  for (size_t i = 0; i < p.alpha.size(); i++) p.alpha[i] = (uint8_t)kPlane[(i + i / 7) % 6];
  return p;
}

// Both pictures must have the same size, since the loop is bounded by got alone. Element 20 of a
// picture 17 wide is reported as pixel 3,1. The text "same pixels" in a failure means that just
// the return values differ.
std::string FirstDiff(const ref::PicH& got, const ref::PicH& want) {
  for (size_t i = 0; i < got.px.size(); i++)
    if (got.px[i] != want.px[i])
      return "pixel " + std::to_string(i % got.w) + "," + std::to_string(i / got.w) + " got " +
             std::to_string(got.px[i]) + " want " + std::to_string(want.px[i]);
  return "same pixels";
}

// Left, top, right and bottom, the last two exclusive: columns 3 to 13 and rows 2 to 11 remain,
// inside the 17 x 15 target on all four sides.
const ClipArea kClip = {3, 2, 14, 12};
// A drawing position with its source corner and size; clipKind is turned into a clip pointer by
// ClipOf.
struct Placement {
  const char* name;
  int x, y, sx, sy, w, h, clipKind;
};
// On the 17 x 15 target the first loses two columns and one row at the top-left, the second its
// first column and first row to kClip, and the third, which spans columns 6 to 18 and rows 5 to
// 15, two columns and one row at the far edges.
const Placement kPlacements[] = {
    {"cut at the top-left", -2, -1, 0, 0, 13, 11, 0},
    {"clip rectangle", 2, 1, 1, 1, 11, 9, 1},
    {"no clipping, cut by the target", 6, 5, 2, 1, 13, 11, 2},
};
// Null and DRW_NO_CLIP are different arguments to the draw, so both are tried besides a real
// rectangle.
const ClipArea* ClipOf(int kind) { return kind == 0 ? nullptr : kind == 1 ? &kClip : DRW_NO_CLIP; }
// Both ends of the blend, 0 and 256, their neighbours 1 and 255, two values between, and 400
// beyond the range.
const int kLevels[] = {0, 1, 64, 128, 255, 256, 400};
struct Tone {
  int r, g, b;
};
// 128 in each channel is the neutral tone. The last entry leaves the byte range on both sides, so
// real code and model must agree on out-of-range tones too.
const Tone kTones[] = {{128, 128, 128}, {200, 90, 30}, {0, 0, 0}, {300, -20, 128}};
// -1 draws each pixel and ignores the plane, -2 and -4 read the plane, 7 leaves out that palette
// index, and 300 is more than an 8-bit index can hold.
const int kKeys[] = {-1, -2, -4, 7, 300};
const int kFlags[] = {0, DRW_FLAG_MIRROR, DRW_FLAG_FLIP, DRW_FLAG_MIRROR | DRW_FLAG_FLIP};

// The tables are set up before each test, so a test can run alone or in any order.
class DepthPalHB : public testing::Test {
 protected:
  void SetUp() override { DRW_InitTables(); }
};

// Draws through the real code with the same parameters the model gets. The source size passed is
// that of the whole picture, while b.w and b.h give the size to draw. The draw works on a copy of
// the palette so that the original stays as the reference for the check afterwards.
int DrawReal(ref::PicH& dst, ref::PicB& src, const ref::Blit& b) {
  uint32_t pal[256];
  memcpy(pal, src.pal, sizeof pal);
  ImageB si = AsImageB(src, pal);
  ImageH di = ref::ImageOf(dst);
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_H, &di, b.x, b.y, b.w, b.h, IMG_FMT_B, &si, b.sx, b.sy, src.idx.w, src.idx.h, 0, nullptr,
               0, 0, 0, 0, b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level), 0, b.flags);
  ref::LogCapture log;
  const int r = DRW_DrawBMP_HB(ctx);
  // Toned, negated and half-bright colours must be built in a separate buffer; a mode that changed
  // the palette in place would spoil the next draw of the same picture.
  EXPECT_EQ(memcmp(pal, src.pal, sizeof pal), 0) << "the picture's palette was written";
  return r;
}

// Compares 154560 draws: 2 planes, 46 modes, 3 placements, 7 levels, 4 tones, 5 keys and 4 flag
// values. Mode numbers that the random test leaves out are included, so their return value and
// pixels are pinned as well.
TEST_F(DepthPalHB, EveryModeMatchesTheModel) {
  const ref::PicH dst0 = ref::MakePicH(17, 15, 5, false);
  int failures = 0;
  for (int plane = 0; plane < 2; plane++) {
    ref::PicB src = Picture(13, 11, 21, plane);
    for (int mode = 0; mode <= 45; mode++)
      for (const Placement& p : kPlacements)
        for (int level : kLevels)
          for (const Tone& t : kTones)
            for (int key : kKeys)
              for (int flags : kFlags) {
                ref::Blit b;
                b.x = p.x, b.y = p.y, b.w = p.w, b.h = p.h, b.sx = p.sx, b.sy = p.sy;
                b.toneR = t.r, b.toneG = t.g, b.toneB = t.b, b.key = key, b.clip = ClipOf(p.clipKind);
                b.mode = (unsigned)mode, b.level = (unsigned)level, b.flags = flags;
                // Both start from the same pixels, so a pixel that one side writes and the other
                // leaves shows up as a difference.
                ref::PicH got = dst0, want = dst0;
                const int rw = ref::DrawHB(want, src, b);
                const int r = DrawReal(got, src, b);
                // The counter moves on a mismatch alone, because && stops before it otherwise. Ten
                // cases are printed and the check after the loops still reports the full number.
                if ((r != rw || got.px != want.px) && failures++ < 10)
                  ADD_FAILURE() << "mode " << mode << " level " << level << " tone " << t.r << "," << t.g << ","
                                << t.b << " key " << key << " plane " << plane << " flags " << flags << " '"
                                << p.name << "': returns " << r << " want " << rw << "; " << FirstDiff(got, want);
              }
  }
  EXPECT_EQ(failures, 0);
}

// For modes 17 and 18 the level holds the phase in its high byte and the amplitude in its low
// byte: 0x8020 is phase 0x80, amplitude 0x20. The 20 x 12 area at 3,2 leaves a border inside the
// 26 x 17 target, where stray writes would be seen.
TEST_F(DepthPalHB, WarpsOfTwentyByTwelveMatchTheModel) {
  ref::PicB src = Picture(23, 15, 3, false);
  int failures = 0;
  for (int mode : {17, 18})
    for (unsigned level : {0u, 1u, 0x40u, 0xFFu, 0x8020u, 0xC000u, 0xC0FFu})
      for (int flags : kFlags)
        for (int key : {-1, 7}) {
          ref::Blit b;
          b.x = 3, b.y = 2, b.w = 20, b.h = 12, b.sx = 1, b.sy = 2, b.key = key, b.flags = flags;
          b.mode = (unsigned)mode, b.level = level;
          b.toneR = 180;
          ref::PicH got = ref::MakePicH(26, 17, 2, false), want = got;
          const int rw = ref::DrawHB(want, src, b);
          const int r = DrawReal(got, src, b);
          if ((r != rw || got.px != want.px) && failures++ < 10)
            ADD_FAILURE() << "mode " << mode << " level " << level << " flags " << flags << " key " << key << ": "
                          << FirstDiff(got, want);
        }
  EXPECT_EQ(failures, 0);
}

// A linear congruential generator whose unsigned state wraps by definition. The low eight bits,
// which repeat soonest, are dropped; the result has 24 bits and so stays positive as an int. State
// 0 becomes 12345 and returns 48. An added call shifts the values of all later cases.
uint32_t Rnd(uint32_t& s) {
  s = s * 1103515245u + 12345u;
  return s >> 8;
}

// Here the source rectangle has its own size, sw by sh, and its ratio to b.w by b.h sets the
// scale. The picture's own palette is passed directly, without the check DrawReal makes.
int DrawZoomReal(ref::PicH& dst, ref::PicB& src, const ref::ZoomBlit& b) {
  ImageB si = AsImageB(src, src.pal);
  ImageH di = ref::ImageOf(dst);
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_H, &di, b.x, b.y, b.w, b.h, IMG_FMT_B, &si, b.sx, b.sy, b.sw, b.sh, 0, nullptr, 0, 0, 0,
               0, b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level), 0, b.flags);
  ref::LogCapture log;
  return DRW_DrawZOOM_HB(ctx);
}

// The rectangles are zero because a quad takes its place from the corners, which DRW_SetParamQuad
// adds to the filled context: four positions first, then four texture points. Clip is null and
// flags are 0, so quads are tested without either.
int DrawQuadReal(ref::PicH& dst, ref::PicB& src, const ref::QuadDraw& q) {
  ImageB si = AsImageB(src, src.pal);
  ImageH di = ref::ImageOf(dst);
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_H, &di, 0, 0, 0, 0, IMG_FMT_B, &si, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, q.toneR, q.toneG,
               q.toneB, q.key, nullptr, DRW_ModeWord(q.mode, q.level), 0, 0);
  DRW_SetParamQuad(&c, q.px[0], q.py[0], q.px[1], q.py[1], q.px[2], q.py[2], q.px[3], q.py[3], q.tu[0], q.tv[0],
                   q.tu[1], q.tv[1], q.tu[2], q.tv[2], q.tu[3], q.tv[3]);
  ref::LogCapture log;
  return DRW_DrawPOLY4_HB(c);
}

// The fixed seed makes the run repeatable. The three families take turns by case number, 1500
// cases each, and share the mode, level, key, tone, flag and clip values drawn before the branch.
TEST_F(DepthPalHB, SeededRandomDrawsMatchTheModel) {
  uint32_t s = 16;
  int failures = 0;
  static const int modes[] = {0, 1, 2, 3, 4, 8, 10, 11, 12, 15, 17, 18, 41};
  static const int keys[] = {-1, -2, -3, -4, 0, 7, 300};
  for (int k = 0; k < 4500; k++) {
    ref::PicB src = Picture(3 + Rnd(s) % 30, 3 + Rnd(s) % 20, (uint32_t)k, Rnd(s) & 1);
    const int family = k % 3;
    const unsigned mode = (unsigned)modes[Rnd(s) % 13];
    // One case in three takes a full 16-bit level, which gives the warps varied phases and
    // amplitudes; the others stay from 0 to 299, just past the top of the blend.
    const unsigned level = Rnd(s) % 3 == 0 ? Rnd(s) % 0x10000 : Rnd(s) % 300;
    const int key = keys[Rnd(s) % 7], toneR = (int)(Rnd(s) % 300), toneG = Rnd(s) % 2 ? 128 : 40;
    // Gives 0, 16, 32 or 48, so the test depends on mirror and flip being bits 4 and 5.
    const int flags = (int)(Rnd(s) % 4) << 4;
    static const ClipArea clip = {2, 3, 25, 20};
    // A third each for the rectangle, null and no clipping. The second random number is taken just
    // when the first does not choose the rectangle.
    const ClipArea* cp = Rnd(s) % 3 == 0 ? &clip : Rnd(s) % 2 ? nullptr : DRW_NO_CLIP;
    std::string what;
    ref::PicH got, want;
    int r = 0, rw = 0;
    if (family == 0) {
      got = want = ref::MakePicH(5 + Rnd(s) % 40, 5 + Rnd(s) % 30, (uint32_t)k, false);
      ref::Blit b;
      // Positions, source corners and sizes may be negative, zero or past either picture: x runs
      // from -10 to 39, sx from -3 to 32 and w from -2 to 42.
      b.x = (int)(Rnd(s) % 50) - 10, b.y = (int)(Rnd(s) % 40) - 10;
      b.sx = (int)(Rnd(s) % 36) - 3, b.sy = (int)(Rnd(s) % 26) - 3;
      b.w = (int)(Rnd(s) % 45) - 2, b.h = (int)(Rnd(s) % 35) - 2;
      b.mode = mode, b.level = level, b.key = key, b.toneR = toneR, b.toneG = toneG, b.flags = flags, b.clip = cp;
      rw = ref::DrawHB(want, src, b);
      r = DrawReal(got, src, b);
      what = "bitmap";
    } else if (family == 1) {
      got = want = ref::MakePicH(5 + Rnd(s) % 60, 5 + Rnd(s) % 50, (uint32_t)k, false);
      ref::ZoomBlit b;
      b.x = (int)(Rnd(s) % 70) - 15, b.y = (int)(Rnd(s) % 60) - 15;
      b.w = (int)(Rnd(s) % 80) - 3, b.h = (int)(Rnd(s) % 70) - 3;
      b.sx = (int)(Rnd(s) % src.idx.w), b.sy = (int)(Rnd(s) % src.idx.h);
      // The + 1 lets the rectangle reach the picture's edge and never pass it: width 10 with sx 4
      // gives sw from 0 to 6. Empty sources occur too.
      b.sw = (int)(Rnd(s) % (src.idx.w - b.sx + 1)), b.sh = (int)(Rnd(s) % (src.idx.h - b.sy + 1));
      b.mode = mode, b.level = level % 300, b.key = key, b.toneR = toneR, b.toneG = toneG, b.flags = flags;
      b.clip = cp;
      rw = ref::DrawZoomHB(want, src, b);
      r = DrawZoomReal(got, src, b);
      what = "zoom";
    } else {
      got = want = ref::MakePicH(Rnd(s) % 2 ? 640 : 320, Rnd(s) % 2 ? 480 : 200, (uint32_t)k, false);
      ref::QuadDraw q;
      const int spread = k % 3 == 0 ? 1500 : 100;
      for (int i = 0; i < 4; i++) {
        q.px[i] = (int)(Rnd(s) % (640 + 2 * spread)) - spread, q.py[i] = (int)(Rnd(s) % (480 + 2 * spread)) - spread;
        // Texture points run from -5 to 34 and from -5 to 24, so they also fall outside the
        // picture.
        q.tu[i] = (int)(Rnd(s) % 40) - 5, q.tv[i] = (int)(Rnd(s) % 30) - 5;
      }
      q.mode = mode, q.level = level % 300, q.key = key, q.toneR = toneR, q.toneG = toneG;
      rw = ref::DrawQuadHB(want, src, q);
      r = DrawQuadReal(got, src, q);
      what = "quad";
    }
    if ((r != rw || got.px != want.px) && failures++ < 10)
      ADD_FAILURE() << what << " case " << k << ": mode " << mode << " level " << level << " key " << key
                    << " flags " << flags << ": returns " << r << " want " << rw << "; " << FirstDiff(got, want);
  }
  EXPECT_EQ(failures, 0);
}

// One row of four pixels of indices 0..3 over a target of (16, 8, 24).
struct Row4 {
  ref::PicH dst = ref::MakePicH(4, 1, 1, false);
  ref::PicB src = ref::MakePicB(4, 1, 1, true);
  ImageH di{};
  ImageB si{};
  DrawContext ctx{};
  // The context points at di and si of this same object, so a Row4 has to stay where it was built.
  // Without a plane just the pointer in si is cleared; src keeps its bytes.
  Row4(int key, uint32_t modeWord, bool plane = true, int r = 128, int g = 128, int b = 128) {
    DRW_InitTables();
    for (int i = 0; i < 4; i++) {
      src.idx.px[i] = (uint8_t)i;
      src.pal[i] = 0x00C86430u;  // R 200, G 100, B 48: fields 25, 12, 6
      // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; bit 15 is clear.
      dst.px[i] = (uint16_t)(16 << 10 | 8 << 5 | 24);
    }
    // Transparent, opaque, and the two bytes on either side of the threshold used by key -4.
    src.alpha = {0, 255, 128, 129};
    di = ref::ImageOf(dst);
    si = AsImageB(src, src.pal);
    if (!plane) si.alpha = nullptr;
    DRW_SetParam(&ctx, IMG_FMT_H, &di, 0, 0, 4, 1, IMG_FMT_B, &si, 0, 0, 4, 1, 0, nullptr, 0, 0, 0, 0, r, g, b, key,
                 nullptr, modeWord, 0, 0);
  }
  int R(int x) const { return dst.px[x] >> 10 & 31; }
  int G(int x) const { return dst.px[x] >> 5 & 31; }
  int B(int x) const { return dst.px[x] & 31; }
};

TEST_F(DepthPalHB, AlphaAtOneTwentyEightAndSixtyFour) {
  // 128: half the target plus the half-bright colour; 64: 24/32 of the
  // target plus a quarter of the colour.
  Row4 half(-1, DRW_ModeWord(10, 128));
  EXPECT_EQ(DRW_DrawBMP_HB(half.ctx), 1);
  // Each term is cut to a whole number before the sum: red gives 8 + 12 = 20, green 4 + 6 = 10 and
  // blue 12 + 3 = 15. At level 64 below, red gives 12 + 6 = 18 and blue 18 + 1 = 19.
  EXPECT_EQ(half.R(0), 16 / 2 + 25 * 64 / 128);
  EXPECT_EQ(half.G(0), 8 / 2 + 12 * 64 / 128);
  EXPECT_EQ(half.B(0), 24 / 2 + 6 * 64 / 128);
  Row4 quarter(-1, DRW_ModeWord(10, 64));
  DRW_DrawBMP_HB(quarter.ctx);
  EXPECT_EQ(quarter.R(0), 16 * 24 / 32 + 25 * 32 / 128);
  EXPECT_EQ(quarter.B(0), 24 * 24 / 32 + 6 * 32 / 128);
}

// With key -2 the plane byte weighs the negated colour: 0 leaves the target, 255 replaces it, and
// 128 gives (6 * 16 + 16 * 16) / 32 = 11 for red. With key 2 the plane is ignored, so index 3 is
// drawn in full despite its byte of 129.
TEST_F(DepthPalHB, ModeEightDrawsComplementsThroughCopyWithKeyAndPlane) {
  Row4 t(-2, DRW_ModeWord(8, 0));
  DRW_DrawBMP_HB(t.ctx);
  EXPECT_EQ(t.R(0), 16);  // alpha 0 kept
  EXPECT_EQ(t.R(1), 31 - 25);
  EXPECT_EQ(t.G(1), 31 - 12);
  EXPECT_EQ(t.B(1), 31 - 6);
  EXPECT_EQ(t.dst.px[1] & 0x8000, 0) << "bit 15 is never stored";
  // Alpha 128: the complement weighed 16/32 against the target.
  EXPECT_EQ(t.R(2), ((31 - 25) * 16 + 16 * 16) / 32);
  Row4 keyed(2, DRW_ModeWord(8, 0));
  DRW_DrawBMP_HB(keyed.ctx);
  EXPECT_EQ(keyed.R(2), 16);
  EXPECT_EQ(keyed.R(3), 31 - 25);
}

TEST_F(DepthPalHB, KeyThreeHundredNeverMatches) {
  Row4 t(300, 0, false);
  DRW_DrawBMP_HB(t.ctx);
  for (int x = 0; x < 4; x++) EXPECT_EQ(t.R(x), 25);
}

// Each 32-bit entry holds one 16-bit colour, so the upper 17 bits must be clear. Blue tone 200
// keeps both rounds away from the neutral tone.
TEST_F(DepthPalHB, NegatedPaletteKeepsBitFifteenClear) {
  uint32_t buffer[256];
  ref::PicB src = Picture(2, 2, 3, false);
  ImageB si = AsImageB(src, src.pal), work;
  for (int tone : {128, 40}) {
    DRW_PrepareWorkingPalette(&work, &si, buffer, IMG_FMT_H, DRW_MODE_NEGA, 0, tone, 128, 200);
    uint16_t want[256];
    ref::WorkingPaletteH(want, src.pal, 8, 0, tone, 128, 200);
    for (int i = 0; i < 256; i++) {
      ASSERT_EQ(buffer[i] & 0xFFFF8000u, 0u) << i;
      ASSERT_EQ(buffer[i], want[i]) << i;
    }
  }
}

// Level 0x4000 is phase 0x40 with amplitude 0, so nothing is displaced. The expected pixel is the
// palette colour alone: on this target the ghost replaces what was there and mixes nothing in.
TEST_F(DepthPalHB, WarpGhostAtAmplitudeZeroIsACopyOfTheHalfBrightPalette) {
  ref::PicB src = Picture(16, 16, 4, false);
  ref::PicH base = ref::MakePicH(16, 16, 3, false), ghost = base;
  ref::Blit b;
  b.w = b.h = 16;
  b.mode = 18, b.level = 0x4000;
  DrawReal(ghost, src, b);
  uint16_t pal[256];
  ref::WorkingPaletteH(pal, src.pal, 18, 0, 128, 128, 128);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) ASSERT_EQ(ghost.At(x, y), pal[src.idx.At(x, y)[0]]) << x << "," << y;
}

TEST_F(DepthPalHB, QuadInModeEightDrawsTheNegatedColours) {
  ref::PicB src = Picture(8, 8, 3, false);
  ref::QuadDraw q;
  // Corners run top-left, top-right, bottom-left, bottom-right, so i % 2 chooses the texture
  // column and i / 2 the row.
  const int pts[4][2] = {{10, 10}, {20, 10}, {10, 20}, {20, 20}};
  for (int i = 0; i < 4; i++) q.px[i] = pts[i][0], q.py[i] = pts[i][1], q.tu[i] = i % 2 ? 7 : 0, q.tv[i] = i / 2 ? 7 : 0;
  q.mode = 8;
  ref::PicH base = ref::MakePicH(640, 480, 2, false), got = base, want = base;
  EXPECT_EQ(DrawQuadReal(got, src, q), 1);
  ref::DrawQuadHB(want, src, q);
  EXPECT_EQ(got.px, want.px);
  const uint32_t c = src.pal[src.idx.At(0, 0)[0]];
  // The colour is reduced to 5 bits a channel before it is inverted, and the mask clears bit 15,
  // which the inversion sets.
  EXPECT_EQ(got.At(10, 10), (uint16_t)(~(((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31)) & 0x7FFF));
}

TEST_F(DepthPalHB, ZoomModesMatchTheModel) {
  ref::PicB src = Picture(13, 11, 4, true);
  const ref::PicH dst0 = ref::MakePicH(31, 27, 8, false);
  // The first size enlarges 11 x 9 to 29 x 23 over the left edge, the second shrinks 13 x 9 to 7 x
  // 5 inside the clip's reach, and the third doubles the whole picture.
  struct Size {
    int x, y, w, h, sx, sy, sw, sh, clipKind;
  } sizes[] = {{-3, 2, 29, 23, 1, 1, 11, 9, 0}, {4, 3, 7, 5, 0, 2, 13, 9, 1}, {2, 1, 26, 22, 0, 0, 13, 11, 2}};
  int failures = 0;
  for (int mode = 0; mode <= 45; mode++)
    for (const Size& z : sizes)
      for (int level : kLevels)
        for (const Tone& t : kTones)
          for (int key : {-1, -2, -4, 7, 300})
            for (int flags : kFlags) {
              ref::ZoomBlit b;
              b.x = z.x, b.y = z.y, b.w = z.w, b.h = z.h, b.sx = z.sx, b.sy = z.sy, b.sw = z.sw, b.sh = z.sh;
              b.toneR = t.r, b.toneG = t.g, b.toneB = t.b, b.key = key, b.clip = ClipOf(z.clipKind);
              b.mode = (unsigned)mode, b.level = (unsigned)level, b.flags = flags;
              ref::PicH got = dst0, want = dst0;
              const int rw = ref::DrawZoomHB(want, src, b);
              const int r = DrawZoomReal(got, src, b);
              if ((r != rw || got.px != want.px) && failures++ < 10)
                ADD_FAILURE() << "mode " << mode << " level " << level << " key " << key << " flags " << flags
                              << ": returns " << r << " want " << rw << "; " << FirstDiff(got, want);
            }
  EXPECT_EQ(failures, 0);
}

TEST_F(DepthPalHB, MissingPicturesCarryNoName) {
  Row4 t(-1, 0);
  ImageB none{};
  // A copy of the context, so that replacing its source leaves t as it was.
  DrawContext c = t.ctx;
  c.src = &none;
  ref::LogCapture log;
  EXPECT_EQ(DRW_DrawBMP_HB(c), 0);
  EXPECT_EQ(DRW_DrawZOOM_HB(c), 0);
  EXPECT_EQ(DRW_DrawPOLY4_HB(c), 0);
  // One identical line for each of the three draws, in call order.
  EXPECT_EQ(log.Text(), "画像領域がありません\n画像領域がありません\n画像領域がありません\n");
}

}  // namespace

namespace {

// The first quad passes all four edges of the 64 x 48 target, and its texture column falls from 12
// to 0 along the top; the second lies inside with a rising column. As quads get no flags here, the
// falling coordinate is what makes the source run backwards.
TEST_F(DepthPalHB, QuadModesMatchTheModel) {
  ref::PicB src = Picture(13, 11, 6, true);
  const ref::PicH dst0 = ref::MakePicH(64, 48, 3, false);
  const int quads[2][4][2] = {{{-5, 3}, {50, -4}, {8, 40}, {70, 52}}, {{10, 5}, {40, 9}, {12, 30}, {45, 35}}};
  const int tex[2][4][2] = {{{12, 0}, {0, 1}, {11, 10}, {0, 10}}, {{0, 0}, {12, 0}, {0, 10}, {12, 10}}};
  int failures = 0;
  for (int mode = 0; mode <= 45; mode++)
    for (int n = 0; n < 2; n++)
      for (int level : kLevels)
        for (const Tone& t : kTones)
          for (int key : kKeys) {
            ref::QuadDraw q;
            for (int i = 0; i < 4; i++)
              q.px[i] = quads[n][i][0], q.py[i] = quads[n][i][1], q.tu[i] = tex[n][i][0], q.tv[i] = tex[n][i][1];
            q.mode = (unsigned)mode, q.level = (unsigned)level, q.key = key;
            q.toneR = t.r, q.toneG = t.g, q.toneB = t.b;
            ref::PicH got = dst0, want = dst0;
            const int rw = ref::DrawQuadHB(want, src, q);
            const int r = DrawQuadReal(got, src, q);
            if ((r != rw || got.px != want.px) && failures++ < 10)
              ADD_FAILURE() << "quad " << n << " mode " << mode << " level " << level << " key " << key << ": "
                            << FirstDiff(got, want);
          }
  EXPECT_EQ(failures, 0);
}

}  // namespace
