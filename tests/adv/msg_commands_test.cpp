// The message and choice commands, one assembled script a row: the effect
// and whether the next instruction runs in the same step; and the message
// layer's part of the scene snapshot.
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include "game/adv/avg_msg.h"
#include "game/adv/sav.h"
#include "game/adv/sav_snapshot.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/inp.h"
#include "platform/plt_text.h"
#include "tests/adv/msg_support.h"

namespace {

TEST(MsgCommands, NoWaitShowRunsTheNextInstructionInTheSameStep) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n MsgShowNoWait \"now\", 1\n set r1, 1\n");
  ASSERT_GE(h.runUntil([] { return g_Msg.active != 0; }, 10, "181"), 0);
  // The wait ends in the step that made the message active, so r1 being set already proves that
  // both instructions ran in that step.
  EXPECT_EQ(g_SystemScript.regs[1], 1);
  EXPECT_EQ(MsgTest_Text(4), "now");
}

TEST(MsgCommands, PercentSignsReachTheTextAsWritten) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n MsgShowNoWait \"100%% and %d %s\", 1\n");
  ASSERT_GE(h.runUntil([] { return g_Msg.active != 0; }, 10, "181"), 0);
  // A doubled percent sign becomes one, while %d and %s stay as text: no arguments are fetched for
  // them. The backlog must hold the same string as the window.
  EXPECT_EQ(MsgTest_Text(4), "100% and %d %s");
  EXPECT_STREQ(g_Backlog.text[0], "100% and %d %s");
}

TEST(MsgCommands, ChoiceRunGivesMinusOneAtEveryPollThenTheIndex) {
  AdvHarness h;
  MsgSettings s;
  // With the animation off, the pick, the close and the next poll take one step each, which lets
  // the steps below be counted exactly.
  s.winEff = 0;
  MsgTest_Start(h, " set r5, 7\n ChoiceAdd \"a\"\n ChoiceAdd \"b\"\n ChoiceRun r5\n set r6, 1\n", s);
  ASSERT_GE(h.runUntil([] { return g_Choice.active != 0; }, 10, "189"), 0);
  for (int k = 0; k < 5; ++k) {
    // r5 held 7 before the command, so -1 shows that ChoiceRun writes the register at its polls
    // and not just at the end.
    EXPECT_EQ(g_SystemScript.regs[5], -1) << k;
    h.step(1);
  }
  h.press(INP_KEY_0 + 2);
  h.step(1);  // picked
  h.step(1);  // closed
  EXPECT_EQ(g_SystemScript.regs[5], -1);
  h.step(1);  // its first poll after the close
  EXPECT_EQ(g_SystemScript.regs[5], 1);
  // The poll that delivers the index still ends the script's step; the instruction behind
  // ChoiceRun runs one step later.
  EXPECT_EQ(g_SystemScript.regs[6], 0);
  h.step(1);
  EXPECT_EQ(g_SystemScript.regs[6], 1);
}

TEST(MsgCommands, ChoiceRunJumpChainsAndTheNextInstructionNeverRuns) {
  AdvHarness h;
  // The target script marks its arrival in r2 and then loops, so it is still running when the
  // registers are read.
  h.writeScript("memo0105.sdt", "block 0\n set r2, 105\nL: waitframes 1000\n goto L\n");
  MsgSettings s;
  s.winEff = 0;
  // The label supplies the four digits of the next script's name: "0105" leads to memo0105.sdt.
  MsgTest_Start(h, " ChoiceAddLabel \"stay\", \"0104\"\n ChoiceAddLabel \"go\", \"0105\"\n ChoiceRunJump\n set r1, 1\n", s);
  ASSERT_GE(h.runUntil([] { return g_Choice.active != 0; }, 10, "190"), 0);
  h.step(2);
  h.press(INP_KEY_0 + 2);
  ASSERT_GE(h.runUntil([] { return std::string(g_ScriptName) == "memo0105.sdt"; }, 10, "the chain"), 0);
  EXPECT_EQ(g_StartedFlags[189], 0);
  h.step(3);
  EXPECT_EQ(g_SystemScript.regs[2], 105);
  // r1 would be 1 if the script had gone on behind ChoiceRunJump instead of changing to the new
  // one.
  EXPECT_EQ(g_SystemScript.regs[1], 0);
}

