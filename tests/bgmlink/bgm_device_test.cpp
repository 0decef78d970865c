// The emulated CD's commands through the exported entry points: the game's
// sequence, then rows of flags and blocks with their error, answer and
// effect; and the time conversions.
#include <gtest/gtest.h>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_device.h"
#include "bgmlink/bgm_wasapi.h"
#include "platform/fake/fake_sound.h"
#include "tests/bgmlink/bgm_cd_mci.h"
#include "tests/bgmlink/bgm_fixture.h"

namespace {

// Packs a track position with one byte per part, from the lowest up: track, minute, second, frame.
// Tmsf(2, 0, 3, 0) is 0x00030002. The frame is made unsigned before its shift by 24, because 128
// or more would not fit a signed int there.
uint32_t Tmsf(int t, int m, int s, int f) { return (uint32_t)t | m << 8 | s << 16 | (uint32_t)f << 24; }
// The same without a track byte, so the minutes sit lowest. Shifting such a value left by 8 makes
// room for a track and gives the layout above.
uint32_t Msf(int m, int s, int f) { return (uint32_t)m | s << 8 | f << 16; }

// The disc these tests share is 2000 + 4000 + 1000 + 1500 = 8500 ms long. Track 4 has no file and
// adds nothing, so track 5 starts at 7000 ms while the track count is still 5.
class CdCommands : public CdMci {
 protected:
  void SetUp() override {
    CdMci::SetUp();
    CdTest_WriteTrack(1, 2000);
    CdTest_WriteTrack(2, 4000);
    CdTest_WriteTrack(3, 1000);
    // no track 4
    CdTest_WriteTrack(5, 1500);
  }
};

// Runs as a single session because each step depends on the state the former one left. The sound
// handed out at the end is compared with an independent decode of the track.
TEST_F(CdCommands, TheGamesSequencePlaysTrackFive) {
  const MCIDEVICEID id = OpenCd();
  ASSERT_NE(id, 0u);
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_TMSF), 0u);
  EXPECT_EQ(StatusItem(id, MCI_STATUS_READY), 1u);
  MCI_GENERIC_PARMS g = {(DWORD_PTR)window_};
  ASSERT_EQ(mciSendCommandA(id, MCI_PAUSE, 0, (DWORD_PTR)&g), 0u);
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_MSF), 0u);
  // Starts as non-zero, so the check below proves that the status call reported success.
  MCIERROR e = 1;
  const uint32_t length = StatusItem(id, MCI_STATUS_LENGTH, MCI_TRACK, 5, &e);
  ASSERT_EQ(e, 0u);
  EXPECT_EQ(length, Msf(0, 1, 38));  // 1500 ms: 112.5 frames, rounded up
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_TMSF), 0u);
  MCI_SEEK_PARMS seek = {(DWORD_PTR)window_, Tmsf(5, 0, 0, 0)};
  ASSERT_EQ(mciSendCommandA(id, MCI_SEEK, MCI_TO, (DWORD_PTR)&seek), 0u);
  EXPECT_EQ(StatusItem(id, MCI_STATUS_MODE), (uint32_t)MCI_MODE_STOP);
  // The length came back in MSF as 0x00260100. Moved up a byte and joined with track 5 it becomes
  // 0x26010005, the end in TMSF: track 5, 0 min, 1 s, 38 frames.
  ASSERT_EQ(PlayTmsf(id, MCI_NOTIFY | MCI_FROM | MCI_TO, Tmsf(5, 0, 0, 0), 5 | length << 8), 0u);
  EXPECT_EQ(StatusItem(id, MCI_STATUS_MODE), (uint32_t)MCI_MODE_PLAY);
  Step(100);
  ASSERT_EQ(mciSendCommandA(id, MCI_PAUSE, 0, (DWORD_PTR)&g), 0u);
  EXPECT_EQ(StatusItem(id, MCI_STATUS_MODE), (uint32_t)MCI_MODE_PAUSE);
  MCI_GENERIC_PARMS r = {(DWORD_PTR)window_};
  ASSERT_EQ(mciSendCommandA(id, MCI_RESUME, 0, (DWORD_PTR)&r), 0u);
  // The pause withdrew the play's watch; play the sequence's range again.
  FakeSoundClearCapture();
  // Drops what the earlier commands posted, so that the one notification counted at the end
  // belongs to the second play.
  FakeClearPosts();
  ASSERT_EQ(PlayTmsf(id, MCI_NOTIFY | MCI_FROM | MCI_TO, Tmsf(5, 0, 0, 0), 5 | length << 8), 0u);
  Step(170);
  EXPECT_EQ(StatusItem(id, MCI_STATUS_MODE), (uint32_t)MCI_MODE_STOP);
  const std::vector<int16_t> heard = Heard();
  const std::vector<int16_t> t5 = BgmTest_Ffmpeg("music/Track05.wav");
  ASSERT_GE(heard.size(), t5.size());
  EXPECT_TRUE(std::equal(t5.begin(), t5.end(), heard.begin()));
  // More frames may be heard than the track holds: the range ends at 1 s 38 frames, about 1507 ms,
  // but the file at 1500 ms. The surplus has to be silence.
  for (size_t i = t5.size(); i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
  const auto n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(n[0].lParam, (PltLParam)id);
}

