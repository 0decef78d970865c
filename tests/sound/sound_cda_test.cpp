// CD audio in the game on the music library's emulated device: the open,
// the looping track, the fade on timer 1, the mixer probe and its log
// lines, a fade below full level, the close; music files made at test time
// and the fake output pulled in step with the scripted clock.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "game/sound/cda.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_window.h"
#include "tests/support/fil_tempdir.h"

extern "C" MCIERROR mciSendStringA(const char* command, char* reply, uint32_t length, void* window);

namespace {

// The command blocks the game sends, as the device receives them: this
// program's mciSendCommandA stands before the library's, writes down each
// call while recording and hands it on.
bool s_Recording = false;
std::vector<std::string> s_Commands;
PltWindow s_Window = nullptr;

std::string Hex(uint64_t v) {
  char b[24];
  snprintf(b, sizeof b, "0x%llX", (unsigned long long)v);
  return b;
}

std::string Described(uint32_t message, DWORD_PTR flags, DWORD_PTR param) {
  std::string d = Hex(flags);
  if (!param) return d;
  const bool toWindow = *(const DWORD_PTR*)param == (DWORD_PTR)s_Window;
  switch (message) {
    case MCI_OPEN: {
      const MCI_OPEN_PARMSA* p = (const MCI_OPEN_PARMSA*)param;
      d += " type " + std::to_string((uintptr_t)p->lpstrDeviceType);
      if (flags & MCI_OPEN_ELEMENT) d += std::string(" element ") + p->lpstrElementName;
      break;
    }
    case MCI_SET: d += " format " + std::to_string(((const MCI_SET_PARMS*)param)->dwTimeFormat); break;
    case MCI_STATUS: {
      const MCI_STATUS_PARMS* p = (const MCI_STATUS_PARMS*)param;
      d += " item " + std::to_string(p->dwItem);
      if (flags & MCI_TRACK) d += " track " + std::to_string(p->dwTrack);
      break;
    }
    case MCI_SEEK: d += " to " + Hex(((const MCI_SEEK_PARMS*)param)->dwTo); break;
    case MCI_PLAY: {
      const MCI_PLAY_PARMS* p = (const MCI_PLAY_PARMS*)param;
      d += " from " + Hex(p->dwFrom) + " to " + Hex(p->dwTo);
      break;
    }
    default: break;
  }
  return d + (toWindow ? "" : " (not the game's window)");
}

const char* MessageName(uint32_t m) {
  switch (m) {
    case MCI_OPEN: return "open";
    case MCI_CLOSE: return "close";
    case MCI_PLAY: return "play";
    case MCI_SEEK: return "seek";
    case MCI_STOP: return "stop";
    case MCI_PAUSE: return "pause";
    case MCI_SET: return "set";
    case MCI_STATUS: return "status";
    default: return "other";
  }
}

}  // namespace

extern "C" MCIERROR mciSendCommandA(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param) {
  using Send = MCIERROR (*)(MCIDEVICEID, uint32_t, DWORD_PTR, DWORD_PTR);
  static const Send library = (Send)dlsym(RTLD_NEXT, "mciSendCommandA");
  if (s_Recording) s_Commands.push_back(std::string(MessageName(message)) + " " + Described(message, flags, param));
  return library ? library(id, message, flags, param) : MCIERR_UNRECOGNIZED_COMMAND;
}

namespace {

PltLResult CdaTestProc(PltWindow w, uint32_t m, PltWParam wp, PltLParam lp) { return PLT_DefWindowProc(w, m, wp, lp); }

class CdaGame : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    FakeAudioSetPeriod(10000);
    FakeSetTime(1000);
    ASSERT_NE(PLT_RegisterWindowClass("cdagame", CdaTestProc), 0);
    window_ = PLT_CreateWindow("cdagame", "cd", 0, 0, 64, 64);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    CDA_Close();
    FilTempDirTest::TearDown();
  }
  static void WriteDisc() {
    ASSERT_EQ(system("mkdir -p music && sox -n -r 44100 -c 2 -b 16 music/Track01.wav synth 1.0 sine 300 && "
                     "sox -n -r 44100 -c 2 -b 16 music/Track02.wav synth 2.0 sine 500 && "
                     "sox -n -r 44100 -c 2 -b 16 music/Track03.wav synth 1.5 sine 700"),
              0);
  }
  // One 50-ms step: the output pulled, the clock on, the due messages
  // dispatched (timer 1 runs the CD's state machine). The ticks counted.
  int Tick() {
    for (int i = 0; i < 5; ++i) {
      FakeSoundRender(441);
      FakeAdvanceTime(10);
    }
    int ticks = 0;
    PltMessage m;
    while (PLT_PeekMessage(&m)) {
      if (!PLT_GetMessage(&m)) break;
      ticks += m.message == PLT_WM_TIMER && m.wParam == (PltWParam)CDA_TIMER_ID;
      PLT_DispatchMessage(&m);
    }
    return ticks;
  }
  std::string Mode() {
    char reply[64] = {};
    mciSendStringA("status cdaudio mode", reply, sizeof reply, nullptr);
    return reply;
  }
  PltWindow window_ = nullptr;
};

