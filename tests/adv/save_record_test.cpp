// Save files: the record's exact layout, the names, crash safety, the
// checks that keep a damaged file away from the running game, the slot
// lines and the round trips through the load sequence.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/avg_sound.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/sav.h"
#include "game/adv/sav_game.h"
#include "game/adv/sav_snapshot.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_file.h"
#include "platform/plt_text.h"
#include "tests/adv/save_support.h"
#include "tests/support/adv_harness.h"
#include "tests/support/scr_fixture.h"
#include "tests/support/wav_writer.h"

namespace {

// The third number, 0, does not show in a slot line: the list prints 2026/12/27 09:41.
// ExpectedRecord repeats all eight numbers as 16-bit words from offset 8, so the two places must
// change together.
const PltLocalTime kTime = {2026, 12, 0, 27, 9, 41, 5, 250};

// The scenario script the game chains to, idling in a frame wait.
const char* kScenario = "block 0\n waitframes 0\nL: waitframes 500\n goto L\n";

// A game in "memo1234.sdt", in its frame wait, with a background to view.
void StartScenario(AdvHarness& h) {
  // The record stores the name of the script that is running, so the game chains away from its
  // start script first. The digits of memo1234 also matter: a load turns them into text block 1,
  // row 234.
  h.writeGameScript("block 0\n chain \"memo1234.sdt\"\n");
  h.writeScript("memo1234.sdt", kScenario);
  // The pictures match what PrepareState shows: background 100, character 5 in pose 2 and
  // character 7 in pose 4.
  h.writeBmp("grp/b01000.bmp", SaveTest_Picture(800, 600, 40, 80, 120));
  h.writeBmp("grp/c050002.bmp", SaveTest_CharPicture(220));
  h.writeBmp("grp/c070004.bmp", SaveTest_CharPicture(60));
  std::string curve(256, '\0');
  // A darkening curve: entry i is i * 3 / 4 in integer arithmetic, so 100 becomes 75 and 255
  // becomes 191. The cast keeps the byte even where char is signed.
  for (int i = 0; i < 256; ++i) curve[i] = (char)(i * 3 / 4);
  h.writeFile("grp/evening.amp", curve);  // the curve of character tone 1
  // BGM 20 and sound 33 are what a load of the prepared state starts again from files, so both
  // need one. 4410 zero bytes are 2205 samples of 16 bits, a tenth of a second of silence. Sound
  // 34 needs no file, since one-shot sounds are not restored.
  h.writeFile("ueb/bgm_020.ueb", WavTest_PcmFile(1, 22050, 16, std::string(4410, '\0')));
  h.writeFile("ueb/se_033.wav", WavTest_PcmFile(1, 22050, 16, std::string(4410, '\0')));
  h.start();
  g_Settings.wait = 1;
  FakeSetLocalTime(kTime);
  // The name alone is not enough, as it can change before the script has reached its wait. State 2
  // is the frame wait the saves are made in, and the layout test asserts it again.
  h.runUntil([] { return std::string(g_ScriptName) == "memo1234.sdt" && g_SystemScript.state == 2; }, 20,
             "the scenario waits");
}

// The prepared state of the layout test.
void PrepareState() {
  AVG_SetChapter(3);
  // The flags run from -100 to 665, with negative values up to flag 33, so sign and position are
  // both tested. Flag 10 is 30 - 100 = -70, the value the round trip looks for.
  for (int i = 0; i < 256; ++i) g_EventFlags[i] = i * 3 - 100;
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, 0);
  AVG_SetBgRect(40, 30, 320, 240);
  AVG_SetBgColor(120, 110, 100);
  g_TimeOfDay = 2;
  g_CharToneOverride = 1;
  g_BgVariantOverride = -1;
  AVG_SetAutoLetterboxOff(1);
  // The order of the two calls decides the slots: character 5 lands in slot 0 and character 7 in
  // slot 1, where ExpectedRecord and the round trip look for them.
  AVG_ShowChar(5, 2, 1, -1, 128, 256, -1);
  AVG_SetCharLayer(5, 1);
  AVG_ShowChar(7, 4, 2, -1, 100, 200, -1);
  AVG_SetCharLayer(7, -1);
  AVG_OpenMsgWindow(1);
  AVG_ShowMessage(9, SJ("どちらにする？"), 1, 0, -1, -1);
  AVG_AddChoiceLabel(SJ("右へ"), "0101");
  AVG_AddChoiceLabel(SJ("左へ"), "0102");
  AVG_AddChoiceLabel(SJ("戻る"), "0103");
  AVG_StartChoice();
  // Sound 1 is stream mode, in which the snapshot takes the main BGM from the channel
  // g_MainBgmChannel names. The round trip sets this to 0 afterwards to get CD mode.
  g_Settings.sound = 1;
  g_CurrentBgm = 12;
  g_MainBgmChannel = 1;
  // In these initialisers the first number is the BGM, the third its state, the sixth the loop
  // flag and the last the target volume, which is the volume that gets saved. Channel 0, in state
  // 3, is the one left behind here: channel 1 is the main channel, so BGM 9 must not appear in the
  // record.
  g_BgmChannels[0] = {9, 0, 3, 4, 30, 1, 100, 255, 0};
  g_BgmChannels[1] = {12, 0, 2, 5, 30, 1, 50, 0, 200};
  g_BgmChannels[2] = {20, 0, 1, 0, 1, 0, 180, 0, 180};
  g_BgmChannels[3] = {-1, 0, 0, 0, 1, 0, 0, 0, 0};
  // Slot 4 loops and slot 6 does not. Both are written to the record, but a load brings back slot
  // 4 alone.
  g_SeSlots[4] = {1, 33, 2, 0, 0, 1, 150, 0, 160, 0};
  g_SeSlots[6] = {1, 34, 3, 0, 0, 0, 255, 0, 255, 0};
}

