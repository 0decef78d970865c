// The music-file decoder against the reference decoders: every format
// hands out the frames ffmpeg (and the format's own command-line decoder)
// makes, seeks land on the frame asked for, and broken files fail cleanly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <thread>
#include "bgmlink/bgm_decoder.h"
#include "tests/bgmlink/bgm_fixture.h"
#include "tests/support/fil_tempdir.h"

namespace {

// One row drives both format tests: the file is made afresh by the shell, decoded, and compared
// with the outside decoders and with itself after seeks.
struct DecodeCase {
  const char* name;
  const char* make;       // shell commands that make `file`
  const char* file;
  const char* reference;  // the format's own decoder to stdout; null: ffmpeg is the reference
  int ffmpegTolerance;    // largest difference allowed from ffmpeg's decode
  int sourceChannels;     // channels of the file (the decoder hands out at most two)
  int seekTolerance;      // largest difference of a decode after a seek
};

// The lossless formats must match ffmpeg exactly. Ogg and MP3 may differ from it by 2, as decoders
// round differently, but must equal their own command-line decoder. Only MP3 may be off by 1 after
// a seek. The four-channel rows check that just the first two channels are handed out.
const DecodeCase kCases[] = {
    {"Wav16Stereo44k", "sox -n -r 44100 -c 2 -b 16 x.wav synth 3 sine 440 sine 660 gain -3", "x.wav", nullptr, 0, 2, 0},
    {"Wav16Mono48k", "sox -n -r 48000 -c 1 -b 16 x.wav synth 3 sine 300 gain -2", "x.wav", nullptr, 0, 1, 0},
    {"Wav8Mono", "sox -n -r 22050 -c 1 -b 8 x.wav synth 3 sine 300", "x.wav", nullptr, 0, 1, 0},
    {"Wav8Stereo", "sox -n -r 11025 -c 2 -b 8 x.wav synth 3 sine 300 sine 500", "x.wav", nullptr, 0, 2, 0},
    {"Flac16Stereo", "sox -n -r 44100 -c 2 -b 16 s.wav synth 3 sine 440 sine 660 gain -3 && flac -s -8 s.wav -o x.flac",
     "x.flac", nullptr, 0, 2, 0},
    {"Flac24Stereo", "sox -n -r 44100 -c 2 -b 24 s.wav synth 3 sine 440 sine 500 gain -3 && flac -s -8 s.wav -o x.flac",
     "x.flac", nullptr, 0, 2, 0},
    {"Flac8Mono", "sox -n -r 11025 -c 1 -b 8 s.wav synth 3 sine 300 && flac -s -8 s.wav -o x.flac", "x.flac", nullptr,
     0, 1, 0},
    {"Flac16FourChannels",
     "sox -n -r 44100 -c 4 -b 16 s.wav synth 3 sine 300 sine 400 sine 500 sine 600 gain -3 && flac -s -8 s.wav -o x.flac",
     "x.flac", nullptr, 0, 4, 0},
    {"OggStereo44k", "sox -n -r 44100 -c 2 -b 16 s.wav synth 3 sine 440 sine 660 gain -3 && oggenc -Q s.wav -o x.ogg",
     "x.ogg", "oggdec -Q -R -b 16 -o - x.ogg", 2, 2, 0},
    {"OggMono48k", "sox -n -r 48000 -c 1 -b 16 s.wav synth 3 sine 300 gain -3 && oggenc -Q s.wav -o x.ogg", "x.ogg",
     "oggdec -Q -R -b 16 -o - x.ogg", 2, 1, 0},
    {"OggFourChannels",
     "sox -n -r 44100 -c 4 -b 16 s.wav synth 3 sine 300 sine 400 sine 500 sine 600 gain -6 && oggenc -Q s.wav -o x.ogg",
     "x.ogg", "oggdec -Q -R -b 16 -o - x.ogg", 2, 4, 0},
    {"Mp3Cbr192Stereo", "sox -n -r 44100 -c 2 -b 16 s.wav synth 3 sine 440 sine 660 gain -3 && lame --quiet -b 192 s.wav x.mp3",
     "x.mp3", "mpg123 -q -s x.mp3", 2, 2, 1},
    {"Mp3V2Mono48k", "sox -n -r 48000 -c 1 -b 16 s.wav synth 3 sine 300 gain -3 && lame --quiet -V 2 s.wav x.mp3", "x.mp3",
     "mpg123 -q -s x.mp3", 2, 1, 1},
    {"Mp3V2Mono22k", "sox -n -r 22050 -c 1 -b 16 s.wav synth 3 sine 300 gain -3 && lame --quiet -V 2 s.wav x.mp3", "x.mp3",
     "mpg123 -q -s x.mp3", 2, 1, 1},
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecoderFormats : public FilTempDirTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(DecoderFormats, HandsOutTheReferenceDecode) {
  const DecodeCase& c = GetParam();
  ASSERT_TRUE(BgmTest_Sh(c.make)) << c.make;
  AudioDecoder dec;
  std::u16string path = BgmTest_W(c.file);
  ASSERT_TRUE(dec.OpenAuto(path.c_str()));
  AD_Format f;
  ASSERT_TRUE(dec.GetFormat(&f));
  // Mono stays mono and anything wider comes out as stereo, so a four-channel source gives 2.
  const int outCh = c.sourceChannels == 1 ? 1 : 2;
  EXPECT_EQ((int)f.channels, outCh);
  EXPECT_EQ(f.bitsPerSample, 16u);
  // An odd piece size crosses every block boundary of the compressed formats.
  std::vector<int16_t> ours = BgmTest_ReadAll(&dec, 1031);
  // Samples are counted across channels and positions in frames: 3 seconds of stereo at 44100 Hz
  // are 264600 samples but 132300 frames.
  EXPECT_EQ(dec.TellFrames(), ours.size() / outCh);
  // The outside decoders keep all source channels, so the extra ones are dropped before sizes and
  // samples are compared.
  std::vector<int16_t> ff = BgmTest_FirstChannels(BgmTest_Ffmpeg(c.file), c.sourceChannels, outCh);
  // An ffmpeg that failed must not pass as an empty decode that equals an empty one of ours.
  ASSERT_FALSE(ff.empty());
  EXPECT_EQ(ours.size(), ff.size()) << "frame count differs from ffmpeg's";
  EXPECT_EQ(dec.TotalFrames(), ff.size() / outCh);
  EXPECT_LE(BgmTest_MaxDiff(ours, ff), c.ffmpegTolerance);
  // A negative difference would slip through the upper bound above, so it is ruled out separately.
  EXPECT_GE(BgmTest_MaxDiff(ours, ff), 0);
  if (c.reference) {
    bool ok = false;
    std::vector<int16_t> ref =
        BgmTest_FirstChannels(BgmTest_Samples(BgmTest_Output(c.reference, &ok)), c.sourceChannels, outCh);
    ASSERT_TRUE(ok) << c.reference;
    EXPECT_EQ(ours, ref) << "differs from " << c.reference;
  }
  // Past the end every read gives 0.
  int16_t tail[64];
  EXPECT_EQ(dec.ReadFrames(tail, 16), 0u);
}

// Decodes the whole file once as the yardstick, then checks that a seek to frame k gives the tail
// of that decode from k on, with the right position and length.
TEST_P(DecoderFormats, SeeksLandOnTheFrameAskedFor) {
  const DecodeCase& c = GetParam();
  ASSERT_TRUE(BgmTest_Sh(c.make)) << c.make;
  std::u16string path = BgmTest_W(c.file);
  AudioDecoder whole;
  ASSERT_TRUE(whole.OpenAuto(path.c_str()));
  AD_Format f;
  ASSERT_TRUE(whole.GetFormat(&f));
  const std::vector<int16_t> all = BgmTest_ReadAll(&whole, 4096);
  const uint32_t frames = (uint32_t)(all.size() / f.channels);
  // Makes each probe below valid: one second in lies inside the file, and frames - 500 cannot wrap
  // around. The shortest source, 3 seconds at 11025 Hz, has 33075 frames against 11525.
  ASSERT_GT(frames, f.sampleRate + 500);
  // Seeking back on the same decoder reads the same sound again.
  ASSERT_TRUE(whole.SeekFrames(0));
  // The cast folds two checks into one: a negative result becomes a huge unsigned number and fails
  // the bound.
  EXPECT_LE((unsigned)BgmTest_MaxDiff(BgmTest_ReadAll(&whole, 4096), all), (unsigned)c.seekTolerance);
  // The start, the frame after it, a place just short of 4096, one second in and close to the end.
  // Each gets a new decoder, so no earlier seek or read can help it.
  for (uint32_t k : {0u, 1u, 4095u, f.sampleRate, frames - 500}) {
    AudioDecoder dec;
    ASSERT_TRUE(dec.OpenAuto(path.c_str()));
    ASSERT_TRUE(dec.SeekFrames(k)) << "frame " << k;
    EXPECT_EQ(dec.TellFrames(), k);
    std::vector<int16_t> from = BgmTest_ReadAll(&dec, 1000);
    // The frame number times the channels gives the index into the interleaved samples: frame 4095
    // of a stereo file starts at sample 8190.
    std::vector<int16_t> expect(all.begin() + (size_t)k * f.channels, all.end());
    EXPECT_EQ(from.size(), expect.size()) << "frame " << k;
    int d = BgmTest_MaxDiff(from, expect);
    EXPECT_GE(d, 0) << "frame " << k;
    EXPECT_LE(d, c.seekTolerance) << "frame " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Decoder, DecoderFormats, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& i) { return std::string(i.param.name); });

// ---- MP3 streams that change their layout part way ----------------------

class DecoderMp3Joined : public FilTempDirTest {};

// A mono piece, a stereo piece and the mono piece again, in one file: it
// decodes to its end, seeks back many times and always plays the same sound
// as a fresh decoder does. (Where such a file's seeks land in its middle is
// left to libmpg123: its gapless trim follows the first part's info frame.)
TEST_F(DecoderMp3Joined, SeeksAfterTheEndReplayTheFreshDecode) {
  // Joins a 64 kbit/s mono stream, a 128 kbit/s stereo one and the mono one again, so both channel
  // count and bit rate change twice within the file.
  ASSERT_TRUE(BgmTest_Sh("sox -n -r 44100 -c 1 -b 16 a.wav synth 2 sine 300 gain -3 && lame --quiet -b 64 a.wav a.mp3 && "
                         "sox -n -r 44100 -c 2 -b 16 b.wav synth 2 sine 440 sine 660 gain -3 && "
                         "lame --quiet -b 128 b.wav b.mp3 && cat a.mp3 b.mp3 a.mp3 > x.mp3 && test -s x.mp3"));
  std::u16string path = BgmTest_W("x.mp3");
  AudioDecoder fresh;
  ASSERT_TRUE(fresh.OpenAuto(path.c_str()));
  const std::vector<int16_t> all = BgmTest_ReadAll(&fresh, 1031);
  ASSERT_FALSE(all.empty());
  AudioDecoder dec;
  ASSERT_TRUE(dec.OpenAuto(path.c_str()));
  AD_Format f;
  ASSERT_TRUE(dec.GetFormat(&f));
  // Round 0 reads a decoder that has not been moved; the five after it start from a seek made at
  // the end of the stream. State left over from the last part would show as another length or
  // other samples.
  for (int round = 0; round < 6; ++round) {
    std::vector<int16_t> again = BgmTest_ReadAll(&dec, 1031);
    EXPECT_EQ(again.size(), all.size()) << "round " << round;
    EXPECT_LE((unsigned)BgmTest_MaxDiff(again, all), 1u) << "round " << round;
    ASSERT_TRUE(dec.SeekFrames(0));
  }
}

// ---- choice of the format by extension --------------------------------------

class DecoderExtensions : public FilTempDirTest {};

// The name alone picks the format. Unknown or absent extensions fall back to WAV, and a file whose
// content does not fit its extension fails to open instead of being tried as something else.
TEST_F(DecoderExtensions, ChoiceIgnoresCaseAndDefaultsToRiffWave) {
  ASSERT_TRUE(BgmTest_Sh("sox -n -r 8000 -c 1 -b 16 w.wav synth 0.5 sine 300 && flac -s w.wav -o f.flac && "
                         "oggenc -Q w.wav -o o.ogg && lame --quiet -b 64 w.wav m.mp3"));
  // The last two copies carry the wrong extension on purpose: Ogg data named .wav and WAV data
  // named .ogg.
  ASSERT_TRUE(BgmTest_Sh("cp w.wav W.WAV && cp o.ogg O.Ogg && cp f.flac F.FLAC && cp m.mp3 M.Mp3 && "
                         "cp w.wav w.aiff && cp w.wav nodot && cp o.ogg ogg.wav && cp w.wav wav.ogg"));
  struct Row {
    const char* file;
    int kind;  // 0: does not open
  } rows[] = {{"W.WAV", AudioDecoder::kWav},   {"O.Ogg", AudioDecoder::kOgg},  {"F.FLAC", AudioDecoder::kFlac},
              {"M.Mp3", AudioDecoder::kMp3},   {"w.aiff", AudioDecoder::kWav}, {"nodot", AudioDecoder::kWav},
              {"ogg.wav", 0},                  {"wav.ogg", 0},                 {"missing.wav", 0}};
  for (const Row& r : rows) {
    AudioDecoder dec;
    std::u16string p = BgmTest_W(r.file);
    EXPECT_EQ(dec.OpenAuto(p.c_str()), r.kind != 0) << r.file;
    // A failed open has to leave the kind at 0, the same as a decoder that was not opened.
    EXPECT_EQ(dec.kind(), r.kind) << r.file;
  }
  AudioDecoder dec;
  EXPECT_FALSE(dec.OpenAuto(nullptr));
}

// A decoder without a file answers each call with false or 0 and does not touch the output.
// Closing it twice is allowed.
TEST(DecoderClosed, AnswersNothing) {
  AudioDecoder dec;
  AD_Format f;
  int16_t buf[8];
  EXPECT_FALSE(dec.GetFormat(&f));
  EXPECT_EQ(dec.ReadFrames(buf, 4), 0u);
  EXPECT_FALSE(dec.SeekFrames(0));
  EXPECT_EQ(dec.TotalFrames(), 0u);
  EXPECT_EQ(dec.TellFrames(), 0u);
  dec.Close();
  dec.Close();
}

// ---- RIFF WAVE structure ------------------------------------------------------

class DecoderWave : public FilTempDirTest {
 protected:
  // Closes the previous file first, so that each row starts from a closed decoder, and calls
  // OpenWav directly so that the extension plays no part.
  bool Open(const std::string& bytes) {
    FilTest_Write("t.wav", bytes);
    dec_.Close();
    std::u16string p = BgmTest_W("t.wav");
    return dec_.OpenWav(p.c_str());
  }
  AudioDecoder dec_;
};

// Each row has one defect and must fail to open. The sample data is the same 64 bytes throughout,
// so that a refusal comes from the chunk structure or the format fields.
TEST_F(DecoderWave, RefusedFormats) {
  const std::string data(64, '\x10');
  struct Row {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"float samples", BgmTest_Riff({{"fmt ", BgmTest_Fmt(3, 2, 44100, 32)}, {"data", data}})},
      {"24-bit samples", BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 2, 44100, 24)}, {"data", data}})},
      {"six channels", BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 6, 44100, 16)}, {"data", data}})},
      {"short fmt", BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 2, 44100, 16).substr(0, 14)}, {"data", data}})},
      {"no data", BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 2, 44100, 16)}})},
      {"empty data", BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 2, 44100, 16)}, {"data", ""}})},
      {"not WAVE", "RIFF\x04\0\0\0AVI "},
      {"no chunk at all", "RIFF\x04\0\0\0WAVE"},
      {"short file", "RIF"},
      // A fmt chunk declaring nearly 4 GiB fails as a failed read: nothing
      // of that size is ever allocated or read.
      {"huge fmt", BgmTest_Riff({{"data", data}, {"fmt ", BgmTest_Fmt(1, 2, 44100, 16), 0xFFFFFFF0}})},
      {"fmt past the end", BgmTest_Riff({{"data", data}, {"fmt ", BgmTest_Fmt(1, 2, 44100, 16), 40}})},
  };
  for (const Row& r : rows) {
    EXPECT_FALSE(Open(r.bytes)) << r.what;
    EXPECT_EQ(dec_.kind(), 0) << r.what;
  }
}

