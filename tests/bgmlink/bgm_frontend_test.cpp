// The MCI front end and the device table: which requests reach the
// emulated device, which go on to the stand-in system library (and get its
// answer), the auxiliary entry points and the device-ID queries.
#include <gtest/gtest.h>
#include <algorithm>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_devinfo.h"
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_mci_hub.h"
#include "bgmlink/bgm_services.h"
#include "tests/bgmlink/bgm_cd_mci.h"

namespace {

class CdFrontEnd : public CdMci {
 protected:
  void SetUp() override {
    CdMci::SetUp();
    CdTest_WriteTrack(1, 1000);
    CdTest_WriteTrack(2, 1000);
  }
  // Counts exact matches in a record that grows until FakeWinmmClearCalls, so a test clears it
  // before the request it wants to count.
  static int Calls(const char* name) {
    const auto calls = FakeWinmmCalls();
    return (int)std::count(calls.begin(), calls.end(), name);
  }
};

TEST_F(CdFrontEnd, WhichOpensAreTheDevices) {
  struct Row {
    const char* what;
    uint32_t flags;
    const char* type;
    bool ours;
  } rows[] = {
      {"type id 516", MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, (const char*)(uintptr_t)516, true},
      {"\"CDAUDIO\"", MCI_OPEN_TYPE, "CDAUDIO", true},
      {"another name", MCI_OPEN_TYPE, "waveaudio", false},
      {"ordinal 1", MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, (const char*)(uintptr_t)(516 + 0x10000), false},
      {"no type", 0, nullptr, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    FakeWinmmClearCalls();
    MCI_OPEN_PARMSA open = {};
    open.lpstrDeviceType = r.type;
    const MCIERROR e = mciSendCommandA(0, MCI_OPEN, r.flags, (DWORD_PTR)&open);
    EXPECT_EQ(Calls("mciSendCommandA") == 0, r.ours);
    if (r.ours) {
      EXPECT_EQ(e, 0u);
      EXPECT_EQ(DeviceInfo::GetFirstDevice()->deviceID, open.wDeviceID);
    }
  }
  // A zero parameter pointer is refused with an error instead of being read.
  EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, 0), (uint32_t)MCIERR_MISSING_PARAMETER);
}

TEST_F(CdFrontEnd, ASecondOpenReusesTheDevice) {
  const MCIDEVICEID a = OpenCd();
  // This drops posts already made but not the first open's deferred notification, which still has
  // to appear below as superseded.
  FakeClearPosts();
  MCI_OPEN_PARMSA open = {};
  open.dwCallback = (DWORD_PTR)window_;
  open.lpstrDeviceType = "cdaudio";
  ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_NOTIFY, (DWORD_PTR)&open), 0u);
  EXPECT_EQ(open.wDeviceID, a);
  // Twelve steps of 10 ms carry the clock past the 100 ms after which the second open's success is
  // posted.
  Step(12);
  // The first open's notification, still pending, is superseded.
  const auto n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_SUPERSEDED);
  EXPECT_EQ(n[1].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(CdFrontEnd, RequestsPassedOnGetTheSystemsAnswer) {
  // A play to ID 0 before any open: the device is made (TMSF), plays, and
  // the system library gets the command too.
  MCI_PLAY_PARMS play = {};
  play.dwFrom = 1;
  // The caller gets the system library's error although the play succeeded here, so the return
  // value alone does not show whether the device acted.
  EXPECT_EQ(mciSendCommandA(0, MCI_PLAY, MCI_FROM, (DWORD_PTR)&play), (uint32_t)MCIERR_INVALID_DEVICE_ID);
  EXPECT_TRUE(AudioEngine::IsPlaying());
  DeviceContext* d = DeviceInfo::GetFirstDevice();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->timeFormat, (uint32_t)MCI_FORMAT_TMSF);
  // A status to an ID never given out goes to the system library.
  MCI_STATUS_PARMS st = {};
  st.dwItem = MCI_STATUS_READY;
  // The play above was passed on too, and without this the count below would be 2.
  FakeWinmmClearCalls();
  EXPECT_EQ(mciSendCommandA(999, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&st), (uint32_t)MCIERR_INVALID_DEVICE_ID);
  EXPECT_EQ(Calls("mciSendCommandA"), 1);
  // Now the device exists: ID 0 is handled.
  EXPECT_EQ(mciSendCommandA(0, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&st), 0u);
  EXPECT_EQ(st.dwReturn, 1u);
}

