// AudioDecoder: RIFF WAVE files of 8- or 16-bit PCM, one or two channels.
#include <cstring>
#include "bgmlink/bgm_decoder.h"

static uint32_t bgm_Le32(const unsigned char* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
static uint16_t bgm_Le16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

bool AudioDecoder::OpenWavInternal(FILE* f) {
  if (!f) return false;
  if (fseeko(f, 0, SEEK_END) != 0) return false;
  const int64_t fileSize = ftello(f);
  if (fileSize < 0 || fseeko(f, 0, SEEK_SET) != 0) return false;

  unsigned char head[12];
  if (fread(head, 1, 12, f) != 12 || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
    return false;

  bool haveFmt = false, haveData = false;
  uint32_t rate = 0, channels = 0, width = 0;
  uint64_t dataOffset = 0;
  uint32_t dataSize = 0;
  uint64_t at = 12;
  bool first = true;
  for (;;) {
    unsigned char ch[8];
    if (fseeko(f, (off_t)at, SEEK_SET) != 0 || fread(ch, 1, 8, f) != 8) {
      if (first) return false;
      break;
    }
    first = false;
    const uint32_t size = bgm_Le32(ch + 4);
    const uint64_t body = at + 8;
    if (memcmp(ch, "fmt ", 4) == 0) {
      // Only the 16 bytes of the PCM fields are read, whatever size the
      // chunk declares; a body that runs past the end of the file is a
      // failed read.
      unsigned char fmt[16];
      if (size < 16 || body + size > (uint64_t)fileSize || fread(fmt, 1, 16, f) != 16) return false;
      const uint16_t tag = bgm_Le16(fmt), chans = bgm_Le16(fmt + 2), bits = bgm_Le16(fmt + 14);
      if (tag != 1 || (chans != 1 && chans != 2) || (bits != 8 && bits != 16)) return false;
      rate = bgm_Le32(fmt + 4);
      channels = chans;
      width = bits;
      haveFmt = true;
    } else if (memcmp(ch, "data", 4) == 0) {
      dataOffset = body;
      dataSize = size;
      haveData = true;
    }
    at = body + size + (size & 1);
  }
  if (!haveData || dataSize == 0) return false;
  if (fseeko(f, (off_t)dataOffset, SEEK_SET) != 0) return false;
  (void)haveFmt;  // without one the file opens with a zero format and no frames
  wavFile_ = f;
  wavDataOffset_ = dataOffset;
  wavDataSize_ = dataSize;
  wavDataPos_ = 0;
  wavWidth_ = width;
  sampleRate_ = rate;
  channels_ = channels;
  bits_ = 16;
  kind_ = kWav;
  return true;
}

uint32_t AudioDecoder::ReadFramesWav(int16_t* dst, uint32_t frames) {
  const uint32_t bytesPerSample = wavWidth_ / 8;
  const uint64_t block = (uint64_t)channels_ * bytesPerSample;
  if (!wavFile_ || block == 0 || wavDataPos_ >= wavDataSize_) return 0;
  uint64_t want = (uint64_t)frames * block;
  const uint64_t left = wavDataSize_ - wavDataPos_;
  if (want > left) want = left;
  size_t got;
  if (bytesPerSample == 2) {
    got = fread(dst, 1, (size_t)want, wavFile_);
  } else {
    // 8-bit samples land in the tail of dst and are widened from the
    // front, so no second buffer is needed.
    unsigned char* tail = (unsigned char*)dst + ((uint64_t)frames * channels_ * 2 - want);
    got = fread(tail, 1, (size_t)want, wavFile_);
    for (size_t i = 0; i < got; ++i) dst[i] = (int16_t)(((unsigned)tail[i] << 8) ^ 0x8000u);
  }
  wavDataPos_ += (uint32_t)got;
  return (uint32_t)(got / block);
}

bool AudioDecoder::SeekFramesWav(uint32_t frame) {
  const uint64_t block = (uint64_t)channels_ * (wavWidth_ / 8);
  uint64_t byte = (uint64_t)frame * block;
  if (byte > wavDataSize_) byte = wavDataSize_;
  if (!wavFile_ || fseeko(wavFile_, (off_t)(wavDataOffset_ + byte), SEEK_SET) != 0) return false;
  wavDataPos_ = (uint32_t)byte;
  return true;
}

void AudioDecoder::CloseWav() {
  if (wavFile_) fclose(wavFile_);
  wavFile_ = nullptr;
  wavDataOffset_ = 0;
  wavDataSize_ = wavDataPos_ = wavWidth_ = 0;
}
