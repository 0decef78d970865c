/*
 * Builds animation and picture files in memory and writes them under grp, where the loaders look
 * for the bare names. Setup empties the global call list before the recording families fill it.
 * Teardown frees the animations and restores the families before the base fixture finishes,
 * because this state is global and would leak into the next test. The last helpers read what the
 * fake platform collected.
 */
#include "tests/display/ani_fixture.h"

#include <gtest/gtest.h>

#include "game/display/dsp_dispatch.h"
#include "platform/fake/fake_control.h"
#include "tests/display/dsp_recorder.h"
#include "tools/mkbmp/mkbmp_write.h"

void AniTest::SetUp() {
  FilTempDirTest::SetUp();
  g_DspCalls.clear();
  DspTest_RecordAll();
}

void AniTest::TearDown() {
  DSP_FreeAllAni();
  DSP_ResetFamilies();
  FilTempDirTest::TearDown();
}

MkAni AniTest_Describe(const std::string& text) {
  MkAni a;
  std::string error;
  // ASSERT_TRUE needs a void function, so a parse error is recorded here and the caller still gets
  // what was parsed.
  EXPECT_TRUE(MKANI_Parse(text, &a, &error)) << error;
  return a;
}

void AniTest_WriteAni(const std::string& name, const MkAni& a) {
  const std::vector<uint8_t> bytes = MKANI_Write(a);
  FilTest_Write("grp/" + name, std::string(bytes.begin(), bytes.end()));
}

void AniTest_WriteAniText(const std::string& name, const std::string& text) {
  AniTest_WriteAni(name, AniTest_Describe(text));
}

void AniTest_WriteBmp(const std::string& name, int bits, int w, int h, bool alpha, uint32_t seed) {
  const std::vector<uint8_t> bytes = MKBMP_Write(MKBMP_Pattern(bits, w, h, seed, 256, alpha));
  FilTest_Write("grp/" + name, std::string(bytes.begin(), bytes.end()));
}

int AniTest_Load(int slot, const std::string& name, const std::string& text) {
  AniTest_WriteAniText(name, text);
  return ANI_LoadFile(slot, name.c_str(), nullptr, 256);
}

std::vector<std::string> AniTest_Boxes() {
  std::vector<std::string> out;
  for (const FakeBox& b : FakeBoxes()) out.push_back(b.text);
  return out;
}

int AniTest_LogCount(const std::string& text) {
  int n = 0;
  for (const std::string& l : FakeLogLines())
    if (l.find(text) != std::string::npos) n++;
  return n;
}
