// Resources from loose files and pak archives: the lookup order, names in
// any case, duplicates, the boxes, and damaged archives.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <fcntl.h>
#include "game/shell/fil.h"
#include "game/shell/fil_pak.h"
#include "game/shell/fil_pak_build.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_text.h"
#include "tests/support/fil_tempdir.h"

namespace {

// Loads through FIL_LoadFile and returns the contents ("" when absent).
std::string Load(const char* folder, const char* name, uint32_t* size = nullptr) {
  uint8_t* buf = nullptr;
  uint32_t n = FIL_LoadFile(folder, name, &buf);
  if (size) *size = n;
  std::string s = buf ? std::string(reinterpret_cast<char*>(buf), n) : std::string();
  if (n == 0) { EXPECT_EQ(buf, nullptr) << "a failed load sets no buffer"; }
  free(buf);
  return s;
}

class PakLookup : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    FilTest_Write("grp/x.bmp", "loose x");
    FilTest_Write("grp/empty.bmp", "");
    FilTest_Write("grp/Loose.BMP", "loose only");
    FilTest_WritePak("grp.pak", {{"a.bmp", "member a"},
                                 {"x.bmp", "member x"},
                                 {"empty.bmp", "member empty"},
                                 {"Dup.bmp", "first dup"},
                                 {"DUP.BMP", "second dup"},
                                 {"both.bmp", "from grp.pak"}});
    FilTest_WritePak("pak/GRP.PAK", {{"only2.bmp", "from pak folder"}, {"both.bmp", "from pak\\grp.pak"}});
  }
};

TEST_F(PakLookup, OrderOfPlaces) {
  const struct {
    const char* folder;
    const char* name;
    const char* loaded;  // nullptr: not found
    int exists;          // FIL_ResourceExists
  } cases[] = {
      // A loose file wins the load, the exists-test reports the member first.
      {"grp", "x.bmp", "loose x", 2},
      // An empty loose file counts as absent: the member is loaded.
      {"grp", "empty.bmp", "member empty", 3},
      {"grp", "a.bmp", "member a", 1},
      {"grp", "Loose.BMP", "loose only", 1},
      // "%s.pak" before "pak\%s.pak".
      {"grp", "both.bmp", "from grp.pak", 6},
      {"grp", "only2.bmp", "from pak folder", 1},
      // Names and folders in any case.
      {"grp", "A.BMP", "member a", 1},
      {"GRP", "x.BMP", "loose x", 2},
      {"grp", "loose.bmp", "loose only", 1},
      {"Grp", "ONLY2.bmp", "from pak folder", 1},
      // The first of two entries with the same name wins.
      {"grp", "dup.bmp", "first dup", 4},
      {"grp", "missing.bmp", nullptr, 0},
      {"nofolder", "x.bmp", nullptr, 0},
  };
  for (const auto& c : cases) {
    std::string where = std::string(c.folder) + "\\" + c.name;
    std::string got = Load(c.folder, c.name);
    EXPECT_EQ(got, c.loaded ? c.loaded : "") << where;
    EXPECT_EQ(FIL_ResourceExists(c.folder, c.name), c.exists) << where;
  }
  EXPECT_EQ(FIL_FindInPak("grp.pak", "DUP.bmp"), 4);
  EXPECT_EQ(FIL_FindInPak("pak\\grp.pak", "both.bmp"), 2);
  EXPECT_EQ(FIL_FindInPak("grp\\x.bmp", "x.bmp"), 0) << "a file that is no archive";
  EXPECT_EQ(FIL_FindInPak("none.pak", "x.bmp"), 0);
}