// The record of the prepared state, from the offset tables.
SaveBytes ExpectedRecord() {
  // Fields that are expected to be zero are simply not put, as with BGM channel 1 and the loop
  // flag of sound slot 6.
  SaveBytes r;
  r.put32(0, 1);
  r.put32(4, 3);
  const uint16_t t[8] = {2026, 12, 0, 27, 9, 41, 5, 250};
  for (int i = 0; i < 8; ++i) r.put16(8 + 2 * i, t[i]);
  // The script context, the block numbers and the auto-message counters are read from the live
  // game, not from constants. The expected record must therefore be built before the game takes
  // another step after the save, or the wait count would have moved on.
  SaveTest_PutContext(r, g_SystemScript);
  r.text(kRecName, "memo1234.sdt");
  r.put32(kRecBlock, (uint32_t)g_ScriptBlock);
  r.put32(kRecPrev, (uint32_t)g_ScriptPrevBlock);
  for (int i = 0; i < 256; ++i) r.put32(kRecFlags + 4 * i, (uint32_t)(i * 3 - 100));
  const int s = kRecSnap;
  r.put32(s + kSnBgNumber, 100);
  r.put32(s + kSnView, 40);
  r.put32(s + kSnView + 4, 30);
  r.put32(s + kSnView + 8, 320);
  r.put32(s + kSnView + 12, 240);
  r.put32(s + kSnScaled, 1);
  r.put32(s + kSnTime, 2);
  r.put32(s + kSnCharTone, 1);
  r.put32(s + kSnBgVariant, (uint32_t)-1);
  // Each row lists used, id, pose, position, layer, brightness and alpha, in the order of offs
  // below.
  const int chars[2][7] = {{1, 5, 2, 1, 1, 128, 256}, {1, 7, 4, 2, -1, 100, 200}};
  const int at[2] = {0, 1};
  for (int k = 0; k < 2; ++k) {
    const int offs[7] = {kSnCharUsed, kSnCharId, kSnCharPose, kSnCharPos, kSnCharLayer, kSnCharBright, kSnCharAlpha};
    // The snapshot keeps one array per field, not one structure per character, with four bytes for
    // each slot. The alpha of character 7 in slot 1 is thus at kSnCharAlpha + 4.
    for (int f = 0; f < 7; ++f) r.put32(s + offs[f] + 4 * at[k], (uint32_t)chars[k][f]);
  }
  r.put8(s + kSnMsgShown, 1);
  r.put8(s + kSnWindowOpen, 1);
  r.put8(s + kSnMsgId, 9);
  r.put16(s + kSnAutoFrames, (uint16_t)g_Msg.autoFrames);
  r.put16(s + kSnAutoOnce, (uint16_t)g_Msg.autoOnce);
  r.text(s + kSnLastText, SJ("どちらにする？"));
  r.put32(s + kSnChoiceOpen, 1);
  r.put32(s + kSnChoiceLabels, 1);
  r.put32(s + kSnChoiceCount, 3);
  const char* items[3] = {SJ("右へ"), SJ("左へ"), SJ("戻る")};
  for (int i = 0; i < 3; ++i) {
    // An item takes 64 bytes and a label 6. The record holds the item's bare text, while in
    // g_Choice.items the same text begins three bytes in.
    r.text(s + kSnItems + 64 * i, items[i]);
    r.text(s + kSnLabels + 6 * i, std::string("010") + (char)('1' + i));
  }
  // BGM: channel 0 the main BGM from the current main channel (1) in stream
  // mode, channel 1 zeros, 2 and 3 copied.
  r.put32(s + kSnBgmNumber, 12);
  // Channel 1 was in state 2, yet the main BGM is recorded in state 1, and with the target volume
  // 200 rather than the 50 it had reached.
  r.put32(s + kSnBgmState, 1);
  r.put32(s + kSnBgmLoop, 1);
  r.put32(s + kSnBgmVolume, 200);
  // Each channel takes four bytes in these arrays, so + 8 is channel 2 and + 12 is channel 3.
  // Channel 3 is idle and keeps its number -1, unlike the main BGM, which is saved as 0 when none
  // plays.
  r.put32(s + kSnBgmNumber + 8, 20);
  r.put32(s + kSnBgmState + 8, 1);
  r.put32(s + kSnBgmVolume + 8, 180);
  r.put32(s + kSnBgmNumber + 12, (uint32_t)-1);
  // Four bytes a slot again: + 16 is sound slot 4 and + 24 is slot 6.
  r.put32(s + kSnSeUsed + 16, 1);
  r.put32(s + kSnSeNumber + 16, 33);
  r.put32(s + kSnSeLoop + 16, 1);
  r.put32(s + kSnSeVolume + 16, 160);
  r.put32(s + kSnSeUsed + 24, 1);
  r.put32(s + kSnSeNumber + 24, 34);
  r.put32(s + kSnSeVolume + 24, 255);
  r.put32(s + kSnColour, 120);
  r.put32(s + kSnColour + 4, 110);
  r.put32(s + kSnColour + 8, 100);
  return r;
}

