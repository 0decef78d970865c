// Settings in the store of the current user (the fake back end's store in
// memory): load with defaults written back, save with the debug block
// first, value types, untouched foreign values.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/shell/cfg.h"
#include "platform/fake/fake_registry.h"

namespace {

// Checks the settings loader and saver from both sides: the globals the game reads and the values
// left in the in-memory store. A test seeds the store through PutDword or directly, or sets
// globals, then calls CFG_Load or CFG_Save and looks the result up with Find and Word. kStored,
// kDefaults and the table in SettingOf run in parallel, so index i must mean the same setting in
// all three.
const char* kKey = "SoftWare\\Fenn\\雪森 -ゆきもり-\\config";
// The order counts as well as the names: the tests compare position i of a freshly written key
// with kStored[i].
const char* kStored[15] = {"screen", "wait", "level", "ami", "win_eff", "win_bld", "win_prm", "msg_wait",
                           "msg_font", "sound", "bgm", "cd_fade", "se", "pcm_fmt", "end_next"};
// These serve both as the values the globals start with and as what a load writes into an empty
// store.
const int32_t kDefaults[15] = {0, 2, 1, 0, 1, 1, 0, 2, 0, 0, 1, 1, 1, 0, 0};

// The bytes go in low first whatever the host's byte order: 12345 (0x3039) is stored as 39 30 00
// 00. Negative settings are cast by the caller, so -5 becomes FB FF FF FF.
void PutDword(const char* key, const char* name, uint32_t v) {
  uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
  PLT_RegStoreSet(&FakeRegistry(), key, name, PLT_REG_DWORD, b, 4);
}

// Returns a pointer to the store's own value, so look it up again after anything that may change
// the key. Null means that either the key or the name is missing.
const PltRegValue* Find(const char* key, const char* name) {
  PltRegKey* k = PLT_RegFindKey(&FakeRegistry(), key);
  if (!k) return nullptr;
  for (const PltRegValue& v : k->values)
    if (PLT_RegNameEqual(v.name, name)) return &v;
  return nullptr;
}

// Undoes PutDword, starting at byte offset at. The top byte is made unsigned before the shift,
// because 128 or more shifted by 24 does not fit an int. The length is not checked, so at + 3 must
// lie inside the data.
int32_t Word(const std::vector<uint8_t>& d, size_t at = 0) {
  return (int32_t)(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | (uint32_t)d[at + 3] << 24);
}

// Gives the address of the live setting, not a copy; i must be 0 to 14.
int32_t* SettingOf(int i) {
  int32_t* words[15] = {&g_Settings.screen,   &g_Settings.wait,     &g_Settings.level,   &g_Settings.ami,
                        &g_Settings.win_eff,  &g_Settings.win_bld,  &g_Settings.win_prm, &g_Settings.msg_wait,
                        &g_Settings.msg_font, &g_Settings.sound,    &g_Settings.bgm,     &g_Settings.cd_fade,
                        &g_Settings.se,       &g_Settings.pcm_fmt,  &g_Settings.end_next};
  return words[i];
}

TEST(Settings, StartValues) {
  EXPECT_EQ(g_FrameRate, 60);
  EXPECT_EQ(g_SkipRead, 0);
  EXPECT_EQ(g_AutoMode, 0);
  EXPECT_EQ(g_Settings.auto_counter, 30);
  EXPECT_EQ(g_Settings.scene_replay, 0);
  EXPECT_EQ(g_ScreenMode, 0);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(*SettingOf(i), kDefaults[i]) << kStored[i];
  // Comparing addresses proves that both names are one variable, which is why a later test can
  // check the stored "SCREEN" through g_ScreenMode.
  EXPECT_EQ(&g_ScreenMode, &g_Settings.screen);
  EXPECT_EQ(g_Debug, 0);
  EXPECT_EQ(g_DebugSettings.one, 1);
}

TEST(Settings, CleanStartWritesTheFifteenDefaults) {
  CFG_Load();
  PltRegKey* k = PLT_RegFindKey(&FakeRegistry(), kKey);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->path, kKey) << "the key path as written, in UTF-8";
  // An ASSERT, because the loop below indexes the list without a check of its own.
  ASSERT_EQ(k->values.size(), 15u);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(k->values[i].name, kStored[i]);
    EXPECT_EQ(k->values[i].type, (uint32_t)PLT_REG_DWORD);
    ASSERT_EQ(k->values[i].data.size(), 4u);
    EXPECT_EQ(Word(k->values[i].data), kDefaults[i]) << kStored[i];
  }
  EXPECT_EQ(Find(kKey, "Debug"), nullptr) << "the debug block comes only with the first exit";
}

