// The emulated CD's tests: a disc of fixture tracks ("music\TrackNN.wav",
// whole milliseconds long, every sample telling its track and frame), the
// fake output pulled in steps, and what it heard.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "tests/support/fil_tempdir.h"

// The sample a fixture track holds at frame on side (0 left, 1 right).
int16_t CdTest_Sample(int track, uint32_t frame, int side);
// The samples of frames [first, first + count) of a fixture track.
std::vector<int16_t> CdTest_Samples(int track, uint32_t first, uint32_t count, int channels);
// Writes music\TrackNN.wav of ms milliseconds.
void CdTest_WriteTrack(int track, uint32_t ms, uint32_t rate = 44100, int channels = 2);
// Writes a WAV file of sines (frequencies in Hz, amplitude 8000 each).
void CdTest_WriteSines(const std::string& path, uint32_t ms, uint32_t rate, const std::vector<double>& hz);

class CdDisc : public FilTempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Renders frames of the output (in pieces of at most 4410).
  static void Pull(uint32_t frames);
  // The stereo samples of the output from its first non-silent sample on.
  static std::vector<int16_t> Heard();
  // Everything the output took since it opened (the last segment).
  static std::vector<int16_t> Captured();
  // A sound device whose primary buffer sets the output to rate, made
  // before the library's (the first device of the process decides).
  void OutputAt(uint32_t rate);
  void* device_ = nullptr;
  void* primary_ = nullptr;
};
