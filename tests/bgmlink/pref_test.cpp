// The preferences: key names, the rule combining the two Override words,
// the fresh profile, the watcher and its heartbeat, the companion's start
// and messages, the request for the waveOut engine, and the store file
// shared with other programs.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_wasapi.h"
#include "bgmlink/pref_loader.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_instance.h"
#include "platform/plt_process.h"
#include "platform/plt_registry.h"
#include "tests/bgmlink/bgm_cd_fixture.h"
#include "tests/support/fil_tempdir.h"

namespace {

using namespace PreferenceLoader;

// ---- a recorder in place of the audio facade ------------------------------------

struct Call {
  char what;  // 'v' master volume, 'b' buffer mode, 'e' engine override
  float value;
  bool operator==(const Call& o) const { return what == o.what && value == o.value; }
};
std::mutex g_CallsLock;
std::vector<Call> g_Calls;
void RecVolume(float v) {
  std::lock_guard<std::mutex> g(g_CallsLock);
  g_Calls.push_back({'v', v});
}
void RecBuffer(int m) {
  std::lock_guard<std::mutex> g(g_CallsLock);
  g_Calls.push_back({'b', (float)m});
}
void RecEngine(int m) {
  std::lock_guard<std::mutex> g(g_CallsLock);
  g_Calls.push_back({'e', (float)m});
}
const Facade kRecorder = {RecVolume, RecBuffer, RecEngine};
std::vector<Call> Calls() {
  std::lock_guard<std::mutex> g(g_CallsLock);
  return g_Calls;
}
void ClearCalls() {
  std::lock_guard<std::mutex> g(g_CallsLock);
  g_Calls.clear();
}

// Waits (bounded, real time) until pred holds.
template <class F>
bool WaitFor(F pred, int ms = 5000) {
  for (int i = 0; i < ms; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return pred();
}

// ---- the start, on the fake store ----------------------------------------------------------

std::string AppKeyOf(const std::string& path) { return std::string(kRootKey) + "\\" + KeyNameForPath(path); }

std::string ReadText(const std::string& key, const char* name, uint32_t* type) {
  uint32_t size = 0;
  if (PLT_RegQueryValue(key.c_str(), name, type, nullptr, &size) != PLT_REG_OK) return "<none>";
  std::string s(size, '\0');
  PLT_RegQueryValue(key.c_str(), name, type, s.data(), &size);
  return s;
}

uint64_t LastSeen(const std::string& key) {
  uint64_t v = 0;
  return ReadQword(key, "LastSeen", &v) ? v : 0;
}

uint32_t Dword(const std::string& key, const char* name) {
  uint32_t v = 0xDEADBEEF;
  ReadDword(key, name, &v);
  return v;
}

void SetDword(const std::string& key, const char* name, uint32_t v) {
  uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
  ASSERT_EQ(PLT_RegSetValue(key.c_str(), name, PLT_REG_DWORD, b, 4), PLT_REG_OK);
}

// A temporary folder for the locks and peer windows (GAME_LOCK_DIR), a
// program path inside it, and the recorder as the facade.
class Preferences : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    setenv("GAME_LOCK_DIR", dir_.c_str(), 1);
    program_ = dir_ + "/game";
    FakeSetProgramPath(program_);
    FakeSetFileTime(0x01DB000000000001ull);
    ClearCalls();
    SetFacadeForTests(&kRecorder);
  }
  void TearDown() override {
    Shutdown();
    SetFacadeForTests(nullptr);
    if (peer_) PLT_DestroyPeerWindow(peer_);
    FilTempDirTest::TearDown();
  }
  void OpenPeer() {
    peer_ = PLT_CreatePeerWindow(kCompanionClass);
    ASSERT_NE(peer_, nullptr);
  }
  // The next message the companion's window got (0 when none in time).
  PltPeerMessage NextMessage(uint32_t ms = 3000) {
    PltPeerMessage m = {};
    if (!PLT_ReceivePeerMessage(peer_, &m, ms)) m.message = 0;
    return m;
  }
  // Moves the clock and waits until the watcher waits again.
  void Tick(uint32_t ms) {
    const uint64_t waits = WatcherWaits();
    FakeAdvanceTime(ms);
    ASSERT_TRUE(WaitFor([&] { return WatcherWaits() > waits; })) << "the watcher did not wait again";
  }
  std::string program_;
  PltPeerWindow peer_ = nullptr;
};

