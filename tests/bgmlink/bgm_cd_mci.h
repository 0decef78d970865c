// The emulated CD reached through the exported MCI entry points, with a
// window of the test's own (so the test thread owns the main queue) and
// the fake output pulled in step with the scripted clock.
#pragma once
#include <vector>
#include "platform/fake/fake_control.h"
#include "platform/plt_mm.h"
#include "platform/plt_window.h"
#include "tests/bgmlink/bgm_cd_fixture.h"

extern "C" {
MCIERROR mciSendCommandA(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param);
MCIERROR mciSendCommandW(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param);
MCIDEVICEID mciGetDeviceIDA(const char* name);
MCIDEVICEID mciGetDeviceIDFromElementIDA(uint32_t element, const char* type);
uint32_t auxGetNumDevs(void);
MMRESULT auxGetDevCapsA(UINT_PTR device, void* caps, uint32_t size);
MMRESULT auxGetDevCapsW(UINT_PTR device, void* caps, uint32_t size);
MMRESULT auxGetVolume(uint32_t device, uint32_t* volume);
MMRESULT auxSetVolume(uint32_t device, uint32_t volume);
}

class CdMci : public CdDisc {
 protected:
  void SetUp() override;
  // The game's open: 0x3103 with type 516 and the window; the device ID.
  MCIDEVICEID OpenCd(uint32_t extraFlags = 0);
  MCIERROR SetFormat(MCIDEVICEID id, uint32_t format);
  MCIERROR PlayTmsf(MCIDEVICEID id, uint32_t flags, uint32_t from, uint32_t to);
  uint32_t StatusItem(MCIDEVICEID id, uint32_t item, uint32_t flags = 0, uint32_t track = 0, MCIERROR* err = nullptr);
  // n steps of 10 ms: 441 frames pulled, then the clock moved on.
  static void Step(int n);
  // The posts of one message so far.
  static std::vector<FakePost> Posts(uint32_t message);
  PltWindow window_ = nullptr;
};
