// Writer of RIFF test files: chunk headers with true or chosen sizes, pad
// bytes, wave formats and index-coded PCM, whose every frame tells its own
// number (16 bits: left = frame & 0x7FFF, right = frame >> 15; 8 bits:
// left = frame & 0xFF, right = (frame >> 8) & 0xFF).
#pragma once
#include <cstdint>
#include <string>

std::string WavTest_Le16(uint16_t v);
std::string WavTest_Le32(uint32_t v);
// id, size (the body's unless declared >= 0), body, and a pad byte after an
// odd body when pad is set.
std::string WavTest_Chunk(const char* id, const std::string& body, int64_t declared = -1, bool pad = true);
// "RIFF" or "LIST" with its form type before the contents.
std::string WavTest_Group(const char* id, const char* type, const std::string& contents, int64_t declared = -1);
// The body of a "fmt " chunk; extra follows cbSize when given (cbSize is
// written only for non-PCM tags or when extra is non-empty).
std::string WavTest_FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                            const std::string& extra = "");
// Index-coded samples of frames frames starting at frame first.
std::string WavTest_IndexPcm(uint32_t frames, uint16_t channels, uint16_t bits, uint32_t first = 0);
// A whole PCM wave file holding the given samples.
std::string WavTest_PcmFile(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples);
// The sample value (16-bit scale) of an index-coded frame's side.
int32_t WavTest_IndexSample(uint32_t frame, int side, uint16_t bits);