// Nothing is played here. The one post comes from the notification the open left pending, which
// the pause ends as aborted.
TEST_F(CdCommands, TheOpensNotificationIsAbortedByThePause) {
  const MCIDEVICEID id = OpenCd();
  MCI_GENERIC_PARMS g = {(DWORD_PTR)window_};
  ASSERT_EQ(mciSendCommandA(id, MCI_PAUSE, 0, (DWORD_PTR)&g), 0u);
  const auto n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_ABORTED);
}

TEST_F(CdCommands, APlayWithoutAStartResumesWherePlaybackStopped) {
  const MCIDEVICEID id = OpenCd();
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_TMSF), 0u);
  ASSERT_EQ(PlayTmsf(id, MCI_FROM | MCI_TO, Tmsf(2, 0, 0, 0), Tmsf(2, 0, 4, 0)), 0u);
  // 132300 frames are 3 s at 44100 Hz, so the stop falls inside the 4 s range and the position
  // reads track 2, 3 s.
  Pull(132300);
  MCI_GENERIC_PARMS g = {(DWORD_PTR)window_};
  ASSERT_EQ(mciSendCommandA(id, MCI_STOP, 0, (DWORD_PTR)&g), 0u);
  EXPECT_EQ(StatusItem(id, MCI_STATUS_POSITION), Tmsf(2, 0, 3, 0));
  FakeSoundClearCapture();
  // With no flags the command needs no parameter block; both the start and the end are left to the
  // device.
  ASSERT_EQ(mciSendCommandA(id, MCI_PLAY, 0, 0), 0u);
  Pull(44100);
  const std::vector<int16_t> heard = Heard();
  // One second of track 2 from frame 132300 on. A restart at the track's beginning, or a gap or
  // repeat where playback was stopped, would fail the comparison.
  const std::vector<int16_t> want = CdTest_Samples(2, 132300, 44100, 2);
  ASSERT_GE(heard.size(), want.size());
  EXPECT_TRUE(std::equal(want.begin(), want.end(), heard.begin()));
}

