/*
 * Builds RIFF wave files in memory as byte strings, from the inside out. The little-endian helpers
 * feed the chunk writer, the group writer puts a form type before its contents and passes them on
 * as one chunk, and the PCM file joins a format chunk and a data chunk in such a group.
 * Index-coded samples and their expected values use the same bit split, so a change to one needs
 * the same change in the other.
 */
#include "tests/support/wav_writer.h"

std::string WavTest_Le16(uint16_t v) { return std::string{(char)(v & 0xFF), (char)(v >> 8)}; }

std::string WavTest_Le32(uint32_t v) {
  return std::string{(char)(v & 0xFF), (char)((v >> 8) & 0xFF), (char)((v >> 16) & 0xFF), (char)(v >> 24)};
}

std::string WavTest_Chunk(const char* id, const std::string& body, int64_t declared, bool pad) {
  std::string s(id, 4);
  // A negative declared size means the true one; a declared size changes only the header, not the
  // bytes that follow.
  s += WavTest_Le32(declared >= 0 ? (uint32_t)declared : (uint32_t)body.size());
  s += body;
  // The pad byte goes by the real body length and is not counted in the size field.
  if (pad && (body.size() & 1)) s += '\0';
  return s;
}

std::string WavTest_Group(const char* id, const char* type, const std::string& contents, int64_t declared) {
  std::string body = std::string(type, 4) + contents;
  return WavTest_Chunk(id, body, declared, false);
}

std::string WavTest_FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& extra) {
  // Bytes per frame: 2 channels of 16 bits give 4, so 44100 Hz gives a byte rate of 176400.
  uint16_t align = (uint16_t)(channels * bits / 8);
  std::string s = WavTest_Le16(tag) + WavTest_Le16(channels) + WavTest_Le32(rate) + WavTest_Le32(align * rate) +
                  WavTest_Le16(align) + WavTest_Le16(bits);
  if (tag != 1 || !extra.empty()) s += WavTest_Le16((uint16_t)extra.size()) + extra;
  return s;
}

int32_t WavTest_IndexSample(uint32_t frame, int side, uint16_t bits) {
  if (bits == 8) {
    uint32_t u = side == 0 ? (frame & 0xFF) : ((frame >> 8) & 0xFF);
    // 8-bit samples are unsigned around 128, so byte 200 becomes (200 - 128) * 256 = 18432.
    return ((int32_t)u - 128) * 256;
  }
  // Frame 40000 gives left 7232 and right 1. The left side has 15 bits and is never negative; the
  // right can be, from bit 30 of the frame up.
  return side == 0 ? (int32_t)(frame & 0x7FFF) : (int32_t)(int16_t)(uint16_t)(frame >> 15);
}

std::string WavTest_IndexPcm(uint32_t frames, uint16_t channels, uint16_t bits, uint32_t first) {
  std::string s;
  s.reserve((size_t)frames * channels * bits / 8);
  for (uint32_t i = 0; i < frames; ++i) {
    uint32_t f = first + i;
    for (int c = 0; c < channels; ++c) {
      if (bits == 8)
        s += (char)(c == 0 ? (f & 0xFF) : ((f >> 8) & 0xFF));
      else
        s += WavTest_Le16(c == 0 ? (uint16_t)(f & 0x7FFF) : (uint16_t)(f >> 15));
    }
  }
  return s;
}

std::string WavTest_PcmFile(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples) {
  return WavTest_Group("RIFF", "WAVE",
                       WavTest_Chunk("fmt ", WavTest_FmtBody(1, channels, rate, bits)) +
                           WavTest_Chunk("data", samples));
}
