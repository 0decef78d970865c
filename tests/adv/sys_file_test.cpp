// The system file "Sys.sav": its start-up loads and growth, read-text
// marking, the refusals, the other parts, and what reaches the disk: each
// change as only its bytes, the whole part when the file does not hold it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/adv/sav.h"
#include "game/shell/cfg.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_file.h"
#include "tests/support/adv_harness.h"
#include "tests/support/fil_tempdir.h"

namespace {

// Loads in file order. A load extends a short file to the end of its own part, so the order
// decides the lengths of the start-up writes that the tests expect.
void LoadAll() {
  SAV_LoadTextReadFlags();
  SAV_LoadCgFlags();
  SAV_LoadSceneFlags();
  SAV_LoadSysVars();
}

// Forgets memory and the file state, as a new run of the game.
void Restart() {
  // The filler is neither zero nor a value the tests store, so a part that the load failed to fill
  // cannot pass for one read from disk.
  memset(g_ReadTextBits, 0xEE, sizeof g_ReadTextBits);
  memset(g_CgSeenBits, 0xEE, sizeof g_CgSeenBits);
  memset(g_SceneFlags, 0xEE, sizeof g_SceneFlags);
  memset(g_SysVars, 0xEE, sizeof g_SysVars);
  g_TextBlock = -1;
  g_PendingText = -1;
  // The remembered file state has to go before the loads, which establish it anew for each part.
  SAV_ResetFileState();
  LoadAll();
}

// Searches all lines logged so far, so a match may stem from an earlier step of the same test.
bool LogHas(const std::string& text) {
  for (const std::string& l : FakeLogLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

class SysFile : public FilTempDirTest {};

TEST(SysFileStartUp, FirstRunLeavesAFileOfZeros) {
  AdvHarness h;
  h.start(false);
  std::string f = h.sysFile();
  ASSERT_EQ(f.size(), 643540u);
  EXPECT_EQ(f, std::string(643540, '\0'));
  // Part by part, each whole.
  std::vector<std::pair<uint64_t, bool>> writes;
  for (const FakeFileWrite& w : h.writes())
    if (w.path == "Sys.sav") writes.push_back({w.length, w.inPlace});
  // The lengths are those of the whole file after each part is added, not of the part: 640000,
  // then 2500, 16 and 1024 bytes more.
  EXPECT_EQ(writes, (std::vector<std::pair<uint64_t, bool>>{{640000, false}, {642500, false}, {642516, false}, {643540, false}}));
}

// A scenario has 64 bytes, one bit for each of 512 texts, so 9999 starts at 9999 * 64 = 639936 and
// 9001 at 576064. Setting a text marks the one pending before it, and setting a block marks the
// last text of the old block.
TEST_F(SysFile, TextsMarkedReadWhenTheNextIsSet) {
  LoadAll();
  SAV_SetTextBlock(9999);
  EXPECT_EQ(g_PendingText, 0);
  EXPECT_EQ(SAV_IsTextRead(), 0);
  SAV_SetTextRead(1);
  SAV_SetTextRead(2);
  SAV_SetTextRead(3);
  EXPECT_EQ(SAV_IsTextRead(), 0) << "the text on screen is unread until the next is set";
  // Text 3 is still pending here. Changing the block is what marks it, in the row of scenario
  // 9999.
  SAV_SetTextBlock(9001);
  std::string f = FilTest_Read("Sys.sav");
  ASSERT_EQ(f.size(), 643540u);
  EXPECT_EQ((uint8_t)f[639936], 0x0F) << "bits 0 (a new block starts with text 0), 1, 2 and 3";
  EXPECT_EQ((uint8_t)f[576064], 0x00);
  // This marks text 0 of scenario 9001, which became pending with the block. Text 8 itself stays
  // unmarked for now.
  SAV_SetTextRead(8);
  f = FilTest_Read("Sys.sav");
  EXPECT_EQ((uint8_t)f[576064], 0x01);
  // Back in scenario 9999: text 2 reads as read, text 4 not.
  SAV_SetTextBlock(9999);
  SAV_SetTextRead(2);
  EXPECT_EQ(SAV_IsTextRead(), 1);
  SAV_SetTextRead(4);
  EXPECT_EQ(SAV_IsTextRead(), 0);
  // Every change was one byte in place.
  int whole = 0;
  for (const FakeFileWrite& w : FakeFileWrites()) {
    if (!w.inPlace) ++whole;
    else EXPECT_EQ(w.length, 1u);
  }
  EXPECT_EQ(whole, 4) << "only the start-up's four parts";
  // Nothing else is marked: scenario 9001's text 8 was marked when 9999 was set again.
  std::string expect(643540, '\0');
  expect[639936] = 0x0F;
  expect[576064] = 0x01;
  // Text 8 is bit 0 of the second byte in its row, since 8 / 8 = 1 with remainder 0.
  expect[576065] = 0x01;
  expect[639936] |= 0x04;  // text 2, when text 4 was set: already marked
  EXPECT_EQ(FilTest_Read("Sys.sav"), expect);
}

TEST_F(SysFile, SceneReplayCountsEveryTextAsRead) {
  LoadAll();
  g_Settings.scene_replay = 1;
  EXPECT_EQ(SAV_IsTextRead(), 0) << "no block yet";
  SAV_SetTextBlock(9003);
  SAV_SetTextRead(77);
  // Text 77 was never marked. During a replay it is enough that a block is set and a text is
  // pending.
  EXPECT_EQ(SAV_IsTextRead(), 1);
  SAV_SetTextRead(-1);
  EXPECT_EQ(SAV_IsTextRead(), 0) << "no text";
  g_Settings.scene_replay = 0;
  SAV_SetTextRead(78);
  EXPECT_EQ(SAV_IsTextRead(), 0);
}

// A negative number still marks the text pending before it, but then leaves nothing pending for
// the following call to mark.
TEST_F(SysFile, NegativeTextNumbersCountAsNone) {
  LoadAll();
  const uint32_t row = 1234 * 64;
  for (int none : {-1, -5}) {
    SAV_SetTextBlock(1234);
    SAV_SetTextRead(none);
    EXPECT_EQ(SAV_IsTextRead(), 0) << none;
    SAV_SetTextRead(6);  // marks nothing
    EXPECT_EQ(g_PendingText, 6);
    SAV_SetTextRead(none);
    SAV_SetTextBlock(1234);  // marks nothing either
  }
  // Only text 6 (pending when -1 and -5 were set) and the new blocks' text 0.
  std::string f = FilTest_Read("Sys.sav");
  // 0x41 is bit 0 plus bit 6.
  EXPECT_EQ((uint8_t)f[row], 0x41);
  for (uint32_t i = 1; i < 64; ++i) EXPECT_EQ(f[row + i], 0) << i;
  // A negative number used as a bit index would land in the byte before the row: -1 and -5 shifted
  // right by 3 both give -1.
  EXPECT_EQ((uint8_t)f[row - 1], 0);
  EXPECT_EQ(f.size(), 643540u);
}

TEST_F(SysFile, RefusedTextNumbers) {
  LoadAll();
  SAV_SetTextRead(3);
  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes().back().text, "シナリオブロックが、設定されていません？[3]");
  EXPECT_EQ(g_PendingText, -1);
  SAV_SetTextBlock(12);
  SAV_SetTextRead(9);
  // Texts run from 0 to 511, as 64 bytes hold 512 bits. The refusal comes before any marking, so
  // text 9 stays pending.
  SAV_SetTextRead(512);
  ASSERT_EQ(FakeBoxes().size(), 2u);
  EXPECT_EQ(FakeBoxes().back().text, "ちょぉいと文章が多過ぎやしませんか？[512]");
  EXPECT_EQ(g_PendingText, 9) << "nothing changes";
  SAV_SetTextRead(511);
  EXPECT_EQ(g_PendingText, 511);
  EXPECT_EQ(FakeBoxes().size(), 2u);
  // A scenario outside 0..9999 sets no block.
  SAV_SetTextBlock(10000);
  EXPECT_TRUE(LogHas("[10000]"));
  // The failed call also dropped block 12. Otherwise this text would be accepted and counted for
  // the wrong scenario.
  SAV_SetTextRead(1);
  ASSERT_EQ(FakeBoxes().size(), 3u);
  EXPECT_EQ(FakeBoxes().back().text, "シナリオブロックが、設定されていません？[1]");
  EXPECT_EQ(SAV_IsTextRead(), 0);
}

// A CG row is 10000 bits or 1250 bytes, so entry 9999 is bit 7 of byte 1249 and the second row
// starts at 641250. Scene flags take one byte each. Variables take four, low byte first, so number
// 255 lies 1020 bytes into its part.
TEST_F(SysFile, OtherPartsAndIndicesOutsideThem) {
  LoadAll();
  SAV_SetCgSeen(0, 9999);
  SAV_SetCgSeen(1, 0);
  SAV_SetSceneFlag(15);
  SAV_SetSysVar(255, 0x12345678);
  SAV_SetSysVar(0, -1);
  std::string f = FilTest_Read("Sys.sav");
  EXPECT_EQ((uint8_t)f[640000 + 1249], 0x80);
  EXPECT_EQ((uint8_t)f[641250], 0x01);
  EXPECT_EQ((uint8_t)f[642500 + 15], 1);
  EXPECT_EQ(f.substr(642516 + 1020, 4), std::string("\x78\x56\x34\x12", 4));
  EXPECT_EQ(f.substr(642516, 4), std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(SAV_IsCgSeen(0, 9999), 1);
  EXPECT_EQ(SAV_IsCgSeen(0, 9998), 0);
  EXPECT_EQ(SAV_GetSceneFlag(15), 1);
  EXPECT_EQ(SAV_GetSysVar(255), 0x12345678);
  size_t writes = FakeFileWrites().size();
  size_t logs = FakeLogLines().size();
  SAV_SetCgSeen(2, 1);
  // Unchecked, this index would reach bit 0 of the second row, which is already set. The file
  // would look the same, so the number of writes has to show the refusal.
  SAV_SetCgSeen(0, 10000);
  SAV_SetCgSeen(-1, 0);
  SAV_SetSceneFlag(16);
  SAV_SetSceneFlag(-1);
  SAV_SetSysVar(256, 1);
  SAV_SetSysVar(-1, 1);
  EXPECT_EQ(FakeFileWrites().size(), writes) << "ignored";
  EXPECT_EQ(SAV_IsCgSeen(1, 10000), 0);
  EXPECT_EQ(SAV_GetSceneFlag(16), 0);
  EXPECT_EQ(SAV_GetSysVar(256), 0);
  // Seven refused setters and three refused getters: reading outside a part is logged too and
  // returns 0.
  EXPECT_EQ(FakeLogLines().size(), logs + 10) << "one log line each";
  EXPECT_EQ(FilTest_Read("Sys.sav"), f);
}

TEST_F(SysFile, RestartReadsEveryPartBack) {
  LoadAll();
  SAV_SetTextBlock(4321);
  SAV_SetTextRead(17);
  // Needed to get text 17 marked: a text still pending at a restart is lost. It is bit 1 of byte 2
  // in its row, hence the 0x02 below.
  SAV_SetTextBlock(0);
  SAV_SetCgSeen(1, 4444);
  SAV_SetSceneFlag(7);
  SAV_SetSysVar(100, -77);
  std::string before = FilTest_Read("Sys.sav");
  Restart();
  EXPECT_EQ(g_ReadTextBits[4321 * 64], 0x01);
  EXPECT_EQ(g_ReadTextBits[4321 * 64 + 2], 0x02);
  EXPECT_EQ(SAV_IsCgSeen(1, 4444), 1);
  EXPECT_EQ(SAV_GetSceneFlag(7), 1);
  EXPECT_EQ(SAV_GetSceneFlag(6), 0);
  EXPECT_EQ(SAV_GetSysVar(100), -77);
  EXPECT_EQ(SAV_GetSysVar(101), 0);
  EXPECT_EQ(FilTest_Read("Sys.sav"), before) << "a good file is only read";
}

TEST_F(SysFile, ShortFilesGrowPartByPartAndALongerOneKeepsItsTail) {
  struct Row {
    size_t size;
    std::vector<uint64_t> wholeWrites;  // lengths of the whole-file writes at start-up
  };
  const Row rows[] = {
      {100, {640000, 642500, 642516, 643540}},
      {640500, {642500, 642516, 643540}},
      {643540, {}},
      {700000, {}},
  };
  for (const Row& r : rows) {
    std::string content = FilTest_Random(r.size, 7);
    FilTest_Write("Sys.sav", content);
    // Clears the record of writes, so that only those of this row's start-up are counted.
    FakeResetFiles();
    Restart();
    std::vector<uint64_t> whole;
    for (const FakeFileWrite& w : FakeFileWrites())
      if (!w.inPlace) whole.push_back(w.length);
    EXPECT_EQ(whole, r.wholeWrites) << r.size;
    std::string f = FilTest_Read("Sys.sav");
    ASSERT_EQ(f.size(), std::max<size_t>(r.size, 643540)) << r.size;
    // What the file held of a whole part is kept; a part it did not hold
    // entirely is zero.
    const size_t ends[] = {640000, 642500, 642516, 643540};
    size_t start = 0;
    for (size_t end : ends) {
      // A part held only partly is not patched up: with 640500 bytes, the 500 bytes present of the
      // CG part are dropped and all 2500 become zero.
      std::string expect = r.size >= end ? content.substr(start, end - start) : std::string(end - start, '\0');
      EXPECT_EQ(f.substr(start, end - start), expect) << r.size << " part ending " << end;
      start = end;
    }
    if (r.size > 643540) {
      EXPECT_EQ(f.substr(643540), content.substr(643540)) << "the tail is kept";
    }
    // A change in place keeps the size.
    SAV_SetSysVar(3, 3);
    EXPECT_EQ(FilTest_Read("Sys.sav").size(), f.size());
  }
}

// Writing after a failed load would replace the player's data with zeros from memory, so one
// failure at start-up bars writing until the file state is reset, even once the file opens again.
TEST_F(SysFile, FileThatDoesNotOpenAtStartUpIsNeverWritten) {
  std::string content = FilTest_Random(1000, 3);
  FilTest_Write("Sys.sav", content);
  FakeFailOpen("Sys.sav", true);
  LoadAll();
  EXPECT_TRUE(LogHas("Sys.sav"));
  EXPECT_EQ(g_SysVars[0], 0);
  EXPECT_EQ(g_ReadTextBits[0], 0);
  FakeFailOpen("Sys.sav", false);
  SAV_SetSysVar(0, 5);
  SAV_SetTextBlock(1);
  // The second block marks text 0 of the first, so a read-text change is attempted as well.
  SAV_SetTextBlock(2);
  SAV_SetSceneFlag(1);
  EXPECT_EQ(SAV_GetSysVar(0), 5) << "memory still holds the change";
  EXPECT_EQ(FilTest_Read("Sys.sav"), content) << "untouched for the whole run";
  EXPECT_TRUE(FakeFileWrites().empty());
}

// After a good start-up a failed write only leaves its part out of date on disk. The part is
// remembered and written whole at its next change, because writing just the new bytes would lose
// the missed ones.
TEST_F(SysFile, FileThatStopsOpeningIsLeftAloneUntilItOpens) {
  LoadAll();
  SAV_SetSysVar(1, 11);
  std::string before = FilTest_Read("Sys.sav");
  FakeFailOpen("Sys.sav", true);
  size_t logs = FakeLogLines().size();
  SAV_SetSysVar(2, 22);
  SAV_SetCgSeen(0, 5);
  EXPECT_EQ(FilTest_Read("Sys.sav"), before);
  EXPECT_EQ(FakeLogLines().size(), logs + 2) << "a log line each";
  FakeFailOpen("Sys.sav", false);
  size_t writes = FakeFileWrites().size();
  // A part not changed meanwhile: in place.
  SAV_SetSceneFlag(4);
  ASSERT_EQ(FakeFileWrites().size(), writes + 1);
  EXPECT_TRUE(FakeFileWrites().back().inPlace);
  // A part changed meanwhile: whole at its next change, with the change it missed.
  SAV_SetSysVar(3, 33);
  // The variables go out whole from memory, which carries number 2 along with number 3. The
  // restart below confirms both.
  ASSERT_EQ(FakeFileWrites().size(), writes + 2);
  EXPECT_FALSE(FakeFileWrites().back().inPlace);
  SAV_SetCgSeen(1, 8);
  ASSERT_EQ(FakeFileWrites().size(), writes + 3);
  EXPECT_FALSE(FakeFileWrites().back().inPlace);
  Restart();
  EXPECT_EQ(SAV_GetSysVar(1), 11);
  EXPECT_EQ(SAV_GetSysVar(2), 22);
  EXPECT_EQ(SAV_GetSysVar(3), 33);
  EXPECT_EQ(SAV_IsCgSeen(0, 5), 1);
  EXPECT_EQ(SAV_IsCgSeen(1, 8), 1);
  EXPECT_EQ(SAV_GetSceneFlag(4), 1);
}

}  // namespace
