// The 8-bit palette mode: the system's fixed colours, "236.act" whole,
// short and missing, the clipped entry range, the refusal box, the nearest
// colour (first minimum wins), the cube and the four tables, select and
// realise, and freeing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "game/render/render.h"
#include "game/shell/img_palette.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_display.h"
#include "sys_harness.h"

namespace {

// Writes the bytes to grp/236.act relative to the current directory, so a test makes its
// SysTempDir first. The result of mkdir is not checked because an existing directory serves as
// well. A failed ASSERT here returns from this helper only, not from the test that called it.
void WriteAct(const std::vector<uint8_t>& bytes) {
  mkdir("grp", 0755);
  FILE* f = fopen("grp/236.act", "wb");
  ASSERT_NE(f, nullptr);
  // An empty vector leaves a file of length 0; its data() may be null, so fwrite is not called.
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// 256 distinct colours: entry i is (i, 255 - i, i * 37 mod 256).
std::vector<uint8_t> RampAct() {
  std::vector<uint8_t> act(768);
  for (int i = 0; i < 256; ++i) {
    act[3 * i] = (uint8_t)i;
    act[3 * i + 1] = (uint8_t)(255 - i);
    // The cast keeps the low byte: i = 7 gives 259, stored as 3, so entry 7 is (7, 248, 3).
    act[3 * i + 2] = (uint8_t)(i * 37);
  }
  return act;
}

// Packs blue into the low byte and red into bits 16 to 23, the top byte staying 0: (0x12, 0x34,
// 0x56) gives 0x123456. Nothing is masked, so each channel must already lie in 0..255.
uint32_t Bgrx(int r, int g, int b) { return (uint32_t)b | ((uint32_t)g << 8) | ((uint32_t)r << 16); }

// Nearest index by brute force, first minimum winning.
int RefNearest(const uint32_t* pal, int r, int g, int b) {
  // The start value exceeds the largest possible distance, 3 * 255 * 255 = 195075, so entry 0
  // always replaces it.
  int best = 0, bestD = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    int dr = (int)(pal[i] >> 16 & 255) - r, dg = (int)(pal[i] >> 8 & 255) - g, db = (int)(pal[i] & 255) - b;
    int d = dr * dr + dg * dg + db * db;
    // Strictly less: on a tie the lower index stays.
    if (d < bestD) bestD = d, best = i;
  }
  return best;
}

TEST(Palette, CreateKeepsTheSystemColoursAtBothEndsAndBlackBetween) {
  ASSERT_NE(IMG_CreatePalette(), nullptr);
  PltPaletteEntry sys[256];
  ASSERT_EQ(PLT_GetSystemPaletteEntries(0, 256, sys), 256);
  PltPaletteEntry in[256];
  ASSERT_EQ(PLT_GetPaletteEntries(g_Palette, 0, 256, in), 256);
  for (int i = 0; i < 256; ++i) {
    // Ten entries at each end, 0..9 and 246..255, come from the system palette; the 236 between
    // must be black.
    bool fixed = i < 10 || i >= 246;
    EXPECT_EQ(in[i].red, fixed ? sys[i].red : 0) << i;
    EXPECT_EQ(in[i].green, fixed ? sys[i].green : 0) << i;
    EXPECT_EQ(in[i].blue, fixed ? sys[i].blue : 0) << i;
    EXPECT_EQ(in[i].flags, 0) << i;
  }
  EXPECT_EQ(sys[255].red + sys[255].green + sys[255].blue, 765) << "entry 255 is white";
  IMG_FreePalette();
  EXPECT_EQ(g_Palette, nullptr);
  EXPECT_EQ(g_PaletteBGRX, nullptr);
  EXPECT_EQ(g_PaletteEntries, nullptr);
}

TEST(Palette, TheFileGivesAll256EntriesInBothOrders) {
  SysTempDir dir;
  WriteAct(RampAct());
  IMG_CreatePalette();
  // With a null source the colours come from the file. They replace the system colours at both
  // ends too, which is why the loop checks from 0 to 255.
  EXPECT_EQ(IMG_SetPaletteEntries(nullptr, 0, 256), 1);
  PltPaletteEntry in[256];
  ASSERT_EQ(PLT_GetPaletteEntries(g_Palette, 0, 256, in), 256);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(g_PaletteBGRX[i], Bgrx(i, 255 - i, (uint8_t)(i * 37))) << i;
    EXPECT_EQ(in[i].red, i);
    EXPECT_EQ(in[i].green, 255 - i);
    EXPECT_EQ(in[i].blue, (uint8_t)(i * 37));
  }
  EXPECT_TRUE(FakeBoxes().empty());
  IMG_FreePalette();
}

