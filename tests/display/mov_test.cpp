// Palette-and-index movies: timing on the fake clock with renders 16 ms
// apart (the pacer's slot at 60 frames per second), catch-up, overlay,
// flagged chunks, the end of the file, loops, every target depth with raw
// and LZSS frames, doubling and centring on the screen, and the messages
// and results of opens that fail. Movies are written by the mkmov writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/render/render.h"
#include "game/shell/fil.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_file.h"
#include "tests/support/fil_tempdir.h"
#include "tools/mkmov/mkmov_write.h"

namespace {

// The fake clock's reading at the start of each test. Times below are written as offsets from it,
// and it is not 0, so a movie that measured from 0 instead of its own start would fail.
const uint32_t kStart = 1000;

// Gives each test a temporary directory for movie files, a fixed clock and a 640 x 480 screen of
// 24 bits. Movies are built, written, opened and then driven by renders at chosen times. Tear-down
// clears the display layer before the screen and the directory go.
class MovTest : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    DRW_InitTables();
    FakeSetTime(kStart);
    IMG_Alloc_F(&screen_, 640, 480);
  }
  void TearDown() override {
    DSP_ClearAll();
    IMG_Free_T(&screen_);
    FilTempDirTest::TearDown();
  }
  // Files go into the mov directory. DSP_LoadBmpAnime gets the bare name and finds them there,
  // while MOV_OpenBmpAnime has to be given the path with the directory.
  void Write(const std::string& name, const MkMovMovie& m) {
    std::vector<uint8_t> b = MKMOV_Build(m);
    FilTest_Write("mov/" + name, std::string(b.begin(), b.end()));
  }
  // A movie of pattern frames; frame k shows red 3k at its first pixel.
  MkMovMovie Pattern(uint32_t w, uint32_t h, int frames, uint8_t rate = 15, bool lzss = true) {
    MkMovMovie m;
    m.width = w;
    m.height = h;
    m.rate = rate;
    for (int k = 0; k < frames; k++) m.frames.push_back(MKMOV_Pattern(w, h, (uint32_t)k, lzss));
    return m;
  }
  // Sets the clock before rendering, because the render is what reads the time and moves a playing
  // movie on. The clock does not move by itself between calls.
  void RenderAt(uint32_t t) {
    FakeSetTime(t);
    DSP_Render(&screen_, 24);
  }
  // The pattern frame a 24-bit slot shows (its first pixel's red / 3).
  int FrameInSlot(int slot) {
    // Pixels are stored blue, green, red, so byte 2 is the red of the first pixel; a red of 48
    // means frame 16. The result is -1 if the slot holds no pixels. A byte can carry frame numbers
    // only up to 85.
    ImageF* img = (ImageF*)DSP_GetSlotImage(slot);
    return img && img->pixels ? img->pixels[2] / 3 : -1;
  }
  ImageF screen_ = {};
};

// ---- timing --------------------------------------------------------------------

TEST_F(MovTest, FifteenPerSecondGetsANewFrameEveryFourthOrFifthRender) {
  Write("a.mov", Pattern(32, 16, 40));
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "a.mov");
  ASSERT_EQ(h, 0);
  EXPECT_EQ(DSP_GetBmpAnimeState(h), MOV_STATE_OPENED);
  DSP_PlayBmpAnime(h, 1, 1);
  // Renders at start + 16 i ms; frame k is due at k * 1000 / 15 ms
  // (0, 66, 133, 200, 266, 333, 400).
  const int want[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6};
  // Render 4 comes at +64, just before frame 1 is due at +66, so frame 0 is seen five times.
  // Render 25 falls exactly on +400 and already shows frame 6: a frame counts as due at its own
  // millisecond.
  for (int i = 0; i < (int)(sizeof want / sizeof want[0]); i++) {
    RenderAt(kStart + 16 * i);
    EXPECT_EQ(FrameInSlot(3), want[i]) << "render at +" << 16 * i << " ms";
    // At this pace no frame is skipped, so the chunks read are one more than the number of the
    // frame shown.
    EXPECT_EQ(g_BmpAnimeHandles[h].framesRead, want[i] + 1);
  }
  EXPECT_EQ(DSP_GetBmpAnimeState(h), MOV_STATE_PLAYING);
}

