// Whole wave files: what the byte searches find, what is refused or cut,
// and the boxes of a file that does not load.
#include <cstring>
#include "tests/sound/sound_fixture.h"

namespace {

std::string Riff(const std::string& contents) { return WavTest_Group("RIFF", "WAVE", contents); }
const std::string kSamples = WavTest_IndexPcm(300, 2, 16);
const std::string kFmt = WavTest_Chunk("fmt ", WavTest_FmtBody(1, 2, 44100, 16));

// A refused case leaves its data empty and its numbers 0, because the test checks only the result
// and the box for it and then moves on.
struct WaveCase {
  const char* name;
  std::string file;   // empty: no file at all
  bool loads;
  std::string data;   // the buffer's bytes when it loads
  uint16_t channels, bits;
  uint32_t rate;
};

std::vector<WaveCase> Cases() {
  std::string mono8 = WavTest_IndexPcm(500, 1, 8);
  // 16 bytes of format and 44 of filler make 60, four more than the 56-byte format area the reader
  // fills, so this case shows that the extra bytes do no harm.
  std::string fmt60 = WavTest_FmtBody(1, 2, 44100, 16) + std::string(44, 'x');
  // The two dots put the word "data" two bytes into the chunk's body, followed by a length of 8. A
  // walk from chunk to chunk would step over it, but the search by bytes stops here, so the case
  // expects "ABCDEFGH" and not kSamples.
  std::string fakeData = std::string("..data") + WavTest_Le32(8) + "ABCDEFGH";
  return {
      {"Stereo16", WavTest_PcmFile(2, 44100, 16, kSamples), true, kSamples, 2, 16, 44100},
      {"Mono8At11025", WavTest_PcmFile(1, 11025, 8, mono8), true, mono8, 1, 8, 11025},
      {"ListBeforeFmt", Riff(WavTest_Chunk("LIST", "INFOxxxx") + kFmt + WavTest_Chunk("data", kSamples)), true,
       kSamples, 2, 16, 44100},
      {"DataInsideAnEarlierChunk",
       Riff(kFmt + WavTest_Chunk("junk", fakeData) + WavTest_Chunk("data", kSamples)), true, "ABCDEFGH", 2, 16,
       44100},
      {"DataPastTheEndIsCut", Riff(kFmt + WavTest_Chunk("data", kSamples, 100000)), true, kSamples, 2, 16, 44100},
      {"Fmt60GivesItsFirst56", Riff(WavTest_Chunk("fmt ", fmt60) + WavTest_Chunk("data", kSamples)), true,
       kSamples, 2, 16, 44100},
      {"NoFmt", Riff(WavTest_Chunk("data", kSamples)), false, "", 0, 0, 0},
      {"NoData", Riff(kFmt + WavTest_Chunk("junk", kSamples)), false, "", 0, 0, 0},
      {"FmtPastTheEnd", Riff(WavTest_Chunk("fmt ", WavTest_FmtBody(1, 2, 44100, 16), 5000)), false, "", 0, 0, 0},
      {"NotRiff", "RIFX" + WavTest_PcmFile(2, 44100, 16, kSamples).substr(4), false, "", 0, 0, 0},
      {"NotWave", WavTest_Group("RIFF", "AVI ", kFmt + WavTest_Chunk("data", kSamples)), false, "", 0, 0, 0},
      {"Tiny", "RIFF", false, "", 0, 0, 0},
  };
}

TEST_F(SoundTest, WaveFilesLoadOrAreRefusedInsideTheFile) {
  Start();
  for (const WaveCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    FilTest_Write(std::string("ueb/") + c.name + ".wav", c.file);
    // Boxes pile up over the cases, so each case is measured against the count just before its
    // load.
    size_t boxes = FakeBoxes().size();
    // Starts at a length that no loading case expects, so a loader that left it unwritten would
    // fail the comparison below.
    uint32_t length = 12345;
    PltSoundBuffer b = SND_LoadWaveBuffer((std::string(c.name) + ".wav").c_str(), &length);
    if (!c.loads) {
      EXPECT_EQ(b, nullptr);
      ASSERT_EQ(FakeBoxes().size(), boxes + 1);
      EXPECT_EQ(FakeBoxes().back().text, std::string(c.name) + ".wav が読み込めませんでした。");
      continue;
    }
    // A failed ASSERT ends the whole test and the cases after it do not run, while a failed EXPECT
    // lets them go on.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FakeBoxes().size(), boxes);
    EXPECT_EQ(length, c.data.size());
    EXPECT_EQ(SoundTest_Bytes(b), c.data);
    WAVEFORMATEX f = {};
    ASSERT_EQ(PLT_SoundBufferGetFormat(b, &f, sizeof f, nullptr), DS_OK);
    EXPECT_EQ(f.nChannels, c.channels);
    EXPECT_EQ(f.wBitsPerSample, c.bits);
    EXPECT_EQ(f.nSamplesPerSec, c.rate);
    EXPECT_EQ(SND_BufferIsPlaying(b), 0);
    // Starts off centre, so the 0 checked below has to come from the call.
    int32_t pan = 1;
    PLT_SoundBufferGetPan(b, &pan);
    EXPECT_EQ(pan, 0);
    SND_BufferRelease(b);
  }
}

// The format buffer is filled with 0xEE first. Bytes 0 to 15 must then equal the fmt body, and
// bytes 16 to 55, for which the file holds nothing, must read 0, which only clearing by the reader
// can explain.
TEST_F(SoundTest, ReadingCopiesTheFmtBodyIntoAZeroedFormat) {
  Start();
  std::string fmt = WavTest_FmtBody(1, 1, 22050, 8);  // 16 bytes
  FilTest_Write("ueb/a.wav", Riff(WavTest_Chunk("fmt ", fmt) + WavTest_Chunk("data", "abcd")));
  uint8_t format[56];
  memset(format, 0xEE, sizeof format);
  uint32_t length = 0;
  uint8_t* data = SND_ReadWaveFile("a.wav", &length, format);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(std::string((char*)data, 4), "abcd");
  EXPECT_EQ(std::string((char*)format, 16), fmt);
  for (int i = 16; i < 56; i++) EXPECT_EQ(format[i], 0) << i;
  // The reader hands over a heap block that the caller must free.
  free(data);
}

// No loose "se_pak.wav" is written, so the bytes can only come from the archive's member.
TEST_F(SoundTest, AWaveFileLoadsFromThePakArchive) {
  Start();
  FilTest_WritePak("pak/ueb.pak", {{"se_pak.wav", WavTest_PcmFile(2, 44100, 16, kSamples)}});
  uint32_t length = 0;
  PltSoundBuffer b = SND_LoadWaveBuffer("se_pak.wav", &length);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SoundTest_Bytes(b), kSamples);
  SND_BufferRelease(b);
}

