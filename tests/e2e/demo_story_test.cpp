// The demo's story on the script machine with the adventure layer as it
// stands: a new game plays the title movie, chapter 0 and the chapter its
// choice leads to, reaches an ending (its persistent variable and replay
// unlock in "Sys.sav") and returns to the title; chapter 2 and each replay
// run to the title as well. The parts of the layer not built yet finish at
// once; a reader clicks through the messages and takes the first item of
// every choice.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/script/scr.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "tests/e2e/demo_manifest.h"
#include "tests/support/adv_harness.h"

namespace {

bool HaveDemoData() { return demo::IsDir(demo::DataDir() + "/sdt") && demo::IsDir(demo::DataDir() + "/fnt"); }

// The demo's data under a fresh folder of the harness, with a log folder
// of its own (so that the build's data folder is never written).
void UseDemoData(AdvHarness& h) {
  ASSERT_EQ(mkdir(h.path("err").c_str(), 0755), 0);
  h.linkData(demo::DataDir());
}

// Steps until the title is requested, noting every script that ran; every
// other step the reader clicks in the middle of the picture and presses 1.
std::vector<std::string> RunToTheTitle(AdvHarness& h) {
  std::vector<std::string> scripts;
  int turn = 0;
  h.cursor(320, 200);
  h.runUntil(
      [&] {
        if (scripts.empty() || scripts.back() != g_ScriptName) scripts.push_back(g_ScriptName);
        if (g_AvgSubState[AVG_SUB_TITLE] != 0) return true;
        if (++turn % 2 == 0) {  // a press needs the key up in the step before
          h.click(0);
          h.press(INP_KEY_0 + 1);
        }
        return false;
      },
      20000, "the title requested");
  return scripts;
}

TEST(DemoStory, ANewGameRunsThroughTheFirstChoiceToEndingAAndTheTitle) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  AdvHarness h;
  UseDemoData(h);
  h.start();
  std::vector<std::string> scripts = RunToTheTitle(h);
  EXPECT_EQ(scripts, (std::vector<std::string>{"memo9999.sdt", "memo0101.sdt"}));
  // Ending A: persistent variable 0 and the unlock of replay cell 0 (flag 4).
  EXPECT_EQ(SAV_GetSysVar(0), 1);
  for (int v : {1, 2, 4}) EXPECT_EQ(SAV_GetSysVar(v), 0) << v;
  EXPECT_NE(SAV_GetSceneFlag(4), 0);
  for (int f : {0, 1, 5}) EXPECT_EQ(SAV_GetSceneFlag(f), 0) << f;
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
  // The chip theatre of chapter 1 finds every chip in its variant.
  for (const std::string& l : h.logLines()) EXPECT_EQ(l.find("ファイルが見つかりません[tb"), std::string::npos) << l;
}

TEST(DemoStory, ChapterTwoRunsToEndingCAndTheTitle) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  AdvHarness h;
  UseDemoData(h);
  h.start(false);
  SCR_SetSystemScriptOn(1);
  ASSERT_EQ(SCR_LoadScript("memo0102.sdt", &g_SystemScript), 1);
  SCR_StartBlock(&g_SystemScript, 0);
  SAV_SetTextBlock(102);  // as the chain to "memo0102.sdt" sets it
  g_MainMode = 3;
  std::vector<std::string> scripts = RunToTheTitle(h);
  EXPECT_EQ(scripts, std::vector<std::string>{"memo0102.sdt"});
  EXPECT_EQ(SAV_GetSysVar(2), 1);
  EXPECT_NE(SAV_GetSceneFlag(0), 0);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// Each replay in a process of its own (the game keeps its state in globals).
class DemoReplay : public ::testing::TestWithParam<int> {};

TEST_P(DemoReplay, RunsToTheTitle) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  const int scene = GetParam();
  AdvHarness h;
  UseDemoData(h);
  h.start(false);
  SCR_SetSystemScriptOn(1);
  SCR_StartReplayScript(scene);
  g_MainMode = 3;
  char name[32];
  snprintf(name, sizeof name, "memo90%02d.sdt", scene);
  EXPECT_EQ(RunToTheTitle(h), std::vector<std::string>{name});
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EndingsAToD, DemoReplay, ::testing::Values(0, 1, 2, 3));

}  // namespace
