// Saving and loading end to end on the headless harness: a scene
// assembled by the sdtasm tool stops at a labelled choice; a right click
// opens the in-game menu, a save goes into an empty row and the player
// backs out and answers. A second run loads that row through the load
// screen and the load sequence, is back at the same choice, and the same
// answer takes the same branch. The demo's first choice is saved and
// loaded the same way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/mnu.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "tests/e2e/demo_manifest.h"
#include "tests/support/adv_harness.h"

namespace {

const char* kStory =
    "block 0\n"
    "  waitframes 0\n"
    "  Chapter 1\n"
    "  FlagSet 3, 33\n"
    "  WindowOpen\n"
    "  MsgShow 0, \"分かれ道に来た。どちらへ行こう。\", 1\n"
    "  ChoiceAddLabel \"右の道\", \"0201\"\n"
    "  ChoiceAddLabel \"左の道\", \"0202\"\n"
    "  ChoiceRunJump\n";
const char* kRight = "block 0\n  waitframes 0\n  FlagSet 5, 201\nL: waitframes 1000\n  goto L\n";
const char* kLeft = "block 0\n  waitframes 0\n  FlagSet 5, 202\nL: waitframes 1000\n  goto L\n";

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The source assembled by the build's sdtasm into the folder's "sdt/".
void Assemble(AdvHarness& h, const std::string& name, const std::string& source) {
  const std::string src = h.path(name + ".txt");
  h.writeFile(name + ".txt", source);
  mkdir(h.path("sdt").c_str(), 0755);
  const std::string cmd = std::string(TEST_BINARY_DIR) + "/sdtasm '" + src + "' '" + h.path("sdt/" + name) + "'";
  ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
}

void WriteStory(AdvHarness& h) {
  Assemble(h, "memo9999.sdt", kStory);
  Assemble(h, "memo0201.sdt", kRight);
  Assemble(h, "memo0202.sdt", kLeft);
}

void Click(AdvHarness& h, int group, int index) {
  const HitArea& a = g_HitAreas[group][index];
  h.cursor(a.x + a.width / 2, a.y + a.height / 2);
  h.step(1);
  h.click(0);
  h.step(1);
}

bool AtTheChoice() { return AVG_IsChoiceOpen() && AVG_IsChoiceIdle() && g_AvgSubState[AVG_SUB_GAME] == 1; }

void RightClick(AdvHarness& h) {
  h.cursor(600, 460);
  h.step(1);
  h.click(1);
  h.step(1);
}

// Answers the choice with its second item and waits for the branch.
void AnswerLeft(AdvHarness& h) {
  h.runUntil(AtTheChoice, 200, "the choice");
  Click(h, 0, 16 + 1);
  h.runUntil([] { return g_EventFlags[5] != 0; }, 200, "the branch");
}

// The first run: save in row 0 at the choice, back, back, answer.
void SaveRun(AdvHarness& h) {
  h.runUntil(AtTheChoice, 600, "the labelled choice");
  RightClick(h);
  h.runUntil([] { return g_GameMenu.state == 3; }, 60, "the menu");
  Click(h, 1, 0);  // セーブ
  h.runUntil([] { return g_SaveLoad.state == 6; }, 60, "the save list");
  EXPECT_FALSE(g_SaveLoad.slotOk[0]);
  Click(h, 2, 0);  // the empty row: saved at once
  EXPECT_EQ(ReadFile(h.path("save_00.sav")).size(), 5456u);
  EXPECT_TRUE(g_SaveLoad.slotOk[0]);
  Click(h, 2, 10);  // 戻る
  h.runUntil([] { return !g_SaveLoad.open && g_GameMenu.state == 3; }, 60, "the menu again");
  Click(h, 1, 4);  // 戻る
  h.runUntil([] { return !g_GameMenu.open; }, 60, "the menu closes");
  AnswerLeft(h);
}

// The second run: load row 0 from the menu and answer alike.
void LoadRun(AdvHarness& h) {
  h.runUntil(AtTheChoice, 600, "the labelled choice");
  g_EventFlags[3] = 0;  // the loaded flags must come back
  RightClick(h);
  h.runUntil([] { return g_GameMenu.state == 3; }, 60, "the menu");
  Click(h, 1, 1);  // ロード
  h.runUntil([] { return g_SaveLoad.state == 6; }, 60, "the load list");
  ASSERT_TRUE(INP_IsAreaEnabled(2, 0));
  Click(h, 2, 0);
  h.runUntil([] { return g_SaveLoad.state == 5; }, 60, "the question");
  h.clearTrace();
  Click(h, 3, 0);  // はい
  EXPECT_EQ(g_TitleLoaded, 1);
  h.runUntil([] { return g_AvgSubState[AVG_SUB_LOAD] != 0; }, 5, "the load sequence");
  h.runUntil([] { return g_AvgSubState[AVG_SUB_LOAD] == 0; }, 300, "the load ends");
  EXPECT_EQ(h.traceOf({"SAV_ReadSave"}), std::vector<std::string>{"SAV_ReadSave"});
  EXPECT_EQ(g_EventFlags[3], 33);
  EXPECT_EQ(g_Chapter, 1);
  EXPECT_FALSE(g_GameMenu.open);
  AnswerLeft(h);
}

TEST(SaveLoadE2e, SaveAtALabelledChoiceThenLoadItInASecondRun) {
  const std::string shared = std::string("/tmp/saveload-e2e-") + std::to_string(getpid()) + ".sav";
  pid_t pid = fork();
  if (pid == 0) {
    {
      AdvHarness h;
      WriteStory(h);
      h.start();
      SaveRun(h);
      EXPECT_EQ(g_EventFlags[5], 202);
      EXPECT_EQ(std::string(g_ScriptName), "memo0202.sdt");
      EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
      std::ofstream(shared, std::ios::binary) << ReadFile(h.path("save_00.sav"));
    }
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving run failed";
  const std::string save = ReadFile(shared);
  std::remove(shared.c_str());
  ASSERT_EQ(save.size(), 5456u);
  AdvHarness h;
  WriteStory(h);
  h.writeFile("save_00.sav", save);
  h.start();
  LoadRun(h);
  EXPECT_EQ(g_EventFlags[5], 202) << "the same answer takes the same branch";
  EXPECT_EQ(std::string(g_ScriptName), "memo0202.sdt");
  EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
}

// ---- the demo's first choice ----------------------------------------------------------

bool HaveDemoData() { return demo::IsDir(demo::DataDir() + "/sdt") && demo::IsDir(demo::DataDir() + "/fnt"); }

// Clicks through the demo's messages until its first choice is up.
// The title movie plays to the end of its music: the sound follows the
// fake clock, and its frames are counted, not kept.
void RunToTheDemoChoice(AdvHarness& h) {
  int turn = 0;
  h.cursor(320, 460);
  FakeRecordFrames(false);
  FakeSoundFollowClock(true);
  h.runUntil(
      [&] {
        if (AtTheChoice()) return true;
        if (++turn % 2 == 0) h.click(0);
        return false;
      },
      20000, "the demo's first choice");
  FakeSoundFollowClock(false);
  FakeRecordFrames(true);
}

TEST(SaveLoadE2e, TheDemosFirstChoiceSavedAndLoaded) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  AdvHarness h;
  ASSERT_EQ(mkdir(h.path("err").c_str(), 0755), 0);
  h.linkData(demo::DataDir());
  h.start();
  RunToTheDemoChoice(h);
  ASSERT_EQ(std::string(g_ScriptName), "memo9999.sdt");
  const int items = g_Choice.count;
  RightClick(h);
  h.runUntil([] { return g_GameMenu.state == 3; }, 60, "the menu");
  Click(h, 1, 0);
  h.runUntil([] { return g_SaveLoad.state == 6; }, 60, "the save list");
  Click(h, 2, 2);
  EXPECT_EQ(ReadFile(h.path("save_02.sav")).size(), 5456u);
  Click(h, 2, 10);
  h.runUntil([] { return !g_SaveLoad.open && g_GameMenu.state == 3; }, 60, "the menu again");
  Click(h, 1, 1);
  h.runUntil([] { return g_SaveLoad.state == 6; }, 60, "the load list");
  Click(h, 2, 2);
  h.runUntil([] { return g_SaveLoad.state == 5; }, 60, "the question");
  Click(h, 3, 0);
  h.runUntil([] { return g_AvgSubState[AVG_SUB_LOAD] != 0; }, 5, "the load sequence");
  h.runUntil([] { return g_AvgSubState[AVG_SUB_LOAD] == 0; }, 300, "the load ends");
  h.runUntil(AtTheChoice, 300, "the same choice");
  EXPECT_EQ(g_Choice.count, items);
  Click(h, 0, 16 + 1);
  h.runUntil([] { return std::string(g_ScriptName) == "memo0102.sdt"; }, 300, "the second chapter");
  EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
}

}  // namespace
