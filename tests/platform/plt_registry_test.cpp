// The settings store as a text file: where it lives, its text form, names
// in any case, damaged files kept aside, and writers sharing the file.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/fake/fake_control.h"
#include "platform/plt_registry.h"
#include "tests/support/fil_tempdir.h"

namespace {

// Exercises the PLT_RegFile calls on a store inside a temporary directory. The path goes into
// every one of those calls, so what one call writes reaches the next only through the file. The
// tests put values in with SetDword, direct sets or hand-made text, then read them back with Dword
// or direct queries. They compare result codes, types and sizes, and in places the raw text as
// well. Dword returns 0 for a missing value, so a test that must tell this from a stored 0 also
// takes the result code.
class RegistryFile : public FilTempDirTest {
 protected:
  std::string Store() { return dir_ + "/cfg/yukimori/registry.txt"; }
  uint32_t Dword(const char* key, const char* name, int32_t* result = nullptr) {
    uint8_t b[4] = {};
    uint32_t size = 4, type = 0;
    int32_t r = PLT_RegFileQuery(Store(), key, name, &type, b, &size);
    if (result) *result = r;
    // Bytes are joined lowest first, whatever the host's byte order. b[3] is widened before the
    // shift because it would otherwise promote to int, where 0xFF << 24 does not fit.
    return (uint32_t)(b[0] | b[1] << 8 | b[2] << 16 | (uint32_t)b[3] << 24);
  }
  void SetDword(const char* key, const char* name, uint32_t v) {
    uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    // A failed ASSERT leaves only this helper, so the calling test carries on after it.
    ASSERT_EQ(PLT_RegFileSet(Store(), key, name, PLT_REG_DWORD, b, 4), PLT_REG_OK);
  }
};

TEST_F(RegistryFile, DefaultPlace) {
  const char* old = getenv("XDG_CONFIG_HOME");
  // The value is copied because later setenv calls may invalidate the pointer getenv returned.
  std::string keep = old ? old : "";
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  EXPECT_EQ(PLT_RegDefaultStorePath(), "/x/conf/yukimori/registry.txt");
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(PLT_RegDefaultStorePath(), "/home/someone/.config/yukimori/registry.txt") << "empty counts as unset";
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(PLT_RegDefaultStorePath(), "/home/someone/.config/yukimori/registry.txt");
  if (old) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

TEST_F(RegistryFile, ValuesSurviveTheTextFormAndNamesMatchInAnyCase) {
  const char* key = "SoftWare\\Fenn\\雪森 -ゆきもり-\\config";
  int32_t r;
  // These reads must come before the first write: they show that a missing store reports "not
  // found" and is not created by being read.
  EXPECT_EQ(PLT_RegFileOpenKey(Store(), key), PLT_REG_ERR_NOT_FOUND);
  Dword(key, "wait", &r);
  EXPECT_EQ(r, PLT_REG_ERR_NOT_FOUND);
  EXPECT_FALSE(FilTest_Exists(Store())) << "reading creates nothing";
  SetDword(key, "wait", 2);
  SetDword(key, "level", 0xFFFFFFFF);
  uint8_t debug[112];
  for (int i = 0; i < 112; ++i) debug[i] = (uint8_t)i;
  ASSERT_EQ(PLT_RegFileSet(Store(), key, "Debug", PLT_REG_BINARY, debug, sizeof debug), PLT_REG_OK);
  uint8_t q[8] = {1, 2, 3, 4, 5, 6, 7, 0x80};
  ASSERT_EQ(PLT_RegFileSet(Store(), "Software\\WinmmBridge\\Global", "Last", PLT_REG_QWORD, q, 8), PLT_REG_OK);
  // The length 9 is the eight visible characters plus the terminating zero, which the query below
  // must hand back too.
  ASSERT_EQ(PLT_RegFileSet(Store(), "Software\\WinmmBridge\\Global", "Path", PLT_REG_SZ, "C:\\a \"b\"", 9),
            PLT_REG_OK);
  ASSERT_EQ(PLT_RegFileSet(Store(), "Software\\WinmmBridge\\Global", "Odd", 7, "ab", 2), PLT_REG_OK);

  // The key differs in case and ends in an extra backslash, yet must reach the same value.
  EXPECT_EQ(Dword("software\\FENN\\雪森 -ゆきもり-\\CONFIG\\", "WAIT"), 2u);
  EXPECT_EQ(Dword(key, "Level"), 0xFFFFFFFFu);
  uint8_t back[112] = {};
  uint32_t size = sizeof back, type = 0;
  ASSERT_EQ(PLT_RegFileQuery(Store(), key, "debug", &type, back, &size), PLT_REG_OK);
  EXPECT_EQ(type, (uint32_t)PLT_REG_BINARY);
  EXPECT_EQ(size, 112u);
  EXPECT_EQ(memcmp(back, debug, 112), 0);
  // size is the buffer's capacity going in and the value's full length coming out. With 4 offered
  // for 112 bytes the call fails but still reports 112; with no buffer at all, the same question
  // succeeds.
  size = 4;
  EXPECT_EQ(PLT_RegFileQuery(Store(), key, "Debug", &type, back, &size), PLT_REG_ERR_MORE_DATA);
  EXPECT_EQ(size, 112u);
  size = 0;
  EXPECT_EQ(PLT_RegFileQuery(Store(), key, "Debug", nullptr, nullptr, &size), PLT_REG_OK);
  EXPECT_EQ(size, 112u);
  char text[16] = {};
  size = sizeof text;
  ASSERT_EQ(PLT_RegFileQuery(Store(), "Software\\WinmmBridge\\Global", "path", &type, text, &size), PLT_REG_OK);
  EXPECT_EQ(type, (uint32_t)PLT_REG_SZ);
  EXPECT_EQ(std::string(text, size), std::string("C:\\a \"b\"", 9));
  uint8_t qb[8];
  size = 8;
  ASSERT_EQ(PLT_RegFileQuery(Store(), "Software\\WinmmBridge\\Global", "last", &type, qb, &size), PLT_REG_OK);
  EXPECT_EQ(type, (uint32_t)PLT_REG_QWORD);
  EXPECT_EQ(memcmp(qb, q, 8), 0);
  size = 8;
  ASSERT_EQ(PLT_RegFileQuery(Store(), "Software\\WinmmBridge\\Global", "odd", &type, qb, &size), PLT_REG_OK);
  EXPECT_EQ(type, 7u);
  EXPECT_EQ(std::string((char*)qb, size), "ab");

  // The file reads as text a person can follow.
  std::string file = FilTest_Read(Store());
  EXPECT_NE(file.find("[SoftWare\\Fenn\\雪森 -ゆきもり-\\config]\n\"wait\"=dword:00000002\n"), std::string::npos) << file;
  // The number is printed highest byte first, so the stored bytes 01 02 ... 07 80 appear reversed.
  EXPECT_NE(file.find("\"Last\"=qword:8007060504030201"), std::string::npos) << file;
  // Backslashes and quotes are escaped, and the closing quote follows the last character directly:
  // the terminating zero is not written out, but reading restores it.
  EXPECT_NE(file.find("\"Path\"=\"C:\\\\a \\\"b\\\"\""), std::string::npos) << file;
  EXPECT_NE(file.find("\"Debug\"=hex:00,01,02"), std::string::npos) << file;
  // Rewriting a value keeps the name as first written and its place.
  SetDword(key, "WAIT", 4);
  file = FilTest_Read(Store());
  // Finding "level" on the very next line proves the new value replaced the old line instead of
  // being added at the end.
  EXPECT_NE(file.find("\"wait\"=dword:00000004\n\"level\""), std::string::npos) << file;
  // Names may hold anything; a key path that would break its line is refused.
  ASSERT_EQ(PLT_RegFileSet(Store(), key, "two\nlines \"q\"", PLT_REG_DWORD, "\1\0\0\0", 4), PLT_REG_OK);
  EXPECT_EQ(Dword(key, "TWO\nLINES \"Q\""), 1u);
  EXPECT_EQ(PLT_RegFileSet(Store(), "bad\nkey", "x", PLT_REG_DWORD, "\1\0\0\0", 4), PLT_REG_ERR_INVALID);
  EXPECT_EQ(PLT_RegFileCreateKey(Store(), "bad\rkey"), PLT_REG_ERR_INVALID);
  // Still 4 after the odd name and the two refused keys, so none of them damaged the lines already
  // there.
  EXPECT_EQ(Dword(key, "wait"), 4u) << "the file still reads";
  ASSERT_EQ(PLT_RegFileDelete(Store(), key, "Level"), PLT_REG_OK);
  Dword(key, "level", &r);
  EXPECT_EQ(r, PLT_REG_ERR_NOT_FOUND);
  EXPECT_EQ(PLT_RegFileDelete(Store(), key, "level"), PLT_REG_ERR_NOT_FOUND);
}

TEST_F(RegistryFile, HandEditedFileIsRead) {
  FilTest_Write(Store(),
                "; a comment\r\n"
                "# another\n"
                "\n"
                "[Some\\Key]\n"
                "  \"A\" = dword:1f  \n"
                "\"B\"=hex:01, 02,\\\n"
                "   03\n"
                "\"C\"=\"two words\"\n"
                "[some\\key]\n"
                "\"d\"=hex:\n");
  // A short dword is accepted, with spaces around it: 1f is 16 + 15 = 31.
  EXPECT_EQ(Dword("some\\key", "a"), 31u);
  uint8_t b[8];
  uint32_t size = sizeof b;
  ASSERT_EQ(PLT_RegFileQuery(Store(), "Some\\Key", "b", nullptr, b, &size), PLT_REG_OK);
  // The trailing backslash joins the next line, giving 01, 02 and 03.
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(b[2], 3);
  size = 0;
  // "d" stands under a second heading that differs only in case, so both headings must feed one
  // key. An empty hex list is a value of length 0, not a missing one.
  ASSERT_EQ(PLT_RegFileQuery(Store(), "Some\\Key", "D", nullptr, nullptr, &size), PLT_REG_OK);
  EXPECT_EQ(size, 0u);
}

TEST_F(RegistryFile, FileThatCannotBeParsedIsKeptAside) {
  const char* bad[] = {
      "[Key]\n\"a\"=dword:123456789\n",  // nine digits
      "\"a\"=dword:1\n",                  // a value before any key
      "[Key]\n\"a\"=word:1\n",
      "[Key]\n\"a\"=hex:1,2\n",
      "[Key\n",
      "[Key]\n\"unterminated=dword:1\n",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Clears the copy kept from the previous round, or the count of exactly one below would fail.
    std::filesystem::remove_all(dir_ + "/cfg");
    FilTest_Write(Store(), text);
    // The log keeps growing across rounds, so the old length is the index of the first line this
    // round adds.
    size_t logs = FakeLogLines().size();
    // This write meets the damaged file. It must still succeed, in a fresh store that takes over
    // nothing from the old text, hence "a" is not found afterwards.
    SetDword("Key", "b", 5);
    EXPECT_EQ(Dword("key", "b"), 5u);
    int32_t r;
    Dword("key", "a", &r);
    EXPECT_EQ(r, PLT_REG_ERR_NOT_FOUND);
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_ + "/cfg/yukimori")) {
      std::string n = e.path().filename().string();
      // rfind with position 0 matches only at the start, making this a prefix test that passes
      // over the new registry.txt.
      if (n.rfind("registry.txt.bad-", 0) == 0) {
        ++kept;
        EXPECT_EQ(FilTest_Read(e.path().string()), text);
      }
    }
    EXPECT_EQ(kept, 1);
    ASSERT_GT(FakeLogLines().size(), logs);
    EXPECT_NE(FakeLogLines()[logs].find("cannot be read"), std::string::npos) << FakeLogLines()[logs];
  }
}

