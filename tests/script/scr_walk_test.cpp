// Every event command 64 to 245 in one assembled script: its decoded
// length is the command length, it leaves pc on the next instruction, and
// each command without the continue flag takes exactly one step (the ones
// that wait for the reader, one step once the reader has acted).
#include <gtest/gtest.h>
#include <map>
#include "game/adv/avg_effect.h"
#include "game/adv/avg_scene.h"
#include "game/script/scr.h"
#include "game/script/scr_asm.h"
#include "game/script/scr_cmd.h"
#include "game/script/scr_cmd_table.h"
#include "platform/fake/fake_control.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/msg_pictures.h"
#include "tests/support/scr_fixture.h"
#include "game/adv/avg.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/sav.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"

namespace {

// The message layer is real: its pictures are in the folder, and the
// commands that wait for the reader are finished by reader steps.
class AllCommands : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    for (const auto& [name, bytes] : MsgTest_WindowPictures()) FilTest_Write("grp/" + name, bytes);
    g_Settings.wait = 0;
    g_Settings.msg_wait = 0;
    AVG_ResetMessageLayer();
    SAV_SetTextBlock(9999);  // the text numbers of a game
  }
};

// Waits on the message layer: the reader's click and the first item.
bool WaitsForTheReader(int op) {
  return op == 95 || (op >= 176 && op <= 183) || op == 186 || op == 189 || op == 241;
}

// One adventure step of the message layer with a click outside the
// buttons and digit 1 pressed; the script's next polls see that input.
void ReaderStep() {
  g_AvgInput = AvgInput{};
  g_AvgInput.decide = 1;
  g_AvgInput.digit[1] = 1;
  g_HoverArea = -1;  // the cursor over no area
  // The auto-advance that 94 and 184 switch on would stand in for the click.
  AVG_SetMessageAutoAdvance(-1, 0);
  AVG_UpdateMessageLayer();
  AVG_UpdateFreeText();
  AVG_UpdateChoice();
}

// Commands whose own protocol differs: chains (116, 190), the title (117),
// the block call (118), two steps (152), the per-step burst (237).
bool Special(int op) { return op == 116 || op == 117 || op == 118 || op == 152 || op == 190 || op == 237; }

std::string Argument(int type, int i) {
  switch (type) {
    case SCR_ARG_VALUE: return i % 3 == 0 ? "1" : i % 3 == 1 ? "r3" : "e\"reg3+[2*3]\"";
    case SCR_ARG_TEXT: return "\"あa\\n\"";
    case SCR_ARG_LONGTEXT: return "\"long text\"";
    case SCR_ARG_OUT: return "r" + std::to_string(10 + i);
    default: return "1";
  }
}

std::string WalkSource(std::vector<int>* ops, bool withSpecial = false) {
  std::string src = "block 0\n";
  for (int op = SCR_CMD_FIRST; op <= SCR_CMD_LAST; ++op) {
    if (Special(op) && !withSpecial) continue;
    const ScrCmdDef& d = g_EventCmdDefs[op - SCR_CMD_FIRST];
    src += "C" + std::to_string(op) + ": " + d.name;
    if (op == 130) {
      // A camera drift never ends by itself: the walk slows the camera to a
      // stop, so that 131 and 132 after it have an end to wait for.
      src += " 0, 0, r3\n";
      ops->push_back(op);
      continue;
    }
    for (int i = 0; d.types[i]; ++i) src += (i ? ", " : " ") + Argument(d.types[i] - '0', i);
    src += "\n";
    ops->push_back(op);
  }
  return src + "END: halt\n";
}

TEST_F(AllCommands, TableCoversEveryOpcode) {
  for (int op = SCR_CMD_FIRST; op <= SCR_CMD_LAST; ++op) {
    const ScrCmdDef& d = g_EventCmdDefs[op - SCR_CMD_FIRST];
    ASSERT_NE(g_EventHandlers[op - SCR_CMD_FIRST], nullptr) << op;
    ASSERT_NE(d.name, nullptr) << op;
    EXPECT_LE(d.optional, strlen(d.types)) << op;
    EXPECT_LE(g_EventArgTypes[op - SCR_CMD_FIRST][15], 1) << op;
  }
}

bool ExpectedBox(const std::string& box) {
  // The movie commands open movies this folder does not hold either.
  return box.rfind("ファイルが開けません", 0) == 0 || box == "キャラクターのレイヤは、-2～2の間に収めてください[4]" ||
         box == "ファイルのオープン中にディスク エラーが発生しました。";
}