// One long session on one device: later rows build on the time format, mute bits and position that
// earlier ones left, so moving a block changes what the following ones start from.
TEST_F(CdCommands, Rows) {
  const MCIDEVICEID id = OpenCd();
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_MSF), 0u);
  MCIERROR e = 0;
  // A play past the disc's end in milliseconds: refused before anything
  // stops, the old range plays on.
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_MILLISECONDS), 0u);
  // In milliseconds the two values are offsets from the start of the disc, not packed fields. The
  // disc is 8500 ms long, so 8501 is the first value out of range, as an end and as a start alike.
  ASSERT_EQ(PlayTmsf(id, MCI_FROM | MCI_TO, 0, 2000), 0u);
  EXPECT_EQ(PlayTmsf(id, MCI_FROM | MCI_TO, 0, 8501), (uint32_t)MCIERR_OUTOFRANGE);
  EXPECT_EQ(PlayTmsf(id, MCI_FROM, 8501, 0), (uint32_t)MCIERR_OUTOFRANGE);
  EXPECT_TRUE(AudioEngine::IsPlaying());
  // A seek one past the end; exactly at the end is the last track's end.
  MCI_SEEK_PARMS seek = {0, 8501};
  EXPECT_EQ(mciSendCommandA(id, MCI_SEEK, MCI_TO, (DWORD_PTR)&seek), (uint32_t)MCIERR_OUTOFRANGE);
  EXPECT_TRUE(AudioEngine::IsPlaying());
  // 8500 is the sum of the track lengths and maps to track 5 at 1500 ms, its full length.
  seek.dwTo = 8500;
  EXPECT_EQ(mciSendCommandA(id, MCI_SEEK, MCI_TO, (DWORD_PTR)&seek), 0u);
  int t = 0;
  uint32_t ms = 0;
  ASSERT_TRUE(AudioEngine::GetCurrentTrackPosition(&t, &ms));
  EXPECT_EQ(t, 5);
  EXPECT_EQ(ms, 1500u);
  // dwTo still holds 8500, but without MCI_TO the field does not count: the flags say which fields
  // are given.
  EXPECT_EQ(mciSendCommandA(id, MCI_SEEK, 0, (DWORD_PTR)&seek), (uint32_t)MCIERR_MISSING_PARAMETER);
  // A track above the count: 277 (and a deferred failure with MCI_NOTIFY).
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_TMSF), 0u);
  FakeClearPosts();
  // The refusal is reported twice: the call returns the error at once, and MCI_NOTIFY brings a
  // failure message as well, looked for after the step.
  EXPECT_EQ(PlayTmsf(id, MCI_NOTIFY | MCI_FROM, Tmsf(9, 0, 0, 0), 0), (uint32_t)MCIERR_INTERNAL);
  Step(12);
  auto n = Posts(MM_MCINOTIFY);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].wParam, (PltWParam)MCI_NOTIFY_FAILURE);
  // MCI_TO track byte 0 ends in the start track.
  ASSERT_EQ(PlayTmsf(id, MCI_FROM | MCI_TO, Tmsf(3, 0, 0, 0), Tmsf(0, 0, 0, 30)), 0u);
  Pull(44100);
  // The second pulled is longer than the range, so the position rests at the range's end: 30
  // frames at 75 to the second are 400 ms.
  ASSERT_TRUE(AudioEngine::GetCurrentTrackPosition(&t, &ms));
  EXPECT_EQ(t, 3);
  EXPECT_EQ(ms, 400u);
  // Set.
  MCI_SET_PARMS set = {};
  // MCI_NOTIFY alone names nothing to set and counts as a missing parameter. MCI_FROM further
  // down, which has no meaning for this command, gives an unsupported function instead.
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_NOTIFY, (DWORD_PTR)&set), (uint32_t)MCIERR_MISSING_PARAMETER);
  set.dwTimeFormat = 1;
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&set), (uint32_t)MCIERR_BAD_TIME_FORMAT);
  // A refused format leaves the former one in force.
  EXPECT_EQ(StatusItem(id, MCI_STATUS_TIME_FORMAT), (uint32_t)MCI_FORMAT_TMSF);
  set.dwAudio = 1;
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_AUDIO | MCI_SET_OFF, (DWORD_PTR)&set), 0u);
  // Switching channel 1 off sets bit 0 of the mute bits.
  EXPECT_EQ(BGM_Wasapi().MuteBits(), 1u);
  // Audio needs exactly one of on and off: both together clash, and neither is a missing
  // parameter.
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_AUDIO | MCI_SET_OFF | MCI_SET_ON, (DWORD_PTR)&set),
            (uint32_t)MCIERR_FLAGS_NOT_COMPATIBLE);
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_AUDIO, (DWORD_PTR)&set), (uint32_t)MCIERR_MISSING_PARAMETER);
  set.dwAudio = 3;
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_AUDIO | MCI_SET_ON, (DWORD_PTR)&set), (uint32_t)MCIERR_BAD_CONSTANT);
  // 0 addresses all channels, so switching it on clears the bit that channel 1 set.
  set.dwAudio = 0;
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_AUDIO | MCI_SET_ON, (DWORD_PTR)&set), 0u);
  EXPECT_EQ(BGM_Wasapi().MuteBits(), 0u);
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_FROM, (DWORD_PTR)&set), (uint32_t)MCIERR_UNSUPPORTED_FUNCTION);
  EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_DOOR_CLOSED, (DWORD_PTR)&set), 0u);
  // Status.
  struct Row {
    // The value is compared only where error is 0. The track type rows give their track without
    // the MCI_TRACK flag. Track 3 starts at 2000 + 4000 = 6000 ms, which is 6 s in MSF. The
    // position of track 0x7FFFFFFF is the disc's end and no error: 8500 ms are 8 s and 37.5
    // frames, rounded up to 38. Lengths are stricter: the gap at track 4 has length 0, but track 6
    // is an error.
    uint32_t format, item, flags, track, error, value;
  } rows[] = {
      {MCI_FORMAT_TMSF, MCI_STATUS_POSITION, MCI_STATUS_START, 0, 0, 1},
      {MCI_FORMAT_MSF, MCI_STATUS_POSITION, MCI_STATUS_START, 0, 0, 0},
      {MCI_FORMAT_MSF, MCI_STATUS_POSITION, MCI_TRACK, 0, MCIERR_BAD_INTEGER, 0},
      {MCI_FORMAT_MSF, MCI_STATUS_LENGTH, MCI_TRACK, 0, MCIERR_BAD_INTEGER, 0},
      {MCI_FORMAT_MSF, MCI_STATUS_POSITION, MCI_TRACK, 3, 0, Msf(0, 6, 0)},
      {MCI_FORMAT_MILLISECONDS, MCI_STATUS_POSITION, MCI_TRACK, 5, 0, 7000},
      {MCI_FORMAT_MSF, MCI_STATUS_POSITION, MCI_TRACK, 0x7FFFFFFF, 0, Msf(0, 8, 38)},
      {MCI_FORMAT_TMSF, MCI_STATUS_POSITION, MCI_TRACK, 2, 0, Tmsf(2, 0, 0, 0)},
      {MCI_FORMAT_MILLISECONDS, MCI_STATUS_LENGTH, 0, 0, 0, 8500},
      {MCI_FORMAT_MILLISECONDS, MCI_STATUS_LENGTH, MCI_TRACK, 4, 0, 0},
      {MCI_FORMAT_MILLISECONDS, MCI_STATUS_LENGTH, MCI_TRACK, 6, MCIERR_INTERNAL, 0},
      {MCI_FORMAT_MSF, MCI_STATUS_NUMBER_OF_TRACKS, 0, 0, 0, 5},
      {MCI_FORMAT_MSF, MCI_STATUS_MEDIA_PRESENT, 0, 0, 0, 1},
      {MCI_FORMAT_MSF, MCI_STATUS_TIME_FORMAT, 0, 0, 0, MCI_FORMAT_MSF},
      {MCI_FORMAT_MSF, MCI_STATUS_READY, 0, 0, 0, 1},
      {MCI_FORMAT_MSF, MCI_CDA_STATUS_TYPE_TRACK, 0, 5, 0, MCI_CDA_TRACK_AUDIO},
      {MCI_FORMAT_MSF, MCI_CDA_STATUS_TYPE_TRACK, 0, 4, 0, MCI_CDA_TRACK_OTHER},
      {MCI_FORMAT_MSF, 99, 0, 0, MCIERR_UNSUPPORTED_FUNCTION, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "item " << r.item << " flags " << r.flags << " track " << r.track);
    // Set for each row, because the packing of a position or length follows the device's current
    // format.
    ASSERT_EQ(SetFormat(id, r.format), 0u);
    const uint32_t v = StatusItem(id, r.item, r.flags, r.track, &e);
    EXPECT_EQ(e, r.error);
    if (r.error == 0) {
      EXPECT_EQ(v, r.value);
    }
  }
  EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, 0), (uint32_t)MCIERR_MISSING_PARAMETER);
  // The mode.
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_TMSF), 0u);
  // Track 3 is 1000 ms long, so this range covers the whole of it.
  ASSERT_EQ(PlayTmsf(id, MCI_FROM | MCI_TO, Tmsf(3, 0, 0, 0), Tmsf(3, 0, 1, 0)), 0u);
  EXPECT_EQ(StatusItem(id, MCI_STATUS_MODE), (uint32_t)MCI_MODE_PLAY);
  // Paused and resumed before the render thread has run.
  AudioEngine::Pause();
  EXPECT_EQ(StatusItem(id, MCI_STATUS_MODE), (uint32_t)MCI_MODE_PAUSE);
  AudioEngine::Resume();
  // A tenth of a second more than the range, so that its end is passed. The current track is still
  // 3 after the stop.
  Pull(44100 + 4410);
  EXPECT_EQ(StatusItem(id, MCI_STATUS_MODE), (uint32_t)MCI_MODE_STOP);
  EXPECT_EQ(StatusItem(id, MCI_STATUS_CURRENT_TRACK), 3u);
}

