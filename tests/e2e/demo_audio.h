// Decodes a sound file of the demo (RIFF WAVE of any encoding, Ogg Vorbis,
// FLAC, MP3) into mono samples, with FFmpeg's libraries or, for the music
// tracks, with the music library's own decoder (the bgmdec tool), and finds
// the pitch of the held note each of the demo's sounds opens with.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

#if __has_include(<libavformat/avformat.h>)
// Two decoders, one using FFmpeg in the process and one running a separate tool, fill the same
// record with one averaged float per frame, which the pitch measurement then reads over a time
// window. Failure is told by the ok flag and not by an exception, so callers check it before using
// the samples. Without the FFmpeg headers Decode still exists but only reports an error, so
// callers compile either way.
#define DEMO_HAVE_DECODER 1
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}
#else
#define DEMO_HAVE_DECODER 0
#endif

namespace demo {

struct Decoded {
  bool ok = false;
  std::string error;
  int rate = 0, channels = 0;
  std::string codec;
  std::vector<float> mono;  // the channels averaged, -1..1
  // Works because mono holds one value per frame whatever the channel count: 44100 values at 22050
  // make 2 seconds. A rate of 0 gives 0 instead of a division by zero.
  double Seconds() const { return rate ? (double)mono.size() / rate : 0; }
};

#if DEMO_HAVE_DECODER
inline float demo_Sample(const AVFrame* f, AVSampleFormat fmt, int ch, int i, int channels) {
  bool planar = av_sample_fmt_is_planar(fmt);
  // Planar audio has a buffer per channel, packed audio interleaves them in one: in packed stereo,
  // frame 3 of channel 1 is at 3 * 2 + 1 = 7.
  int idx = planar ? i : i * channels + ch;
  const uint8_t* base = f->extended_data[planar ? ch : 0];
  // Mapping planar formats to their packed twins lets one case serve both layouts.
  switch (av_get_packed_sample_fmt(fmt)) {
    // Unsigned samples rest at 128, so 128 becomes 0 and 0 becomes -1.
    case AV_SAMPLE_FMT_U8: return (base[idx] - 128) / 128.0f;
    case AV_SAMPLE_FMT_S16: return ((const int16_t*)base)[idx] / 32768.0f;
    case AV_SAMPLE_FMT_S32: return (float)(((const int32_t*)base)[idx] / 2147483648.0);
    case AV_SAMPLE_FMT_FLT: return ((const float*)base)[idx];
    case AV_SAMPLE_FMT_DBL: return (float)((const double*)base)[idx];
    default: return 0;
  }
}
#endif

inline Decoded Decode(const std::string& path) {
  Decoded d;
#if !DEMO_HAVE_DECODER
  d.error = "built without FFmpeg";
  return d;
#else
  AVFormatContext* fc = nullptr;
  // A failed open frees the context itself, and nothing else is allocated yet, so returning here
  // leaks nothing.
  if (avformat_open_input(&fc, path.c_str(), nullptr, nullptr) < 0) {
    d.error = "does not open";
    return d;
  }
  AVCodecContext* cc = nullptr;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int stream = -1;
  const AVCodec* codec = nullptr;
  if (avformat_find_stream_info(fc, nullptr) < 0 ||
      (stream = av_find_best_stream(fc, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0)) < 0 || !codec) {
    d.error = "no audio stream";
  } else {
    cc = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(cc, fc->streams[stream]->codecpar);
    if (avcodec_open2(cc, codec, nullptr) < 0) {
      d.error = "no decoder";
    } else {
      d.codec = codec->name;
      d.rate = cc->sample_rate;
      d.channels = cc->ch_layout.nb_channels;
      // One packet may yield several frames or none, so this reads until the decoder has no more
      // to give.
      auto drain = [&]() {
        while (avcodec_receive_frame(cc, frame) == 0) {
          AVSampleFormat fmt = (AVSampleFormat)frame->format;
          for (int i = 0; i < frame->nb_samples; i++) {
            float s = 0;
            for (int ch = 0; ch < d.channels; ch++) s += demo_Sample(frame, fmt, ch, i, d.channels);
            d.mono.push_back(s / (float)d.channels);
          }
        }
      };
      while (av_read_frame(fc, pkt) >= 0) {
        if (pkt->stream_index == stream && avcodec_send_packet(cc, pkt) == 0) drain();
        av_packet_unref(pkt);
      }
      // A null packet tells the decoder the input has ended; frames it still holds come out in the
      // drain below and would otherwise be lost.
      avcodec_send_packet(cc, nullptr);
      drain();
      d.ok = d.rate > 0 && !d.mono.empty();
      if (!d.ok) d.error = "no samples";
    }
  }
  // Success and the later failures all end here. The codec context may still be null, which its
  // free function accepts.
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&cc);
  avformat_close_input(&fc);
  return d;
#endif
}

