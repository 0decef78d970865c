// The per-channel blend rules, shared by every family, against the
// reference formulas over every target and source byte.
#include <gtest/gtest.h>

#include "game/render/drw_blend.h"
#include "game/shell/sys_rand.h"
#include "tests/support/ref_blend.h"

namespace {

// The random state gets a fixed value before the tables are built, so a table that draws on it
// comes out the same in each run.
void InitTables() {
  g_RandState = 1;
  DRW_InitTables();
}

// Both ends, a quarter, a half with its neighbours, and 256, the one level at which the other
// weight, 256 - l, falls to 0.
const int kLevels[] = {0, 1, 2, 64, 127, 128, 129, 200, 254, 255, 256};

TEST(BlendRules, PlainRulesMatchTheFormulas) {
  InitTables();
  for (int d = 0; d < 256; d++)
    for (int s = 0; s < 256; s++) {
      ASSERT_EQ(DRW_BlendAdd(d, s), ref::SatAdd(s, d));
      ASSERT_EQ(DRW_BlendDodge(d, s), ref::Dodge(d, s));
      ASSERT_EQ(DRW_BlendSub(d, s), ref::ClampLow(d, s));
      // Hard light and overlay share one formula with the arguments swapped: the source byte leads
      // here, the target byte in overlay.
      ASSERT_EQ(DRW_BlendHardLight(d, s), ref::Tone(s, d));
      ASSERT_EQ(DRW_BlendOverlay(d, s), ref::Tone(d, s));
      ASSERT_EQ(DRW_BlendLighten(d, s), std::max(d, s));
      ASSERT_EQ(DRW_BlendDarken(d, s), std::min(d, s));
      ASSERT_EQ(DRW_BlendNega(s), 255 - s);
      for (int l : kLevels) {
        ASSERT_EQ(DRW_BlendAlpha(d, s, l), ref::AlphaMul(l, s) + ref::AlphaMul(256 - l, d)) << d << " " << s << " " << l;
        // This rule takes the source byte first, unlike its neighbours, but still gives it the
        // weight l out of 256.
        ASSERT_EQ(DRW_BlendMono(s, d, l), ref::AlphaMul(256 - l, d) + ref::AlphaMul(l, s));
        // Scatter weighs the other way round: at level 64 the source gets 192 parts and the target
        // 64. Levels 0 and 256 are not compared.
        if (l >= 1 && l <= 255) {
          ASSERT_EQ(DRW_BlendScatter(d, s, l), ref::AlphaMul(256 - l, s) + ref::AlphaMul(l, d));
        }
      }
    }
  EXPECT_EQ(DRW_MonoGrey(0, 255, 0), 127);
  EXPECT_EQ(DRW_MonoGrey(255, 255, 255), 255);
}

TEST(BlendRules, DitherAndDissolveCells) {
  InitTables();
  for (int level = 0; level < 256; level++)
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 8; c++) {
        ASSERT_EQ(DRW_DitherCell(level, c, r), ref::DitherCell(level, c, r)) << level << " " << c << "," << r;
        // The factor 9 spreads the eight steps over 0 to 63, from one edge of the 64 x 64 mask to
        // the other. The reference takes the row before the column and a level already divided by
        // 4.
        ASSERT_EQ(DRW_DissolveCell(level, c * 9, r * 9), ref::DissolveMask(level / 4, r * 9 % 64, c * 9 % 64) != 0);
      }
}

