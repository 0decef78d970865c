// The families of 8-bit palette pictures onto 32-bit targets (one to one,
// scaled, quads) against the reference model: modes, levels, tones, keys,
// alpha planes, mirror and flip and clips; seeded random draws; the worked
// examples and the changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/render/depths/drw_depths.h"
#include "tests/support/ref_ft_draw.h"
#include "tests/support/ref_tb.h"

namespace {

// Nothing is copied: the view points into p and at the given palette, so both must stay alive and
// unresized until the draw returns. A null alpha pointer stands for a picture without a plane.
ImageB AsImageB(ref::PicB& p, uint32_t* pal) {
  ImageB b{};
  b.indices = p.idx.px.data();
  b.alpha = p.alpha.empty() ? nullptr : p.alpha.data();
  b.palette = pal;
  b.width = p.idx.w;
  b.height = p.idx.h;
  return b;
}

// The alpha plane cycles 0, 1, 128, 129, 254, 255.
ref::PicB Picture(int w, int h, uint32_t seed, bool plane) {
  ref::PicB p = ref::MakePicB(w, h, seed, plane);
  static const int kPlane[] = {0, 1, 128, 129, 254, 255};
  // Without i / 7 a picture 12 wide would carry the same plane bytes in each row; with it row 0
  // starts with 0 and row 1, at byte 12, with 1.
  for (size_t i = 0; i < p.alpha.size(); i++) p.alpha[i] = (uint8_t)kPlane[(i + i / 7) % 6];
  return p;
}

// The vector holds four bytes a pixel, so the index is split into pixel and byte: element 74 of a
// picture 17 wide is byte 2 of pixel 1,1. Both pictures must have the same size. "same pixels"
// means that just the return values differ.
std::string FirstDiff(const ref::Pic& got, const ref::Pic& want) {
  for (size_t i = 0; i < got.px.size(); i++)
    if (got.px[i] != want.px[i])
      return "pixel " + std::to_string(i / 4 % got.w) + "," + std::to_string(i / 4 / got.w) + " byte " +
             std::to_string(i % 4) + " got " + std::to_string(got.px[i]) + " want " + std::to_string(want.px[i]);
  return "same pixels";
}

struct Placement {
  const char* name;
  int x, y, sx, sy, w, h;
  int clipKind;  // 0 null, 1 rectangle, 2 no clipping
};
// The right and bottom edges are exclusive, so columns 3 to 13 and rows 2 to 11 may be written.
const ClipArea kClip = {3, 2, 14, 12};
// The third placement asks for source columns 2 to 14 and rows 1 to 11 of a 13 x 11 picture, so
// without flags the source runs out at the same place as the 17 x 15 target. The other two stay
// inside the source and are cut at the top-left, by the target and by the clip.
const Placement kPlacements[] = {
    {"cut at the top-left", -2, -1, 0, 0, 13, 11, 0},
    {"clip rectangle", 2, 1, 1, 1, 11, 9, 1},
    {"no clipping, cut by the target", 6, 5, 2, 1, 13, 11, 2},
};
// Keeps the two ways of passing no rectangle apart, since null and DRW_NO_CLIP are separate inputs
// to the draw.
const ClipArea* ClipOf(int kind) { return kind == 0 ? nullptr : kind == 1 ? &kClip : DRW_NO_CLIP; }
// 256 is a full copy in mode 10 and 255 the last step before it; 400 checks that levels past the
// top agree with the model.
const int kLevels[] = {0, 1, 128, 255, 256, 400};
struct Tone {
  int r, g, b;
};
// The first is neutral, the third takes green to the bottom and the others to the top of the byte
// range, and the last goes beyond the range both ways.
const Tone kTones[] = {{128, 128, 128}, {200, 90, 30}, {255, 0, 255}, {300, -20, 128}};
// -1 draws every pixel, -2 and -4 go by the plane, 7 leaves out one palette index, and no 8-bit
// index equals 300.
const int kKeys[] = {-1, -2, -4, 7, 300};
const int kFlags[] = {0, DRW_FLAG_MIRROR, DRW_FLAG_FLIP, DRW_FLAG_MIRROR | DRW_FLAG_FLIP};

// Runs before each test, so that none depends on another having set up the tables.
class DepthPalTB : public testing::Test {
 protected:
  void SetUp() override { DRW_InitTables(); }
};

// The target view writes straight into dst, which the caller then compares with the model's
// picture. The palette is handed over as a copy, because the test pictures are reused for many
// draws and an in-place change would carry over into the next one.
int DrawReal(ref::Pic& dst, ref::PicB& src, const ref::Blit& b) {
  uint32_t pal[256];
  memcpy(pal, src.pal, sizeof pal);
  ImageB si = AsImageB(src, pal);
  ImageT di = ref::AsImageT(dst);
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_T, &di, b.x, b.y, b.w, b.h, IMG_FMT_B, &si, b.sx, b.sy, src.idx.w, src.idx.h, 0, nullptr,
               0, 0, 0, 0, b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level), 0, b.flags);
  ref::LogCapture log;
  const int r = DRW_DrawBMP_TB(ctx);
  // Compares all 256 entries after the draw, including those the picture does not use.
  EXPECT_EQ(memcmp(pal, src.pal, sizeof pal), 0) << "the picture's palette was written";
  return r;
}

