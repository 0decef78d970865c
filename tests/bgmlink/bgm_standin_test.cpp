// The stand-in system library reached through the music library's
// forwarders: the program's clock, its RIFF file routines, mixer device 0
// as the CD-audio probe walks it, and the placeholder MCI; the fake records
// each call.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_mmio.h"
#include "bgmlink/bgm_time.h"
#include "platform/fake/fake_control.h"
#include "tests/bgmlink/bgm_fixture.h"
#include "tests/support/fil_tempdir.h"

extern "C" {
uint32_t mixerGetNumDevs(void);
MMRESULT mixerOpen(HMIXER* mixer, uint32_t id, DWORD_PTR callback, DWORD_PTR instance, uint32_t flags);
MMRESULT mixerClose(HMIXER mixer);
MMRESULT mixerGetDevCapsA(UINT_PTR id, MIXERCAPSA* caps, uint32_t size);
MMRESULT mixerGetLineInfoA(HMIXEROBJ mixer, MIXERLINEA* line, uint32_t flags);
MMRESULT mixerGetLineControlsA(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, uint32_t flags);
MMRESULT mixerGetControlDetailsA(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, uint32_t flags);
MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, uint32_t flags);
}

namespace {

class StandIn : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    // A fatal failure here keeps the test body from running against empty slots.
    ASSERT_EQ(LoadSystemLibraryW(u"winmm"), 1);
  }
};

TEST_F(StandIn, ClockIsTheProgramsAcrossTheWrap) {
  FakeSetTime(123456);
  EXPECT_EQ(timeGetTime(), 123456u);
  FakeSetTime(0xFFFFFFFFu);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFFFu);
  // 0xFFFFFFFF + 2 wraps to 1 in 32 bits.
  FakeAdvanceTime(2);
  EXPECT_EQ(timeGetTime(), 1u);
  const auto calls = FakeWinmmCalls();
  // One call for each of the three reads above, which proves that the values came through the
  // library.
  EXPECT_GE(std::count(calls.begin(), calls.end(), "timeGetTime"), 3);
}

TEST_F(StandIn, RiffFileRoutines) {
  const std::string pcm(8, '\x01');
  // The rows put the wanted chunks behind others. In RIFF an odd-sized chunk is followed by a pad
  // byte outside its stated size, so a search that ignored it would look for "data" one byte
  // early.
  struct Row {
    const char* what;
    std::string file;
    MMRESULT fmt, data;
  } rows[] = {
      {"LIST before fmt", BgmTest_Riff({{"LIST", "INFOab"}, {"fmt ", BgmTest_Fmt(1, 1, 8000, 16)}, {"data", pcm}}), 0, 0},
      {"odd chunk before data", BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 1, 8000, 16)}, {"odd ", "abc"}, {"data", pcm}}), 0, 0},
      {"no data", BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 1, 8000, 16)}}), 0, MMIOERR_CHUNKNOTFOUND},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    FilTest_Write("t.wav", r.file);
    char name[] = "t.wav";
    HMMIO f = mmioOpenA(name, nullptr, MMIO_ALLOCBUF);
    ASSERT_NE(f, nullptr);
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    // The chunk found here is the parent of both later searches and limits them to the inside of
    // the WAVE form.
    ASSERT_EQ(mmioDescend(f, &riff, nullptr, MMIO_FINDRIFF), 0u);
    MMCKINFO fmt = {};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    EXPECT_EQ(mmioDescend(f, &fmt, &riff, MMIO_FINDCHUNK), r.fmt);
    EXPECT_EQ(fmt.cksize, 16u);
    // Moves to the end of the format chunk, so the search for data starts at the chunk that
    // follows.
    EXPECT_EQ(mmioAscend(f, &fmt, 0), 0u);
    MMCKINFO data = {};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    EXPECT_EQ(mmioDescend(f, &data, &riff, MMIO_FINDCHUNK), r.data);
    if (r.data == 0) {
      char buf[8];
      EXPECT_EQ(data.cksize, 8u);
      EXPECT_EQ(mmioRead(f, buf, 8), 8);
      EXPECT_EQ(std::string(buf, 8), pcm);
    }
    EXPECT_EQ(mmioClose(f, 0), 0u);
  }
  const auto calls = FakeWinmmCalls();
  for (const char* n : {"mmioOpenA", "mmioDescend", "mmioAscend", "mmioRead", "mmioClose"})
    EXPECT_NE(std::find(calls.begin(), calls.end(), n), calls.end()) << n;
}

// The CD-audio probe: over the destinations of device 0 and their sources,
// the first CD line and the first line-in; each asked again by its line id
// and searched for an enabled volume control.
struct Probe {
  // The results of the open and of the last line-id query. Both stay 0 when the probe ends before
  // making the call.
  MMRESULT open = 0, lineId = 0;
  bool cdControl = false, lineControl = false;
  // Found means that a source of the type exists; the control flags above also need an enabled
  // volume control on it.
  bool cdFound = false, lineFound = false;
};

