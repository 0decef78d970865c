// The demo's story on the script machine with the adventure layer as it
// stands: a new game plays the title movie, chapter 0 and the chapter its
// choice leads to, reaches an ending (its persistent variable and replay
// unlock in "Sys.sav"), rolls its credits and returns to the title; chapter 2 and each replay
// run to the title as well. The parts of the layer not built yet finish at
// once; a reader clicks through the messages and takes the first item of
// every choice.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/demo_story.h"

namespace {

using demo::RunToTheTitle;
using demo::UseStoryData;

bool HaveDemoData() { return demo::HaveStoryData(); }

TEST(DemoStory, ANewGameRunsThroughTheFirstChoiceToEndingAAndTheTitle) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  AdvHarness h;
  UseStoryData(h);
  h.start();
  std::vector<std::string> scripts = RunToTheTitle(h);
  EXPECT_EQ(scripts, (std::vector<std::string>{"memo9999.sdt", "memo0101.sdt"}));
  // Ending A: persistent variable 0 and the unlock of replay cell 0 (flag 4).
  EXPECT_EQ(SAV_GetSysVar(0), 1);
  for (int v : {1, 2, 4}) EXPECT_EQ(SAV_GetSysVar(v), 0) << v;
  EXPECT_NE(SAV_GetSceneFlag(4), 0);
  EXPECT_EQ(SAV_GetSysVar(10), 1) << "ending A's credits (kind 10) ran";
  for (int f : {0, 1, 5}) EXPECT_EQ(SAV_GetSceneFlag(f), 0) << f;
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
  // The chip theatre of chapter 1 finds every chip in its variant.
  for (const std::string& l : h.logLines()) EXPECT_EQ(l.find("ファイルが見つかりません[tb"), std::string::npos) << l;
}

TEST(DemoStory, ChapterTwoRunsToEndingCAndTheTitle) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  AdvHarness h;
  UseStoryData(h);
  demo::StartChapter(h, 102);
  std::vector<std::string> scripts = RunToTheTitle(h);
  EXPECT_EQ(scripts, std::vector<std::string>{"memo0102.sdt"});
  EXPECT_EQ(SAV_GetSysVar(2), 1);
  EXPECT_NE(SAV_GetSceneFlag(0), 0);
  EXPECT_EQ(SAV_GetSysVar(11), 1) << "ending C's credits (kind 11) ran";
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// Each replay in a process of its own (the game keeps its state in globals).
class DemoReplay : public ::testing::TestWithParam<int> {};

TEST_P(DemoReplay, RunsToTheTitle) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  const int scene = GetParam();
  AdvHarness h;
  UseStoryData(h);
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
