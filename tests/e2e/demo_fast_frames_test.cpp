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
#include "tests/e2e/frame_hashes.h"
#include "tests/support/adv_harness.h"

namespace {

bool HaveDemoData() { return demo::IsDir(demo::DataDir() + "/sdt") && demo::IsDir(demo::DataDir() + "/fnt"); }

// The child: the story from a new game to the title, the reader clicking
// every other step; 0 when the title was reached.
int RunStory(bool scalar) {
  if (scalar) setenv("GAME_SCALAR", "1", 1);
  else unsetenv("GAME_SCALAR");
  bool reached = false;
  {
    AdvHarness h;
    FakeSetCpuId(0x00000633, 0, 0, 1u << 23);  // family 6 with MMX
    SYS_DetectCpu();                             // the entry's probe, before SYS_Init
    FakeRecordFrames(false);
    FakeSoundFollowClock(true);  // the title movie runs while its music plays
    e2e::HashFrames();
    if (mkdir(h.path("err").c_str(), 0755) != 0) return 4;
    h.linkData(demo::DataDir());
    h.start();
    if (DRW_FastPaths() == scalar) return 5;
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
  return reached ? 0 : 6;
}

// Runs the story in a child; the frame hashes it sent, and its exit code.
std::vector<uint64_t> RunInChild(bool scalar, int* code) {
  return e2e::FrameHashesOfChild([scalar] { return RunStory(scalar); }, code);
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
