// AVI movies in bitmap slots, on files made by the ffmpeg program at test
// time: the slot shows ffmpeg's own decode of the frame due by the clock,
// the end keeps the last frame, sound tracks only cause their message,
// depth changes reopen the decoder, bindings advance their own movies, and
// opens that fail show the messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/render/render.h"
#include "platform/fake/fake_control.h"
#include "tests/support/avi_fixture.h"
#include "tests/support/fil_tempdir.h"

namespace {

// The clock does not start at 0, so code that used the absolute time instead of the time since the
// open would show the wrong frame.
const uint32_t kStart = 1000;
const int W = 64, H = 48;

class AviTest : public FilTempDirTest {
 protected:
  // The base class goes first because the later steps write files. GTEST_SKIP returns from here at
  // once, leaving the clock, the movie directory and screen_ as they were.
  void SetUp() override {
    FilTempDirTest::SetUp();
    if (!AviFixture_HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg program is missing: no AVI fixtures";
    DRW_InitTables();
    FakeSetTime(kStart);
    // Puts the mov directory in place before Make has ffmpeg write into it.
    FilTest_Write("mov/.keep", "");
    DSP_SetAviDir("mov");
    IMG_Alloc_F(&screen_, 640, 480);
  }
  // Bindings and slots go first, then the streams. The loop over the streams is needed as well,
  // because a test may call MOV_OpenAvi itself and so hold handles that no binding knows.
  void TearDown() override {
    DSP_ClearAll();
    for (int i = 0; i < MOV_AVI_STREAMS; i++) MOV_CloseAvi(i);
    IMG_Free_T(&screen_);
    FilTempDirTest::TearDown();
  }
  // A 15-per-second Cinepak movie of `frames` frames, with its reference
  // decode at the asked size in 24 bits.
  void Make(const std::string& name, int frames, const std::string& codec = "-c:v cinepak -g 5",
            const std::string& pre = "") {
    // A failed ASSERT in a helper ends the helper, not the test that called it; the test is marked
    // as failed but goes on to its next line.
    ASSERT_TRUE(AviFixture_MakeVideo("mov/" + name, W, H, 15, frames, codec, pre));
  }
  // Takes an absolute clock value, so callers add kStart. The screen is 24 bits here even when the
  // movie's slot has another depth.
  void RenderAt(uint32_t t) {
    FakeSetTime(t);
    DSP_Render(&screen_, 24);
  }
  // The slot equals frame i of the reference.
  ::testing::AssertionResult SlotShows(int slot, const std::vector<uint8_t>& ref, int i, int w = W, int h = H,
                                       int bytes = 3) {
    // The reference holds the decoded frames back to back without headers, so frame i begins at i
    // * n. At 64 x 48 in 3 bytes n is 9216, and frame 7 begins at byte 64512. `bytes` picks both
    // the slot image that is read and the pixel step: 3 for image24, 4 for image32.
    ImageSlot* s = DSP_Slot(slot);
    const size_t n = (size_t)w * h * bytes;
    const uint8_t* px = bytes == 3 ? s->image24.pixels : s->image32.pixels;
    int sw = bytes == 3 ? s->image24.width : s->image32.width;
    int sh = bytes == 3 ? s->image24.height : s->image32.height;
    if (!px) return ::testing::AssertionFailure() << "slot has no pixels";
    if (sw != w || sh != h) return ::testing::AssertionFailure() << "slot is " << sw << "x" << sh;
    // Keeps the comparison inside the reference: frame i needs (i + 1) * n bytes. A short decode
    // is then reported as a missing frame.
    if ((i + 1) * n > ref.size()) return ::testing::AssertionFailure() << "no reference frame " << i;
    // Compares three bytes per pixel at either depth, so the fourth byte of a 32-bit pixel takes
    // no part.
    for (size_t k = 0; k < n; k += bytes)
      if (memcmp(px + k, &ref[i * n + k], 3) != 0)
        return ::testing::AssertionFailure() << "differs from frame " << i << " at pixel " << k / bytes;
    return ::testing::AssertionSuccess();
  }
  // The whole text must match, line breaks and trailing blanks included.
  static bool HasBox(const std::string& text) {
    for (const FakeBox& b : FakeBoxes())
      if (b.text == text) return true;
    return false;
  }
  // TearDown runs after a skipped SetUp too, and then IMG_Free_T gets this zeroed record instead
  // of stray values.
  ImageF screen_ = {};
};

TEST_F(AviTest, SlotShowsFfmpegsDecodeOfTheFrameDueAtTheSizeAsked) {
  Make("a.avi", 30);
  // The asked size differs from the movie's 64 x 48, so the slot must hold a scaled picture that
  // matches ffmpeg's own scaling.
  std::vector<uint8_t> ref = AviFixture_Decode("mov/a.avi", 96, 72, "bgr24");
  ASSERT_EQ(DSP_OpenAvi(0, 20, 96, 72, 24, "a.avi"), 1);
  EXPECT_EQ(DSP_GetAviState(0), 1);
  EXPECT_EQ(DSP_GetAviLength(0), 30);
  EXPECT_TRUE(SlotShows(20, ref, 0, 96, 72));
  // Frame i is shown while i * 66.67 < t <= (i + 1) * 66.67 ms after the
  // start, timed exactly (a rounded 66 ms would show frame 2 at +133).
  struct Step {
    // Milliseconds after the open. At 1000 exactly 15 frame times have passed, and the bound still
    // belongs to the earlier frame: 14 at 1000, 15 at 1001.
    uint32_t t;
    int frame;
  } steps[] = {{16, 0}, {66, 0}, {67, 1}, {133, 1}, {134, 2}, {200, 2}, {201, 3}, {1000, 14}, {1001, 15}};
  for (const Step& s : steps) {
    RenderAt(kStart + s.t);
    EXPECT_EQ(DSP_GetAviFrame(0), s.frame) << "+" << s.t;
    EXPECT_TRUE(SlotShows(20, ref, s.frame, 96, 72)) << "+" << s.t;
  }
}

TEST_F(AviTest, FifteenPerSecondChangesFrameEveryFourthOrFifthRender) {
  Make("a.avi", 30);
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 24, "a.avi"), 1);
  std::vector<int> changes;
  int last = 0;
  // Frame 1 is due after 66.67 ms, and the first render past that is the fifth, at 80. Frame 2 is
  // due after 133.33 and appears at 144, the ninth. The last render, at 384, comes before frame 6
  // is due after 400.
  for (int i = 1; i <= 24; i++) {
    RenderAt(kStart + 16 * i);
    if (DSP_GetAviFrame(0) != last) changes.push_back(i);
    last = DSP_GetAviFrame(0);
  }
  // Renders at +16 i ms: new frames at +80, +144, +208, +272, +336.
  EXPECT_EQ(changes, (std::vector<int>{5, 9, 13, 17, 21}));
}

