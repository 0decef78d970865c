// ADPCM to 16-bit PCM through FFmpeg's adpcm_ms and adpcm_ima_wav
// decoders, one block per packet (the last one as long as the source
// leaves it), as FFmpeg decodes the files itself.
#include "platform/plt_acm.h"
#include <cstring>
#include <mutex>
#include <unordered_set>
#include "platform/common/plt_sound_fault.h"

#if PLT_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}
#endif

// Turns ADPCM blocks into interleaved 16-bit PCM with the channel count and rate left unchanged. A
// caller opens a stream for a source and destination format, asks for the output size, prepares a
// header, converts, unprepares it and closes the stream. The record keeps its own copy of the
// source format, so sizes come from block arithmetic without decoding. Open handles sit in one set
// behind a mutex, and the calls that take a handle look it up there before touching the record.
struct PltAcmStreamRec {
  WAVEFORMATEX source;
  uint32_t samplesPerBlock;  // per channel, of a whole block
#if PLT_HAVE_FFMPEG
  AVCodecContext* codec = nullptr;
#endif
};

namespace {

// The mutex and the set are allocated once and not freed, so they can still be used while static
// objects are destroyed at exit.
std::mutex& s_Lock = *new std::mutex;
auto& s_Streams = *new std::unordered_set<PltAcmStreamRec*>;

// Compares only the pointer value, so a closed or foreign handle is refused without being read.
// The lock is gone on return: a close must not overlap another call on the same handle.
bool plt_Valid(HACMSTREAM s) {
  std::lock_guard<std::mutex> g(s_Lock);
  return s && s_Streams.count(s);
}

// Samples per channel in a block of the given length (0 when it is too
// short for its headers).
uint32_t plt_BlockSamples(const WAVEFORMATEX& f, uint32_t length) {
  uint32_t ch = f.nChannels;
  if (f.wFormatTag == WAVE_FORMAT_ADPCM) {
    if (length < 7 * ch) return 0;
    // Each 7-byte channel header carries two samples, and every later byte holds two more, shared
    // among the channels. A mono block of 256 bytes gives 2 + 249 * 2 = 500.
    return 2 + (length - 7 * ch) * 2 / ch;
  }
  if (length < 4 * ch) return 0;
  // A 4-byte header per channel carries one sample, then groups of 4 bytes per channel give 8. The
  // division comes first so that an incomplete group counts for nothing: 1024 stereo bytes give 1
  // + 127 * 8 = 1017.
  return 1 + (length - 4 * ch) / (4 * ch) * 8;
}

bool plt_Supported(const WAVEFORMATEX* s, const WAVEFORMATEX* d) {
  if (!s || !d) return false;
  if (s->wFormatTag != WAVE_FORMAT_ADPCM && s->wFormatTag != WAVE_FORMAT_IMA_ADPCM) return false;
  // The channel check must precede plt_BlockSamples, which divides by the channel count.
  if (s->nChannels < 1 || s->nChannels > 2 || s->nSamplesPerSec == 0) return false;
  if (s->wFormatTag == WAVE_FORMAT_IMA_ADPCM && s->wBitsPerSample != 4) return false;
  // This also refuses a block size of zero, which PLT_AcmStreamSize relies on when it divides by
  // nBlockAlign and by the output size of a block.
  if (plt_BlockSamples(*s, s->nBlockAlign) == 0) return false;
  return d->wFormatTag == WAVE_FORMAT_PCM && d->nChannels == s->nChannels && d->nSamplesPerSec == s->nSamplesPerSec &&
         d->wBitsPerSample == 16 && d->nBlockAlign == 2 * d->nChannels;
}

}  // namespace

