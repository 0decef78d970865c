// The scaled, quad and two-picture families onto 16-bit targets against
// the reference model.
#include <gtest/gtest.h>

#include "tests/render/depths/depth16_fixture.h"

namespace {

// Crosses fixed tables of geometry, modes, levels, keys and flags, so each listed combination is
// run rather than sampled. Each test builds its target and source pictures once, fills a fresh
// request in the innermost loop and passes it to a d16 comparator, which draws it both ways. In
// the key loops 0 is only a marker that is swapped for a real pixel of the source. The loops
// multiply quickly: the scaling test alone runs 18816 cases, so a new table entry costs thousands
// more.
const int kFlags[] = {0, 0x10, 0x20, 0x30};

TEST(Depth16Zoom, ScalesAndClipsMatchTheModel) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(48, 40, 11, false);
  const ref::PicH src = ref::MakePicH(21, 15, 12, true);
  struct Scale {
    int sw, sh, dw, dh;
  };
  // 2x, 1.5x, 0.5x and 3 columns onto 7.
  const Scale scales[] = {{10, 8, 20, 16}, {12, 10, 18, 15}, {20, 14, 10, 7}, {3, 5, 7, 9}};
  const unsigned modes[] = {0, 1, 3, 4, 8, 10, 12};
  const unsigned levels[] = {0, 7, 8, 128, 255, 256, 300};
  for (const Scale& s : scales)
    for (int cut = 0; cut <= 3; cut++)  // clipped left and top by 0 to 3 columns
      for (unsigned mode : modes)
        for (unsigned level : levels)
          for (int flags : kFlags)
            for (int key : {-1, -2, 0})
              for (int toned = 0; toned < 2; toned++) {
                // The target rectangle starts at (5, 4), so cut removes that many columns and
                // rows. At 2x a cut of 3 starts one and a half source pixels in, where a wrong
                // starting fraction would show. The right and bottom edges, 40 and 36, lie beyond
                // the largest rectangle and cut nothing.
                const ClipArea clip = {5 + cut, 4 + cut, 40, 36};
                ref::HBlit b;
                // Reading starts at (1, 1), so the 20 x 14 scale ends exactly on the last column
                // and row of the 21 x 15 source.
                b.x = 5, b.y = 4, b.w = s.dw, b.h = s.dh, b.sx = 1, b.sy = 1, b.sw = s.sw, b.sh = s.sh;
                // Pixel (2, 2) lies inside even the smallest source rectangle, 3 x 5 from (1, 1),
                // so the key matches something that is read.
                b.key = key == 0 ? src.At(2, 2) : key;
                if (toned) b.toneR = 200, b.toneG = 100, b.toneB = 60;
                b.clip = &clip, b.mode = mode, b.level = level, b.flags = flags;
                ASSERT_TRUE(d16::SameZoom(base, src, b));
              }
}

TEST(Depth16Zoom, WholeTargetAndNullClip) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(640, 480, 13, false);
  const ref::PicH src = ref::MakePicH(320, 240, 14, false);
  // The cast gives both list entries one type; a bare nullptr would stop the compiler from
  // deducing the list.
  for (const ClipArea* clip : {(const ClipArea*)nullptr, DRW_NO_CLIP}) {
    ref::HBlit b;
    // The rectangle spans -7..652 by -3..496 and so passes all four edges of the target. With no
    // clip to limit it, the target's own size has to.
    b.x = -7, b.y = -3, b.w = 660, b.h = 500, b.sw = 320, b.sh = 240, b.clip = clip;
    ASSERT_TRUE(d16::SameZoom(base, src, b));
  }
}

TEST(Depth16Quad, QuadsMatchTheModel) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(80, 60, 15, false);
  const ref::PicH src = ref::MakePicH(31, 23, 16, false);
  struct Shape {
    // Corners run along the top and then along the bottom: upper left, upper right, lower left,
    // lower right. On the 31 x 23 source, 30 and 22 are the last column and row.
    int px[4], py[4], tu[4], tv[4];
  };
  const Shape shapes[] = {
      {{10, 50, 12, 55}, {5, 8, 40, 44}, {0, 30, 0, 30}, {0, 0, 22, 22}},      // a tilted rectangle
      {{40, 70, 5, 38}, {2, 20, 30, 58}, {30, 0, 30, 0}, {0, 0, 22, 22}},      // mirrored texture, skew
      {{-20, 100, -10, 90}, {-5, -9, 70, 75}, {3, 28, 2, 29}, {1, 2, 20, 21}},  // beyond the target
      {{20, 21, 20, 21}, {20, 20, 21, 21}, {5, 6, 5, 6}, {5, 5, 6, 6}},        // one pixel
      {{30, 30, 30, 30}, {10, 10, 50, 50}, {0, 40, 0, 40}, {-5, -5, 60, 60}},  // degenerate, texture outside
  };
  const unsigned modes[] = {0, 1, 8, 10, 11, 12};
  for (const Shape& s : shapes)
    for (unsigned mode : modes)
      for (unsigned level : {0u, 128u, 256u})
        for (int key : {-1, 0})
          for (int toned = 0; toned < 2; toned++) {
            ref::QuadH q;
            for (int i = 0; i < 4; i++) q.px[i] = s.px[i], q.py[i] = s.py[i], q.tu[i] = s.tu[i], q.tv[i] = s.tv[i];
            q.key = key == 0 ? src.At(7, 7) : -1;
            if (toned) q.toneR = 30, q.toneG = 220, q.toneB = 128;
            q.mode = mode, q.level = level;
            ASSERT_TRUE(d16::SameQuad(base, src, q));
          }
}

TEST(Depth16HHH, TwoPicturesMatchTheModel) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(90, 70, 17, false);
  const ref::PicH one = ref::MakePicH(40, 36, 18, true);
  const ref::PicH two = ref::MakePicH(34, 40, 19, true);
  struct Layout {
    int sx, sw, s2x, s2w, sh, s2h;
  };
  // Equal, first wider, second wider, second starting left, disjoint.
  const Layout layouts[] = {{0, 33, 0, 33, 35, 35}, {0, 37, 0, 30, 35, 39}, {2, 25, 2, 31, 30, 33},
                            {5, 20, 1, 30, 36, 34},  {0, 10, 20, 12, 20, 20}, {3, 30, 8, 22, 36, 38}};
  const unsigned modes2[] = {0, 10, 12, 29, 30, 31, 32, 33, 34};
  const unsigned shares[] = {0, 1, 8, 100, 128, 255, 256, 300};
  for (const Layout& l : layouts)
    for (unsigned mode2 : modes2)
      for (unsigned share : shares)
        for (unsigned mode : {0u, 10u})
          for (int key : {-2, -1, 0})
            for (int flags : kFlags) {
              ref::HBlit b;
              b.x = 6, b.y = 5, b.sx = l.sx, b.sy = 0, b.sw = l.sw, b.sh = l.sh;
              // Starting at row 1, the tallest second height, 39, ends exactly at the bottom of
              // the 40-row picture.
              b.s2x = l.s2x, b.s2y = 1, b.s2w = l.s2w, b.s2h = l.s2h;
              // In the second layout this gives max(37, 30) = 37 columns and min(35, 39) = 35
              // rows.
              b.w = std::max(l.sw, l.s2w), b.h = std::min(l.sh, l.s2h);
              b.key = key == 0 ? one.At(3, 3) : key;
              b.mode = mode, b.level = 200, b.mode2 = mode2, b.level2 = share, b.flags = flags;
              ASSERT_TRUE(d16::SameHHH(base, one, two, b));
            }
}

}  // namespace