// The music library's decoder, through its tool: "RATE CHANNELS FRAMES" on
// stderr and the frames as signed 16-bit samples on stdout.
inline bool HaveBgmdec() { return access((std::string(TEST_BINARY_DIR) + "/bgmdec").c_str(), X_OK) == 0; }

inline Decoded DecodeWithBgmdec(const std::string& path) {
  Decoded d;
  char tmpl[] = "/tmp/demo-bgmdec-XXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) return d;
  // Only the unique name is needed; the shell opens the file again by that name.
  close(fd);
  const std::string raw = tmpl, info = raw + ".txt";
  std::string cmd = std::string(TEST_BINARY_DIR) + "/bgmdec '" + path + "' > " + raw + " 2> " + info;
  int rc = std::system(cmd.c_str());
  FILE* f = fopen(info.c_str(), "rb");
  unsigned rate = 0, channels = 0, frames = 0;
  bool parsed = f && fscanf(f, "%u %u %u", &rate, &channels, &frames) == 3;
  if (f) fclose(f);
  f = fopen(raw.c_str(), "rb");
  std::vector<int16_t> s;
  if (f) {
    int16_t buf[4096];
    for (size_t n; (n = fread(buf, 2, 4096, f)) > 0;) s.insert(s.end(), buf, buf + n);
    fclose(f);
  }
  unlink(raw.c_str());
  unlink(info.c_str());
  if (rc != 0 || !parsed || channels == 0) {
    d.error = "bgmdec failed";
    return d;
  }
  d.codec = "bgmdec";
  d.rate = (int)rate;
  d.channels = (int)channels;
  // The bound skips an incomplete last frame: 5 stereo samples give 2 frames.
  for (size_t i = 0; i + channels <= s.size(); i += channels) {
    float v = 0;
    for (unsigned c = 0; c < channels; c++) v += s[i + c] / 32768.0f;
    d.mono.push_back(v / (float)channels);
  }
  // The count the tool reported must match what was read, so a cut-off output is not taken as
  // good.
  d.ok = d.mono.size() == frames && frames > 0;
  if (!d.ok) d.error = "bgmdec wrote " + std::to_string(d.mono.size()) + " frames of " + std::to_string(frames);
  return d;
}

// The frequency of a steady tone between from and to seconds, from the
// rising zero crossings (linearly placed between samples).
inline double PitchBetween(const Decoded& d, double from, double to) {
  // The end is clamped to the samples there are; a start beyond it leaves the loop empty and the
  // result 0.
  size_t a = (size_t)(from * d.rate), b = std::min(d.mono.size(), (size_t)(to * d.rate));
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = a + 1; i < b; i++) {
    float p = d.mono[i - 1], q = d.mono[i];
    if (p < 0 && q >= 0) {
      // The crossing lies where the line from p to q meets zero: -0.25 and 0.75 put it 0.25 of a
      // sample after i - 1. As p is below zero and q is not, the divisor cannot be 0.
      double at = (double)(i - 1) + p / (p - q);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  // N crossings span N - 1 periods: 45 of them over 4410 samples at 44100 give 440 Hz.
  return (crossings - 1) * (double)d.rate / (last - first);
}

}  // namespace demo