TEST(Settings, StoredValuesAreReadAndMissingOnesWrittenWithTheirDefault) {
  PutDword(kKey, "wait", 4);
  PutDword(kKey, "SCREEN", 1);  // names in any case
  // Out-of-range values reach the game unchanged.
  PutDword(kKey, "msg_font", 9);
  PutDword(kKey, "level", (uint32_t)-5);
  // A 4-byte binary value is read as the word.
  const uint8_t four[4] = {3, 0, 0, 0};
  PLT_RegStoreSet(&FakeRegistry(), kKey, "msg_wait", PLT_REG_BINARY, four, 4);
  // A value of another length is not a word: the default replaces it.
  const uint8_t eight[8] = {7, 0, 0, 0, 0, 0, 0, 0};
  // The first word of these eight bytes is 7, so a loader that took just the first four would
  // leave 7 in the setting instead of 0.
  PLT_RegStoreSet(&FakeRegistry(), kKey, "sound", PLT_REG_BINARY, eight, 8);
  CFG_Load();
  EXPECT_EQ(g_Settings.wait, 4);
  EXPECT_EQ(g_ScreenMode, 1);
  EXPECT_EQ(g_Settings.msg_font, 9);
  EXPECT_EQ(g_Settings.level, -5);
  EXPECT_EQ(g_Settings.msg_wait, 3);
  EXPECT_EQ(g_Settings.sound, 0);
  ASSERT_NE(Find(kKey, "sound"), nullptr);
  EXPECT_EQ(Find(kKey, "sound")->data.size(), 4u);
  EXPECT_EQ(Find(kKey, "msg_wait")->type, (uint32_t)PLT_REG_BINARY) << "a value that was read stays as it was";
  // The lookup ignores case and the first spelling survives, so the load did not rename the entry.
  EXPECT_EQ(Find(kKey, "screen")->name, "SCREEN");
  EXPECT_EQ(Word(Find(kKey, "bgm")->data), 1);
}

TEST(Settings, SaveWritesTheDebugBlockFirstThenTheFifteen) {
  g_Debug = 1;
  // Sixteen different numbers, so that a shifted or swapped word in the block shows up.
  for (int i = 0; i < 16; ++i) g_DebugWatch[i] = 100 + i;
  g_Settings.wait = 0;
  g_Settings.pcm_fmt = 5;
  g_Settings.end_next = 1;
  CFG_Save();
  PltRegKey* k = PLT_RegFindKey(&FakeRegistry(), kKey);
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(k->values.size(), 16u);
  EXPECT_EQ(k->values[0].name, "Debug");
  EXPECT_EQ(k->values[0].type, (uint32_t)PLT_REG_BINARY);
  const std::vector<uint8_t>& d = k->values[0].data;
  ASSERT_EQ(d.size(), 112u);
  for (int w = 0; w < 28; ++w) {
    // 112 bytes are 28 words. Words 0 and 1 are both 1, words 8 to 23 are g_DebugWatch[0] to [15],
    // so word 8 is 100 and word 23 is 115, and the rest are 0.
    int32_t expected = w == 0 ? 1 : w == 1 ? 1 : (w >= 8 && w <= 23) ? 100 + (w - 8) : 0;
    EXPECT_EQ(Word(d, (size_t)w * 4), expected) << "word " << w;
  }
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(k->values[i + 1].name, kStored[i]);
    EXPECT_EQ(Word(k->values[i + 1].data), *SettingOf(i)) << kStored[i];
  }
  // The block is never read back: debug mode is off at the next start.
  g_Debug = 0;
  // g_Debug was cleared just before, so a 1 here could come only from the stored block.
  CFG_Load();
  EXPECT_EQ(g_Debug, 0);
}

