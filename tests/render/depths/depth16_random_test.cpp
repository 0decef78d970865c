// Seeded random differential tests of every 16-bit family against the
// reference model: positions, sizes 1 to 70, clips, modes 0 to 45, levels
// 0 to 300, tones, keys, flags and corners. Each failure prints one line
// that reproduces the case.
#include <gtest/gtest.h>

#include <random>

#include "tests/render/depths/depth16_fixture.h"

namespace {

// Runs five seeded loops that draw every case from one generator per test and check the 16-bit
// renderer against the model. Four tests fill a request struct and hand it to a d16 comparator;
// the primitives test draws on two copies of the base itself and compares pixels and results. The
// case number also seeds the source pictures. A case depends on the draws before it, so adding,
// removing or reordering a draw changes the later cases under the same seed. ASSERT ends a test at
// its first mismatch.
struct Rng {
  std::mt19937 g;
  explicit Rng(uint32_t seed) : g(seed) {}
  // Both ends are included, and lo must not exceed hi or the behaviour is undefined. The standard
  // fixes the output of mt19937 but not of the distribution, so another standard library may give
  // other cases for the same seed.
  int In(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
};

// The row of 128s stands twice, so about a third of the cases use it. The tests index with In(0,
// 5), and a new row is picked only once that bound is raised.
const int kTones[][3] = {{128, 128, 128}, {200, 100, 60}, {0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {40, 250, 128}};

// The second corner is drawn from the first upwards, so a clip can be empty but not inverted. On
// the 90 x 80 target the left edge lies in -5..45 and the right edge between it and 95, so clips
// may hang over each side.
ClipArea RandomClip(Rng& r, int w, int h) {
  const int x0 = r.In(-5, w / 2), y0 = r.In(-5, h / 2);
  return {x0, y0, r.In(x0, w + 5), r.In(y0, h + 5)};
}

TEST(Depth16Random, OneToOne) {
  d16::InitTables();
  Rng r(36001);
  const ref::PicH base = ref::MakePicH(90, 80, 1, false);
  for (int n = 0; n < 3000; n++) {
    const int pw = r.In(1, 70), ph = r.In(1, 70);
    ref::PicH src = ref::MakePicH(pw, ph, (uint32_t)n, r.In(0, 2) != 0);
    ref::HBlit b;
    b.x = r.In(-10, 80), b.y = r.In(-10, 70), b.w = r.In(1, 70), b.h = r.In(1, 70);
    // The size is that of the whole picture while the origin moves, so the source rectangle often
    // leaves the picture: with pw = 10, sx runs from -3 to 10, one past the last column.
    b.sx = r.In(-3, pw), b.sy = r.In(-3, ph), b.sw = pw, b.sh = ph;
    const int* t = kTones[r.In(0, 5)];
    b.toneR = t[0], b.toneG = t[1], b.toneB = t[2];
    const int k = r.In(0, 3);
    // A key taken from the picture itself is sure to match at least one pixel, which a random
    // number seldom does. The last choice also covers other negative numbers and values above
    // 65535, which no 16-bit pixel can hold.
    b.key = k == 0 ? -1 : k == 1 ? -2 : k == 2 ? src.px[r.In(0, pw * ph - 1)] : r.In(-4, 70000);
    ClipArea clip = RandomClip(r, 90, 80);
    const int c = r.In(0, 3);
    b.clip = c == 0 ? nullptr : c == 1 ? DRW_NO_CLIP : &clip;
    b.mode = (unsigned)r.In(0, 45);
    // These four modes get levels over the full 16 bits that a mode word keeps for the level; the
    // others stop at 300, a little above 256.
    b.level = (b.mode == 17 || b.mode == 18 || b.mode == 21 || b.mode == 22) ? (unsigned)r.In(0, 0xFFFF)
                                                                              : (unsigned)r.In(0, 300);
    // Gives 0, 0x10, 0x20 or 0x30, which is each combination of the two flag bits.
    b.flags = r.In(0, 3) << 4;
    ASSERT_TRUE(d16::SameHH(base, src, b)) << "case " << n << " picture " << pw << "x" << ph << " seed " << n
                                           << (src.alpha.empty() ? " without" : " with") << " plane";
  }
}

TEST(Depth16Random, Scaled) {
  d16::InitTables();
  Rng r(36002);
  const ref::PicH base = ref::MakePicH(90, 80, 2, false);
  for (int n = 0; n < 3000; n++) {
    const int pw = r.In(1, 70), ph = r.In(1, 70);
    const ref::PicH src = ref::MakePicH(pw, ph, (uint32_t)n, r.In(0, 1) != 0);
    ref::HBlit b;
    // The size is drawn first because the origin's range depends on it. With pw = 10 and sw = 4,
    // sx is at most 6 and the last column read is 9, so the rectangle stays inside the picture.
    b.sw = r.In(1, pw), b.sh = r.In(1, ph), b.sx = r.In(0, pw - b.sw), b.sy = r.In(0, ph - b.sh);
    // The target size is independent of the source size, so the ratio runs from 70 columns onto 1
    // up to 1 column onto 70.
    b.x = r.In(-20, 80), b.y = r.In(-20, 70), b.w = r.In(1, 70), b.h = r.In(1, 70);
    const int* t = kTones[r.In(0, 5)];
    b.toneR = t[0], b.toneG = t[1], b.toneB = t[2];
    const int k = r.In(0, 2);
    b.key = k == 0 ? -1 : k == 1 ? -2 : src.px[r.In(0, pw * ph - 1)];
    ClipArea clip = RandomClip(r, 90, 80);
    const int c = r.In(0, 2);
    b.clip = c == 0 ? nullptr : c == 1 ? DRW_NO_CLIP : &clip;
    b.mode = (unsigned)r.In(0, 45), b.level = (unsigned)r.In(0, 300), b.flags = r.In(0, 3) << 4;
    ASSERT_TRUE(d16::SameZoom(base, src, b)) << "case " << n << " picture " << pw << "x" << ph << " seed " << n
                                             << (src.alpha.empty() ? " without" : " with") << " plane";
  }
}

TEST(Depth16Random, Quads) {
  d16::InitTables();
  Rng r(36003);
  const ref::PicH base = ref::MakePicH(90, 80, 3, false);
  for (int n = 0; n < 2000; n++) {
    const int pw = r.In(1, 70), ph = r.In(1, 70);
    const ref::PicH src = ref::MakePicH(pw, ph, (uint32_t)n, false);
    ref::QuadH q;
    // The four corners are independent, so crossed, concave and flat quads occur as well as ones
    // partly or wholly outside the target. Texture coordinates reach 5 beyond the picture on each
    // side.
    for (int i = 0; i < 4; i++)
      q.px[i] = r.In(-30, 120), q.py[i] = r.In(-30, 110), q.tu[i] = r.In(-5, pw + 5), q.tv[i] = r.In(-5, ph + 5);
    const int* t = kTones[r.In(0, 5)];
    q.toneR = t[0], q.toneG = t[1], q.toneB = t[2];
    q.key = r.In(0, 1) ? -1 : src.px[r.In(0, pw * ph - 1)];
    q.mode = (unsigned)r.In(0, 45), q.level = (unsigned)r.In(0, 300);
    ASSERT_TRUE(d16::SameQuad(base, src, q)) << "case " << n << " picture " << pw << "x" << ph << " seed " << n;
  }
}

TEST(Depth16Random, TwoPictures) {
  d16::InitTables();
  Rng r(36004);
  const ref::PicH base = ref::MakePicH(160, 100, 4, false);
  for (int n = 0; n < 2000; n++) {
    const int w1 = r.In(1, 70), h1 = r.In(1, 70), w2 = r.In(1, 70), h2 = r.In(1, 70);
    const ref::PicH one = ref::MakePicH(w1, h1, (uint32_t)n, r.In(0, 2) != 0);
    // The offset of 7 gives the two pictures different seeds within a case, so they do not share
    // one pixel sequence.
    const ref::PicH two = ref::MakePicH(w2, h2, (uint32_t)n + 7, r.In(0, 2) != 0);
    ref::HBlit b;
    b.sw = r.In(1, w1), b.sh = r.In(1, h1), b.sx = r.In(0, w1 - b.sw), b.sy = r.In(0, h1 - b.sh);
    b.s2w = r.In(1, w2), b.s2h = r.In(1, h2), b.s2x = r.In(0, w2 - b.s2w), b.s2y = r.In(0, h2 - b.s2h);
    // The bounds leave room for 2 * 70 columns and 70 rows: the largest x, 20, plus 140 is 160,
    // and the largest y, 30, plus 70 is 100. The target's edge therefore cuts no case.
    b.x = r.In(0, 160 - 2 * 70), b.y = r.In(0, 100 - 70);
    // The width covers the wider picture and the height stops at the shorter one: 30 x 20 with 24
    // x 26 gives 30 x 20.
    b.w = std::max(b.sw, b.s2w), b.h = std::min(b.sh, b.s2h);
    const int k = r.In(0, 3);
    b.key = k <= 1 ? -2 : k == 2 ? -1 : one.px[r.In(0, w1 * h1 - 1)];
    const unsigned modes2[] = {0, 10, 12, 29, 30, 31, 32, 33, 34, 5};
    b.mode = r.In(0, 1) ? 10 : 0, b.level = (unsigned)r.In(0, 300);
    b.mode2 = modes2[r.In(0, 9)], b.level2 = (unsigned)r.In(0, 300), b.flags = r.In(0, 3) << 4;
    ASSERT_TRUE(d16::SameHHH(base, one, two, b))
        << "case " << n << " pictures " << w1 << "x" << h1 << (one.alpha.empty() ? "" : " with plane") << " seed " << n
        << ", " << w2 << "x" << h2 << (two.alpha.empty() ? "" : " with plane") << " seed " << n + 7;
  }
}

TEST(Depth16Random, Primitives) {
  d16::InitTables();
  Rng r(36005);
  const ref::PicH base = ref::MakePicH(90, 80, 5, false);
  for (int n = 0; n < 3000; n++) {
    ClipArea clip = RandomClip(r, 90, 80);
    const ClipArea* c = r.In(0, 1) ? nullptr : &clip;
    const uint32_t w = DRW_ModeWord((unsigned)r.In(0, 45), (unsigned)r.In(0, 300));
    int v[12];
    for (int& x : v) x = r.In(-30, 120);
    int col[12];
    // Channels run past both ends of 0..255, so the renderer and the model must also agree on
    // colours out of range.
    for (int& x : col) x = r.In(-10, 265);
    // Both start from the same pixels in each case, so a difference can only come from this case's
    // two draws.
    ref::PicH got = base, want = base;
    ImageH t = ref::ImageOf(got);
    const int kind = r.In(0, 8);
    int r1 = 0, r2 = 0;
    ref::PolyDraw d;
    d.clip = c, d.modeWord = w, d.r = col[0], d.g = col[1], d.b = col[2];
    d.ya = r.In(-10, 90), d.yb = r.In(-10, 90), d.r2 = col[3], d.g2 = col[4], d.b2 = col[5];
    d.n = (kind == 2 || kind == 4 || kind == 6) ? 4 : 3;
    // Corner i takes v[2i], v[2i + 1] and the three colours from col[3i]: corner 2 uses v[4], v[5]
    // and col[6] to col[8]. Corner 0 thus shares its colour with the flat shapes, which read
    // col[0] to col[2].
    for (int i = 0; i < 4; i++) d.p[i] = {v[2 * i], v[2 * i + 1], col[3 * i % 12], col[(3 * i + 1) % 12], col[(3 * i + 2) % 12]};
    const ref::PolyCorner* p = d.p;
    switch (kind) {
      case 0:
        // Halving brings the sizes to -15..60, so empty and negative rectangles are compared too.
        r1 = PRM_DrawRect_H(&t, v[0], v[1], v[2] / 2, v[3] / 2, c, col[0], col[1], col[2], w);
        r2 = ref::RectH(want, v[0], v[1], v[2] / 2, v[3] / 2, c, col[0], col[1], col[2], w);
        break;
      case 1:
        d.shade = ref::kPolyFlat;
        r1 = PRM_DrawF3_H(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, c, d.r, d.g, d.b, w);
        r2 = ref::PolyH(want, d);
        break;
      case 2:
        d.shade = ref::kPolyFlat;
        r1 = PRM_DrawF4_H(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, c, d.r, d.g, d.b, w);
        r2 = ref::PolyH(want, d);
        break;
      case 3:
        d.shade = ref::kPolyGradient;
        r1 = PRM_DrawY3_H(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, c, d.ya, d.r, d.g, d.b, d.yb, d.r2, d.g2,
                          d.b2, w);
        r2 = ref::PolyH(want, d);
        break;
      case 4:
        d.shade = ref::kPolyGradient;
        r1 = PRM_DrawY4_H(&t, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, c, d.ya, d.r, d.g, d.b,
                          d.yb, d.r2, d.g2, d.b2, w);
        r2 = ref::PolyH(want, d);
        break;
      case 5:
        d.shade = ref::kPolyCorner;
        r1 = PRM_DrawG3_H(&t, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g, p[1].b, p[2].x,
                          p[2].y, p[2].r, p[2].g, p[2].b, c, w);
        r2 = ref::PolyH(want, d);
        break;
      case 6:
        d.shade = ref::kPolyCorner;
        r1 = PRM_DrawG4_H(&t, p[0].x, p[0].y, p[0].r, p[0].g, p[0].b, p[1].x, p[1].y, p[1].r, p[1].g, p[1].b, p[2].x,
                          p[2].y, p[2].r, p[2].g, p[2].b, p[3].x, p[3].y, p[3].r, p[3].g, p[3].b, c, w);
        r2 = ref::PolyH(want, d);
        break;
      case 7:
        // This extra draw happens for kind 7 only, so the kind chosen here also shifts the numbers
        // that later cases receive.
        if (r.In(0, 1)) {
          r1 = PRM_DrawFLine_H(&t, v[0], v[1], v[2], v[3], c, col[0], col[1], col[2], w);
          r2 = ref::LineH(want, v[0], v[1], v[2], v[3], c, col[0], col[1], col[2], w);
        } else {
          r1 = PRM_DrawGLine_H(&t, v[0], v[1], col[0], col[1], col[2], v[2], v[3], col[3], col[4], col[5], c, w);
          r2 = ref::GLineH(want, v[0], v[1], col[0], col[1], col[2], v[2], v[3], col[3], col[4], col[5], c, w);
        }
        break;
      default:
        // Adding 30 lifts the diameter to 0..150. The shadow takes neither a colour nor the mode
        // word.
        r1 = PRM_DrawShadow_H(&t, v[0], v[1], v[2] + 30, c);
        r2 = ref::ShadowH(want, v[0], v[1], v[2] + 30, c);
        break;
    }
    const std::string diff = d16::Diff(got, want);
    // The return values must agree as well as the pixels. If only they differ, the line ends with
    // an empty diff.
    ASSERT_TRUE(diff.empty() && r1 == r2)
        << "case " << n << " kind " << kind << " mode word 0x" << std::hex << w << std::dec << " corners " << v[0]
        << "," << v[1] << " " << v[2] << "," << v[3] << " " << v[4] << "," << v[5] << " " << v[6] << "," << v[7]
        << " colours " << col[0] << "," << col[1] << "," << col[2] << " clip "
        << (c ? std::to_string(c->left) + "," + std::to_string(c->top) + "," + std::to_string(c->right) + "," +
                    std::to_string(c->bottom)
              : "null")
        << ": " << diff;
  }
}

}  // namespace