class PreferencesThreads : public Preferences {};

// ---- key names and the apply rule -----------------------------------------------------------------------

TEST_F(Preferences, KeyNames) {
  struct Row {
    const char* path;
    const char* name;
  } rows[] = {
      {"abc", "2AB106AB-D03C-FC60-1989-86B52B5ED6AC"},
      {"/opt/Yukimori/GAME", "3FB3B776-93C6-727C-8EEB-C8C6B0045047"},
      {"/opt/yukimori/game", "3FB3B776-93C6-727C-8EEB-C8C6B0045047"},
  };
  for (const Row& r : rows) EXPECT_EQ(KeyNameForPath(r.path), r.name) << r.path;
  // Letters beyond ASCII fold too; a byte that is no UTF-8 counts as U+FFFD.
  EXPECT_EQ(KeyNameForPath("/G\xC3\x84ME/\xC3\x89t\xC3\xa9"), KeyNameForPath("/g\xC3\xA4me/\xC3\xa9T\xC3\x89"));
  EXPECT_EQ(KeyNameForPath("/a\xFF"), KeyNameForPath("/a\xEF\xBF\xBD"));
  EXPECT_NE(KeyNameForPath("/a"), KeyNameForPath("/b"));
}

// ---- the apply rule ----------------------------------------------------------------------

TEST_F(Preferences, ApplyTable) {
  struct Row {
    const char* what;
    uint32_t g, a;
    std::vector<Call> calls;
  } rows[] = {
      {"both 100: nothing handed on", 100, 100, {}},
      {"100, 50", 100, 50, {{'v', 0.5f}}},
      {"50, 50", 50, 50, {{'v', 0.25f}}},
      {"7, 7 is p 49", 7, 7, {{'v', 0.0f}}},
      {"10, 5 is p 50", 10, 5, {{'v', 0.01f}}},
      {"88, 113 is p 9944", 88, 113, {{'v', 0.99f}}},
      {"93, 107 is p 9951: full, as the facade is already", 93, 107, {}},
      {"127, 127 stays at full", 127, 127, {}},
      {"program 228 is muted", 100, 228, {{'v', 0.0f}}},
      {"program percent 0", 100, 0, {{'v', 0.0f}}},
      {"global mute", 100 | 0x80, 100, {{'v', 0.0f}}},
      {"buffer mode 2, program 0", 0x200 | 100, 100, {{'b', 2}}},
      {"buffer mode 2, program 1", 0x200 | 100, 0x100 | 100, {{'b', 1}}},
      {"engine mode 3", 100, 0xC00 | 100, {{'e', 3}}},
      {"bits 12-31 are not read", 0xFFFFF000u | 100, 100, {}},
  };
  for (const Row& r : rows) {
    ClearCalls();
    Applied last;
    Apply(&last, r.g, r.a, kRecorder);
    EXPECT_EQ(Calls(), r.calls) << r.what;
  }
  // Mute on, then off: silence, then the level of the percentages.
  ClearCalls();
  Applied last;
  Apply(&last, 100 | 0x80, 50, kRecorder);
  Apply(&last, 100, 50, kRecorder);
  Apply(&last, 100, 50, kRecorder);  // no change, no call
  EXPECT_EQ(Calls(), (std::vector<Call>{{'v', 0.0f}, {'v', 0.5f}}));
  // From a lower level, p 9951 and p 9944 are 1.0 and 0.99.
  ClearCalls();
  Apply(&last, 93, 107, kRecorder);
  Apply(&last, 88, 113, kRecorder);
  EXPECT_EQ(Calls(), (std::vector<Call>{{'v', 1.0f}, {'v', 0.99f}}));
}


