// The companion tool BridgeVol and the store file the library shares with
// it: key names, rewriting Override, refused command lines, a change made
// by the tool reaching the facade, a broken store file, and the companion
// started beside a program that uses the library.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <filesystem>
#include "bgmlink/pref_loader.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_registry.h"
#include "platform/plt_file.h"
#include "platform/plt_process.h"
#include "platform/plt_registry.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/test_child.h"

namespace {

namespace fs = std::filesystem;
using namespace PreferenceLoader;

std::string Tool() { return std::string(TEST_BINARY_DIR) + "/BridgeVol"; }

// A child BridgeVol with its standard output on a pipe.
struct Child : TestChild {
  bool Start(const std::vector<std::string>& args) { return TestChild::Start(Tool(), args); }
};

// Runs the tool to its end and returns its exit code, with standard output in *output when asked
// for. A failed start and a death by signal both give -1, so a test that expects 0 or 2 fails on
// either.
int RunTool(const std::vector<std::string>& args, std::string* output = nullptr) {
  Child c;
  if (!c.Start(args)) return -1;
  // The output is read to its end before waitpid. The other way round, a child that fills the pipe
  // would block on its write while this process waits for it to exit.
  const std::string all = c.ReadAll();
  int status = 0;
  waitpid(c.pid, &status, 0);
  // waitpid has reaped the child, so its number may go to another process and must not be used
  // through c again.
  c.pid = -1;
  if (output) *output = all;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return "<none>";
  std::string s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

// Polls about once a millisecond. The limit counts sleeps, not time, so a slow pred or a loaded
// machine makes the wait longer than ms. The last call after the loop catches a change made during
// the final sleep, and with ms 0 it is the only check.
template <class F>
bool WaitFor(F pred, int ms = 5000) {
  for (int i = 0; i < ms; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return pred();
}

// Guards g_Volumes, so that the facade callback may run on another thread than the test that reads
// the list.
std::mutex g_Lock;
std::vector<float> g_Volumes;
void RecVolume(float v) {
  std::lock_guard<std::mutex> g(g_Lock);
  g_Volumes.push_back(v);
}
void Ignore(int) {}
const Facade kRecorder = {RecVolume, Ignore, Ignore};
// Returns a copy made under the lock, so a test can inspect it while RecVolume goes on appending.
std::vector<float> Volumes() {
  std::lock_guard<std::mutex> g(g_Lock);
  return g_Volumes;
}

// Reads the store file itself, so it sees what the tool or the library really wrote. A missing
// value, a failed read and a type other than DWORD all give 0xDEADBEEF, which no test here
// expects.
uint32_t StoreDword(const char* key, const char* name) {
  uint32_t type = 0, size = 4, v = 0xDEADBEEF;
  if (PLT_RegFileQuery(PLT_RegDefaultStorePath(), key, name, &type, &v, &size) != PLT_REG_OK ||
      type != PLT_REG_DWORD)
    return 0xDEADBEEF;
  return v;
}

// The ASSERT leaves only this helper: after a failed write the calling test is marked failed but
// runs on.
void StoreSetDword(const std::string& key, const char* name, uint32_t v) {
  ASSERT_EQ(PLT_RegFileSet(PLT_RegDefaultStorePath(), key.c_str(), name, PLT_REG_DWORD, &v, 4), PLT_REG_OK);
}

// The store file in a temporary XDG_CONFIG_HOME, shared by this process
// (the fake back end sent to it) and the tool; locks and peer windows in
// the temporary folder too.
class BridgeVolTool : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    // The environment comes first: the store path is derived from it on the next lines, and each
    // tool process started later inherits it and so opens the same file.
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    setenv("GAME_LOCK_DIR", dir_.c_str(), 1);
    store_ = PLT_RegDefaultStorePath();
    FakeRegistryUseFile(store_);
    program_ = dir_ + "/game";
    FakeSetProgramPath(program_);
    // Set before any test calls Initialize, so that volumes go to the recorder from the start.
    SetFacadeForTests(&kRecorder);
  }
  void TearDown() override {
    // The library stops first, while its facade, store file and folder still exist. This also runs
    // after tests that never called Initialize, and a second time after the companion test, so
    // Shutdown has to bear both.
    Shutdown();
    SetFacadeForTests(nullptr);
    FakeRegistryUseFile("");
    FilTempDirTest::TearDown();
  }
  std::string store_, program_;
};

TEST_F(BridgeVolTool, KeyNames) {
  std::string out;
  EXPECT_EQ(RunTool({"key", "abc"}, &out), 0);
  EXPECT_EQ(out, "2AB106AB-D03C-FC60-1989-86B52B5ED6AC\n");
}

// Each option must replace its own bits of the word and keep the rest. From 0x3064, mute adds 0x80
// and gives 0x30E4. Volume 7 then replaces the low 0x64, the two modes together add 0x600, and
// mute and 0x3000 stay: 0x3687. For the application without a word, 100 is 0x64, and mute makes it
// 0xE4.
TEST_F(BridgeVolTool, SetChangesOnlyTheFieldsGiven) {
  StoreSetDword(kGlobalKey, "Override", 0x3064);
  EXPECT_EQ(RunTool({"set", "--global", "--mute", "1"}), 0);
  EXPECT_EQ(StoreDword(kGlobalKey, "Override"), 0x30E4u);
  EXPECT_EQ(RunTool({"set", "--global", "--volume", "7", "--buffer-mode", "2", "--engine-mode", "1"}), 0);
  EXPECT_EQ(StoreDword(kGlobalKey, "Override"), 0x3687u);
  // An absent word counts as 100.
  const std::string app = std::string(kRootKey) + "\\" + KeyNameForPath("/x/y");
  EXPECT_EQ(RunTool({"set", "--app", "/x/y", "--mute", "1"}), 0);
  EXPECT_EQ(StoreDword(app.c_str(), "Override"), 0xE4u);
  std::string out;
  EXPECT_EQ(RunTool({"list"}, &out), 0);
  EXPECT_NE(out.find("Global Override=0x00003687"), std::string::npos) << out;
  EXPECT_NE(out.find(KeyNameForPath("/x/y") + " Override=0x000000E4"), std::string::npos) << out;
}

// Each row must end with exit code 2 and leave the store the same byte for byte. 128 is the first
// volume that no longer fits in the seven bits below the mute bit 0x80. Other rows name no target,
// or both targets at once.
TEST_F(BridgeVolTool, BadCommandLinesWriteNothing) {
  StoreSetDword(kGlobalKey, "Override", 0x3064);
  const std::string before = ReadFile(store_);
  const std::vector<std::vector<std::string>> rows = {
      {"set", "--global", "--volume", "128"}, {"set", "--global", "--loud"},       {"set", "--global", "--mute", "2"},
      {"set", "--global", "--volume", "-1"},  {"set", "--volume", "5"},            {"set", "--global", "--buffer-mode"},
      {"frobnicate"},                         {"set", "--global", "--app", "/a"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(RunTool(r), 2) << r.back();
    EXPECT_EQ(ReadFile(store_), before) << r.back();
  }
}

TEST_F(BridgeVolTool, AChangeByTheToolReachesTheFacade) {
  ASSERT_EQ(Initialize(), 1);
  // The tool runs only once the watcher is waiting, so what the test sees is the watcher's
  // reaction to a change and not a value read at the start.
  ASSERT_TRUE(WaitFor([] { return WatcherWaits() > 0; }));
  EXPECT_EQ(RunTool({"set", "--app", program_, "--volume", "50"}), 0);
  ASSERT_TRUE(WaitFor([] { return !Volumes().empty(); }, 10000));
  // Exactly one entry: neither Initialize nor anything else before the tool's change may have sent
  // a volume. 50 of 100 arrives as 0.5.
  EXPECT_EQ(Volumes(), std::vector<float>{0.5f});
  EXPECT_EQ(RunTool({"set", "--global", "--mute", "1"}), 0);
  ASSERT_TRUE(WaitFor([] { return Volumes().size() == 2; }, 10000));
  // Muting the global word silences this program although its own word still says 50.
  EXPECT_EQ(Volumes().back(), 0.0f);
}

TEST_F(BridgeVolTool, ABrokenStoreIsKeptAsideAndTheStartWritesAFreshOne) {
  FilTest_Write("config/yukimori/registry.txt", "[Software\\WinmmBridge\\Global]\nthis is not a value\n");
  ASSERT_EQ(Initialize(), 1);
  bool aside = false;
  for (const auto& e : fs::directory_iterator(dir_ + "/config/yukimori"))
    if (e.path().filename().string().rfind("registry.txt.bad-", 0) == 0) {
      // The old content has to survive under the new name; a file of the right name with other
      // content does not count.
      aside = ReadFile(e.path().string()).find("this is not a value") != std::string::npos;
    }
  EXPECT_TRUE(aside);
  bool logged = false;
  for (const std::string& l : FakeLogLines()) logged = logged || l.find("cannot be read") != std::string::npos;
  EXPECT_TRUE(logged);
  // These values come from the fresh file: the default global volume 100, and this process's id
  // under the key made from its program path.
  EXPECT_EQ(StoreDword(kGlobalKey, "Override"), 100u);
  const std::string app = std::string(kRootKey) + "\\" + KeyNameForPath(program_);
  EXPECT_EQ(StoreDword(app.c_str(), "ProcessID"), (uint32_t)getpid());
}

TEST_F(BridgeVolTool, AStoreBrokenWhileWatchedSignalsNothing) {
  ASSERT_EQ(Initialize(), 1);
  ASSERT_TRUE(WaitFor([] { return WatcherWaits() > 0; }));
  const std::string broken = "[Software\\WinmmBridge\\Global]\n\"Override\"=what\n";
  // The broken text replaces the store while the library runs. Unlike at a start, the library must
  // neither move it aside nor rewrite it, and the last check compares the whole file.
  ASSERT_TRUE(PLT_WriteHostFileAtomic(store_, broken.data(), broken.size()));
  // That nothing happens can only be shown by giving the watcher time to react; the 300 ms are
  // real time.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(Volumes().empty());
  EXPECT_EQ(ReadFile(store_), broken);  // left where it is
}

// The companion beside a program: it takes the start and end messages and
// ends once no program that uses the library runs.
TEST_F(BridgeVolTool, SpawnedCompanionFollowsTheProgram) {
  Child c;
  ASSERT_TRUE(c.Start({"--spawned"}));
  // Initialize may only run once the companion's window can be found. Before that the library
  // could take it for absent and start one of its own, and the check on FakeSpawns would fail.
  ASSERT_TRUE(WaitFor([] { return PLT_FindPeerWindow(kCompanionClass) == 1; }, 10000));
  // A second copy sees the mutex held and leaves at once.
  EXPECT_EQ(RunTool({"--spawned"}), 0);
  ASSERT_EQ(Initialize(), 1);
  EXPECT_TRUE(FakeSpawns().empty());  // it runs already
  EXPECT_TRUE(c.WaitLine("0x8004 " + std::to_string(getpid())));
  Shutdown();
  EXPECT_TRUE(c.WaitLine("0x8002 0"));
  EXPECT_EQ(c.WaitExit(10000), 0);  // no live program left
}

}  // namespace