Probe RunProbe() {
  Probe p;
  // Leaves before the open, so a missing device reads as open == 0 with nothing found, unlike a
  // refused open, which keeps its error.
  if (mixerGetNumDevs() == 0) return p;
  HMIXER mx = nullptr;
  p.open = mixerOpen(&mx, 0, 0, 0, CALLBACK_WINDOW);
  if (p.open) return p;
  MIXERCAPSA caps = {};
  // The open handle stands in for the device number, which this call accepts.
  EXPECT_EQ(mixerGetDevCapsA((UINT_PTR)mx, &caps, sizeof caps), 0u);
  MIXERLINEA found[2] = {};
  for (uint32_t d = 0; d < caps.cDestinations; ++d) {
    MIXERLINEA dest = {};
    // The mixer calls read the structure's size from this field, so it is set before each query.
    dest.cbStruct = sizeof dest;
    dest.dwDestination = d;
    if (mixerGetLineInfoA((HMIXEROBJ)mx, &dest, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION)) continue;
    for (uint32_t s = 0; s < dest.cConnections; ++s) {
      MIXERLINEA src = {};
      src.cbStruct = sizeof src;
      src.dwDestination = d;
      src.dwSource = s;
      if (mixerGetLineInfoA((HMIXEROBJ)mx, &src, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE)) continue;
      // Slot 0 keeps the first CD line and slot 1 the first line-in; later sources of the same
      // type do not replace them.
      if (src.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC && !p.cdFound) found[0] = src, p.cdFound = true;
      if (src.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_LINE && !p.lineFound) found[1] = src, p.lineFound = true;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (!(i ? p.lineFound : p.cdFound)) continue;
    MIXERLINEA again = {};
    again.cbStruct = sizeof again;
    again.dwLineID = found[i].dwLineID;
    p.lineId = mixerGetLineInfoA((HMIXEROBJ)mx, &again, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_LINEID);
    // Leaves the loop rather than going on to the line-in, whose query would overwrite the error.
    // The mixer is still closed below.
    if (p.lineId) break;
    // At least one element, so the array pointer is usable even for a line without controls.
    std::vector<MIXERCONTROLA> ctl(again.cControls ? again.cControls : 1);
    MIXERLINECONTROLSA lc = {};
    lc.cbStruct = sizeof lc;
    lc.dwLineID = again.dwLineID;
    lc.cControls = again.cControls;
    lc.cbmxctrl = sizeof(MIXERCONTROLA);
    lc.pamxctrl = ctl.data();
    if (mixerGetLineControlsA((HMIXEROBJ)mx, &lc, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL)) continue;
    for (uint32_t c = 0; c < again.cControls; ++c)
      if (ctl[c].dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME && !(ctl[c].fdwControl & MIXERCONTROL_CONTROLF_DISABLED))
        (i ? p.lineControl : p.cdControl) = true;
  }
  EXPECT_EQ(mixerClose(mx), 0u);
  return p;
}

// Each row sets one fault, runs the whole probe and compares four results. Dropping the CD line
// must leave the line-in result intact, and disabling the line-in control must leave the CD result
// intact.
TEST_F(StandIn, MixerProbeAndItsFaults) {
  struct Row {
    const char* what;
    std::function<void()> fault;
    bool cd, line;
    MMRESULT open, lineId;
  } rows[] = {
      {"both controls", [] {}, true, true, 0, 0},
      {"no device", [] { FakeMixerAbsent(true); }, false, false, 0, 0},
      {"open refused", [] { FakeMixerFailOpen(MMSYSERR_ALLOCATED); }, false, false, MMSYSERR_ALLOCATED, 0},
      {"CD line dropped", [] { FakeMixerDropLine(0, true); }, false, true, 0, 0},
      {"line-in control disabled", [] { FakeMixerDisableControl(1, true); }, true, false, 0, 0},
      {"line id query fails", [] { FakeMixerFailLineId(MIXERR_INVALLINE); }, false, false, 0, MIXERR_INVALLINE},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.fault();
    Probe p = RunProbe();
    EXPECT_EQ(p.cdControl, r.cd);
    EXPECT_EQ(p.lineControl, r.line);
    EXPECT_EQ(p.open, r.open);
    EXPECT_EQ(p.lineId, r.lineId);
    // Faults persist in the fake, so all five are cleared whichever one the row set. The checks
    // above are non-fatal, so this is reached even when one fails.
    FakeMixerAbsent(false);
    FakeMixerFailOpen(0);
    FakeMixerDropLine(0, false);
    FakeMixerDisableControl(1, false);
    FakeMixerFailLineId(0);
  }
}

TEST_F(StandIn, MixerKeepsControlValues) {
  HMIXER mx = nullptr;
  ASSERT_EQ(mixerOpen(&mx, 0, 0, 0, 0), 0u);
  // Only device 0 can be opened; number 1 is refused even with no place for a handle.
  EXPECT_EQ(mixerOpen(nullptr, 1, 0, 0, 0), MMSYSERR_BADDEVICEID);
  MIXERCONTROLDETAILS_UNSIGNED v = {1234};
  MIXERCONTROLDETAILS d = {};
  d.cbStruct = sizeof d;
  d.dwControlID = 1;
  d.cChannels = 1;
  d.cbDetails = sizeof v;
  d.paDetails = &v;
  ASSERT_EQ(mixerSetControlDetails((HMIXEROBJ)mx, &d, MIXER_OBJECTF_HMIXER), 0u);
  // Wiped between the set and the get, so 1234 can only come back from the mixer's own store.
  v.dwValue = 0;
  ASSERT_EQ(mixerGetControlDetailsA((HMIXEROBJ)mx, &d, MIXER_OBJECTF_HMIXER), 0u);
  EXPECT_EQ(v.dwValue, 1234u);
  EXPECT_EQ(mixerClose(mx), 0u);
  EXPECT_EQ(mixerClose(mx), MMSYSERR_INVALHANDLE);
  // A closed handle is refused, never read through.
  EXPECT_EQ(mixerGetControlDetailsA((HMIXEROBJ)mx, &d, MIXER_OBJECTF_HMIXER), MMSYSERR_INVALHANDLE);
}

TEST_F(StandIn, PlaceholderMci) {
  MCI_OPEN_PARMSA a = {}, b = {}, c = {}, dup = {};
  a.lpstrDeviceType = "waveaudio";
  a.lpstrAlias = "cdaudio";
  // The flags tell which fields of the structure count: this open registers an alias, the next one
  // does not.
  ASSERT_EQ(sys_mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ALIAS, (DWORD_PTR)&a), 0u);
  ASSERT_EQ(sys_mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, (DWORD_PTR)&b), 0u);
  dup.lpstrAlias = "CDAUDIO";
  // Aliases are compared without regard to case, so "CDAUDIO" collides with "cdaudio". The refused
  // open uses up no id, as the ids 1, 2 and 3 below show.
  EXPECT_EQ(sys_mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ALIAS, (DWORD_PTR)&dup), 289u);
  EXPECT_EQ(sys_mciGetDeviceIDA("cdaudio"), a.wDeviceID);
  EXPECT_EQ(sys_mciGetDeviceIDW(u"CdAudio"), a.wDeviceID);
  EXPECT_EQ(sys_mciGetDeviceIDA("other"), 0u);
  EXPECT_EQ(sys_mciSendCommandA(b.wDeviceID, MCI_CLOSE, 0, 0), 0u);
  ASSERT_EQ(sys_mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, (DWORD_PTR)&c), 0u);
  EXPECT_EQ(a.wDeviceID, 1u);
  EXPECT_EQ(b.wDeviceID, 2u);
  EXPECT_EQ(c.wDeviceID, 3u);  // a closed id is never given again
  // An open device answers a play command with 274. A closed id and one never given out both
  // answer 257.
  EXPECT_EQ(sys_mciSendCommandA(a.wDeviceID, MCI_PLAY, 0, 0), 274u);
  EXPECT_EQ(sys_mciSendCommandA(b.wDeviceID, MCI_PLAY, 0, 0), 257u);
  EXPECT_EQ(sys_mciSendCommandA(9, MCI_CLOSE, 0, 0), 257u);
  char ret[16];
  // Command strings are refused alike with and without a return buffer, even while a device is
  // open under that alias.
  EXPECT_EQ(sys_mciSendStringA("open cdaudio", ret, sizeof ret, nullptr), 263u);
  EXPECT_EQ(sys_mciSendStringW(u"play cdaudio", nullptr, 0, nullptr), 263u);
}