// Two layers report the same failure in turn: the file reading names folder and file, then the
// wave loader names the file alone. The order of the two boxes is part of what is checked.
TEST_F(SoundTest, AMissingFileShowsTheLoadersBoxThenItsOwn) {
  Start();
  EXPECT_EQ(SND_LoadWaveBuffer("none.wav", nullptr), nullptr);
  std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "ファイルが開けません[ueb,none.wav]");
  EXPECT_EQ(boxes[1], "none.wav が読み込めませんでした。");
}

// Output is 16-bit stereo and the file 8-bit mono, but both run at 11025, so file frame i must
// come out as output frame i with nothing resampled.
TEST_F(SoundTest, AnEightBitMonoFilePlaysInItsOwnFormat) {
  Start(2, 11025, 16);
  std::string mono8 = WavTest_IndexPcm(200, 1, 8);
  FilTest_Write("ueb/m.wav", WavTest_PcmFile(1, 11025, 8, mono8));
  PltSoundBuffer b = SND_LoadWaveBuffer("m.wav", nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(SND_BufferPlay(b, 0), 1);
  std::vector<uint8_t> out = Render(200);
  for (uint32_t i = 0; i < 200; i++) {
    // An output frame is 4 bytes, left sample first: frame 3 has its left at byte 12 and its right
    // at byte 14.
    int16_t l, r;
    memcpy(&l, &out[i * 4], 2);
    memcpy(&r, &out[i * 4 + 2], 2);
    ASSERT_EQ(l, WavTest_IndexSample(i, 0, 8)) << i;
    ASSERT_EQ(r, l) << i;
  }
  SND_BufferRelease(b);
}

}  // namespace
