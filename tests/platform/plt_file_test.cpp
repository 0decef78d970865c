// Data-file lookup on the host: names in any case, "\" as separator, CP932
// names on disk as UTF-8 or as raw bytes, and contained names.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include "platform/fake/fake_file.h"
#include "platform/plt_file.h"
#include "tests/support/fil_tempdir.h"

namespace {

class FileLookup : public FilTempDirTest {};

std::string Resolve(const char* game) {
  std::string host;
  return PLT_ResolvePath(game, &host) ? host : "(none)";
}

TEST_F(FileLookup, NamesAndFoldersInAnyCase) {
  FilTest_Write("Grp/Sub/Pic.BMP", "x");
  FilTest_Write("grp2/a.txt", "lower");
  FilTest_Write("grp2/A.TXT", "upper");
  const struct {
    const char* game;
    const char* host;
  } cases[] = {
      {"grp\\sub\\pic.bmp", "Grp/Sub/Pic.BMP"},
      {"GRP\\SUB\\PIC.BMP", "Grp/Sub/Pic.BMP"},
      {"grp/sub/pic.bmp", "Grp/Sub/Pic.BMP"},
      {"grp\\\\sub\\pic.bmp", "Grp/Sub/Pic.BMP"},
      {"grp\\sub", "Grp/Sub"},
      {"grp\\pic.bmp", "(none)"},
      {"grp\\sub\\pic.bmp\\x", "(none)"},
      // An exact name first; otherwise the first match in byte order.
      {"grp2\\a.txt", "grp2/a.txt"},
      {"grp2\\A.TXT", "grp2/A.TXT"},
      {"grp2\\a.TXT", "grp2/A.TXT"},
      {"", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Resolve(c.game), c.host) << c.game;
}

TEST_F(FileLookup, ShiftJisNamesOnDisk) {
  // "ソ" is 83 5C (its second byte is "\"), "ア" is 83 41 (its second byte
  // is "A"), "ヂ" is 83 61 (the same with "a").
  FilTest_Write("グラフ/ソ.bmp", "utf8 so");
  FilTest_Write("ア.BMP", "utf8 a");
  FilTest_Write("raw/\x83\x5C\x83\x41.dat", "raw bytes");  // not UTF-8: kept as raw bytes
  const struct {
    const char* game;
    const char* host;
  } cases[] = {
      {"\x83\x4F\x83\x89\x83\x74\\\x83\x5C.bmp", "グラフ/ソ.bmp"},
      {"\x83\x4F\x83\x89\x83\x74\\\x83\x5C.BMP", "グラフ/ソ.bmp"},
      {"\x83\x41.bmp", "ア.BMP"},
      {"\x83\x61.bmp", "(none)"},  // the trail byte is not folded
      {"RAW\\\x83\x5C\x83\x41.DAT", "raw/\x83\x5C\x83\x41.dat"},
      {"raw\\\x83\x5C\x83\x61.dat", "(none)"},
      {"raw\\\x83", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Resolve(c.game), c.host) << c.game;
  // New files get the UTF-8 form of their name.
  ASSERT_TRUE(PLT_WriteFileAtomic("\x83\x5C\x83\x74.txt", "n", 1));
  EXPECT_EQ(FilTest_Read("ソフ.txt"), "n");
}

TEST(FileNames, CompareAndContain) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } compares[] = {
      {"abc.BMP", "ABC.bmp", true}, {"abc", "abd", false}, {"abc", "ab", false}, {"", "", true},
      {"\x83\x41", "\x83\x41", true}, {"\x83\x41", "\x83\x61", false}, {"\x83\x5C" "a", "\x83\x5C" "A", true},
      {"a\x83", "A\x83", true},
  };
  for (const auto& c : compares) EXPECT_EQ(PLT_NameEqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
  const struct {
    const char* name;
    bool contained;
  } names[] = {
      {"a.bmp", true},        {"sub\\a.bmp", true},   {"..\\a.bmp", false}, {"sub\\..\\a", false},
      {"../a", false},        {"\\a", false},         {"/a", false},        {"c:\\a", false},
      {"...\\a", true},       {"a..b", true},         {"\x83\x5C..", true},  // the "\" is inside "ソ"
      {"\x83\x5C\\..", false}, {nullptr, false},
  };
  for (const auto& n : names) EXPECT_EQ(PLT_IsContainedName(n.name), n.contained) << (n.name ? n.name : "(null)");
}


// ---- closes and the test back end's file watcher ---------------------------------------

TEST_F(FileLookup, CloseReportsWhetherTheDescriptorClosed) {
  FilTest_Write("data/a.bin", "abc");
  int fd = PLT_OpenRead("DATA\\A.BIN");
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(PLT_Close(fd));
  EXPECT_FALSE(PLT_Close(fd));  // no longer open
  EXPECT_FALSE(PLT_Close(-1));
}

TEST_F(FileLookup, WatcherCountsOpensByNameAndFailsTheNextCloseOnce) {
  FilTest_Write("mov/a.mov", "a");
  FilTest_Write("mov/b.mov", "b");
  FilTest_Write("grp/a.mov", "c");
  FakeFailNextClose("MOV\\A.mov");
  int fds[4] = {PLT_OpenRead("mov\\a.mov"), PLT_OpenRead("mov/b.mov"), PLT_OpenRead("grp\\a.mov"),
                PLT_OpenRead("mov\\A.MOV")};
  for (int fd : fds) ASSERT_GE(fd, 0);
  EXPECT_EQ(PLT_OpenRead("mov\\none.mov"), -1);
  const struct {
    const char* name;
    int opens;
  } counts[] = {{"a.mov", 3}, {"mov\\a.mov", 2}, {"mov/A.MOV", 2}, {"b.mov", 1}, {"ov\\a.mov", 0},
                {"none.mov", 0}, {"grp/a.mov", 1}, {"", 0}};
  for (const auto& c : counts) EXPECT_EQ(FakeFileOpens(c.name), c.opens) << c.name;
  // b and grp\a do not match; the first close of mov\a fails, the second works.
  EXPECT_TRUE(PLT_Close(fds[1]));
  EXPECT_TRUE(PLT_Close(fds[2]));
  EXPECT_FALSE(PLT_Close(fds[0]));
  EXPECT_TRUE(PLT_Close(fds[3]));
  EXPECT_EQ(FakeFailedCloses(), 1);
  // The failed close released the descriptor all the same.
  EXPECT_FALSE(PLT_Close(fds[0]));
  FakeResetFiles();
  EXPECT_EQ(FakeFileOpens("a.mov"), 0);
  EXPECT_EQ(FakeFailedCloses(), 0);
}

}  // namespace