TEST_F(PakLookup, BoxesOfMissingResources) {
  EXPECT_EQ(Load("grp", "missing.bmp"), "");
  EXPECT_EQ(Load(nullptr, "nothing.txt"), "");
  EXPECT_EQ(Load(nullptr, "grp\\empty.bmp"), "") << "without a folder an empty file is absent";
  ASSERT_EQ(FakeBoxes().size(), 3u);
  EXPECT_EQ(FakeBoxes()[0].text, "ファイルが開けません[grp,missing.bmp]");
  EXPECT_EQ(FakeBoxes()[0].caption, "警告");
  EXPECT_EQ(FakeBoxes()[1].text, "ファイルが開けません[nothing.txt]");
  EXPECT_EQ(FakeBoxes()[2].text, "ファイルが開けません[grp\\empty.bmp]");
  // Found resources show nothing, and neither does the exists-test.
  EXPECT_EQ(Load(nullptr, "grp\\x.bmp"), "loose x");
  EXPECT_EQ(FIL_ResourceExists("grp", "missing.bmp"), 0);
  EXPECT_EQ(FakeBoxes().size(), 3u);
}

TEST_F(PakLookup, NamesFromDataStayInsideTheirFolder) {
  FilTest_Write("secret.txt", "outside");
  const char* names[] = {"..\\secret.txt", "../secret.txt", "sub\\..\\..\\secret.txt", "\\secret.txt",
                         "/secret.txt", "C:\\secret.txt"};
  for (const char* n : names) {
    EXPECT_EQ(Load("grp", n), "") << n;
    EXPECT_EQ(FIL_ResourceExists("grp", n), 0) << n;
  }
  EXPECT_EQ(FakeBoxes().size(), 6u);
  // The program's own paths, without a folder, are not data names.
  EXPECT_EQ(Load(nullptr, "grp\\..\\secret.txt"), "outside");
}

TEST_F(PakLookup, MemberThatDecodesShortKeepsItsZeroTail) {
  FilTest_WritePak("sdt.pak", {{"short.sdt", "0123456789"}}, FIL_PAK_FAULT_SIZE_LARGER);
  uint32_t size = 0;
  uint8_t* buf = nullptr;
  size = FIL_LoadFromPak("sdt.pak", "short.sdt", &buf);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 10), "0123456789");
  // The buffer is the declared 110 bytes, its tail zero.
  for (int i = 10; i < 110; ++i) EXPECT_EQ(buf[i], 0) << i;
  free(buf);
  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes()[0].text, "デコーディングサイズと、確保バッファサイズが同一ではありません。[short.sdt]");
}

TEST_F(PakLookup, MemberLongerThanDeclaredNeverReportsMoreThanItsBuffer) {
  std::string data = FilTest_Text(1000, 5);
  FilTest_WritePak("sdt.pak", {{"long.sdt", data}}, FIL_PAK_FAULT_SIZE_SMALLER);
  uint8_t* buf = nullptr;
  uint32_t size = FIL_LoadFromPak("sdt.pak", "long.sdt", &buf);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(size, 500u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 500), data.substr(0, 500));
  free(buf);
  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes()[0].text, "デコーディングサイズと、確保バッファサイズが同一ではありません。[long.sdt]");
}

TEST_F(PakLookup, CachedDirectoryIsReadAgainWhenTheArchiveChanges) {
  EXPECT_EQ(FIL_FindInPak("grp.pak", "a.bmp"), 1);
  // Same size, new contents: the modification time (in nanoseconds) and the
  // inode tell the cache the file is another.
  FilTest_WritePak("grp.pak", {{"b.bmp", "member a"},
                               {"x.bmp", "member x"},
                               {"empty.bmp", "member empty"},
                               {"Dup.bmp", "first dup"},
                               {"DUP.BMP", "second dup"},
                               {"both.bmp", "from grp.pak"}});
  // Rewritten in place (same inode, same size); only the time tells.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, "grp.pak", times, 0), 0);
  EXPECT_EQ(FIL_FindInPak("grp.pak", "a.bmp"), 0);
  EXPECT_EQ(FIL_FindInPak("grp.pak", "b.bmp"), 1);
  EXPECT_EQ(Load("grp", "b.bmp"), "member a");
}

