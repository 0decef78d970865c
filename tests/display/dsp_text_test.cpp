// Text objects: creation and re-creation, formatting and appending within
// the buffer, what the display layer hands to the text layout and what it
// does with the answers; the real layout's page stop and measured heights.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/display/dsp.h"
#include "game/display/dsp_dispatch.h"
#include "game/render/render.h"
#include "game/shell/sys_display.h"
#include "platform/plt_text.h"
#include "tests/support/dsp_recorder.h"
#include "tests/support/msg_fixture.h"

namespace {

// Text objects and their clips are global, so each test clears them at its end. TextLayout below
// inherits this cleanup and adds only its own set-up.
class TextTest : public ::testing::Test {
 protected:
  void TearDown() override { DSP_ClearAll(); }
};

TEST_F(TextTest, CreationSetsTheDefaults) {
  DSP_SetTextObject(4, 7, 24, 1, "n=%d %s", 42, "ok");
  const TextObject& t = g_TextObjects[4];
  EXPECT_EQ(t.inUse, 1);
  EXPECT_EQ(t.visible, 1);
  EXPECT_EQ(t.layer, 7);
  EXPECT_EQ(t.fontSize, 24);
  EXPECT_STREQ(t.text, "n=42 ok");
  EXPECT_EQ(t.colour, 0);
  EXPECT_EQ(t.ownColour, 0);
  EXPECT_EQ(t.alpha, 256);
  EXPECT_EQ(t.style, 0);
  EXPECT_EQ(t.shown, -1);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.columns, 256);
  EXPECT_EQ(t.rows, 256);
  EXPECT_EQ(t.page, 0);
  EXPECT_EQ(t.clip, nullptr);
}

TEST_F(TextTest, RecreationKeepsSpacingAndPageButResetsTheRest) {
  DSP_SetTextObject(4, 1, 20, 1, "first");
  char* old = DSP_GetTextBuffer(4);
  // Every setter from here on gets a value that differs from the default, so the checks can tell a
  // field that was kept from one that was reset.
  DSP_SetTextBox(4, 10, 20, 30, 4);
  DSP_SetTextPitch(4, 2, 6);
  DSP_SetTextPage(4, 3);
  DSP_SetTextColor(4, 5);
  DSP_SetTextOwnColor(4, 1);
  DSP_SetTextAlpha(4, -1);
  DSP_SetTextStyle(4, 2);
  DSP_SetTextVisibleChars(4, 9);
  DSP_SetTextClip(4, 1, 2, 3, 4);
  // The end position is normally written during a render; setting it by hand shows that
  // re-creation leaves it alone without drawing anything.
  g_TextObjects[4].endX = 77;
  g_TextObjects[4].endY = 88;
  // Re-creation does not start from an empty object. Code that reuses an object number has to set
  // spacing and page itself, or call DSP_ClearText first, or it inherits them: here 2, 6 and page
  // 3.
  DSP_SetTextObject(4, 2, 20, 0, "second");
  const TextObject& t = g_TextObjects[4];
  EXPECT_STREQ(t.text, "second");
  (void)old;  // the old buffer was freed (the sanitizer checks the leak)
  EXPECT_EQ(t.charSpacing, 2);
  EXPECT_EQ(t.lineSpacing, 6);
  EXPECT_EQ(t.page, 3);
  EXPECT_EQ(t.endX, 77);
  EXPECT_EQ(t.endY, 88);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.columns, 256);
  EXPECT_EQ(t.rows, 256);
  EXPECT_EQ(t.colour, 0);
  EXPECT_EQ(t.ownColour, 0);
  EXPECT_EQ(t.alpha, 256);
  EXPECT_EQ(t.style, 0);
  EXPECT_EQ(t.shown, -1);
  EXPECT_EQ(t.clip, nullptr);
  EXPECT_EQ(t.visible, 0);
  // A cleared object re-created without a page stops at the first mark.
  DSP_ClearText(4);
  DSP_SetTextObject(4, 2, 20, 1, "x");
  EXPECT_EQ(g_TextObjects[4].page, 0);
}

