/*
 * Sends MCI commands as a game would, with each helper filling in the parameter block for one
 * command and passing on the result. SetUp makes the window named in the callbacks, and Step moves
 * sound and clock on together.
 */
#include "tests/bgmlink/bgm_cd_mci.h"
#include <gtest/gtest.h>

namespace {
PltLResult CdTestProc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }
}  // namespace

void CdMci::SetUp() {
  CdDisc::SetUp();
  FakeSetTime(1000);
  ASSERT_NE(PLT_RegisterWindowClass("cdtest", CdTestProc), 0);
  window_ = PLT_CreateWindow("cdtest", "cd", 0, 0, 64, 64);
  ASSERT_NE(window_, nullptr);
}

MCIDEVICEID CdMci::OpenCd(uint32_t extraFlags) {
  MCI_OPEN_PARMSA open = {};
  open.dwCallback = (DWORD_PTR)window_;
  // The type travels as a number in the pointer field, not as a string.
  open.lpstrDeviceType = (const char*)(uintptr_t)MCI_DEVTYPE_CD_AUDIO;
  EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, 0x3103 | extraFlags, (DWORD_PTR)&open), 0u);
  return open.wDeviceID;
}

MCIERROR CdMci::SetFormat(MCIDEVICEID id, uint32_t format) {
  MCI_SET_PARMS set = {};
  set.dwTimeFormat = format;
  return mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&set);
}

MCIERROR CdMci::PlayTmsf(MCIDEVICEID id, uint32_t flags, uint32_t from, uint32_t to) {
  MCI_PLAY_PARMS play = {};
  play.dwCallback = (DWORD_PTR)window_;
  play.dwFrom = from;
  play.dwTo = to;
  return mciSendCommandA(id, MCI_PLAY, flags, (DWORD_PTR)&play);
}

uint32_t CdMci::StatusItem(MCIDEVICEID id, uint32_t item, uint32_t flags, uint32_t track, MCIERROR* err) {
  MCI_STATUS_PARMS st = {};
  st.dwCallback = (DWORD_PTR)window_;
  st.dwItem = item;
  st.dwTrack = track;
  // A mark that shows when the device wrote no answer: the caller then gets 0xBEEFCAFE, the low 32
  // bits, instead of a believable 0.
  st.dwReturn = 0xDEADBEEFCAFEull;
  const MCIERROR e = mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM | flags, (DWORD_PTR)&st);
  if (err) *err = e;
  return (uint32_t)st.dwReturn;
}

void CdMci::Step(int n) {
  for (int i = 0; i < n; ++i) {
    // 441 frames are 10 ms at 44100 Hz, the same span the clock moves by.
    Pull(441);
    FakeAdvanceTime(10);
  }
}

std::vector<FakePost> CdMci::Posts(uint32_t message) {
  std::vector<FakePost> out;
  for (const FakePost& p : FakePosts())
    if (p.message == message) out.push_back(p);
  return out;
}