// Damaged archives made by mkpak: none crashes or reads outside its buffers
// (the tests run under ASan), and each gives the program's own message.
TEST_F(PakLookup, DamagedArchives) {
  const struct {
    int fault;
    const char* loaded;   // what FIL_LoadFile gives for "first.bmp"
    const char* box;      // the last box shown
    const char* logPart;  // a part of a log line, or nullptr
  } cases[] = {
      {FIL_PAK_FAULT_NONE, "first member", nullptr, nullptr},
      {FIL_PAK_FAULT_BAD_MAGIC, "", "ファイルが開けません[bad,first.bmp]", nullptr},
      {FIL_PAK_FAULT_HEADER_ONLY, "", "ファイルが開けません[bad,first.bmp]", nullptr},
      {FIL_PAK_FAULT_COUNT_PAST_END, "", "ファイルが開けません[bad,first.bmp]", "エントリ数"},
      {FIL_PAK_FAULT_ENTRY_PAST_END, "", "ファイルが開けません[bad,first.bmp]", "ファイルの外"},
      {FIL_PAK_FAULT_STORED_BELOW_8, "", "ファイルが開けません[bad,first.bmp]", "ファイルの外"},
      {FIL_PAK_FAULT_NAME_UNTERMINATED, "", "ファイルが開けません[bad,first.bmp]", "終端"},
      {FIL_PAK_FAULT_SIZE_HUGE, "", "ファイルが開けません[bad,first.bmp]", "展開サイズ"},
      {FIL_PAK_FAULT_TRUNCATED_STREAM, nullptr, "デコーディングサイズと、確保バッファサイズが同一ではありません。[first.bmp]",
       nullptr},
      {FIL_PAK_FAULT_FILE_TRUNCATED, "", "ファイルが開けません[bad,first.bmp]", "ファイルの外"},
  };
  std::string first = FilTest_Text(3000, 11);
  // Made by the tool when it is built, else by the same builder in-process.
  std::string tool = std::string(TEST_BINARY_DIR) + "/mkpak";
  struct stat st;
  bool haveTool = stat(tool.c_str(), &st) == 0;
  FilTest_Write("badsrc/first.bmp", first);
  FilTest_Write("badsrc/second.bmp", "second member");
  for (const auto& c : cases) {
    SCOPED_TRACE(g_PakFaultNames[c.fault]);
    FIL_ClearPakCache();
    if (haveTool) {
      std::string cmd = tool + " badsrc bad.pak --fault " + g_PakFaultNames[c.fault] + " >/dev/null";
      ASSERT_EQ(system(cmd.c_str()), 0);
    } else {
      FilTest_WritePak("bad.pak", {{"first.bmp", first}, {"second.bmp", "second member"}}, c.fault);
    }
    size_t boxes = FakeBoxes().size(), logs = FakeLogLines().size();
    std::string got = Load("bad", "first.bmp");
    if (c.fault == FIL_PAK_FAULT_NONE) { EXPECT_EQ(got, first); }
    else if (c.loaded) EXPECT_EQ(got, c.loaded);
    else EXPECT_EQ(got, first.substr(0, got.size())) << "a cut stream gives its first bytes";
    if (c.box) {
      ASSERT_GT(FakeBoxes().size(), boxes);
      EXPECT_EQ(FakeBoxes().back().text, c.box);
    } else {
      EXPECT_EQ(FakeBoxes().size(), boxes);
    }
    if (c.logPart) {
      bool found = false;
      for (size_t i = logs; i < FakeLogLines().size(); ++i) found |= FakeLogLines()[i].find(c.logPart) != std::string::npos;
      EXPECT_TRUE(found) << "no log line with " << c.logPart;
    }
    // Members that are whole still load where the directory is sound.
    std::string second = Load("bad", "second.bmp");
    bool directorySound = c.fault != FIL_PAK_FAULT_BAD_MAGIC && c.fault != FIL_PAK_FAULT_HEADER_ONLY &&
                          c.fault != FIL_PAK_FAULT_COUNT_PAST_END && c.fault != FIL_PAK_FAULT_FILE_TRUNCATED;
    EXPECT_EQ(second, directorySound ? "second member" : "");
  }
}

}  // namespace

