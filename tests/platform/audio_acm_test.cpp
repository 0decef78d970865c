// ADPCM to PCM: MS and IMA files made by sox and by ffmpeg, mono and
// stereo at three rates, convert to exactly what ffmpeg decodes; the size
// query bounds the output; other formats and forced failures fail.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/fake/fake_sound.h"
#include "platform/plt_acm.h"
#include "platform/plt_mmio.h"
#include "tests/support/fil_tempdir.h"

namespace {

// Real encoders write small WAV files, the code under test decodes them, and the bytes are
// compared with a reference decode. A file goes through ReadWave into a Wave, then through
// Convert, which takes its destination format from PcmOf. The tests of opening and sizing use no
// files: they start from MsStereo's hand-made format and change one property at a time. A failure
// set with FakeSoundFail is set back to 0 before the steps that need success.
struct Wave {
  std::vector<uint8_t> format;  // the whole fmt body (18 bytes at least)
  std::string data;
};

// False when the file does not open, a chunk is not found or a read comes up short; w may then be
// partly filled.
bool ReadWave(const char* path, Wave* w) {
  HMMIO f = PLT_MmioOpen(path, nullptr, MMIO_ALLOCBUF);
  if (!f) return false;
  MMCKINFO riff = {}, fmt = {}, data = {};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  // The data chunk is looked for only once fmt is found, and the limit on its size bounds the
  // buffer made for it below.
  bool ok = PLT_MmioDescend(f, &riff, nullptr, MMIO_FINDRIFF) == 0 &&
            PLT_MmioDescend(f, &fmt, &riff, MMIO_FINDCHUNK) == 0 && fmt.cksize <= 1024;
  if (ok) {
    // WAVEFORMATEX takes 18 bytes, so a 16-byte fmt body gets two zero bytes behind it and its
    // cbSize reads as 0.
    w->format.assign(std::max<uint32_t>(fmt.cksize, 18), 0);
    // The seek goes back to just behind the WAVE form type, offset 12 when RIFF starts the file,
    // so the data chunk is found wherever it stands among the chunks.
    ok = PLT_MmioRead(f, (char*)w->format.data(), (int32_t)fmt.cksize) == (int32_t)fmt.cksize &&
         PLT_MmioAscend(f, &fmt, 0) == 0 && PLT_MmioSeek(f, (int32_t)riff.dwDataOffset + 4, SEEK_SET) >= 0 &&
         PLT_MmioDescend(f, &data, &riff, MMIO_FINDCHUNK) == 0;
  }
  if (ok) {
    w->data.resize(data.cksize);
    ok = PLT_MmioRead(f, w->data.data(), (int32_t)data.cksize) == (int32_t)data.cksize;
  }
  PLT_MmioClose(f, 0);
  return ok;
}

WAVEFORMATEX PcmOf(const WAVEFORMATEX& src) {
  // One 16-bit sample per channel: stereo gives 4 bytes a frame, at 22050 Hz 88200 bytes a second.
  // Channels and rate stay those of the source.
  uint16_t align = (uint16_t)(2 * src.nChannels);
  return WAVEFORMATEX{WAVE_FORMAT_PCM, src.nChannels, src.nSamplesPerSec, src.nSamplesPerSec * align, align, 16, 0};
}

// Opens, sizes and converts as the game does; false on any failure.
bool Convert(const Wave& w, std::string* out, uint32_t* size) {
  // The cast needs the 18 bytes ReadWave guarantees; the codec's extra bytes follow in the same
  // vector, where cbSize says they are.
  const WAVEFORMATEX* src = reinterpret_cast<const WAVEFORMATEX*>(w.format.data());
  WAVEFORMATEX dst = PcmOf(*src);
  HACMSTREAM s = nullptr;
  if (PLT_AcmStreamOpen(&s, nullptr, src, &dst, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0) return false;
  bool ok = PLT_AcmStreamSize(s, (uint32_t)w.data.size(), size, ACM_STREAMSIZEF_SOURCE) == 0;
  // Stays empty when the size query failed; ok then keeps the conversion from running.
  std::vector<uint8_t> dstBytes(ok ? *size : 0);
  std::string src8 = w.data;  // exactly the source: ASan catches a read past it
  std::vector<uint8_t> srcBytes(src8.begin(), src8.end());
  ACMSTREAMHEADER h = {};
  h.cbStruct = sizeof h;
  h.pbSrc = srcBytes.data();
  h.cbSrcLength = (uint32_t)srcBytes.size();
  h.pbDst = dstBytes.data();
  h.cbDstLength = (uint32_t)dstBytes.size();
  // The header must be prepared before the conversion. The chain ends at the first failure, but
  // the stream is closed below either way.
  ok = ok && PLT_AcmStreamPrepareHeader(s, &h, 0) == 0 && PLT_AcmStreamConvert(s, &h, 0) == 0 &&
       PLT_AcmStreamUnprepareHeader(s, &h, 0) == 0;
  if (ok) {
    EXPECT_EQ(h.cbSrcLengthUsed, h.cbSrcLength);
    EXPECT_TRUE(h.fdwStatus & ACMSTREAMHEADER_STATUSF_DONE);
    // The size query may ask for more room than the conversion fills, so only the bytes reported
    // as used are kept.
    out->assign(dstBytes.begin(), dstBytes.begin() + h.cbDstLengthUsed);
  }
  EXPECT_EQ(PLT_AcmStreamClose(s, 0), 0u);
  return ok;
}

// Picks the encoder (ffmpeg when sox is false) and the codec (IMA when ms is false).
struct Case {
  bool sox;
  bool ms;
  int channels;
  int rate;
};

// Builds names such as SoxMsMono11025, since GoogleTest wants unique names of letters and digits.
std::string Name(const testing::TestParamInfo<Case>& i) {
  const Case& c = i.param;
  return std::string(c.sox ? "Sox" : "Ffmpeg") + (c.ms ? "Ms" : "Ima") + (c.channels == 1 ? "Mono" : "Stereo") +
         std::to_string(c.rate);
}

class AudioAcm : public FilTempDirTest, public testing::WithParamInterface<Case> {};

TEST_P(AudioAcm, ConvertsToFfmpegsDecodeWithinTheSizeQuery) {
  const Case& c = GetParam();
  // The sox cases need ffmpeg too, as it makes the reference for both encoders.
  if (std::system("command -v sox >/dev/null && command -v ffmpeg >/dev/null") != 0) GTEST_SKIP() << "no sox/ffmpeg";
  std::string make =
      c.sox ? "sox -n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -e " +
                  (c.ms ? "ms-adpcm" : "ima-adpcm") + " in.wav synth 1.37 sine 440 sine 1000 vol 0.8"
            : "ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1.37:sample_rate=" + std::to_string(c.rate) +
                  " -ac " + std::to_string(c.channels) + " -c:a " + (c.ms ? "adpcm_ms" : "adpcm_ima_wav") +
                  " -y in.wav";
  ASSERT_EQ(std::system((make + " 2>/dev/null").c_str()), 0) << make;
  // Headerless 16-bit little-endian samples, the same layout Convert gives, so the two can be
  // compared byte by byte.
  ASSERT_EQ(std::system("ffmpeg -v error -i in.wav -f s16le -c:a pcm_s16le -y ref.raw"), 0);
  std::string ref = FilTest_Read("ref.raw");
  Wave w;
  ASSERT_TRUE(ReadWave("in.wav", &w));
  const WAVEFORMATEX* src = reinterpret_cast<const WAVEFORMATEX*>(w.format.data());
  ASSERT_EQ(src->wFormatTag, c.ms ? WAVE_FORMAT_ADPCM : WAVE_FORMAT_IMA_ADPCM);
  ASSERT_EQ(src->nChannels, c.channels);
  std::string out;
  uint32_t size = 0;
  ASSERT_TRUE(Convert(w, &out, &size));
  ASSERT_EQ(out.size(), ref.size());
  // A plain truth check keeps a mismatch from printing both binary strings.
  EXPECT_TRUE(out == ref);
  // At least what was written, less than one block's output more.
  uint32_t ch = src->nChannels, align = src->nBlockAlign;
  // Bytes one full block decodes to. An MS block has 7 header bytes per channel holding two
  // samples, then two samples a byte: 512 bytes of stereo give 2 + 498 = 500 frames, 2000 bytes.
  // An IMA block has 4 header bytes per channel holding one sample, then groups of 8: 1 + 63 * 8 =
  // 505 frames, 2020 bytes.
  uint32_t blockOut =
      (c.ms ? 2 + (align - 7 * ch) * 2 / ch : 1 + (align - 4 * ch) / (4 * ch) * 8) * 2 * ch;
  EXPECT_GE(size, out.size());
  // The difference is unsigned: a size that is too small wraps to a huge value and fails here as
  // well.
  EXPECT_LT(size - out.size(), blockOut);
}

std::vector<Case> Cases() {
  // Two encoders, two codecs, two channel counts and three rates make 24 cases.
  std::vector<Case> v;
  for (bool sox : {true, false})
    for (bool ms : {true, false})
      for (int ch : {1, 2})
        for (int rate : {11025, 22050, 44100}) v.push_back({sox, ms, ch, rate});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Files, AudioAcm, testing::ValuesIn(Cases()), Name);

// MS ADPCM, stereo, 22050 Hz, 512-byte blocks, with its extra bytes.
struct MsFormat {
  WAVEFORMATEX f;
  // The bytes cbSize counts, right behind f so that a pointer to f leads to them; MsStereo leaves
  // them zero.
  uint8_t extra[32];
};

MsFormat MsStereo() {
  MsFormat m = {};
  m.f = WAVEFORMATEX{WAVE_FORMAT_ADPCM, 2, 22050, 22311, 512, 4, 32};
  return m;
}

TEST(AudioAcmOpen, OtherFormatsAndRealtimeOpensFail) {
  MsFormat ms = MsStereo();
  WAVEFORMATEX pcm = PcmOf(ms.f);
  HACMSTREAM s = nullptr;
  // Hides the outer Case within this test.
  struct Case {
    uint16_t tag, channels, bits;
    uint32_t flags;
    MMRESULT result;
  } cases[] = {
      {WAVE_FORMAT_ADPCM, 2, 4, ACM_STREAMOPENF_NONREALTIME, 0},
      {WAVE_FORMAT_IMA_ADPCM, 2, 4, ACM_STREAMOPENF_NONREALTIME, 0},
      {WAVE_FORMAT_ADPCM, 2, 4, 0, ACMERR_NOTPOSSIBLE},  // realtime
      {WAVE_FORMAT_PCM, 2, 16, ACM_STREAMOPENF_NONREALTIME, ACMERR_NOTPOSSIBLE},
      {0x0055, 2, 0, ACM_STREAMOPENF_NONREALTIME, ACMERR_NOTPOSSIBLE},
      {WAVE_FORMAT_ADPCM, 3, 4, ACM_STREAMOPENF_NONREALTIME, ACMERR_NOTPOSSIBLE},
      {WAVE_FORMAT_IMA_ADPCM, 3, 4, ACM_STREAMOPENF_NONREALTIME, ACMERR_NOTPOSSIBLE},
      {WAVE_FORMAT_IMA_ADPCM, 2, 3, ACM_STREAMOPENF_NONREALTIME, ACMERR_NOTPOSSIBLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.channels << " flags " << c.flags);
    MsFormat src = ms;
    src.f.wFormatTag = c.tag;
    src.f.nChannels = c.channels;
    src.f.wBitsPerSample = c.bits;
    // Derived from the changed source, so a refusal of three channels cannot come from source and
    // destination disagreeing.
    WAVEFORMATEX dst = PcmOf(src.f);
    EXPECT_EQ(PLT_AcmStreamOpen(&s, nullptr, &src.f, &dst, nullptr, 0, 0, c.flags), c.result);
    EXPECT_EQ(s != nullptr, c.result == 0);
    if (s) PLT_AcmStreamClose(s, 0);
    s = nullptr;
  }
  // Another destination: 8 bits, another rate.
  WAVEFORMATEX dst = pcm;
  dst.wBitsPerSample = 8;
  // Two channels of one byte, to agree with the 8 bits.
  dst.nBlockAlign = 2;
  EXPECT_EQ(PLT_AcmStreamOpen(&s, nullptr, &ms.f, &dst, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME), ACMERR_NOTPOSSIBLE);
  dst = pcm;
  // Only the rate differs from the source now: the stream is expected to decode, not to resample.
  dst.nSamplesPerSec = 44100;
  EXPECT_EQ(PLT_AcmStreamOpen(&s, nullptr, &ms.f, &dst, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME), ACMERR_NOTPOSSIBLE);
  EXPECT_EQ(PLT_AcmStreamClose(nullptr, 0), MMSYSERR_INVALHANDLE);
}

TEST(AudioAcmOpen, ForcedFailuresFailTheOpenAndTheSizeQuery) {
  MsFormat ms = MsStereo();
  WAVEFORMATEX pcm = PcmOf(ms.f);
  HACMSTREAM s = nullptr;
  FakeSoundFail(PltSoundOp::AcmOpen, ACMERR_NOTPOSSIBLE);
  EXPECT_EQ(PLT_AcmStreamOpen(&s, nullptr, &ms.f, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME),
            ACMERR_NOTPOSSIBLE);
  EXPECT_EQ(s, nullptr);
  // The forced failure stays in force until it is set back to 0.
  FakeSoundFail(PltSoundOp::AcmOpen, 0);
  ASSERT_EQ(PLT_AcmStreamOpen(&s, nullptr, &ms.f, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME), 0u);
  uint32_t n = 0;
  ASSERT_EQ(PLT_AcmStreamSize(s, 1024, &n, ACM_STREAMSIZEF_SOURCE), 0u);
  EXPECT_EQ(n, 2u * 500 * 4);  // two blocks of 500 stereo frames
  FakeSoundFail(PltSoundOp::AcmSize, MMSYSERR_ERROR);
  EXPECT_EQ(PLT_AcmStreamSize(s, 1024, &n, ACM_STREAMSIZEF_SOURCE), MMSYSERR_ERROR);
  FakeSoundFail(PltSoundOp::AcmSize, 0);
  // Converting an unprepared header is refused.
  ACMSTREAMHEADER h = {};
  h.cbStruct = sizeof h;
  EXPECT_EQ(PLT_AcmStreamConvert(s, &h, 0), ACMERR_UNPREPARED);
  EXPECT_EQ(PLT_AcmStreamClose(s, 0), 0u);
  // s still holds the old value after the close, and it has to be recognised as no longer open.
  EXPECT_EQ(PLT_AcmStreamSize(s, 1024, &n, 0), MMSYSERR_INVALHANDLE);
}

}  // namespace
