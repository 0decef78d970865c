// The primitives onto 16-bit targets against the reference model: every
// rectangle, polygon, line and shadow in modes 0 to 12 across levels and
// clips.
#include <gtest/gtest.h>

#include "tests/render/depths/depth16_fixture.h"

namespace {

// The values crowd around both ends of a byte and go past it, so 255, 256 and a level well above
// them are each compared with the model.
const unsigned kLevels[] = {0, 1, 8, 128, 255, 256, 300};

::testing::AssertionResult Same(const ref::PicH& got, const ref::PicH& want, int r1, int r2, const std::string& what) {
  // Unlike the fixture's checks, this one gets pictures that are already drawn. The primitives
  // have differing argument lists, so each test makes its own pair of calls and leaves only the
  // comparison here.
  const std::string diff = d16::Diff(got, want);
  if (diff.empty() && r1 == r2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": " << diff << " result " << r1 << " want " << r2;
}

// The clip is printed as its index in Fixture::clips: 0 is null, 1 is `partial` and 2 is `below`.
std::string What(const char* name, unsigned mode, unsigned level, int clipCase) {
  return std::string(name) + " mode " + std::to_string(mode) + " level " + std::to_string(level) + " clip " +
         std::to_string(clipCase);
}

// `clips` holds the addresses of this object's own members, so a copied Fixture would still point
// into the one it was copied from. The tests keep one instance for the whole body and draw on
// copies of `base`, never on `base` itself.
struct Fixture {
  ref::PicH base = ref::MakePicH(64, 48, 21, false);
  // Cuts into the 64 by 48 picture on all four sides, whereas `below` keeps the full width and
  // removes only the top rows.
  ClipArea partial = {7, 5, 50, 40};
  ClipArea below = {0, 12, 64, 48};  // a clip whose top is below row 0
  const ClipArea* clips[3] = {nullptr, &partial, &below};
};

TEST(Depth16Prim, RectanglesMatchTheModel) {
  d16::InitTables();
  Fixture f;
  for (unsigned mode = 0; mode <= 12; mode++)
    for (unsigned level : kLevels)
      for (int c = 0; c < 3; c++)
        for (int colour = 0; colour < 3; colour++) {
          // The three cases give 255,255,31, then 200,90,31, then 0,90,0, so the channels differ
          // from one another in each case.
          const int R = colour == 0 ? 255 : colour == 1 ? 200 : 0, G = colour == 0 ? 255 : 90, B = colour == 2 ? 0 : 31;
          ref::PicH got = f.base, want = f.base;
          ImageH t = ref::ImageOf(got);
          const uint32_t w = DRW_ModeWord(mode, level);
          // The rectangle starts at column -3, so the left edge of the picture has to cut it even
          // when the clip is null.
          const int r1 = PRM_DrawRect_H(&t, -3, 2, 41, 37, f.clips[c], R, G, B, w);
          const int r2 = ref::RectH(want, -3, 2, 41, 37, f.clips[c], R, G, B, w);
          ASSERT_TRUE(Same(got, want, r1, r2, What("rect", mode, level, c)));
        }
}

TEST(Depth16Prim, PolygonsMatchTheModel) {
  d16::InitTables();
  Fixture f;
  // Corners are x, y and then a colour. The triangle leaves the picture at the top (y -4) and at
  // the left (x -6), while the quad lies wholly inside. The quad's corners run in a Z, upper left,
  // upper right, lower left, lower right, and not around the outline.
  ref::PolyCorner tri[3] = {{20, -4, 255, 0, 40}, {60, 30, 0, 255, 90}, {-6, 44, 10, 20, 255}};
  ref::PolyCorner quad[4] = {{8, 3, 250, 10, 0}, {55, 9, 0, 240, 30}, {2, 42, 128, 128, 128}, {61, 46, 5, 6, 255}};
  for (unsigned mode = 0; mode <= 12; mode++)
    for (unsigned level : kLevels)
      for (int c = 0; c < 3; c++)
        for (int n : {3, 4})
          for (int shade : {ref::kPolyFlat, ref::kPolyGradient, ref::kPolyCorner}) {
            ref::PolyDraw d;
            d.n = n;
            // `tri` has only three entries, so the loop must stop at `n`; reading a fourth corner
            // would run past the array.
            for (int i = 0; i < n; i++) d.p[i] = n == 3 ? tri[i] : quad[i];
            d.shade = (ref::PolyShade)shade;
            // The record is filled for all three shades, though each renderer call takes only its
            // part: flat uses the first colour, gradient both colours with `ya` and `yb`, and the
            // corner shade the colours stored in the corners.
            d.r = 230, d.g = 60, d.b = 17, d.ya = 4, d.yb = 38, d.r2 = 10, d.g2 = 250, d.b2 = 140;
            d.clip = f.clips[c];
            d.modeWord = DRW_ModeWord(mode, level);
            ref::PicH got = f.base, want = f.base;
            ImageH t = ref::ImageOf(got);
            const ref::PolyCorner* p = d.p;
            int r1 = 0;
            // The renderer has a separate function for each pairing of shade and corner count, six
            // in all, so the choice is made here. The model makes it from the record, which is why
            // `n` and `shade` must agree with the branch taken.
            if (shade == ref::kPolyFlat)
              r1 = n == 3 ? PRM_DrawF3_H(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, d.clip, d.r, d.g, d.b,
                                         d.modeWord)
                          : PRM_DrawF4_H(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, d.clip,
                                         d.r, d.g, d.b, d.modeWord);
            else if (shade == ref::kPolyGradient)
              r1 = n == 3 ? PRM_DrawY3_H(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, d.clip, d.ya, d.r, d.g,
                                         d.b, d.yb, d.r2, d.g2, d.b2, d.modeWord)
                          : PRM_DrawY4_H(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, d.clip,
                                         d.ya, d.r, d.g, d.b, d.yb, d.r2, d.g2, d.b2, d.modeWord);
            else
              r1 = n == 3 ? PRM_DrawG3_H(&t, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g,
                                         p[1].b, p[2].x, p[2].y, p[2].r, p[2].g, p[2].b, d.clip, d.modeWord)
                          : PRM_DrawG4_H(&t, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g,
                                         p[1].b, p[2].x, p[2].y, p[2].r, p[2].g, p[2].b, p[3].x, p[3].y, p[3].r,
                                         p[3].g, p[3].b, d.clip, d.modeWord);
            const int r2 = ref::PolyH(want, d);
            ASSERT_TRUE(Same(got, want, r1, r2,
                             What(n == 3 ? "triangle" : "quad", mode, level, c) + " shade " + std::to_string(shade)));
          }
}

TEST(Depth16Prim, LinesMatchTheModel) {
  d16::InitTables();
  Fixture f;
  struct L {
    int x0, y0, x1, y1;
  };
  // In order: a short level run, a shallow slope, a steep one drawn right to left, one crossing
  // both the left and right edges, one crossing the top and bottom, and a single point whose two
  // ends coincide.
  const L lines[] = {{10, 5, 14, 5}, {3, 3, 60, 20}, {50, 2, 12, 45}, {-10, 30, 80, 10}, {30, -5, 33, 60}, {7, 7, 7, 7}};
  for (unsigned mode = 0; mode <= 12; mode++)
    for (unsigned level : kLevels)
      for (int c = 0; c < 3; c++)
        for (const L& l : lines) {
          const uint32_t w = DRW_ModeWord(mode, level);
          ref::PicH got = f.base, want = f.base;
          ImageH t = ref::ImageOf(got);
          int r1 = PRM_DrawFLine_H(&t, l.x0, l.y0, l.x1, l.y1, f.clips[c], 250, 100, 7, w);
          int r2 = ref::LineH(want, l.x0, l.y0, l.x1, l.y1, f.clips[c], 250, 100, 7, w);
          ASSERT_TRUE(Same(got, want, r1, r2, What("line", mode, level, c) + " from " + std::to_string(l.x0)));
          // This line goes over the one just drawn, in the same pictures. The check above has
          // stopped the test if they differed, so both sides still start equal, and a mismatch
          // here belongs to the colour-run line.
          r1 = PRM_DrawGLine_H(&t, l.x0, l.y0, 0, 255, 30, l.x1, l.y1, 255, 3, 200, f.clips[c], w);
          r2 = ref::GLineH(want, l.x0, l.y0, 0, 255, 30, l.x1, l.y1, 255, 3, 200, f.clips[c], w);
          ASSERT_TRUE(Same(got, want, r1, r2, What("colour-run line", mode, level, c) + " from " + std::to_string(l.x0)));
        }
}

TEST(Depth16Prim, ShadowsMatchTheModel) {
  d16::InitTables();
  Fixture f;
  // The shadow calls take no mode word, so only this value, the column and the clip vary, giving 8
  // x 3 x 3 = 72 draws. The list starts at 0 and ends at 100, more than either side of the
  // picture, and column -9 starts outside it.
  for (int d : {0, 1, 3, 6, 7, 30, 61, 100})
    for (int c = 0; c < 3; c++)
      for (int x : {-9, 4, 40}) {
        ref::PicH got = f.base, want = f.base;
        ImageH t = ref::ImageOf(got);
        const int r1 = PRM_DrawShadow_H(&t, x, 6, d, f.clips[c]);
        const int r2 = ref::ShadowH(want, x, 6, d, f.clips[c]);
        ASSERT_TRUE(Same(got, want, r1, r2, "shadow " + std::to_string(d) + " at " + std::to_string(x)));
      }
}

}  // namespace