TEST_F(Preferences, FreshProfile) {
  ASSERT_EQ(Initialize(), 1);
  EXPECT_EQ(Initialize(), 1);  // running already
  EXPECT_EQ(Dword(kGlobalKey, "Override"), 100u);
  const std::string app = AppKeyOf(program_);
  uint32_t type = 0;
  EXPECT_EQ(ReadText(app, "", &type), program_ + std::string(1, '\0'));
  EXPECT_EQ(type, (uint32_t)PLT_REG_SZ);
  EXPECT_EQ(Dword(app, "ProcessID"), (uint32_t)getpid());
  EXPECT_EQ(Dword(app, "Override"), 100u);
  EXPECT_EQ(LastSeen(app), 0x01DB000000000001ull);
  ASSERT_TRUE(WaitFor([] { return WatcherWaits() > 0; }));
  EXPECT_TRUE(Calls().empty());  // both words 100: nothing handed on
  Shutdown();

  // Another letter case: the same key, its path rewritten; an Override of
  // another type becomes DWORD 100; a LastSeen that is there stays.
  const std::string upper = dir_ + "/GAME";
  ASSERT_EQ(AppKeyOf(upper), app);
  ASSERT_EQ(PLT_RegSetValue(app.c_str(), "Override", PLT_REG_SZ, "50", 3), PLT_REG_OK);
  FakeSetProgramPath(upper);
  FakeSetFileTime(0x01DB000000000099ull);
  const uint64_t seen = LastSeen(app);
  ASSERT_EQ(Initialize(), 1);
  EXPECT_EQ(ReadText(app, "", &type), upper + std::string(1, '\0'));
  EXPECT_EQ(Dword(app, "Override"), 100u);
  EXPECT_EQ(Dword(app, "ProcessID"), (uint32_t)getpid());
  EXPECT_EQ(LastSeen(app), seen);
}

TEST_F(Preferences, FailingWritesStartNothing) {
  FakeRegistryFailWrites(true);
  EXPECT_EQ(Initialize(), 0);
  FakeRegistryFailWrites(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(WatcherWaits(), 0u);  // no watcher
  EXPECT_TRUE(Calls().empty());
  SetFacadeForTests(nullptr);
  EXPECT_EQ(AudioEngine::GetMasterVolume(), 1.0f);
  EXPECT_EQ(AudioEngine::BufferMode(), 0);
  EXPECT_EQ(ForceWaveOutEngineForApp(), 1);  // writes work again
  FakeRegistryFailWrites(true);
  EXPECT_EQ(ForceWaveOutEngineForApp(), 0);
  FakeRegistryFailWrites(false);
}

// ---- the companion -------------------------------------------------------------------------

TEST_F(Preferences, CompanionStartedWhenItsMutexIsFree) {
  FilTest_Write("BridgeVol", "#!/bin/sh\n");
  OpenPeer();
  ASSERT_EQ(Initialize(), 1);
  auto spawns = FakeSpawns();
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].path, dir_ + "/BridgeVol");
  EXPECT_EQ(spawns[0].argv, (std::vector<std::string>{dir_ + "/BridgeVol", "--spawned"}));
  EXPECT_EQ(spawns[0].cwd, dir_);
  EXPECT_EQ(FakeSpawnWaits(), std::vector<uint32_t>{500});
  PltPeerMessage m = NextMessage();
  EXPECT_EQ(m.message, kCompanionMsgHostStarted);
  EXPECT_EQ(m.wParam, (uint64_t)getpid());
  EXPECT_EQ(m.lParam, 0u);
}

TEST_F(Preferences, CompanionRunningAlready) {
  FilTest_Write("BridgeVol", "#!/bin/sh\n");
  PltInstanceLock* held = PLT_AcquireInstanceLock(kCompanionMutex);
  ASSERT_NE(held, nullptr);
  OpenPeer();
  ASSERT_EQ(Initialize(), 1);
  EXPECT_TRUE(FakeSpawns().empty());
  EXPECT_TRUE(FakeSpawnWaits().empty());
  PltPeerMessage m = NextMessage();
  EXPECT_EQ(m.message, kCompanionMsgHostStarted);
  EXPECT_EQ(m.wParam, (uint64_t)getpid());
  PLT_ReleaseInstanceLock(held);
}

