// The renderer's lookup tables against the reference model, the spot
// values they are known by, and the shared generator's sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/render/render.h"
#include "game/shell/sys_rand.h"
#include "tests/support/ref_model.h"

namespace {

class Tables : public ::testing::Test {
 protected:
  // Runs before each TEST_F body, so the tables are built again for each of those tests. The
  // generator state is not reset here: tests that compare draws rely on it still being at its
  // start value when the process reaches them.
  void SetUp() override {
    DRW_SetHighColor555();
    DRW_InitTables();
  }
};

// Needs a process in which nothing has built the tables or drawn a number yet. The chosen entries
// are all non-zero once built (200, 255 and white), so a zero really shows that no initialisation
// has run.
TEST(TablesBeforeInit, AreZeroAndTheGeneratorIsUntouched) {
  EXPECT_EQ(g_ToneTable[128][200], 0);
  EXPECT_EQ(g_AlphaMulTable[256][255], 0);
  EXPECT_EQ(g_HighToTrueTable[0x7FFF], 0u);
  EXPECT_EQ(g_RandState, 1u);
}

TEST_F(Tables, SpotValues) {
  for (int v = 0; v < 256; v++) {
    // Level 128 is the neutral tone and level 0 is black, whatever the input value.
    EXPECT_EQ(g_ToneTable[128][v], v);
    EXPECT_EQ(g_ToneTable[0][v], 0);
  }
  // Level 255 lies 127 steps above neutral, and 255 * 127 / 128 cuts to 253, so through the table
  // black stops just short of white.
  EXPECT_EQ(g_ToneTable[255][0], 253);
  EXPECT_EQ(g_ToneTable[255][255], 255);
  // Weights run from 0 to 256, not 255: 256 * 255 >> 8 keeps 255, while 255 * 255 >> 8 already
  // loses one and gives 254.
  EXPECT_EQ(g_AlphaMulTable[256][255], 255);
  EXPECT_EQ(g_AlphaMulTable[255][255], 254);
  for (int v = 0; v <= 256; v++) EXPECT_EQ(g_AlphaMulTable[0][v], 0);
  EXPECT_EQ(g_UnpremulTable[0][0], 0);
  // Colour under a zero alpha saturates at 255, so there is no division by zero. An ordinary entry
  // is cut, not rounded: 64 * 255 / 128 = 127.5 gives 127.
  EXPECT_EQ(g_UnpremulTable[0][1], 255);
  EXPECT_EQ(g_UnpremulTable[255][255], 255);
  EXPECT_EQ(g_UnpremulTable[128][64], 127);
  // This table is indexed from its middle, so negative subscripts are valid down to -255. Index
  // 256 yields 0, not a clamped 255.
  EXPECT_EQ(g_ClampLowTable[-5], 0);
  EXPECT_EQ(g_ClampLowTable[200], 200);
  EXPECT_EQ(g_ClampLowTable[256], 0);
  EXPECT_EQ(g_ClampLowTable[-255], 0);
  for (int d = 0; d < 256; d++) EXPECT_EQ(g_DodgeTable[d][0], d);
  EXPECT_EQ(g_DodgeTable[100][255], 255);
  EXPECT_EQ(g_DodgeTable[1][128], 2);
  EXPECT_EQ(g_HighToTrueTable[0x7FFF], 0x00FFFFFFu);
  // 0x0421 holds 1 in each five-bit field, and each becomes 8. A full field of 31 becomes 255, not
  // the 248 a bare shift by three would leave.
  EXPECT_EQ(g_HighToTrueTable[0x0421], 0x00080808u);
  // Words with bit 15 set map to 0, even when all their colour bits are set.
  EXPECT_EQ(g_HighToTrueTable[0x8000], 0u);
  EXPECT_EQ(g_HighToTrueTable[0xFFFF], 0u);
  for (int c = 0; c < 256; c++) EXPECT_EQ(g_ScatterTable[0][c], 0);
  EXPECT_EQ(g_SineTable[1], 100);
  EXPECT_EQ(g_SineTable[64], 4096);
  // Entries are cut towards zero: 4096 * sin(2 * pi / 256) is about 100.5, so the positive side
  // gives 100 and its mirror -100, where rounding down would give -101.
  EXPECT_EQ(g_SineTable[129], -100);
  EXPECT_EQ(g_ToneTableHG[200][40], 0);
}

TEST_F(Tables, EveryEntryMatchesItsFormula) {
  for (int l = 0; l < 256; l++)
    for (int v = 0; v < 256; v++) {
      ASSERT_EQ(g_ToneTable[l][v], ref::ToneEntry(l, v)) << l << "," << v;
      // The shifted copies hold the same tone already moved to its byte, so the three tables can
      // be combined with a plain OR.
      ASSERT_EQ(g_ToneTableShl8[l][v], ref::ToneEntry(l, v) << 8);
      ASSERT_EQ(g_ToneTableShl16[l][v], (uint32_t)ref::ToneEntry(l, v) << 16);
      ASSERT_EQ(g_DodgeTable[l][v], ref::DodgeEntry(l, v));
    }
  for (int a = 0; a <= 256; a++)
    for (int v = 0; v <= 256; v++) {
      ASSERT_EQ(g_AlphaMulTable[a][v], ref::AlphaMulEntry(a, v));
      ASSERT_EQ(g_UnpremulTable[a][v], ref::UnpremulEntry(a, v));
    }
  for (int k = 0; k < 512; k++) ASSERT_EQ(g_SatAddTable[k], ref::SatAddEntry(k));
  // The two clamp tables are addressed differently: this one takes the signed value itself, the
  // next one needs 256 added first, so -256 lands on entry 0.
  for (int k = -255; k <= 256; k++) ASSERT_EQ(g_ClampLowTable[k], ref::ClampLowEntry(k)) << k;
  for (int k = -256; k < 512; k++) ASSERT_EQ(g_ClampTable[k + 256], ref::ClampEntry(k)) << k;
  for (int w = 0; w < 65536; w++) ASSERT_EQ(g_HighToTrueTable[w], ref::HighToTrue((uint16_t)w)) << w;
  for (int i = 0; i < 256; i++) {
    // One channel is packed at a time with the others at zero, which shows that no table leaks
    // bits into a neighbouring field.
    ASSERT_EQ(g_PackR16[i], ref::Pack555(i, 0, 0));
    ASSERT_EQ(g_PackG16[i], ref::Pack555(0, i, 0));
    ASSERT_EQ(g_PackB16[i], ref::Pack555(0, 0, i));
  }
  for (int l = 0; l < 256; l++)
    for (int c = 0; c < 32; c++) {
      ASSERT_EQ(g_ToneTableHR[l][c], ref::Tone5(l, c) << 10);
      ASSERT_EQ(g_ToneTableHG[l][c], ref::Tone5(l, c) << 5);
      ASSERT_EQ(g_ToneTableHB[l][c], ref::Tone5(l, c));
    }
  for (int i = 0; i < 256; i++) ASSERT_EQ(g_SineTable[i], (int)std::trunc(4096 * std::sin(2 * M_PI * i / 256)));
}

TEST_F(Tables, RandomTablesTakeTheGeneratorsFirstDraws) {
  ref::RandomTables r = ref::BuildRandomTables();
  // The reference masks are one flat array in level, row, column order, so the index steps by 64 *
  // 64 per level.
  for (int i = 0; i < 64; i++)
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) ASSERT_EQ(g_DissolveMasks[i][y][x], r.masks[(i * 64 + y) * 64 + x]);
  for (int l = 0; l < 256; l++)
    for (int c = 0; c < 256; c++) ASSERT_EQ(g_ScatterTable[l][c], r.scatter[l * 256 + c]);
  for (int c = 0; c < 256; c++) {
    // At full strength the offsets span 1280 values, -640 to 639, so the negative side reaches one
    // further.
    EXPECT_GE(g_ScatterTable[255][c], -640);
    EXPECT_LE(g_ScatterTable[255][c], 639);
  }
  // Level 0 of the masks is empty.
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) ASSERT_EQ(g_DissolveMasks[0][y][x], 0);
  // 262144 + 256 draws were taken, and the shared state shows it.
  EXPECT_EQ(g_RandState, r.stateAfter);
  // A second count of the draws, made without the reference table builder: a single draw more or
  // less in the tables would leave another state. The last check then compares the next output as
  // well.
  ref::Lcg lcg;
  for (int i = 0; i < 262144 + 256; i++) lcg.Next();
  EXPECT_EQ(g_RandState, lcg.state);
  EXPECT_EQ(SYS_Rand(), lcg.Next());
}