TEST_F(CdCommands, InfoSysInfoAndCapabilities) {
  const MCIDEVICEID id = OpenCd();
  char text[64];
  MCI_INFO_PARMSA info = {0, text, sizeof text};
  struct Row {
    uint32_t flags, error;
    const char* text;
  } rows[] = {{MCI_INFO_PRODUCT, 0, "WinMM Virtual CD"},
              {MCI_INFO_MEDIA_IDENTITY, 0, "cafecafecafecafe"},
              {MCI_INFO_MEDIA_UPC, 0, "777777777777"},
              {0, MCIERR_MISSING_PARAMETER, nullptr}};
  for (const Row& r : rows) {
    // The filler holds no zero byte, so a matching string proves that the call wrote its own
    // terminator.
    memset(text, 'x', sizeof text);
    EXPECT_EQ(mciSendCommandA(id, MCI_INFO, r.flags, (DWORD_PTR)&info), r.error);
    if (r.text) {
      EXPECT_STREQ(text, r.text);
    }
  }
  // The size counts the terminator: 4 bytes hold three letters and the zero. The shortened text is
  // still a success, while a size of 0 is an overflow.
  info.dwRetSize = 4;
  EXPECT_EQ(mciSendCommandA(id, MCI_INFO, MCI_INFO_PRODUCT, (DWORD_PTR)&info), 0u);
  EXPECT_STREQ(text, "Win");
  info.dwRetSize = 0;
  EXPECT_EQ(mciSendCommandA(id, MCI_INFO, MCI_INFO_PRODUCT, (DWORD_PTR)&info), (uint32_t)MCIERR_PARAM_OVERFLOW);
  EXPECT_EQ(mciSendCommandA(id, MCI_INFO, MCI_INFO_PRODUCT, 0), (uint32_t)MCIERR_MISSING_PARAMETER);
  // System info.
  MCI_SYSINFO_PARMSA sys = {0, text, sizeof text, 1, MCI_DEVTYPE_CD_AUDIO};
  // The quantity comes back as decimal text, not as a binary number in the buffer.
  EXPECT_EQ(mciSendCommandA(id, MCI_SYSINFO, MCI_SYSINFO_QUANTITY, (DWORD_PTR)&sys), 0u);
  EXPECT_STREQ(text, "1");
  EXPECT_EQ(mciSendCommandA(id, MCI_SYSINFO, MCI_SYSINFO_NAME, (DWORD_PTR)&sys), 0u);
  EXPECT_STREQ(text, "WinMM Virtual CD");
  EXPECT_EQ(mciSendCommandA(id, MCI_SYSINFO, MCI_SYSINFO_INSTALLNAME, (DWORD_PTR)&sys), 0u);
  EXPECT_STREQ(text, "cdaudio");
  // One device is reported, so number 2 is refused for the name and for the open name.
  sys.dwNumber = 2;
  EXPECT_EQ(mciSendCommandA(id, MCI_SYSINFO, MCI_SYSINFO_NAME, (DWORD_PTR)&sys), (uint32_t)MCIERR_BAD_CONSTANT);
  EXPECT_EQ(mciSendCommandA(id, MCI_SYSINFO, MCI_SYSINFO_OPEN, (DWORD_PTR)&sys), (uint32_t)MCIERR_BAD_CONSTANT);
  EXPECT_EQ(mciSendCommandA(id, MCI_SYSINFO, 0, (DWORD_PTR)&sys), (uint32_t)MCIERR_UNSUPPORTED_FUNCTION);
  // Asking for the quantity of another device type is no error; the answer is 0.
  sys.wDeviceType = 522;
  EXPECT_EQ(mciSendCommandA(id, MCI_SYSINFO, MCI_SYSINFO_QUANTITY, (DWORD_PTR)&sys), 0u);
  EXPECT_STREQ(text, "0");
  // Capabilities: the wide entry point answers them, with a 32-bit dwReturn.
  const uint32_t want[10] = {0, 0, 1, 0, 516, 0, 1, 1, 1, 0};
  // The first element of want is a filler that keeps the index equal to the item number. Item 0
  // itself is refused further down.
  for (uint32_t item = 1; item <= 9; ++item) {
    // The answer starts with all bits set, so an expected 0 also proves that the field was
    // written.
    MCI_GETDEVCAPS_PARMS caps = {0, 0xFFFFFFFFu, item};
    EXPECT_EQ(mciSendCommandW(id, MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, (DWORD_PTR)&caps), 0u);
    EXPECT_EQ(caps.dwReturn, want[item]) << item;
  }
  MCI_GETDEVCAPS_PARMS caps = {0, 7, 0};
  EXPECT_EQ(mciSendCommandW(id, MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, (DWORD_PTR)&caps), (uint32_t)MCIERR_MISSING_PARAMETER);
  caps.dwItem = 10;
  EXPECT_EQ(mciSendCommandW(id, MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, (DWORD_PTR)&caps), (uint32_t)MCIERR_UNSUPPORTED_FUNCTION);
  caps.dwItem = 2;
  // A valid item without its flag is still a missing parameter. The 7 placed in dwReturn at the
  // start is gone by now, so refused calls clear the answer.
  EXPECT_EQ(mciSendCommandW(id, MCI_GETDEVCAPS, 0, (DWORD_PTR)&caps), (uint32_t)MCIERR_MISSING_PARAMETER);
  EXPECT_EQ(caps.dwReturn, 0u);
  // The ANSI entry point leaves capabilities to the system library.
  EXPECT_EQ(mciSendCommandA(id, MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, (DWORD_PTR)&caps),
            (uint32_t)MCIERR_UNSUPPORTED_FUNCTION);
}

