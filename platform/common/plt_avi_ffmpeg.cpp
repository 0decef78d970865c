// The AVI file library on FFmpeg. The stream headers (types, scale, rate,
// length, formats) are read from the file's own header list, so frame rate
// and count are the file's, never estimates; libavformat and libavcodec
// read and decode the frames, libswscale converts them to the format asked.
#include "platform/plt_avi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/plt_file.h"
#include "platform/common/plt_file_hook.h"

// Opens AVI files, reports what their headers say and returns single video frames by index as
// packed pixels. PLT_AviFileOpen parses the header list itself; PLT_AviGetFrameOpen then opens the
// same path again through libavformat, with a decoder and pixel buffer of its own. PLT_AviGetFrame
// decodes forward or seeks back to a key frame, and repeats the frame before where the file has
// none. Returned pixels belong to the frame reader and are overwritten by later calls. This
// switch, shared by all readers, flips the row order when nonzero.
int g_PltAviBottomUp = 0;

namespace {

struct AviStreamHeader {
  PltAviStreamInfo info;
  std::vector<uint8_t> format;  // the stream's format chunk
};

[[maybe_unused]] uint32_t U32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
[[maybe_unused]] uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

const uint32_t kRiff = PLT_AviFourCC('R', 'I', 'F', 'F');
const uint32_t kAvi = PLT_AviFourCC('A', 'V', 'I', ' ');
const uint32_t kList = PLT_AviFourCC('L', 'I', 'S', 'T');
const uint32_t kHdrl = PLT_AviFourCC('h', 'd', 'r', 'l');
const uint32_t kStrl = PLT_AviFourCC('s', 't', 'r', 'l');
const uint32_t kAvih = PLT_AviFourCC('a', 'v', 'i', 'h');
const uint32_t kStrh = PLT_AviFourCC('s', 't', 'r', 'h');
const uint32_t kStrf = PLT_AviFourCC('s', 't', 'r', 'f');
// Bounds the memory that a size field in the file can make ReadHeaders allocate: 4 MiB.
const uint32_t kMaxHeaderList = 4u << 20;

// The streams of one 'strl' list (its body, without the list type).
[[maybe_unused]] bool ParseStrl(const uint8_t* p, size_t n, AviStreamHeader* s) {
  bool haveHeader = false;
  for (size_t at = 0; at + 8 <= n;) {
    uint32_t id = U32(p + at), size = U32(p + at + 4);
    // Compared by subtraction, which cannot wrap because the loop condition leaves at least 8
    // bytes.
    if (size > n - at - 8) return false;
    const uint8_t* body = p + at + 8;
    // A shorter stream header is passed over, and the list is then refused for want of one.
    if (id == kStrh && size >= 36) {
      s->info.type = U32(body);
      s->info.handler = U32(body + 4);
      s->info.scale = U32(body + 20);
      s->info.rate = U32(body + 24);
      s->info.start = U32(body + 28);
      s->info.length = U32(body + 32);
      haveHeader = true;
    } else if (id == kStrf) {
      // Kept as raw bytes: the layout depends on the stream type, and PLT_AviReadAudioFormat and
      // PLT_AviReadVideoFormat decode it on request.
      s->format.assign(body, body + size);
    }
    // Chunks start at even offsets and the pad byte is not in the size: one of 41 bytes moves on
    // by 8 + 41 + 1 = 50.
    at += 8 + size + (size & 1);
  }
  return haveHeader;
}

}  // namespace

#if PLT_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

struct PltAviFile {
  // Needed because PLT_AviGetFrameOpen opens the file a second time. A frame reader keeps no
  // pointer to this object, so the file may be released before the reader.
  std::string hostPath;
  PltAviFileInfo info;
  std::vector<AviStreamHeader> streams;
};

struct PltAviGetFrame {
  AVFormatContext* format;
  AVCodecContext* codec;
  AVPacket* packet;
  AVFrame* frame;
  SwsContext* sws;
  int stream;          // FFmpeg's stream index
  int width, height, bytesPerPixel;
  AVPixelFormat outFormat;
  // Rows follow each other without padding, in the order set by g_PltAviBottomUp when the frame
  // was converted.
  std::vector<uint8_t> pixels;
  int32_t last;        // index the pixels answer for, -1 none
  int32_t length;      // frames of the stream header
  AVFrame* prev;       // a decoded frame before the one asked
  AVFrame* pending;    // a decoded frame after the one asked (next call)
  int64_t pendingAt;   // its index, -1 none
  int64_t position;    // index of the last frame the decoder gave, -1 none
  bool ended;          // the decoder has given all it had
};