TEST_F(MovTest, OneSecondLateSkipsFifteenFramesAndDecodesTheSixteenth) {
  Write("a.mov", Pattern(32, 16, 40));
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "a.mov");
  DSP_PlayBmpAnime(h, 1, 1);
  RenderAt(kStart);
  // Frame 1 is due at +66; at +1066 the movie is 1000 ms late: 16 chunks.
  RenderAt(kStart + 66 + 1000);
  // The count is 1 + 1000 * 15 / 1000 = 16 chunks on top of frame 0, which makes 17 read and
  // leaves frame 16 on show.
  EXPECT_EQ(g_BmpAnimeHandles[h].framesRead, 17);
  EXPECT_EQ(FrameInSlot(3), 16);
  RenderAt(kStart + 66 + 1016);
  EXPECT_EQ(FrameInSlot(3), 16);  // frame 17 is due at +1133
}

TEST_F(MovTest, OverlayDecodesEveryLateFrameAndIndex255KeepsTheTarget) {
  // Frame k paints only column k; everything else is index 255.
  MkMovMovie m = Pattern(32, 4, 40);
  m.overlay = 1;
  for (int k = 0; k < 40; k++)
    for (uint32_t i = 0; i < 32 * 4; i++)
      if ((int)(i % 32) != k % 32) m.frames[k].indices[i] = 255;
  Write("o.mov", m);
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "o.mov");
  ImageF* img = (ImageF*)DSP_GetSlotImage(3);
  // The fill has to come after loading, which creates the slot's image, and before the first
  // render. Columns that no frame paints must still hold it at the end.
  memset(img->pixels, 0xAB, 32 * 4 * 3);
  DSP_PlayBmpAnime(h, 1, 1);
  RenderAt(kStart);
  RenderAt(kStart + 66 + 1000);
  EXPECT_EQ(g_BmpAnimeHandles[h].framesRead, 17);
  for (int x = 0; x < 32; x++) {
    const uint8_t* p = img->pixels + 3 * x;
    // Columns 0 to 16 are each painted by a different frame, so finding all of them proves that
    // the late frames were drawn one after another and not just the last.
    if (x <= 16) {
      int index = m.frames[x].indices[x];
      // Relies on the pattern's palette giving each index a red of the same value.
      EXPECT_EQ(p[2], index) << "column " << x << " drawn by frame " << x;
    } else {
      EXPECT_EQ(p[0], 0xAB) << "column " << x << " keeps the target";
      EXPECT_EQ(p[2], 0xAB);
    }
  }
}

TEST_F(MovTest, FlaggedChunkStopsTheCatchUpAndTheRestFollowsNextRender) {
  MkMovMovie m = Pattern(32, 16, 40);
  // A chunk flag of 1 marks a frame that a late movie must not skip past.
  m.frames[5].flags = 1;
  Write("f.mov", m);
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "f.mov");
  DSP_PlayBmpAnime(h, 1, 1);
  RenderAt(kStart);
  RenderAt(kStart + 1066);
  // Frame 16 would be due, but reading stops at the flagged frame 5 after six chunks in all.
  EXPECT_EQ(FrameInSlot(3), 5);
  EXPECT_EQ(g_BmpAnimeHandles[h].framesRead, 6);
  // Next render at +1082: frame 6 due at +400, n = 1 + 682 * 15 / 1000 = 11.
  RenderAt(kStart + 1082);
  // Eleven chunks starting with frame 6 end on frame 16, so one more render is enough to catch up
  // after the stop.
  EXPECT_EQ(FrameInSlot(3), 16);
}

