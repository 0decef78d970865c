// Control of the fake sound output from tests: what the mixer rendered
// (one capture segment per opening of the output, with its format), rendering
// on request or as the scripted clock moves, forced failures and an absent
// output.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/common/plt_sound_fault.h"

struct FakeSoundSegment {
  uint32_t rate;
  uint16_t channels;
  uint16_t bits;
  uint32_t openedAt;           // the clock when the output opened
  std::vector<uint8_t> bytes;  // interleaved, little-endian, as the device took it
};

// Renders frames frames of the output into the capture's last segment and
// returns the frames rendered (0 while no output is open). After a
// notification fires it renders on only once the thread that took it
// waits again or has ended (at most 2 s), so captures never depend on
// scheduling. Safe from any thread.
uint32_t FakeSoundRender(uint32_t frames);
// Every segment so far (a copy), the oldest first.
std::vector<FakeSoundSegment> FakeSoundCapture();
// Drops the recorded bytes and segments (the open output starts a new one).
void FakeSoundClearCapture();
// While on, each move of the scripted clock renders the frames that fall
// due (rate × elapsed ms / 1000 since the output opened or following began).
void FakeSoundFollowClock(bool on);
// From now on the operation gives code instead of acting (0: acts again).
typedef PltSoundOp FakeSoundOp;
void FakeSoundFail(FakeSoundOp op, int32_t code);
// The next `times` calls of the operation give code, then it acts again
// (or gives what FakeSoundFail set).
void FakeSoundFailTimes(FakeSoundOp op, int32_t code, int times);
// Of those, the calls still to fail.
int FakeSoundFailsLeft(FakeSoundOp op);
// With on, there is no audio output: creating a device fails.
void FakeSoundAbsent(bool on);
// Sound buffers (primary ones too) and devices that exist now.
int FakeSoundLiveBuffers();
int FakeSoundLiveDevices();