// The first offset where two records differ, for messages.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // Compares the common length first, so a size is reported when one record is the start of the
  // other. Bytes are printed unsigned, 0x82 as 130 and not as a negative number.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i])
      return "offset " + std::to_string(i) + ": " + std::to_string((uint8_t)a[i]) + " vs " +
             std::to_string((uint8_t)b[i]);
  return "sizes " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
}

TEST(SaveRecord, LayoutEqualsTheOffsetTables) {
  AdvHarness h;
  StartScenario(h);
  PrepareState();
  ASSERT_EQ(g_SystemScript.state, 2);
  ASSERT_EQ(SAV_WriteSave(3), 1);
  std::string written = SaveTest_ReadFile(h.path("save_03.sav"));
  std::string expected = ExpectedRecord().str();
  ASSERT_EQ(written.size(), 5456u);
  EXPECT_TRUE(written == expected) << FirstDifference(written, expected);
  EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
  // The save reader's fuzz target is seeded with this record.
  if (const char* out = getenv("GAME_SAVE_SEED_OUT")) {
    // The seed is written only when the variable is set. A failed comparison above does not stop
    // it, since EXPECT goes on, but a wrong size does.
    std::ofstream f(out, std::ios::binary);
    f << written;
  }
}

TEST(SaveRecord, MainBgmChannelOfTheSnapshot) {
  struct Case {
    // Sound 0 is CD mode and 1 stream mode; main is the toggle between channels 0 and 1. The last
    // four numbers are what the snapshot's channel 0 must hold.
    int sound, main, current;
    BgmChannel c0, c1;
    int number, state, loop, volume;
  } cases[] = {
      // No BGM: number 0, state 0.
      {1, 0, -1, {-1, 0, 0, 0, 1, 0, 0, 0, 0}, {-1, 0, 0, 0, 1, 0, 0, 0, 0}, 0, 0, 0, 0},
      // CD mode: channel 0 whatever the toggle says.
      {0, 1, 7, {7, 1, 1, 0, 1, 1, 255, 0, 255}, {3, 0, 1, 0, 1, 0, 9, 0, 90}, 7, 1, 1, 255},
      // Stream mode: the current main channel of 0 and 1.
      {1, 0, 4, {4, 0, 2, 1, 30, 0, 10, 0, 210}, {3, 0, 3, 1, 30, 1, 9, 0, 0}, 4, 1, 0, 210},
      {1, 1, 5, {4, 0, 3, 1, 30, 0, 10, 0, 0}, {5, 0, 1, 0, 1, 1, 99, 0, 99}, 5, 1, 1, 99},
  };
  AdvHarness h;
  h.writeGameScript(kScenario);
  h.start();
  for (const Case& k : cases) {
    g_Settings.sound = k.sound;
    g_MainBgmChannel = k.main;
    g_CurrentBgm = k.current;
    g_BgmChannels[0] = k.c0;
    g_BgmChannels[1] = k.c1;
    // Channel 2 is copied as it is, even in state 4, and its saved volume is the target 70, not
    // the 20 or the 10 before it.
    g_BgmChannels[2] = {2, 0, 4, 1, 30, 1, 20, 10, 70};
    g_BgmChannels[3] = {-1, 0, 0, 0, 1, 0, 0, 0, 0};
    SceneSnapshot s;
    // The fill makes a field that is left unwritten fail: it would read as 0xEEEEEEEE, so the
    // zeros expected for channel 1 have to be stored by the call.
    memset(&s, 0xEE, sizeof s);
    AVG_SaveSceneState(&s);
    EXPECT_EQ(s.bgmNumber[0], k.number) << k.current;
    EXPECT_EQ(s.bgmState[0], k.state) << k.current;
    EXPECT_EQ(s.bgmLoop[0], k.loop) << k.current;
    EXPECT_EQ(s.bgmVolume[0], k.volume) << k.current;
    EXPECT_EQ(s.bgmNumber[1], 0);
    EXPECT_EQ(s.bgmState[1], 0);
    EXPECT_EQ(s.bgmLoop[1], 0);
    EXPECT_EQ(s.bgmVolume[1], 0);
    EXPECT_EQ(s.bgmNumber[2], 2);
    EXPECT_EQ(s.bgmState[2], 4);
    EXPECT_EQ(s.bgmLoop[2], 1);
    EXPECT_EQ(s.bgmVolume[2], 70);
    EXPECT_EQ(s.bgmNumber[3], -1);
  }
}