TEST_F(MovTest, TopBitOfTheChunkFlagsIsIgnored) {
  MkMovMovie m = Pattern(32, 16, 40);
  // Only the top bit is set, so the catch-up goes straight through frame 5 to frame 16, unlike the
  // test above.
  m.frames[5].flags = 0x80000000u;
  Write("f.mov", m);
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "f.mov");
  DSP_PlayBmpAnime(h, 1, 1);
  RenderAt(kStart);
  RenderAt(kStart + 1066);
  EXPECT_EQ(FrameInSlot(3), 16);
}

TEST_F(MovTest, EndOfFileWhileSkippingDecodesTheLastFrameAndEnds) {
  Write("e.mov", Pattern(32, 16, 10));
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "e.mov");
  DSP_PlayBmpAnime(h, 1, 1);
  RenderAt(kStart);
  // Sixteen chunks are wanted but only nine are left after frame 0; the last one read is shown, so
  // the slot is not left on an old picture.
  RenderAt(kStart + 1066);
  EXPECT_EQ(FrameInSlot(3), 9);
  EXPECT_EQ(DSP_GetBmpAnimeState(h), MOV_STATE_ENDED);
  EXPECT_EQ(DSP_GetBmpAnimeLoops(h), 0);
  RenderAt(kStart + 3000);
  EXPECT_EQ(FrameInSlot(3), 9);  // an ended movie keeps its last frame
}

TEST_F(MovTest, ClockWrapIsHarmless) {
  Write("a.mov", Pattern(32, 16, 40));
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "a.mov");
  // Sixteen milliseconds before the 32-bit clock wraps. start + 80 therefore reads 64, and only an
  // unsigned difference gives the true 80 ms.
  const uint32_t start = 0xFFFFFFF0u;
  FakeSetTime(start);
  DSP_PlayBmpAnime(h, 1, 1);
  RenderAt(start);
  RenderAt(start + 80);  // past the wrap: +80 ms
  EXPECT_EQ(FrameInSlot(3), 1);
  // At +208 frame 3, due at +200, is showing, so timing stays right on later renders after the
  // wrap.
  RenderAt(start + 208);
  EXPECT_EQ(FrameInSlot(3), 3);
}

struct LoopCase {
  // The value handed to DSP_PlayBmpAnime, and below it the number of times the last frame must be
  // reached before the movie ends.
  int loops;
  int passes;
};

class MovLoopTest : public MovTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(MovLoopTest, PassesThenEndsWithTheLastFrame) {
  Write("l.mov", Pattern(32, 16, 3));
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "l.mov");
  DSP_PlayBmpAnime(h, 1, GetParam().loops);
  int passes = 0, last = -1;
  // The limit of 200 renders, a little over three seconds of fake time, keeps a movie that never
  // ends from hanging the test.
  for (int i = 0; i < 200 && DSP_GetBmpAnimeState(h) == MOV_STATE_PLAYING; i++) {
    RenderAt(kStart + 16 * i);
    int f = FrameInSlot(3);
    // A frame stays up for several renders, so a pass is counted only when frame 2 appears after a
    // different one.
    if (f == 2 && last != 2) passes++;
    last = f;
  }
  EXPECT_EQ(passes, GetParam().passes);
  EXPECT_EQ(DSP_GetBmpAnimeState(h), MOV_STATE_ENDED);
  EXPECT_EQ(FrameInSlot(3), 2);
}

// A loops value of 0 gives two passes, while 1 and 3 give exactly as many passes as they say.
INSTANTIATE_TEST_SUITE_P(Loops, MovLoopTest, ::testing::Values(LoopCase{0, 2}, LoopCase{1, 1}, LoopCase{3, 3}),
                         [](const auto& info) { return "loops" + std::to_string(info.param.loops); });

TEST_F(MovTest, ContinueStartsAnOpenedMovieFromNow) {
  Write("a.mov", Pattern(32, 16, 40));
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "a.mov");
  FakeSetTime(kStart + 5000);
  // The movie was opened five seconds earlier, but its time counts from this call: frame 0 at
  // +5000, and frame 1 at +5080, 80 ms into playing.
  DSP_PlayBmpAnime(h, 0, 1);
  EXPECT_EQ(MOV_ContinueBmpAnime(h, 1), 0);  // already playing
  RenderAt(kStart + 5000);
  EXPECT_EQ(FrameInSlot(3), 0);
  RenderAt(kStart + 5080);
  EXPECT_EQ(FrameInSlot(3), 1);
}

