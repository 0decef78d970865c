// The real program on SDL's dummy drivers, in a temporary data folder: it
// logs the processor lines, presents frames, refuses a second copy and
// ends cleanly on SIGTERM; its music library tells the companion volume
// tool beside it that it started and ended, or starts the companion.
#include <gtest/gtest.h>
#include <dirent.h>
#include <climits>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "bgmlink/pref_loader.h"
#include "platform/plt_instance.h"
#include "platform/plt_process.h"
#include "platform/plt_registry.h"
#include "tests/support/test_child.h"

namespace {

struct Folder {
  std::string path;
  Folder() {
    char tmpl[] = "/tmp/game-e2e-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~Folder() {
    std::string rm = "rm -rf '" + path + "'";
    if (system(rm.c_str()) != 0) return;
  }
};

std::string ReadFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> Frames(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.rfind("SDL_window", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".bmp") out.push_back(n);
    }
    closedir(d);
  }
  return out;
}

// Starts the game in dataDir with the XDG folders under base.
pid_t StartGame(const std::string& dataDir, const std::string& base) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(dataDir.c_str()) != 0) _exit(120);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
  setenv("XDG_RUNTIME_DIR", (base + "/run").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  setenv("HOME", base.c_str(), 1);
  setenv("GAME_NO_BOXES", "1", 1);
  setenv("GAME_QUIET", "1", 1);
  unsetenv("GAME_LOCK_DIR");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Nothing of the test's own descriptors (a lock held by whoever runs
  // the suite, say) reaches the game.
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  std::string exe = std::string(TEST_BINARY_DIR) + "/game";
  execl(exe.c_str(), "game", (char*)nullptr);
  _exit(127);
}

// Ends the game when the test returns early (a failed assertion), so that
// no copy is left running after the test.
struct Reaper {
  pid_t pid;
  ~Reaper() {
    if (pid <= 0) return;
    int status;
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
};

// The frame file once the dummy driver has written it whole (its size
// field reached), "" when it never is within ms.
std::string WholeFrame(const std::string& path, int ms) {
  std::string bmp;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    bmp = ReadFile(path);
    if (bmp.size() >= 26) {
      uint32_t size;
      memcpy(&size, &bmp[2], 4);
      if (bmp.size() >= size) return bmp;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < until);
  return bmp;
}

// Waits up to ms for the process; its exit status, or -1 on timeout.
int WaitFor(pid_t pid, int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < until);
  return -1;
}

template <class F>
bool Eventually(int ms, F cond) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < until);
  return cond();
}

TEST(Game, RunsPresentsRefusesASecondCopyAndEndsOnSigterm) {
  Folder base;
  std::string data = base.path + "/data", other = base.path + "/other";
  for (const std::string& d : {data, data + "/err", other, other + "/err", base.path + "/run", base.path + "/config"})
    ASSERT_EQ(mkdir(d.c_str(), 0700), 0) << d;
  pid_t game = StartGame(data, base.path);
  ASSERT_GT(game, 0);
  Reaper reapGame{game};

  std::string log;
  EXPECT_TRUE(Eventually(20000, [&] {
    log = ReadFile(data + "/err/debug.txt");
    return log.find("MMX") != std::string::npos && !Frames(data).empty();
  })) << log;
  std::regex cpuLines(
      "^CPU ID - EAX: [0-9a-f]{8}\nCPU ID - EBX: [0-9a-f]{8}\nCPU ID - ECX: [0-9a-f]{8}\nCPU ID - EDX: [0-9a-f]{8}\n"
      "CPU判定：[^\n]+\nMMX判定：(有|無)\n");
  EXPECT_TRUE(std::regex_search(log, cpuLines)) << log;

  // The presented picture reached the screen at 640x480 below the menu
  // bar's 19 rows (an unchanged picture is drawn once, so one frame is
  // saved).
  std::vector<std::string> frames = Frames(data);
  ASSERT_FALSE(frames.empty());
  std::string bmp = WholeFrame(data + "/" + frames[0], 20000);
  ASSERT_GE(bmp.size(), 26u);
  int32_t w, h;
  memcpy(&w, &bmp[18], 4);
  memcpy(&h, &bmp[22], 4);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(std::abs(h), 480 + 19);

  // A second copy ends at once with exit code 0 and shows nothing.
  pid_t second = StartGame(other, base.path);
  Reaper reapSecond{second};
  EXPECT_EQ(WaitFor(second, 30000), 0);
  EXPECT_TRUE(Frames(other).empty());
  EXPECT_EQ(ReadFile(other + "/err/debug.txt"), "");

  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(game, SIGTERM), 0);
  // The leak check at exit can take a while on a busy machine.
  int code = WaitFor(game, 60000);
  EXPECT_EQ(code, 0);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(took, 5000);
  log = ReadFile(data + "/err/debug.txt");
  EXPECT_NE(log.find("end\nmain_term\n"), std::string::npos) << log;
}

// ---- the music library's companion beside the game ------------------------

// The store, the companion's lock and its peer window live by these; the
// test takes the game's folders for itself (and its children) and gives
// its own back at the end.
struct GameEnvironment {
  std::vector<std::pair<std::string, std::string>> saved;
  explicit GameEnvironment(const std::string& base) {
    Set("XDG_RUNTIME_DIR", base + "/run");
    Set("XDG_CONFIG_HOME", base + "/config");
    Set("GAME_LOCK_DIR", "");
  }
  void Set(const char* name, const std::string& value) {
    const char* old = getenv(name);
    saved.emplace_back(name, old ? std::string("=") + old : "");
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  }
  ~GameEnvironment() {
    for (const auto& [name, old] : saved) {
      if (old.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), old.c_str() + 1, 1);
    }
  }
};

