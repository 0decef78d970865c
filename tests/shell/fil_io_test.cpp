// Whole-file helpers: reads by count, atomic writes, appends, the patch of
// a range, existence and extensions.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include "game/shell/fil.h"
#include "platform/fake/fake_file.h"
#include "tests/support/fil_tempdir.h"

namespace {

// These tests run the whole-file calls on real files in the test's working directory and compare
// each returned count with what is then on disk. Files are set up and read back under their host
// names, while the calls under test often get the same name in another case or with a backslash as
// separator. Counts alone are ambiguous, so the tests also check the contents, the failure flag or
// the file identity. Failures come from file modes, folders in place of files, or a simulated open
// failure that is switched off again before the test goes on.
class FileIo : public FilTempDirTest {};

TEST_F(FileIo, PatchFarPastTheEndOfASmallFile) {
  FilTest_Write("Sys.sav", std::string(100, 'a'));
  const char part[] = "PART";
  // The result is the size before the patch, 100, neither the 4 bytes written nor the new size of
  // 640000 + 4 = 640004.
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
    // A std::string, because the expected contents may hold zero bytes: the first row passes its
    // length, 5, or the text would end at the first zero.
    std::string after;
  } cases[] = {
      {"missing file", nullptr, 3, "xy", 0, std::string("\0\0\0xy", 5)},
      {"inside", "abcdef", 2, "XY", 6, "abXYef"},
      {"up to the end", "abcdef", 4, "XY", 6, "abcdXY"},
      {"across the end", "abcdef", 5, "XY", 6, "abcdeXY"},
      {"empty file", "", 0, "XY", 0, "XY"},
  };
  for (const auto& c : cases) {
    // Each row starts without the file, so a null "before" really means a missing one and no row
    // sees the bytes of the last.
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
  // Ten bytes less the offset of 8 leave 2, so the request for 4 is cut short. An offset past the
  // end gives 0, just as a missing file does.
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
  // The caller owns the buffer and releases it with free. Clearing the pointer afterwards lets the
  // null check below show that an empty file yields no buffer.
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
  // The mask drops the file type bits from st_mode, leaving only the permission and special bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(FilTest_Exists("SAVE_00.SAV"));
  // No temporary file is left behind.
  int entries = 0;
  // Counted before the folder below is made, so save_00.sav is the only name expected. Names that
  // begin with a dot are skipped, "." and ".." among them.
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
  // On POSIX, renaming over a read-only file needs write permission on the folder only, so a write
  // that replaces its target has to look at the target's own mode to refuse.
  EXPECT_EQ(FIL_WriteFile("ro.sav", "new", 3), 0u);
  EXPECT_EQ(FIL_PatchFile("ro.sav", "N", 0, 1), 3u) << "the previous size, as always";
  EXPECT_EQ(FilTest_Read("ro.sav"), "old");
  mkdir("dir.sav", 0755);
  EXPECT_EQ(FIL_WriteFile("dir.sav", "new", 3), 0u);
}

TEST_F(FileIo, PatchTellsAFailedWrite) {
  // Starts at -1 so that the 0 below proves the call sets the flag on success too. The result
  // cannot tell: a newly created file and a failed patch both give 0.
  int failed = -1;
  EXPECT_EQ(FIL_PatchFile("new.bin", "ab", 1, 2, &failed), 0u);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(FilTest_Read("new.bin"), std::string("\0ab", 3));
  FilTest_Write("ro.bin", "old");
  chmod("ro.bin", 0444);
  EXPECT_EQ(FIL_PatchFile("ro.bin", "N", 0, 1, &failed), 3u);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(FIL_PatchFile("nofolder\\a.bin", "N", 0, 1, &failed), 0u);
  EXPECT_EQ(failed, 1);
  // A file that exists but does not open is not read as empty and replaced.
  FilTest_Write("locked.bin", "keep");
  FakeFailOpen("locked.bin", true);
  // The result is 0 although the file holds 4 bytes, so only the flag separates this from a patch
  // that created the file.
  EXPECT_EQ(FIL_PatchFile("locked.bin", "N", 0, 1, &failed), 0u);
  EXPECT_EQ(failed, 1);
  FakeFailOpen("locked.bin", false);
  EXPECT_EQ(FilTest_Read("locked.bin"), "keep");
  mkdir("adir", 0755);
  EXPECT_EQ(FIL_PatchFile("adir", "N", 0, 1, &failed), 0u);
  EXPECT_EQ(failed, 1) << "a folder is no file to replace";
}

TEST_F(FileIo, OverwriteAtWritesInPlaceOrNothing) {
  FilTest_Write("w.bin", "0123456789");
  PltFileId id;
  ASSERT_EQ(FIL_GetFileId("W.BIN", &id), 1);
  struct stat before;
  ASSERT_EQ(stat("w.bin", &before), 0);
  // The last argument goes both ways: it carries the expected identity in and the identity found,
  // or left by the write, out. A copy keeps the original for comparison.
  PltFileId cur = id;
  EXPECT_EQ(FIL_OverwriteAt("w.bin", "ab", 3, 2, 10, &cur), 2u);
  EXPECT_EQ(FilTest_Read("w.bin"), "012ab56789");
  struct stat after;
  ASSERT_EQ(stat("w.bin", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a replacement";
  EXPECT_EQ(cur.inode, id.inode);
  EXPECT_EQ(cur.size, 10u);
  PltFileId now;
  ASSERT_EQ(FIL_GetFileId("w.bin", &now), 1);
  EXPECT_EQ(now.mtimeNs, cur.mtimeNs) << "the identity after the write is handed back";

  struct Row {
    const char* what;
    uint32_t offset, length, partEnd;
    bool otherIdentity;
  };
  // The file has 10 bytes: a part end of 10 is accepted above and 11 is refused, and 2 bytes at 9
  // would end at 11. The first two rows pass the true identity, so only the range can refuse them.
  const Row refused[] = {
      {"shorter than the part's end", 0, 1, 11, false},
      {"a write past the end", 9, 2, 10, false},
      {"another identity", 0, 1, 10, true},
  };
  for (const Row& r : refused) {
    PltFileId expect = cur;
    if (r.otherIdentity) expect.mtimeNs += 1;
    PltFileId got = expect;
    EXPECT_EQ(FIL_OverwriteAt("w.bin", "ZZ", r.offset, r.length, r.partEnd, &got), 0u) << r.what;
    EXPECT_EQ(got.inode, cur.inode) << r.what << ": the identity as found";
    EXPECT_EQ(got.mtimeNs, cur.mtimeNs) << r.what;
    EXPECT_EQ(FilTest_Read("w.bin"), "012ab56789") << r.what;
  }
  // Read-only (also for a user who may override the mode), unopenable, missing.
  chmod("w.bin", 0444);
  PltFileId got = cur;
  // A chmod changes neither inode, size nor modification time, so the identity passed still fits
  // and the mode is what refuses the write.
  EXPECT_EQ(FIL_OverwriteAt("w.bin", "Z", 0, 1, 10, &got), 0u);
  chmod("w.bin", 0644);
  FakeFailOpen("w.bin", true);
  got = cur;
  EXPECT_EQ(FIL_OverwriteAt("w.bin", "Z", 0, 1, 10, &got), 0u);
  EXPECT_EQ(got.inode, cur.inode) << "found, though it does not open";
  PltFileId unopened;
  // Three answers: 1 for a file that opens, 0 for a missing one, and -1 for one that exists but
  // does not open, whose identity is still filled in.
  EXPECT_EQ(FIL_GetFileId("w.bin", &unopened), -1);
  EXPECT_EQ(unopened.inode, cur.inode);
  FakeFailOpen("w.bin", false);
  EXPECT_EQ(FilTest_Read("w.bin"), "012ab56789");
  got = cur;
  EXPECT_EQ(FIL_OverwriteAt("gone.bin", "Z", 0, 1, 0, &got), 0u);
  EXPECT_EQ(got.inode, 0u);
  EXPECT_EQ(got.size, 0u);
  EXPECT_FALSE(FilTest_Exists("gone.bin")) << "never created";
  PltFileId none;
  EXPECT_EQ(FIL_GetFileId("gone.bin", &none), 0);
  // The writes the file watcher saw: one in place, of two bytes at 3.
  int inPlace = 0;
  // Other kinds of write may be recorded as well, so only those in place are counted. A total of
  // one also shows that no refused call above recorded such a write.
  for (const FakeFileWrite& w : FakeFileWrites())
    if (w.inPlace) {
      ++inPlace;
      EXPECT_EQ(w.path, "w.bin");
      EXPECT_EQ(w.offset, 3u);
      EXPECT_EQ(w.length, 2u);
    }
  EXPECT_EQ(inPlace, 1);
}

TEST_F(FileIo, AppendCreatesAndExtends) {
  EXPECT_EQ(FIL_AppendFile("log.txt", "ab", 2), 2u);
  // The result counts the bytes of this call, 2, not the file's new length of 4.
  EXPECT_EQ(FIL_AppendFile("LOG.txt", "cd", 2), 2u);
  EXPECT_EQ(FilTest_Read("log.txt"), "abcd");
  EXPECT_EQ(FIL_AppendFile("missing\\log.txt", "ab", 2), 0u);
}

TEST(FileExtension, Cases) {
  const struct {
    const char* name;
    // Null and "" differ: a trailing dot gives an empty extension, while a name with no dot, or
    // only a leading one, has none. With several dots the last one decides.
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