// Runs 132480 draws over planes, modes, placements, levels, tones, keys and flags. The comparison
// covers all four bytes of a pixel, so a changed fourth byte fails just like a wrong colour.
TEST_F(DepthPalTB, EveryModeMatchesTheModel) {
  const ref::Pic dst0 = ref::MakePic(17, 15, 4, 5);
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
                // Fresh copies for each case keep one wrong draw from spoiling the cases after it.
                ref::Pic got = dst0, want = dst0;
                const int rw = ref::DrawTB(want, src, b);
                const int r = DrawReal(got, src, b);
                // A wrong return value fails even when the pixels agree. The count rises on each
                // mismatch, but the text is limited to the first ten.
                if ((r != rw || got.px != want.px) && failures++ < 10)
                  ADD_FAILURE() << "mode " << mode << " level " << level << " tone " << t.r << "," << t.g << ","
                                << t.b << " key " << key << " plane " << plane << " flags " << flags << " '"
                                << p.name << "': returns " << r << " want " << rw << "; " << FirstDiff(got, want);
              }
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(DepthPalTB, WarpsOfTwentyByTwelveMatchTheModel) {
  // Cells of 2 x 1 pixels, phases and amplitudes that move the inner edges
  // beyond the picture, at a position and from a part of the picture.
  ref::PicB src = Picture(23, 15, 3, false);
  int failures = 0;
  // The level's high byte is the phase and its low byte the amplitude: 0xC0FF is phase 0xC0 with
  // the largest amplitude. 0x10000 has both bytes zero and one bit above them, so it tests a level
  // too large for the two fields.
  for (int mode : {17, 18})
    for (unsigned level : {0u, 1u, 0x40u, 0xFFu, 0x8020u, 0xC0FFu, 0x10000u})
      for (int flags : kFlags)
        for (int key : {-1, 7}) {
          ref::Blit b;
          b.x = 3, b.y = 2, b.w = 20, b.h = 12, b.sx = 1, b.sy = 2, b.key = key, b.flags = flags;
          b.mode = (unsigned)mode, b.level = level;
          // One channel off neutral makes the warp read toned colours, not the picture's own
          // palette.
          b.toneR = 180;
          ref::Pic got = ref::MakePic(26, 17, 4, 2), want = got;
          const int rw = ref::DrawTB(want, src, b);
          const int r = DrawReal(got, src, b);
          if ((r != rw || got.px != want.px) && failures++ < 10)
            ADD_FAILURE() << "mode " << mode << " level " << level << " flags " << flags << " key " << key << ": "
                          << FirstDiff(got, want);
        }
  EXPECT_EQ(failures, 0);
}

// Advances the caller's state and returns its upper 24 bits, since the lowest bits of such a
// generator have short periods. The same seed gives the same cases, as long as no call is added,
// removed or moved.
uint32_t Rnd(uint32_t& s) {
  s = s * 1103515245u + 12345u;
  return s >> 8;
}