TEST(SaveRecord, FileNames) {
  AdvHarness h;
  h.writeGameScript(kScenario);
  h.start();
  ASSERT_EQ(SAV_WriteSave(3), 1);
  // Slot -1 has a file of its own, with underscores in place of the two digits.
  ASSERT_EQ(SAV_WriteSave(-1), 1);
  ASSERT_EQ(SAV_WriteSave(0), 1);
  EXPECT_EQ(SaveTest_ReadFile(h.path("save_03.sav")).size(), 5456u);
  EXPECT_EQ(SaveTest_ReadFile(h.path("save___.sav")).size(), 5456u);
  EXPECT_EQ(SaveTest_ReadFile(h.path("save_00.sav")).size(), 5456u);
  std::vector<std::string> whole;
  for (const FakeFileWrite& w : h.writes())
    if (!w.inPlace && w.path.rfind("save", 0) == 0) whole.push_back(w.path);
  EXPECT_EQ(whole, (std::vector<std::string>{"save_03.sav", "save___.sav", "save_00.sav"}))
      << "every save replaces its file whole";
}

TEST(SaveRecord, FailedWriteKeepsTheOldFile) {
  AdvHarness h;
  h.writeGameScript(kScenario);
  h.start();
  // The old record is never loaded here. It serves as known bytes that the failed write must leave
  // alone and the later write must change.
  SaveBytes old = SaveTest_ValidRecord(0);
  h.writeFile("save_03.sav", old.str());
  FakeFailNextReplace("save_03.sav");
  EXPECT_EQ(SAV_WriteSave(3), 0);
  EXPECT_EQ(SaveTest_ReadFile(h.path("save_03.sav")), old.str()) << "the old save is byte-identical";
  EXPECT_EQ(SaveTest_FailBoxes(h, "save_03.sav"), 1);
  EXPECT_EQ(h.boxes().size(), 1u);
  EXPECT_EQ(FakeFailedReplaces(), 1);
  DIR* d = opendir(h.dir().c_str());
  // A failed replace must also clean up after itself: no temporary file may stay in the game's
  // folder.
  ASSERT_NE(d, nullptr);
  while (dirent* e = readdir(d)) EXPECT_EQ(std::string(e->d_name).find(".tmp"), std::string::npos) << e->d_name;
  closedir(d);
  // The next write goes through.
  EXPECT_EQ(SAV_WriteSave(3), 1);
  EXPECT_NE(SaveTest_ReadFile(h.path("save_03.sav")), old.str());
}

// ---- damaged records ---------------------------------------------------------------

// A damage: a change to the record, then the file's size (-1 the record's,
// -2 no file; a larger size pads the record).
struct Damage {
  // The change is applied first and the size afterwards, so a truncated file is cut from the
  // record as changed.
  const char* what;
  long size;
  std::function<void(SaveBytes&)> apply;
};

void NoChange(SaveBytes&) {}

std::function<void(SaveBytes&)> Name(const std::string& n) {
  return [n](SaveBytes& r) {
    // The whole 16-byte field is cleared first, so a shorter name leaves no tail of the stored
    // "memo9999.sdt" behind it. With the empty name, clearing is all that happens. The lambda
    // keeps its own copy of the name, since it runs after the argument is gone.
    for (int i = 0; i < 16; ++i) r.put8(kRecName + i, 0);
    r.text(kRecName, n);
  };
}

// Several cases sit right at a limit: 5455 bytes is one short of a record, a pc equal to the code
// size is the first position past the code, and 6 items is one more than the 5 that AcceptedCases
// loads.
std::vector<Damage> RefusedCases(int32_t codeSize) {
  return {
      {"missing", -2, NoChange},
      {"0 bytes", 0, NoChange},
      {"24 bytes", 24, NoChange},
      {"5455 bytes", 5455, NoChange},
      {"unterminated name", -1, [](SaveBytes& r) { r.text(kRecName, "memo9999.sdtxxxx"); }},
      {"empty name", -1, Name("")},
      {"climbing name", -1, Name("..\\x.sdt")},
      {"folder in the name", -1, Name("a/b.sdt")},
      {"missing script", -1, Name("memo0001.sdt")},
      {"state 5", -1, [](SaveBytes& r) { r.put8(kRecCtx + kCtxState, 5); }},
      {"sp -1", -1, [](SaveBytes& r) { r.put32(kRecCtx + kCtxSp, (uint32_t)-1); }},
      {"sp 513", -1, [](SaveBytes& r) { r.put32(kRecCtx + kCtxSp, 513); }},
      {"pc past the code", -1, [codeSize](SaveBytes& r) { r.put32(kRecCtx + kCtxPc, (uint32_t)codeSize); }},
      {"-1 items", -1, [](SaveBytes& r) { r.put32(kRecSnap + kSnChoiceCount, (uint32_t)-1); }},
      {"6 items", -1, [](SaveBytes& r) { r.put32(kRecSnap + kSnChoiceCount, 6); }},
      {"label 1%s", -1,
       [](SaveBytes& r) {
         // Labels are 6 bytes apart, so the bad text goes into the second label; the count of 2
         // puts that label in use.
         r.put32(kRecSnap + kSnChoiceCount, 2);
         r.text(kRecSnap + kSnLabels + 6, "1%s");
       }},
      {"memo12345.sdt", -1, Name("memo12345.sdt")},
  };
}