TEST_F(AviTest, ClockWrapIsHarmless) {
  Make("a.avi", 30);
  // Sixteen ms before the 32-bit clock wraps. The render below happens at clock value 118, and the
  // unsigned difference is still 134, which is just past 133.33 and so gives frame 2.
  FakeSetTime(0xFFFFFFF0u);
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 24, "a.avi"), 1);
  RenderAt(0xFFFFFFF0u + 134);  // past the wrap
  EXPECT_EQ(DSP_GetAviFrame(0), 2);
  EXPECT_EQ(DSP_GetAviState(0), 1);
}

TEST_F(AviTest, SixteenBitSlotHoldsX1R5G5B5Frames) {
  Make("a.avi", 10);
  std::vector<uint8_t> ref = AviFixture_Decode("mov/a.avi", W, H, "rgb555le");
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 16, "a.avi"), 1);
  RenderAt(kStart + 201);
  ASSERT_EQ(DSP_GetAviFrame(0), 3);
  ImageSlot* s = DSP_Slot(20);
  ASSERT_EQ((int)s->format, IMG_FMT_H);
  ASSERT_EQ(s->image16.width, W);
  // Frame 3 of the reference: three frames of W * H pixels at 2 bytes apiece are skipped.
  const uint16_t* want = (const uint16_t*)&ref[(size_t)W * H * 2 * 3];
  // The mask drops the top bit, which carries no colour in this format and may differ between the
  // two decoders.
  for (int i = 0; i < W * H; i++) ASSERT_EQ(s->image16.pixels[i] & 0x7FFF, want[i] & 0x7FFF) << i;
}