TEST_F(StandIn, ASecondLoadOnlyBindsAndUnloadEmptiesEverySlot) {
  void* first = BGM_SystemLibrary();
  ASSERT_NE(first, nullptr);
  // Empties the slots but keeps the library handle, a state in which the clock forwarder answers
  // 0.
  BGM_ClearSlots();
  EXPECT_EQ(timeGetTime(), 0u);
  // A real load from this empty folder would fail, so success below means that the slots were
  // refilled from the library already held.
  FakeSetWow64Folder(dir_);  // nothing there; the library is not loaded again
  ASSERT_EQ(LoadSystemLibraryW(u"winmm"), 1);
  EXPECT_EQ(BGM_SystemLibrary(), first);
  FakeSetTime(77);
  EXPECT_EQ(timeGetTime(), 77u);
  BGM_Unload();
  EXPECT_EQ(BGM_SystemLibrary(), nullptr);
  EXPECT_EQ(timeGetTime(), 0u);
  char name[] = "t.wav";
  EXPECT_EQ(mmioOpenA(name, nullptr, 0), nullptr);
  // With its slot empty this forwarder answers 1, not one of the device errors seen above. The
  // clock gives 0 and the file open gives null.
  EXPECT_EQ(sys_mciSendCommandA(1, MCI_PLAY, 0, 0), 1u);
  for (int i = 0; i < kBgmEntryCount; ++i) EXPECT_EQ(*kBgmEntries[i].slot, nullptr) << kBgmEntries[i].name;
}

}  // namespace