std::vector<Damage> AcceptedCases() {
  return {
      {"6000 bytes", 6000, NoChange},
      {"format word 2", -1, [](SaveBytes& r) { r.put32(0, 2); }},
      {"unterminated fields", -1,
       [](SaveBytes& r) {
         r.put32(kRecSnap + kSnChoiceOpen, 1);
         r.put32(kRecSnap + kSnChoiceLabels, 1);
         r.put32(kRecSnap + kSnChoiceCount, 5);
         r.put8(kRecSnap + kSnMsgShown, 1);
         // Each text fills its field to the last byte: 256 for the message, 64 for an item, 6 for
         // a label such as "0100ab". A reader that looks for a terminator would run into the next
         // field.
         r.text(kRecSnap + kSnLastText, std::string(256, 'x'));
         for (int i = 0; i < 5; ++i) {
           r.text(kRecSnap + kSnItems + 64 * i, std::string(64, (char)('a' + i)));
           r.text(kRecSnap + kSnLabels + 6 * i, "010" + std::to_string(i) + "ab");
         }
       }},
      {"garbage in the code field", -1, [](SaveBytes& r) { r.put32(kRecCtx + kCtxCode, 0xDEADBEEF); }},
  };
}

// Writes the damaged record of slot 1.
void WriteDamaged(AdvHarness& h, const Damage& d, int32_t pc) {
  // The pc comes from the caller's running script, so that it is a valid position unless the
  // damage itself changes it.
  SaveBytes r = SaveTest_ValidRecord(pc);
  d.apply(r);
  std::string bytes = r.str();
  if (d.size == -2) {
    // An earlier case may have left a file. Where there is none, remove just fails, and its result
    // does not matter.
    std::remove(h.path("save_01.sav").c_str());
    return;
  }
  // Shortens the record or pads it with 0x55: the 6000-byte case gets 544 bytes after the 5456 of
  // the record. A size of -1 skips this.
  if (d.size >= 0) bytes.resize((size_t)d.size, '\x55');
  h.writeFile("save_01.sav", bytes);
}

const char* kIdle = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

// A running game with something on screen, flags and "Sys.sav".
void StartIdle(AdvHarness& h) {
  h.writeGameScript(kIdle);
  h.writeBmp("grp/b01000.bmp", SaveTest_Picture(640, 480, 1, 2, 3));
  h.start();
  h.step(2);
  // These give a refused load something to destroy: a background, a flag, a chapter and a system
  // variable that differ from a game just started.
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, 0);
  g_EventFlags[5] = 55;
  AVG_SetChapter(4);
  SAV_SetSysVar(3, 33);
}

TEST(SaveRecord, DamagedRecordsAreRefusedAndTheGameUnchanged) {
  AdvHarness h;
  StartIdle(h);
  const int32_t code = (int32_t)g_SystemScript.codeSize;
  const int32_t pc = g_SystemScript.pc;
  for (const Damage& d : RefusedCases(code)) {
    WriteDamaged(h, d, pc);
    // Taken after the damaged file is written, so the comparison covers the read alone.
    SaveTest_GameState before = SaveTest_GameState::Take(h);
    // All cases share one game and its boxes add up, so the count is compared with the one before
    // this read. It must be exact before back() is looked at.
    size_t boxes = h.boxes().size();
    EXPECT_EQ(SAV_ReadSave(1), 0) << d.what;
    EXPECT_TRUE(SaveTest_GameState::Take(h) == before) << d.what << ": the game is unchanged";
    ASSERT_EQ(h.boxes().size(), boxes + 1) << d.what << ": one box";
    EXPECT_EQ(h.boxes().back(), "ファイルが開けないにょ[save_01.sav]") << d.what;
    char line[SAV_LINE_MAX];
    // The list does not read the script: a pc past the code still lists.
    EXPECT_EQ(SAV_GetSlotLine(1, line), std::string(d.what) == "pc past the code" ? 1 : 0) << d.what;
  }
}

TEST(SaveRecord, OddButSoundRecordsAreAccepted) {
  for (const Damage& d : AcceptedCases()) {
    // Unlike a refused load, an accepted one replaces the game's state, so each case gets a fresh
    // game.
    AdvHarness h;
    StartIdle(h);
    WriteDamaged(h, d, g_SystemScript.pc);
    // SAV_ReadSave is called directly here, not through the load sequence that RunLoad drives, so
    // the test resets the scene itself.
    AVG_ResetScene();
    EXPECT_EQ(SAV_ReadSave(1), 1) << d.what;
    EXPECT_TRUE(h.boxes().empty()) << d.what;
    char line[SAV_LINE_MAX];
    EXPECT_EQ(SAV_GetSlotLine(1, line), 1) << d.what;
    EXPECT_EQ(std::string(g_ScriptName), "memo9999.sdt");
    EXPECT_NE(g_SystemScript.codeArea, nullptr);
    if (std::string(d.what) == "format word 2") {
      EXPECT_EQ(g_Scene.bgR, 128) << "the stored colour";
    }
  }
}