namespace {

int32_t ReadHeaders(FILE* f, PltAviFile* file) {
  uint8_t head[12];
  if (fread(head, 1, 12, f) != 12) return PLT_AVIERR_NOHANDLER;
  // A file that is too short or not an AVI gives PLT_AVIERR_NOHANDLER; damage found later gives
  // other codes.
  if (U32(head) != kRiff || U32(head + 8) != kAvi) return PLT_AVIERR_NOHANDLER;
  // The first chunk of the form is the header list.
  uint8_t list[12];
  if (fread(list, 1, 12, f) != 12) return PLT_AVIERR_BADFORMAT;
  uint32_t size = U32(list + 4);
  if (U32(list) != kList || U32(list + 8) != kHdrl || size < 4 || size > kMaxHeaderList)
    return PLT_AVIERR_BADFORMAT;
  // The list size counts the 4-byte list type already read, which is why it must be at least 4.
  std::vector<uint8_t> body(size - 4);
  if (fread(body.data(), 1, body.size(), f) != body.size()) return PLT_AVIERR_FILEREAD;
  bool haveMain = false;
  for (size_t at = 0; at + 8 <= body.size();) {
    uint32_t id = U32(&body[at]), n = U32(&body[at + 4]);
    if (n > body.size() - at - 8) return PLT_AVIERR_BADFORMAT;
    const uint8_t* p = &body[at + 8];
    if (id == kAvih && n >= 40) {
      file->info.length = U32(p + 16);
      file->info.streams = U32(p + 24);
      file->info.width = U32(p + 32);
      file->info.height = U32(p + 36);
      haveMain = true;
    } else if (id == kList && n >= 4 && U32(p) == kStrl) {
      AviStreamHeader s = {};
      if (!ParseStrl(p + 4, n - 4, &s)) return PLT_AVIERR_BADFORMAT;
      // Streams are stored in file order, and PLT_AviGetFrameOpen uses the same index for FFmpeg's
      // streams.
      file->streams.push_back(std::move(s));
    }
    at += 8 + n + (n & 1);
  }
  if (!haveMain) return PLT_AVIERR_BADFORMAT;
  // The count in the main header gives way to the number of lists parsed, so that it agrees with
  // the index checks of the other calls.
  file->info.streams = (uint32_t)file->streams.size();
  return PLT_AVI_OK;
}

// Also clears up a reader that is only partly built: its pointers start as null, and the FFmpeg
// calls used here accept that.
void FreeGetFrame(PltAviGetFrame* g) {
  if (!g) return;
  sws_freeContext(g->sws);
  av_frame_free(&g->frame);
  av_frame_free(&g->prev);
  av_frame_free(&g->pending);
  av_packet_free(&g->packet);
  avcodec_free_context(&g->codec);
  avformat_close_input(&g->format);
  delete g;
}

// Converts the decoded frame into the packed output buffer.
bool ConvertFrame(PltAviGetFrame* g, const AVFrame* fr) {
  // The context is reused while sizes and formats stay the same, and rebuilt when a decoded frame
  // differs. The picture is scaled if the wanted size is not the coded one.
  g->sws = sws_getCachedContext(g->sws, fr->width, fr->height, (AVPixelFormat)fr->format, g->width, g->height,
                                g->outFormat, SWS_BICUBIC, nullptr, nullptr, nullptr);
  if (!g->sws) return false;
  uint8_t* data[4] = {};
  int lines[4] = {};
  // libswscale writes into an image with aligned lines; the loop below then copies only the
  // visible bytes, 1920 per row for 640 pixels at 24 bits.
  if (av_image_alloc(data, lines, g->width, g->height, g->outFormat, 32) < 0) return false;
  sws_scale(g->sws, fr->data, fr->linesize, 0, fr->height, data, lines);
  const size_t row = (size_t)g->width * g->bytesPerPixel;
  for (int y = 0; y < g->height; y++) {
    // For bottom-up output of 480 rows, output row 0 comes from picture row 479.
    int from = g_PltAviBottomUp ? g->height - 1 - y : y;
    memcpy(&g->pixels[row * y], data[0] + (size_t)lines[0] * from, row);
  }
  av_freep(&data[0]);
  return true;
}

// The next decoded frame of the stream into g->frame; false at the end.
bool DecodeNext(PltAviGetFrame* g) {
  for (;;) {
    int r = avcodec_receive_frame(g->codec, g->frame);
    if (r == 0) return true;
    // Only a decoder asking for more input continues the loop. Another error, or a request for
    // input after draining has begun, ends the stream.
    if (r != AVERROR(EAGAIN) || g->ended) return false;
    r = av_read_frame(g->format, g->packet);
    if (r < 0) {
      // A failed read counts as the end of the file. The null packet makes the decoder hand over
      // the frames it still holds, which the next rounds collect.
      g->ended = true;
      avcodec_send_packet(g->codec, nullptr);
      continue;
    }
    // The send result is ignored, so a damaged packet yields no frame and reading goes on.
    if (g->packet->stream_index == g->stream) avcodec_send_packet(g->codec, g->packet);
    av_packet_unref(g->packet);
  }
}

int64_t FrameIndex(const AVFrame* fr) {
  // The caller uses this timestamp as a frame number; it may still be AV_NOPTS_VALUE when neither
  // field is set.
  return fr->best_effort_timestamp != AV_NOPTS_VALUE ? fr->best_effort_timestamp : fr->pts;
}

}  // namespace