// Random one-to-one draws from a fixed seed, so that a reported case number can be found again.
// The message lists position, size and source corner, which are different in each case.
TEST_F(DepthPalTB, SeededRandomDrawsMatchTheModel) {
  uint32_t s = 38;
  int failures = 0;
  for (int k = 0; k < 3000; k++) {
    ref::PicB src = Picture(3 + Rnd(s) % 30, 3 + Rnd(s) % 20, (uint32_t)k, Rnd(s) & 1);
    // The target's seed differs from the picture's by one, so the two are not filled from the same
    // sequence.
    ref::Pic dst0 = ref::MakePic(5 + Rnd(s) % 40, 5 + Rnd(s) % 30, 4, (uint32_t)k + 1);
    ref::Blit b;
    // Targets are 5 to 44 wide and x runs from -10 to 39, so draws may start outside on either
    // side. The sizes below can be zero or negative, and the source corner can lie before or past
    // the picture.
    b.x = (int)(Rnd(s) % 50) - 10, b.y = (int)(Rnd(s) % 40) - 10;
    b.sx = (int)(Rnd(s) % 36) - 3, b.sy = (int)(Rnd(s) % 26) - 3;
    b.w = (int)(Rnd(s) % 45) - 2, b.h = (int)(Rnd(s) % 35) - 2;
    static const int modes[] = {0, 1, 2, 3, 4, 8, 10, 11, 12, 15, 17, 18, 5, 41};
    b.mode = (unsigned)modes[Rnd(s) % 14];
    // A third of the levels use all 16 bits, for the phase and amplitude of the warps; the others
    // are 0 to 299.
    b.level = Rnd(s) % 3 == 0 ? Rnd(s) % 0x10000 : Rnd(s) % 300;
    b.toneR = (int)(Rnd(s) % 300), b.toneG = Rnd(s) % 2 ? 128 : (int)(Rnd(s) % 256), b.toneB = 128;
    static const int keys[] = {-1, -2, -4, 0, 7, 300};
    b.key = keys[Rnd(s) % 6];
    // Places two random bits at 16 and 32, which must match the mirror and flip flags.
    b.flags = (int)(Rnd(s) % 4) << 4;
    static const ClipArea clip = {2, 3, 25, 20};
    // Each kind of clip gets about a third of the cases.
    b.clip = Rnd(s) % 3 == 0 ? &clip : Rnd(s) % 2 ? nullptr : DRW_NO_CLIP;
    ref::Pic got = dst0, want = dst0;
    const int rw = ref::DrawTB(want, src, b);
    const int r = DrawReal(got, src, b);
    if ((r != rw || got.px != want.px) && failures++ < 10)
      ADD_FAILURE() << "case " << k << ": mode " << b.mode << " level " << b.level << " key " << b.key << " flags "
                    << b.flags << " at " << b.x << "," << b.y << " size " << b.w << "x" << b.h << " from " << b.sx
                    << "," << b.sy << ": returns " << r << " want " << rw << "; " << FirstDiff(got, want);
  }
  EXPECT_EQ(failures, 0);
}

// One row of four pixels of indices 0..3 over a grey target (fourth byte 9).
struct Row4 {
  ref::Pic dst = ref::MakePic(4, 1, 4, 1);
  ref::PicB src = ref::MakePicB(4, 1, 1, true);
  ImageT di{};
  ImageB si{};
  DrawContext ctx{};
  // The context keeps pointers to di and si, so the object must not be copied or moved and then
  // drawn with. The plane can be dropped through si alone, and the tone is neutral unless given.
  Row4(int key, uint32_t modeWord, bool plane = true, int r = 128, int g = 128, int b = 128) {
    DRW_InitTables();
    for (int i = 0; i < 4; i++) {
      src.idx.px[i] = (uint8_t)i;
      src.pal[i] = 0x00C86432u;  // R 200, G 100, B 50
      // Bytes lie in the order blue, green, red and a fourth, so the palette's lowest byte goes to
      // d[0]. The fourth is set to 9, unlike the greys, to show whether a draw touches it.
      uint8_t* d = dst.At(i, 0);
      d[0] = d[1] = d[2] = 100, d[3] = 9;
    }
    // One byte for each case of the plane keys: nothing, full, and the two sides of the -4
    // threshold.
    src.alpha = {0, 255, 128, 129};
    di = ref::AsImageT(dst);
    si = AsImageB(src, src.pal);
    if (!plane) si.alpha = nullptr;
    DRW_SetParam(&ctx, IMG_FMT_T, &di, 0, 0, 4, 1, IMG_FMT_B, &si, 0, 0, 4, 1, 0, nullptr, 0, 0, 0, 0, r, g, b, key,
                 nullptr, modeWord, 0, 0);
  }
  // Colours are read by byte position: 0 is blue and 2 is red.
  int B(int x) const { return dst.At(x, 0)[0]; }
  int R(int x) const { return dst.At(x, 0)[2]; }
};

TEST_F(DepthPalTB, LevelZeroDrawsNothingAndTwoFiftySixIsACopy) {
  Row4 zero(-1, DRW_ModeWord(10, 0));
  // A draw that changes no pixel still returns 1; 0 is kept for a draw that cannot be made.
  EXPECT_EQ(DRW_DrawBMP_TB(zero.ctx), 1);
  for (int x = 0; x < 4; x++) EXPECT_EQ(zero.B(x), 100);
  // Red tone 150 makes both draws go through toned colours, so the comparison also shows that
  // level 256 applies the tone. If the tone were dropped in both, they would still be equal, which
  // is why red is checked against 200 as well.
  Row4 full(-1, DRW_ModeWord(10, 256), true, 150, 128, 128), copy(-1, 0, true, 150, 128, 128);
  DRW_DrawBMP_TB(full.ctx);
  DRW_DrawBMP_TB(copy.ctx);
  EXPECT_EQ(full.dst.px, copy.dst.px);
  EXPECT_NE(full.R(0), 200);  // toned
}

