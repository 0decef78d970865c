// AudioDecoder: MP3 files through libmpg123, gapless, as signed 16-bit
// frames at the file's own rate and channel count. The length comes from a
// scan of the whole file; seeks are sample-exact, with enough frames
// decoded ahead of the target to refill the bit reservoir.
#include <mpg123.h>
#include <string>
#include "bgmlink/bgm_decoder.h"
#include "bgmlink/bgm_path.h"

namespace {

bool bgm_Mp3Init() {
  static const bool ok = mpg123_init() == MPG123_OK;
  return ok;
}

// Frames decoded ahead of a seek target. libmpg123's default leaves
// samples thousands of steps off right after seeks in low-rate files.
const long kMp3PreFrames = 8;

}  // namespace

// A handle on the file set up for gapless signed 16-bit output at the
// file's rate and channels; null when the file is no MP3 stream.
static mpg123_handle* bgm_Mp3Open(const std::string& host, long* rate, int* channels) {
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return nullptr;
  int encoding = 0;
  if (mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0) == MPG123_OK &&
      mpg123_param(mh, MPG123_PREFRAMES, kMp3PreFrames, 0) == MPG123_OK && mpg123_open(mh, host.c_str()) == MPG123_OK &&
      mpg123_getformat(mh, rate, channels, &encoding) == MPG123_OK && *rate > 0 && (*channels == 1 || *channels == 2) &&
      mpg123_format_none(mh) == MPG123_OK && mpg123_format(mh, *rate, *channels, MPG123_ENC_SIGNED_16) == MPG123_OK)
    return mh;
  mpg123_close(mh);
  mpg123_delete(mh);
  return nullptr;
}

bool AudioDecoder::OpenMp3(const char16_t* path) {
  Close();
  std::string host;
  if (!BGM_HostPath(path, &host) || !bgm_Mp3Init()) return false;
  long rate = 0;
  int channels = 0;
  // The length comes from a scan on a handle of its own: a scan leaves the
  // decoding state of its handle unlike a fresh start, and the sound from
  // the start must be the decode of a fresh one.
  mpg123_handle* scan = bgm_Mp3Open(host, &rate, &channels);
  if (!scan) return false;
  off_t length = mpg123_scan(scan) == MPG123_OK ? mpg123_length(scan) : -1;
  mpg123_close(scan);
  mpg123_delete(scan);
  if (length < 0) return false;
  long rate2 = 0;
  int channels2 = 0;
  mpg123_handle* mh = bgm_Mp3Open(host, &rate2, &channels2);
  if (!mh) return false;
  if (rate2 != rate || channels2 != channels) {
    mpg123_close(mh);
    mpg123_delete(mh);
    return false;
  }
  mp3_ = (mpg123_handle_struct*)mh;
  mp3Host_ = host;
  sampleRate_ = (uint32_t)rate;
  channels_ = (uint32_t)channels;
  bits_ = 16;
  mp3Total_ = length > 0xFFFFFFFF ? 0xFFFFFFFFu : (uint32_t)length;
  mp3Pos_ = 0;
  mp3Open_ = 1;
  kind_ = kMp3;
  return true;
}

uint32_t AudioDecoder::ReadFramesMp3(int16_t* dst, uint32_t frames) {
  if (!mp3Open_) return 0;
  mpg123_handle* mh = (mpg123_handle*)mp3_;
  const size_t block = (size_t)channels_ * 2;
  const size_t want = (size_t)frames * block;
  size_t have = 0;
  int idle = 0;
  while (have < want) {
    size_t done = 0;
    int r = mpg123_read(mh, (unsigned char*)dst + have, want - have, &done);
    have += done;
    if (r == MPG123_NEW_FORMAT || (r == MPG123_OK && done == 0)) {
      // A format notice (the format is fixed, so it cannot change) or an
      // empty turn; give up after a few in a row.
      if (++idle > 16) break;
      continue;
    }
    idle = 0;
    if (r != MPG123_OK) break;  // MPG123_DONE or an error
  }
  const uint32_t got = (uint32_t)(have / block);
  mp3Pos_ += got;
  return got;
}

bool AudioDecoder::SeekFramesMp3(uint32_t frame) {
  if (!mp3Open_) return false;
  // Every seek starts on a fresh handle. libmpg123 seeking on a handle
  // that has decoded through a stream whose frames change their channel
  // layout or rate leaves it writing outside its own buffers; a
  // handle that has only opened the file seeks cleanly.
  long rate = 0;
  int channels = 0;
  mpg123_handle* fresh = bgm_Mp3Open(mp3Host_, &rate, &channels);
  if (!fresh) return false;
  if ((uint32_t)rate != sampleRate_ || (uint32_t)channels != channels_) {
    mpg123_close(fresh);
    mpg123_delete(fresh);
    return false;
  }
  mpg123_close((mpg123_handle*)mp3_);
  mpg123_delete((mpg123_handle*)mp3_);
  mp3_ = (mpg123_handle_struct*)fresh;
  off_t r = mpg123_seek(fresh, (off_t)frame, SEEK_SET);
  if (r < 0) return false;
  mp3Pos_ = frame;
  return true;
}

void AudioDecoder::CloseMp3() {
  if (mp3_) {
    mpg123_close((mpg123_handle*)mp3_);
    mpg123_delete((mpg123_handle*)mp3_);
  }
  mp3_ = nullptr;
  mp3Open_ = 0;
  mp3Total_ = mp3Pos_ = 0;
  mp3Host_.clear();
}