TEST_F(Preferences, CompanionAbsent) {
  ASSERT_EQ(Initialize(), 1);
  EXPECT_TRUE(FakeSpawns().empty());
  EXPECT_TRUE(FakeSpawnWaits().empty());
  // No window: nothing to post to, and the start goes on.
  EXPECT_EQ(PLT_FindPeerWindow(kCompanionClass), 0);
}

TEST_F(Preferences, ForceWaveOutEngine) {
  const std::string app = AppKeyOf(program_);
  OpenPeer();
  struct Row {
    const char* what;
    int kind;  // 0 DWORD, 1 absent, 2 SZ
    uint32_t before, after;
  } rows[] = {{"a DWORD", 0, 0x1064, 0x1C64}, {"absent", 1, 0, 0xC64}, {"a text", 2, 0, 0xC64}};
  for (const Row& r : rows) {
    PLT_RegCreateKey(app.c_str());
    PLT_RegDeleteValue(app.c_str(), "Override");
    if (r.kind == 0) SetDword(app, "Override", r.before);
    if (r.kind == 2) PLT_RegSetValue(app.c_str(), "Override", PLT_REG_SZ, "1", 2);
    FakeSetFileTime(0x01DB0000000000AAull + r.kind);
    EXPECT_EQ(ForceWaveOutEngineForApp(), 1) << r.what;
    EXPECT_EQ(Dword(app, "Override"), r.after) << r.what;
    EXPECT_EQ(LastSeen(app), 0x01DB0000000000AAull + r.kind) << r.what;
    EXPECT_EQ(NextMessage().message, kCompanionMsgHostChanged) << r.what;
  }
  FakeRegistryFailWrites(true);
  EXPECT_EQ(ForceWaveOutEngineForApp(), 0);
  FakeRegistryFailWrites(false);
}

// ---- the watcher ------------------------------------------------------------------------------

TEST_F(PreferencesThreads, WritesReachTheFacade) {
  ASSERT_EQ(Initialize(), 1);
  ASSERT_TRUE(WaitFor([] { return WatcherWaits() > 0; }));
  const std::string app = AppKeyOf(program_);
  // The clock never moves here: only the change notifications can read.
  SetDword(kGlobalKey, "Override", 50);
  ASSERT_TRUE(WaitFor([] { return Calls().size() == 1; }));
  EXPECT_EQ(Calls().back(), (Call{'v', 0.5f}));
  FakeSetFileTime(0x01DB0000000000BBull);
  SetDword(app, "Override", 50);
  ASSERT_TRUE(WaitFor([] { return Calls().size() == 2; }));
  EXPECT_EQ(Calls().back(), (Call{'v', 0.25f}));
  EXPECT_EQ(LastSeen(app), 0x01DB0000000000BBull);  // a change of the program's key is a heartbeat
  SetDword(app, "Override", 0xC00 | 0x200 | 50);
  ASSERT_TRUE(WaitFor([] { return Calls().size() == 4; }));
  EXPECT_EQ(Calls()[2], (Call{'b', 2}));
  EXPECT_EQ(Calls()[3], (Call{'e', 3}));
}

TEST_F(PreferencesThreads, Heartbeat) {
  ASSERT_EQ(Initialize(), 1);
  ASSERT_TRUE(WaitFor([] { return WatcherWaits() > 0; }));
  const std::string app = AppKeyOf(program_);
  for (int round = 1; round <= 2; ++round) {
    const int writes = FakeRegistryWriteCount();
    for (int s = 1; s < 10; ++s) Tick(1000);
    EXPECT_EQ(FakeRegistryWriteCount(), writes) << "before 10 s, round " << round;
    FakeSetFileTime(0x01DB000000001000ull + round);
    Tick(1000);
    // The timed write, and once more from the program key's branch it wakes.
    ASSERT_TRUE(WaitFor([&] { return FakeRegistryWriteCount() == writes + 2; })) << "round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(FakeRegistryWriteCount(), writes + 2);
    EXPECT_EQ(LastSeen(app), 0x01DB000000001000ull + round);
  }
  // More than 10 s in one step: one heartbeat.
  const int writes = FakeRegistryWriteCount();
  Tick(25000);
  ASSERT_TRUE(WaitFor([&] { return FakeRegistryWriteCount() == writes + 2; }));
  EXPECT_TRUE(Calls().empty());  // heartbeats change no setting
}

