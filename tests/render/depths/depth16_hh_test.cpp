// The one-to-one family onto 16-bit targets against the reference model:
// every mode across levels, tones, keys, mirror and flip and clips, odd
// sizes that reach the groups, pairs and odd last pixels, the transitions
// over their levels, and the waves and warps over amplitude and phase.
#include <gtest/gtest.h>

#include "tests/render/depths/depth16_fixture.h"

namespace {

struct Tone {
  int r, g, b;
};
const Tone kTones[] = {{128, 128, 128}, {200, 100, 60}, {0, 0, 0}, {255, 255, 255}};
const unsigned kLevels[] = {0, 1, 7, 8, 128, 255, 256, 300};
const int kFlags[] = {0, 0x10, 0x20, 0x30};

// The keys of a picture: -1, a colour that occurs in it, -2 on the picture
// with its plane and -2 on the same colours without one.
struct KeyCase {
  int key;
  bool plane;
};
const KeyCase kKeys[] = {{-1, true}, {0, true}, {-2, true}, {-2, false}};

ref::PicH NoPlane(ref::PicH p) {
  p.alpha.clear();
  return p;
}

TEST(Depth16HH, EveryBlendModeMatchesTheModel) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(24, 16, 1, false);
  const ref::PicH withPlane = ref::MakePicH(13, 9, 2, true);
  const ref::PicH without = NoPlane(withPlane);
  const ClipArea partial = {5, 3, 17, 12};
  const ClipArea* clips[] = {nullptr, &partial, DRW_NO_CLIP};
  int cases = 0;
  for (const Tone& t : kTones)
    for (unsigned mode = 0; mode <= 45; mode++) {
      if ((mode >= 17 && mode <= 18) || (mode >= 21 && mode <= 40)) continue;  // their own tables below
      for (unsigned level : kLevels)
        for (const KeyCase& k : kKeys)
          for (int flags : kFlags)
            for (const ClipArea* clip : clips) {
              ref::HBlit b;
              b.x = 3, b.y = 4, b.w = 11, b.h = 7, b.sx = 1, b.sy = 1, b.sw = 13, b.sh = 9;
              b.toneR = t.r, b.toneG = t.g, b.toneB = t.b;
              b.key = k.key == 0 ? withPlane.At(4, 3) : k.key;
              b.clip = clip, b.mode = mode, b.level = level, b.flags = flags;
              ASSERT_TRUE(d16::SameHH(base, k.plane ? withPlane : without, b));
              cases++;
            }
    }
  EXPECT_GT(cases, 30000);
}

TEST(Depth16HH, OddSizesReachGroupsPairsAndLastPixels) {
  d16::InitTables();
  // 7 x 5 onto 9 x 7 and onto 640 x 480, at every start column so the
  // groups of four and the pairs meet the rectangle's edges everywhere.
  const ref::PicH src = ref::MakePicH(7, 5, 3, true);
  const ref::PicH small = ref::MakePicH(9, 7, 4, false);
  const ref::PicH big = ref::MakePicH(640, 480, 5, false);
  const unsigned modes[] = {0, 1, 3, 4, 8, 10, 12};
  for (unsigned mode : modes)
    for (int w = 1; w <= 7; w++)
      for (int toned = 0; toned < 2; toned++) {
        ref::HBlit b;
        b.x = 1, b.y = 1, b.w = w, b.h = 5, b.sw = 7, b.sh = 5, b.key = -2, b.mode = mode, b.level = 128;
        if (toned) b.toneR = 200, b.toneG = 100, b.toneB = 60;
        ASSERT_TRUE(d16::SameHH(small, src, b));
        b.x = 633 - w, b.y = 475;
        ASSERT_TRUE(d16::SameHH(big, src, b));
      }
}

TEST(Depth16HH, TransitionsMatchTheModel) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(70, 52, 6, false);
  const ref::PicH src = ref::MakePicH(64, 48, 7, true);
  const ref::PicH plain = NoPlane(src);
  const ClipArea partial = {9, 5, 60, 41};
  const ClipArea* clips[] = {nullptr, &partial};
  const unsigned levels[] = {0, 1, 7, 8, 40, 64, 128, 200, 255, 256, 300};
  for (unsigned mode = 23; mode <= 40; mode++)
    for (unsigned level : levels)
      for (int flags : kFlags)
        for (int keyCase = 0; keyCase < 3; keyCase++)
          for (const ClipArea* clip : clips)
            for (int w : {61, 62}) {
              ref::HBlit b;
              b.x = 4, b.y = 3, b.w = w, b.h = 45, b.sx = 1, b.sy = 2, b.sw = 64, b.sh = 48;
              b.key = keyCase == 0 ? -1 : keyCase == 1 ? -2 : src.At(5, 5);
              b.toneR = 200;  // the transitions draw untoned
              b.clip = clip, b.mode = mode, b.level = level, b.flags = flags;
              ASSERT_TRUE(d16::SameHH(base, keyCase == 1 ? src : plain, b));
            }
}

TEST(Depth16HH, WavesAndWarpsMatchTheModel) {
  d16::InitTables();
  const ref::PicH base = ref::MakePicH(80, 60, 8, false);
  const ref::PicH src = NoPlane(ref::MakePicH(70, 52, 9, false));
  const ClipArea partial = {11, 7, 66, 50};
  const ClipArea* clips[] = {nullptr, &partial};
  const unsigned words[] = {0, 0x10, 0xFF, 0x4080, 0xC040, 0x8001, 0xFFFF, 0x20FF};
  for (unsigned mode : {17u, 18u, 21u, 22u})
    for (unsigned level : words)
      for (int flags : kFlags)
        for (int toned = 0; toned < 2; toned++)
          for (int keyed = 0; keyed < 2; keyed++)
            for (const ClipArea* clip : clips)
              for (int sx : {0, 3}) {
                ref::HBlit b;
                b.x = 5, b.y = 4, b.w = 64, b.h = 48, b.sx = sx, b.sy = sx ? 2 : 0, b.sw = 70, b.sh = 52;
                if (toned) b.toneR = 200, b.toneG = 100, b.toneB = 60;
                b.key = keyed ? src.At(10, 10) : -1;
                b.clip = clip, b.mode = mode, b.level = level, b.flags = flags;
                ASSERT_TRUE(d16::SameHH(base, src, b));
              }
}

}  // namespace