// A neutral tone leaves 50 and 200 unchanged. Negation still has to happen then, so mode 8 must
// not take the shortcut to the picture's palette: the results are 205 and 55.
TEST_F(DepthPalTB, NeutralToneUsesTheOwnPaletteAndModeEightStillNegates) {
  Row4 plain(-1, 0);
  DRW_DrawBMP_TB(plain.ctx);
  EXPECT_EQ(plain.B(0), 50);
  EXPECT_EQ(plain.R(0), 200);
  EXPECT_EQ(plain.dst.At(0, 0)[3], 9);  // the fourth byte is left
  Row4 nega(-1, DRW_ModeWord(8, 0));
  DRW_DrawBMP_TB(nega.ctx);
  EXPECT_EQ(nega.B(0), 255 - 50);
  EXPECT_EQ(nega.R(0), 255 - 200);
}

TEST_F(DepthPalTB, KeysOfThePlane) {
  // -2 without a plane draws every pixel opaque; -4 draws plane byte 129
  // and leaves 128.
  Row4 opaque(-2, 0, false);
  DRW_DrawBMP_TB(opaque.ctx);
  for (int x = 0; x < 4; x++) EXPECT_EQ(opaque.B(x), 50);
  // Key -4 tests the plane byte against a threshold and does not blend: 128 leaves the target's
  // 100 and 129 gives the full 50.
  Row4 half(-4, 0);
  DRW_DrawBMP_TB(half.ctx);
  EXPECT_EQ(half.B(2), 100);
  EXPECT_EQ(half.B(3), 50);
  // The plane is present here, but a key of 0 or more does not read it, so the pixel whose byte is
  // 0 is drawn too.
  Row4 never(300, 0);
  DRW_DrawBMP_TB(never.ctx);
  for (int x = 0; x < 4; x++) EXPECT_EQ(never.B(x), 50);
}

// With amplitude 0 the phase has no effect: phase 0x40 gives the plain copy. Mode 18 then shows
// the blend alone, with no pixel displaced.
TEST_F(DepthPalTB, WarpAtAmplitudeZeroIsACopyAndTheGhostHalfAndHalf) {
  ref::PicB src = Picture(16, 16, 4, false);
  ref::Pic base = ref::MakePic(16, 16, 4, 3);
  ref::Blit b;
  b.w = b.h = 16;
  ref::Pic warp = base, copy = base, ghost = base;
  b.mode = 17, b.level = 0x4000;  // phase 0x40, amplitude 0
  DrawReal(warp, src, b);
  b.mode = 0, b.level = 0;
  DrawReal(copy, src, b);
  EXPECT_EQ(warp.px, copy.px);
  b.mode = 18, b.level = 0;
  DrawReal(ghost, src, b);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++)
      for (int i = 0; i < 3; i++) {
        const int c = (int)((src.pal[src.idx.At(x, y)[0]] >> (8 * i)) & 255);
        // The two halves are cut separately before the sum: colour 201 over 101 gives 100 + 50 =
        // 150, where halving the sum would give 151. The fourth byte is outside this loop.
        ASSERT_EQ(ghost.At(x, y)[i], c * 64 / 128 + base.At(x, y)[i] / 2) << x << "," << y;
      }
}

TEST_F(DepthPalTB, ScatterIsBoundedByTheTargetNotTheClip) {
  // One pixel scattered at level 255 by the first two offsets of the row
  // (each within -640..639) onto a target large enough to hold it: a clip
  // of the pixel's own place does not stop it, the target's edge does.
  ref::PicB src = Picture(1, 1, 2, false);
  // From 700 the offsets reach 60 to 1339, so the pixel stays inside 0 to 1399 whichever way it is
  // thrown.
  const int kSide = 1400;
  ref::Pic base = ref::MakePic(kSide, kSide, 4, 1);
  ref::Blit b;
  b.w = b.h = 1;
  b.mode = 15, b.level = 255;
  // The first argument picks the table row by level; entries 0 and 1 are the column and row offset
  // of the first pixel.
  const int dx = ref::ScatterOffset(255, 0), dy = ref::ScatterOffset(255, 1);
  b.x = b.y = 700;
  // Covers one pixel, since right and bottom are exclusive. It lets the draw start but does not
  // contain the place where the pixel lands.
  const ClipArea own = {700, 700, 701, 701};
  b.clip = &own;
  ref::Pic inside = base;
  EXPECT_EQ(DrawReal(inside, src, b), 1);
  const uint32_t colour = src.pal[src.idx.px[0]];
  const uint8_t* p = inside.At(700 + dx, 700 + dy);
  for (int i = 0; i < 3; i++) EXPECT_EQ(p[i], (colour >> (8 * i)) & 255);
  // The scattered pixel replaces three colour bytes and keeps the fourth of the place it lands on.
  EXPECT_EQ(p[3], base.At(700 + dx, 700 + dy)[3]);
  // Placed so that the pixel lands one column beyond the left or right
  // edge: nothing is written.
  ASSERT_NE(dx, 0);
  // The start stays inside the target while the landing place is just outside: dx -5 gives x 4 and
  // column -1, dx 5 gives x 1395 and column 1400. With dx 0 the start itself would be outside,
  // hence the check before.
  b.x = dx < 0 ? -dx - 1 : kSide - dx;
  const ClipArea own2 = {b.x, 700, b.x + 1, 701};
  b.clip = &own2;
  ref::Pic outside = base;
  EXPECT_EQ(DrawReal(outside, src, b), 1);
  // The whole picture is compared, because a column past the edge would otherwise turn up in a
  // neighbouring row.
  EXPECT_EQ(outside.px, base.px);
}

