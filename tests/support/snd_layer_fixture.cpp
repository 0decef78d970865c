/*
 * Prepares the game's sound layer for each test on a fake clock and fake output, then lets the
 * test write steady-level files, render and compare the result with a computed gain. SetUp opens
 * CD audio and resets settings and channels, but the sound device runs only after Start, which
 * tests call themselves. Traced calls collect in one static list, while boxes and log lines are
 * read from counts taken earlier.
 */
#include "tests/support/snd_layer_fixture.h"
#include <cmath>
#include <cstdio>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_trace.h"
#include "game/sound/snd.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_window.h"
#include "game/sound/cda.h"
#include "tests/support/wav_writer.h"

namespace {

// Static because the recorder is a plain function without access to the fixture object; SetUp
// empties it for each test.
std::vector<std::string> s_Calls;
void RecordCall(const char* call) { s_Calls.push_back(call); }

PltLResult LayerTestProc(PltWindow w, uint32_t m, PltWParam wp, PltLParam lp) {
  return PLT_DefWindowProc(w, m, wp, lp);
}

}  // namespace

std::string SndLayer_Level(uint32_t frames, int16_t value) {
  std::string s;
  s.reserve(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    // Low byte first, as wave data wants it: 0x1234 is stored as 34 12.
    s.push_back((char)(value & 0xFF));
    s.push_back((char)((value >> 8) & 0xFF));
  }
  return s;
}

std::string SndLayer_LevelFile(uint32_t frames, int16_t value) {
  return WavTest_PcmFile(1, kLayerRate, 16, SndLayer_Level(frames, value));
}

double SndLayer_Gain(int volume, int attenuation) {
  // The device volume: trunc(2000 log10(v / 255)), -10000 for 0.
  int db = volume <= 0 ? -10000 : (int)std::trunc(2000.0 * std::log10(volume / 255.0));
  // Both parts are hundredths of a decibel and simply add: volume 128 gives -598, a gain of about
  // 0.50, and an attenuation of 600 makes it -1198, about 0.25.
  int level = db - attenuation;
  // At the floor the result is exact silence, not the tiny gain the power would give.
  if (level <= -10000) return 0.0;
  return std::pow(10.0, level / 2000.0);
}

void SoundLayerTest::SetUp() {
  FilTempDirTest::SetUp();
  FakeSetTime(1000);
  // Static, so the class is registered once per process although SetUp runs for every test.
  static const int registered = PLT_RegisterWindowClass("soundlayertest", LayerTestProc);
  ASSERT_NE(registered, 0);
  window_ = PLT_CreateWindow("soundlayertest", "t", 0, 0, 64, 64);
  ASSERT_NE(window_, nullptr);
  // CD music plays on the music library's device (no music files: its
  // plays fail quietly, its states and fades run as in the game).
  ASSERT_EQ(CDA_Open(window_, nullptr), 1);
  FakeSetTime(1000);
  FilTest_Write("ueb/keep", "");
  SND_SetSoundDir("ueb");
  g_Settings.frame_rate = 60;
  g_Settings.sound = 1;
  g_Settings.bgm = 1;
  g_Settings.cd_fade = 1;
  g_Settings.se = 1;
  g_Settings.skip_read = 0;
  g_SkipKeyHeld = 0;
  AVG_ResetBgmChannels();
  g_CurrentBgm = -1;
  AVG_StopAllSE();
  s_Calls.clear();
  // Installed after the resets above, so calls they make do not appear in the test's trace.
  g_CallRecorder = RecordCall;
  boxesBefore_ = FakeBoxes().size();
  logBefore_ = FakeLogLines().size();
}

void SoundLayerTest::TearDown() {
  // Detached first, which keeps the shutdown calls out of the list. The buffer count is checked
  // only after SND_Shutdown.
  g_CallRecorder = nullptr;
  CDA_Close();
  SND_Shutdown();
  EXPECT_EQ(FakeSoundLiveBuffers(), 0);
  FilTempDirTest::TearDown();
}

void SoundLayerTest::Start() {
  ASSERT_EQ(SND_Init(window_), 1);
  ASSERT_EQ(SND_SetPrimaryFormat(2, (int)kLayerRate, 16), 0);
  // Taken again so that Boxes() leaves out those shown while starting; logBefore_ stays, so log
  // lines from the start remain visible.
  boxesBefore_ = FakeBoxes().size();
}

void SoundLayerTest::WriteBgm(int n, double seconds, int16_t value) {
  char name[40];
  snprintf(name, sizeof name, "ueb/bgm_%03d.ueb", n);
  // The frame count is truncated: 0.5 seconds is 11025 frames.
  FilTest_Write(name, SndLayer_LevelFile((uint32_t)(seconds * kLayerRate), value));
}

void SoundLayerTest::WriteSe(int n, uint32_t frames, int16_t value) {
  char name[40];
  snprintf(name, sizeof name, "ueb/se_%03d.wav", n);
  FilTest_Write(name, SndLayer_LevelFile(frames, value));
}

std::vector<int16_t> SoundLayerTest::Render(uint32_t frames) {
  size_t before = FakeSoundCapture().back().bytes.size();
  EXPECT_EQ(FakeSoundRender(frames), frames);
  std::vector<FakeSoundSegment> cap = FakeSoundCapture();
  const std::vector<uint8_t>& b = cap.back().bytes;
  std::vector<int16_t> out;
  // Joins low and high byte into a sample; the i + 1 bound drops an odd last byte.
  for (size_t i = before; i + 1 < b.size(); i += 2) out.push_back((int16_t)(b[i] | (b[i + 1] << 8)));
  return out;
}

std::vector<std::string> SoundLayerTest::Boxes() const {
  std::vector<std::string> out;
  for (size_t i = boxesBefore_; i < FakeBoxes().size(); i++) out.push_back(FakeBoxes()[i].text);
  return out;
}

std::vector<std::string> SoundLayerTest::LogLines() const {
  return std::vector<std::string>(FakeLogLines().begin() + (long)logBefore_, FakeLogLines().end());
}

std::vector<std::string>& SoundLayerTest::Calls() { return s_Calls; }

void SoundLayerTest::CdTicks(int n) {
  for (int i = 0; i < n; ++i) {
    // The clock moves before each tick, so every tick sees one full period passed; a single jump
    // of n periods would run the tick just once.
    FakeAdvanceTime(CDA_TIMER_MS);
    CDA_Tick();
  }
}

// Keeps the traced order; an empty prefix matches every call.
std::vector<std::string> SoundLayerTest::CallsOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& c : s_Calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}