TEST(Palette, AShortFileGivesTheBytesItHasAndBlackForTheRest) {
  SysTempDir dir;
  std::vector<uint8_t> act = RampAct();
  act.resize(100);  // 33 whole entries and the red of entry 33
  WriteAct(act);
  IMG_CreatePalette();
  IMG_SetPaletteEntries(nullptr, 0, 256);
  // Bytes 96 to 98 are the last whole entry: green is 255 - 32 = 223.
  EXPECT_EQ(g_PaletteBGRX[32], Bgrx(32, 223, (uint8_t)(32 * 37)));
  // Byte 99, the last one, is the red of entry 33; its missing green and blue count as 0.
  EXPECT_EQ(g_PaletteBGRX[33], Bgrx(33, 0, 0));
  for (int i = 34; i < 256; ++i) EXPECT_EQ(g_PaletteBGRX[i], 0u) << i;
  IMG_FreePalette();
}

TEST(Palette, AMissingFileShowsTheFileMessageAndLeavesBlack) {
  SysTempDir dir;
  IMG_CreatePalette();
  IMG_SetPaletteEntries(nullptr, 0, 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(g_PaletteBGRX[i], 0u) << i;
  ASSERT_FALSE(FakeBoxes().empty());
  EXPECT_NE(FakeBoxes().front().text.find("236.act"), std::string::npos) << FakeBoxes().front().text;
  IMG_FreePalette();
}

TEST(Palette, EntriesFrom250WithTenSetOnlySix) {
  IMG_CreatePalette();
  uint32_t src[10];
  for (int i = 0; i < 10; ++i) src[i] = Bgrx(10 + i, 20 + i, 30 + i);
  // Copied before the call, so the entries below 250 can be compared with what they held.
  std::vector<uint32_t> before(g_PaletteBGRX, g_PaletteBGRX + 256);
  // 250 + 10 would end at 260; only 250..255 exist, so src[0] to src[5] are used and the call
  // still returns 1.
  EXPECT_EQ(IMG_SetPaletteEntries(src, 250, 10), 1);
  for (int i = 0; i < 250; ++i) EXPECT_EQ(g_PaletteBGRX[i], before[i]) << i;
  PltPaletteEntry in[6];
  ASSERT_EQ(PLT_GetPaletteEntries(g_Palette, 250, 6, in), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g_PaletteBGRX[250 + i], src[i]);
    EXPECT_EQ(g_PaletteEntries[250 + i].red, 10 + i);
    EXPECT_EQ(in[i].red, 10 + i);
    EXPECT_EQ(in[i].green, 20 + i);
    EXPECT_EQ(in[i].blue, 30 + i);
  }
  EXPECT_TRUE(FakeBoxes().empty());
  IMG_FreePalette();
}

TEST(Palette, ARefusedSetShowsItsBoxAndTheGameGoesOn) {
  IMG_CreatePalette();
  // Switched on only once the palette exists, so it is the setting of entries that gets refused,
  // not the creation.
  FakeRefusePaletteEntries(true);
  uint32_t src[1] = {0x123456};
  EXPECT_EQ(IMG_SetPaletteEntries(src, 0, 1), 1);
  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes()[0].text, "パレット設定に失敗しました");
  FakeRefusePaletteEntries(false);
  IMG_FreePalette();
}

TEST(Palette, NearestColourFirstMinimumWins) {
  IMG_CreatePalette();
  // The search reads this array directly, so plain writes to it are enough to set up the case.
  for (int i = 0; i < 256; ++i) g_PaletteBGRX[i] = Bgrx(255, 255, 255);
  g_PaletteBGRX[7] = Bgrx(100, 0, 0);
  g_PaletteBGRX[3] = Bgrx(100, 0, 0);
  g_PaletteBGRX[9] = Bgrx(90, 0, 0);
  EXPECT_EQ(IMG_NearestPaletteIndex(100, 0, 0), 3);
  // 95 is 5 away from both 100 and 90, a squared distance of 25 for all three entries.
  EXPECT_EQ(IMG_NearestPaletteIndex(95, 0, 0), 3) << "equal distance to 3, 7 and 9: the first wins";
  EXPECT_EQ(IMG_NearestPaletteIndex(91, 0, 0), 9);
  EXPECT_EQ(IMG_NearestPaletteIndex(255, 255, 255), 0);
  IMG_FreePalette();
}

// A palette of distinct colours with pure black only at 5 and 9.
void FillTablePalette() {
  // The fixed seed gives the same palette on every run. The array must exist already, and the
  // tables must be built after this fill because they are derived from it.
  std::mt19937 rng(11);
  for (int i = 0; i < 256; ++i) {
    uint32_t c;
    do c = rng() & 0xFFFFFF; while (c == 0);
    g_PaletteBGRX[i] = c;
  }
  // Two equal blacks make cell 0 of the cube a tie, which index 5 must win over 9.
  g_PaletteBGRX[5] = 0;
  g_PaletteBGRX[9] = 0;
}