// ---- frames into every depth ------------------------------------------------------

struct DepthCase {
  int format;
  bool lzss;
};

class MovDepthTest : public MovTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(MovDepthTest, FrameMapsThroughItsPalette) {
  const DepthCase c = GetParam();
  Write("d.mov", Pattern(24, 10, 2, 15, c.lzss));
  // The expected frame is built the same way for raw and packed cases, so both kinds of file have
  // to decode to one and the same picture.
  MkMovFrame f = MKMOV_Pattern(24, 10, 0, true);
  if (c.lzss) { ASSERT_LT(MKMOV_FrameData(f).size(), 24u * 10 + 1024) << "the frame must really be packed"; }
  // Whatever the ring's last 18 bytes hold, the frame decodes the same.
  memset(g_LzssRing + 4078, 0x5A, 18);
  int h = DSP_LoadBmpAnime(7, c.format, "d.mov");
  DSP_PlayBmpAnime(h, 1, 1);
  RenderAt(kStart);
  ImageSlot* s = DSP_Slot(7);
  ASSERT_EQ((int)s->format, c.format);
  for (int i = 0; i < 24 * 10; i++) {
    // A palette entry takes four bytes in the order blue, green, red and a fourth one, the order
    // in which the 24-bit and 32-bit pixels are compared below.
    const uint8_t* e = &f.palette[4 * f.indices[i]];
    switch (c.format) {
      case IMG_FMT_B:
        ASSERT_EQ(s->image8.indices[i], f.indices[i]);
        break;
      case IMG_FMT_H: {
        // Each colour keeps its upper five bits, with red on top: red 255, green 0 and blue 8 give
        // 31 * 1024 + 1 = 31745.
        uint16_t want = (uint16_t)(((e[2] >> 3) << 10) | ((e[1] >> 3) << 5) | (e[0] >> 3));
        ASSERT_EQ(s->image16.pixels[i], want) << i;
        break;
      }
      case IMG_FMT_F:
        ASSERT_EQ(memcmp(s->image24.pixels + 3 * i, e, 3), 0) << i;
        break;
      case IMG_FMT_T:
        // All four bytes of the entry are expected, the fourth included.
        ASSERT_EQ(memcmp(s->image32.pixels + 4 * i, e, 4), 0) << i;
        break;
    }
  }
  // An 8-bit image stores bare indices, so the frame's palette, 256 entries of four bytes, has to
  // arrive with them.
  if (c.format == IMG_FMT_B) {
    EXPECT_EQ(memcmp(s->image8.palette, f.palette.data(), 1024), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, MovDepthTest,
                         ::testing::Values(DepthCase{IMG_FMT_B, true}, DepthCase{IMG_FMT_H, true},
                                           DepthCase{IMG_FMT_F, true}, DepthCase{IMG_FMT_T, true},
                                           DepthCase{IMG_FMT_B, false}, DepthCase{IMG_FMT_H, false},
                                           DepthCase{IMG_FMT_F, false}, DepthCase{IMG_FMT_T, false}),
                         [](const auto& info) {
                           return std::string("fmt") + std::to_string(info.param.format) +
                                  (info.param.lzss ? "_lzss" : "_raw");
                         });

TEST_F(MovTest, RawFrameSmallerThanItsTargetIsCopiedOnlyAsFarAsItReaches) {
  Write("r.mov", Pattern(8, 4, 1, 15, false));
  int h = MOV_OpenBmpAnime("mov\\r.mov");
  ASSERT_GE(h, 0);
  // Uses the MOV calls directly, because a slot would get an image of the movie's own size and the
  // target here has to be larger.
  MOV_StartBmpAnime(h, MOV_STATE_PLAYING, 1);
  ImageF big = {};
  IMG_Alloc_F(&big, 16, 16);
  memset(big.pixels, 0xAB, 16 * 16 * 3);
  MOV_UpdateBmpAnime(h, &big, 24, 0);
  MkMovFrame f = MKMOV_Pattern(8, 4, 0, false);
  // The frame has 8 * 4 = 32 pixels, so pixel 31 is the last one written and pixel 32 still holds
  // the fill. They are copied as one run, without regard to the target's width of 16.
  EXPECT_EQ(memcmp(big.pixels + 3 * 31, &f.palette[4 * f.indices[31]], 3), 0);
  EXPECT_EQ(big.pixels[3 * 32], 0xAB);
  EXPECT_EQ(big.pixels[3 * 255 + 2], 0xAB);
  IMG_Free_T(&big);
  MOV_CloseBmpAnime(h);
}

// ---- the screen ---------------------------------------------------------------------

TEST_F(MovTest, DoubledMovieFillsTheScreenIn2x2Blocks) {
  Write("s.mov", Pattern(320, 240, 2));
  // Slot -1 plays the movie straight onto the render target instead of into an image slot.
  int h = DSP_LoadBmpAnime(-1, IMG_FMT_F, "s.mov");
  ASSERT_GE(h, 0);
  DSP_PlayBmpAnime(h, 1, 1);
  memset(screen_.pixels, 0xAB, 640 * 480 * 3);
  RenderAt(kStart);
  MkMovFrame f = MKMOV_Pattern(320, 240, 0, true);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      // Halving both coordinates finds the source pixel: screen pixels (6, 4), (7, 4), (6, 5) and
      // (7, 5) all come from movie pixel (3, 2).
      const uint8_t* e = &f.palette[4 * f.indices[(y / 2) * 320 + x / 2]];
      ASSERT_EQ(memcmp(screen_.pixels + 3 * (y * 640 + x), e, 3), 0) << x << "," << y;
    }
}

TEST_F(MovTest, Movie640x352LeavesSixtyFourRowsAboveAndBelow) {
  Write("w.mov", Pattern(640, 352, 2));
  int h = DSP_LoadBmpAnime(-1, IMG_FMT_F, "w.mov");
  DSP_PlayBmpAnime(h, 1, 1);
  memset(screen_.pixels, 0xAB, 640 * 480 * 3);
  RenderAt(kStart);
  MkMovFrame f = MKMOV_Pattern(640, 352, 0, true);
  for (int y = 0; y < 480; y++) {
    const uint8_t* row = screen_.pixels + 3 * 640 * y;
    // The movie is centred: (480 - 352) / 2 = 64 rows stay free above it, and it ends at row 64 +
    // 352 = 416. The free rows keep the fill, so the render does not blacken them.
    if (y < 64 || y >= 416) {
      for (int i = 0; i < 640 * 3; i++) ASSERT_EQ(row[i], 0xAB) << "row " << y;
    } else {
      for (int x = 0; x < 640; x++)
        ASSERT_EQ(memcmp(row + 3 * x, &f.palette[4 * f.indices[(y - 64) * 640 + x]], 3), 0) << x << "," << y;
    }
  }
}

// ---- opens that fail --------------------------------------------------------------------

int CountLog(const std::string& text, size_t from) {
  int n = 0;
  for (size_t i = from; i < FakeLogLines().size(); i++)
    if (FakeLogLines()[i].find(text) != std::string::npos) n++;
  return n;
}

TEST_F(MovTest, ThirtyThirdOpenLogsTheOverflowAndAnswersMinusOne) {
  Write("a.mov", Pattern(8, 8, 1));
  const size_t logged = FakeLogLines().size();
  // Handles are given out from the lowest free one, so handle i belongs to slot 10 + i.
  for (int i = 0; i < 32; i++) ASSERT_EQ(DSP_LoadBmpAnime(10 + i, IMG_FMT_F, "a.mov"), i);
  EXPECT_EQ(DSP_LoadBmpAnime(50, IMG_FMT_F, "a.mov"), -1);
  EXPECT_EQ(CountLog("DSP_LoadBmpAnime ハンドルオーバーフロー\nムービーを開きすぎたり閉じ忘れたりしてませんか？　[最大３２個]\n", logged), 1);
  // A refused open must not leave an image behind in the slot it was meant for.
  EXPECT_FALSE(DSP_IsSlotUsed(50));
  // Freeing handle 4 also empties its slot, 14, and makes 4 the lowest free handle for the next
  // open.
  DSP_FreeBmpAnime(4);
  EXPECT_FALSE(DSP_IsSlotUsed(14));
  EXPECT_EQ(DSP_LoadBmpAnime(50, IMG_FMT_F, "a.mov"), 4);
}

TEST_F(MovTest, MissingFileShowsTheOpenBoxAndBindsNothing) {
  // The failures have different answers: -1 when all handles are taken, -2 when the file does not
  // open, and -3 for a slot number outside the table.
  EXPECT_EQ(DSP_LoadBmpAnime(3, IMG_FMT_F, "nope.mov"), -2);
  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes().back().text, "動画ファイルオープン失敗[mov\\nope.mov]");
  for (const MovieBinding& b : g_MovieBindings) EXPECT_FALSE(b.inUse);
  EXPECT_FALSE(DSP_IsSlotUsed(3));
}