TEST_F(CdaGame, OpensTheLabelledDriveAndGoesIdle) {
  WriteDisc();
  FakeSetCdDrive('Q', "yukimori_2");
  ASSERT_EQ(CDA_Open(window_, "YUKIMORI_2"), 1);
  EXPECT_EQ(FakeDriveQueries(), "ABCDEFGHIJKLMNOPQ") << "the search stops at the drive";
  ASSERT_NE(g_CdAudio, nullptr);
  EXPECT_EQ(g_CdAudio->state, CDA_IDLE);
  EXPECT_EQ(g_CdAudio->current, CDA_NO_TRACK);
  EXPECT_EQ(g_CdAudio->cdHasVolume, 1);
  EXPECT_EQ(g_CdAudio->lineHasVolume, 1);
  char reply[64] = {};
  EXPECT_EQ(mciSendStringA("status cdaudio time format", reply, sizeof reply, nullptr), 0u);
  EXPECT_STREQ(reply, "tmsf");
  EXPECT_NE(Mode(), "playing") << "the open ends with the pause";
  int ticks = 0;
  for (int i = 0; i < 4; ++i) ticks += Tick();
  EXPECT_EQ(ticks, 4) << "timer 1 at 50 ms";
}

// The blocks of the open (with the labelled drive as element), of a
// track's start (its MSF length, TMSF, the seek to its first frame, the
// play to its end with a notification), of a tick (the mode) and of the
// close, in order, each to the game's window.
TEST_F(CdaGame, TheDeviceReceivesTheGamesCommandsInOrder) {
  WriteDisc();
  FakeSetCdDrive('Q', "yukimori_2");
  s_Window = window_;
  s_Commands.clear();
  s_Recording = true;
  ASSERT_EQ(CDA_Open(window_, "YUKIMORI_2"), 1);
  CDA_Play(2, 0, 1);
  Tick();
  CDA_Close();
  s_Recording = false;
  const std::vector<std::string> want = {
      "open 0x3303 type 516 element Q:",
      "set 0x400 format 10",
      "status 0x100 item 7",
      "pause 0x0",
      "set 0x400 format 2",
      "status 0x110 item 1 track 2",
      "set 0x400 format 10",
      "seek 0x8 to 0x2",
      "play 0xD from 0x2 to 0x20002",
      "status 0x100 item 4",
      "stop 0x2",
      "close 0x2",
  };
  EXPECT_EQ(s_Commands, want);
  // Without a labelled drive the default device: no element.
  s_Commands.clear();
  s_Recording = true;
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  s_Recording = false;
  ASSERT_FALSE(s_Commands.empty());
  EXPECT_EQ(s_Commands[0], "open 0x3103 type 516");
}

