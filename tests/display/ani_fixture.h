// Animation test helpers: a temporary game folder with ".ani" files written
// from descriptions and BMP pictures, the recording family table, and a
// clean animation state at the end of each test.
#pragma once
#include <string>
#include <vector>

#include "game/display/ani.h"
#include "tests/support/fil_tempdir.h"
#include "tools/mkani/mkani_write.h"

class AniTest : public FilTempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The description parsed (a parse error fails the test).
MkAni AniTest_Describe(const std::string& text);
// Writes grp\<name>.
void AniTest_WriteAni(const std::string& name, const MkAni& a);
void AniTest_WriteAniText(const std::string& name, const std::string& text);
void AniTest_WriteBmp(const std::string& name, int bits, int w, int h, bool alpha = false, uint32_t seed = 1);
// Writes grp\<name> from the description and loads it into the slot.
int AniTest_Load(int slot, const std::string& name, const std::string& text);
// Texts (UTF-8) of the boxes shown since the start of the test.
std::vector<std::string> AniTest_Boxes();
// Log lines containing the text.
int AniTest_LogCount(const std::string& text);