TEST_F(CdFrontEnd, ACp932AliasReachesTheTableAsUtf16) {
  MCI_OPEN_PARMSA open = {};
  open.lpstrDeviceType = "cdaudio";
  // These are the CP932 bytes of the two characters. A byte-by-byte widening would give four wrong
  // units, and the UTF-16 lookup below would miss.
  open.lpstrAlias = "\x89\xb9\x8a\x79";  // 音楽
  ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ALIAS, (DWORD_PTR)&open), 0u);
  DeviceContext* d = DeviceInfo::FindByAlias(u"音楽");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->deviceID, open.wDeviceID);
  WCHAR* w = DupAtoW("\x89\xb9\x8a\x79");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::u16string(w), u"音楽");
  // The duplicate belongs to the caller and is released with free. A null input gives null, not an
  // empty string.
  free(w);
  EXPECT_EQ(DupAtoW(nullptr), nullptr);
}

TEST_F(CdFrontEnd, AuxiliaryEntryPoints) {
  EXPECT_EQ(auxGetNumDevs(), 1u);
  // The two 16-bit halves differ, so a volume that is swapped, merged or rounded on its way
  // through would show in the value read back.
  EXPECT_EQ(auxSetVolume(0, 0xFFFF0000u), 0u);
  uint32_t v = 0;
  EXPECT_EQ(auxGetVolume(0, &v), 0u);
  EXPECT_EQ(v, 0xFFFF0000u);
  EXPECT_EQ(auxGetVolume(0, nullptr), (uint32_t)MMSYSERR_INVALPARAM);
  EXPECT_EQ(PreferenceLoader::InitializeCalls(), 0) << "the three aux calls start nothing";
  EXPECT_FALSE(DeviceInfo::IsStarted());
  AUXCAPSA a;
  // 47 is one byte short of the ANSI structure: 2 + 2 + 4 + 32 + 2 + 2 + 4 = 48. Even this refused
  // call starts the preferences, as the count below shows.
  EXPECT_EQ(auxGetDevCapsA(0, &a, 47), (uint32_t)MMSYSERR_INVALPARAM);
  EXPECT_EQ(PreferenceLoader::InitializeCalls(), 1);
  // The fill pattern proves that the fields checked next are really written, including the
  // reserved one that must read 0.
  memset(&a, 0x55, sizeof a);
  EXPECT_EQ(auxGetDevCapsA(0, &a, 48), 0u);
  EXPECT_EQ(a.wMid, 2);
  EXPECT_EQ(a.wPid, 401);
  EXPECT_EQ(a.vDriverVersion, 0x00010000u);
  EXPECT_STREQ(a.szPname, "WinMM Virtual CD");
  EXPECT_EQ(a.wTechnology, 1);
  EXPECT_EQ(a.wReserved1, 0);
  EXPECT_EQ(a.dwSupport, 3u);
  AUXCAPSW w;
  // The wide name takes 64 bytes instead of 32, so the limit moves from 48 to 80.
  EXPECT_EQ(auxGetDevCapsW(0, &w, 79), (uint32_t)MMSYSERR_INVALPARAM);
  EXPECT_EQ(auxGetDevCapsW(0, &w, 80), 0u);
  EXPECT_EQ(std::u16string(w.szPname), u"WinMM Virtual CD");
  EXPECT_EQ(PreferenceLoader::InitializeCalls(), 1) << "started once";
}

TEST_F(CdFrontEnd, ANameQueryMakesAndOpensTheDevice) {
  EXPECT_FALSE(DeviceInfo::IsStarted());
  const MCIDEVICEID id = mciGetDeviceIDA("CDAUDIO");
  ASSERT_NE(id, 0u);
  DeviceContext* d = DeviceInfo::GetFirstDevice();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->deviceID, id);
  EXPECT_EQ(d->isOpen, 1);
  // A second query, in other letter case, must find the existing device and not make another.
  EXPECT_EQ(mciGetDeviceIDA("cdaudio"), id);
}