// Levels 256 and 300 must give the same scatter as 255, with and without a key.
TEST_F(DepthPalTB, ScatterAboveTwoFiftyFiveReadsTheLastRow) {
  ref::PicB src = Picture(9, 7, 5, false);
  for (int key : {-1, 7}) {
    ref::Blit b;
    b.x = 20, b.y = 30, b.w = 9, b.h = 7, b.key = key, b.mode = 15;
    // All four copies are made before the first draw, so each starts from the same untouched
    // target.
    ref::Pic at255 = ref::MakePic(640, 480, 4, 2), at256 = at255, at300 = at255, model = at255;
    b.level = 255;
    DrawReal(at255, src, b);
    b.level = 256;
    DrawReal(at256, src, b);
    b.level = 300;
    DrawReal(at300, src, b);
    // The level is still 300 here, so the model is tested above the range too.
    ref::DrawTB(model, src, b);
    EXPECT_EQ(at256.px, at255.px) << key;
    EXPECT_EQ(at300.px, at255.px) << key;
    EXPECT_EQ(at300.px, model.px) << key;
  }
}

// The match with the model pins the 0 that is used past the end; a real read there would depend on
// whatever lies behind the four index bytes.
TEST_F(DepthPalTB, ScatterLastPixelOfTheRowReadsBeyondThePictureAsZero) {
  // A one-row picture: the index after its last pixel lies outside it and
  // counts 0, so a second draw with the last index changed moves nothing.
  ref::PicB src = Picture(4, 1, 6, false);
  ref::Blit b;
  b.x = 300, b.y = 200, b.w = 4, b.h = 1, b.mode = 15, b.level = 200;
  ref::Pic got = ref::MakePic(640, 480, 4, 2), want = got;
  DrawReal(got, src, b);
  ref::DrawTB(want, src, b);
  EXPECT_EQ(got.px, want.px);
  // Under mirror the walk runs leftwards and ends before index 0.
  b.flags = DRW_FLAG_MIRROR;
  ref::Pic gotM = ref::MakePic(640, 480, 4, 2), wantM = gotM;
  DrawReal(gotM, src, b);
  ref::DrawTB(wantM, src, b);
  EXPECT_EQ(gotM.px, wantM.px);
}

// A missing source, a missing target and a source format this draw does not take each return 0.
// The target is still 100 at the end, so nothing was written on the way out.
TEST_F(DepthPalTB, MissingPicturesAndOtherFormats) {
  Row4 t(-1, 0);
  ImageB none{};
  DrawContext c = t.ctx;
  c.src = &none;
  {
    // The capture lives for this block, so the next one starts with an empty text.
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_TB(c), 0);
    EXPECT_EQ(log.Text(), "画像領域がありません[DRW_DrawBMP_TB]\n");
  }
  ImageT noTarget{};
  // Starts again from the good context, so that the target is the one thing missing and the
  // message is about it alone.
  c = t.ctx;
  c.dst = &noTarget;
  {
    ref::LogCapture log;
    EXPECT_EQ(DRW_DrawBMP_TB(c), 0);
    EXPECT_EQ(DRW_DrawZOOM_TB(c), 0);
    EXPECT_EQ(log.Text(), "描画領域がありません[DRW_DrawBMP_TB]\n描画領域がありません[DRW_DrawZOOM_TB]\n");
  }
  c = t.ctx;
  c.srcFmt = IMG_FMT_F;
  EXPECT_EQ(DRW_DrawBMP_TB(c), 0);
  EXPECT_EQ(t.B(0), 100);
}

}  // namespace