TEST(SaveRecord, UnterminatedFieldsAreReadWithinThem) {
  AdvHarness h;
  StartIdle(h);
  SaveBytes r = SaveTest_ValidRecord(g_SystemScript.pc);
  r.put32(kRecSnap + kSnChoiceOpen, 1);
  r.put32(kRecSnap + kSnChoiceLabels, 1);
  r.put32(kRecSnap + kSnChoiceCount, 2);
  r.put8(kRecSnap + kSnMsgShown, 1);
  // 255 bytes of text, then the lead byte of a two-byte character.
  r.text(kRecSnap + kSnLastText, std::string(255, 'x') + "\x82");
  r.text(kRecSnap + kSnItems, std::string(64, 'a'));
  r.text(kRecSnap + kSnItems + 64, std::string(63, 'b') + "\x88");
  r.text(kRecSnap + kSnLabels, "0101ab");
  r.text(kRecSnap + kSnLabels + 6, "0102cd");
  h.writeFile("save_01.sav", r.str());
  AVG_ResetScene();
  ASSERT_EQ(SAV_ReadSave(1), 1);
  EXPECT_EQ(g_Choice.count, 2);
  // The item's room is 64 bytes: three before the text, 60 of text and the terminator. Of the 64
  // letters stored, the last four are dropped.
  EXPECT_EQ(std::string(g_Choice.items[0] + 3), std::string(60, 'a')) << "cut to the item's room";
  EXPECT_EQ(std::string(g_Choice.items[1] + 3), std::string(60, 'b'));
  EXPECT_EQ(std::string(g_Choice.labels[0], 5), "0101a") << "a label keeps its terminator";
  // Six stored characters are cut to five, so that the last byte of the label can be the
  // terminator.
  EXPECT_EQ(std::string(g_Choice.labels[1], 5), "0102c");
  EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
}

// ---- slot lines ---------------------------------------------------------------------

TEST(SaveRecord, SlotLines) {
  AdvHarness h;
  StartIdle(h);
  SaveBytes r = SaveTest_ValidRecord(g_SystemScript.pc);
  r.put32(4, 2);
  h.writeFile("save_04.sav", r.str());
  char line[SAV_LINE_MAX];
  EXPECT_EQ(SAV_GetSlotLine(4, line), 1);
  // Two bytes for the wide space, 10 for the chapter title, two for the second space and 16 for
  // the date and time make 30. The empty line has the same length, which keeps the list aligned.
  EXPECT_EQ(strlen(line), 30u);
  EXPECT_EQ(std::string(line), std::string(SJ("　")) + SAV_ChapterTitle(2) + SJ("　") + "2026/12/27 09:41");
  EXPECT_EQ(strlen(SAV_ChapterTitle(2)), 10u);
  EXPECT_EQ(SAV_GetSlotLine(5, line), 0);
  EXPECT_EQ(std::string(line), SAV_EmptySlotLine());
  EXPECT_EQ(strlen(line), 30u);
  // Chapter 9 has no title. Its placeholder is five wide question marks, again 10 bytes, so the
  // line keeps its length.
  r.put32(4, 9);
  h.writeFile("save_06.sav", r.str());
  EXPECT_EQ(SAV_GetSlotLine(6, line), 1);
  EXPECT_EQ(std::string(line), std::string(SJ("　？？？？？　")) + "2026/12/27 09:41") << "chapter 9's placeholder";
  for (int c = -1; c <= 7; ++c) EXPECT_EQ(strlen(SAV_ChapterTitle(c)), 10u) << c;
  // A header alone: its line, not ok.
  h.writeFile("save_07.sav", r.str().substr(0, 24));
  EXPECT_EQ(SAV_GetSlotLine(7, line), 0);
  EXPECT_EQ(std::string(line), std::string(SJ("　？？？？？　")) + "2026/12/27 09:41");
}

TEST(SaveRecord, TextBlockFromTheNameDigits) {
  struct Case {
    const char* name;
    int value;
  } cases[] = {{"memo1234.sdt", 1234}, {"memo0007.sdt", 7}, {"a1b22.sdt", 1}, {"none.sdt", 0},
               {"memo9999.sdt", 9999}, {"memo10000.sdt", 10000}, {"m99999999999", 10000}};
  // The first run of digits counts, so "a1b22" gives 1, and a name without digits gives 0. Values
  // stop at 10000, which also keeps the eleven nines from overflowing an int.
  for (const Case& c : cases) EXPECT_EQ(SAV_NameDigits(c.name, strlen(c.name)), c.value) << c.name;
}

// ---- round trips through the load sequence ------------------------------------------------

void RunLoad(AdvHarness& h, int slot) {
  AVG_RequestLoad(slot);
  // The load state is 0 before the load starts as well as after it ends. Without this first wait
  // the second would be satisfied at once and the test would look at the old game.
  h.runUntil([] { return g_AvgSubState[AVG_SUB_LOAD] != 0; }, 3, "the load starts");
  h.runUntil([] { return g_AvgSubState[AVG_SUB_LOAD] == 0; }, 200, "the load ends");
}