TEST_F(AviTest, FrameSevenRightAfterFrameZeroEqualsSequentialDecoding) {
  Make("k.avi", 20);
  std::vector<uint8_t> ref = AviFixture_Decode("mov/k.avi", W, H, "bgr24");
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 24, "k.avi"), 1);
  // The integer division gives 466, and one more makes 467, the first whole millisecond past
  // 466.67 where frame 7 is due. Frames 1 to 6 are never rendered, yet a Cinepak frame between key
  // frames builds on the ones before it, so the decoder has to work through the skipped frames.
  RenderAt(kStart + 7 * 1000 / 15 + 1);
  ASSERT_EQ(DSP_GetAviFrame(0), 7);
  EXPECT_TRUE(SlotShows(20, ref, 7));
}

TEST_F(AviTest, EndStopsWithTheFrameCountAndKeepsTheLastFrame) {
  Make("e.avi", 10);
  std::vector<uint8_t> ref = AviFixture_Decode("mov/e.avi", W, H, "bgr24");
  ASSERT_EQ(DSP_OpenAvi(1, 21, W, H, 24, "e.avi"), 1);
  RenderAt(kStart + 600);  // still frame 8 (600 <= 9 * 66.67)
  EXPECT_EQ(DSP_GetAviFrame(1), 8);
  RenderAt(kStart + 601);  // frame 9
  EXPECT_EQ(DSP_GetAviFrame(1), 9);
  EXPECT_TRUE(SlotShows(21, ref, 9));
  // The ten frames end at 666.67 ms. From then on the state is 0 and the frame number is 10, the
  // frame count, one more than the index of the picture that stays in the slot.
  RenderAt(kStart + 700);
  EXPECT_EQ(DSP_GetAviState(1), 0);
  EXPECT_EQ(DSP_GetAviFrame(1), 10);
  EXPECT_TRUE(SlotShows(21, ref, 9));
  RenderAt(kStart + 5000);
  EXPECT_TRUE(SlotShows(21, ref, 9));
}

TEST_F(AviTest, PcmSoundTrackBeforeTheVideoOnlyCausesItsMessage) {
  // The maps put the sound first in the file, so the video stream must be found by its type and
  // not by its position.
  Make("s.avi", 15, "-c:v cinepak -c:a pcm_s16le", "-f lavfi -i sine=frequency=440:duration=1 -map 1:a -map 0:v");
  std::vector<uint8_t> ref = AviFixture_Decode("mov/s.avi", W, H, "bgr24");
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 24, "s.avi"), 1);
  EXPECT_TRUE(HasBox("AVI音声は未サポートです"));
  EXPECT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(g_AviStreams[0].hasAudio, 0);
  // Exactly six frame times, so by the inclusive bound frame 5 is still shown.
  RenderAt(kStart + 400);
  EXPECT_EQ(DSP_GetAviFrame(0), 5);
  EXPECT_TRUE(SlotShows(20, ref, 5));
}

TEST_F(AviTest, OtherSoundFormatsHaveTheirOwnMessage) {
  Make("m.avi", 5, "-c:v cinepak -c:a adpcm_ms", "-f lavfi -i sine=frequency=440:duration=1");
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 24, "m.avi"), 1);
  EXPECT_TRUE(HasBox("PCM以外のフォーマットはサポートしていません。"));
  EXPECT_EQ(DSP_GetAviState(0), 1);
}