TEST(MsgCommands, TheirEffectAndContinueFlag) {
  struct Row {
    const char* what;
    std::string command;
    // 1 if the script goes on in the same step after the command, 0 if the command ends that step.
    int continues;
    std::function<void()> check;
  };
  // The numbers in the names are those of the commands. A row of several commands expects 1 just
  // when each of them lets the script go on. WindowOpen with argument 1 has the window open within
  // the step and still ends it.
  const Row rows[] = {
      {"175", " TextNumber 7\n", 1, [] { EXPECT_EQ(g_PendingText, 7); }},
      {"184 with its once flag 0", " MsgAutoAdvance 30\n", 0,
       [] {
         EXPECT_EQ(g_Msg.autoFrames, 30);
         EXPECT_EQ(g_Msg.autoOnce, 0);
       }},
      {"94 continues", " MsgAutoAdvanceLegacy 40\n", 1,
       [] {
         EXPECT_EQ(g_Msg.autoFrames, 40);
         EXPECT_EQ(g_Msg.autoOnce, 0);
       }},
      {"185", " MsgShowNoWait \"x\", 1\n MsgClear\n", 1,
       [] {
         EXPECT_EQ(g_Msg.active, 0);
         EXPECT_FALSE(g_TextObjects[4].inUse);
       }},
      {"187 and 188", " ChoiceAdd \"a\"\n ChoiceAddLabel \"b\", \"0101\"\n", 1,
       [] {
         EXPECT_EQ(g_Choice.count, 2);
         EXPECT_STREQ(g_Choice.labels[1], "0101");
       }},
      {"240", " FreeTextArea 10, 20, 300, 200, 24\n", 1,
       [] {
         EXPECT_EQ(g_FreeText.x, 10);
         EXPECT_EQ(g_FreeText.size, 24);
       }},
      {"242", " FreeTextArea 10, 20, 300, 200, 24\n FreeTextClear\n", 1,
       [] { EXPECT_EQ(g_FreeText.lineCounter, 0); }},
      {"176 instant", " WindowOpen 1\n", 0, [] { EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPEN); }},
      {"92 instant", " WindowOpenLegacy 1\n", 0, [] { EXPECT_EQ(g_Msg.windowState, AVG_WIN_OPEN); }},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    // The appended instruction is the probe: after a single step r20 is 1 if the row's last
    // command let the script continue, and otherwise still 0.
    MsgTest_Start(h, r.command + " set r20, 1\n");
    h.step(1);
    EXPECT_EQ(g_SystemScript.regs[20], r.continues) << r.what;
    r.check();
  }
}

TEST(MsgCommands, LegacyWindowCommandsKeepTheirOwnStartedFlags) {
  AdvHarness h;
  MsgSettings s;
  // With a wait of 1 and no instant argument the window takes several steps, so each command can
  // be caught while its started flag is set.
  s.wait = 1;
  MsgTest_Start(h, " WindowOpenLegacy\n WindowCloseLegacy\n set r1, 1\n", s);
  ASSERT_GE(h.runUntil([] { return g_Msg.windowShown != 0; }, 10, "92"), 0);
  EXPECT_EQ(g_StartedFlags[92], 1);
  EXPECT_EQ(g_StartedFlags[176], 0);
  ASSERT_GE(h.runUntil([] { return g_Msg.windowState == AVG_WIN_CLOSING; }, 20, "93"), 0);
  // The opening command must have dropped its flag before the closing one raises its own. Flags
  // 176 and 177 stay 0, so the legacy commands do not borrow those.
  EXPECT_EQ(g_StartedFlags[92], 0);
  EXPECT_EQ(g_StartedFlags[93], 1);
  EXPECT_EQ(g_StartedFlags[177], 0);
  ASSERT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 20, "after 93"), 0);
  EXPECT_EQ(g_Msg.windowShown, 0);
}

