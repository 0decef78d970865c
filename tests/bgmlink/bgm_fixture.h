// Helpers of the music library's tests: music files made at test time by
// the command-line encoders, their reference decodes, and the decoder read
// through to its end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "bgmlink/bgm_decoder.h"

// Runs a shell command in the current folder; true when it exits with 0.
bool BgmTest_Sh(const std::string& command);
// The standard output of a command (its error output is dropped); ok tells
// whether it exited with 0.
std::string BgmTest_Output(const std::string& command, bool* ok = nullptr);
// Signed 16-bit samples of raw little-endian bytes.
std::vector<int16_t> BgmTest_Samples(const std::string& bytes);
// The whole file of that name as s16le, decoded by ffmpeg at its own rate
// and channel count.
std::vector<int16_t> BgmTest_Ffmpeg(const std::string& file);
// Every sample the decoder hands out from where it stands, read in pieces
// of the given number of frames.
std::vector<int16_t> BgmTest_ReadAll(AudioDecoder* dec, uint32_t piece);
// The largest difference between two sample sequences of equal length
// (-1 when the lengths differ).
int BgmTest_MaxDiff(const std::vector<int16_t>& a, const std::vector<int16_t>& b);
// The first `keep` channels of interleaved samples of `channels` channels.
std::vector<int16_t> BgmTest_FirstChannels(const std::vector<int16_t>& s, int channels, int keep);
// UTF-16 of a UTF-8 literal.
std::u16string BgmTest_W(const std::string& utf8);
// A RIFF WAVE file from raw chunks: "RIFF", size, "WAVE", then each
// (id, body) with its pad byte; declared overrides a chunk's size field.
struct BgmChunk {
  std::string id;
  std::string body;
  int64_t declared = -1;
};
std::string BgmTest_Riff(const std::vector<BgmChunk>& chunks);
// The 16 bytes of a PCM "fmt " body.
std::string BgmTest_Fmt(int tag, int channels, uint32_t rate, int bits);