TEST_F(MovTest, ScreenMovieNot640WideIsBoundButNotDrawn) {
  Write("n.mov", Pattern(400, 300, 2));
  const size_t logged = FakeLogLines().size();
  int h = DSP_LoadBmpAnime(-1, IMG_FMT_F, "n.mov");
  ASSERT_GE(h, 0);
  // The wrong width is only logged; the open still succeeds and the caller gets a handle to free.
  EXPECT_EQ(CountLog("画面サイズと直展開ムービーの横サイズが合いません、画像が破壊されます\n", logged), 1);
  EXPECT_TRUE(g_MovieBindings[h].inUse);
  DSP_PlayBmpAnime(h, 1, 1);
  memset(screen_.pixels, 0xAB, 640 * 480 * 3);
  RenderAt(kStart);
  for (int i = 0; i < 640 * 480 * 3; i++) ASSERT_EQ(screen_.pixels[i], 0xAB);
  // The movie is playing, yet not even its first chunk is read, so the wrong width stops the
  // decoding and not just the drawing.
  EXPECT_EQ(g_BmpAnimeHandles[h].framesRead, 0);
}

TEST_F(MovTest, BrokenHeadersAreRefusedAsFilesThatDoNotOpen) {
  struct Broken {
    const char* name;
    std::string bytes;
  };
  MkMovMovie good = Pattern(8, 8, 1);
  std::vector<uint8_t> b = MKMOV_Build(good);
  std::string g(b.begin(), b.end());
  std::string rate0 = g, wide = g, zero = g;
  // Each copy of a good file gets one defect. The short one keeps 20 bytes, fewer than the 24 that
  // come before the first chunk.
  rate0[5] = 0;
  wide[10] = 1;  // 65544 wide
  zero[12] = zero[13] = 0;
  const Broken cases[] = {{"rate0", rate0}, {"wide", wide}, {"zero", zero}, {"short", g.substr(0, 20)}};
  for (const Broken& c : cases) {
    FilTest_Write(std::string("mov/") + c.name, c.bytes);
    size_t boxes = FakeBoxes().size();
    // A file that exists but has a bad header gives the same answer and the same single box as a
    // missing one.
    EXPECT_EQ(DSP_LoadBmpAnime(3, IMG_FMT_F, c.name), -2) << c.name;
    EXPECT_EQ(FakeBoxes().size(), boxes + 1) << c.name;
  }
}