TEST(SharedGenerator, FirstOutputsFromTheUnseededState) {
  ref::Lcg lcg;
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(lcg.Next(), e);
  // The model keeps its own state, so the five draws above did not move the shared one. The masks
  // built next depend on that.
  EXPECT_EQ(g_RandState, 1u);
  // The masks take the shared generator's draws from its first one on:
  // level 0 takes draws 1..4096 (and stays empty), level 1 the next 4096,
  // set where the draw's low six bits are 0.
  DRW_InitDissolveMasks();
  ref::Lcg again;
  for (int i = 0; i < 4096; i++) again.Next();
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) ASSERT_EQ(g_DissolveMasks[1][y][x], (again.Next() & 63) == 0 ? 1 : 0);
  // Two levels of 4096 draws are used up, so 253952 remain. The 256 scatter draws are absent
  // because only the masks were built here.
  for (int i = 0; i < 262144 - 8192; i++) again.Next();
  EXPECT_EQ(g_RandState, again.state);
}

// The shared state has to be 1 on entry; one earlier draw in the process would shift all five
// numbers.
TEST(SharedGenerator, TheSharedOneGivesTheSameFirstOutputs) {
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(SYS_Rand(), e);
}

TEST(SharedGenerator, TablesDrawBeforeEveryoneElse) {
  // Whatever draws after the tables continues the same sequence.
  DRW_SetHighColor555();
  DRW_InitTables();
  ref::Lcg lcg;
  for (int i = 0; i < 64 * 64 * 64 + 256; i++) lcg.Next();
  EXPECT_EQ(g_RandState, lcg.state);
  for (int i = 0; i < 5; i++) EXPECT_EQ(SYS_Rand(), lcg.Next());
}