TEST(MsgCommands, LegacyWaitKeyWaitsForTheClick) {
  AdvHarness h;
  MsgTest_Start(h, " WindowOpen 1\n WaitKeyLegacy\n set r1, 1\n");
  // Ten steps without input must not be enough to end the wait.
  h.step(10);
  EXPECT_EQ(g_SystemScript.regs[1], 0);
  h.click(0);
  // At least one step has to pass after the click; a result of 0 would mean the wait had ended
  // before it.
  EXPECT_GE(h.runUntil([] { return g_SystemScript.regs[1] == 1; }, 4, "95"), 1);
}

TEST(MsgSnapshot, FieldsAtTheirOffsets) {
  AdvHarness h;
  MsgTest_Start(h, "");
  h.step(1);
  AVG_OpenMsgWindow(1);
  // Longer than the 256-byte field, to show where the saved text is cut.
  std::string last(300, 'q');
  AVG_ShowMessage(9, last.c_str(), 1, 0, -1, -1);
  AVG_SetMessageAutoAdvance(-1, 1);
  AVG_AddChoiceLabel("first", "0101");
  // The middle item is given no label, so its label field must come out as zeros although the
  // choice as a whole is marked as labelled.
  AVG_AddChoice(std::string(100, 'w').c_str());
  AVG_AddChoiceLabel("third", "0103");
  AVG_StartChoice();
  SceneSnapshot snap;
  // The fill tells bytes written as zero from bytes never written, which the checks on both edges
  // depend on.
  memset(&snap, 0xEE, sizeof snap);
  AVG_SaveMessageState(&snap);
  AVG_SaveChoiceState(&snap);
  // The checks go by byte offset rather than by member, so moving or resizing a field fails here
  // even if saving and loading still agree with each other.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&snap);
  EXPECT_EQ(b[160], 1) << "message shown";
  EXPECT_EQ(b[161], 1) << "window open";
  EXPECT_EQ(b[162], 9) << "message id";
  int16_t frames = 0, once = 0;
  memcpy(&frames, b + 164, 2);
  memcpy(&once, b + 166, 2);
  EXPECT_EQ(frames, -1);
  EXPECT_EQ(once, 1);
  // The text fills bytes 168 to 423 without a terminator, right up to the next field at 424. A
  // reader of it must bound the length itself.
  EXPECT_EQ(std::string((const char*)b + 168, 256), std::string(256, 'q')) << "256 bytes, unterminated";
  int32_t open = 0, labels = 0, count = 0;
  memcpy(&open, b + 424, 4);
  memcpy(&labels, b + 428, 4);
  memcpy(&count, b + 432, 4);
  EXPECT_EQ(open, 1);
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(count, 3);
  // Items are saved without the number that stands before them in g_Choice.items. Five fields of
  // 64 bytes from 436 end at 756, where the labels begin at 6 bytes each.
  EXPECT_EQ(std::string((const char*)b + 436, 64), std::string("first") + std::string(59, '\0'));
  // The 100 bytes were already cut to 60 when the item was added, so four zeros follow.
  EXPECT_EQ(std::string((const char*)b + 436 + 64, 64), std::string(60, 'w') + std::string(4, '\0'));
  EXPECT_EQ(std::string((const char*)b + 436 + 128, 64), std::string("third") + std::string(59, '\0'));
  EXPECT_EQ(std::string((const char*)b + 436 + 192, 128), std::string(128, '\0')) << "unused items zero";
  EXPECT_EQ(std::string((const char*)b + 756, 6), std::string("0101\0\0", 6));
  EXPECT_EQ(std::string((const char*)b + 762, 6), std::string(6, '\0'));
  EXPECT_EQ(std::string((const char*)b + 768, 6), std::string("0103\0\0", 6));
  EXPECT_EQ(b[787], 0) << "padding";
  // Together with byte 159 below, this bounds what the two calls may write to bytes 160 to 787.
  EXPECT_EQ(b[788], 0xEE) << "fields of other parts untouched";
  EXPECT_EQ(b[159], 0xEE);
}

}  // namespace
