// The music and sound-effect layer on the fake output: a temporary folder
// with "ueb\", a window for the pool's timers, a started device at
// 22050 Hz, 16 bits, stereo, the layer's records as at program start, the
// call trace (CD audio, one-shots) and helpers to write steady-level music
// and effect files and to read what the mixer rendered.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/plt_types.h"
#include "tests/support/fil_tempdir.h"

constexpr uint32_t kLayerRate = 22050;

// Mono 16-bit PCM at kLayerRate holding frames frames of the one value.
std::string SndLayer_Level(uint32_t frames, int16_t value);
// A whole wave file of those samples.
std::string SndLayer_LevelFile(uint32_t frames, int16_t value);
// The gain (1.0 full) the mixer gives a side for the game volume 0..255
// and the pan's attenuation of that side (hundredths of a decibel).
double SndLayer_Gain(int volume, int attenuation = 0);

class SoundLayerTest : public FilTempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the device; fails the test otherwise.
  void Start();
  // "ueb/bgm_%03d.ueb" of seconds seconds at the value.
  void WriteBgm(int n, double seconds, int16_t value);
  // "ueb/se_%03d.wav" of frames frames at the value.
  void WriteSe(int n, uint32_t frames, int16_t value);
  // The next frames of the output, left and right interleaved.
  std::vector<int16_t> Render(uint32_t frames);
  // Boxes shown since the fixture started, UTF-8.
  std::vector<std::string> Boxes() const;
  // Log lines since the fixture started, UTF-8.
  std::vector<std::string> LogLines() const;
  // Calls traced since the start or the last clear, and those that begin with prefix.
  std::vector<std::string>& Calls();
  // n steps of CD audio's 50-ms timer (the clock moved on, the tick run).
  static void CdTicks(int n);
  std::vector<std::string> CallsOf(const std::string& prefix);
  PltWindow window_ = nullptr;
  size_t boxesBefore_ = 0, logBefore_ = 0;
};
