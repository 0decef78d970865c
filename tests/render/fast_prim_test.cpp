// The fast paths of the Alpha and Add rectangle fills onto 24- and 32-bit
// pictures (byte 3 of a 32-bit pixel included) and of the glyph blitters
// onto 24- and 32-bit targets give every byte of the plain loops at every
// instruction set, over sizes, positions, clips and cuts.
#include <gtest/gtest.h>

#include "game/render/prm.h"
#include "game/script/msg_font.h"
#include "tests/support/fast_diff.h"

namespace {

// Each test builds its start pictures once, then runs every combination of its parameters through
// fastdiff::Compare, passing a lambda that makes a single draw call. The lambda wraps the buffer
// it is given in a new ImageF or ImageT according to the bit depth, so it keeps nothing from one
// call to the next. An empty text from Compare means a match, and the first other text ends the
// test with the parameters of that case. DRW_InitTables has to run before the first draw.
constexpr int kTW = 83, kTH = 29;

TEST(FastPrim, RectangleFillsMatchThePlainLoops) {
  DRW_InitTables();
  const std::vector<uint8_t> px24 = fastdiff::Bytes((size_t)kTW * kTH * 3, 61);
  const std::vector<uint8_t> px32 = fastdiff::Bytes((size_t)kTW * kTH * 4, 62);
  // The last colour leaves the byte range at both ends (300 and -4), so fast and plain paths must
  // also agree on out-of-range input.
  const int colours[][3] = {{255, 0, 17}, {3, 128, 254}, {0, 0, 0}, {300, -4, 128}};
  int cases = 0;
  for (const fastdiff::Place& p : fastdiff::Placements(kTW, kTH, kTW, kTH, 63))
    for (int mode : {DRW_MODE_ADD, DRW_MODE_ALPHA, DRW_MODE_SUB})
      for (int level : {1, 64, 128, 255, 256})
        for (const auto& c : colours)
          for (int bpp : {24, 32}) {
            // Add and Sub run at level 128 alone, while Alpha takes all five levels. For one
            // placement, colour and depth that makes 1 + 5 + 1 = 7 cases instead of 15.
            if (mode != DRW_MODE_ALPHA && level != 128) continue;
            ClipArea clip{p.clip.left, p.clip.top, p.clip.right, p.clip.bottom};
            std::string diff = fastdiff::Compare(bpp == 24 ? px24 : px32, [&](uint8_t* px) {
              const ClipArea* cl = p.clipped ? &clip : nullptr;
              if (bpp == 24) {
                ImageF t{px, kTW, kTH};
                PRM_DrawRect_F(&t, p.x, p.y, p.w, p.h, cl, c[0], c[1], c[2], DRW_ModeWord(mode, level));
              } else {
                ImageT t{px, kTW, kTH};
                PRM_DrawRect_T(&t, p.x, p.y, p.w, p.h, cl, c[0], c[1], c[2], DRW_ModeWord(mode, level));
              }
            });
            ++cases;
            ASSERT_EQ(diff, "") << bpp << " bits mode " << mode << " level " << level << " colour " << c[0] << ","
                                << c[1] << "," << c[2] << " " << p.Describe();
          }
  RecordProperty("cases", cases);
}

TEST(FastPrim, GlyphsMatchThePlainLoops) {
  DRW_InitTables();
  constexpr int kW = 97, kH = 71;
  const std::vector<uint8_t> px24 = fastdiff::Bytes((size_t)kW * kH * 3, 71);
  const std::vector<uint8_t> px32 = fastdiff::Bytes((size_t)kW * kH * 4, 72);
  // Coverage with blank bytes and blank runs among the others.
  std::vector<uint8_t> glyph = fastdiff::Bytes(64 * 32, 73);
  // Bytes 0 to 4, 15 to 19, 30 to 34 and so on become zero, a run of five in every fifteen.
  // Elsewhere each index divisible by 7 loses its low four bits, so byte 7 keeps just its high
  // half.
  for (size_t i = 0; i < glyph.size(); ++i)
    if ((i / 5) % 3 == 0) glyph[i] = 0;
    else if (i % 7 == 0) glyph[i] &= 0xF0;
  const ClipArea clips[] = {{0, 0, kW, kH}, {5, 3, 60, 40}, {-10, -10, 31, 13}};
  int cases = 0;
  for (int size : {8, 14, 16, 18, 24, 30, 32, 40, 64})
    for (int half : {0, 1})
      for (int alpha : {1, 100, 255, 256, 300})
        for (int shadow : {0, 1})
          for (int bpp : {24, 32})
            for (const ClipArea& clip : clips)
              for (int pos : {0, 1, 2}) {
                // Position 1 crosses the top-left corner and position 2 the bottom-right one. At
                // size 24 position 2 gives x = 97 - 12 - 1 = 84 and y = 71 - 12 = 59, so a 24 by
                // 24 box passes the right edge by 11 and the bottom by 12.
                const int x = pos == 0 ? 3 : pos == 1 ? -5 : kW - size / 2 - 1;
                const int y = pos == 0 ? 2 : pos == 1 ? -3 : kH - size / 2;
                std::string diff = fastdiff::Compare(bpp == 24 ? px24 : px32, [&](uint8_t* px) {
                  if (bpp == 24) {
                    ImageF t{px, kW, kH};
                    MSG_DrawGlyph24(&t, x, y, glyph.data(), size, &clip, 250, 40, 120, alpha, shadow, half);
                  } else {
                    ImageT t{px, kW, kH};
                    MSG_DrawGlyph32(&t, x, y, glyph.data(), size, &clip, 250, 40, 120, alpha, shadow, half);
                  }
                });
                ++cases;
                ASSERT_EQ(diff, "") << bpp << " bits size " << size << " half " << half << " alpha " << alpha
                                    << " shadow " << shadow << " at " << x << "," << y << " clip " << clip.left
                                    << "," << clip.top << "," << clip.right << "," << clip.bottom;
              }
  RecordProperty("cases", cases);
}

}  // namespace