// Chunks may come in any order and unknown ones are stepped over. RIFF pads a chunk to an even
// length, so the 3 bytes of "odd" take 4 in the file. Where two data chunks exist, the 8-frame one
// is first and the 4-frame one last, so a total of 4 proves that the later one counts.
TEST_F(DecoderWave, ChunkWalk) {
  // The length is given because the text holds zero bytes, at which a plain conversion would stop.
  // As little-endian 16-bit samples it reads 1, 2, 3, 4.
  const std::string pcm = std::string("\x01\x00\x02\x00\x03\x00\x04\x00", 8);
  // Adds the two-byte extension size, here 0, that follows the 16 basic bytes in the longer form
  // of the chunk.
  std::string fmt18 = BgmTest_Fmt(1, 1, 8000, 16) + std::string("\0\0", 2);
  struct Row {
    const char* what;
    std::string bytes;
    uint32_t rate, frames;
  } rows[] = {
      {"LIST before fmt", BgmTest_Riff({{"LIST", "INFOabcd"}, {"fmt ", BgmTest_Fmt(1, 1, 8000, 16)}, {"data", pcm}}), 8000, 4},
      {"odd chunk before data", BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 1, 8000, 16)}, {"junk", "odd"}, {"data", pcm}}), 8000, 4},
      {"18-byte fmt", BgmTest_Riff({{"fmt ", fmt18}, {"data", pcm}}), 8000, 4},
      {"data before fmt", BgmTest_Riff({{"data", pcm}, {"fmt ", BgmTest_Fmt(1, 1, 8000, 16)}}), 8000, 4},
      {"a later data wins", BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 1, 8000, 16)}, {"data", pcm + pcm}, {"data", pcm}}), 8000, 4},
      {"no fmt: zero format", BgmTest_Riff({{"data", pcm}}), 0, 0},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(Open(r.bytes)) << r.what;
    AD_Format f;
    ASSERT_TRUE(dec_.GetFormat(&f));
    EXPECT_EQ(f.sampleRate, r.rate) << r.what;
    EXPECT_EQ(dec_.TotalFrames(), r.frames) << r.what;
    int16_t out[8] = {};
    EXPECT_EQ(dec_.ReadFrames(out, 8), r.frames) << r.what;
    // Without a fmt chunk the file opens with a zero format and has no frames, so there are no
    // samples to look at.
    if (r.frames) {
      EXPECT_EQ(out[0], 1) << r.what;
      EXPECT_EQ(out[3], 4) << r.what;
    }
  }
}

