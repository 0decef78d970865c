// AudioDecoder: Ogg Vorbis files through vorbisfile over stdio callbacks.
// Files of more than two channels are handed out as their first two.
#include <vorbis/vorbisfile.h>
#include <cstdlib>
#include <cstring>
#include "bgmlink/bgm_decoder.h"
#include "bgmlink/bgm_path.h"

namespace {

size_t ov_cb_read(void* ptr, size_t size, size_t count, void* source) {
  return fread(ptr, size, count, (FILE*)source);
}
int ov_cb_seek(void* source, ogg_int64_t offset, int origin) {
  return fseeko((FILE*)source, (off_t)offset, origin);
}
int ov_cb_close(void* source) { return fclose((FILE*)source); }
long ov_cb_tell(void* source) { return (long)ftello((FILE*)source); }

}  // namespace

bool AudioDecoder::OpenOgg(const char16_t* path) {
  Close();
  FILE* f = BGM_OpenRead(path);
  if (!f) return false;
  ogg_ = (OggVorbis_File*)calloc(1, sizeof(OggVorbis_File));
  if (!ogg_) {
    fclose(f);
    return false;
  }
  ov_callbacks cb = {ov_cb_read, ov_cb_seek, ov_cb_close, ov_cb_tell};
  if (ov_open_callbacks(f, ogg_, nullptr, 0, cb) != 0) {
    // A failed ov_open_callbacks leaves the file with the caller. After a successful one ov_clear
    // closes it, so the later failure path must not call fclose as well.
    fclose(f);
    free(ogg_);
    ogg_ = nullptr;
    return false;
  }
  vorbis_info* info = ov_info(ogg_, -1);
  if (!info || info->channels < 1 || info->rate <= 0) {
    ov_clear(ogg_);
    free(ogg_);
    ogg_ = nullptr;
    return false;
  }
  const ogg_int64_t total = ov_pcm_total(ogg_, -1);
  sampleRate_ = (uint32_t)info->rate;
  oggSourceChannels_ = (uint32_t)info->channels;
  channels_ = oggSourceChannels_ <= 2 ? oggSourceChannels_ : 2;
  bits_ = 16;
  // vorbisfile reports a negative total when it can't tell the length, as for an unseekable
  // source; the file still opens, with a length of 0.
  oggTotal_ = total < 0 ? 0 : (uint32_t)total;
  oggPos_ = 0;
  oggBitstream_ = 0;
  oggOpen_ = 1;
  kind_ = kOgg;
  return true;
}

uint32_t AudioDecoder::ReadFramesOgg(int16_t* dst, uint32_t frames) {
  if (!oggOpen_) return 0;
  const uint64_t outBlock = (uint64_t)channels_ * 2;
  uint64_t done = 0;  // frames
  // One ov_read may return far less than asked, so the loop goes on until the request is filled or
  // a call returns 0 (the end) or a negative error. Frames gathered before that are still
  // returned.
  while (done < frames) {
    long r;
    const uint64_t leftFrames = frames - done;
    if (oggSourceChannels_ <= 2) {
      uint64_t bytes = leftFrames * outBlock;
      // ov_read takes its length as an int. 600,000,000 stereo frames would be 2,400,000,000
      // bytes, too many for one, so the request is cut to a whole number of frames and later turns
      // fetch the rest.
      if (bytes > (1u << 30)) bytes = 1u << 30;
      r = ov_read(ogg_, (char*)dst + done * outBlock, (int)bytes, 0, 2, 1, &oggBitstream_);
      if (r <= 0) break;
      done += (uint64_t)r / outBlock;
    } else {
      // vorbisfile interleaves every channel; keep the first two.
      const uint32_t chunk = leftFrames > 1024 ? 1024 : (uint32_t)leftFrames;
      // Counted in samples, not bytes: 1024 frames of six channels need 6144 samples, or 12288
      // bytes. The buffer only grows and is kept between reads until CloseOgg.
      const uint32_t need = chunk * oggSourceChannels_;
      if (oggScratchSamples_ < need) {
        int16_t* grown = (int16_t*)realloc(oggScratch_, (size_t)need * 2);
        // The old buffer survives a failed realloc and stays owned by oggScratch_.
        if (!grown) break;
        oggScratch_ = grown;
        oggScratchSamples_ = need;
      }
      r = ov_read(ogg_, (char*)oggScratch_, (int)(need * 2), 0, 2, 1, &oggBitstream_);
      if (r <= 0) break;
      vorbis_info* info = ov_info(ogg_, oggBitstream_);
      const uint32_t srcCh = info && info->channels > 0 ? (uint32_t)info->channels : oggSourceChannels_;
      const uint32_t got = (uint32_t)((uint64_t)r / (srcCh * 2));
      for (uint32_t i = 0; i < got; ++i) {
        dst[(done + i) * 2] = oggScratch_[i * srcCh];
        dst[(done + i) * 2 + 1] = oggScratch_[i * srcCh + (srcCh > 1 ? 1 : 0)];
      }
      done += got;
    }
  }
  oggPos_ += (uint32_t)done;
  return (uint32_t)done;
}

bool AudioDecoder::SeekFramesOgg(uint32_t frame) {
  if (!oggOpen_ || ov_pcm_seek(ogg_, (ogg_int64_t)frame) != 0) return false;
  // Set only after a successful seek, so a failed one leaves the reported position alone.
  oggPos_ = frame;
  return true;
}

void AudioDecoder::CloseOgg() {
  if (ogg_) {
    // ov_clear is meant for an opened stream only; oggOpen_ tells that apart from a merely
    // allocated structure.
    if (oggOpen_) ov_clear(ogg_);  // closes the file through ov_cb_close
    free(ogg_);
  }
  ogg_ = nullptr;
  oggOpen_ = 0;
  oggBitstream_ = 0;
  oggSourceChannels_ = oggTotal_ = oggPos_ = 0;
  free(oggScratch_);
  oggScratch_ = nullptr;
  oggScratchSamples_ = 0;
}