TEST_F(MovTest, FileThatDoesNotCloseShowsTheCloseBoxOnceAndTheHandleIsCleared) {
  Write("c.mov", Pattern(8, 8, 2));
  Write("d.mov", Pattern(8, 8, 2));
  int h = MOV_OpenBmpAnime("mov\\c.mov");
  int other = MOV_OpenBmpAnime("mov\\d.mov");
  ASSERT_GE(h, 0);
  ASSERT_GE(other, 0);
  // The failure is tied to this file name, so closing d.mov further down still works.
  FakeFailNextClose("c.mov");
  const size_t boxes = FakeBoxes().size();
  // Closing answers 1 even though the file did not close; the failure is seen only in the box. The
  // handle is emptied all the same, so it can be used again.
  EXPECT_EQ(MOV_CloseBmpAnime(h), 1);
  ASSERT_EQ(FakeBoxes().size(), boxes + 1);
  EXPECT_EQ(FakeBoxes().back().text, "動画ファイルが閉じません");
  EXPECT_EQ(FakeFailedCloses(), 1);
  const BmpAnimeHandle& c = g_BmpAnimeHandles[h];
  EXPECT_EQ(c.open, 0);
  EXPECT_EQ(c.fd, -1);
  EXPECT_EQ(c.frame, nullptr);
  EXPECT_EQ(c.toneR, 128);
  EXPECT_EQ(c.toneG, 128);
  EXPECT_EQ(c.toneB, 128);
  // Closing it again, closing the other movie (whose close works) and
  // reusing the handle show nothing more.
  EXPECT_EQ(MOV_CloseBmpAnime(h), 1);
  EXPECT_EQ(MOV_CloseBmpAnime(other), 1);
  EXPECT_EQ(MOV_OpenBmpAnime("mov\\c.mov"), h);
  EXPECT_EQ(MOV_CloseAllBmpAnime(), 1);
  EXPECT_EQ(FakeBoxes().size(), boxes + 1);
  EXPECT_EQ(FakeFileOpens("mov/c.mov"), 2);
}