namespace {

// Source size and drawn size are passed separately, and their ratio is the scale. The picture's
// palette goes in without a copy or a check.
int DrawZoomReal(ref::Pic& dst, ref::PicB& src, const ref::ZoomBlit& b) {
  ImageB si = AsImageB(src, src.pal);
  ImageT di = ref::AsImageT(dst);
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_T, &di, b.x, b.y, b.w, b.h, IMG_FMT_B, &si, b.sx, b.sy, b.sw, b.sh, 0, nullptr, 0, 0, 0,
               0, b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level), 0, b.flags);
  ref::LogCapture log;
  return DRW_DrawZOOM_TB(ctx);
}

// The first call fills in pictures, tone, key and mode with empty rectangles; the second adds the
// corners, positions before texture points. The fixed null clip and zero flags mean that quads
// differ by their corners where the other families use clips and flags.
int DrawQuadReal(ref::Pic& dst, ref::PicB& src, const ref::QuadDraw& q) {
  ImageB si = AsImageB(src, src.pal);
  ImageT di = ref::AsImageT(dst);
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_T, &di, 0, 0, 0, 0, IMG_FMT_B, &si, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, q.toneR, q.toneG,
               q.toneB, q.key, nullptr, DRW_ModeWord(q.mode, q.level), 0, 0);
  DRW_SetParamQuad(&c, q.px[0], q.py[0], q.px[1], q.py[1], q.px[2], q.py[2], q.px[3], q.py[3], q.tu[0], q.tv[0],
                   q.tu[1], q.tv[1], q.tu[2], q.tv[2], q.tu[3], q.tv[3]);
  ref::LogCapture log;
  return DRW_DrawPOLY4_TB(c);
}

// The plane is present throughout, so keys -2, -3 and -4 have bytes to read. Each mode number from
// 0 to 45 is tried, with the return value compared as well.
TEST_F(DepthPalTB, ZoomModesMatchTheModel) {
  ref::PicB src = Picture(13, 11, 4, true);
  const ref::Pic dst0 = ref::MakePic(31, 27, 4, 8);
  // Enlarging over the left edge, shrinking, exact doubling, and a source one row high stretched
  // to three rows, where the vertical step has a single row to read. Two of the four use the clip
  // rectangle.
  struct Size {
    int x, y, w, h, sx, sy, sw, sh, clipKind;
  } sizes[] = {{-3, 2, 29, 23, 1, 1, 11, 9, 0}, {4, 3, 7, 5, 0, 2, 13, 9, 1}, {2, 1, 26, 22, 0, 0, 13, 11, 2},
               {5, 4, 20, 3, 3, 3, 7, 1, 1}};
  int failures = 0;
  for (int mode = 0; mode <= 45; mode++)
    for (const Size& z : sizes)
      for (int level : kLevels)
        for (const Tone& t : kTones)
          for (int key : {-1, -2, -3, -4, 7, 300})
            for (int flags : kFlags) {
              ref::ZoomBlit b;
              b.x = z.x, b.y = z.y, b.w = z.w, b.h = z.h, b.sx = z.sx, b.sy = z.sy, b.sw = z.sw, b.sh = z.sh;
              b.toneR = t.r, b.toneG = t.g, b.toneB = t.b, b.key = key, b.clip = ClipOf(z.clipKind);
              b.mode = (unsigned)mode, b.level = (unsigned)level, b.flags = flags;
              ref::Pic got = dst0, want = dst0;
              const int rw = ref::DrawZoomTB(want, src, b);
              const int r = DrawZoomReal(got, src, b);
              if ((r != rw || got.px != want.px) && failures++ < 10)
                ADD_FAILURE() << "mode " << mode << " level " << level << " key " << key << " flags " << flags
                              << " size " << z.w << "x" << z.h << " from " << z.sw << "x" << z.sh << ": returns " << r
                              << " want " << rw << "; " << FirstDiff(got, want);
            }
  EXPECT_EQ(failures, 0);
}

TEST_F(DepthPalTB, ZoomHalfBrightAndHalf) {
  // Mode 18 draws the half-bright palette; mode 10 at level 128 adds it to
  // half the target.
  ref::PicB src = Picture(4, 4, 9, false);
  ref::Pic base = ref::MakePic(8, 8, 4, 1);
  ref::ZoomBlit b;
  // Twice the size in both directions, so each source pixel covers a 2 x 2 block and target pixel
  // x, y comes from x / 2, y / 2.
  b.w = b.h = 8, b.sw = b.sh = 4;
  ref::Pic ghost = base, half = base;
  b.mode = 18;
  DrawZoomReal(ghost, src, b);
  b.mode = 10, b.level = 128;
  DrawZoomReal(half, src, b);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++)
      for (int i = 0; i < 3; i++) {
        // The factor 64 / 128 halves the colour and drops the remainder: 201 becomes 100. Scaled
        // mode 18 shows this value alone, unlike the one-to-one ghost, which adds half the target.
        const int c = (int)((src.pal[src.idx.At(x / 2, y / 2)[0]] >> (8 * i)) & 255) * 64 / 128;
        ASSERT_EQ(ghost.At(x, y)[i], c);
        ASSERT_EQ(half.At(x, y)[i], c + base.At(x, y)[i] / 2);
      }
}

