// AudioDecoder: the one reader of music files. It opens one RIFF WAVE
// (PCM), Ogg Vorbis, MP3 or FLAC file at a time and hands its sound out as
// interleaved signed 16-bit frames of one or two channels, whatever the
// file's own sample width; it reports the format and the length in frames,
// seeks to a frame and tells its position. No resampling, no mixing.
// One thread at a time uses an instance.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct AD_Format {
  uint32_t sampleRate;     // Hz
  uint32_t channels;       // 1 or 2
  uint32_t bitsPerSample;  // of the frames handed out: always 16
};

struct OggVorbis_File;
struct mpg123_handle_struct;

class AudioDecoder {
 public:
  enum Kind { kNone = 0, kWav = 1, kOgg = 2, kMp3 = 3, kFlac = 4 };

  AudioDecoder() = default;
  ~AudioDecoder() { Close(); }
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  // By the text after the last "." (any case): ".ogg", ".mp3", ".flac";
  // anything else, or no ".", is read as RIFF WAVE. No fallback to another
  // format when the chosen one fails.
  bool OpenAuto(const char16_t* path);
  bool OpenWav(const char16_t* path);
  bool OpenOgg(const char16_t* path);
  bool OpenMp3(const char16_t* path);
  bool OpenFlac(const char16_t* path);
  // Parses the RIFF WAVE structure of an open file; on success the file
  // is the decoder's, on failure the caller still owns it.
  bool OpenWavInternal(FILE* file);
  // Back to nothing open, every field zero. Safe when nothing is open.
  void Close();

  int kind() const { return kind_; }
  bool GetFormat(AD_Format* format) const;
  uint32_t TotalFrames() const;
  uint32_t TellFrames() const;
  // Frames written to dst (each of channels samples); 0 at the end of the
  // data, on a read error and when nothing is open.
  uint32_t ReadFrames(int16_t* dst, uint32_t frames);
  bool SeekFrames(uint32_t frame);

 private:
  uint32_t ReadFramesWav(int16_t* dst, uint32_t frames);
  uint32_t ReadFramesOgg(int16_t* dst, uint32_t frames);
  uint32_t ReadFramesMp3(int16_t* dst, uint32_t frames);
  uint32_t ReadFramesFlac(int16_t* dst, uint32_t frames);
  bool SeekFramesWav(uint32_t frame);
  bool SeekFramesOgg(uint32_t frame);
  bool SeekFramesMp3(uint32_t frame);
  bool SeekFramesFlac(uint32_t frame);
  void CloseWav();
  void CloseOgg();
  void CloseMp3();
  void CloseFlac();

 public:
  // FLAC sample queue, filled by libFLAC's write callback (in the output
  // channel count). Public for the callbacks only.
  void FlacFifoClear() { flacCount_ = 0; }
  bool FlacFifoEnsure(uint64_t more);
  void FlacFifoPushInterleaved(const int16_t* samples, uint32_t count);
  void FlacSetStreamInfo(uint32_t rate, uint32_t channels, uint32_t bits, uint64_t total);
  uint32_t flacOutChannels() const { return channels_; }

 private:
  int kind_ = kNone;
  uint32_t sampleRate_ = 0;
  uint32_t channels_ = 0;
  uint32_t bits_ = 0;

  // RIFF WAVE
  FILE* wavFile_ = nullptr;
  uint64_t wavDataOffset_ = 0;
  uint32_t wavDataSize_ = 0;
  uint32_t wavDataPos_ = 0;
  uint32_t wavWidth_ = 0;  // stored sample width in bits: 8 or 16

  // Ogg Vorbis
  OggVorbis_File* ogg_ = nullptr;
  int oggOpen_ = 0;
  int oggBitstream_ = 0;
  uint32_t oggSourceChannels_ = 0;
  uint32_t oggTotal_ = 0;
  uint32_t oggPos_ = 0;
  int16_t* oggScratch_ = nullptr;  // for files of more than two channels
  uint32_t oggScratchSamples_ = 0;

  // MP3
  mpg123_handle_struct* mp3_ = nullptr;
  int mp3Open_ = 0;
  uint32_t mp3Total_ = 0;
  uint32_t mp3Pos_ = 0;
  std::string mp3Host_;  // the file, for the fresh handle of a seek

  // FLAC
  void* flac_ = nullptr;  // the libFLAC stream decoder
  FILE* flacFile_ = nullptr;
  int flacOpen_ = 0;
  int flacEos_ = 0;
  uint32_t flacStreamChannels_ = 0;
  uint32_t flacStreamBits_ = 0;
  uint32_t flacStreamRate_ = 0;
  uint32_t flacTotal_ = 0;
  uint32_t flacPos_ = 0;
  int16_t* flacQueue_ = nullptr;
  uint32_t flacCount_ = 0;     // samples queued
  uint32_t flacCapacity_ = 0;  // samples
};