TEST(PaletteTables, CubeMapsEachCellToItsNearestIndexAndBlackToFive) {
  IMG_CreatePalette();
  FillTablePalette();
  ASSERT_EQ(IMG_BuildPaletteTables(), 1);
  EXPECT_EQ(g_PalCube[0], 5);
  // Samples 11 reds and 7 greens with all 32 blues, 2464 cells. A cell stands for the low edge of
  // its range, 8 times each 5-bit value, so the brightest is 248 and not 255.
  for (int r = 0; r < 32; r += 3)
    for (int g = 0; g < 32; g += 5)
      for (int b = 0; b < 32; ++b)
        ASSERT_EQ(g_PalCube[r * 1024 + g * 32 + b], RefNearest(g_PaletteBGRX, 8 * r, 8 * g, 8 * b))
            << r << "," << g << "," << b;
  IMG_FreePaletteTables();
  EXPECT_EQ(g_PalCube, nullptr);
  EXPECT_EQ(g_PalBlendTable, nullptr);
  IMG_FreePalette();
}

TEST(PaletteTables, MixAddSubtractAndToneFollowTheirRules) {
  IMG_CreatePalette();
  FillTablePalette();
  ASSERT_EQ(IMG_BuildPaletteTables(), 1);
  const uint32_t* P = g_PaletteBGRX;
  auto ch = [&](int i, int s) { return (int)(P[i] >> s & 255); };  // s: 16 red, 8 green, 0 blue
  // Expected values come from the brute-force search, not from g_PalCube, so a wrong cube cannot
  // confirm itself.
  auto cube = [&](int r5, int g5, int b5) { return RefNearest(P, 8 * r5, 8 * g5, 8 * b5); };
  std::mt19937 rng(3);
  for (int k = 0; k < 400; ++k) {
    int a = (int)(rng() % 32), row = (int)(rng() % 256), col = (int)(rng() % 256);
    // The first 20 rounds alternate between the end levels 0 and 31, which random draws could
    // miss.
    if (k < 20) a = k % 2 ? 31 : 0;
    int n = 32 - a;
    // The weights add up to 32, so shifting by 8 divides by 32 and then drops 3 bits to reach a
    // cube coordinate. With a = 8, row 200 and column 100: (1600 + 2400) >> 8 = 15, the same as
    // 125 >> 3.
    int mix = cube((a * ch(row, 16) + n * ch(col, 16)) >> 8, (a * ch(row, 8) + n * ch(col, 8)) >> 8,
                   (a * ch(row, 0) + n * ch(col, 0)) >> 8);
    ASSERT_EQ(g_PalBlendTable[a * 65536 + row * 256 + col], mix) << a << " " << row << " " << col;
    // The sum is clamped before the shift: 200 + 100 becomes 255, then 31. Unclamped, 300 >> 3 =
    // 37 would lie outside the cube.
    auto add = [&](int s) { return std::min(ch(row, s) + ch(col, s), 255) >> 3; };
    auto sub = [&](int s) { return std::max(ch(row, s) - ch(col, s), 0) >> 3; };
    ASSERT_EQ(g_PalAddTable[row * 256 + col], cube(add(16), add(8), add(0)));
    ASSERT_EQ(g_PalSubTable[row * 256 + col], cube(sub(16), sub(8), sub(0)));
    // The row is the colour being toned and the column's red, green and blue are the tone, so
    // swapping row and column is not the same lookup.
    uint32_t toned = DRW_ToneColor_T(P[row], ch(col, 16), ch(col, 8), ch(col, 0));
    ASSERT_EQ(g_PalToneTable[row * 256 + col],
              cube((int)(toned >> 16 & 255) >> 3, (int)(toned >> 8 & 255) >> 3, (int)(toned & 255) >> 3));
  }
  // Level 0 is the column colour alone.
  for (int col = 0; col < 256; ++col)
    EXPECT_EQ(g_PalBlendTable[0 * 65536 + 77 * 256 + col],
              g_PalCube[(ch(col, 16) >> 3) * 1024 + (ch(col, 8) >> 3) * 32 + (ch(col, 0) >> 3)]);
  IMG_FreePaletteTables();
  IMG_FreePalette();
}

TEST(Palette, SelectAndRealiseOnlyWithAPalette) {
  SysTempDir dir;
  SysMakeWindow();
  EXPECT_EQ(IMG_SelectPalette(g_MainWindow), 0);
  EXPECT_EQ(IMG_RealizePalette(g_MainWindow), 0);
  IMG_CreatePalette();
  // The return value tells whether a palette was selected before, not whether this call worked;
  // the same call repeated therefore gives 1.
  EXPECT_EQ(IMG_SelectPalette(g_MainWindow), 0) << "no palette was selected before";
  EXPECT_EQ(IMG_SelectPalette(g_MainWindow), 1);
  EXPECT_EQ(IMG_RealizePalette(g_MainWindow), 1);
  EXPECT_EQ(PLT_SelectedPalette(g_MainWindow), g_Palette);
  IMG_FreePalette();
  // Freeing also takes the palette out of the window, so no selection to a freed palette remains.
  EXPECT_EQ(PLT_SelectedPalette(g_MainWindow), nullptr);
}

}  // namespace