// Calls the handlers directly, past the entry points, once with a device that exists but is marked
// closed and once with no device at all.
TEST_F(CdCommands, EveryHandlerRefusesAClosedDevice) {
  DeviceInfo::Initialize();
  uint32_t id = 0;
  ASSERT_TRUE(DeviceInfo::CreateDevice(nullptr, &id));
  DeviceContext* d = DeviceInfo::FindByDeviceID(id);
  DeviceInfo::SetOpenState(id, 0);
  uint32_t (*const handlers[])(DeviceContext*, uint32_t, DWORD_PTR) = {
      Device::Play, Device::Seek,   Device::Stop, Device::Pause,   Device::Resume, Device::Close,
      Device::Set,  Device::Status, Device::Info, Device::SysInfo, Device::DevCaps};
  // One zeroed block serves all the handlers, whatever type they expect, because the answer has to
  // come from the device's state and not from the block.
  MCI_STATUS_PARMS block = {};
  for (auto h : handlers) {
    EXPECT_EQ(h(d, 0, (DWORD_PTR)&block), (uint32_t)MCIERR_DEVICE_NOT_READY);
    EXPECT_EQ(h(nullptr, 0, 0), (uint32_t)MCIERR_DEVICE_NOT_READY);
  }
}

TEST_F(CdCommands, EmptyDisc) {
  // SetUp has written tracks, so the folder is removed before the device is opened.
  ASSERT_EQ(system("rm -rf music"), 0);
  const MCIDEVICEID id = OpenCd();
  MCIERROR e = 1;
  // A missing disc is an answer of 0 and not an error, which is why the error code is checked
  // apart from the value.
  EXPECT_EQ(StatusItem(id, MCI_STATUS_MEDIA_PRESENT, 0, 0, &e), 0u);
  EXPECT_EQ(e, 0u);
  ASSERT_EQ(SetFormat(id, MCI_FORMAT_MSF), 0u);
  // Without tracks even position 0 lies outside the disc, for a play and for the conversion alike.
  EXPECT_EQ(PlayTmsf(id, MCI_FROM, 0, 0), (uint32_t)MCIERR_OUTOFRANGE);
  int t;
  uint32_t ms;
  EXPECT_FALSE(Device::ConvertAbsoluteMsToTrackMs(0, &t, &ms));
}

