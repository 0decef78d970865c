/*
 * Turns script source into bytes and runs them in the one global context, g_SystemScript. Loading
 * splits the assembled image into its header, from which the block table is taken, and the code
 * behind it; stepping then runs that context. The file helpers write the same image under "sdt"
 * instead. Since the context is shared, each load replaces the previous script.
 */
#include "tests/support/scr_fixture.h"
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include "game/script/scr_asm.h"
#include "platform/fake/fake_control.h"

std::vector<uint8_t> ScrTest_Assemble(const std::string& source) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_EQ(SCR_Assemble(source.c_str(), "test", &bytes, &error), 1) << error;
  return bytes;
}

int ScrTest_Load(const std::string& source, bool start) {
  std::vector<uint8_t> bytes = ScrTest_Assemble(source);
  // A failed assembly only records a failure and carries on, so an image too short for a header
  // stops here, before the context is changed.
  if (bytes.size() < SCR_HEADER_SIZE) return 0;
  ScriptContext* c = &g_SystemScript;
  free(c->codeArea);
  c->codeSize = (uint32_t)(bytes.size() - SCR_HEADER_SIZE);
  // One zeroed byte more than the code, so the block ends in a 0 and is never of size zero.
  c->codeArea = static_cast<uint8_t*>(calloc(1, c->codeSize + 1));
  memcpy(c->codeArea, bytes.data() + SCR_HEADER_SIZE, c->codeSize);
  memcpy(c->blocks, bytes.data() + 8, sizeof c->blocks);
  c->state = 0;
  strcpy(g_ScriptName, "test.sdt");
  return start ? SCR_StartBlock(c, 0) : 1;
}

void ScrTest_WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  // The result is ignored because the folder may already exist; a real failure shows up at fopen.
  mkdir("sdt", 0755);
  FILE* f = fopen(("sdt/" + name).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

void ScrTest_WriteScript(const std::string& name, const std::string& source) {
  ScrTest_WriteFile(name, ScrTest_Assemble(source));
}

int ScrTest_Step() { return SCR_Run(&g_SystemScript); }

int32_t ScrTest_Label(const std::string& source, const std::string& label) {
  std::vector<uint8_t> bytes;
  std::string error;
  std::map<std::string, int32_t> labels;
  EXPECT_EQ(SCR_Assemble(source.c_str(), "test", &bytes, &error, &labels), 1) << error;
  auto it = labels.find(label);
  EXPECT_NE(it, labels.end()) << label;
  // The failed expectation does not return, so the end iterator must not be read here.
  return it == labels.end() ? -1 : it->second;
}

size_t ScrTest_BoxCount() { return FakeBoxes().size(); }
std::string ScrTest_LastBox() { return FakeBoxes().empty() ? std::string() : FakeBoxes().back().text; }
bool ScrTest_LogHas(const std::string& text) {
  for (const std::string& l : FakeLogLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}
