// Family FF's fast paths (Copy with key and tone, Add, Sub, Alpha) and the
// two-image cross-fade give every byte of the plain loops at every
// instruction set, over placements of widths 1 to 67, odd columns, clips
// and cuts, mirror and flip, and a picture drawn onto itself.
#include <gtest/gtest.h>

#include "game/render/drw_ff.h"
#include "game/render/drw_ftt.h"
#include "tests/support/fast_diff.h"

namespace {

constexpr int kTW = 83, kTH = 29, kSW = 71, kSH = 23;
constexpr int kKey = 0x00405060;

struct Tone {
  int r, g, b;
};
// Neutral first, then channels on both sides of 128, then zeroed channels, full black, and the
// ends 255 and 1 next to a neutral channel.
const Tone kTones[] = {{128, 128, 128}, {160, 120, 100}, {0, 200, 255}, {0, 0, 0}, {255, 1, 128}};

struct ModeLevel {
  int mode, level;
};

TEST(FastFf, EveryByteMatchesThePlainLoops) {
  DRW_InitTables();
  // The Alpha levels take in both ends, the middle and an uneven value. Lighten is not among the
  // fast paths named above, so it shows that such a mode draws the same bytes too.
  const ModeLevel modes[] = {{DRW_MODE_COPY, 0},   {DRW_MODE_ADD, 0},    {DRW_MODE_SUB, 0},
                             {DRW_MODE_ALPHA, 1},  {DRW_MODE_ALPHA, 99}, {DRW_MODE_ALPHA, 128},
                             {DRW_MODE_ALPHA, 255}, {DRW_MODE_ALPHA, 256}, {DRW_MODE_LIGHTEN, 0}};
  const std::vector<uint8_t> dst0 = fastdiff::Bytes((size_t)kTW * kTH * 3, 9);
  std::vector<uint8_t> src = fastdiff::Pixels24(kSW, kSH, 4, kKey);
  ImageF source{src.data(), kSW, kSH};
  int cases = 0;
  for (const fastdiff::Place& p : fastdiff::Placements(kTW, kTH, kSW, kSH, 21))
    for (const ModeLevel& m : modes)
      for (int key : {DRW_KEY_OPAQUE, kKey, DRW_KEY_ALPHA, 0x01000000})
        for (const Tone& t : kTones)
          for (int flags : {0, DRW_FLAG_FLIP, DRW_FLAG_MIRROR}) {
            ClipArea clip{p.clip.left, p.clip.top, p.clip.right, p.clip.bottom};
            // Target and context are set up inside the lambda because the pixel pointer is known
            // only there.
            std::string diff = fastdiff::Compare(dst0, [&](uint8_t* px) {
              ImageF target{px, kTW, kTH};
              DrawContext ctx;
              DRW_SetParam(&ctx, IMG_FMT_F, &target, p.x, p.y, p.w, p.h, IMG_FMT_F, &source, p.sx, p.sy, kSW, kSH,
                           0, nullptr, 0, 0, 0, 0, t.r, t.g, t.b, key, p.clipped ? &clip : nullptr,
                           DRW_ModeWord(m.mode, m.level), 0, flags);
              DRW_DrawBMP_FF(ctx);
            });
            ++cases;
            // Each placement runs 9 * 4 * 5 * 3 = 540 combinations, so the test stops at the first
            // difference and prints what is needed to repeat it.
            ASSERT_EQ(diff, "") << "mode " << m.mode << " level " << m.level << " key " << key << " tone " << t.r
                                << "," << t.g << "," << t.b << " flags " << flags << " " << p.Describe();
          }
  RecordProperty("cases", cases);
}

// A picture drawn onto itself, shifted: the plain loops' pixel order
// decides what is read, so the result is theirs.
TEST(FastFf, APictureDrawnOntoItselfKeepsThePlainOrder) {
  DRW_InitTables();
  const std::vector<uint8_t> px0 = fastdiff::Pixels24(kTW, kTH, 8, kKey);
  for (int mode : {DRW_MODE_COPY, DRW_MODE_ADD, DRW_MODE_ALPHA})
    for (int key : {DRW_KEY_OPAQUE, kKey})
      for (int dx : {-5, 3}) {
        std::string diff = fastdiff::Compare(px0, [&](uint8_t* px) {
          ImageF pic{px, kTW, kTH};
          DrawContext ctx;
          // Source and target share one buffer: rows 3 to 22 are read and rows 2 to 21 written,
          // shifted sideways by dx. A vector that reads ahead of a write the plain loop has
          // already made would give other bytes.
          DRW_SetParam(&ctx, IMG_FMT_F, &pic, 10 + dx, 2, 64, 20, IMG_FMT_F, &pic, 10, 3, kTW, kTH, 0, nullptr, 0,
                       0, 0, 0, 150, 128, 128, key, nullptr, DRW_ModeWord(mode, 100), 0, 0);
          DRW_DrawBMP_FF(ctx);
        });
        EXPECT_EQ(diff, "") << "mode " << mode << " key " << key << " dx " << dx;
      }
}

TEST(FastFtt, CrossFadeMatchesThePlainLoops) {
  DRW_InitTables();
  const std::vector<uint8_t> dst0 = fastdiff::Bytes((size_t)kTW * kTH * 3, 31);
  int cases = 0;
  for (int wild = 0; wild < 2; ++wild) {
    std::vector<uint8_t> a = fastdiff::Pixels32(kSW, kSH, 40 + wild, wild != 0, kKey);
    std::vector<uint8_t> b = fastdiff::Pixels32(kSW, kSH, 50 + wild, wild != 0, kKey);
    if (wild) {
      // Opaque where the first is opaque, transparent where it is: the
      // usual pair of pictures, whose vectors take the fast path.
      for (size_t i = 3; i < b.size(); i += 4) b[i] = a[i] == 0 || a[i] == 255 ? a[i] : b[i];
    }
    ImageT first{a.data(), kSW, kSH}, second{b.data(), kSW, kSH};
    for (const fastdiff::Place& p : fastdiff::Placements(kTW, kTH, kSW, kSH, 23 + wild))
      for (int key : {DRW_KEY_OPAQUE, DRW_KEY_ALPHA, kKey})
        for (int level : {128, 200, 256})
          for (int level2 : {0, 1, 90, 128, 255, 256})
            for (int flags : {0, DRW_FLAG_FLIP | DRW_FLAG_MIRROR}) {
              ClipArea clip{p.clip.left, p.clip.top, p.clip.right, p.clip.bottom};
              std::string diff = fastdiff::Compare(dst0, [&](uint8_t* px) {
                ImageF target{px, kTW, kTH};
                DrawContext ctx;
                DRW_SetParam(&ctx, IMG_FMT_F, &target, p.x, p.y, p.w, p.h, IMG_FMT_T, &first, p.sx, p.sy, kSW, kSH,
                             IMG_FMT_T, &second, p.sx + 1, p.sy, kSW, kSH, 128, 128, 128, key,
                             p.clipped ? &clip : nullptr, DRW_ModeWord(level == 256 ? 0 : DRW_MODE_ALPHA, level),
                             DRW_ModeWord(DRW_MODE_ALPHA, level2), flags);
                DRW_DrawBMP_FTT(ctx);
              });
              ++cases;
              // With 3 * 3 * 6 * 2 = 108 combinations for each placement and both kinds of
              // picture, the message has to name them all, wild included.
              ASSERT_EQ(diff, "") << "key " << key << " level " << level << " level2 " << level2 << " flags "
                                  << flags << " wild " << wild << " " << p.Describe();
            }
  }
  RecordProperty("cases", cases);
}

}  // namespace