TEST_F(CdFrontEnd, DeviceIdQueries) {
  EXPECT_EQ(mciGetDeviceIDA("other"), 0u);
  const MCIDEVICEID id = mciGetDeviceIDFromElementIDA(7, "CDAUDIO");
  ASSERT_NE(id, 0u);
  // The element number is stored with the device and can be looked up from either side, by device
  // ID or by element.
  EXPECT_EQ(DeviceInfo::GetElementId(id), 7u);
  EXPECT_EQ(DeviceInfo::FindByElementID(7)->deviceID, id);
  EXPECT_EQ(mciGetDeviceIDA("CdAudio"), id);
}

TEST_F(CdFrontEnd, DeviceTable) {
  DeviceInfo::Initialize();
  uint32_t a = 0, b = 0;
  ASSERT_TRUE(DeviceInfo::CreateDevice(nullptr, &a));
  // A different name does not make a second device: the call succeeds and hands back the ID
  // already in use.
  ASSERT_TRUE(DeviceInfo::CreateDevice(u"other", &b));
  EXPECT_EQ(a, b) << "one device at a time";
  EXPECT_NE(DeviceInfo::FindByAlias(u"CDAUDIO"), nullptr);
  EXPECT_EQ(DeviceInfo::FindByAlias(u""), nullptr);
  // Format 1 is refused and the device keeps its 2. The next line but one shows that an unknown ID
  // also reads as 2, so this getter cannot be used to test whether a device exists.
  EXPECT_FALSE(DeviceInfo::SetDeviceTimeFormat(a, 1));
  EXPECT_EQ(DeviceInfo::GetDeviceTimeFormat(a), 2u);
  EXPECT_EQ(DeviceInfo::GetDeviceTimeFormat(12345), 2u);
  const std::u16string seventy(70, u'a');
  EXPECT_TRUE(DeviceInfo::SetAlias(a, seventy.c_str()));
  // An alias longer than 63 characters is cut without an error: 70 go in and 63 are kept.
  EXPECT_EQ(std::u16string(DeviceInfo::FindByDeviceID(a)->alias), seventy.substr(0, 63));
  // After Destroy the next device takes a new placeholder's ID.
  ASSERT_TRUE(DeviceInfo::Destroy(a));
  EXPECT_EQ(DeviceInfo::FindByDeviceID(a), nullptr);
  uint32_t c = 0;
  ASSERT_TRUE(DeviceInfo::CreateDevice(nullptr, &c));
  EXPECT_EQ(c, a + 1);
  // By command through the hub: the same device.
  MCI_OPEN_PARMSW open = {};
  open.lpstrDeviceType = u"cdaudio";
  // It starts at 1 so that the 0 below must come from the hub. The return value says whether the
  // hub took the command, and the error comes back separately through the pointer.
  MCIERROR e = 1;
  ASSERT_TRUE(mciCommandHub(0, MCI_OPEN, MCI_OPEN_TYPE, (DWORD_PTR)&open, &e));
  EXPECT_EQ(e, 0u);
  EXPECT_EQ(open.wDeviceID, c);
}

TEST_F(CdFrontEnd, WithoutTheSystemLibraryTheDeviceStillPlays) {
  // With the slots cleared there is nowhere to pass a request on to. The name query then gives 0
  // and the foreign status gives 1, while the device falls back to a fixed ID.
  BGM_ClearSlots();
  EXPECT_EQ(mciGetDeviceIDA("waveaudio"), 0u);
  MCI_STATUS_PARMS st = {};
  EXPECT_EQ(mciSendCommandA(4242, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&st), 1u);
  const MCIDEVICEID id = OpenCd();
  EXPECT_EQ(id, DeviceInfo::kFallbackDeviceID);
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_TMSF), 0u);
  ASSERT_EQ(PlayTmsf(id, MCI_FROM, 1, 0), 0u);
  Pull(4410);
  EXPECT_FALSE(Heard().empty());
}

}  // namespace
