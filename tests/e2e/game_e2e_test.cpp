// The real program on SDL's dummy drivers, in a temporary data folder: it
// logs the processor lines, presents frames, refuses a second copy and
// ends cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <dirent.h>
#include <csignal>
#include <chrono>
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

}  // namespace
