// The demo's story drawn with the vector fast paths presents exactly the
// frames the plain loops present: the story runs twice, each time in a
// child process started from this clean one (the game keeps its state in
// globals), on a processor that reports MMX, once with GAME_SCALAR=1; every
// presented picture is hashed, and the two lists must be equal.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/render/drw_fast.h"
#include "game/script/scr.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_present.h"
#include "tests/e2e/demo_manifest.h"
#include "tests/support/adv_harness.h"

namespace {

bool HaveDemoData() { return demo::IsDir(demo::DataDir() + "/sdt") && demo::IsDir(demo::DataDir() + "/fnt"); }

int g_HashOut = -1;
PltBlitFn g_NextBlit = nullptr;

// Hashes the presented picture (FNV-1a over its rows) into the pipe.
int HashingBlit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy) {
  PltBitmapInfo info{};
  if (PLT_GetBitmapInfo(source, &info) && info.bits) {
    uint64_t hash = 1469598103934665603ull;
    const int rowBytes = info.width * info.bitsPerPixel / 8;
    for (int r = 0; r < info.height; ++r)
      for (int i = 0; i < rowBytes; ++i) hash = (hash ^ info.bits[(size_t)r * info.pitch + i]) * 1099511628211ull;
    if (write(g_HashOut, &hash, sizeof hash) != (ssize_t)sizeof hash) _exit(3);
  }
  return g_NextBlit(window, x, y, w, h, source, sx, sy);
}

// The child: the story from a new game to the title, the reader clicking
// every other step; exits 0 when the title was reached.
[[noreturn]] void RunStory(bool scalar, int out) {
  if (scalar) setenv("GAME_SCALAR", "1", 1);
  else unsetenv("GAME_SCALAR");
  g_HashOut = out;
  bool reached = false;
  {
    AdvHarness h;
    FakeSetCpuId(0x00000633, 0, 0, 1u << 23);  // family 6 with MMX
    SYS_DetectCpu();                             // the entry's probe, before SYS_Init
    FakeRecordFrames(false);
    FakeSoundFollowClock(true);  // the title movie runs while its music plays
    g_NextBlit = PLT_SetBlitEntry(HashingBlit);
    if (mkdir(h.path("err").c_str(), 0755) != 0) _exit(4);
    h.linkData(demo::DataDir());
    h.start();
    if (DRW_FastPaths() == scalar) _exit(5);
    int turn = 0;
    h.cursor(320, 200);
    // The ending's credits alone take 124 seconds (7440 steps).
    for (int step = 0; step < 40000 && !reached; ++step) {
      if (g_AvgSubState[AVG_SUB_TITLE] != 0) reached = true;
      else if (++turn % 2 == 0) {
        h.click(0);
        h.press(INP_KEY_0 + 1);
      }
      h.step(1);
    }
  }
  close(out);
  _exit(reached ? 0 : 6);
}

// Runs the story in a child; the frame hashes it sent, and its exit code.
std::vector<uint64_t> RunInChild(bool scalar, int* code) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunStory(scalar, fds[1]);
  }
  close(fds[1]);
  std::vector<uint64_t> hashes;
  uint64_t v;
  size_t have = 0;
  unsigned char* p = reinterpret_cast<unsigned char*>(&v);
  // Bounded: a child that stops sending for 200 s is killed.
  for (;;) {
    pollfd pf{fds[0], POLLIN, 0};
    if (poll(&pf, 1, 200000) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    ssize_t n = read(fds[0], p + have, sizeof v - have);
    if (n <= 0) break;
    have += (size_t)n;
    if (have == sizeof v) {
      hashes.push_back(v);
      have = 0;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return hashes;
}

TEST(DemoFastPaths, TheStoryPresentsThePlainLoopsFrames) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  int plainCode = -1, fastCode = -1;
  const std::vector<uint64_t> plain = RunInChild(true, &plainCode);
  const std::vector<uint64_t> fast = RunInChild(false, &fastCode);
  ASSERT_EQ(plainCode, 0);
  ASSERT_EQ(fastCode, 0);
  ASSERT_GT(plain.size(), 100u);
  ASSERT_EQ(fast.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(fast[i], plain[i]) << "frame " << i << " of " << plain.size();
  RecordProperty("frames", (int)plain.size());
}

}  // namespace
