// The real program on a virtual X server (when Xvfb is installed): started
// with the full-screen setting it covers the whole screen with its
// borderless window; on a 16-bit screen it shows the high-colour warning
// (on stderr, as boxes are off in unattended runs).
#include <gtest/gtest.h>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::string ReadAll(const std::string& path) {
  std::string s;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
  }
  return s;
}

// Xvfb with one screen of that geometry, and the game in a fresh folder
// whose settings store holds `screen`.
struct GameRun {
  std::string dir, display;
  pid_t xvfb = -1, game = -1;

  bool Start(const char* geometry, int screen) {
    char tmpl[] = "/tmp/game-x11s-XXXXXX";
    dir = mkdtemp(tmpl);
    mkdir((dir + "/err").c_str(), 0700);
    mkdir((dir + "/run").c_str(), 0700);
    mkdir((dir + "/run/yukimori").c_str(), 0700);
    if (FILE* f = fopen((dir + "/run/yukimori/registry.txt").c_str(), "w")) {
      fprintf(f, "[SoftWare\\Fenn\\雪森 -ゆきもり-\\config]\n\"screen\"=dword:%08x\n", screen);
      fclose(f);
    }
    int fds[2];
    if (pipe(fds) != 0) return false;
    xvfb = fork();
    if (xvfb == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      int devnull = open("/dev/null", 1);
      dup2(devnull, 2);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry, "-nolisten", "tcp",
            (char*)nullptr);
      _exit(127);
    }
    close(fds[1]);
    char num[16] = {};
    ssize_t n = read(fds[0], num, sizeof num - 1);
    close(fds[0]);
    if (n <= 0) return false;
    display = ":" + std::string(num, num + strcspn(num, "\n"));
    game = fork();
    if (game == 0) {
      if (chdir(dir.c_str()) != 0) _exit(120);
      int out = open((dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 2);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      unsetenv("SDL_VIDEODRIVER");
      setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (dir + "/run").c_str(), 1);
      setenv("GAME_NO_BOXES", "1", 1);
      unsetenv("GAME_LOCK_DIR");
      // The X11 libraries keep allocations of their own past exit.
      std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
      setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
      std::string exe = std::string(TEST_BINARY_DIR) + "/game";
      execl(exe.c_str(), "game", (char*)nullptr);
      _exit(127);
    }
    return true;
  }

  // The geometry line of the game's window, once it has the size wanted
  // (within 30 s); empty when it never does. seen keeps the last line
  // found (or the whole tree when there was none), for the failure message.
  std::string WaitForWindow(const std::string& size, std::string* seen = nullptr) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string last;
    do {
      std::string tree = Shell("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null");
      size_t at = tree.find("\"雪森 -ゆきもり-\"");
      if (at == std::string::npos) {
        last = tree;
      } else {
        size_t end = tree.find('\n', at);
        last = tree.substr(at, end - at);
        if (last.find(size) != std::string::npos) return last;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    if (seen) *seen = last;
    return "";
  }

  // True once the game's stderr holds text (within 30 s).
  bool WaitForStderr(const std::string& text) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
      if (ReadAll(dir + "/stderr.txt").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }

  // SIGTERM to the game, then the server; the game's wait status, or -1
  // when it had to be killed after 10 s.
  int Stop() {
    int status = -1;
    if (game > 0) {
      kill(game, SIGTERM);
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      pid_t got;
      while ((got = waitpid(game, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (got != game) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        status = -1;
      }
      game = -1;
    }
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
      xvfb = -1;
    }
    return status;
  }

  ~GameRun() {
    Stop();  // a test that ended early leaves nothing running
    std::string rm = "rm -rf '" + dir + "'";
    if (!dir.empty() && system(rm.c_str()) != 0) return;
  }
};

bool HaveX() {
  return access("/usr/bin/Xvfb", X_OK) == 0 && access("/usr/bin/xwininfo", X_OK) == 0;
}

TEST(GameScreenOnX, FullScreenSettingCoversTheWholeScreen) {
  if (!HaveX()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  GameRun r;
  ASSERT_TRUE(r.Start("1280x1024x24", 1));
  std::string seen;
  std::string line = r.WaitForWindow("1280x1024+0+0", &seen);
  EXPECT_FALSE(line.empty()) << seen;
  int status = r.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string log = ReadAll(r.dir + "/err/debug.txt");
  EXPECT_NE(log.find("SetWindowPos -3 : -41"), std::string::npos) << log;
}

TEST(GameScreenOnX, SixteenBitScreenShowsTheHighColourWarning) {
  if (!HaveX()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  GameRun r;
  ASSERT_TRUE(r.Start("1024x768x16", 0));
  // The window ends at the 640x480 picture with the menu bar's rows above.
  std::string seen;
  EXPECT_FALSE(r.WaitForWindow("640x499", &seen).empty()) << seen;
  const std::string warning = "HighColorモード(16BIT)で動作しています。";
  bool warned = r.WaitForStderr(warning);
  int status = r.Stop();
  EXPECT_TRUE(warned) << ReadAll(r.dir + "/stderr.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