// Even cases are zooms and odd ones quads, 1000 each, from one random sequence. A change to the
// numbers taken by one family therefore changes the other's cases too.
TEST_F(DepthPalTB, SeededRandomZoomsAndQuadsMatchTheModel) {
  uint32_t s = 380;
  int failures = 0;
  for (int k = 0; k < 2000; k++) {
    ref::PicB src = Picture(2 + Rnd(s) % 30, 2 + Rnd(s) % 20, (uint32_t)k, Rnd(s) & 1);
    static const int modes[] = {0, 1, 2, 3, 4, 8, 10, 11, 12, 15, 17, 18, 41};
    static const int keys[] = {-1, -2, -3, -4, 0, 7, 300};
    if (k % 2 == 0) {
      ref::Pic dst0 = ref::MakePic(5 + Rnd(s) % 60, 5 + Rnd(s) % 50, 4, (uint32_t)k + 1);
      ref::ZoomBlit b;
      b.x = (int)(Rnd(s) % 70) - 15, b.y = (int)(Rnd(s) % 60) - 15;
      // Widths run from -3 to 76 and heights from -3 to 66, so empty and negative sizes are among
      // the cases.
      b.w = (int)(Rnd(s) % 80) - 3, b.h = (int)(Rnd(s) % 70) - 3;
      // Source rectangles inside the picture (an overhanging one is the
      // caller's fault; the walk only keeps its reads inside).
      b.sx = (int)(Rnd(s) % src.idx.w), b.sy = (int)(Rnd(s) % src.idx.h);
      b.sw = (int)(Rnd(s) % (src.idx.w - b.sx + 1)), b.sh = (int)(Rnd(s) % (src.idx.h - b.sy + 1));
      b.mode = (unsigned)modes[Rnd(s) % 13], b.level = Rnd(s) % 300, b.key = keys[Rnd(s) % 7];
      b.toneR = (int)(Rnd(s) % 300), b.flags = (int)(Rnd(s) % 4) << 4;
      static const ClipArea clip = {3, 2, 40, 30};
      b.clip = Rnd(s) % 3 == 0 ? &clip : Rnd(s) % 2 ? nullptr : DRW_NO_CLIP;
      ref::Pic got = dst0, want = dst0;
      const int rw = ref::DrawZoomTB(want, src, b);
      const int r = DrawZoomReal(got, src, b);
      if ((r != rw || got.px != want.px) && failures++ < 10)
        ADD_FAILURE() << "zoom case " << k << ": mode " << b.mode << " level " << b.level << " key " << b.key
                      << " flags " << b.flags << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h << " from "
                      << b.sx << "," << b.sy << " " << b.sw << "x" << b.sh << " of " << src.idx.w << "x"
                      << src.idx.h << " clip " << (b.clip == nullptr ? 0 : b.clip == DRW_NO_CLIP ? 2 : 1) << ": "
                      << FirstDiff(got, want);
    } else {
      ref::Pic dst0 = ref::MakePic(Rnd(s) % 2 ? 640 : 320, Rnd(s) % 2 ? 480 : 200, 4, (uint32_t)k + 1);
      ref::QuadDraw q;
      // Among the odd cases, k = 3, 9, 15 and so on get the wide spread: x from -1500 to 2139 and
      // y from -1500 to 1979, for edges far outside the target. The others stay within 100 of a
      // 640 x 480 area, even when the target is smaller.
      const int spread = k % 3 == 0 ? 1500 : 100;
      for (int i = 0; i < 4; i++) {
        q.px[i] = (int)(Rnd(s) % (640 + 2 * spread)) - spread, q.py[i] = (int)(Rnd(s) % (480 + 2 * spread)) - spread;
        // Texture points from -5 to 34 and -5 to 24 can lie outside a picture of 2 to 31 by 2 to
        // 21.
        q.tu[i] = (int)(Rnd(s) % 40) - 5, q.tv[i] = (int)(Rnd(s) % 30) - 5;
      }
      q.mode = (unsigned)modes[Rnd(s) % 13], q.level = Rnd(s) % 300, q.key = keys[Rnd(s) % 7];
      q.toneR = (int)(Rnd(s) % 300), q.toneG = Rnd(s) % 2 ? 128 : 60;
      ref::Pic got = dst0, want = dst0;
      const int rw = ref::DrawQuadTB(want, src, q);
      const int r = DrawQuadReal(got, src, q);
      if ((r != rw || got.px != want.px) && failures++ < 10)
        ADD_FAILURE() << "quad case " << k << ": mode " << q.mode << " level " << q.level << " key " << q.key
                      << " on " << dst0.w << "x" << dst0.h << ": " << FirstDiff(got, want);
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(DepthPalTB, QuadsInModesEightAndElevenDrawTheirPalettes) {
  ref::PicB src = Picture(8, 8, 3, false);
  ref::QuadDraw q;
  const int pts[4][2] = {{10, 10}, {20, 10}, {10, 20}, {20, 20}};
  // The corners go left to right, then top to bottom: corner 1 has texture point 7,0 and corner 2
  // has 0,7.
  for (int i = 0; i < 4; i++) q.px[i] = pts[i][0], q.py[i] = pts[i][1], q.tu[i] = i % 2 ? 7 : 0, q.tv[i] = i / 2 ? 7 : 0;
  for (unsigned mode : {8u, 11u}) {
    q.mode = mode, q.level = 64;
    ref::Pic base = ref::MakePic(640, 480, 4, 2), got = base, want = base;
    EXPECT_EQ(DrawQuadReal(got, src, q), 1);
    ref::DrawQuadTB(want, src, q);
    EXPECT_EQ(got.px, want.px) << mode;
    // Without this a mode that draws nothing in both the real code and the model would pass.
    EXPECT_NE(got.px, base.px) << mode;
    // Mode 8 shows the complement of each palette colour.
    if (mode == 8) {
      // Corner 10,10 carries texture point 0,0, so its colour is known without following the
      // quad's steps. Blue alone is compared here.
      const uint32_t c = src.pal[src.idx.At(0, 0)[0]];
      EXPECT_EQ(got.At(10, 10)[0], 255 - (c & 255));
    }
  }
}

TEST_F(DepthPalTB, QuadOnASmallerTargetIsCutToIt) {
  ref::PicB src = Picture(16, 16, 3, false);
  ref::QuadDraw q;
  // The corners run from -40,-30 to 630,470, so the quad passes all four edges of the 320 x 200
  // target.
  const int pts[4][2] = {{-40, -30}, {600, 20}, {30, 450}, {630, 470}};
  for (int i = 0; i < 4; i++) q.px[i] = pts[i][0], q.py[i] = pts[i][1], q.tu[i] = i % 2 ? 15 : 0, q.tv[i] = i / 2 ? 15 : 0;
  // A 320 x 200 picture inside a larger block: nothing beyond it is written.
  std::vector<uint8_t> block(320 * 200 * 4 + 4096, 0x5A);
  ref::Pic view;
  // This picture is built by hand, so width, height and bytes per pixel must agree with the 256000
  // bytes assigned next.
  view.w = 320, view.h = 200, view.bpp = 4;
  view.px.assign(block.begin(), block.begin() + 320 * 200 * 4);
  ref::Pic want = view;
  EXPECT_EQ(DrawQuadReal(view, src, q), 1);
  ref::DrawQuadTB(want, src, q);
  EXPECT_EQ(view.px, want.px);
  // The fill value 0x5A remaining everywhere would mean that the quad was cut away completely.
  EXPECT_NE(view.px, std::vector<uint8_t>(320 * 200 * 4, 0x5A));
}

}  // namespace

namespace {

// A quad over the target's edge with a falling texture coordinate, and one
// inside it, in every mode.
TEST_F(DepthPalTB, QuadModesMatchTheModel) {
  // The plane gives keys -2 and -4 something to read in each mode.
  ref::PicB src = Picture(13, 11, 6, true);
  const ref::Pic dst0 = ref::MakePic(64, 48, 4, 3);
  // The first quad leaves the 64 x 48 target at columns -5 and 70 and rows -4 and 52, so its edges
  // must be advanced to the first visible pixel together with the texture point. The second needs
  // no cutting.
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
            // Each case starts from the same target, so blends depend on their own parameters and
            // not on the draw before.
            ref::Pic got = dst0, want = dst0;
            const int rw = ref::DrawQuadTB(want, src, q);
            const int r = DrawQuadReal(got, src, q);
            if ((r != rw || got.px != want.px) && failures++ < 10)
              ADD_FAILURE() << "quad " << n << " mode " << mode << " level " << level << " key " << key << ": "
                            << FirstDiff(got, want);
          }
  EXPECT_EQ(failures, 0);
}

}  // namespace
