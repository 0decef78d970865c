// Family FT's fast paths (Copy, Alpha and Add with keys -1, -2 and colour,
// tones, levels) give every byte of the plain loops at every instruction
// set the machine has, over placements of widths 1 to 67, odd columns,
// clips and cuts.
#include <gtest/gtest.h>

#include "game/render/drw_fast.h"
#include "game/render/drw_ft.h"
#include "tests/support/fast_diff.h"

namespace {

constexpr int kTW = 83, kTH = 29, kSW = 71, kSH = 23;
constexpr int kKey = 0x00405060;

struct Tone {
  int r, g, b;
};
const Tone kTones[] = {{128, 128, 128}, {160, 120, 100}, {0, 200, 255}, {127, 129, 128}};
const int kKeys[] = {DRW_KEY_OPAQUE, DRW_KEY_ALPHA, kKey};

struct ModeLevel {
  int mode, level;
};
const ModeLevel kModes[] = {{DRW_MODE_COPY, 0},  {DRW_MODE_ADD, 0},    {DRW_MODE_ALPHA, 1},  {DRW_MODE_ALPHA, 77},
                            {DRW_MODE_ALPHA, 128}, {DRW_MODE_ALPHA, 255}, {DRW_MODE_SUB, 0}};

TEST(FastFt, EveryByteMatchesThePlainLoops) {
  DRW_InitTables();
  ASSERT_FALSE(DRW_FastTargets().empty());
  const std::vector<uint8_t> dst0 = fastdiff::Bytes((size_t)kTW * kTH * 3, 5);
  int cases = 0;
  for (int wild = 0; wild < 2; ++wild) {
    std::vector<uint8_t> src = fastdiff::Pixels32(kSW, kSH, 11 + wild, wild != 0, kKey);
    ImageT source{src.data(), kSW, kSH};
    for (const fastdiff::Place& p : fastdiff::Placements(kTW, kTH, kSW, kSH, 3 + wild))
      for (const ModeLevel& m : kModes)
        for (int key : kKeys)
          for (const Tone& t : kTones)
            for (int flags : {0, DRW_FLAG_FLIP, DRW_FLAG_MIRROR}) {
              if (flags == DRW_FLAG_MIRROR && (p.w % 5) != 0) continue;  // mirror has no fast path: a few suffice
              ClipArea clip{p.clip.left, p.clip.top, p.clip.right, p.clip.bottom};
              std::string diff = fastdiff::Compare(dst0, [&](uint8_t* px) {
                ImageF target{px, kTW, kTH};
                DrawContext ctx;
                DRW_SetParam(&ctx, IMG_FMT_F, &target, p.x, p.y, p.w, p.h, IMG_FMT_T, &source, p.sx, p.sy, kSW,
                             kSH, 0, nullptr, 0, 0, 0, 0, t.r, t.g, t.b, key, p.clipped ? &clip : nullptr,
                             DRW_ModeWord(m.mode, m.level), 0, flags);
                DRW_DrawBMP_FT(ctx);
              });
              ++cases;
              ASSERT_EQ(diff, "") << "mode " << m.mode << " level " << m.level << " key " << key << " tone " << t.r
                                  << "," << t.g << "," << t.b << " flags " << flags << " wild " << wild << " "
                                  << p.Describe();
            }
  }
  RecordProperty("cases", cases);
  RecordProperty("targets", fastdiff::TargetNames());
}

}  // namespace

namespace {

// Every alpha with every stored byte, toned: the division that undoes the
// premultiplication agrees with the table for each pair, in every mode
// that uses it.
TEST(FastFt, TonedAlphaCoversEveryAlphaAndByte) {
  DRW_InitTables();
  std::vector<uint8_t> src(256 * 256 * 4);
  for (int a = 0; a < 256; ++a)
    for (int v = 0; v < 256; ++v) {
      uint8_t* p = &src[((size_t)a * 256 + v) * 4];
      p[0] = (uint8_t)v;
      p[1] = (uint8_t)(255 - v);
      p[2] = (uint8_t)(v * 7);
      p[3] = (uint8_t)a;
    }
  ImageT source{src.data(), 256, 256};
  const std::vector<uint8_t> dst0 = fastdiff::Bytes(256 * 256 * 3, 77);
  for (int mode : {DRW_MODE_COPY, DRW_MODE_ALPHA, DRW_MODE_ADD})
    for (const Tone& t : {Tone{200, 128, 40}, Tone{255, 1, 129}}) {
      std::string diff = fastdiff::Compare(dst0, [&](uint8_t* px) {
        ImageF target{px, 256, 256};
        DrawContext ctx;
        DRW_SetParam(&ctx, IMG_FMT_F, &target, 0, 0, 256, 256, IMG_FMT_T, &source, 0, 0, 256, 256, 0, nullptr, 0, 0,
                     0, 0, t.r, t.g, t.b, DRW_KEY_ALPHA, nullptr, DRW_ModeWord(mode, 150), 0, 0);
        DRW_DrawBMP_FT(ctx);
      });
      EXPECT_EQ(diff, "") << "mode " << mode << " tone " << t.r << "," << t.g << "," << t.b;
    }
}

}  // namespace