TEST_F(AllCommands, DecodedLengthOfEveryCommand) {
  std::vector<int> ops;
  std::string src = WalkSource(&ops, true);
  ASSERT_EQ(ops.size(), (size_t)SCR_CMD_COUNT);
  std::map<std::string, int32_t> labels;
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_EQ(SCR_Assemble(src.c_str(), "walk", &bytes, &error, &labels), 1) << error;
  ASSERT_EQ(ScrTest_Load(src), 1);
  g_CurScript = &g_SystemScript;
  for (size_t i = 0; i < ops.size(); ++i) {
    int32_t at = labels["C" + std::to_string(ops[i])];
    int32_t next = i + 1 < ops.size() ? labels["C" + std::to_string(ops[i + 1])] : labels["END"];
    g_SystemScript.pc = at;
    EXPECT_EQ(SCR_DecodeArgs(ops[i]), next - at) << ops[i];
  }
  EXPECT_EQ(g_ScriptFault, 0);
}

TEST_F(AllCommands, LengthAndProgramCounter) {
  FakeSetTime(100000);  // past the time the clock wait asks for
  std::vector<int> ops;
  std::string src = WalkSource(&ops);
  std::map<std::string, int32_t> labels;
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_EQ(SCR_Assemble(src.c_str(), "walk", &bytes, &error, &labels), 1) << error;
  ASSERT_EQ(ScrTest_Load(src), 1);
  for (size_t i = 0; i < ops.size(); ++i) {
    int op = ops[i];
    int32_t at = labels["C" + std::to_string(op)];
    int32_t next = i + 1 < ops.size() ? labels["C" + std::to_string(ops[i + 1])] : labels["END"];
    g_CurScript = &g_SystemScript;
    g_SystemScript.state = SCR_STATE_RUNNING;
    g_SystemScript.pc = at;
    g_SystemScript.regs[3] = 4;
    EXPECT_EQ(SCR_DecodeArgs(op), next - at) << op;
    g_SystemScript.pc = at;
    int cont = SCR_ExecEventCommand(op);
    // A waiting command polls until what it started is over: the scene
    // parts and effects, and the reader for the commands that wait for one.
    for (int k = 0; k < 400 && g_SystemScript.pc == at; ++k) {
      if (WaitsForTheReader(op)) ReaderStep();
      AVG_UpdateScene();
      AVG_UpdateChars();
      AVG_UpdateSound();
      AVG_UpdateTint();
      AVG_UpdateRain();
      AVG_UpdateBgWave();
      g_SystemScript.pc = at;
      SCR_DecodeArgs(op);
      cont = SCR_ExecEventCommand(op);
    }
    EXPECT_EQ(g_CmdLength, next - at) << op;
    EXPECT_EQ(g_SystemScript.pc, next) << op;
    EXPECT_EQ(cont, g_EventArgTypes[op - SCR_CMD_FIRST][15]) << op;
    EXPECT_EQ(g_ScriptFault, 0) << op;
  }
  // The scene commands load pictures this folder does not hold: the only
  // boxes are the picture loader's missing-file ones, and the character
  // layer's range (the walk passes 4).
  if (ScrTest_BoxCount()) {
    EXPECT_TRUE(ExpectedBox(ScrTest_LastBox())) << ScrTest_LastBox();
  }
}

TEST_F(AllCommands, EachWaitingCommandTakesOneStep) {
  FakeSetTime(100000);  // past the time the clock wait asks for
  std::vector<int> ops;
  std::string src = WalkSource(&ops);
  std::map<std::string, int32_t> labels;
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_EQ(SCR_Assemble(src.c_str(), "walk", &bytes, &error, &labels), 1) << error;
  ASSERT_EQ(ScrTest_Load(src), 1);
  // After each step pc stands just after the next command without the
  // continue flag.
  for (size_t i = 0; i < ops.size(); ++i) {
    if (g_EventArgTypes[ops[i] - SCR_CMD_FIRST][15]) continue;
    int32_t next = i + 1 < ops.size() ? labels["C" + std::to_string(ops[i + 1])] : labels["END"];
    // A waiting command holds the script until what it started is over.
    ScrTest_Step();
    for (int k = 0; k < 400 && g_SystemScript.pc != next; ++k) {
      if (WaitsForTheReader(ops[i])) ReaderStep();
      AVG_UpdateScene();
      AVG_UpdateChars();
      AVG_UpdateSound();
      AVG_UpdateTint();
      AVG_UpdateRain();
      AVG_UpdateBgWave();
      ScrTest_Step();
    }
    ASSERT_EQ(g_SystemScript.pc, next) << "after " << ops[i];
    ASSERT_EQ(g_SystemScript.state, SCR_STATE_RUNNING);
  }
  ScrTest_Step();
  EXPECT_EQ(g_SystemScript.pc, labels["END"]);
  // The scene commands load pictures this folder does not hold: the only
  // boxes are the picture loader's missing-file ones, and the character
  // layer's range (the walk passes 4).
  if (ScrTest_BoxCount()) {
    EXPECT_TRUE(ExpectedBox(ScrTest_LastBox())) << ScrTest_LastBox();
  }
}

}  // namespace
