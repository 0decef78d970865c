// Compressed whole wave files become 16-bit PCM of the same channels and
// rate: the first L bytes of the decode, L estimated from the two byte
// rates and never more than the conversion gave.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "platform/plt_acm.h"
#include "tests/sound/sound_fixture.h"

namespace {

// Which tool encodes the file (sox or ffmpeg), the codec (MS or IMA ADPCM) and the sound's format.
struct Case {
  bool sox;
  bool ms;
  int channels;
  int rate;
};

// Builds names such as SoxMsMono11025. They must be unique and made of letters and digits, or the
// test library refuses them.
std::string Name(const testing::TestParamInfo<Case>& i) {
  const Case& c = i.param;
  return std::string(c.sox ? "Sox" : "Ffmpeg") + (c.ms ? "Ms" : "Ima") + (c.channels == 1 ? "Mono" : "Stereo") +
         std::to_string(c.rate);
}

class SoundAdpcm : public SoundTest, public testing::WithParamInterface<Case> {};

// Copied with memcpy because the offset in the string need not be aligned. The caller makes sure
// that four bytes are there.
uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v;
  memcpy(&v, s.data() + at, 4);
  return v;
}

TEST_P(SoundAdpcm, TheBufferHoldsTheDecodeCutToTheEstimatedLength) {
  const Case& c = GetParam();
  if (std::system("command -v sox >/dev/null && command -v ffmpeg >/dev/null") != 0) GTEST_SKIP() << "no sox/ffmpeg";
  std::string make =
      c.sox ? "sox -n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -e " +
                  (c.ms ? "ms-adpcm" : "ima-adpcm") + " in.wav synth 1.37 sine 440 sine 1000 vol 0.8"
            : "ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1.37:sample_rate=" + std::to_string(c.rate) +
                  " -ac " + std::to_string(c.channels) + " -c:a " + (c.ms ? "adpcm_ms" : "adpcm_ima_wav") +
                  " -y in.wav";
  ASSERT_EQ(std::system((make + " 2>/dev/null").c_str()), 0) << make;
  // ffmpeg decodes the files of both encoders, so there is one reference for the samples.
  ASSERT_EQ(std::system("ffmpeg -v error -i in.wav -f s16le -c:a pcm_s16le -y ref.raw"), 0);
  const std::string ref = FilTest_Read("ref.raw");
  const std::string file = FilTest_Read("in.wav");
  size_t fmt = file.find("fmt ");
  size_t data = file.find("data", fmt);
  ASSERT_NE(fmt, std::string::npos);
  ASSERT_NE(data, std::string::npos);
  // The average byte rate lies 8 bytes into the fmt body, after tag, channels and sample rate; the
  // chunk's own header adds another 8.
  const uint32_t written = Le32(file, fmt + 16);
  const uint32_t n = Le32(file, data + 4);
  Start();
  // The written rate gives the usual estimate, the doubled one halves it and so forces a cut, and
  // 0 leaves no rate to divide by, so the whole converted size counts. The sound data stay the
  // same, so one reference serves all three.
  for (uint32_t avg : {written, 2 * written, 0u}) {
    SCOPED_TRACE(avg);
    std::string f = file;
    memcpy(&f[fmt + 16], &avg, 4);
    // Written under ueb but loaded by its bare name: the loader adds the folder.
    FilTest_Write("ueb/a.wav", f);
    uint32_t length = 0;
    PltSoundBuffer b = SND_LoadWaveBuffer("a.wav", &length);
    ASSERT_NE(b, nullptr);
    WAVEFORMATEX dst = {};
    ASSERT_EQ(PLT_SoundBufferGetFormat(b, &dst, sizeof dst, nullptr), DS_OK);
    EXPECT_EQ(dst.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(dst.wBitsPerSample, 16);
    EXPECT_EQ(dst.nChannels, c.channels);
    EXPECT_EQ(dst.nSamplesPerSec, (uint32_t)c.rate);
    // What the size query gives for the whole data.
    const WAVEFORMATEX* src = reinterpret_cast<const WAVEFORMATEX*>(f.data() + fmt + 8);
    uint32_t query = SND_AcmOutputSize(src, n, &dst);
    ASSERT_GE(query, ref.size());
    uint64_t want = query;
    // PCM byte rate times data size over the compressed byte rate, rounded down. With mono at
    // 22050 Hz, 512 data bytes and a rate of 11100, that is 44100 * 512 / 11100 = 2034.
    if (avg) want = std::min<uint64_t>(want, (uint64_t)(2.0L * c.channels * c.rate * n / avg));
    EXPECT_EQ(length, want);
    std::string bytes = SoundTest_Bytes(b);
    ASSERT_EQ(bytes.size(), want);
    std::string expect = ref.substr(0, std::min<size_t>(want, ref.size()));
    // Where the buffer is longer than the reference, the rest must be silence, that is zero bytes.
    expect.resize(want, '\0');
    // Compared as a plain truth value, so a failure does not print the whole sound.
    EXPECT_TRUE(bytes == expect);
    SND_BufferRelease(b);
  }
}

// All 2 x 2 x 2 x 3 = 24 combinations.
std::vector<Case> Cases() {
  std::vector<Case> v;
  for (bool sox : {true, false})
    for (bool ms : {true, false})
      for (int ch : {1, 2})
        for (int rate : {11025, 22050, 44100}) v.push_back({sox, ms, ch, rate});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Files, SoundAdpcm, testing::ValuesIn(Cases()), Name);

// An IMA file written here: 1 channel, 22050 Hz, blocks of 256 bytes.
std::string ImaFile(uint16_t tag) {
  // Samples per block: one in the 4-byte header and two in each of the other 252 bytes, 1 + 504 =
  // 505. The 512 data bytes below are two blocks, so 1010 samples.
  std::string extra = WavTest_Le16(505);
  std::string body = WavTest_Le16(tag) + WavTest_Le16(1) + WavTest_Le32(22050) + WavTest_Le32(11100) +
                     WavTest_Le16(256) + WavTest_Le16(4) + WavTest_Le16(2) + extra;
  return WavTest_Group("RIFF", "WAVE", WavTest_Chunk("fmt ", body) + WavTest_Chunk("data", std::string(512, '\x11')));
}

TEST_F(SoundTest, AnUnknownCodecAndARefusedSizeQueryShowTheirBoxes) {
  Start();
  // Only the format tag differs from the file that loads below, so the box is due to the codec
  // alone.
  FilTest_Write("ueb/odd.wav", ImaFile(0x55));
  EXPECT_EQ(SND_LoadWaveBuffer("odd.wav", nullptr), nullptr);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(FakeBoxes().back().caption, "Codecエラー");
  EXPECT_EQ(FakeBoxes().back().text,
            "ADPCMのCodecが見つかりません。\n「コントロールパネル」の「アプリケーションの追加と削除」の「Windowsファイ"
            "ル」から\n「オーディオ圧縮」をインストールしてください。");
  FilTest_Write("ueb/ima.wav", ImaFile(WAVE_FORMAT_IMA_ADPCM));
  // This load succeeds, so the failure after it comes from the refused size query and not from the
  // file.
  PltSoundBuffer b = SND_LoadWaveBuffer("ima.wav", nullptr);
  ASSERT_NE(b, nullptr);
  SND_BufferRelease(b);
  FakeSoundFail(FakeSoundOp::AcmSize, ACMERR_NOTPOSSIBLE);
  size_t boxes = FakeBoxes().size();
  EXPECT_EQ(SND_LoadWaveBuffer("ima.wav", nullptr), nullptr);
  FakeSoundFail(FakeSoundOp::AcmSize, 0);
  ASSERT_EQ(FakeBoxes().size(), boxes + 1);
  EXPECT_EQ(FakeBoxes().back().text, "ACM変換に失敗しました。");
  // b is released, so a higher count would mean that a failed load had kept a buffer.
  EXPECT_EQ(FakeSoundLiveBuffers(), 1);
}

// An extra-byte count past the fmt body (or past the 56 bytes kept of it)
// is cut to the bytes there: the file converts as the honest one does.
TEST_F(SoundTest, AnExtraByteCountPastTheFmtBodyIsCutToIt) {
  Start();
  const std::string honest = ImaFile(WAVE_FORMAT_IMA_ADPCM);
  // The extra-byte count follows the first 16 bytes of the fmt body.
  const size_t at = honest.find("fmt ") + 8 + 16;
  FilTest_Write("ueb/honest.wav", honest);
  PltSoundBuffer want = SND_LoadWaveBuffer("honest.wav", nullptr);
  ASSERT_NE(want, nullptr);
  // The body really holds 2 extra bytes. 3 is one too many, 38 just fills the 56 bytes kept (18 +
  // 38), 39 is one past them, and 0xFFFF is the largest count.
  for (uint16_t cb : {3, 38, 39, 0xFFFF}) {
    SCOPED_TRACE(cb);
    std::string f = honest;
    f[at] = (char)(cb & 0xFF);
    f[at + 1] = (char)(cb >> 8);
    FilTest_Write("ueb/liar.wav", f);
    uint32_t length = 0;
    PltSoundBuffer b = SND_LoadWaveBuffer("liar.wav", &length);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SoundTest_Bytes(b), SoundTest_Bytes(want));
    SND_BufferRelease(b);
  }
  SND_BufferRelease(want);
}

TEST_F(SoundTest, AShortAdpcmStreamIsLoadedWholeAndConverted) {
  Start();
  FilTest_Write("ueb/ima.ueb", ImaFile(WAVE_FORMAT_IMA_ADPCM));
  // The stream call takes the path with its folder, unlike SND_LoadWaveBuffer.
  ASSERT_EQ(SND_StreamOpen("ueb/ima.ueb"), 1);
  WAVEFORMATEX f = {};
  ASSERT_EQ(PLT_SoundBufferGetFormat(SoundTest_StreamBuffer(), &f, sizeof f, nullptr), DS_OK);
  // A PCM format here shows that the stream's buffer holds converted sound and not the file's own
  // blocks.
  EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(f.wBitsPerSample, 16);
  EXPECT_EQ(SND_StreamPlay(0), 1);
  EXPECT_EQ(SND_StreamIsPlaying(), 1);
}

}  // namespace
