// Whole-file helpers: reads by count, atomic writes, appends, the patch of
// a range, existence and extensions.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include "game/shell/fil.h"
#include "tests/support/fil_tempdir.h"

namespace {

class FileIo : public FilTempDirTest {};

TEST_F(FileIo, PatchFarPastTheEndOfASmallFile) {
  FilTest_Write("Sys.sav", std::string(100, 'a'));
  const char part[] = "PART";
  EXPECT_EQ(FIL_PatchFile("sys.SAV", part, 640000, 4), 100u);
  std::string f = FilTest_Read("Sys.sav");
  ASSERT_EQ(f.size(), 640004u);
  EXPECT_EQ(f.substr(0, 100), std::string(100, 'a'));
  EXPECT_EQ(f.find_first_not_of('\0', 100), 640000u) << "zero-filled between";
  EXPECT_EQ(f.substr(640000), "PART");
}

TEST_F(FileIo, PatchCases) {
  const struct {
    const char* what;
    const char* before;  // nullptr: no file
    uint32_t offset;
    const char* data;
    uint32_t result;
    std::string after;
  } cases[] = {
      {"missing file", nullptr, 3, "xy", 0, std::string("\0\0\0xy", 5)},
      {"inside", "abcdef", 2, "XY", 6, "abXYef"},
      {"up to the end", "abcdef", 4, "XY", 6, "abcdXY"},
      {"across the end", "abcdef", 5, "XY", 6, "abcdeXY"},
      {"empty file", "", 0, "XY", 0, "XY"},
  };
  for (const auto& c : cases) {
    remove("p.bin");
    if (c.before) FilTest_Write("p.bin", c.before);
    EXPECT_EQ(FIL_PatchFile("p.bin", c.data, c.offset, (uint32_t)strlen(c.data)), c.result) << c.what;
    EXPECT_EQ(FilTest_Read("p.bin"), c.after) << c.what;
  }
}

TEST_F(FileIo, ReadsReportTheBytesRead) {
  FilTest_Write("data\\..\\f.bin", "");  // a host name with a backslash is just a name
  FilTest_Write("f.bin", "0123456789");
  char buf[32] = {};
  EXPECT_EQ(FIL_ReadHead("F.BIN", buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(FIL_ReadHead("f.bin", buf, 32), 10u) << "a short file gives what it has";
  EXPECT_EQ(FIL_ReadAt("f.bin", buf, 8, 4), 2u);
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_EQ(FIL_ReadAt("f.bin", buf, 20, 4), 0u);
  EXPECT_EQ(FIL_ReadAt("none.bin", buf, 0, 4), 0u);
  EXPECT_EQ(FIL_ReadHead("none.bin", buf, 4), 0u);
  uint8_t* whole = nullptr;
  EXPECT_EQ(FIL_ReadWhole("f.bin", &whole), 10u);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(whole), 10), "0123456789");
  free(whole);
  whole = nullptr;
  FilTest_Write("empty.bin", "");
  EXPECT_EQ(FIL_ReadWhole("empty.bin", &whole), 0u);
  EXPECT_EQ(whole, nullptr) << "no buffer for an empty file";
  mkdir("adir", 0755);
  EXPECT_EQ(FIL_ReadWhole("adir", &whole), 0u);
  EXPECT_EQ(FIL_FileExists("adir"), 0) << "a folder is no file";
  EXPECT_EQ(FIL_FileExists("F.bin"), 1);
  EXPECT_EQ(FIL_FileExists("g.bin"), 0);
}

TEST_F(FileIo, WriteCreatesOrReplacesAtomically) {
  EXPECT_EQ(FIL_WriteFile("save_00.sav", "abc", 3), 3u);
  EXPECT_EQ(FilTest_Read("save_00.sav"), "abc");
  // Replacing keeps the file's mode, and the name it had in another case.
  chmod("save_00.sav", 0640);
  EXPECT_EQ(FIL_WriteFile("SAVE_00.SAV", "defg", 4), 4u);
  EXPECT_EQ(FilTest_Read("save_00.sav"), "defg");
  struct stat st;
  ASSERT_EQ(stat("save_00.sav", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(FilTest_Exists("SAVE_00.SAV"));
  // No temporary file is left behind.
  int entries = 0;
  DIR* d = opendir(".");
  while (struct dirent* e = readdir(d)) entries += e->d_name[0] != '.';
  closedir(d);
  EXPECT_EQ(entries, 1);
  // Into a folder found in any case; a missing folder fails.
  mkdir("Err", 0755);
  EXPECT_EQ(FIL_WriteFile("err\\debug.txt", "x", 1), 1u);
  EXPECT_EQ(FilTest_Read("Err/debug.txt"), "x");
  EXPECT_EQ(FIL_WriteFile("nofolder\\a.txt", "x", 1), 0u);
}

TEST_F(FileIo, ReadOnlyTargetRefusesTheWrite) {
  FilTest_Write("ro.sav", "old");
  chmod("ro.sav", 0444);
  EXPECT_EQ(FIL_WriteFile("ro.sav", "new", 3), 0u);
  EXPECT_EQ(FIL_PatchFile("ro.sav", "N", 0, 1), 3u) << "the previous size, as always";
  EXPECT_EQ(FilTest_Read("ro.sav"), "old");
  mkdir("dir.sav", 0755);
  EXPECT_EQ(FIL_WriteFile("dir.sav", "new", 3), 0u);
}

TEST_F(FileIo, AppendCreatesAndExtends) {
  EXPECT_EQ(FIL_AppendFile("log.txt", "ab", 2), 2u);
  EXPECT_EQ(FIL_AppendFile("LOG.txt", "cd", 2), 2u);
  EXPECT_EQ(FilTest_Read("log.txt"), "abcd");
  EXPECT_EQ(FIL_AppendFile("missing\\log.txt", "ab", 2), 0u);
}

TEST(FileExtension, Cases) {
  const struct {
    const char* name;
    const char* ext;  // nullptr: none
  } cases[] = {
      {"x.tar.gz", "gz"}, {"a.b.c", "c"}, {"pic.bmp", "bmp"}, {"noext", nullptr},
      {".hidden", nullptr}, {"trail.", ""}, {"", nullptr},
  };
  for (const auto& c : cases) {
    const char* e = FIL_GetExtension(c.name);
    if (!c.ext) EXPECT_EQ(e, nullptr) << c.name;
    else {
      ASSERT_NE(e, nullptr) << c.name;
      EXPECT_STREQ(e, c.ext) << c.name;
    }
  }
}

}  // namespace