TEST(SaveRecord, RoundTripOfAnOpenChoiceAndTheScene) {
  AdvHarness h;
  StartScenario(h);
  PrepareState();
  // Switches the prepared state to CD mode, so the main BGM is saved from channel 0 and
  // g_MainBgmChannel no longer counts. Channel 0 then needs BGM 12 in place of the 9 it held.
  g_Settings.sound = 0;
  g_CurrentBgm = 12;
  g_BgmChannels[0] = {12, 1, 1, 0, 1, 1, 255, 0, 230};
  ASSERT_EQ(SAV_WriteSave(2), 1);
  const int32_t pc = g_SystemScript.pc;
  const uint32_t waitCount = g_SystemScript.waitCount;
  // Something else happens before the load.
  AVG_CloseChoice();
  // Flags and chapter are changed after the save, so the values found later can only come from the
  // file.
  for (int i = 0; i < 256; ++i) g_EventFlags[i] = 0;
  AVG_SetChapter(0);
  // Without this the list of CDA_Play calls could hold some from before the load.
  h.clearCalls();
  RunLoad(h, 2);
  EXPECT_EQ(g_Chapter, 3);
  EXPECT_EQ(g_EventFlags[10], -70);
  EXPECT_EQ(std::string(g_ScriptName), "memo1234.sdt");
  EXPECT_EQ(g_SystemScript.pc, pc) << "the frame wait resumes where it was";
  EXPECT_EQ(g_SystemScript.state, 2);
  // Not an exact match: the script may already have waited some frames between the restore and
  // this check.
  EXPECT_GE(g_SystemScript.waitCount, waitCount);
  EXPECT_EQ(g_TextBlock, 1) << "memo1234 sets text block 1234";
  // 1234 is split into 1234 / 1000 = 1 for the block and the rest, 234, for the row.
  EXPECT_EQ(g_TextRow, 234);
  // The scene: the rectangle view, the colour, the time of day.
  EXPECT_EQ(g_Scene.bgNumber, 100);
  EXPECT_EQ(g_Scene.viewScaled, 1);
  EXPECT_EQ(g_Scene.viewX, 40);
  EXPECT_EQ(g_Scene.viewW, 320);
  EXPECT_EQ(g_Scene.viewH, 240);
  EXPECT_EQ(g_Scene.bgR, 120);
  EXPECT_EQ(g_TimeOfDay, 2);
  EXPECT_EQ(g_CharToneOverride, 1);
  // The message and the choice with its labels.
  EXPECT_EQ(g_Msg.active, 1);
  EXPECT_EQ(g_Msg.id, 9);
  EXPECT_EQ(g_Choice.count, 3);
  EXPECT_EQ(std::string(g_Choice.items[1] + 3), SJ("左へ"));
  EXPECT_EQ(std::string(g_Choice.labels[2], 4), "0103");
  EXPECT_EQ(g_Choice.labelFlag, 1);
  // The characters come back at once in their slots, on their layers,
  // drawn into bitmap 0.
  const int want[2][6] = {{5, 2, 1, 1, 128, 256}, {7, 4, 2, -1, 100, 200}};
  for (int s = 0; s < 2; ++s) {
    const CharSlot& c = g_CharSlots[s];
    // The rows of want leave out used and kind, which are the same for both characters: 1 and -1.
    EXPECT_EQ(std::vector<int>({c.used, c.id, c.pose, c.position, c.layer, c.brightness, c.alpha, c.kind}),
              std::vector<int>({1, want[s][0], want[s][1], want[s][2], want[s][3], want[s][4], want[s][5], -1}))
        << s;
    EXPECT_EQ(c.state, AVG_CHAR_IDLE) << s;
    EXPECT_EQ(c.baked, 1) << s << ": drawn into bitmap 0";
  }
  EXPECT_FALSE(g_CharSlots[2].used);
  // Music: channel 0 in state 1 is restarted with fade 30 (CD mode); the
  // stream channel 2 comes back; the looping sound by its slot, the
  // one-shot not.
  EXPECT_EQ(h.callsOf("CDA_Play("), std::vector<std::string>{"CDA_Play(12, 1, 1)"});
  EXPECT_EQ(g_CurrentBgm, 12);
  EXPECT_EQ(g_BgmChannels[2].number, 20);
  EXPECT_EQ(g_BgmChannels[2].target, 180);
  EXPECT_EQ(g_BgmChannels[2].loop, 0);
  EXPECT_EQ(g_SeSlots[4].used, 1);
  EXPECT_EQ(g_SeSlots[4].number, 33);
  EXPECT_EQ(g_SeSlots[4].loop, 1);
  EXPECT_EQ(g_SeSlots[4].target, 160);
  EXPECT_EQ(g_SeSlots[4].frames, 30);
  EXPECT_EQ(g_SeSlots[6].used, 0) << "one-shot sounds are not restored";
  EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
}

TEST(SaveRecord, RoundTripOfAPlainMessageLeavesItToTheScript) {
  AdvHarness h;
  StartScenario(h);
  AVG_OpenMsgWindow(1);
  // No choice is opened, which is what sets this apart from the round trip above: there the
  // message came back active together with its choice.
  AVG_ShowMessage(4, "plain", 1, 0, -1, -1);
  ASSERT_EQ(SAV_WriteSave(1), 1);
  RunLoad(h, 1);
  EXPECT_EQ(g_Msg.active, 0) << "the message command shows it again";
  EXPECT_EQ(g_Choice.count, 0);
  EXPECT_EQ(g_Msg.windowShown, 1) << "the window opens at once";
}

