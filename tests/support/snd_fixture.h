// A sound device on the fake output for the platform's sound tests, with
// helpers to make buffers, set the output format and read back what the
// mixer rendered.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/fake/fake_sound.h"
#include "platform/plt_sound.h"

// Every control, as the game asks for them.
constexpr uint32_t kSndTestCaps = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                                  DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_LOCSOFTWARE | DSBCAPS_GLOBALFOCUS |
                                  DSBCAPS_GETCURRENTPOSITION2;

WAVEFORMATEX SndTest_Pcm(uint16_t channels, uint32_t rate, uint16_t bits);

class SndDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets the output format through the primary buffer; returns its result.
  HRESULT SetOutput(uint32_t rate, uint16_t bits, uint16_t channels);
  // A buffer of the format holding samples (size bytes when given, the
  // samples' length otherwise); fails the test when creation fails.
  PltSoundBuffer Make(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples,
                      uint32_t size = 0);
  // Renders frames and returns the bytes they added to the capture.
  std::vector<uint8_t> Render(uint32_t frames);
  // The same as signed 16-bit samples (the output must be 16-bit).
  std::vector<int16_t> Render16(uint32_t frames);
  PltSoundDevice device_ = nullptr;
  PltSoundBuffer primary_ = nullptr;
};