TEST(CdTimes, ConversionsAndPacking) {
  EXPECT_EQ(Device::MsfToMs(0, 2, 0), 2000u);
  // A frame is 1000 / 75 = 13.33 ms, cut to 13. Packing rounds the other way: 13 * 75 / 1000 =
  // 0.975 becomes frame 1, so the frame survives the trip there and back.
  EXPECT_EQ(Device::MsfToMs(0, 0, 1), 13u);
  EXPECT_EQ(Device::PackTime(13, MCI_FORMAT_MSF, 0), Msf(0, 0, 1));
  // Track 0 is packed as track 1.
  EXPECT_EQ(Device::PackTime(0, MCI_FORMAT_TMSF, 0), 0x00000001u);
  // The 2 s land in bits 16 to 23, above the minutes, and the track stays in the lowest byte.
  EXPECT_EQ(Device::PackTime(2000, MCI_FORMAT_TMSF, 5), 0x00020005u);
  EXPECT_EQ(Device::PackTime(1234, MCI_FORMAT_MILLISECONDS, 5), 1234u);
  // The minute has a single byte, so 300 wraps to 300 - 256 = 44.
  EXPECT_EQ(Device::PackTime(60000 * 300, MCI_FORMAT_MSF, 1), Msf(300 & 0xFF, 0, 0));
}

