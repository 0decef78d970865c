// The glyph index over the Shift-JIS ranges, font files by size mask and
// face, and the character and string drawing with its failures.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "platform/fake/fake_control.h"
#include "tests/support/msg_fixture.h"

namespace {

struct IndexCase {
  uint32_t code;
  int half;
  int glyph;
};

// First and last code of every range (one pair per row for the kanji rows
// that repeat), the blanks, half-width codes and codes without a glyph.
const IndexCase kIndex[] = {
    {0x8140, 0, MSG_FULL_GLYPHS},  // full-width blank
    {0x8141, 0, 0},    {0x81AC, 0, 107},  {0x81AD, 0, -1},   {0x81B7, 0, -1},   {0x81B8, 0, 108},
    {0x81BF, 0, 115},  {0x81C8, 0, 116},  {0x81CE, 0, 122},  {0x81DA, 0, 123},  {0x81FC, 0, 157},
    {0x8240, 0, -1},   {0x824F, 0, 158},  {0x8258, 0, 167},  {0x8260, 0, 168},  {0x8279, 0, 193},
    {0x8281, 0, 194},  {0x829A, 0, 219},  {0x829F, 0, 220},  {0x82F1, 0, 302},  {0x82F2, 0, -1},
    {0x8340, 0, 303},  {0x8396, 0, 389},  {0x839F, 0, 390},  {0x83B6, 0, 413},  {0x83BF, 0, 414},
    {0x83D6, 0, 437},  {0x8440, 0, 438},  {0x8460, 0, 470},  {0x8470, 0, 471},  {0x8491, 0, 504},
    {0x849F, 0, 505},  {0x84BE, 0, 536},  {0x8540, 0, -1},   {0x8740, 0, 537},  {0x8799, 0, 626},
    {0x889E, 0, -1},   {0x889F, 0, 627},  {0x88FC, 0, 720},  {0x8940, 0, 721},  {0x89FC, 0, 909},
    {0x897F, 0, 784},  // a trail byte that names no character keeps its slot
    {0x8A40, 0, 910},  {0x8AFC, 0, 1098}, {0x8B40, 0, 1099}, {0x8A3F, 0, -1},   {0x8AFD, 0, -1},
    {0x9740, 0, 3367}, {0x97FC, 0, 3555}, {0x9840, 0, 3556}, {0x9872, 0, 3606}, {0x9873, 0, -1},
    {0x989F, 0, 3607}, {0x98FC, 0, 3700}, {0x9940, 0, 3701}, {0x99FC, 0, 3889}, {0x9A40, 0, 3890},
    {0x9F40, 0, 4835}, {0x9FFC, 0, 5023}, {0xA040, 0, -1},   {0xE040, 0, 5024}, {0xE0FC, 0, 5212},
    {0xE140, 0, 5213}, {0xE940, 0, 6725}, {0xE9FC, 0, 6913}, {0xEA40, 0, 6914}, {0xEAA4, 0, 7014},
    {0xEAA5, 0, -1},   {0xED40, 0, -1},   {0xF040, 0, 7015}, {0xF047, 0, 7022}, {0xF048, 0, -1},
    {0x0041, 0, -1},   {0xFCFC, 0, -1},
    {0x20, 1, MSG_HALF_GLYPHS},  // half-width blank
    {0x21, 1, 0},      {0x41, 1, 32},     {0x7E, 1, 93},     {0x7F, 1, -1},     {0xA0, 1, -1},
    {0xA1, 1, 94},     {0xDF, 1, 156},    {0xE0, 1, -1},     {0x1F, 1, -1},     {0x0A, 1, -1},
};

TEST(GlyphIndex, BoundariesOfEveryRange) {
  for (const IndexCase& c : kIndex)
    EXPECT_EQ(c.glyph, MSG_GlyphIndex(c.code, c.half)) << std::hex << "code " << c.code << " half " << c.half;
}

TEST(GlyphIndex, RangesCoverEveryFullWidthSlotExactlyOnce) {
  std::vector<int> seen(MSG_FULL_GLYPHS, 0);
  for (uint32_t code = 0x8100; code <= 0xFCFF; ++code) {
    int g = MSG_GlyphIndex(code, 0);
    if (g >= 0 && g < MSG_FULL_GLYPHS) ++seen[g];
  }
  for (int g = 0; g < MSG_FULL_GLYPHS; ++g) ASSERT_EQ(1, seen[g]) << "glyph " << g;
}

TEST(FontFiles, SizesOfTheSevenFontFiles) {
  const struct { int size; uint32_t bytes; } kSizes[] = {
      {8, 7023 * 32 + 157 * 16},      {12, 7023 * 72 + 157 * 36},   {16, 7023 * 128 + 157 * 64},
      {20, 7023 * 200 + 157 * 100},   {24, 7023 * 288 + 157 * 144}, {32, 7023 * 512 + 157 * 256},
      {40, 7023 * 800 + 157 * 400},
  };
  for (auto& s : kSizes) EXPECT_EQ(s.bytes, MSG_FontFileSize(s.size)) << s.size;
}

// A temporary font folder with files for the given sizes and faces; each
// file's first byte holds the face so that reloads can be told apart.
class FontFolder : public ::testing::Test {
 protected:
  std::string dir_;
  char old_[4096];
  void SetUp() override {
    ASSERT_NE(nullptr, getcwd(old_, sizeof old_));
    char tmpl[] = "/tmp/msgfontXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    ASSERT_EQ(0, chdir(dir_.c_str()));
    mkdir("fnt", 0755);
  }
  void TearDown() override {
    MSG_FreeAllFonts();
    if (chdir(old_) != 0) perror("chdir");
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (system(cmd.c_str()) != 0) perror("rm");
  }
  void Write(int size, int face, uint32_t bytes = 0) {
    char name[64];
    snprintf(name, sizeof name, "fnt/font%02d.fd%d", size, face);
    std::string f = MsgTest_MakeFont(size, MsgTest_Solid, bytes);
    f[0] = (char)face;
    FILE* fp = fopen(name, "wb");
    ASSERT_NE(nullptr, fp);
    fwrite(f.data(), 1, f.size(), fp);
    fclose(fp);
  }
  static int Loaded() {
    int mask = 0;
    for (int i = 0; i < MSG_FONT_SIZES; ++i)
      if (g_FontGlyphs[i]) mask |= 1 << i;
    return mask;
  }
};

TEST_F(FontFolder, InitLoadsTheMaskedSizesInTheFaceAndReloadSwitchesTheFace) {
  for (int s : {8, 12, 20, 24}) {
    Write(s, 0);
    Write(s, 2);
  }
  MSG_SetFontFolder("fnt");
  MSG_InitFonts(25, 0);
  EXPECT_EQ(25, Loaded());
  EXPECT_EQ(MSG_FontFileSize(20), g_FontBytes[3]);
  EXPECT_EQ(0, g_FontGlyphs[3][0]);
  MSG_ReloadFonts(2);
  EXPECT_EQ(25, Loaded());
  EXPECT_EQ(2, g_FontGlyphs[3][0]);
  EXPECT_EQ(2, g_FontGlyphs[0][0]);
  MSG_LoadFonts(2, 0);  // adds 12
  EXPECT_EQ(27, Loaded());
  MSG_InitFonts(16, 0);  // frees everything first
  EXPECT_EQ(16, Loaded());
  MSG_FreeFonts(16);
  EXPECT_EQ(0, Loaded());
  EXPECT_EQ(0u, g_FontBytes[4]);
  EXPECT_TRUE(FakeBoxes().empty());
}

TEST_F(FontFolder, MissingFileShowsTheFileBoxAndLeavesTheSizeUnloaded) {
  Write(8, 0);
  MSG_SetFontFolder("fnt");
  MSG_InitFonts(1 | 8, 0);
  EXPECT_EQ(1, Loaded());
  ASSERT_EQ(1u, FakeBoxes().size());
  EXPECT_NE(std::string::npos, FakeBoxes()[0].text.find("font20.fd0")) << FakeBoxes()[0].text;
}

TEST_F(FontFolder, ShortFileIsKeptAndLogged) {
  Write(8, 0, 1000);
  MSG_SetFontFolder("fnt");
  MSG_InitFonts(1, 0);
  EXPECT_EQ(1, Loaded());
  EXPECT_EQ(1000u, g_FontBytes[0]);
  bool logged = false;
  for (auto& l : FakeLogLines()) logged |= l.find("font08.fd0") != std::string::npos;
  EXPECT_TRUE(logged);
}

// ---- drawing strings ---------------------------------------------------------

// A 24-bit black target and solid fonts of sizes 8 and 20: every glyph
// drawn in white paints its whole cell.
class StringDraw : public ::testing::Test {
 protected:
  std::vector<uint8_t> px_ = std::vector<uint8_t>(200 * 60 * 3, 0);
  ImageF img_{px_.data(), 200, 60};
  void SetUp() override {
    DRW_InitTables();
    MsgTest_InstallFont(8, MsgTest_MakeFont(8, MsgTest_Solid));
    MsgTest_InstallFont(20, MsgTest_MakeFont(20, MsgTest_Solid));
  }
  void TearDown() override { MSG_FreeAllFonts(); }
  int At(int x, int y) { return px_[((size_t)y * 200 + x) * 3]; }
  // Lit columns of row y, as a string of '#' and '.'.
  std::string Row(int y, int w = 80) {
    std::string s;
    for (int x = 0; x < w; ++x) s += At(x, y) ? '#' : '.';
    return s;
  }
  void Draw(const char* text, int size, int gap = 0, int lineGap = 0) {
    MSG_DrawString(&img_, 24, 0, 0, gap, lineGap, text, size, nullptr, 255, 255, 255, 256, 0);
  }
  static int Count(const char* needle) {
    int n = 0;
    for (auto& l : FakeLogLines()) n += l.find(needle) != std::string::npos;
    return n;
  }
};

TEST_F(StringDraw, AdvancesByFullAndHalfWidthWithGapsAndBreaksLines) {
  // "A", a blank (skipped, no advance), "あ", line break, "B".
  Draw("A \x82\xA0\nB", 8, 2, 3);
  EXPECT_EQ("####..########" + std::string(66, '.'), Row(0));
  EXPECT_EQ("####" + std::string(76, '.'), Row(11));  // "B" at y = 8 + 3
  EXPECT_EQ(std::string(80, '.'), Row(9));
}

TEST_F(StringDraw, FailuresLogAndMoveOneByteWithoutAdvancing) {
  struct Case {
    const char* name;
    const char* text;
    int size;
    const char* log;
    std::string row0;
  } kCases[] = {
      // 8540 has no glyph: the lead byte fails, then '@' is drawn at x 0.
      {"code without a glyph", "\x85\x40", 8, "描画できない文字が含まれています。", "####" + std::string(76, '.')},
      {"invalid size", "\x82\xA0", 10, "フォントサイズの指定が間違っています[10]", std::string(80, '.')},
      {"size not loaded", "\x82\xA0" "A", 12, "そのサイズのフォントは読みこまれていません[12]", std::string(80, '.')},
      {"double of a size not loaded", "A", 48, "そのサイズのフォントは読みこまれていません[48]", std::string(80, '.')},
  };
  for (auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::fill(px_.begin(), px_.end(), 0);
    int before = Count(c.log);
    Draw(c.text, c.size);
    EXPECT_GT(Count(c.log), before);
    EXPECT_EQ(c.row0, Row(0));
  }
}

TEST_F(StringDraw, LeadBytesOutsideTheStringSetAreSkippedByte) {
  // 0xEB and 0x80 begin two-byte characters in the layout but not here:
  // skipped without a log, and the byte after them is a character of its own.
  int before = (int)FakeLogLines().size();
  Draw("\xEB" "A" "\x80" "B", 8);
  EXPECT_EQ("########" + std::string(72, '.'), Row(0));
  EXPECT_EQ(before, (int)FakeLogLines().size());
  // A lead byte just before the end: no glyph, nothing read past the end.
  std::fill(px_.begin(), px_.end(), 0);
  Draw("A\x82", 8);
  EXPECT_EQ("####" + std::string(76, '.'), Row(0));
}

TEST_F(StringDraw, BlanksDrawNothingAndTheFullWidthBlankAdvances) {
  EXPECT_EQ(1, MSG_DrawChar(&img_, 24, 0, 0, 0x8140, 8, nullptr, 255, 255, 255, 256, 2, 0));
  Draw("\x81\x40" "A", 8);
  EXPECT_EQ("........####" + std::string(68, '.'), Row(0));
}

TEST_F(StringDraw, NullTargetDrawsNothingAndLogsNothing) {
  int before = (int)FakeLogLines().size();
  MSG_DrawString(nullptr, 24, 0, 0, 0, 0, "\x85\x40", 10, nullptr, 255, 255, 255, 256, 0);
  EXPECT_EQ(before, (int)FakeLogLines().size());
}

TEST_F(StringDraw, DoubleSizesDrawThePixelDoubledGlyphOfTheHalfSize) {
  // 24-pixel font whose glyphs have one lit pixel at (1, 0).
  MsgTest_InstallFont(24, MsgTest_MakeFont(24, [](int, int, int gx, int gy) { return gx == 1 && gy == 0 ? 15 : 0; }));
  Draw("\x82\xA0" "A", 48);
  EXPECT_EQ("..##" + std::string(44, '.') + "..##" + std::string(28, '.'), Row(0));
  EXPECT_EQ(Row(0), Row(1));
  EXPECT_EQ(std::string(80, '.'), Row(2));
}

}  // namespace