TEST_F(MovTest, OversizedChunkEndsTheMovie) {
  MkMovMovie m = Pattern(8, 8, 3);
  std::vector<uint8_t> b = MKMOV_Build(m);
  // The second chunk's size (in the first chunk's last 8 bytes) made huge.
  uint32_t first = b[16] | (b[17] << 8) | (b[18] << 16) | ((uint32_t)b[19] << 24);
  // The first chunk's size is stored at byte 16 and its data starts at byte 24. Its last eight
  // bytes announce the next chunk, so the size to damage is at 24 + first - 8.
  size_t at = 24 + first - 8;
  b[at] = 0xFF, b[at + 1] = 0xFF, b[at + 2] = 0xFF, b[at + 3] = 0x7F;
  FilTest_Write("mov/big.mov", std::string(b.begin(), b.end()));
  int h = DSP_LoadBmpAnime(3, IMG_FMT_F, "big.mov");
  DSP_PlayBmpAnime(h, 1, 1);
  RenderAt(kStart);
  EXPECT_EQ(FrameInSlot(3), 0);
  RenderAt(kStart + 80);
  // Frame 1 is due at +66, but its chunk cannot be read. The movie ends instead of reporting an
  // error, and the slot keeps frame 0.
  EXPECT_EQ(DSP_GetBmpAnimeState(h), MOV_STATE_ENDED);
  EXPECT_EQ(FrameInSlot(3), 0);
}

TEST_F(MovTest, HandlesOutsideTheTableAnswerZero) {
  EXPECT_EQ(DSP_GetBmpAnimeState(-1), 0);
  EXPECT_EQ(DSP_GetBmpAnimeLoops(32), 0);
  EXPECT_EQ(MOV_StartBmpAnime(40, 1, 1), 0);
  EXPECT_EQ(MOV_UpdateBmpAnime(-5, &screen_, 24, 0), 0);
  DSP_FreeBmpAnime(99);
  // Slot 256 is refused before the file is looked for: no a.mov is written in this test, and a
  // missing file would have given -2.
  EXPECT_EQ(DSP_LoadBmpAnime(256, IMG_FMT_F, "a.mov"), -3);
}

}  // namespace