std::string Companion() { return std::string(TEST_BINARY_DIR) + "/BridgeVol"; }

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

// A program's key in the store, as the companion names it.
std::string ProgramKey(const std::string& programPath) {
  TestChild tool;
  if (!tool.Start(Companion(), {"key", programPath})) return "";
  std::string name = tool.ReadAll();
  tool.WaitExit(10000);
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return std::string(PreferenceLoader::kRootKey) + "\\" + name;
}

uint32_t StoreDword(const std::string& key, const char* name) {
  uint32_t type = 0, size = 4, v = 0xDEADBEEF;
  if (PLT_RegFileQuery(PLT_RegDefaultStorePath(), key.c_str(), name, &type, &v, &size) != PLT_REG_OK ||
      type != PLT_REG_DWORD)
    return 0xDEADBEEF;
  return v;
}

bool StoreSetDword(const std::string& key, const char* name, uint32_t v) {
  return PLT_RegFileSet(PLT_RegDefaultStorePath(), key.c_str(), name, PLT_REG_DWORD, &v, 4) == PLT_REG_OK;
}

// The companions running for this test: live processes of the companion's
// program with this test's runtime folder.
std::vector<pid_t> CompanionsRunning(const std::string& runDir) {
  std::vector<pid_t> found;
  const std::string exe = RealPath(Companion()), mark = "XDG_RUNTIME_DIR=" + runDir;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      const pid_t pid = (pid_t)atoi(e->d_name);
      if (pid <= 0) continue;
      const std::string proc = "/proc/" + std::string(e->d_name);
      char link[PATH_MAX];
      const ssize_t n = readlink((proc + "/exe").c_str(), link, sizeof link - 1);
      if (n <= 0 || std::string(link, (size_t)n) != exe) continue;  // not it, or ended (a zombie)
      const std::string env = ReadFile(proc + "/environ");
      const std::string nul(1, '\0');
      if ((nul + env + nul).find(nul + mark + nul) != std::string::npos)
        found.push_back(pid);
    }
    closedir(d);
  }
  return found;
}

// A data folder for the game and the folders it shares with the test.
class GameCompanion : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& d : {data, data + "/err", run, base.path + "/config"})
      ASSERT_EQ(mkdir(d.c_str(), 0700), 0) << d;
  }
  Folder base;
  const std::string data = base.path + "/data", run = base.path + "/run";
  GameEnvironment env{base.path};
};

TEST_F(GameCompanion, ARunningCompanionHearsTheGameStartAndEnd) {
  // A key of this test's process keeps the companion running after the game.
  const std::string ownKey = ProgramKey("/e2e/the-test");
  ASSERT_NE(ownKey, "");
  ASSERT_TRUE(StoreSetDword(ownKey, "ProcessID", (uint32_t)getpid()));
  TestChild companion;
  ASSERT_TRUE(companion.Start(Companion(), {"--spawned"}));
  ASSERT_TRUE(Eventually(10000, [] { return PLT_FindPeerWindow(PreferenceLoader::kCompanionClass) == 1; }))
      << "the companion's peer window";

  pid_t game = StartGame(data, base.path);
  ASSERT_GT(game, 0);
  Reaper reapGame{game};
  EXPECT_TRUE(companion.WaitLine("0x8004 " + std::to_string(game), 30000)) << companion.text;
  const std::string gameKey = ProgramKey(RealPath(std::string(TEST_BINARY_DIR) + "/game"));
  EXPECT_EQ(StoreDword(gameKey, "ProcessID"), (uint32_t)game) << "the game filled the store";
  EXPECT_EQ(StoreDword(gameKey, "Override"), 100u);
  EXPECT_EQ(CompanionsRunning(run), std::vector<pid_t>{companion.pid}) << "the game started no other";

  ASSERT_EQ(kill(game, SIGTERM), 0);
  EXPECT_EQ(WaitFor(game, 60000), 0);
  EXPECT_EQ(StoreDword(gameKey, "ProcessID"), 0u);
  EXPECT_TRUE(companion.WaitLine("0x8002 0")) << companion.text;
  EXPECT_LT(companion.text.find("0x8004 " + std::to_string(game) + "\n"), companion.text.find("0x8002 0\n"))
      << companion.text;
  // Once no program that uses the library runs, it ends by itself.
  ASSERT_TRUE(StoreSetDword(ownKey, "ProcessID", 0));
  EXPECT_EQ(companion.WaitExit(10000), 0);
}

TEST_F(GameCompanion, WithoutOneTheGameStartsTheCompanionBesideIt) {
  ASSERT_TRUE(CompanionsRunning(run).empty());

  pid_t game = StartGame(data, base.path);
  ASSERT_GT(game, 0);
  Reaper reapGame{game};
  ASSERT_TRUE(Eventually(30000, [] { return PLT_FindPeerWindow(PreferenceLoader::kCompanionClass) == 1; }))
      << "the companion the game started";
  PltInstanceLock* lock = PLT_AcquireInstanceLock(PreferenceLoader::kCompanionMutex);
  EXPECT_EQ(lock, nullptr) << "the companion holds its mutex";
  PLT_ReleaseInstanceLock(lock);
  const std::vector<pid_t> companions = CompanionsRunning(run);
  EXPECT_EQ(companions.size(), 1u);

  ASSERT_EQ(kill(game, SIGTERM), 0);
  EXPECT_EQ(WaitFor(game, 60000), 0);
  EXPECT_TRUE(Eventually(10000, [&] { return CompanionsRunning(run).empty(); })) << "it ends by itself";
  EXPECT_EQ(PLT_FindPeerWindow(PreferenceLoader::kCompanionClass), 0);
}

}  // namespace