// 8-bit WAV samples are unsigned with 128 as silence, so each becomes (b - 128) × 256: 0xFF gives
// 127 × 256 = 0x7F00, 0x00 gives -32768 and 0x7F gives -256.
TEST_F(DecoderWave, EightBitSamplesAreWidened) {
  ASSERT_TRUE(Open(BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 1, 8000, 8)}, {"data", std::string("\x80\xFF\x00\x7F\x81", 5)}})));
  int16_t out[8];
  // Fills the buffer with something other than 0, so that the first sample, which should be 0, has
  // to be written to pass.
  memset(out, 0x55, sizeof out);
  ASSERT_EQ(dec_.ReadFrames(out, 8), 5u);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0x7F00);
  EXPECT_EQ(out[2], -32768);
  EXPECT_EQ(out[3], -256);
  EXPECT_EQ(out[4], 0x100);
}

// The total comes from the declared size, 4000 ÷ 4 bytes = 1000 frames, while reading ends with
// the bytes that exist: 40 bytes are 10 frames, or 20 samples. A caller cannot rely on the total
// being reached.
TEST_F(DecoderWave, DeclaredDataLongerThanTheFile) {
  std::string pcm(40, '\x07');  // 10 stereo frames
  ASSERT_TRUE(Open(BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 2, 8000, 16)}, {"data", pcm, 4000}})));
  EXPECT_EQ(dec_.TotalFrames(), 1000u);
  // Pieces of 3 do not divide 10, so the last read is a partial one of 1 frame.
  std::vector<int16_t> all = BgmTest_ReadAll(&dec_, 3);
  EXPECT_EQ(all.size(), 20u);
}