MMRESULT PLT_AcmStreamOpen(HACMSTREAM* stream, void* driver, const WAVEFORMATEX* source,
                           const WAVEFORMATEX* destination, void* filter, uintptr_t callback, uintptr_t instance,
                           uint32_t flags) {
  // Cleared before any check, so a failed open or a query leaves the caller with a null handle.
  if (stream) *stream = nullptr;
  int32_t forced = plt_SoundForced(PltSoundOp::AcmOpen);
  if (forced != 0) return (MMRESULT)forced;
  if (filter || callback || (flags & ACM_STREAMOPENF_ASYNC)) return MMSYSERR_INVALFLAG;
  if (!(flags & ACM_STREAMOPENF_NONREALTIME) || !plt_Supported(source, destination)) return ACMERR_NOTPOSSIBLE;
#if PLT_HAVE_FFMPEG
  const AVCodec* codec =
      avcodec_find_decoder(source->wFormatTag == WAVE_FORMAT_ADPCM ? AV_CODEC_ID_ADPCM_MS : AV_CODEC_ID_ADPCM_IMA_WAV);
  if (!codec) return ACMERR_NOTPOSSIBLE;
  // A query ends here, after the formats and the decoder are known to be available but before
  // anything is allocated. It is the one successful case in which stream may be null.
  if (flags & ACM_STREAMOPENF_QUERY) return MMSYSERR_NOERROR;
  if (!stream) return MMSYSERR_INVALPARAM;
  auto* s = new PltAcmStreamRec;
  s->source = *source;
  s->samplesPerBlock = plt_BlockSamples(*source, source->nBlockAlign);
  s->codec = avcodec_alloc_context3(codec);
  bool ok = s->codec != nullptr;
  if (ok) {
    s->codec->sample_rate = (int)source->nSamplesPerSec;
    av_channel_layout_default(&s->codec->ch_layout, source->nChannels);
    s->codec->block_align = source->nBlockAlign;
    s->codec->bits_per_coded_sample = source->wBitsPerSample;
    // The caller's format must really be followed by cbSize bytes. The copy is zero-padded as
    // FFmpeg requires and belongs to the codec context, which frees it.
    if (source->cbSize > 0) {
      // The fmt extra bytes follow the 18-byte record in the caller's memory.
      s->codec->extradata = (uint8_t*)av_mallocz((size_t)source->cbSize + AV_INPUT_BUFFER_PADDING_SIZE);
      ok = s->codec->extradata != nullptr;
      if (ok) {
        memcpy(s->codec->extradata, reinterpret_cast<const uint8_t*>(source) + sizeof(WAVEFORMATEX), source->cbSize);
        s->codec->extradata_size = source->cbSize;
      }
    }
    ok = ok && avcodec_open2(s->codec, codec, nullptr) == 0;
  }
  // Also reached when the context itself could not be allocated; avcodec_free_context accepts a
  // null context.
  if (!ok) {
    avcodec_free_context(&s->codec);
    delete s;
    return ACMERR_NOTPOSSIBLE;
  }
  {
    // The record enters the set only when its decoder is open, so a half-built stream never counts
    // as valid.
    std::lock_guard<std::mutex> g(s_Lock);
    s_Streams.insert(s);
  }
  *stream = s;
  return MMSYSERR_NOERROR;
#else
  return ACMERR_NOTPOSSIBLE;
#endif
}

MMRESULT PLT_AcmStreamSize(HACMSTREAM stream, uint32_t input, uint32_t* output, uint32_t flags) {
  if (!plt_Valid(stream)) return MMSYSERR_INVALHANDLE;
  if (!output) return MMSYSERR_INVALPARAM;
  int32_t forced = plt_SoundForced(PltSoundOp::AcmSize);
  if (forced != 0) return (MMRESULT)forced;
  const WAVEFORMATEX& f = stream->source;
  // Bytes of PCM from a whole block. The arithmetic is 64-bit, so the range check at the end sees
  // the true result.
  uint64_t blockOut = (uint64_t)stream->samplesPerBlock * 2 * f.nChannels;
  uint64_t n;
  if ((flags & ACM_STREAMSIZEF_DESTINATION) != 0) {
    // Rounds up to whole source blocks. With 256-byte mono MS ADPCM blocks of 1000 output bytes,
    // 2500 wanted bytes need 3 blocks, or 768 source bytes.
    n = (input + blockOut - 1) / blockOut * f.nBlockAlign;
  } else {
    // A short last block is sized by its own length. In the same format 600 source bytes are two
    // blocks and 88 bytes over: 2000 + 164 * 2 = 2328.
    uint64_t whole = input / f.nBlockAlign, rest = input % f.nBlockAlign;
    n = whole * blockOut + (uint64_t)plt_BlockSamples(f, (uint32_t)rest) * 2 * f.nChannels;
  }
  if (n > UINT32_MAX) return MMSYSERR_INVALPARAM;
  *output = (uint32_t)n;
  return MMSYSERR_NOERROR;
}

