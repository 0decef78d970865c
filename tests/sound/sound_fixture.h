// The game's sound on the fake output: a temporary folder with "ueb\", a
// window for the pool's timers, a started device, and helpers to render,
// pump timers and read boxes.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "game/sound/snd.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/wav_writer.h"

class SoundTest : public FilTempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the device and sets the output; fails the test otherwise.
  void Start(int channels = 2, int rate = 44100, int bits = 16);
  // Bytes the next frames add to the capture.
  std::vector<uint8_t> Render(uint32_t frames);
  // Moves the clock on and dispatches the due timer messages.
  void Tick(uint32_t ms);
  std::vector<std::string> BoxTexts() const;
  PltWindow window_ = nullptr;
  size_t boxesBefore_ = 0;
};

// A buffer's device volume.
int32_t SoundTest_Volume(PltSoundBuffer b);
// The whole bytes of a buffer (through a lock).
std::string SoundTest_Bytes(PltSoundBuffer b);
// The stream's buffer and its device volume.
PltSoundBuffer SoundTest_StreamBuffer();
int32_t SoundTest_StreamVolume();