TEST_F(TextTest, ClippingAndTheTouchingOperationsOfAnEmptyObject) {
  // The last two arguments are a width and a height, stored as edges: 5 + 10 = 15 and 6 + 20 = 26.
  // The object needs no text for this.
  DSP_SetTextClip(9, 5, 6, 10, 20);
  ASSERT_EQ(g_TextObjects[9].clip, &g_TextClips[9]);
  EXPECT_EQ(g_TextClips[9].right, 15);
  EXPECT_EQ(g_TextClips[9].bottom, 26);
  // Zero is still a valid left edge and keeps the clip attached; the -1 below removes it.
  DSP_SetTextClip(9, 0, 0, 1, 1);
  EXPECT_EQ(g_TextObjects[9].clip, &g_TextClips[9]);
  DSP_SetTextClip(9, -1, 0, 1, 1);
  EXPECT_EQ(g_TextObjects[9].clip, nullptr);
  // No buffer: format and append do nothing, measure answers 0.
  DSP_FormatText(9, "abc");
  EXPECT_EQ(DSP_GetTextBuffer(9), nullptr);
  EXPECT_EQ(DSP_AppendText(9, "abc"), nullptr);
  DspTest_RecordAll();
  EXPECT_EQ(DSP_MeasureTextHeight(9), 0);
  EXPECT_TRUE(g_DspTextCalls.empty());
}

TEST_F(TextTest, FormattingKeepsTheFormattersRules) {
  // The empty string still creates a buffer, which DSP_FormatText needs before it writes anything.
  DSP_SetTextObject(0, 0, 20, 1, "%s", "");
  DSP_SetTextVisibleChars(0, 3);
  // "%%" gives "%"; a directive without an argument reads none, so the
  // following %d still gets the first argument.
  DSP_FormatText(0, "a%%b%zc%d", 7);
  // "%z" loses its percent sign and leaves the z, the c after it is plain text, and %d then takes
  // the 7.
  EXPECT_STREQ(DSP_GetTextBuffer(0), "a%bzc7");
  // Formatting new text also cancels the limit of 3 visible characters set above.
  EXPECT_EQ(g_TextObjects[0].shown, -1);
  // At most 1024 bytes with the terminator.
  std::string longText(2000, 'q');
  DSP_FormatText(0, "%s", longText.c_str());
  EXPECT_EQ(strlen(DSP_GetTextBuffer(0)), 1023u);
  // Creation obeys the same limit as formatting: 4000 bytes are asked for and 1023 are kept.
  DSP_SetTextObject(1, 0, 20, 1, "%s%s", longText.c_str(), longText.c_str());
  EXPECT_EQ(strlen(DSP_GetTextBuffer(1)), 1023u);
}

TEST_F(TextTest, AppendStopsAtTheBufferEndWithoutSplittingACharacter) {
  const std::string a = SJ("あ");  // two bytes
  // The sums below depend on this character taking two bytes in the game's encoding, so the test
  // stops here if it does not.
  ASSERT_EQ(a.size(), 2u);
  DSP_SetTextObject(0, 0, 20, 1, "%s", std::string(1019, 'x').c_str());
  char* buf = DSP_AppendText(0, (a + a + a).c_str());
  EXPECT_EQ(buf, DSP_GetTextBuffer(0));
  EXPECT_EQ(strlen(buf), 1023u);  // 1019 + 2 + 2; the third does not fit
  EXPECT_EQ(std::string(buf + 1019), a + a);

  DSP_SetTextObject(1, 0, 20, 1, "%s", std::string(1022, 'x').c_str());
  // 1022 + 2 would be 1024 and leave no room for the terminator, so the character is dropped
  // whole.
  DSP_AppendText(1, a.c_str());
  EXPECT_EQ(strlen(DSP_GetTextBuffer(1)), 1022u);  // half a character is never appended
  // A single byte still fits: y becomes the last of 1023 characters and z is dropped.
  DSP_AppendText(1, "yz");
  EXPECT_EQ(strlen(DSP_GetTextBuffer(1)), 1023u);
  EXPECT_EQ(DSP_GetTextBuffer(1)[1022], 'y');

  DSP_SetTextObject(2, 0, 20, 1, "ab");
  DSP_AppendText(2, "cd");
  EXPECT_STREQ(DSP_GetTextBuffer(2), "abcd");
}