TEST(DitherMasks, PatternKHasKBitsAndNibblesExpand) {
  for (int k = 0; k <= 16; k++) EXPECT_EQ(__builtin_popcount(g_DitherMasks[k]), k) << k;
  for (int n = 0; n < 16; n++) {
    uint8_t bytes[4];
    // The copy reads the word in memory order: the nibble's highest bit goes to the first byte, so
    // 8 gives 1,0,0,0 and 1 gives 0,0,0,1.
    memcpy(bytes, &g_NibbleBytes[n], 4);
    for (int k = 0; k < 4; k++) EXPECT_EQ(bytes[k], (n >> (3 - k)) & 1) << n << "," << k;
  }
}

TEST_F(Tables, ColourHelpers) {
  // Full level on all three channels gives pure white even from black, where the tone table alone
  // would give 253. Byte 3 comes out zero, at the neutral tone too.
  EXPECT_EQ(DRW_ToneColor_T(0x00000000, 255, 255, 255), 0x00FFFFFFu);
  EXPECT_EQ(DRW_ToneColor_T(0xFF808080, 128, 128, 128) >> 24, 0u);
  const uint32_t colours[] = {0x00000000, 0xFF123456, 0x80FFFFFF, 0x00FF0080, 0x7F01FE7F};
  const int levels[] = {0, 1, 64, 127, 128, 129, 200, 254, 255};
  for (uint32_t c : colours) {
    EXPECT_EQ(DRW_DesaturateColor_T(c, 0), c);
    // The weights 151, 28 and 77 add up to 256, so grey stays within 0..255. For 0x00FF0080 the
    // sum is 151 * 128 + 77 * 255 = 38963, and the shift gives 152.
    int grey = (151 * (int)(c & 0xFF) + 28 * (int)((c >> 8) & 0xFF) + 77 * (int)((c >> 16) & 0xFF)) >> 8;
    uint32_t g = DRW_DesaturateColor_T(c, 255);
    EXPECT_EQ(g, (c & 0xFF000000u) | (uint32_t)grey * 0x010101u);
    for (int amount : {1, 100, 254}) EXPECT_EQ(DRW_DesaturateColor_T(c, amount), ref::DesaturateColorT(c, amount));
    for (int r : levels)
      for (int b : levels) {
        // Red and blue run through the levels separately while green stays fixed, so swapped
        // channels would show.
        EXPECT_EQ(DRW_ToneColor_T(c, r, 77, b), ref::ToneColorT(c, r, 77, b));
        EXPECT_EQ(DRW_ToneColorT2H(c, r, 200, b), ref::ToneColorT2H(c, r, 200, b));
      }
  }
  for (int w = 0; w < 32768; w += 37)
    for (int r : levels) EXPECT_EQ(DRW_ToneColor_H((uint16_t)w, r, 255 - r, 128), ref::ToneColorH((uint16_t)w, r, 255 - r, 128));

  uint32_t pal[256], before[256];
  // Entry 1 is 0x01030507: the bytes differ from one another and byte 3 is filled, so a helper
  // that clears or swaps a byte is noticed.
  for (int i = 0; i < 256; i++) pal[i] = before[i] = 0x01000000u * i + 0x00030507u * i;
  DRW_TonePalette_T(pal, 128, 128, 128);  // neutral tone leaves the palette (byte 3 too)
  EXPECT_EQ(memcmp(pal, before, sizeof pal), 0);
  DRW_NegatePalette_T(pal);
  // All 32 bits are inverted, byte 3 included. Comparing with the first copy works because the
  // neutral tone changed nothing.
  for (int i = 0; i < 256; i++) EXPECT_EQ(pal[i], ~before[i]);
  uint16_t h[256], h2[256];
  DRW_PaletteT2H(h, before);
  DRW_PaletteT2H_Tone(h2, before, 128, 128, 128);
  for (int i = 0; i < 256; i++) {
    EXPECT_EQ(h[i], ref::Pack555((before[i] >> 16) & 255, (before[i] >> 8) & 255, before[i] & 255));
    EXPECT_EQ(h2[i], h[i]);
  }
  DRW_PaletteT2H_Tone(h2, before, 10, 128, 250);
  for (int i = 0; i < 256; i++) EXPECT_EQ(h2[i], ref::ToneColorT2H(before[i], 10, 128, 250));
}