// A seek past the end succeeds and stops at frame 10, where reads give 0. The decoder stays
// usable: going back to frame 8 leaves 2 of the 4 frames asked for.
TEST_F(DecoderWave, SeekPastTheEndClamps) {
  std::string pcm(40, '\x07');
  ASSERT_TRUE(Open(BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 2, 8000, 16)}, {"data", pcm}})));
  ASSERT_TRUE(dec_.SeekFrames(1000000));
  EXPECT_EQ(dec_.TellFrames(), 10u);
  int16_t out[8];
  EXPECT_EQ(dec_.ReadFrames(out, 4), 0u);
  ASSERT_TRUE(dec_.SeekFrames(8));
  EXPECT_EQ(dec_.ReadFrames(out, 4), 2u);
}

// ---- FLAC stream information ------------------------------------------------------

class DecoderFlacInfo : public FilTempDirTest {};

TEST_F(DecoderFlacInfo, RateZeroReadsAs44100AndTotalZeroAsUnknown) {
  ASSERT_TRUE(BgmTest_Sh("sox -n -r 44100 -c 2 -b 16 s.wav synth 1 sine 440 && flac -s --no-padding s.wav -o x.flac"));
  std::string f = FilTest_Read("x.flac");
  ASSERT_EQ(f.substr(0, 4), "fLaC");
  // The low 7 bits hold the block type, 0 for STREAMINFO; the top bit only marks the last metadata
  // block.
  ASSERT_EQ(f[4] & 0x7F, 0);  // STREAMINFO first
  // STREAMINFO body at 8: rate in the 20 bits from byte 18, the total in
  // the 36 bits from the low nibble of byte 21.
  std::string rate0 = f, total0 = f;
  // The low nibble of byte 20 stays, since it holds the channel count and the first bit of the
  // sample size. In the same way the high nibble of byte 21 is kept below.
  rate0[18] = 0, rate0[19] = 0, rate0[20] = (char)(rate0[20] & 0x0F);
  total0[21] = (char)(total0[21] & 0xF0);
  for (int i = 22; i < 26; ++i) total0[i] = 0;
  FilTest_Write("r.flac", rate0);
  FilTest_Write("t.flac", total0);
  std::u16string r = BgmTest_W("r.flac"), t = BgmTest_W("t.flac");
  AudioDecoder a, b;
  ASSERT_TRUE(a.OpenAuto(r.c_str()));
  AD_Format fa;
  ASSERT_TRUE(a.GetFormat(&fa));
  EXPECT_EQ(fa.sampleRate, 44100u);
  // Only the rate was cleared, so the total still gives the 44100 frames of one second.
  EXPECT_EQ(a.TotalFrames(), 44100u);
  ASSERT_TRUE(b.OpenAuto(t.c_str()));
  EXPECT_EQ(b.TotalFrames(), 0u);
  // An unknown total does not shorten the decode: 44100 stereo frames are 88200 samples.
  EXPECT_EQ(BgmTest_ReadAll(&b, 4096).size(), 88200u);
}