TEST_F(AviTest, SlotConvertedToAnotherDepthReopensTheDecoder) {
  Make("d.avi", 30);
  std::vector<uint8_t> ref32 = AviFixture_Decode("mov/d.avi", W, H, "bgr0");
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 24, "d.avi"), 1);
  // The slot changes depth while the movie is bound to it. The next render has to notice, reopen
  // the stream at 32 bits and update the binding, or the decoder would go on writing 3-byte pixels
  // into a 4-byte picture.
  ASSERT_EQ(DSP_ConvertSlot(20, IMG_FMT_T), 1);
  RenderAt(kStart + 16);
  EXPECT_EQ(g_AviBindings[0].bitCount, 32);
  EXPECT_EQ(g_AviStreams[0].format.bitCount, 32);
  EXPECT_EQ((int)DSP_Slot(20)->format, IMG_FMT_T);
  EXPECT_TRUE(SlotShows(20, ref32, 0, W, H, 4));
  // Past 266.67 and before 333.33, so frame 4: the reopened decoder carries on from the movie's
  // old start time.
  RenderAt(kStart + 300);
  EXPECT_TRUE(SlotShows(20, ref32, 4, W, H, 4));
}

TEST_F(AviTest, TwoBindingsAdvanceTheirOwnMovies) {
  Make("a.avi", 30);
  // Size, rate and length all differ from a.avi, so a mix-up of the two movies shows in the frame
  // number or in the slot size.
  ASSERT_TRUE(AviFixture_MakeVideo("mov/b.avi", 32, 24, 5, 10, "-c:v cinepak"));
  std::vector<uint8_t> refA = AviFixture_Decode("mov/a.avi", W, H, "bgr24");
  std::vector<uint8_t> refB = AviFixture_Decode("mov/b.avi", 32, 24, "bgr24");
  // Binding 0 takes handle 0, binding 1 handle 1; binding 0 closes and
  // binding 2 gets handle 0 again.
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 24, "a.avi"), 1);
  ASSERT_EQ(DSP_OpenAvi(1, 21, 32, 24, 24, "b.avi"), 1);
  // Gives back slot 20 and handle 0. The next open takes the freed handle although its binding
  // number is 2, so from here on binding and handle numbers are not the same and must not be used
  // for each other.
  DSP_CloseAvi(0);
  EXPECT_FALSE(DSP_IsSlotUsed(20));
  // Binding 2 starts 100 ms after binding 1, and each movie counts from its own open.
  FakeSetTime(kStart + 100);
  ASSERT_EQ(DSP_OpenAvi(2, 22, W, H, 24, "a.avi"), 1);
  EXPECT_EQ(g_AviBindings[2].handle, 0);
  EXPECT_EQ(g_AviBindings[1].handle, 1);
  RenderAt(kStart + 500);
  EXPECT_EQ(DSP_GetAviFrame(1), 2);  // 5 per second, +500 ms
  EXPECT_EQ(DSP_GetAviFrame(2), 5);  // 15 per second, +400 ms
  EXPECT_TRUE(SlotShows(21, refB, 2, 32, 24));
  EXPECT_TRUE(SlotShows(22, refA, 5));
  EXPECT_EQ(DSP_GetAviState(0), -1);
}

TEST_F(AviTest, FifthOpenShowsTheTooManyStreamsBoxAndAnswersZero) {
  Make("a.avi", 5);
  // Takes all four handles directly, without bindings. MOV_OpenAvi is given the path with its
  // directory, while DSP_OpenAvi adds the one set in SetUp.
  for (int i = 0; i < 4; i++) ASSERT_EQ(MOV_OpenAvi("mov\\a.avi", W, H, 24), i);
  EXPECT_EQ(DSP_OpenAvi(0, 20, W, H, 24, "a.avi"), 0);
  EXPECT_TRUE(HasBox("AVIストリームが多過ぎます[4つまで]"));
  // The refused open must leave neither a binding nor a slot in use.
  EXPECT_FALSE(g_AviBindings[0].inUse);
  EXPECT_FALSE(DSP_IsSlotUsed(20));
}