TEST_F(TextTest, DrawHandsTheFieldsToTheLayoutAndKeepsTheEndPosition) {
  // From here the layout's calls go to the recorder, which answers with the g_DspText values set
  // below. Nothing is drawn, which is why the target can do without pixels.
  DspTest_RecordAll();
  DSP_SetTextObject(6, 2, 24, 1, "hello");
  DSP_SetTextBox(6, 100, 200, 20, 3);
  DSP_SetTextPitch(6, 1, 5);
  DSP_SetTextColor(6, 4);
  DSP_SetTextAlpha(6, -1);
  DSP_SetTextStyle(6, 2);
  DSP_SetTextVisibleChars(6, 3);
  DSP_SetTextPage(6, 1);
  DSP_SetTextClip(6, 90, 190, 300, 100);
  // The offset is added at render time only: the text's y goes from 200 to 204 and the clip's top
  // from 190 to 194, while the x values stay.
  DSP_SetScreenOffset(0, 4);
  g_DspTextEndX = 321;
  g_DspTextEndY = 222;
  ImageF target = {nullptr, 640, 480};  // only handed on
  DSP_Render(&target, 24);
  ASSERT_EQ(g_DspTextCalls.size(), 1u);
  const DspTextCall& c = g_DspTextCalls[0];
  EXPECT_EQ(c.target, &target);
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(c.y, 204);
  EXPECT_EQ(c.columns, 20);
  EXPECT_EQ(c.rows, 3);
  EXPECT_EQ(c.charGap, 1);
  EXPECT_EQ(c.lineGap, 5);
  // The layout is given the addresses of the object's own fields, so what it writes there, 321 and
  // 222, is what DSP_GetTextEndPos returns afterwards.
  EXPECT_EQ(c.outX, &g_TextObjects[6].endX);
  EXPECT_EQ(c.outY, &g_TextObjects[6].endY);
  ASSERT_NE(c.clipPtr, nullptr);
  // The clip moves with the text.
  EXPECT_EQ(c.clip.left, 90);
  EXPECT_EQ(c.clip.top, 194);
  EXPECT_EQ(c.clip.right, 390);
  EXPECT_EQ(c.clip.bottom, 294);
  EXPECT_EQ(c.size, 24);
  EXPECT_EQ(c.text, "hello");
  EXPECT_EQ(c.colour, 4);
  EXPECT_EQ(c.shown, 3);
  EXPECT_EQ(c.page, 1);
  EXPECT_EQ(c.r, 128);
  EXPECT_EQ(c.g, 128);
  EXPECT_EQ(c.b, 128);
  EXPECT_EQ(c.alpha, -1);
  EXPECT_EQ(c.shadow, 2);
  int x = 0, y = 0;
  DSP_GetTextEndPos(6, &x, &y);
  EXPECT_EQ(x, 321);
  EXPECT_EQ(y, 222);
  // Every render writes it again.
  g_DspTextEndX = 11;
  DSP_Render(&target, 24);
  DSP_GetTextEndPos(6, &x, &y);
  EXPECT_EQ(x, 11);
  // Without a clip: the whole picture.
  DSP_SetTextClip(6, -1, 0, 0, 0);
  DSP_Render(&target, 24);
  // The recorded calls pile up, so the last one belongs to the render just made.
  EXPECT_EQ(g_DspTextCalls.back().clip.left, 0);
  EXPECT_EQ(g_DspTextCalls.back().clip.bottom, 480);
}

TEST_F(TextTest, MeasureDrawsNothingAndLeavesTheEndPosition) {
  DspTest_RecordAll();
  DSP_SetTextObject(6, 2, 24, 1, "hello");
  DSP_SetTextBox(6, 100, 200, 20, 3);
  DSP_SetTextPitch(6, 1, 5);
  DSP_SetTextAlpha(6, 128);
  DSP_SetTextStyle(6, 2);
  DSP_SetTextVisibleChars(6, 3);
  DSP_SetTextPage(6, 1);
  DSP_SetTextClip(6, 90, 190, 300, 100);
  DSP_SetScreenOffset(7, 7);  // not applied
  g_TextObjects[6].endX = 5;
  g_TextObjects[6].endY = 6;
  // The recorder returns this height, and 53 has to come back from the measurement unchanged. The
  // end position of 999 is a marker: it would show up in the object if the layout had been given
  // the object's own fields.
  g_DspTextAnswer = 53;
  g_DspTextEndX = 999;
  EXPECT_EQ(DSP_MeasureTextHeight(6), 53);
  ASSERT_EQ(g_DspTextCalls.size(), 1u);
  const DspTextCall& c = g_DspTextCalls[0];
  EXPECT_EQ(c.target, nullptr);
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(c.y, 200);
  EXPECT_NE(c.outX, nullptr);
  // Measuring passes other addresses for the end position, so the one left by the last render
  // survives a measurement.
  EXPECT_NE(c.outX, &g_TextObjects[6].endX);
  EXPECT_NE(c.outY, &g_TextObjects[6].endY);
  EXPECT_EQ(c.clipPtr, &g_TextClips[6]);  // its own clip, unmoved
  // The limit of 3 characters, page 1 and style 2 are all replaced for the measurement, so the
  // height covers the whole text however little of it is being shown.
  EXPECT_EQ(c.shown, -1);
  EXPECT_EQ(c.page, -1);
  EXPECT_EQ(c.r, 128);
  EXPECT_EQ(c.alpha, 128);
  EXPECT_EQ(c.shadow, 0);
  EXPECT_EQ(g_TextObjects[6].endX, 5);
  EXPECT_EQ(g_TextObjects[6].endY, 6);
}

