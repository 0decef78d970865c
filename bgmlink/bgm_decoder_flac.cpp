// AudioDecoder: FLAC files through libFLAC's stream decoder reading the
// file. libFLAC pushes whole blocks through its write callback; a sample
// queue of this class turns that into the pull of ReadFrames. Samples are
// taken to 16 bits (wider ones keep their upper 16 bits, narrower ones are
// scaled up); streams of more than two channels keep their first two.
#include <FLAC/stream_decoder.h>
#include <cstdlib>
#include <cstring>
#include "bgmlink/bgm_decoder.h"
#include "bgmlink/bgm_path.h"

namespace {

const uint32_t kFlacQueueStart = 8192;  // samples

inline FLAC__StreamDecoder* Fd(void* p) { return (FLAC__StreamDecoder*)p; }

inline int16_t bgm_To16(FLAC__int32 v, uint32_t bits) {
  if (bits < 17) return (int16_t)(v * (1 << (16 - bits)));
  return (int16_t)(v >> (bits - 16));
}

FLAC__StreamDecoderWriteStatus FlacWriteCB(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                           const FLAC__int32* const buffer[], void* client) {
  AudioDecoder* self = (AudioDecoder*)client;
  const uint32_t n = frame->header.blocksize;
  if (n == 0) return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  // The frame's own header says how many channels and bits it carries.
  const uint32_t inCh = frame->header.channels;
  const uint32_t bits = frame->header.bits_per_sample;
  const uint32_t outCh = self->flacOutChannels();
  if (inCh == 0 || bits == 0 || bits > 32) return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  if (!self->FlacFifoEnsure((uint64_t)n * outCh)) return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  int16_t tmp[512];
  uint32_t i = 0;
  while (i < n) {
    const uint32_t step = (n - i) > 256 ? 256 : (n - i);
    uint32_t k = 0;
    for (uint32_t j = 0; j < step; ++j) {
      if (outCh == 2) {
        tmp[k++] = bgm_To16(buffer[0][i + j], bits);
        tmp[k++] = bgm_To16(buffer[inCh > 1 ? 1 : 0][i + j], bits);
      } else {
        int32_t sum = 0;
        for (uint32_t c = 0; c < inCh; ++c) sum += bgm_To16(buffer[c][i + j], bits);
        tmp[k++] = (int16_t)(sum / (int32_t)inCh);
      }
    }
    self->FlacFifoPushInterleaved(tmp, k);
    i += step;
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacMetadataCB(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* m, void* client) {
  if (m->type != FLAC__METADATA_TYPE_STREAMINFO) return;
  const FLAC__StreamMetadata_StreamInfo& si = m->data.stream_info;
  ((AudioDecoder*)client)->FlacSetStreamInfo(si.sample_rate, si.channels, si.bits_per_sample, si.total_samples);
}

void FlacErrorCB(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

}  // namespace

void AudioDecoder::FlacSetStreamInfo(uint32_t rate, uint32_t channels, uint32_t bits, uint64_t total) {
  flacStreamRate_ = rate;
  flacStreamChannels_ = channels;
  flacStreamBits_ = bits;
  flacTotal_ = (uint32_t)total;
}

bool AudioDecoder::FlacFifoEnsure(uint64_t more) {
  const uint64_t need = (uint64_t)flacCount_ + more;
  if (need <= flacCapacity_) return true;
  uint64_t cap = flacCapacity_ ? flacCapacity_ : kFlacQueueStart;
  while (cap < need) cap *= 2;
  if (cap > 0x40000000u) return false;
  int16_t* grown = (int16_t*)realloc(flacQueue_, (size_t)cap * sizeof(int16_t));
  if (!grown) return false;
  flacQueue_ = grown;
  flacCapacity_ = (uint32_t)cap;
  return true;
}

void AudioDecoder::FlacFifoPushInterleaved(const int16_t* samples, uint32_t count) {
  memcpy(flacQueue_ + flacCount_, samples, (size_t)count * sizeof(int16_t));
  flacCount_ += count;
}

bool AudioDecoder::OpenFlac(const char16_t* path) {
  Close();
  FILE* f = BGM_OpenRead(path);
  if (!f) return false;
  FLAC__StreamDecoder* d = FLAC__stream_decoder_new();
  if (!d) {
    fclose(f);
    return false;
  }
  flac_ = d;
  flacFile_ = f;
  // The output channel count must be known before the first block
  // arrives; the metadata pass delivers no audio, so it is set after it.
  channels_ = 2;
  const FLAC__StreamDecoderInitStatus st =
      FLAC__stream_decoder_init_FILE(d, f, FlacWriteCB, FlacMetadataCB, FlacErrorCB, this);
  // From a successful init on, libFLAC owns the file and deleting the
  // decoder closes it; a decoder that never left its uninitialised state
  // leaves the file to us.
  if (st != FLAC__STREAM_DECODER_INIT_STATUS_OK &&
      FLAC__stream_decoder_get_state(d) == FLAC__STREAM_DECODER_UNINITIALIZED) {
    FLAC__stream_decoder_delete(d);
    flac_ = nullptr;
  }
  if (st != FLAC__STREAM_DECODER_INIT_STATUS_OK || !FLAC__stream_decoder_process_until_end_of_metadata(d) ||
      flacStreamChannels_ == 0) {
    CloseFlac();
    channels_ = 0;
    return false;
  }
  sampleRate_ = flacStreamRate_ ? flacStreamRate_ : 44100;
  channels_ = flacStreamChannels_ == 1 ? 1 : 2;
  bits_ = 16;
  flacOpen_ = 1;
  flacEos_ = 0;
  flacPos_ = 0;
  flacCount_ = 0;
  kind_ = kFlac;
  return true;
}

uint32_t AudioDecoder::ReadFramesFlac(int16_t* dst, uint32_t frames) {
  if (!flacOpen_ || channels_ == 0) return 0;
  const uint64_t want = (uint64_t)frames * channels_;
  while (flacCount_ < want && !flacEos_) {
    if (!FLAC__stream_decoder_process_single(Fd(flac_)) ||
        FLAC__stream_decoder_get_state(Fd(flac_)) == FLAC__STREAM_DECODER_END_OF_STREAM ||
        FLAC__stream_decoder_get_state(Fd(flac_)) == FLAC__STREAM_DECODER_ABORTED) {
      flacEos_ = 1;
    }
  }
  uint32_t take = (uint32_t)(flacCount_ < want ? flacCount_ : want);
  take -= take % channels_;
  if (take) {
    memcpy(dst, flacQueue_, (size_t)take * sizeof(int16_t));
    memmove(flacQueue_, flacQueue_ + take, (size_t)(flacCount_ - take) * sizeof(int16_t));
    flacCount_ -= take;
  }
  const uint32_t got = take / channels_;
  flacPos_ += got;
  return got;
}

bool AudioDecoder::SeekFramesFlac(uint32_t frame) {
  if (!flacOpen_) return false;
  FlacFifoClear();
  if (!FLAC__stream_decoder_seek_absolute(Fd(flac_), (FLAC__uint64)frame)) {
    // A failed seek leaves libFLAC in its seek-error state; a flush makes
    // the decoder usable again.
    if (FLAC__stream_decoder_get_state(Fd(flac_)) == FLAC__STREAM_DECODER_SEEK_ERROR)
      FLAC__stream_decoder_flush(Fd(flac_));
    FlacFifoClear();
    return false;
  }
  flacEos_ = 0;
  flacPos_ = frame;
  return true;
}

void AudioDecoder::CloseFlac() {
  if (flac_) {
    FLAC__stream_decoder_delete(Fd(flac_));  // finishes and closes the file
  } else if (flacFile_) {
    fclose(flacFile_);
  }
  flac_ = nullptr;
  flacFile_ = nullptr;
  flacOpen_ = flacEos_ = 0;
  flacStreamChannels_ = flacStreamBits_ = flacStreamRate_ = flacTotal_ = flacPos_ = 0;
  free(flacQueue_);
  flacQueue_ = nullptr;
  flacCount_ = flacCapacity_ = 0;
}