TEST_F(AviTest, FileWithoutPicturesShowsTheCodecBoxAndReportsStopped) {
  ASSERT_TRUE(AviFixture_Make("mov/n.avi", "-f lavfi -i sine=frequency=440:duration=1 -c:a pcm_s16le"));
  // The open succeeds even though there is nothing to show: the binding exists and the slot is
  // there without pixels.
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 24, "n.avi"), 1);
  EXPECT_TRUE(HasBox("AVIが描画できません。\nCodecがインストールされていないと思われます。\nCD内の[iv5setup.exe]を実行して、インストール作業を行って下さい。"));
  EXPECT_EQ(DSP_GetAviState(0), 0);  // a script waiting for the end goes on
  RenderAt(kStart + 100);
  EXPECT_EQ(DSP_GetAviState(0), 0);
  EXPECT_EQ(DSP_Slot(20)->image24.pixels, nullptr);
}

TEST_F(AviTest, StreamsOwnFormatWhenTheAskedOneCannotBeDelivered) {
  Make("a.avi", 5);
  std::vector<uint8_t> ref = AviFixture_Decode("mov/a.avi", W, H, "bgr24");
  // The log may already hold lines, so the search starts behind them.
  size_t logged = FakeLogLines().size();
  ASSERT_EQ(DSP_OpenAvi(0, 20, W, H, 8, "a.avi"), 1);
  bool saw = false;
  for (size_t i = logged; i < FakeLogLines().size(); i++)
    saw |= FakeLogLines()[i] == "指定フォーマットで描画できません。標準フォーマットで再生します。\n";
  EXPECT_TRUE(saw);
  EXPECT_EQ(g_AviStreams[0].format.bitCount, 24);  // Cinepak's own depth
  EXPECT_TRUE(SlotShows(20, ref, 0));
}

TEST_F(AviTest, OpenFailuresShowTheirMessageAndBindNothing) {
  FilTest_Write("mov/text.avi", "no RIFF form here");
  // The length is given because the text contains zero bytes, at which a plain literal would end.
  // The form size 0x10 is 16, the 24 bytes less the first 8, so the outer form is well made and
  // the failure comes from the missing stream data inside it.
  FilTest_Write("mov/broken.avi", std::string("RIFF\x10\0\0\0AVI JUNK\x04\0\0\0abcd", 24));
  struct Case {
    const char* name;
    const char* box;
  } cases[] = {
      {"missing.avi", "ファイルのオープン中にディスク エラーが発生しました。"},
      {"text.avi", "AVIFileOpen 関数で指定されたファイルタイプを持つハンドラが、レジストリに見つかりませんでした "},
      {"broken.avi", "ファイルが破損しているか、Codecがインストールされていないため、読み取りできませんでした。"},
  };
  // All cases use binding 0, so an open that left the binding or stream 0 taken would be caught at
  // once. The three messages differ, so a box from an earlier case cannot satisfy a later one.
  for (const Case& c : cases) {
    EXPECT_EQ(DSP_OpenAvi(0, 20, W, H, 24, c.name), 0) << c.name;
    EXPECT_TRUE(HasBox(c.box)) << c.name;
    EXPECT_FALSE(g_AviBindings[0].inUse);
    EXPECT_FALSE(g_AviStreams[0].inUse);
  }
}

// The answers are not uniform: the queries give -1, a close and an advance give 1, and an open
// gives 0.
TEST_F(AviTest, BindingsOutsideTheTableAnswerNotOpen) {
  EXPECT_EQ(DSP_GetAviState(4), -1);
  EXPECT_EQ(DSP_GetAviFrame(-1), -1);
  EXPECT_EQ(DSP_GetAviLength(9), -1);
  EXPECT_EQ(DSP_CloseAvi(7), 1);
  EXPECT_EQ(DSP_OpenAvi(4, 20, W, H, 24, "a.avi"), 0);
  EXPECT_EQ(MOV_AdvanceAvi(-1), 1);
}

}  // namespace