TEST_F(DecoderFlacInfo, BrokenFilesFail) {
  ASSERT_TRUE(BgmTest_Sh("sox -n -r 8000 -c 1 -b 16 s.wav synth 0.2 sine 440 && flac -s s.wav -o x.flac"));
  std::string f = FilTest_Read("x.flac");
  // 20 bytes end inside STREAMINFO, whose 34-byte body starts at byte 8.
  FilTest_Write("cut.flac", f.substr(0, 20));
  FilTest_Write("nomagic.flac", "fLaX" + f.substr(4));
  FilTest_Write("empty.flac", "");
  for (const char* n : {"cut.flac", "nomagic.flac", "empty.flac", "none.flac"}) {
    AudioDecoder d;
    std::u16string p = BgmTest_W(n);
    EXPECT_FALSE(d.OpenAuto(p.c_str())) << n;
  }
}

// ---- Ogg Vorbis without seeking -------------------------------------------------

class DecoderOggPipe : public FilTempDirTest {};

// A FIFO cannot seek, so the total is unknown and given as 0, yet the samples must equal those of
// the plain file.
TEST_F(DecoderOggPipe, FifoReadsTheSameSamplesWithZeroTotal) {
  ASSERT_TRUE(BgmTest_Sh("sox -n -r 22050 -c 2 -b 16 s.wav synth 1 sine 440 sine 550 gain -3 && oggenc -Q s.wav -o x.ogg"));
  std::u16string file = BgmTest_W("x.ogg");
  AudioDecoder plain;
  ASSERT_TRUE(plain.OpenAuto(file.c_str()));
  std::vector<int16_t> expect = BgmTest_ReadAll(&plain, 4096);
  ASSERT_EQ(mkfifo("p.ogg", 0600), 0);
  const std::string bytes = FilTest_Read("x.ogg");
  // Opening a FIFO blocks until the other end is opened too, and a pipe holds only a limited
  // amount, so the writer needs its own thread.
  std::thread writer([&] {
    int fd = open("p.ogg", O_WRONLY);
    if (fd < 0) return;
    size_t at = 0;
    // A write to a pipe may take only part of the data, so the loop goes on from where the last
    // one ended.
    while (at < bytes.size()) {
      ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
      if (n <= 0) break;
      at += (size_t)n;
    }
    // Closing the write end is what lets the decoder see the end of the stream.
    close(fd);
  });
  std::u16string fifo = BgmTest_W("p.ogg");
  AudioDecoder piped;
  // The result is kept and asserted only after the join: an ASSERT here would return with the
  // thread still joinable, and its destructor would end the program.
  bool opened = piped.OpenAuto(fifo.c_str());
  std::vector<int16_t> got;
  if (opened) {
    EXPECT_EQ(piped.TotalFrames(), 0u);
    got = BgmTest_ReadAll(&piped, 4096);
  }
  // Has to come before the join. With the read end still open, a writer waiting on a full pipe
  // would not finish.
  piped.Close();
  writer.join();
  ASSERT_TRUE(opened);
  EXPECT_EQ(got, expect);
}

}  // namespace