// Two programs writing their own values at the same time: every value of
// both is there at the end.
TEST_F(RegistryFile, TwoWritersKeepEachOthersValues) {
  const int kEach = 40;
  pid_t pids[2];
  for (int w = 0; w < 2; ++w) {
    // Separate processes share no memory after the fork, so only the handling of the file itself
    // can keep one writer from overwriting the other's values.
    pids[w] = fork();
    ASSERT_GE(pids[w], 0);
    if (pids[w] == 0) {
      std::string key = w == 0 ? "SoftWare\\Fenn\\game" : "Software\\WinmmBridge\\Global";
      for (int i = 0; i < kEach; ++i) {
        // The low byte holds the index and the high byte the writer: i = 5 from writer 1 reads
        // back as 0x01000005, so a mix-up between writers would show.
        uint8_t b[4] = {(uint8_t)i, 0, 0, (uint8_t)w};
        std::string name = "v" + std::to_string(i);
        // The child reports failure through its exit status, since a test failure recorded in its
        // own memory would not reach the parent. _exit also keeps it from returning into the test
        // runner or flushing inherited buffers.
        if (PLT_RegFileSet(Store(), key.c_str(), name.c_str(), PLT_REG_DWORD, b, 4) != PLT_REG_OK) _exit(1);
      }
      _exit(0);
    }
  }
  // Both children must have finished before the values are checked.
  for (pid_t p : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(p, &status, 0), p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int w = 0; w < 2; ++w) {
    const char* key = w == 0 ? "SoftWare\\Fenn\\game" : "Software\\WinmmBridge\\Global";
    for (int i = 0; i < kEach; ++i) {
      std::string name = "v" + std::to_string(i);
      int32_t r;
      EXPECT_EQ(Dword(key, name.c_str(), &r), (uint32_t)i | (uint32_t)w << 24) << key << " " << name;
      EXPECT_EQ(r, PLT_REG_OK);
    }
  }
}

}  // namespace
