// The real program on a virtual X server (when Xvfb is installed): its
// window has a 640x480 client area (below the menu bar) and the game's
// caption.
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

TEST(GameOnX, WindowIs640x480WithTheCaption) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xwininfo", X_OK) != 0 ||
      access("/usr/bin/xprop", X_OK) != 0)
    GTEST_SKIP() << "Xvfb, xwininfo or xprop missing";
  char tmpl[] = "/tmp/game-x11-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  ASSERT_EQ(mkdir((dir + "/err").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir + "/run").c_str(), 0700), 0);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t xvfb = fork();
  if (xvfb == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    int devnull = open("/dev/null", 1);
    dup2(devnull, 2);
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
          (char*)nullptr);
    _exit(127);
  }
  close(fds[1]);
  char num[16] = {};
  ssize_t n = read(fds[0], num, sizeof num - 1);
  close(fds[0]);
  ASSERT_GT(n, 0) << "Xvfb did not start";
  std::string display = ":" + std::string(num, num + strcspn(num, "\n"));

  pid_t game = fork();
  if (game == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/run").c_str(), 1);
    setenv("GAME_NO_BOXES", "1", 1);
    setenv("GAME_QUIET", "1", 1);
    unsetenv("GAME_LOCK_DIR");
    // The X11, GL and D-Bus libraries that SDL loads here keep allocations
    // of their own past exit; the leak check of the game's own code runs in
    // the dummy-driver test.
    std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    std::string exe = std::string(TEST_BINARY_DIR) + "/game";
    execl(exe.c_str(), "game", (char*)nullptr);
    _exit(127);
  }

  std::string tree, id;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (id.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    tree = Shell("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null");
    // The SDL window is the client area with the menu bar's 19 rows above.
    size_t at = tree.find("640x499");
    if (at == std::string::npos) continue;
    size_t line = tree.rfind('\n', at);
    line = line == std::string::npos ? 0 : line + 1;
    size_t start = tree.find("0x", line);
    if (start != std::string::npos && start < at) id = tree.substr(start, tree.find(' ', start) - start);
  }
  EXPECT_FALSE(id.empty()) << tree;
  if (!id.empty()) {
    std::string name = Shell("DISPLAY=" + display + " xprop -id " + id + " _NET_WM_NAME 2>&1");
    EXPECT_NE(name.find("\"雪森 -ゆきもり-\""), std::string::npos) << name;
    std::string info = Shell("DISPLAY=" + display + " xwininfo -id " + id + " 2>&1");
    EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 499"), std::string::npos) << info;
  }

  kill(game, SIGTERM);
  int status = 0;
  pid_t got;
  until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((got = waitpid(game, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (got != game) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
    ADD_FAILURE() << "the game did not end on SIGTERM";
  } else {
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  std::string rm = "rm -rf '" + dir + "'";
  EXPECT_EQ(system(rm.c_str()), 0);
}

}  // namespace
