// The headless harness itself: steps on the fake clock, the bound of
// runUntil, and the same scene played twice giving the same run.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include "game/adv/avg.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "tests/adv/save_support.h"
#include "tests/support/adv_harness.h"
#include "tests/support/scr_fixture.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

TEST(AdvHarness, StepsAreOnTimePacedCallsThatPresent) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  h.start();
  EXPECT_EQ(h.mode(), 3);
  int steps = g_FrameCount;
  int frames = (int)h.frameCount();
  // From the slot of the last step (the first step's CD open sleeps 10 ms
  // on the clock, past that slot).
  uint32_t t = g_NextTick + 1 - 16;
  h.step(6);
  EXPECT_EQ(g_FrameCount, steps + 6);
  EXPECT_EQ((int)h.frameCount(), frames + 6) << "every step presents";
  EXPECT_EQ(FakeTime() - t, 6u * 16u) << "slots of 16 ms at 60 steps a second";
  EXPECT_EQ(g_Tick60, g_FrameCount);
  EXPECT_EQ(h.subState(AVG_SUB_GAME), 1);
}

AdvHarness* s_Harness;

TEST(AdvHarness, RunUntilFailsAtTheBoundNamingTheState) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  h.start();
  s_Harness = &h;
  EXPECT_NONFATAL_FAILURE(s_Harness->runUntil([] { return false; }, 3, "never"), "main mode 3");
  EXPECT_NONFATAL_FAILURE(s_Harness->runUntil([] { return false; }, 3, "never"), "memo9999.sdt");
  int n = h.runUntil([] { return g_FrameCount >= 40; }, 100, "forty steps");
  EXPECT_GT(n, 0);
  EXPECT_EQ(g_FrameCount, 40);
}

// A scene with a picture, a box, variables and a load sequence.

std::string PlayScene() {
  AdvHarness h;
  MkBmpPicture p;
  p.bits = 24;
  p.width = 64;
  p.height = 48;
  for (int i = 0; i < 64 * 48; ++i) {
    p.pixels.push_back((uint8_t)(i * 7));
    p.pixels.push_back((uint8_t)(i >> 3));
    p.pixels.push_back((uint8_t)(255 - i));
  }
  std::vector<uint8_t> bmp = MKBMP_Write(p);
  // The picture from the pictures' archive, the script from the scripts' archive.
  h.writePak("grp.pak", {{"b01000.bmp", std::string(bmp.begin(), bmp.end())}});
  const char* source =
      "block 0\n waitframes 0\n PVarSet 3, 9\n CallBlock 40\n rand r4\n PVarSet 4, r4\nL: waitframes 1000\n goto L\n";
  std::vector<uint8_t> script = ScrTest_Assemble(source);
  h.writePak("sdt.pak", {{"memo9999.sdt", std::string(script.begin(), script.end())}});
  // The saved scene: background 100 from the pictures' archive.
  SaveBytes save = SaveTest_ValidRecord(ScrTest_Label(source, "L"));
  save.put32(kRecSnap + kSnBgNumber, 100);
  h.writeFile("save_02.sav", save.str());
  h.start();
  h.step(3);
  AVG_RequestLoad(2);
  h.step(40);  // the tint to black and back takes 15 steps each
  std::ostringstream o;
  for (const std::string& t : h.trace()) o << t << "\n";
  o << "--\n";
  for (const std::string& b : h.boxes()) o << b << "\n";
  o << "--\n";
  std::set<uint64_t> pictures;
  for (const FakeFrame& f : FakeFrames()) {
    uint64_t sum = 1469598103934665603ull;
    for (uint8_t c : f.bgr) sum = (sum ^ c) * 1099511628211ull;
    o << f.width << "x" << f.height << " " << sum << "\n";
    pictures.insert(sum);
  }
  o << "pictures " << pictures.size() << "\n";
  o << "--\n" << h.sysFile().size() << " " << SAV_GetSysVar(3) << " " << SAV_GetSysVar(4) << "\n";
  return o.str();
}

// Plays the scene in a child process (a fresh game); its record.
std::string PlaySceneInChild(const std::string& out) {
  pid_t pid = fork();
  if (pid == 0) {
    std::string record = PlayScene();
    std::ofstream f(out, std::ios::binary);
    f << record;
    f.close();
    _exit(::testing::Test::HasFailure() || !f ? 1 : 0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed";
  std::ifstream f(out, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  std::remove(out.c_str());
  return s.str();
}

TEST(AdvHarness, SameSceneTwiceGivesTheSameRun) {
  std::string base = "/tmp/advtwice-" + std::to_string(getpid());
  std::string first = PlaySceneInChild(base + "-1");
  std::string second = PlaySceneInChild(base + "-2");
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first.find("Script Call Error : ScriptBlock(40) Code None"), std::string::npos);
  EXPECT_NE(first.find("SAV_ReadSave"), std::string::npos);
  EXPECT_NE(first.find("\n643540 9 "), std::string::npos) << "the script ran: variable 3 set";
  EXPECT_EQ(first.find("pictures 1\n"), std::string::npos) << "the loaded picture shows";
  EXPECT_EQ(first, second);
}

}  // namespace

namespace {

TEST(AdvHarness, PlaysAGivenDataFolderAndTakesItsWrites) {
  const std::string demo = std::string(TEST_BINARY_DIR) + "/demo/data";
  struct stat st;
  if (stat((demo + "/sdt/memo9999.sdt").c_str(), &st) != 0) GTEST_SKIP() << "no demo data (build the `demo` target)";
  bool demoHadSys = stat((demo + "/Sys.sav").c_str(), &st) == 0;
  AdvHarness h;
  h.linkData(demo);
  h.start();
  h.step(2);
  EXPECT_EQ(h.mode(), 3);
  EXPECT_EQ(h.subState(AVG_SUB_GAME), 1);
  EXPECT_STREQ(g_ScriptName, "memo9999.sdt");
  // A reader clicking in the middle of the picture and pressing 1 at every
  // step plays the demo through its ending's credits (124 seconds, which a
  // first viewing cannot skip) to its return to the title.
  h.cursor(320, 200);
  AdvHarness* reader = &h;
  int turn = 0;
  FakeRecordFrames(false);  // thousands of frames: counted, not kept
  FakeSoundFollowClock(true);  // the title movie runs while its music plays
  EXPECT_GE(h.runUntil(
                [reader, &turn] {
                  if (g_MainMode == 1) return true;
                  if (++turn % 2 == 0) {  // a press needs the key up in the step before
                    reader->click(0);
                    reader->press(INP_KEY_0 + 1);
                  }
                  return false;
                },
                20000, "the demo returns to the title"),
            1);
  FakeRecordFrames(true);
  FakeSoundFollowClock(false);
  EXPECT_EQ(h.traceOf({"AVG_RequestTitle"}).size(), 1u);
  EXPECT_EQ(g_SystemScript.codeArea, nullptr);
  EXPECT_EQ(h.sysFile().size(), 643540u) << "written into the harness's folder";
  EXPECT_EQ(stat((demo + "/Sys.sav").c_str(), &st) == 0, demoHadSys) << "the given folder is not written";
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

}  // namespace
