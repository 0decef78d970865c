// The AVI file library against files made by the ffmpeg program: stream
// headers read from the file, frames equal to ffmpeg's own decode at the
// size and depth asked for, key-frame seeks, and the open results.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/plt_avi.h"
#include "tests/support/avi_fixture.h"
#include "tests/support/fil_tempdir.h"

namespace {

class PltAviTest : public FilTempDirTest {
 protected:
  void SetUp() override {
    // Runs before the skip, so that the base TearDown, which is called for skipped tests too, has
    // its matching set-up.
    FilTempDirTest::SetUp();
    if (!AviFixture_HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg program is missing: no AVI fixtures";
  }
  void TearDown() override {
    // The switch is global. Clearing it here keeps a test that sets it from turning the rows of
    // later tests, even when an assertion ends that test early.
    g_PltAviBottomUp = 0;
    FilTempDirTest::TearDown();
  }
  // A failed open is recorded but doesn't stop the test, so callers check the result for null.
  // They also release the file.
  PltAviFile* Open(const std::string& path) {
    PltAviFile* f = nullptr;
    EXPECT_EQ(PLT_AviFileOpen(path.c_str(), &f), PLT_AVI_OK) << path;
    return f;
  }
  // The index of the first video stream.
  static int VideoStream(PltAviFile* f) {
    // Returns -1 when no stream is video; a stream whose header can't be read is passed over.
    PltAviFileInfo fi;
    PLT_AviFileInfo(f, &fi);
    for (uint32_t i = 0; i < fi.streams; i++) {
      PltAviStreamInfo si;
      if (PLT_AviStreamInfo(f, i, &si) == 0 && si.type == PLT_AVI_VIDS) return (int)i;
    }
    return -1;
  }
};

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits and underscores. The codec text goes to ffmpeg as arguments.
struct CodecCase {
  const char* name;
  const char* codec;
  int bits;
  int w, h;  // asked size
};

class PltAviDecodeTest : public PltAviTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(PltAviDecodeTest, EveryFrameEqualsFfmpegsOwnDecode) {
  const CodecCase c = GetParam();
  ASSERT_TRUE(AviFixture_MakeVideo("m.avi", 64, 48, 15, 12, c.codec));
  // The reference has to have the same byte layout as the frames asked for: 5-5-5 words, three
  // bytes in the order blue, green, red, or the same with a fourth unused byte.
  const char* pixfmt = c.bits == 16 ? "rgb555le" : c.bits == 24 ? "bgr24" : "bgr0";
  std::vector<uint8_t> ref = AviFixture_Decode("m.avi", c.w, c.h, pixfmt);
  // Rows are counted without padding. For 64x48 at 24 bits this is 64 * 48 * 3 = 9216 bytes, so
  // the twelve reference frames take 110592.
  const size_t frameBytes = (size_t)c.w * c.h * (c.bits / 8);
  // The loops below index the reference by frame, so a short decode has to stop the test here.
  ASSERT_EQ(ref.size(), frameBytes * 12);
  PltAviFile* f = Open("m.avi");
  ASSERT_NE(f, nullptr);
  int v = VideoStream(f);
  ASSERT_GE(v, 0);
  PltAviStreamInfo si;
  ASSERT_EQ(PLT_AviStreamInfo(f, (uint32_t)v, &si), 0);
  EXPECT_EQ(si.length, 12u);
  // The frame rate is a fraction; the cast keeps the division from dropping a remainder and so
  // accepting a rate slightly above 15.
  EXPECT_EQ((double)si.rate / si.scale, 15.0);
  PltAviFrameFormat want = {40, c.w, c.h, 1, (uint16_t)c.bits, 0, (uint32_t)frameBytes};
  PltAviGetFrame* g = PLT_AviGetFrameOpen(f, (uint32_t)v, &want);
  ASSERT_NE(g, nullptr);
  for (int i = 0; i < 12; i++) {
    uint32_t size = 0;
    const uint8_t* px = PLT_AviGetFrame(g, i, &size);
    ASSERT_NE(px, nullptr) << "frame " << i;
    ASSERT_EQ(size, frameBytes);
    if (c.bits == 16) {
      // The unused top bit of each word is not part of the picture.
      for (size_t k = 0; k < frameBytes; k += 2) {
        // Both sides are put together low byte first, then masked to the fifteen colour bits.
        uint16_t a = (uint16_t)((px[k] | px[k + 1] << 8) & 0x7FFF);
        uint16_t b = (uint16_t)((ref[frameBytes * i + k] | ref[frameBytes * i + k + 1] << 8) & 0x7FFF);
        ASSERT_EQ(a, b) << "frame " << i << " byte " << k;
      }
    } else if (c.bits == 32) {
      // Compares three bytes of every four, since the fourth carries no colour.
      for (size_t k = 0; k < frameBytes; k += 4)
        ASSERT_EQ(memcmp(px + k, &ref[frameBytes * i + k], 3), 0) << "frame " << i << " pixel " << k / 4;
    } else {
      ASSERT_EQ(memcmp(px, &ref[frameBytes * i], frameBytes), 0) << "frame " << i;
    }
  }
  PLT_AviGetFrameClose(g);
  PLT_AviFileRelease(f);
}

// The source is 64x48 in every case. The last two ask for another size, one doubled and one
// halved, so they compare the scaling with ffmpeg's as well.
INSTANTIATE_TEST_SUITE_P(
    Codecs, PltAviDecodeTest,
    ::testing::Values(CodecCase{"cinepak24", "-c:v cinepak", 24, 64, 48},
                      CodecCase{"cinepak32", "-c:v cinepak", 32, 64, 48},
                      CodecCase{"cinepak16", "-c:v cinepak", 16, 64, 48},
                      CodecCase{"msvideo1_24", "-c:v msvideo1", 24, 64, 48},
                      CodecCase{"raw24", "-c:v rawvideo -pix_fmt bgr24", 24, 64, 48},
                      CodecCase{"raw24_scaled", "-c:v rawvideo -pix_fmt bgr24", 24, 128, 96},
                      CodecCase{"cinepak_scaled", "-c:v cinepak", 32, 32, 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PltAviTest, FrameSevenAfterFrameZeroEqualsSequentialDecoding) {
  // The option -g 5 keeps key frames at most five apart. The frames between them may build on
  // earlier ones, so a jump has to start decoding at a key frame before its target.
  ASSERT_TRUE(AviFixture_MakeVideo("k.avi", 64, 48, 15, 20, "-c:v cinepak -g 5"));
  PltAviFile* f = Open("k.avi");
  ASSERT_NE(f, nullptr);
  PltAviFrameFormat want = {40, 64, 48, 1, 24, 0, 64 * 48 * 3};
  PltAviGetFrame* seq = PLT_AviGetFrameOpen(f, 0, &want);
  // A second reader on the same file and stream: the two must keep separate positions, or the
  // sequential pass would disturb the jumps.
  PltAviGetFrame* jump = PLT_AviGetFrameOpen(f, 0, &want);
  ASSERT_NE(seq, nullptr);
  ASSERT_NE(jump, nullptr);
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 20; i++) {
    const uint8_t* p = PLT_AviGetFrame(seq, i, nullptr);
    ASSERT_NE(p, nullptr);
    // Copied, so that the comparison below does not depend on the reader's buffer surviving the
    // next call.
    frames.emplace_back(p, p + 64 * 48 * 3);
  }
  // Forward jumps, jumps back, a far jump and the same frame twice.
  for (int i : {0, 7, 7, 3, 19, 1, 12, 0}) {
    const uint8_t* p = PLT_AviGetFrame(jump, i, nullptr);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(memcmp(p, frames[i].data(), frames[i].size()), 0) << "frame " << i;
  }
  // Twenty frames have the indexes 0 to 19, so 20 is the first invalid one.
  EXPECT_EQ(PLT_AviGetFrame(jump, 20, nullptr), nullptr);  // past the end
  PLT_AviGetFrameClose(seq);
  PLT_AviGetFrameClose(jump);
  PLT_AviFileRelease(f);
}

TEST_F(PltAviTest, NullFramesRepeatTheFrameBefore) {
  // Frames 3 and 6 dropped: the file keeps empty chunks in their place.
  ASSERT_TRUE(AviFixture_Make("d.avi", "-f lavfi -i testsrc=size=32x24:rate=10:duration=1 "
                                       "-vf select='not(eq(n\\,3)+eq(n\\,6))' -vsync passthrough -c:v cinepak"));
  // The frames the file holds: 0, 1, 2, 4, 5, 7, 8, 9.
  std::vector<uint8_t> ref = AviFixture_Decode("d.avi", 32, 24, "bgr24", "-vsync passthrough");
  const size_t n = 32 * 24 * 3;
  ASSERT_EQ(ref.size(), n * 8);
  // Each dropped frame repeats its predecessor and shifts the later ones down by one. Index 3
  // shows reference 2 again and index 4 shows reference 3; after the second gap, index 7 shows
  // reference 5.
  const int held[10] = {0, 1, 2, 2, 3, 4, 4, 5, 6, 7};  // reference frame of each index
  PltAviFile* f = Open("d.avi");
  ASSERT_NE(f, nullptr);
  PltAviStreamInfo si;
  ASSERT_EQ(PLT_AviStreamInfo(f, 0, &si), 0);
  // The length counts the empty chunks too: ten, although only eight pictures are stored.
  ASSERT_EQ(si.length, 10u);
  // The last field, the frame's size in bytes, may be left at 0.
  PltAviFrameFormat want = {40, 32, 24, 1, 24, 0, 0};
  PltAviGetFrame* g = PLT_AviGetFrameOpen(f, 0, &want);
  ASSERT_NE(g, nullptr);
  // After the pass in order, the jumps from 9 back to 3 and from 9 to 6 land directly on dropped
  // frames. The picture to repeat must then be found by seeking, as the one shown last is the
  // wrong one.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 2, 4, 6, 9, 6}) {
    const uint8_t* p = PLT_AviGetFrame(g, i, nullptr);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(memcmp(p, &ref[n * held[i]], n), 0) << "frame " << i;
  }
  PLT_AviGetFrameClose(g);
  PLT_AviFileRelease(f);
}

TEST_F(PltAviTest, BottomUpSwitchReversesTheRows) {
  ASSERT_TRUE(AviFixture_MakeVideo("r.avi", 64, 48, 15, 2, "-c:v rawvideo -pix_fmt bgr24"));
  std::vector<uint8_t> ref = AviFixture_Decode("r.avi", 64, 48, "bgr24");
  PltAviFile* f = Open("r.avi");
  ASSERT_NE(f, nullptr);
  // Set before the reader is opened, so it is in force for both the opening and the decoding.
  g_PltAviBottomUp = 1;
  PltAviFrameFormat want = {40, 64, 48, 1, 24, 0, 0};
  PltAviGetFrame* g = PLT_AviGetFrameOpen(f, 0, &want);
  const uint8_t* p = PLT_AviGetFrame(g, 0, nullptr);
  ASSERT_NE(p, nullptr);
  // Row y must equal reference row 47 - y: the first row delivered is the last of the picture. A
  // row is 64 * 3 = 192 bytes.
  for (int y = 0; y < 48; y++) ASSERT_EQ(memcmp(p + 64 * 3 * y, &ref[64 * 3 * (47 - y)], 64 * 3), 0) << y;
  PLT_AviGetFrameClose(g);
  PLT_AviFileRelease(f);
}

TEST_F(PltAviTest, StreamsInFileOrderWithTheAudioFormatTag) {
  // The order of the two -map options puts the sound in stream 0 and the picture in stream 1, so
  // code that takes stream 0 for the video fails here.
  ASSERT_TRUE(AviFixture_MakeVideo("a.avi", 32, 24, 10, 10, "-c:v cinepak -c:a pcm_s16le",
                                   "-f lavfi -i sine=frequency=440:duration=1 -map 1:a -map 0:v"));
  PltAviFile* f = Open("a.avi");
  ASSERT_NE(f, nullptr);
  PltAviFileInfo fi;
  ASSERT_EQ(PLT_AviFileInfo(f, &fi), 0);
  ASSERT_EQ(fi.streams, 2u);
  EXPECT_EQ(fi.width, 32u);
  PltAviStreamInfo s0, s1;
  ASSERT_EQ(PLT_AviStreamInfo(f, 0, &s0), 0);
  ASSERT_EQ(PLT_AviStreamInfo(f, 1, &s1), 0);
  EXPECT_EQ(s0.type, PLT_AVI_AUDS);
  EXPECT_EQ(s1.type, PLT_AVI_VIDS);
  EXPECT_EQ(s1.length, 10u);
  // Two streams have the indexes 0 and 1. Reusing s0 as the output is fine because its checks are
  // done.
  EXPECT_NE(PLT_AviStreamInfo(f, 2, &s0), 0);
  PltAviAudioFormat af;
  ASSERT_EQ(PLT_AviReadAudioFormat(f, 0, &af), 0);
  // Tag 1 is plain PCM, as the pcm_s16le encoder writes it.
  EXPECT_EQ(af.formatTag, 1);
  EXPECT_EQ(af.bitsPerSample, 16);
  PltAviFrameFormat vf;
  ASSERT_EQ(PLT_AviReadVideoFormat(f, 1, &vf), 0);
  EXPECT_EQ(vf.width, 32);
  EXPECT_EQ(vf.height, 24);
  // The video stream decodes although audio comes first.
  PltAviFrameFormat want = {40, 32, 24, 1, 24, 0, 0};
  PltAviGetFrame* g = PLT_AviGetFrameOpen(f, 1, &want);
  ASSERT_NE(g, nullptr);
  EXPECT_NE(PLT_AviGetFrame(g, 9, nullptr), nullptr);
  // The same format was just accepted for stream 1, so only the kind of stream can be the reason
  // for the refusal.
  EXPECT_EQ(PLT_AviGetFrameOpen(f, 0, &want), nullptr);  // no frames from audio
  PLT_AviGetFrameClose(g);
  PLT_AviFileRelease(f);
}

TEST_F(PltAviTest, RateScaleAndLengthComeFromTheStreamHeader) {
  // 30000/1001 frames per second, as the period's NTSC-rate files.
  ASSERT_TRUE(AviFixture_Make("n.avi", "-f lavfi -i testsrc=size=32x24:rate=30000/1001 -frames:v 7 -c:v cinepak"));
  PltAviFile* f = Open("n.avi");
  ASSERT_NE(f, nullptr);
  PltAviStreamInfo si;
  ASSERT_EQ(PLT_AviStreamInfo(f, 0, &si), 0);
  EXPECT_EQ(si.length, 7u);
  // Cross-multiplied, so any pair with the ratio 30000/1001 passes, reduced or not. The 64-bit
  // casts keep large header values from wrapping.
  EXPECT_EQ((uint64_t)si.rate * 1001, (uint64_t)si.scale * 30000);
  PLT_AviFileRelease(f);
}

TEST_F(PltAviTest, FormatsThatCannotBeDeliveredAreRefused) {
  ASSERT_TRUE(AviFixture_MakeVideo("m.avi", 32, 24, 15, 2, "-c:v cinepak"));
  PltAviFile* f = Open("m.avi");
  ASSERT_NE(f, nullptr);
  // Each entry spoils one field of a request that would otherwise be valid: depths of 8 and 12, a
  // zero width, a zero height, a compression other than 0, and a negative width.
  const PltAviFrameFormat bad[] = {
      {40, 32, 24, 1, 8, 0, 0},  {40, 32, 24, 1, 12, 0, 0}, {40, 0, 24, 1, 24, 0, 0},
      {40, 32, 0, 1, 24, 0, 0},  {40, 32, 24, 1, 24, 1, 0}, {40, -32, 24, 1, 24, 0, 0},
  };
  for (const PltAviFrameFormat& b : bad) EXPECT_EQ(PLT_AviGetFrameOpen(f, 0, &b), nullptr) << b.bitCount;
  PLT_AviFileRelease(f);
}

TEST_F(PltAviTest, OpenResults) {
  FilTest_Write("text.avi", "just some text, no RIFF form here");
  // The length is given because the text contains zero bytes; without it the string would end at
  // the first one.
  FilTest_Write("wave.avi", std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
  // The list claims 0x40 = 64 bytes, but the file ends after its type, so this counts as a read
  // error and not as a foreign format.
  FilTest_Write("cut.avi", std::string("RIFF\xff\0\0\0AVI LIST\x40\0\0\0hdrl", 24));
  // The sizes are right here: 16 bytes follow the RIFF size field. Only the header list is absent,
  // which gives the bad-format result.
  FilTest_Write("nohdrl.avi", std::string("RIFF\x10\0\0\0AVI JUNK\x04\0\0\0abcd", 24));
  struct Case {
    const char* path;
    int32_t result;
  } cases[] = {
      {"missing.avi", PLT_AVIERR_FILEOPEN}, {"text.avi", PLT_AVIERR_NOHANDLER},
      {"wave.avi", PLT_AVIERR_NOHANDLER},   {"cut.avi", PLT_AVIERR_FILEREAD},
      {"nohdrl.avi", PLT_AVIERR_BADFORMAT},
  };
  for (const Case& c : cases) {
    // Starts as a non-null dummy, so the check below proves that a failed open writes null. It
    // must never be dereferenced.
    PltAviFile* f = reinterpret_cast<PltAviFile*>(1);
    EXPECT_EQ(PLT_AviFileOpen(c.path, &f), c.result) << c.path;
    EXPECT_EQ(f, nullptr) << c.path;
  }
}

}  // namespace
