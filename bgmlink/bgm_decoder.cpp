// AudioDecoder: choice of format, closing and the dispatch by kind.
#include "bgmlink/bgm_decoder.h"
#include "bgmlink/bgm_path.h"

// Only the last dot of the whole string counts, folder names included: "a.mp3.wav" goes to
// OpenWav, and "b.ogg/song" yields ".ogg/song", which matches nothing and goes there too. A null
// path returns before any Close, so a file already open stays open.
bool AudioDecoder::OpenAuto(const char16_t* path) {
  if (!path) return false;
  const char16_t* dot = nullptr;
  for (const char16_t* p = path; *p; ++p)
    if (*p == u'.') dot = p;
  if (dot && BGM_WideEqualNoCase(dot, u".ogg")) return OpenOgg(path);
  if (dot && BGM_WideEqualNoCase(dot, u".mp3")) return OpenMp3(path);
  if (dot && BGM_WideEqualNoCase(dot, u".flac")) return OpenFlac(path);
  return OpenWav(path);
}

bool AudioDecoder::OpenWav(const char16_t* path) {
  // Closing first means a failed open leaves nothing open, not the former file.
  Close();
  FILE* f = BGM_OpenRead(path);
  if (!f) return false;
  if (OpenWavInternal(f)) return true;
  fclose(f);
  return false;
}

void AudioDecoder::Close() {
  switch (kind_) {
    case kWav: CloseWav(); break;
    case kOgg: CloseOgg(); break;
    case kMp3: CloseMp3(); break;
    case kFlac: CloseFlac(); break;
    default: break;
  }
  // A failed open may have left parts behind whatever the kind says.
  if (wavFile_) CloseWav();
  // Each close routine nulls its own pointers, so whatever the switch has closed is skipped here.
  if (ogg_) CloseOgg();
  if (mp3_) CloseMp3();
  if (flac_ || flacFile_ || flacQueue_) CloseFlac();
  kind_ = kNone;
  sampleRate_ = channels_ = bits_ = 0;
}

bool AudioDecoder::GetFormat(AD_Format* format) const {
  if (!format || kind_ == kNone) return false;
  format->sampleRate = sampleRate_;
  format->channels = channels_;
  format->bitsPerSample = bits_;
  return true;
}

uint32_t AudioDecoder::TotalFrames() const {
  switch (kind_) {
    case kWav: {
      // The block uses the stored width, since bits_ describes the output: 1000 bytes of 8-bit
      // stereo are 500 frames. Without a format chunk the block is 0, hence the test before
      // dividing.
      uint32_t block = channels_ * (wavWidth_ / 8);
      return block ? wavDataSize_ / block : 0;
    }
    case kOgg: return oggTotal_;
    case kMp3: return mp3Total_;
    case kFlac: return flacTotal_;
    default: return 0;
  }
}

uint32_t AudioDecoder::TellFrames() const {
  switch (kind_) {
    case kWav: {
      uint32_t block = channels_ * (wavWidth_ / 8);
      return block ? wavDataPos_ / block : 0;
    }
    case kOgg: return oggPos_;
    case kMp3: return mp3Pos_;
    case kFlac: return flacPos_;
    default: return 0;
  }
}

uint32_t AudioDecoder::ReadFrames(int16_t* dst, uint32_t frames) {
  // The readers below write to dst unchecked; it must hold frames times channels samples.
  if (!dst || frames == 0) return 0;
  switch (kind_) {
    case kWav: return ReadFramesWav(dst, frames);
    case kOgg: return ReadFramesOgg(dst, frames);
    case kMp3: return ReadFramesMp3(dst, frames);
    case kFlac: return ReadFramesFlac(dst, frames);
    default: return 0;
  }
}

bool AudioDecoder::SeekFrames(uint32_t frame) {
  switch (kind_) {
    // A WAVE target past the end is clamped to the end and still succeeds.
    case kWav: return SeekFramesWav(frame);
    case kOgg: return SeekFramesOgg(frame);
    case kMp3: return SeekFramesMp3(frame);
    case kFlac: return SeekFramesFlac(frame);
    default: return false;
  }
}