TEST_F(CdaGame, WithoutALabelledDriveTheDefaultDeviceOpens) {
  WriteDisc();
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  EXPECT_EQ(FakeDriveQueries(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(CDA_GetState(), CDA_IDLE);
}

TEST_F(CdaGame, APlayRunsToTheTracksEndAndLoops) {
  WriteDisc();
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  CDA_Play(2, 0, 1);
  EXPECT_EQ(CDA_GetState(), CDA_PLAYING);
  EXPECT_EQ(g_CdAudio->length, 0x000200u) << "track 2's length in MSF: 0:02:00";
  EXPECT_EQ(Mode(), "playing");
  // The track ends after 2 s; within two ticks it plays again.
  int sawStop = -1, restarted = -1;
  for (int t = 0; t < 60; ++t) {
    Tick();
    const std::string mode = Mode();
    if (sawStop < 0 && t > 30 && mode != "playing") sawStop = t;
    if (t > 38 && restarted < 0 && mode == "playing" && g_CdAudio->current == 2) restarted = t;
  }
  EXPECT_EQ(sawStop, -1) << "the tick restarts it before anyone sees it stand";
  EXPECT_GE(restarted, 0);
  EXPECT_EQ(g_CdAudio->state, CDA_PLAYING);
  EXPECT_EQ(g_CdAudio->current, 2);
}

TEST_F(CdaGame, ATrackWithoutLoopGoesIdleAtItsEnd) {
  WriteDisc();
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  CDA_Play(1, 0, 0);
  int t = 0;
  while (t < 60 && CDA_GetState() == CDA_PLAYING) Tick(), ++t;
  EXPECT_EQ(CDA_GetState(), CDA_IDLE);
  EXPECT_GE(t, 19) << "one second of track 1";
  EXPECT_LE(t, 22);
}

TEST_F(CdaGame, AFadeStepsSixteenLevelsThenStartsTheQueuedTrack) {
  WriteDisc();
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  CDA_Play(2, 0, 1);
  Tick();
  CDA_Play(3, 1, 1);
  EXPECT_EQ(g_CdAudio->state, CDA_FADING);
  EXPECT_EQ(g_CdAudio->queued, 3);
  for (int tick = 1; tick <= 16; ++tick) {
    Tick();
    EXPECT_EQ(g_CdAudio->level, 16 - tick) << "tick " << tick;
    EXPECT_EQ(g_CdAudio->state, CDA_FADING);
    if (tick < 16) {
      EXPECT_EQ(Mode(), "playing") << "tick " << tick;
    }
  }
  EXPECT_EQ(Mode(), "paused") << "paused on the 16th tick";
  Tick();
  EXPECT_EQ(g_CdAudio->state, CDA_PLAYING) << "the queued track on the 17th tick";
  EXPECT_EQ(g_CdAudio->current, 3);
  EXPECT_EQ(g_CdAudio->level, 16);
  EXPECT_EQ(Mode(), "playing");
}

// The samples of a 16-bit PCM file made by sox (its "data" chunk).
std::vector<int16_t> WavSamples(const std::string& path) {
  const std::string b = FilTest_Read(path);
  std::vector<int16_t> s;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = (uint8_t)b[at + 4] | (uint8_t)b[at + 5] << 8 | (uint8_t)b[at + 6] << 16 |
                          (uint32_t)(uint8_t)b[at + 7] << 24;
    if (b.compare(at, 4, "data") == 0) {
      for (size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < b.size(); i += 2)
        s.push_back((int16_t)((uint8_t)b[i] | (uint8_t)b[i + 1] << 8));
      break;
    }
    at += 8 + size + (size & 1);
  }
  return s;
}

std::vector<int16_t> CapturedSamples() {
  std::vector<int16_t> s;
  const std::vector<FakeSoundSegment> cap = FakeSoundCapture();
  if (cap.empty()) return s;
  const std::vector<uint8_t>& b = cap.back().bytes;
  for (size_t i = 0; i + 1 < b.size(); i += 2) s.push_back((int16_t)(b[i] | b[i + 1] << 8));
  return s;
}

// Where the track starts in the capture: the first frame from which a
// stretch of it is heard unchanged; -1 when it is not there.
long TrackStart(const std::vector<int16_t>& heard, const std::vector<int16_t>& track, size_t frames) {
  const size_t n = 2 * frames;
  for (size_t at = 0; at + n <= heard.size(); at += 2)
    if (std::equal(track.begin(), track.begin() + (long)n, heard.begin() + (long)at)) return (long)(at / 2);
  return -1;
}

// Through a fade the game drives, every frame heard is trunc(s × L ÷ 16)
// of the track's frame for a level L the timer set, the levels never
// rising. The engine releases the music at most 50 ms (one step) ahead of
// what the output takes, at the level of that moment: the frames taken in
// step k were released in step k - 1 or k, so at level 17 - k or 18 - k
// (the level after step j's tick is 16 - j).
TEST_F(CdaGame, TheFadesLevelsScaleTheTrackOnTheCapture) {
  WriteDisc();
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  FakeSoundClearCapture();
  CDA_Play(2, 0, 1);
  Tick();
  std::vector<size_t> ends = {CapturedSamples().size() / 2};  // capture frames after step 0, 1, ...
  CDA_Play(3, 1, 1);
  for (int step = 1; step <= 16; ++step) {
    Tick();
    ends.push_back(CapturedSamples().size() / 2);
  }
  EXPECT_EQ(Mode(), "paused") << "paused at level 0";
  const std::vector<int16_t> heard = CapturedSamples();
  const std::vector<int16_t> track = WavSamples("music/Track02.wav");
  ASSERT_EQ(track.size(), 2u * 88200);
  const long start = TrackStart(heard, track, 441);
  ASSERT_GE(start, 0) << "track 2 from its first frame";
  ASSERT_LT((size_t)start, ends[0]) << "heard in the first step";
  int level = 16;
  size_t step = 0;
  for (size_t f = (size_t)start; f < ends.back(); ++f) {
    while (f >= ends[step]) ++step;
    const size_t t = f - (size_t)start;  // the track's frame
    const int newest = std::min(16, 17 - (int)step), oldest = std::min(16, 18 - (int)step);
    // The highest level allowed that the frame has (near a zero crossing
    // several levels give the same samples).
    int l = std::min(level, oldest);
    while (l >= newest && (heard[2 * f] != track[2 * t] * l / 16 || heard[2 * f + 1] != track[2 * t + 1] * l / 16)) --l;
    ASSERT_GE(l, newest) << "frame " << t << " of the track, taken in step " << step << ", is at no level from "
                         << std::min(level, oldest) << " to " << newest << " (" << heard[2 * f] << " of "
                         << track[2 * t] << ")";
    level = l;
  }
  EXPECT_LE(level, 2) << "the last frames before the pause";
}

TEST_F(CdaGame, AFadeOutAnswers0x200UntilItsSeventeenthTick) {
  WriteDisc();
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  CDA_Play(1, 0, 1);
  ASSERT_EQ(CDA_FadeOut(), CDA_FADING_OUT);
  int ticks = 0;
  while (ticks < 40 && CDA_FadeOut() == CDA_FADING_OUT) Tick(), ++ticks;
  EXPECT_EQ(ticks, 17);
  EXPECT_EQ(CDA_GetState(), CDA_IDLE);
  EXPECT_EQ(g_CdAudio->level, 16);
}

TEST_F(CdaGame, BelowFullLevelTheFadeStartsAtTheLevel) {
  WriteDisc();
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  CDA_Play(2, 0, 1);
  CDA_SetVolume(8);
  ASSERT_EQ(CDA_GetState(), CDA_BELOW_FULL);
  ASSERT_EQ(CDA_FadeOut(), CDA_FADING_OUT);
  for (int level = 7; level >= 0; --level) {
    Tick();
    EXPECT_EQ(g_CdAudio->level, level);
  }
  EXPECT_EQ(Mode(), "paused");
  Tick();
  EXPECT_EQ(CDA_GetState(), CDA_IDLE);
  EXPECT_EQ(g_CdAudio->level, 16);
  // At level 0 there is nothing to fade: a stop at once.
  CDA_Play(2, 0, 1);
  CDA_SetVolume(0);
  EXPECT_EQ(CDA_FadeOut(), 0);
  EXPECT_EQ(CDA_GetState(), CDA_IDLE);
  EXPECT_EQ(g_CdAudio->level, 16);
}

struct ProbeRow {
  const char* name;
  void (*arrange)();
  const char* log;  // the expected log line, or null
  int fades;        // 1: CDA_FadeOut fades, 0: it stops at once
};

const ProbeRow kProbeRows[] = {
    {"NoDevice", [] { FakeMixerAbsent(true); }, nullptr, 0},
    {"RefusedOpen", [] { FakeMixerFailOpen(MMSYSERR_ALLOCATED); }, nullptr, 0},
    {"NeitherLine", [] { FakeMixerDropLine(0, true), FakeMixerDropLine(1, true); }, nullptr, 0},
    {"BothControlsDisabled", [] { FakeMixerDisableControl(0, true), FakeMixerDisableControl(1, true); }, nullptr, 0},
    {"CdLineBadDeviceId", [] { FakeMixerFailLineIdOf(0, MMSYSERR_BADDEVICEID); },
     "hmxobj パラメータで指定したデバイス識別子は無効です。[0]", 0},
    {"CdLineInvalHandle", [] { FakeMixerFailLineIdOf(0, MMSYSERR_INVALHANDLE); },
     "hmxobj パラメータで指定したハンドルは無効です。[0]", 0},
    {"CdLineNoDriver", [] { FakeMixerFailLineIdOf(0, MMSYSERR_NODRIVER); },
     "hmxobj パラメータで指定したオブジェクトには利用可能なミキサーデバイスがありません。[0]", 0},
    {"CdLineInvalFlag", [] { FakeMixerFailLineIdOf(0, MMSYSERR_INVALFLAG); }, "1 つ以上のフラグが無効です。[0]", 0},
    {"CdLineInvalParam", [] { FakeMixerFailLineIdOf(0, MMSYSERR_INVALPARAM); }, "1 つ以上のパラメータが無効です。[0]", 0},
    {"CdLineInvalLine", [] { FakeMixerFailLineIdOf(0, MIXERR_INVALLINE); }, "オーディオライン参照は無効です。[0]", 0},
    {"CdLineOther", [] { FakeMixerFailLineIdOf(0, MMSYSERR_ERROR); },
     "オーディオライン参照で原因不明のエラーが発生しました。[0]", 0},
    {"LineInFailsAfterADisabledCdControl",
     [] { FakeMixerDisableControl(0, true), FakeMixerFailLineIdOf(1, MMSYSERR_INVALPARAM); },
     "1 つ以上のパラメータが無効です。[1]", 0},
    {"OnlyTheLineInsControl", [] { FakeMixerDisableControl(0, true); }, nullptr, 1},
};

class CdaProbe : public CdaGame, public ::testing::WithParamInterface<ProbeRow> {};

TEST_P(CdaProbe, DecidesWhetherAFadeOutFades) {
  const ProbeRow& r = GetParam();
  r.arrange();
  WriteDisc();
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  int logged = 0;
  for (const std::string& line : FakeLogLines()) {
    if (line.find("[0]") == std::string::npos && line.find("[1]") == std::string::npos) continue;
    ++logged;
    if (r.log) {
      EXPECT_NE(line.find(r.log), std::string::npos) << line;
    }
  }
  EXPECT_EQ(logged, r.log ? 1 : 0);
  CDA_Play(1, 0, 1);
  if (r.fades) {
    EXPECT_EQ(CDA_FadeOut(), CDA_FADING_OUT);
    EXPECT_EQ(CDA_GetState(), CDA_FADING);
  } else {
    EXPECT_EQ(CDA_FadeOut(), 0);
    EXPECT_EQ(CDA_GetState(), CDA_IDLE);
    EXPECT_EQ(Mode(), "paused");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, CdaProbe, ::testing::ValuesIn(kProbeRows),
                         [](const ::testing::TestParamInfo<ProbeRow>& i) { return std::string(i.param.name); });

TEST_F(CdaGame, TheCloseKillsTheTimerAndClosesEverything) {
  WriteDisc();
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  CDA_Play(2, 0, 1);
  CDA_SetVolume(5);
  FakeWinmmClearCalls();
  CDA_Close();
  EXPECT_EQ(g_CdAudio, nullptr);
  int ticks = 0;
  for (int i = 0; i < 4; ++i) ticks += Tick();
  EXPECT_EQ(ticks, 0) << "timer 1 is killed";
  const std::vector<std::string> calls = FakeWinmmCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "mixerClose"), calls.end());
  EXPECT_EQ(Mode(), "stopped") << "the music stopped (the string makes a new device)";
}

TEST_F(CdaGame, WithoutMusicFilesTheDeviceOpensAndPlaysFailQuietly) {
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  CDA_Play(2, 0, 1);
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_NE(CDA_GetState(), CDA_FADING);
  CDA_Stop();
  EXPECT_EQ(CDA_GetState(), CDA_IDLE);
}

TEST(CdaNoRecord, EveryCallDoesNothing) {
  EXPECT_EQ(CDA_FadeOut(), 0);
  EXPECT_EQ(CDA_GetState(), 0);
  EXPECT_EQ(CDA_SeekTrack(1), CDA_NOT_READY);
  CDA_Play(1, 1, 1);
  CDA_Stop();
  CDA_SetVolume(3);
  CDA_Tick();
  CDA_Close();
  EXPECT_EQ(g_CdAudio, nullptr);
}

}  // namespace