// Builds on the plain disc fixture, without the tracks that CdCommands writes, so the test below
// makes its own.
class CdDiscTimes : public CdDisc {};

// The disc is 2000 + 3000 = 5000 ms long. A border between tracks belongs to the later one, so
// 2000 is the start of track 2. The end of the disc has no later track and counts as the end of
// track 2, while 5001 is refused.
TEST_F(CdDiscTimes, AbsoluteToTrack) {
  CdTest_WriteTrack(1, 2000);
  CdTest_WriteTrack(2, 3000);
  struct Row {
    uint32_t disc;
    bool ok;
    int track;
    uint32_t ms;
  } rows[] = {{0, true, 1, 0}, {1999, true, 1, 1999}, {2000, true, 2, 0}, {5000, true, 2, 3000}, {5001, false, 0, 0}};
  for (const Row& r : rows) {
    int t = 0;
    uint32_t ms = 0;
    EXPECT_EQ(Device::ConvertAbsoluteMsToTrackMs(r.disc, &t, &ms), r.ok) << r.disc;
    // A refused time has no track to compare, so the outputs are checked only on success.
    if (r.ok) {
      EXPECT_EQ(std::make_pair(t, ms), std::make_pair(r.track, r.ms)) << r.disc;
    }
  }
}

}  // namespace
