// Message layout as one table of cases over solid-block fonts: every tag,
// ruby, emphasis dots, line breaking with hanging punctuation, pages and
// key-wait marks, step counts and the speed remainder, the fade-in alphas;
// then the tag-error boxes, the widest line and the step count helpers.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/script/msg_layout.h"
#include "game/shell/sys_display.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_text.h"
#include "tests/support/msg_fixture.h"

namespace {

// The target size and the start of the pen. The 20 rows above the first line leave room for ruby
// and emphasis dots, and the 10 columns on the left for ruby wider than its base.
constexpr int kW = 320, kH = 200, kX0 = 10, kY0 = 20;

// A white glyph of coverage 15 on black at alpha a leaves this value.
constexpr int Lit(int a) { return a >= 256 ? 255 : 255 * a * 15 / 4096; }

// One pixel to check after drawing. The channels stand in memory order, blue first, so pure red is
// written 0, 0, 255.
struct Probe {
  int x, y;
  int b, g, r;  // expected channels; g and r -1: the same as b
};

// One text with its layout arguments and expected results. The defaults give opaque white text on
// all pages with no step limit. The end pen is the top left corner where the next character would
// go, not the bottom of the text.
struct LayoutCase {
  const char* name;
  std::string text;  // CP932
  int columns = 10, rows = 3, charGap = 0, lineGap = 0;
  int visible = -1, page = -1, alpha = 256;
  int toneR = 128, toneG = 128, toneB = 128;
  int colour = 0;
  // Expected: steps of the measure-only pass, end pen, height.
  int steps, endX, endY, height;
  std::vector<Probe> probes;
};

std::string T(const char* utf8) { return PLT_Cp932FromUtf8(utf8); }
std::string Repeat(const char* utf8, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += T(utf8);
  return s;
}

// Probes at the centre of character k of line 0 (full-width cells of 20).
Probe Cell(int k, int value, int line = 0) { return {kX0 + 20 * k + 10, kY0 + 20 * line + 10, value, -1, -1}; }

std::vector<LayoutCase> Cases() {
  std::vector<LayoutCase> c;
  auto add = [&](LayoutCase lc) { c.push_back(std::move(lc)); };
  // One record is used again for all cases. "k = {}" puts back the defaults, without which
  // settings such as columns or alpha would leak into the next case.
  LayoutCase k;

  k = {};  k.name = "plain text";  k.text = T("あいう");
  k.steps = 3; k.endX = 70; k.endY = 20; k.height = 20;
  // Besides two lit cells, this checks the pixels just right of the last character, just above the
  // line and just below it.
  k.probes = {Cell(0, 255), Cell(2, 255), {70, 21, 0, -1, -1}, {11, 19, 0, -1, -1}, {11, 40, 0, -1, -1}};
  add(k);

  k = {};  k.name = "half-width characters advance by half the size";  k.text = "AB";
  k.steps = 2; k.endX = 30; k.endY = 20; k.height = 20;
  k.probes = {{29, 21, 255, -1, -1}, {30, 21, 0, -1, -1}};
  add(k);

  k = {};  k.name = "colour tag and its close";  k.text = T("<c4あ>い");
  k.steps = 2; k.endX = 50; k.endY = 20; k.height = 20;
  k.probes = {{15, 25, 0, 0, 255}, {35, 25, 255, 255, 255}};
  add(k);

  // The unknown number still opens a tag: its close returns to colour 6, and the second close
  // returns to white.
  k = {};  k.name = "colour beyond the table keeps the current colour";  k.text = T("<c6あ<c99い>う>え");
  k.steps = 4; k.endX = 90; k.endY = 20; k.height = 20;
  k.probes = {{15, 25, 255, 0, 0}, {35, 25, 255, 0, 0}, {55, 25, 255, 0, 0}, {75, 25, 255, 255, 255}};
  add(k);

  k = {};  k.name = "colour argument toned";  k.text = T("あ");  k.colour = 16;  k.toneR = 0;  k.toneB = 255;
  // ACE6DF toned: R 0, G E6 unchanged, B DF + (255 - DF) * 128 >> 7 = 255.
  k.steps = 1; k.endX = 30; k.endY = 20; k.height = 20;
  k.probes = {{15, 25, 255, 0xE6, 0}};
  add(k);

  // The small character starts at the top of the line, covering rows 20 to 31, and moves the pen
  // by 12. The next one starts at 22 in the base size again.
  k = {};  k.name = "size tag";  k.text = T("<f12あ>い");
  k.steps = 2; k.endX = 42; k.endY = 20; k.height = 20;
  k.probes = {{11, 31, 255, -1, -1}, {11, 32, 0, -1, -1}, {25, 35, 255, -1, -1}, {42, 25, 0, -1, -1}};
  add(k);

  // The one character is 12 high, yet the expected height is 20, the base size.
  k = {};  k.name = "size tag open at the end of a line gives its height";  k.text = T("<f12あ>");
  k.steps = 1; k.endX = 22; k.endY = 20; k.height = 20;
  add(k);

  k = {};  k.name = "D tag reads its number and does nothing";  k.text = T("<d25あ>");
  k.steps = 1; k.endX = 30; k.endY = 20; k.height = 20;
  k.probes = {Cell(0, 255)};
  add(k);

  // The text has no closing mark, since the dropped letter opens no tag.
  k = {};  k.name = "unknown tag letter is dropped with the '<'";  k.text = T("<zあ");
  k.steps = 1; k.endX = 30; k.endY = 20; k.height = 20;
  add(k);

  k = {};  k.name = "emphasis dots over two-byte and one-byte characters";  k.text = T("<aあA>い");
  // Dots at (pen x + 6, y0 - 5), size 8: 8 wide over "あ", 4 wide over "A".
  k.steps = 3; k.endX = 60; k.endY = 20; k.height = 20;
  k.probes = {{16, 15, 255, -1, -1}, {15, 15, 0, -1, -1}, {23, 16, 255, -1, -1}, {24, 16, 0, -1, -1},
              {36, 15, 255, -1, -1}, {39, 15, 255, -1, -1}, {40, 15, 0, -1, -1}, {46, 15, 0, -1, -1}};
  add(k);

  // The ruby is 16 wide over a base of 40. The spare 24 are shared between its two characters, 12
  // each, with half a share in front: 6, then 8 of glyph, then 12 of gap.
  k = {};  k.name = "ruby of two characters over a base of 40";  k.text = T("<r漢字|かん>");
  // E = 12, G = 12: ruby at x0 + 6 and x0 + 6 + 8 + 12, at y0 - 8.
  k.steps = 2; k.endX = 50; k.endY = 20; k.height = 20;
  k.probes = {{16, 12, 255, -1, -1}, {23, 19, 255, -1, -1}, {24, 15, 0, -1, -1}, {35, 15, 0, -1, -1},
              {36, 15, 255, -1, -1}, {43, 15, 255, -1, -1}, {44, 15, 0, -1, -1}, {15, 12, 0, -1, -1}};
  add(k);

  // Three characters of 8 make 24 over a base of 20, so the ruby starts 2 to the left of the base,
  // at 8, and ends at 31.
  k = {};  k.name = "ruby wider than its base is centred over it";  k.text = T("<r字|かんじ>");
  k.steps = 1; k.endX = 30; k.endY = 20; k.height = 20;
  k.probes = {{8, 15, 255, -1, -1}, {7, 15, 0, -1, -1}, {31, 15, 255, -1, -1}, {32, 15, 0, -1, -1}};
  add(k);

  k = {};  k.name = "ruby of one byte";  k.text = T("<r字|a>");
  k.steps = 1; k.endX = 30; k.endY = 20; k.height = 20;
  k.probes = {{18, 15, 255, -1, -1}, {21, 15, 255, -1, -1}, {17, 15, 0, -1, -1}, {22, 15, 0, -1, -1}};
  add(k);

  // The width is counted in bytes, 31 * 4 = 124. The last byte is half a character: it takes part
  // in the centring but draws nothing, so the ink ends at 77. What lies left of the target is cut
  // off.
  k = {};  k.name = "ruby longer than 31 bytes is cut";  k.text = T("<r字|") + Repeat("か", 20) + ">" + T("い");
  // 31 bytes kept: 15 characters from x0 + (20 - 124) / 2 = -42.
  k.steps = 2; k.endX = 50; k.endY = 20; k.height = 20;
  k.probes = {{77, 15, 255, -1, -1}, {78, 15, 0, -1, -1}, {0, 15, 255, -1, -1}};
  add(k);

  k = {};  k.name = "ruby bar outside an R tag drops itself and the next byte";  k.text = T("あ|xい");
  k.steps = 2; k.endX = 50; k.endY = 20; k.height = 20;
  add(k);

  // Each character at S9 adds two tenths of a step, so ten make 2. They also fill the ten columns
  // exactly, which moves the pen to the next line at once; that empty line adds nothing to the
  // height.
  k = {};  k.name = "S9: ten characters take 2 steps";  k.text = T("<s9") + Repeat("あ", 10) + ">";
  k.steps = 2; k.endX = 10; k.endY = 40; k.height = 20;
  add(k);

  k = {};  k.name = "S0: one character takes 10 steps";  k.text = T("<s0あ>い");
  k.steps = 11; k.endX = 50; k.endY = 20; k.height = 20;
  add(k);

  k = {};  k.name = "S with a number above 9 keeps the speed";  k.text = T("<s12ああ>");
  k.steps = 2; k.endX = 50; k.endY = 20; k.height = 20;
  add(k);

  // Five characters at two tenths each make the one step allowed. Until then no whole step has
  // passed, so all five share the alpha of the first, 16.
  k = {};  k.name = "speed remainder: count 1 at S9 stops after the fifth character";
  k.text = T("<s9") + Repeat("あ", 8) + ">";  k.visible = 1;  k.alpha = -1;
  k.steps = 1; k.endX = 110; k.endY = 20; k.height = 20;
  k.probes = {Cell(0, Lit(16)), Cell(4, Lit(16)), Cell(5, 0)};
  add(k);

  k = {};  k.name = "W30 puts 30 steps between two characters";  k.text = T("あ<w30>い");
  k.steps = 32; k.endX = 50; k.endY = 20; k.height = 20;
  add(k);

  // The first character has all 16 steps ahead of it, and 16 * 16 is 256, fully opaque.
  k = {};  k.name = "W30 with a count of 16 holds the second character back";  k.text = T("あ<w30>い");
  k.visible = 16;  k.alpha = -1;
  // The count is reached inside the wait: one more round counts one more step.
  k.steps = 17; k.endX = 30; k.endY = 20; k.height = 20;
  k.probes = {Cell(0, 255), Cell(1, 0)};
  add(k);

  // The number is limited to 999999, which keeps the step count from overflowing.
  k = {};  k.name = "a huge wait is counted at once";  k.text = T("あ<w99999999999>い");
  k.steps = 1 + 999999 + 1; k.endX = 50; k.endY = 20; k.height = 20;
  add(k);

  // Four escapes give a character each, "\q" gives none, and the final A makes five half-width
  // characters: 10 + 5 * 10 = 60.
  k = {};  k.name = "escapes stand for their characters or are dropped";  k.text = "\\<\\>\\\\\\|\\qA";
  k.steps = 5; k.endX = 60; k.endY = 20; k.height = 20;
  add(k);

  k = {};  k.name = "line breaks: \\n and byte 10";  k.text = T("あ\\nい") + "\n" + T("う");
  k.steps = 3; k.endX = 30; k.endY = 60; k.height = 60;
  k.probes = {Cell(0, 255, 0), Cell(0, 255, 1), Cell(0, 255, 2), Cell(1, 0, 0)};
  add(k);

  // The pen moves down to 40 but the height stays 20, because a line without characters is not
  // counted.
  k = {};  k.name = "a line break at the end leaves the pen at the start of an empty line";  k.text = T("あ\\n");
  k.steps = 1; k.endX = 10; k.endY = 40; k.height = 20;
  add(k);

  // The gap follows each character, the last one included, so the pen ends at 10 + 20 + 2. The
  // second line starts at 20 + 20 + 3 = 43.
  k = {};  k.name = "gaps between characters and lines";  k.text = T("あい\\nう");  k.charGap = 2;  k.lineGap = 3;
  k.steps = 3; k.endX = 32; k.endY = 43; k.height = 43;
  k.probes = {{31, 25, 0, -1, -1}, {32, 25, 255, -1, -1}, {15, 40, 0, -1, -1}, {15, 43, 255, -1, -1}};
  add(k);

  k = {};  k.name = "wrap at the margin";  k.text = T("あいうえ");  k.columns = 3;
  k.steps = 4; k.endX = 30; k.endY = 40; k.height = 40;
  k.probes = {Cell(2, 255), Cell(3, 0), Cell(0, 255, 1)};
  add(k);

  // With three columns the margin is at x 70. The full stop is drawn from 70 to 89, and the
  // character after it opens the next line.
  k = {};  k.name = "hanging full stop stands past the margin";  k.text = T("あいう。え");  k.columns = 3;
  k.steps = 5; k.endX = 30; k.endY = 40; k.height = 40;
  k.probes = {Cell(3, 255), Cell(0, 255, 1), Cell(1, 0, 1)};
  add(k);

  // Just one character may hang, so the next full stop starts a line even though it is
  // punctuation.
  k = {};  k.name = "a second full stop breaks before itself";  k.text = T("あいう。。");  k.columns = 3;
  k.steps = 5; k.endX = 30; k.endY = 40; k.height = 40;
  k.probes = {Cell(3, 255), Cell(4, 0), Cell(0, 255, 1)};
  add(k);

  // The blank still counts as a step, which makes six, but it does not open the next line.
  k = {};  k.name = "an ideographic blank after a hanging character stays on the line";
  k.text = T("あいう」　え");  k.columns = 3;
  k.steps = 6; k.endX = 30; k.endY = 40; k.height = 40;
  k.probes = {Cell(3, 255), Cell(4, 0), Cell(0, 255, 1)};
  add(k);

  k = {};  k.name = "private hanging codes F040-F045 hang, F046 does not";
  k.text = T("あいう") + "\xF0\x45" + T("えかき") + "\xF0\x46";  k.columns = 3;
  k.steps = 8; k.endX = 30; k.endY = 60; k.height = 60;
  k.probes = {Cell(3, 255), Cell(0, 255, 1), Cell(3, 0, 1), Cell(0, 255, 2)};
  add(k);

  // The third character fills the line and moves the pen down by itself. The break that follows is
  // absorbed; otherwise the last character would stand on a third line.
  k = {};  k.name = "a line break right after a wrap adds no empty line";  k.text = T("あいう\\nえ");  k.columns = 3;
  k.steps = 4; k.endX = 30; k.endY = 40; k.height = 40;
  k.probes = {Cell(0, 255, 1)};
  add(k);

  // The pen has already moved to the second line at y 40 when the layout stops, so the end pen
  // lies below the counted height.
  k = {};  k.name = "layout stops when no further line fits";  k.text = T("あいうえお");  k.columns = 3;  k.rows = 1;
  k.steps = 3; k.endX = 10; k.endY = 40; k.height = 20;
  k.probes = {Cell(0, 0, 1)};
  add(k);

  k = {};  k.name = "page 0 stops at the first mark";  k.text = T("あ\\kい\\kう");  k.page = 0;
  k.steps = 1; k.endX = 30; k.endY = 20; k.height = 20;
  k.probes = {Cell(0, 255), Cell(1, 0)};
  add(k);

  k = {};  k.name = "page 1 stops at the second mark";  k.text = T("あ\\kい\\kう");  k.page = 1;
  k.steps = 2; k.endX = 50; k.endY = 20; k.height = 20;
  add(k);

  k = {};  k.name = "page -1 passes every mark";  k.text = T("あ\\kい\\kう");
  k.steps = 3; k.endX = 70; k.endY = 20; k.height = 20;
  add(k);

  // Steps are counted from the start of the text, so the first page uses one of the two. That
  // leaves 1 for the next character, alpha 16, and 0 for the last.
  k = {};  k.name = "earlier pages opaque, the current page types in";  k.text = T("あ\\kいう");
  k.page = 1;  k.visible = 2;  k.alpha = -1;
  k.steps = 3; k.endX = 70; k.endY = 20; k.height = 20;
  k.probes = {Cell(0, 255), Cell(1, Lit(16)), Cell(2, 0)};
  add(k);

  // The alpha is 16 for each step still left when the character is laid out.
  k = {};  k.name = "fade-in: count 2 gives 32, 16 and 0";  k.text = T("あいうえ");  k.visible = 2;  k.alpha = -1;
  // The third character is laid out (and counted) at alpha 0; nothing after it.
  k.steps = 3; k.endX = 70; k.endY = 20; k.height = 20;
  k.probes = {Cell(0, Lit(32)), Cell(1, Lit(16)), Cell(2, 0), Cell(3, 0)};
  add(k);

  k = {};  k.name = "fade-in with count -1 is opaque";  k.text = T("あいう");  k.alpha = -1;
  k.steps = 3; k.endX = 70; k.endY = 20; k.height = 20;
  k.probes = {Cell(0, 255), Cell(2, 255)};
  add(k);

  // The limit is tested after a character is laid out, so even a count of 0 moves the pen and
  // counts one step.
  k = {};  k.name = "count 0 lays out one invisible character";  k.text = T("あい");  k.visible = 0;  k.alpha = -1;
  k.steps = 1; k.endX = 30; k.endY = 20; k.height = 20;
  k.probes = {Cell(0, 0)};
  add(k);

  k = {};  k.name = "alpha argument";  k.text = T("あ");  k.alpha = 128;
  k.steps = 1; k.endX = 30; k.endY = 20; k.height = 20;
  k.probes = {Cell(0, Lit(128))};
  add(k);

  k = {};  k.name = "the layout's lead bytes: EB 41 is one two-byte character";  k.text = "\xEB\x41" "A";
  // The string drawing skips EB and draws 'A' half-width at x0; the pen moves
  // a full size.
  k.steps = 2; k.endX = 40; k.endY = 20; k.height = 20;
  k.probes = {{19, 25, 255, -1, -1}, {20, 25, 0, -1, -1}, {30, 25, 255, -1, -1}};
  add(k);

  k = {};  k.name = "a lead byte just before the end ends the text";  k.text = T("あ") + "\x82";
  k.steps = 1; k.endX = 30; k.endY = 20; k.height = 20;
  add(k);

  // These endings share their expected values, so the record is kept and just the text changes;
  // the open ruby then adjusts the steps and the end pen for its extra full-width character.
  k = {};  k.name = "'<', '\\' and '|' just before the end";  k.text = "A<";
  k.steps = 1; k.endX = 20; k.endY = 20; k.height = 20;
  add(k);
  k.text = "A\\";  add(k);
  k.text = "A|";  add(k);
  k.text = T("A<r字|");  k.name = "an open ruby at the end";  k.steps = 2; k.endX = 40;
  add(k);

  k = {};  k.name = "empty text";  k.text = "";
  k.steps = 0; k.endX = 10; k.endY = 20; k.height = 0;
  add(k);
  return c;
}

// Shares a 24-bit target and solid fonts of sizes 8, 12 and 20. The pixels are empty until Clear
// is called, so a test that draws must call it first.
class Layout : public ::testing::Test {
 protected:
  std::vector<uint8_t> px_;
  ImageF img_{};
  void SetUp() override {
    DRW_InitTables();
    g_WorkDepth = 24;
    MsgTest_InstallFont(8, MsgTest_MakeFont(8, MsgTest_Solid));
    MsgTest_InstallFont(12, MsgTest_MakeFont(12, MsgTest_Solid));
    MsgTest_InstallFont(20, MsgTest_MakeFont(20, MsgTest_Solid));
  }
  void TearDown() override { MSG_FreeAllFonts(); }
  void Clear() {
    px_.assign((size_t)kW * kH * 3, 0);
    // The record is filled again after the pixels because assign may move the buffer.
    img_ = {px_.data(), kW, kH};
  }
  // The last argument decides what is returned: the step count when measuring, the height
  // otherwise. The base size of 20 and the missing shadow are the same for all cases.
  int Run(const LayoutCase& c, void* target, int measure, int* ex, int* ey) {
    return MSG_LayoutText(target, kX0, kY0, c.columns, c.rows, c.charGap, c.lineGap, ex, ey, nullptr, 20,
                          c.text.c_str(), c.colour, c.visible, c.page, c.toneR, c.toneG, c.toneB, c.alpha, 0, measure);
  }
};

// Runs each case three times: measuring, drawing, and through MSG_DrawText without a target.
// Measuring must leave the pen where drawing does, and the height must not depend on having a
// target, since callers can use either to plan the drawing.
TEST_F(Layout, TableOfCases) {
  for (const LayoutCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    int mx = -1, my = -1;
    EXPECT_EQ(c.steps, Run(c, nullptr, 1, &mx, &my)) << "steps";
    Clear();
    int ex = -1, ey = -1;
    int height = Run(c, &img_, 0, &ex, &ey);
    EXPECT_EQ(c.height, height) << "height";
    EXPECT_EQ(c.endX, ex) << "end x";
    EXPECT_EQ(c.endY, ey) << "end y";
    EXPECT_EQ(mx, ex);
    EXPECT_EQ(my, ey);
    int nx, ny;
    EXPECT_EQ(height, MSG_DrawText(nullptr, kX0, kY0, c.columns, c.rows, c.charGap, c.lineGap, &nx, &ny, nullptr, 20,
                                   c.text.c_str(), c.colour, c.visible, c.page, c.toneR, c.toneG, c.toneB, c.alpha, 0))
        << "the height without a target";
    for (const Probe& p : c.probes) {
      const uint8_t* q = &px_[((size_t)p.y * kW + p.x) * 3];
      // A channel of -1 takes the blue value, so white and grey probes need one number.
      int g = p.g < 0 ? p.b : p.g, r = p.r < 0 ? p.b : p.r;
      EXPECT_EQ(p.b, q[0]) << "blue at " << p.x << "," << p.y;
      EXPECT_EQ(g, q[1]) << "green at " << p.x << "," << p.y;
      EXPECT_EQ(r, q[2]) << "red at " << p.x << "," << p.y;
    }
  }
}

// With three columns the text takes three lines, each 20 + 4 below the one before. The height is
// 68, so the lowest lit row is 20 + 68 - 1 = 87. The full-size character sets it, not the smaller
// one beside it.
TEST_F(Layout, HeightWithoutTargetEqualsTheHeightOfTheInk) {
  Clear();
  std::string text = T("あいうえお\\nか<f12き>");
  int h0 = MSG_DrawText(nullptr, kX0, kY0, 3, 5, 0, 4, nullptr, nullptr, nullptr, 20, text.c_str(), 0, -1, -1, 128,
                        128, 128, 256, 0);
  int h1 = MSG_DrawText(&img_, kX0, kY0, 3, 5, 0, 4, nullptr, nullptr, nullptr, 20, text.c_str(), 0, -1, -1, 128, 128,
                        128, 256, 0);
  EXPECT_EQ(h0, h1);
  int bottom = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (px_[((size_t)y * kW + x) * 3]) bottom = y;
  // Lines at 20, 44, 68; the last one's characters are 20 high.
  EXPECT_EQ(68 + 20 - kY0, h1);
  EXPECT_EQ(kY0 + h1 - 1, bottom);
}

// The first pixel is the last corner of the character, the second lies two further out, where just
// the shadow reaches: 100 * 15 / 256 = 5.
TEST_F(Layout, ShadowPassDrawsUnderEveryCharacter) {
  Clear();
  std::fill(px_.begin(), px_.end(), 100);
  MSG_DrawText(&img_, kX0, kY0, 10, 3, 0, 0, nullptr, nullptr, nullptr, 20, T("あ").c_str(), 0, -1, -1, 128, 128,
               128, 256, 2);
  EXPECT_EQ(255, px_[((size_t)(kY0 + 19) * kW + kX0 + 19) * 3]);
  EXPECT_EQ(100 * 15 / 256, px_[((size_t)(kY0 + 21) * kW + kX0 + 21) * 3]);
}

// Counts the boxes that contain the text, so a box may hold more than the message itself.
int BoxCount(const char* utf8) {
  int n = 0;
  for (auto& b : FakeBoxes()) n += b.text.find(utf8) != std::string::npos;
  return n;
}

// A text can be laid out many times while it is shown, so an error is reported once for its
// content. Three rounds of drawing and counting give one box and one log line; a longer text with
// the same fault counts as new.
TEST_F(Layout, TagErrorsShowTheirBoxOncePerContentAcrossRendersAndMeasures) {
  Clear();
  const struct {
    const char* text;
    const char* box;
  } kCases[] = {
      {"<c1あい", "タグが開いたままになっています。必ず閉じてください"},
      {"あ>い", "閉じタグ( > )の数が、開いた数より多くなっています"},
      {"<a<a<a<a<a<a<a<a<a<a<a<a<a<a<a<aあ>>>>>>>>>>>>>>>", "タグを開き過ぎです。ＭＡＸ １５"},
  };
  for (auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string text = T(c.text);
    for (int i = 0; i < 3; ++i) {
      MSG_DrawText(&img_, kX0, kY0, 10, 3, 0, 0, nullptr, nullptr, nullptr, 20, text.c_str(), 0, -1, -1, 128, 128,
                   128, 256, 0);
      MSG_CountTextSteps(text.c_str(), -1);
    }
    EXPECT_EQ(1, BoxCount(c.box));
    int logs = 0;
    for (auto& l : FakeLogLines()) logs += l.find(c.box) != std::string::npos;
    EXPECT_EQ(1, logs);
    // Other content with the same fault shows the box again.
    std::string other = text + T("う");
    MSG_CountTextSteps(other.c_str(), -1);
    EXPECT_EQ(2, BoxCount(c.box));
  }
}

TEST_F(Layout, FifteenTagsAreAllowedAndTheSixteenthIsText) {
  // The sixteenth "<a" is dropped; its '>' then closes one too many.
  std::string ok = T("<a<a<a<a<a<a<a<a<a<a<a<a<a<a<aあ>>>>>>>>>>>>>>>");
  EXPECT_EQ(1, MSG_CountTextSteps(ok.c_str(), -1));
  EXPECT_TRUE(FakeBoxes().empty());
}

// Unlike the tag errors, a bad colour number only goes to the log, and again once for all three
// renders.
TEST_F(Layout, ColourBeyondTheTableLogsOnceWithoutABox) {
  Clear();
  std::string text = T("<c18あ>");
  for (int i = 0; i < 3; ++i)
    MSG_DrawText(&img_, kX0, kY0, 10, 3, 0, 0, nullptr, nullptr, nullptr, 20, text.c_str(), 0, -1, -1, 128, 128, 128,
                 256, 0);
  EXPECT_TRUE(FakeBoxes().empty());
  int logs = 0;
  for (auto& l : FakeLogLines()) logs += l.find("文字色") != std::string::npos;
  EXPECT_EQ(1, logs);
}

// The remainder is kept between calls. An argument of -1 clears it, -2 reads it without a change,
// and other numbers add tenths and return the whole steps: with 4 left, adding 8 gives 12, so 1
// step and 2 left.
TEST(SpeedAccumulator, WholeStepsAndTheTenthsRemainder) {
  EXPECT_EQ(0, MSG_SpeedAccumulate(-1));
  const struct { int n, steps, remainder; } kSeq[] = {
      {2, 0, 2}, {2, 0, 4}, {8, 1, 2}, {100, 10, 2}, {15, 1, 7}, {6, 1, 3}, {10, 1, 3}, {-2, 3, 3},
  };
  for (auto& s : kSeq) {
    EXPECT_EQ(s.steps, MSG_SpeedAccumulate(s.n)) << s.n;
    EXPECT_EQ(s.remainder, MSG_SpeedAccumulate(-2));
  }
  EXPECT_EQ(0, MSG_SpeedAccumulate(-1));
  EXPECT_EQ(0, MSG_SpeedAccumulate(-2));
}

// Leaves 7 tenths behind on purpose. Ten characters at S9 would give 2 steps even on top of those,
// 27 tenths, so it is the remainder of 0 afterwards that shows the pass began from zero.
TEST(SpeedAccumulator, EveryLayoutPassStartsFromAZeroRemainder) {
  MSG_SpeedAccumulate(-1);
  MSG_SpeedAccumulate(7);
  EXPECT_EQ(2, MSG_CountTextSteps(T("<s9") .append(T("ああああああああああ>")).c_str(), -1));
  EXPECT_EQ(0, MSG_SpeedAccumulate(-2));
  EXPECT_EQ(0, MSG_CountTextSteps(T("<s9あ>").c_str(), -1));
  EXPECT_EQ(2, MSG_SpeedAccumulate(-2)) << "the remainder is left by the pass";
}

// The result is the number of digits to skip, not the value. A long number is read to its end even
// though the value stops at 999999; otherwise its last digits would be taken as text.
TEST(TagNumber, DigitsAreCountedAndAbsentNumbersKeepTheValue) {
  int v = 77;
  EXPECT_EQ(0, MSG_ParseTagNumber("x12", &v));
  EXPECT_EQ(77, v);
  EXPECT_EQ(2, MSG_ParseTagNumber("17>", &v));
  EXPECT_EQ(17, v);
  EXPECT_EQ(12, MSG_ParseTagNumber("123456789012", &v));
  EXPECT_EQ(999999, v);
}

// Two-byte characters count 2 and blanks 1, while other single bytes count nothing: "a b c" gives
// 2 for its blanks. Both forms of line break start a new count, and the largest one is returned.
TEST(WidestLine, HalfWidthCellsPerLine) {
  const struct { const char* utf8; int cells; } kCases[] = {
      {"<c5あい う>", 7},  // three two-byte characters, one blank, a tag
      {"<c5あいう >", 7},
      {"abc", 0},
      {"a b c", 2},
      {"あ\\nあいう\nあい", 6},
      {"ｱｲｳ", 0},
      {"", 0},
  };
  for (auto& c : kCases) EXPECT_EQ(c.cells, MSG_MeasureWidestLine(T(c.utf8).c_str())) << c.utf8;
  EXPECT_EQ(2, MSG_MeasureWidestLine("\x82\xA0\x82"));  // a lone lead byte at the end
  EXPECT_EQ(0, MSG_MeasureWidestLine(nullptr));
}

// The marks themselves take no step. Page 0 counts up to the first mark and page 1 up to the
// second; page 2 has no mark after it, so it gives the same 5 as the whole text. A null text
// counts 0.
TEST(CountSteps, WholeTextOrUpToAPageMark) {
  std::string t = T("あい\\kう\\kえお");
  EXPECT_EQ(5, MSG_CountTextSteps(t.c_str(), -1));
  EXPECT_EQ(2, MSG_CountTextSteps(t.c_str(), 0));
  EXPECT_EQ(3, MSG_CountTextSteps(t.c_str(), 1));
  EXPECT_EQ(5, MSG_CountTextSteps(t.c_str(), 2));
  EXPECT_EQ(0, MSG_CountTextSteps(nullptr, -1));
}

}  // namespace