int32_t PLT_AviFileOpen(const char* path, PltAviFile** out) {
  *out = nullptr;
  std::string host;
  if (!path || !PLT_ResolvePath(path, &host)) return PLT_AVIERR_FILEOPEN;
  FILE* f = fopen(host.c_str(), "rb");
  if (!f) return PLT_AVIERR_FILEOPEN;
  // Reported with both the path asked for and the resolved one, and only after the open succeeded.
  plt_ReportFileEvent(PltFileEvent{PLT_FILE_OP_OPEN_STREAM, path, host.c_str(), -1, 0, 0, nullptr});
  PltAviFile* file = new PltAviFile();
  file->hostPath = host;
  int32_t r = ReadHeaders(f, file);
  // Only the headers are needed, so the file object holds no open handle.
  fclose(f);
  if (r != PLT_AVI_OK) {
    delete file;
    return r;
  }
  *out = file;
  return PLT_AVI_OK;
}

void PLT_AviFileRelease(PltAviFile* file) { delete file; }

int32_t PLT_AviFileInfo(PltAviFile* file, PltAviFileInfo* info) {
  if (!file || !info) return PLT_AVIERR_GENERIC;
  *info = file->info;
  return PLT_AVI_OK;
}

int32_t PLT_AviStreamInfo(PltAviFile* file, uint32_t index, PltAviStreamInfo* info) {
  if (!file || !info || index >= file->streams.size()) return PLT_AVIERR_GENERIC;
  *info = file->streams[index].info;
  return PLT_AVI_OK;
}

int32_t PLT_AviReadAudioFormat(PltAviFile* file, uint32_t index, PltAviAudioFormat* format) {
  if (!file || !format || index >= file->streams.size()) return PLT_AVIERR_GENERIC;
  const std::vector<uint8_t>& b = file->streams[index].format;
  *format = PltAviAudioFormat{};
  // 16 bytes is the smallest wave format record. The output is cleared first, so a refused format
  // leaves zeros behind.
  if (b.size() < 16) return PLT_AVIERR_BADFORMAT;
  format->formatTag = U16(&b[0]);
  format->channels = U16(&b[2]);
  format->samplesPerSec = U32(&b[4]);
  format->avgBytesPerSec = U32(&b[8]);
  format->blockAlign = U16(&b[12]);
  format->bitsPerSample = U16(&b[14]);
  // The extra-byte count is present only in records of 18 bytes or more; a plain 16-byte one has
  // none.
  format->extraSize = b.size() >= 18 ? U16(&b[16]) : 0;
  return PLT_AVI_OK;
}