namespace {

// The content tool end to end: a folder packed by mkpak loads member by
// member, and its damaged variant gives the program's own message.
TEST_F(PakLookup, ArchiveMadeByTheTool) {
  std::string tool = std::string(TEST_BINARY_DIR) + "/mkpak";
  struct stat st;
  if (stat(tool.c_str(), &st) != 0) GTEST_SKIP() << "mkpak is not built";
  // Random bytes hardly compress, so half the stream could still reach the
  // declared size: it decodes short rather than being refused.
  std::string text = FilTest_Random(50000, 21);
  FilTest_Write("src/Scene01.SDT", text);
  FilTest_Write("src/ソ.sdt", "shift-jis name");
  ASSERT_EQ(system((tool + " src sdt.pak >/dev/null").c_str()), 0);
  EXPECT_EQ(Load("sdt", "scene01.sdt"), text);
  EXPECT_EQ(Load("sdt", "\x83\x5C.SDT"), "shift-jis name");
  ASSERT_EQ(system((tool + " src sdt.pak --fault truncated-stream >/dev/null").c_str()), 0);
  size_t boxes = FakeBoxes().size();
  std::string cut = Load("sdt", "scene01.sdt");
  EXPECT_LT(cut.size(), text.size());
  EXPECT_EQ(cut, text.substr(0, cut.size()));
  ASSERT_EQ(FakeBoxes().size(), boxes + 1);
  EXPECT_EQ(FakeBoxes().back().text, "デコーディングサイズと、確保バッファサイズが同一ではありません。[Scene01.SDT]");
  // Well-compressed text cut in half cannot reach its declared size at all:
  // the size is refused before anything is allocated, and the member is absent.
  FilTest_Write("src/Scene01.SDT", FilTest_Text(50000, 22));
  ASSERT_EQ(system((tool + " src sdt.pak --fault truncated-stream >/dev/null").c_str()), 0);
  EXPECT_EQ(Load("sdt", "scene01.sdt"), "");
  EXPECT_EQ(FakeBoxes().back().text, "ファイルが開けません[sdt,scene01.sdt]");
  EXPECT_NE(FakeLogLines().back().find("展開サイズ"), std::string::npos);
}

}  // namespace