TEST_F(Preferences, ShutdownMarksTheKeyAndTellsTheCompanion) {
  OpenPeer();
  ASSERT_EQ(Initialize(), 1);
  EXPECT_EQ(NextMessage().message, kCompanionMsgHostStarted);
  ASSERT_TRUE(WaitFor([] { return WatcherWaits() > 0; }));
  const std::string app = AppKeyOf(program_);
  FakeSetFileTime(0x01DB0000000000CCull);
  const auto t0 = std::chrono::steady_clock::now();
  Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500));  // the watcher ended
  EXPECT_EQ(Dword(app, "ProcessID"), 0u);
  EXPECT_EQ(LastSeen(app), 0x01DB0000000000CCull);
  PltPeerMessage m = NextMessage();
  EXPECT_EQ(m.message, kCompanionMsgHostChanged);
  EXPECT_EQ(m.wParam, 0u);
  // The watcher is gone: changes reach nothing.
  const uint64_t waits = WatcherWaits();
  SetDword(kGlobalKey, "Override", 50);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(WatcherWaits(), waits);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Shutdown(), 0);  // harmless twice
}

// The audio facade itself, playing a range of a fixture disc, while the
// watcher hands it buffer modes and the engine mode.
class PreferencesPlayThreads : public CdDisc {
 protected:
  void SetUp() override {
    CdDisc::SetUp();
    setenv("GAME_LOCK_DIR", dir_.c_str(), 1);
    FakeSetProgramPath(dir_ + "/game");
    SetFacadeForTests(nullptr);
    CdTest_WriteTrack(1, 2000);
  }
  void TearDown() override {
    Shutdown();
    CdDisc::TearDown();
  }
  // Writes the word and waits until the watcher has dealt with it.
  void Write(const std::string& key, uint32_t word) {
    const uint64_t waits = WatcherWaits();
    SetDword(key, "Override", word);
    ASSERT_TRUE(WaitFor([&] { return WatcherWaits() > waits; }));
  }
};

TEST_F(PreferencesPlayThreads, BufferModesSwitchWhilePlaying) {
  ASSERT_EQ(Initialize(), 1);
  ASSERT_TRUE(WaitFor([] { return WatcherWaits() > 0; }));
  std::atomic<bool> done{false};
  std::thread render([&] {
    while (!done) FakeSoundRender(441);
  });
  for (int i = 0; i < 40; ++i) {
    SetDword(kGlobalKey, "Override", (i & 1 ? 0x200u : 0u) | 100u);
    AudioEngine::PlayRange(1, 0, 1, 0xFFFFFFFFu, 1, nullptr);
    (void)AudioEngine::IsPlaying();
    (void)AudioEngine::CurrentPositionMs();
  }
  Write(kGlobalKey, 0x200 | 100);
  EXPECT_TRUE(WaitFor([] { return AudioEngine::BufferMode() == 2; }));
  done = true;
  render.join();
}

TEST_F(PreferencesPlayThreads, EngineModeThreeKeepsTheOutputEngine) {
  ASSERT_EQ(Initialize(), 1);
  ASSERT_TRUE(WaitFor([] { return WatcherWaits() > 0; }));
  ASSERT_TRUE(AudioEngine::PlayRange(1, 0, 1, 0xFFFFFFFFu, 1, nullptr));
  Pull(4410);
  Write(AppKeyOf(dir_ + "/game"), 0xC00 | 100);
  FakeSoundClearCapture();
  Pull(4410);
  EXPECT_TRUE(AudioEngine::IsPlaying());
  EXPECT_TRUE(BGM_Wasapi().IsPlaying());
  EXPECT_FALSE(Heard().empty());  // still heard through the output engine
  // A volume from the store reaches the playing engine.
  Write(kGlobalKey, 50);
  EXPECT_EQ(AudioEngine::GetMasterVolume(), 0.5f);
  EXPECT_EQ(BGM_Wasapi().MasterGain(), 0x4000u);
}

}  // namespace