int32_t PLT_AviReadVideoFormat(PltAviFile* file, uint32_t index, PltAviFrameFormat* format) {
  if (!file || !format || index >= file->streams.size()) return PLT_AVIERR_GENERIC;
  const std::vector<uint8_t>& b = file->streams[index].format;
  *format = PltAviFrameFormat{};
  if (b.size() < 40) return PLT_AVIERR_BADFORMAT;
  // Always 40, whatever size the file states, because only these 40 bytes are passed on.
  format->size = 40;
  format->width = (int32_t)U32(&b[4]);
  format->height = (int32_t)U32(&b[8]);
  format->planes = U16(&b[12]);
  format->bitCount = U16(&b[14]);
  format->compression = U32(&b[16]);
  format->imageSize = U32(&b[20]);
  format->xPelsPerMeter = (int32_t)U32(&b[24]);
  format->yPelsPerMeter = (int32_t)U32(&b[28]);
  format->clrUsed = U32(&b[32]);
  format->clrImportant = U32(&b[36]);
  return PLT_AVI_OK;
}

PltAviGetFrame* PLT_AviGetFrameOpen(PltAviFile* file, uint32_t index, const PltAviFrameFormat* want) {
  if (!file || !want || index >= file->streams.size() || file->streams[index].info.type != PLT_AVI_VIDS)
    return nullptr;
  AVPixelFormat outFormat;
  switch (want->bitCount) {
    // 16 bits means five bits per colour, not 5-6-5.
    case 16: outFormat = AV_PIX_FMT_RGB555LE; break;
    case 24: outFormat = AV_PIX_FMT_BGR24; break;
    case 32: outFormat = AV_PIX_FMT_BGR0; break;
    default: return nullptr;
  }
  // Only uncompressed output with positive sizes is accepted. The limit of 8192 keeps the largest
  // buffer at 8192 * 8192 * 4 = 268435456 bytes, which fits the 32-bit image size.
  if (want->compression != 0 || want->width <= 0 || want->height <= 0 || want->width > 8192 ||
      want->height > 8192)
    return nullptr;
  // FFmpeg's warnings about damaged frames stay off the error output; the
  // game reports what it cannot show with its own messages.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_ERROR);
    return true;
  }();
  (void)quiet;
  PltAviGetFrame* g = new PltAviGetFrame();
  g->width = want->width;
  g->height = want->height;
  g->bytesPerPixel = want->bitCount / 8;
  g->outFormat = outFormat;
  g->last = -1;
  g->stream = (int)index;
  const AVInputFormat* avi = av_find_input_format("avi");
  // The order of the tests matters: the stream index is checked before the stream is read. The
  // parsed header called it video, and FFmpeg has to agree.
  if (avformat_open_input(&g->format, file->hostPath.c_str(), avi, nullptr) < 0 ||
      g->stream >= (int)g->format->nb_streams ||
      g->format->streams[g->stream]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) {
    FreeGetFrame(g);
    return nullptr;
  }
  AVStream* st = g->format->streams[g->stream];
  const AVCodec* dec = avcodec_find_decoder(st->codecpar->codec_id);
  g->codec = dec ? avcodec_alloc_context3(dec) : nullptr;
  if (!g->codec || avcodec_parameters_to_context(g->codec, st->codecpar) < 0) {
    FreeGetFrame(g);
    return nullptr;
  }
  // With a single thread there is no frame threading to hold back extra frames.
  g->codec->thread_count = 1;
  g->packet = av_packet_alloc();
  g->frame = av_frame_alloc();
  g->prev = av_frame_alloc();
  g->pending = av_frame_alloc();
  g->pendingAt = -1;
  g->position = -1;
  g->length = (int32_t)file->streams[index].info.length;
  if (!g->packet || !g->frame || !g->prev || !g->pending || avcodec_open2(g->codec, dec, nullptr) < 0) {
    FreeGetFrame(g);
    return nullptr;
  }
  // Packets of the other streams are dropped by the demuxer, which saves DecodeNext from reading
  // sound it would throw away.
  for (unsigned i = 0; i < g->format->nb_streams; i++)
    if ((int)i != g->stream) g->format->streams[i]->discard = AVDISCARD_ALL;
  g->pixels.assign((size_t)g->width * g->height * g->bytesPerPixel, 0);
  return g;
}