// ---- through the real layout --------------------------------------------------

class TextLayout : public TextTest {
 protected:
  // The real layout needs the drawing tables, a depth of 24 and a font in size 20, the size of
  // each text object here. screen_ only borrows the memory of px_, so px_ must keep its size after
  // this point.
  void SetUp() override {
    DRW_InitTables();
    g_WorkDepth = 24;
    MsgTest_InstallFont(20, MsgTest_MakeFont(20, MsgTest_Solid));
    px_.assign(640 * 480 * 3, 0);
    screen_ = ImageF{px_.data(), 640, 480};
  }
  // Counts pixels by their first byte alone, which is enough to compare how much was drawn; a
  // colour whose first byte is 0 would not be counted.
  int Lit() const {
    int n = 0;
    for (size_t i = 0; i < px_.size(); i += 3) n += px_[i] != 0;
    return n;
  }
  std::vector<uint8_t> px_;
  ImageF screen_;
};

TEST_F(TextLayout, PageZeroStopsAtTheFirstKeyWaitMark) {
  // The doubled backslash puts the two characters \k into the text, which the layout reads as the
  // mark. The text is passed through %s so that the formatter does not interpret it.
  const std::string text = std::string(SJ("あい")) + "\\k" + SJ("うえ");
  DSP_SetTextObject(0, 0, 20, 1, "%s", text.c_str());
  DSP_SetTextBox(0, 10, 10, 20, 2);
  DSP_Render(&screen_, 24);
  int x0 = 0, y0 = 0;
  DSP_GetTextEndPos(0, &x0, &y0);
  const int litPage0 = Lit();
  EXPECT_GT(litPage0, 0);
  EXPECT_EQ(x0, 10 + 2 * 20);  // two full-width characters
  // Covers the place of the third and fourth characters, x 50 to 89 and y 10 to 29, which has to
  // stay black while the page stops at the mark.
  for (int y = 10; y < 30; y++)
    for (int x = 10 + 2 * 20; x < 10 + 4 * 20; x++) ASSERT_EQ(px_[((size_t)y * 640 + x) * 3], 0) << x << "," << y;

  // The first render is wiped so that Lit counts only the second one; assigning the same size
  // keeps the memory screen_ points to.
  px_.assign(px_.size(), 0);
  // Page -1 runs past the mark, so all four characters are drawn and the end moves from x 50 to
  // 90.
  DSP_SetTextPage(0, -1);
  DSP_Render(&screen_, 24);
  int x1 = 0, y1 = 0;
  DSP_GetTextEndPos(0, &x1, &y1);
  EXPECT_EQ(x1, 10 + 4 * 20);
  EXPECT_GT(Lit(), litPage0);
}

TEST_F(TextLayout, MeasuredHeightCountsTheLastLineOnlyWithCharacters) {
  DSP_SetTextObject(0, 0, 20, 1, "%s", SJ("あい"));
  DSP_SetTextPitch(0, 0, 6);
  EXPECT_EQ(DSP_MeasureTextHeight(0), 20);
  // The line break adds the finished line's spacing, 20 + 6 = 26, while the empty line after it
  // adds no height of its own.
  DSP_SetTextObject(0, 0, 20, 1, "%s\\n", SJ("あい"));
  EXPECT_EQ(DSP_MeasureTextHeight(0), 26);
  EXPECT_EQ(Lit(), 0);  // measuring draws nothing
}

}  // namespace