MMRESULT PLT_AcmStreamPrepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags) {
  if (!plt_Valid(stream)) return MMSYSERR_INVALHANDLE;
  if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
  // Preparing only marks the header, but convert and unprepare refuse one without the mark.
  header->fdwStatus |= ACMSTREAMHEADER_STATUSF_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT PLT_AcmStreamUnprepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags) {
  if (!plt_Valid(stream)) return MMSYSERR_INVALHANDLE;
  if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
  if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
  header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT PLT_AcmStreamConvert(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags) {
  if (!plt_Valid(stream)) return MMSYSERR_INVALHANDLE;
  if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
  if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
  if ((header->cbSrcLength && !header->pbSrc) || (header->cbDstLength && !header->pbDst)) return MMSYSERR_INVALPARAM;
  // The done mark and both counts are reset before decoding, so a conversion that fails does not
  // show the results of an earlier one.
  header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_DONE;
  header->cbSrcLengthUsed = 0;
  header->cbDstLengthUsed = 0;
#if PLT_HAVE_FFMPEG
  const WAVEFORMATEX& f = stream->source;
  AVCodecContext* c = stream->codec;
  // Decoder state from an earlier conversion is dropped, and the source is read as a fresh run of
  // blocks.
  avcodec_flush_buffers(c);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  MMRESULT result = pkt && frame ? MMSYSERR_NOERROR : MMSYSERR_NOMEM;
  uint32_t used = 0, written = 0;
  const uint32_t ch = f.nChannels;
  while (result == MMSYSERR_NOERROR && used < header->cbSrcLength) {
    uint32_t len = header->cbSrcLength - used;
    if (len > f.nBlockAlign) len = f.nBlockAlign;
    if (plt_BlockSamples(f, len) == 0) {
      used += len;  // a tail too short for its headers holds no samples
      break;
    }
    // A packet of its own, padded as the decoder needs: nothing past the
    // source is read.
    if (av_new_packet(pkt, (int)len) != 0) {
      result = MMSYSERR_NOMEM;
      break;
    }
    memcpy(pkt->data, header->pbSrc + used, len);
    used += len;
    int rc = avcodec_send_packet(c, pkt);
    av_packet_unref(pkt);
    if (rc < 0) continue;  // a block the decoder refuses adds nothing
    while (avcodec_receive_frame(c, frame) == 0) {
      uint32_t n = (uint32_t)frame->nb_samples;
      // Room is counted in whole frames, so a frame is never split between channels: 10 free bytes
      // in stereo take 2 frames. Samples beyond the room are dropped while the source is still
      // read to its end.
      uint32_t room = (header->cbDstLength - written) / (2 * ch);
      if (n > room) n = room;
      int16_t* dst = reinterpret_cast<int16_t*>(header->pbDst + written);
      if (frame->format == AV_SAMPLE_FMT_S16) {
        memcpy(dst, frame->data[0], (size_t)n * 2 * ch);
      } else if (frame->format == AV_SAMPLE_FMT_S16P) {
        // Planar output has one array per channel; sample i of channel k goes to position i * ch +
        // k.
        for (uint32_t i = 0; i < n; ++i)
          for (uint32_t k = 0; k < ch; ++k) {
            int16_t v;
            memcpy(&v, frame->data[k] + 2 * i, 2);
            memcpy(dst + i * ch + k, &v, 2);
          }
      }
      written += n * 2 * ch;
      av_frame_unref(frame);
    }
  }
  av_packet_free(&pkt);
  av_frame_free(&frame);
  // On failure the counts stay zero, although the destination may already hold some samples.
  if (result != MMSYSERR_NOERROR) return result;
  header->cbSrcLengthUsed = used;
  header->cbDstLengthUsed = written;
  header->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
  return MMSYSERR_NOERROR;
#else
  return ACMERR_NOTPOSSIBLE;
#endif
}

MMRESULT PLT_AcmStreamClose(HACMSTREAM stream, uint32_t flags) {
  {
    std::lock_guard<std::mutex> g(s_Lock);
    // Erasing under the lock decides who frees the record: a second close of the same handle finds
    // nothing and gets an error.
    if (!stream || !s_Streams.erase(stream)) return MMSYSERR_INVALHANDLE;
  }
#if PLT_HAVE_FFMPEG
  avcodec_free_context(&stream->codec);
#endif
  delete stream;
  return MMSYSERR_NOERROR;
}