const uint8_t* PLT_AviGetFrame(PltAviGetFrame* g, int32_t frame, uint32_t* imageSize) {
  if (!g || frame < 0 || frame >= g->length) return nullptr;
  // Set before decoding, so the size is filled in even when the call then fails.
  if (imageSize) *imageSize = (uint32_t)g->pixels.size();
  // Asking again for the same frame costs no decoding, though a changed row order does not show
  // either.
  if (frame == g->last) return g->pixels.data();
  // Going back, or far ahead: from the key frame at or before the frame.
  if (g->last < 0 || frame < g->last || frame > g->last + 32) {
    if (av_seek_frame(g->format, g->stream, frame, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(g->format, g->stream, 0, AVSEEK_FLAG_BACKWARD) < 0)
      return nullptr;
    // After a seek, frames buffered in the decoder and the pending one belong to the old place and
    // must go.
    avcodec_flush_buffers(g->codec);
    av_frame_unref(g->pending);
    g->pendingAt = -1;
    g->position = -1;
    g->ended = false;
    // Until a conversion succeeds the pixels answer for no frame, so a failed call makes the next
    // one seek again.
    g->last = -1;
  }
  bool havePrev = false;
  av_frame_unref(g->prev);
  for (;;) {
    int64_t at;
    if (g->pendingAt >= 0) {
      av_frame_move_ref(g->frame, g->pending);
      at = g->pendingAt;
      g->pendingAt = -1;
    } else if (DecodeNext(g)) {
      at = FrameIndex(g->frame);
      // A missing or non-rising timestamp is replaced by the next number, so indexes strictly
      // increase and the loop makes progress.
      if (at == AV_NOPTS_VALUE || at <= g->position) at = g->position + 1;
    } else {
      // Past the last frame the decoder gives (null frames at the end):
      // the frame before stands for it.
      if (havePrev && !ConvertFrame(g, g->prev)) return nullptr;
      // Without an earlier frame from this call, the pixels of the last one shown are returned,
      // unless there are none.
      if (!havePrev && g->last < 0) return nullptr;
      g->last = frame;
      return g->pixels.data();
    }
    g->position = at;
    // Frames on the way are kept but not converted, since each may turn out to be the one that a
    // null frame repeats.
    if (at < frame) {
      av_frame_unref(g->prev);
      av_frame_move_ref(g->prev, g->frame);
      havePrev = true;
      continue;
    }
    bool good = true;
    if (at == frame) {
      good = ConvertFrame(g, g->frame);
      av_frame_unref(g->frame);
    } else {
      // The frame asked is a null frame (no data in the file): it repeats
      // the one before; the decoded one is kept for its own turn.
      av_frame_move_ref(g->pending, g->frame);
      g->pendingAt = at;
      // If frame 4 is shown, 5 is asked and the decoder gives 7, the pixels stay as they are and 7
      // waits; a request for 6 does the same, and one for 7 uses it. Right after a seek with
      // nothing earlier, the later frame is shown instead.
      if (havePrev) good = ConvertFrame(g, g->prev);
      else if (g->last < 0) good = ConvertFrame(g, g->pending);
    }
    av_frame_unref(g->prev);
    // last keeps its old value here, which is still true: ConvertFrame fails only before it writes
    // to the pixels.
    if (!good) return nullptr;
    g->last = frame;
    return g->pixels.data();
  }
}

void PLT_AviGetFrameClose(PltAviGetFrame* g) { FreeGetFrame(g); }

#else  // without FFmpeg: files open and describe themselves, no frame decodes

struct PltAviFile {
  PltAviFileInfo info;
  std::vector<AviStreamHeader> streams;
};
struct PltAviGetFrame {};

// In this build no path is accepted and no file object is created, so the calls below have nothing
// to describe and return errors or null.
int32_t PLT_AviFileOpen(const char*, PltAviFile** out) {
  *out = nullptr;
  return PLT_AVIERR_NOHANDLER;
}
void PLT_AviFileRelease(PltAviFile* file) { delete file; }
int32_t PLT_AviFileInfo(PltAviFile*, PltAviFileInfo*) { return PLT_AVIERR_GENERIC; }
int32_t PLT_AviStreamInfo(PltAviFile*, uint32_t, PltAviStreamInfo*) { return PLT_AVIERR_GENERIC; }
int32_t PLT_AviReadAudioFormat(PltAviFile*, uint32_t, PltAviAudioFormat*) { return PLT_AVIERR_GENERIC; }
int32_t PLT_AviReadVideoFormat(PltAviFile*, uint32_t, PltAviFrameFormat*) { return PLT_AVIERR_GENERIC; }
PltAviGetFrame* PLT_AviGetFrameOpen(PltAviFile*, uint32_t, const PltAviFrameFormat*) { return nullptr; }
const uint8_t* PLT_AviGetFrame(PltAviGetFrame*, int32_t, uint32_t*) { return nullptr; }
void PLT_AviGetFrameClose(PltAviGetFrame*) {}

#endif