TEST_F(Tables, ToneCache16IsBuiltOnceForAKey) {
  // A key of -1 matches no level, which marks the cache as unfilled; building the other tables
  // must not fill it.
  EXPECT_EQ(g_ToneCache16Key[0], -1);
  uint16_t* t = DRW_GetToneTable_H(128, 128, 128);
  // The caller gets the shared buffer itself, not a copy, so a later request with another key
  // changes what this pointer shows.
  EXPECT_EQ(t, g_ToneCache16);
  for (int w = 0; w < 32768; w++) ASSERT_EQ(t[w], w);
  for (int w = 32768; w < 65536; w++) ASSERT_EQ(t[w], 0);
  t = DRW_GetToneTable_H(0, 255, 64);
  for (int w = 0; w < 32768; w += 7) {
    int r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
    ASSERT_EQ(t[w], (ref::Tone5(0, r) << 10) | (ref::Tone5(255, g) << 5) | ref::Tone5(64, b));
  }
  // Same key again: the table is not rebuilt (a marker survives).
  g_ToneCache16[5] = 0x1234;
  DRW_GetToneTable_H(0, 255, 64);
  EXPECT_EQ(g_ToneCache16[5], 0x1234);
}

TEST(HighColorFormat, Is555) {
  HighColorFormat saved = g_HighColorFormat;
  // Clearing the format first proves that the call fills it in full. The comparison also requires
  // the format to have been 555 before this test began.
  memset(&g_HighColorFormat, 0, sizeof g_HighColorFormat);
  EXPECT_EQ(DRW_SetHighColor555(), 1);
  EXPECT_EQ(memcmp(&saved, &g_HighColorFormat, sizeof saved), 0);
  EXPECT_EQ(g_HighColorFormat.maskR, 0x7C00);
  // The masks split two packed pixels into alternating fields: A takes red and blue of the upper
  // pixel and green of the lower, B the rest. Together they cover 0x7FFF7FFF without overlap,
  // leaving gaps for carries.
  EXPECT_EQ(g_HighColorFormat.pairMaskA, 0x7C1F03E0u);
  EXPECT_EQ(g_HighColorFormat.pairMaskB, 0x03E07C1Fu);
  EXPECT_EQ(g_HighColorFormat.maskRB, 0x00007C1Fu);
}


// The two fixed tables the drawing rules write out, word for word, against
// the reference model's own copies.
TEST(FixedTables, DitherWordsAndSineTableAreTheRulesValues) {
  for (int k = 0; k <= 16; k++) EXPECT_EQ(g_DitherMasks[k], ref::DitherMask(k)) << k;
  // The model's copy is the table as written.
  EXPECT_EQ(ref::DitherMask(1), 0x1000);
  EXPECT_EQ(ref::DitherMask(8), 0x5A5A);
  EXPECT_EQ(ref::DitherMask(15), 0xFFFE);
  for (int i = 0; i < 256; i++) EXPECT_EQ(g_SineTable[i], ref::SineEntry(i)) << i;
  EXPECT_EQ(ref::SineEntry(1), 100);
  EXPECT_EQ(ref::SineEntry(64), 4096);
  EXPECT_EQ(ref::SineEntry(129), -100);
  // Three quarters of the circle, the negative peak.
  EXPECT_EQ(ref::SineEntry(192), -4096);
}

}  // namespace