TEST(SaveRecord, BgmStatesIdleAndFadingOutAreNotRestarted) {
  AdvHarness h;
  // Of the four BGMs in the record, just number 8 is started as a stream, so it is the one that
  // needs a file.
  h.writeFile("ueb/bgm_008.ueb", WavTest_PcmFile(1, 22050, 16, std::string(4410, '\0')));
  StartIdle(h);
  SaveBytes r = SaveTest_ValidRecord(g_SystemScript.pc);
  const int s = kRecSnap;
  // The four channels carry the states 3, 1, 0 and 2. States 1 and 2 are started again; 3, fading
  // out, and 0, idle, are not.
  r.put32(s + kSnBgmNumber, 5);
  r.put32(s + kSnBgmState, 3);
  r.put32(s + kSnBgmNumber + 4, 6);
  r.put32(s + kSnBgmState + 4, 1);  // channel 1 as another writer might leave it
  r.put32(s + kSnBgmNumber + 8, 7);
  r.put32(s + kSnBgmState + 8, 0);
  r.put32(s + kSnBgmNumber + 12, 8);
  r.put32(s + kSnBgmState + 12, 2);
  r.put32(s + kSnBgmVolume + 12, 99);
  r.put32(s + kSnSeUsed, 1);
  r.put32(s + kSnSeNumber, 40);
  // A used slot with loop 0 is a one-shot sound, so the slot must stay empty after the load.
  r.put32(s + kSnSeLoop, 0);
  h.writeFile("save_01.sav", r.str());
  g_Settings.sound = 0;
  AVG_ResetScene();
  h.clearCalls();
  ASSERT_EQ(SAV_ReadSave(1), 1);
  EXPECT_EQ(h.callsOf("CDA_Play("), std::vector<std::string>{"CDA_Play(6, 1, 0)"}) << "channel 0 fading out is skipped";
  EXPECT_EQ(g_BgmChannels[2].number, -1) << "idle channel 2 stays idle";
  EXPECT_EQ(g_BgmChannels[3].number, 8);
  EXPECT_EQ(g_BgmChannels[3].target, 99);
  EXPECT_EQ(g_SeSlots[0].used, 0);
  EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
}

TEST(SaveRecord, FormatWordZeroLoadsNeutral) {
  AdvHarness h;
  StartIdle(h);
  SaveBytes r = SaveTest_ValidRecord(g_SystemScript.pc);
  r.put32(0, 0);
  // 20 differs from the neutral 128, so the result shows whether the stored colour was used. With
  // format word 0 it is ignored; the second load changes nothing but that word to 1 and gets 20.
  for (int i = 0; i < 3; ++i) r.put32(kRecSnap + kSnColour + 4 * i, 20);
  h.writeFile("save_01.sav", r.str());
  AVG_ResetScene();
  ASSERT_EQ(SAV_ReadSave(1), 1);
  EXPECT_EQ(g_Scene.bgR, 128);
  EXPECT_EQ(g_Scene.bgG, 128);
  EXPECT_EQ(g_Scene.bgB, 128);
  r.put32(0, 1);
  h.writeFile("save_01.sav", r.str());
  AVG_ResetScene();
  ASSERT_EQ(SAV_ReadSave(1), 1);
  EXPECT_EQ(g_Scene.bgR, 20);
}

TEST(SaveRecord, FileRemovedBeforeTheReadEndsInTheTitle) {
  AdvHarness h;
  StartIdle(h);
  h.writeFile("save_02.sav", SaveTest_ValidRecord(g_SystemScript.pc).str());
  AVG_RequestLoad(2);
  // The file goes after the request but before the game's next step, so the load begins and fails
  // at its read. The game then has to leave the load sequence by itself and go to the title.
  std::remove(h.path("save_02.sav").c_str());
  h.runUntil([] { return g_AvgSubState[AVG_SUB_LOAD] == 1; }, 3, "the load starts");
  h.runUntil([&h] { return h.mode() == 1; }, 200, "the title");
  EXPECT_EQ(SaveTest_FailBoxes(h, "save_02.sav"), 1);
  // A failed load must not leave drawing directed into a bitmap, or the title would not reach the
  // screen.
  EXPECT_EQ(g_RenderTarget, -1) << "rendering to the screen";
  EXPECT_EQ(g_AvgSubState[AVG_SUB_LOAD], 0);
}

}  // namespace

namespace {

TEST(SaveRecord, ASceneWithoutABackgroundSavesNone) {
  AdvHarness h;
  h.writeGameScript(kIdle);
  h.start();
  h.step(2);
  // The game is started by hand because StartIdle would load a background, and the test depends on
  // there being none.
  ASSERT_EQ(g_Scene.bgPresent, 0);
  SceneSnapshot s;
  AVG_SaveSceneState(&s);
  EXPECT_EQ(s.bgNumber, -1) << "not background 0";
  ASSERT_EQ(SAV_WriteSave(1), 1);
  AVG_ResetScene();
  ASSERT_EQ(SAV_ReadSave(1), 1);
  // The load has to take -1 as no background. Trying to open a picture for it would put up a box.
  EXPECT_TRUE(h.boxes().empty()) << (h.boxes().empty() ? "" : h.boxes()[0]);
}

}  // namespace
