// The real program on SDL's disk audio driver: after the first step's
// output format (44100 Hz, 16 bits, stereo) it writes silence at about
// 176 400 bytes a second.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long FileSize(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

template <class F>
bool Eventually(int ms, F cond) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return cond();
}

TEST(GameSoundDisk, TheOutputWritesSilenceAt44100Hz16BitStereo) {
  char tmpl[] = "/tmp/game-snd-XXXXXX";
  std::string base = mkdtemp(tmpl);
  std::string data = base + "/data", audio = base + "/audio.raw";
  for (const std::string& d : {data, data + "/err", base + "/run", base + "/config"})
    ASSERT_EQ(mkdir(d.c_str(), 0700), 0) << d;
  pid_t game = fork();
  if (game == 0) {
    if (chdir(data.c_str()) != 0) _exit(120);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (base + "/run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("HOME", base.c_str(), 1);
    setenv("GAME_NO_BOXES", "1", 1);
    setenv("GAME_QUIET", "1", 1);
    unsetenv("GAME_LOCK_DIR");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string exe = std::string(TEST_BINARY_DIR) + "/game";
    execl(exe.c_str(), "game", (char*)nullptr);
    _exit(127);
  }
  ASSERT_GT(game, 0);
  // The first step reopens the output at 44100/16/2, which truncates the
  // file. A window of measurement ends when the file has grown by two
  // seconds' bytes; one in which it shrank starts again. The rate is taken
  // from the first whole window after a shrink, or the second window.
  ASSERT_TRUE(Eventually(30000, [&] { return FileSize(audio) > 0; }));
  double rate = 0;
  bool shrunk = false;
  int windows = 0;
  for (int attempt = 0; attempt < 6 && rate == 0; attempt++) {
    long startSize = FileSize(audio), endSize = startSize;
    auto start = std::chrono::steady_clock::now();
    bool shrank = false;
    bool grew = Eventually(30000, [&] {
      endSize = FileSize(audio);
      shrank = endSize < startSize;
      return shrank || endSize - startSize >= 2 * 176400;
    });
    ASSERT_TRUE(grew) << "the file stopped growing at " << endSize;
    if (shrank) {
      shrunk = true;
      continue;
    }
    if (!shrunk && ++windows < 2) continue;
    rate = (endSize - startSize) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  EXPECT_GT(rate, 0.6 * 176400) << rate;
  EXPECT_LT(rate, 1.25 * 176400) << rate;
  kill(game, SIGTERM);
  int status = 0;
  if (!Eventually(10000, [&] { return waitpid(game, &status, WNOHANG) == game; })) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
  }
  std::string rm = "rm -rf '" + base + "'";
  EXPECT_EQ(system(rm.c_str()), 0);
}

}  // namespace