// Every premultiplied rule of a pixel with 0 < a < 255 matches the
// reference, neutral and toned, for every colour within the alpha.
TEST(BlendRules, PremultipliedRulesMatchTheFormulas) {
  InitTables();
  const int alphas[] = {1, 2, 50, 127, 128, 129, 200, 253, 254};
  const int neutral[3] = {128, 128, 128};
  const int toned[3] = {60, 200, 128};
  for (int a : alphas)
    for (int s = 0; s <= a; s += (a > 60 ? 3 : 1))
      for (int d = 0; d < 256; d += 5)
        for (int mode : {0, 1, 2, 3, 4, 8, 10, 11, 15})
          for (int l : {1, 64, 128, 255}) {
            // The channels cover the swept value, half of it, and the alpha itself, which is the
            // largest colour a premultiplied pixel may hold.
            const uint8_t px[4] = {(uint8_t)s, (uint8_t)(s / 2), (uint8_t)a, (uint8_t)a};
            for (bool isToned : {false, true}) {
              uint8_t want[3] = {(uint8_t)d, (uint8_t)d, (uint8_t)d};
              const int* tone = isToned ? toned : neutral;
              // The reference blends in place, so want has to hold the target colour beforehand.
              ref::PixelPremul(mode, l, px, tone, isToned, want);
              uint8_t got[3];
              const uint8_t y = DRW_MonoGrey(px[0], px[1], px[2]);
              for (int k = 0; k < 3; k++) {
                const uint8_t S = px[k];
                const uint8_t V = DRW_Unpremul(a, S);
                // Toned rules work on the straight colour: the alpha is divided out first, then
                // the tone is applied, and the rule multiplies by a again.
                const uint8_t Vt = isToned ? DRW_Tone(tone[k], V) : V;
                switch (mode) {
                  case 1: got[k] = isToned ? DRW_PremulAddToned(d, Vt, a) : DRW_PremulAdd(d, S); break;
                  case 2: got[k] = isToned ? DRW_PremulDodgeToned(d, Vt, a) : DRW_PremulDodge(d, S); break;
                  case 3: got[k] = isToned ? DRW_PremulSubToned(d, Vt, a) : DRW_PremulSub(d, S); break;
                  case 4: got[k] = DRW_PremulHardLight(d, Vt, a); break;
                  case 8: got[k] = DRW_PremulNega(d, Vt, a); break;
                  case 10: got[k] = isToned ? DRW_PremulAlphaToned(d, Vt, a, l) : DRW_PremulAlpha(d, S, a, l); break;
                  case 11: {
                    // The grey mix is made on premultiplied bytes, so the toned rule receives m
                    // and the tone separately instead of Vt.
                    const uint8_t m = DRW_BlendMono(S, y, l);
                    got[k] = isToned ? DRW_PremulMonoToned(d, m, a, tone[k]) : DRW_PremulMono(d, m, a);
                    break;
                  }
                  case 15:
                    got[k] = isToned ? DRW_PremulScatterToned(d, Vt, a, l) : DRW_PremulScatter(d, S, a, l);
                    break;
                  // Of the modes in the list only 0 arrives here, as the plain copy.
                  default: got[k] = isToned ? DRW_PremulCopyToned(d, Vt, a) : DRW_PremulCopy(d, S, a); break;
                }
                ASSERT_EQ(got[k], want[k]) << "mode " << mode << " a " << a << " s " << (int)S << " d " << d
                                           << " level " << l << " toned " << isToned << " channel " << k;
              }
            }
          }
}

// A colour above its alpha (an unmultiplied picture) saturates.
TEST(BlendRules, PremultipliedSumsSaturate) {
  InitTables();
  // By the rule worked out below this is 255 + floor(245 * 255 / 256) = 499, which must stop at
  // 255 and not wrap in the byte.
  EXPECT_EQ(DRW_PremulCopy(255, 255, 10), 255);
  EXPECT_EQ(DRW_PremulMono(255, 250, 10), 255);
  EXPECT_EQ(DRW_PremulAlpha(255, 255, 10, 255), 255);
  EXPECT_EQ(DRW_PremulScatter(255, 255, 10, 1), 255);
  // A premultiplied pixel: 128 of alpha 128 over 200 gives 128 + floor(127 * 200 / 256).
  EXPECT_EQ(DRW_PremulCopy(200, 128, 128), 227);
}

TEST(BlendRules, LevelLimits) {
  EXPECT_EQ(DRW_LevelAlpha(-3), 0);
  EXPECT_EQ(DRW_LevelAlpha(300), 256);
  // The spread level ends at 255, one below the alpha level's 256, which keeps it within the
  // scatter levels compared above.
  EXPECT_EQ(DRW_LevelSpread(256), 255);
  EXPECT_EQ(DRW_LevelSpread(65535), 255);
  EXPECT_EQ(DRW_ToneLevel(300), 255);
  EXPECT_EQ(DRW_ToneLevel(-1), 0);
  EXPECT_TRUE(DRW_ToneIsSolid(0, 255, 0));
  EXPECT_FALSE(DRW_ToneIsSolid(0, 254, 0));
}

}  // namespace