namespace {

// One broken field of the first member at a time: the exists-test answers
// exactly as the load does, and the boxes are those of the load alone.
TEST_F(PakLookup, ExistsAnswersAsTheLoadDoesForEveryBrokenField) {
  const std::string first = FilTest_Text(3000, 11);
  FilTest_WritePak("bad.pak", {{"first.bmp", first}, {"second.bmp", "second member"}});
  const std::string good = FilTest_Read("bad.pak");
  auto get32 = [&](size_t at) {
    return (uint32_t)(uint8_t)good[at] | (uint32_t)(uint8_t)good[at + 1] << 8 |
           (uint32_t)(uint8_t)good[at + 2] << 16 | (uint32_t)(uint8_t)good[at + 3] << 24;
  };
  const size_t kEntry = 8;  // the first directory entry
  const uint32_t offset = get32(kEntry + 24), stored = get32(kEntry + 28);
  const uint32_t real = get32(offset + 4);
  ASSERT_EQ(real, first.size());
  ASSERT_LT(stored * 3, real);
  enum Field { kNone, kDeclared, kStored, kOffset, kCount, kName };
  const char* const kRefused = "ファイルが開けません[bad,first.bmp]";
  const char* const kMismatch = "デコーディングサイズと、確保バッファサイズが同一ではありません。[first.bmp]";
  const struct {
    const char* what;
    Field field;
    uint32_t value;
    bool loads;
    const char* box;  // the last box shown, or nullptr for none
  } cases[] = {
      {"sound", kNone, 0, true, nullptr},
      {"declared 0", kDeclared, 0, false, kRefused},
      {"declared a byte short", kDeclared, real - 1, true, kMismatch},
      {"declared a byte long", kDeclared, real + 1, true, kMismatch},
      // This text packs to far less than a third of its size: twice the
      // size is out of its stream's reach.
      {"declared twice the size", kDeclared, real * 2, false, kRefused},
      {"declared 100 more", kDeclared, real + 100, true, kMismatch},
      {"declared 2^24-1", kDeclared, 0xFFFFFFu, false, kRefused},
      {"declared 2^31-1", kDeclared, 0x7FFFFFFFu, false, kRefused},
      {"declared 2^32-1", kDeclared, 0xFFFFFFFFu, false, kRefused},
      {"stored 0", kStored, 0, false, kRefused},
      {"stored 8", kStored, 8, false, kRefused},
      {"stored 9", kStored, 9, false, kRefused},
      {"stored past the end", kStored, (uint32_t)good.size(), false, kRefused},
      {"offset 4", kOffset, 4, false, kRefused},
      {"offset 8", kOffset, 8, false, kRefused},
      {"offset a byte early", kOffset, offset - 1, false, kRefused},
      {"offset a byte late", kOffset, offset + 1, false, kRefused},
      {"entry past the file", kOffset, 0x7FFFFF00u, false, kRefused},
      {"count past the file", kCount, 1000, false, kRefused},
      {"name without terminator", kName, 0, false, kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string pak = good;
    auto put32 = [&](size_t at, uint32_t v) {
      for (int k = 0; k < 4; ++k) pak[at + k] = (char)(v >> (8 * k));
    };
    if (c.field == kDeclared) put32(offset + 4, c.value);
    if (c.field == kStored) put32(kEntry + 28, c.value);
    if (c.field == kOffset) put32(kEntry + 24, c.value);
    if (c.field == kCount) put32(4, c.value);
    if (c.field == kName) memset(&pak[kEntry], 'x', 24);
    FIL_ClearPakCache();
    FilTest_Write("bad.pak", pak);
    const size_t boxes = FakeBoxes().size();
    int exists = FIL_ResourceExists("bad", "first.bmp");
    EXPECT_EQ(FakeBoxes().size(), boxes) << "the exists-test shows nothing";
    std::string got = Load("bad", "first.bmp");
    EXPECT_EQ(exists != 0, !got.empty()) << "exists " << exists << ", loaded " << got.size() << " bytes";
    EXPECT_EQ(!got.empty(), c.loads);
    if (c.loads) {
      EXPECT_EQ(exists, 1);
      size_t n = std::min(got.size(), first.size());
      EXPECT_EQ(got.substr(0, n), first.substr(0, n));
    }
    if (c.box) {
      ASSERT_EQ(FakeBoxes().size(), boxes + 1);
      EXPECT_EQ(FakeBoxes().back().text, c.box);
    } else {
      EXPECT_EQ(FakeBoxes().size(), boxes);
    }
  }
}

// A stream too short to give a byte counts as absent in both calls; one
// that gives its single byte loads.
TEST_F(PakLookup, StreamsOfOneOrTwoBytes) {
  const struct {
    std::string stream;
    uint32_t declared;
    const char* loaded;  // "" when refused
  } cases[] = {
      {"\x01", 1, ""},         // a flag and nothing after it
      {"\x01" "a", 1, "a"},    // one literal
      {"\x00" "a", 1, ""},     // a match cut after its first byte
      {"\x01" "a", 2, "a"},    // one byte more declared: decodes short (the box)
      {"\x01" "a", 145, ""},   // out of any two-byte stream's reach
      {std::string("\x00\x00\x00", 3), 3, "   "},  // one match of spaces from the ring
  };
  for (const auto& c : cases) {
    std::string block(8, '\0');
    for (int k = 0; k < 4; ++k) block[4 + k] = (char)(c.declared >> (8 * k));
    block += c.stream;
    std::string pak = "KCAP";
    pak += std::string("\x01\0\0\0", 4);
    std::string entry(32, '\0');
    memcpy(&entry[0], "m.bin", 5);
    uint32_t at = 8 + 32, size = (uint32_t)block.size();
    for (int k = 0; k < 4; ++k) entry[24 + k] = (char)(at >> (8 * k)), entry[28 + k] = (char)(size >> (8 * k));
    FIL_ClearPakCache();
    FilTest_Write("tiny.pak", pak + entry + block);
    std::string got = Load("tiny", "m.bin");
    EXPECT_EQ(got, c.loaded) << testing::PrintToString(c.stream) << " declared " << c.declared;
    EXPECT_EQ(FIL_ResourceExists("tiny", "m.bin"), got.empty() ? 0 : 1) << testing::PrintToString(c.stream);
  }
}

}  // namespace