TEST(Settings, ForeignKeysAndValuesStayUntouched) {
  PutDword("Software\\WinmmBridge\\Global", "Volume", 77);
  PLT_RegStoreSet(&FakeRegistry(), "Software\\WinmmBridge\\Global", "Name", PLT_REG_SZ, "x\0", 2);
  // Two names in the game's own key that are not among the fifteen: load and save must leave them
  // alone too.
  PutDword(kKey, "high_check", 1);
  PutDword(kKey, "someone_else", 12345);
  CFG_Load();
  CFG_Save();
  EXPECT_EQ(Word(Find("Software\\WinmmBridge\\Global", "Volume")->data), 77);
  EXPECT_EQ(Find("Software\\WinmmBridge\\Global", "Name")->type, (uint32_t)PLT_REG_SZ);
  EXPECT_EQ(PLT_RegFindKey(&FakeRegistry(), "Software\\WinmmBridge\\Global")->values.size(), 2u);
  EXPECT_EQ(Word(Find(kKey, "someone_else")->data), 12345);
  EXPECT_EQ(Word(Find(kKey, "high_check")->data), 1);
}

TEST(Settings, FlagsAndValueHelpers) {
  int32_t flag = 0;
  CFG_ReadFlag("256_check", &flag);  // missing: its current value is written
  ASSERT_NE(Find(kKey, "256_check"), nullptr);
  EXPECT_EQ(Word(Find(kKey, "256_check")->data), 0);
  CFG_WriteFlag("256_check", 1);
  CFG_ReadFlag("256_check", &flag);
  EXPECT_EQ(flag, 1);
  // Return codes of the single-value helpers.
  CFG_SetRegistryPath("No\\Such\\Key");
  int32_t w = 42;
  // A failed read leaves the caller's variable as it was, so w can hold a default beforehand.
  EXPECT_EQ(CFG_ReadDword("wait", &w), -1) << "the key does not open";
  EXPECT_EQ(w, 42);
  char buf[8];
  EXPECT_EQ(CFG_ReadValue("wait", buf, sizeof buf), -1);
  CFG_SetRegistryPath("Other\\Key");
  // The two writers differ on success: 1 for a dword, 0 for a binary value. Both give -1 when the
  // key cannot be created.
  EXPECT_EQ(CFG_WriteDword("v", 5), 1);
  EXPECT_NE(CFG_ReadDword("absent", &w), 0);
  EXPECT_EQ(CFG_ReadDword("v", &w), 0);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(CFG_WriteBinary("b", "abcdef", 6), 0);
  EXPECT_EQ(CFG_ReadValue("b", buf, 6), 0);
  EXPECT_EQ(std::string(buf, 6), "abcdef");
  // Six stored bytes do not fit in four: the caller gets the store's own error code here, not -1.
  EXPECT_EQ(CFG_ReadValue("b", buf, 4), PLT_REG_ERR_MORE_DATA);
  FakeRegistryFailWrites(true);
  EXPECT_EQ(CFG_WriteDword("v", 6), -1) << "the key cannot be created";
  EXPECT_EQ(CFG_WriteBinary("b", "x", 1), -1);
  FakeRegistryFailWrites(false);
  CFG_SetAutoMode(1);
  EXPECT_EQ(g_AutoMode, 1);
  // Set by hand to show that switching auto mode off clears read skipping as well.
  g_SkipRead = 1;
  CFG_SetAutoMode(0);
  EXPECT_EQ(g_SkipRead, 0);
  EXPECT_EQ(g_AutoMode, 0);
}

// Writes fail from before the first call, so not even an empty key appears, and a default that
// cannot be written back still stays in its setting.
TEST(Settings, FailingStoreIsSilentAndKeepsTheDefaults) {
  FakeRegistryFailWrites(true);
  CFG_Load();
  CFG_Save();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(*SettingOf(i), kDefaults[i]);
  EXPECT_TRUE(FakeRegistry().keys.empty());
}

}  // namespace
