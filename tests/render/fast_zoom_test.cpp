// The zoom families' fast paths (Copy with key and tone, Alpha, the 32-bit
// copy with keys -1 and -2) give every byte of the plain loops at every
// instruction set, at integer and fractional steps up and down, mirrored
// and flipped, cut by clips and the pictures' edges.
#include <gtest/gtest.h>

#include "game/render/drw_zoom.h"
#include "tests/support/fast_diff.h"

namespace {

constexpr int kTW = 150, kTH = 40, kSW = 71, kSH = 23;
constexpr int kKey = 0x00405060;

struct Step {
  int w, h, sw, sh;  // target and source sizes
};
const Step kSteps[] = {{71, 23, 71, 23},  {142, 46, 71, 23}, {213, 30, 71, 10}, {100, 20, 70, 23},
                       {30, 10, 71, 23},  {67, 9, 61, 17},   {17, 3, 16, 2},    {64, 16, 32, 8},
                       {150, 40, 53, 19}, {16, 5, 71, 23},   {33, 7, 33, 6}};

TEST(FastZoom, EveryByteMatchesThePlainLoops) {
  DRW_InitTables();
  const std::vector<uint8_t> dst0 = fastdiff::Bytes((size_t)kTW * kTH * 3, 81);
  std::vector<uint8_t> pic24 = fastdiff::Pixels24(kSW, kSH, 82, kKey);
  std::vector<uint8_t> pic32 = fastdiff::Pixels32(kSW, kSH, 83, false, kKey);
  ImageF f{pic24.data(), kSW, kSH};
  ImageT t{pic32.data(), kSW, kSH};
  const ClipArea clips[] = {{0, 0, 640, 480}, {7, 3, 120, 33}, {-20, -5, 90, 80}};
  int cases = 0;
  for (const Step& st : kSteps)
    for (int px : {0, 3, -9, 100})
      for (const ClipArea& clip : clips)
        for (int src32 : {0, 1})
          for (int mode : {DRW_MODE_COPY, DRW_MODE_ALPHA})
            for (int key : {DRW_KEY_OPAQUE, DRW_KEY_ALPHA, kKey, DRW_KEY_SMOOTH})
              for (int tone : {128, 170})
                for (int flags : {0, DRW_FLAG_FLIP, DRW_FLAG_MIRROR}) {
                  const int sx = px == 3 ? 1 : 0, sy = px == 3 ? 1 : 0;
                  const int sw = st.sw - sx, sh = st.sh - sy;
                  std::string diff = fastdiff::Compare(dst0, [&](uint8_t* p) {
                    ImageF target{p, kTW, kTH};
                    DrawContext ctx;
                    DRW_SetParam(&ctx, IMG_FMT_F, &target, px, px / 3, st.w, st.h, src32 ? IMG_FMT_T : IMG_FMT_F,
                                 src32 ? (void*)&t : (void*)&f, sx, sy, sw, sh, 0, nullptr, 0, 0, 0, 0, tone, 128,
                                 255 - tone, key, &clip, DRW_ModeWord(mode, 90), 0, flags);
                    if (src32) DRW_DrawZOOM_FT(ctx);
                    else DRW_DrawZOOM_FF(ctx);
                  });
                  ++cases;
                  ASSERT_EQ(diff, "") << "step " << st.w << "x" << st.h << " from " << sw << "x" << sh << " at "
                                      << px << " clip " << clip.left << "," << clip.top << " src32 " << src32
                                      << " mode " << mode << " key " << key << " tone " << tone << " flags "
                                      << flags;
                }
  RecordProperty("cases", cases);
}

}  // namespace
