// Diagnostics: the debug log file and its first-line truncation, the
// 1023-character cut, silence without the folder "err", the boxes and the
// formatter they share.
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include "game/shell/dbg.h"
#include "game/shell/sys_format.h"
#include "platform/plt_box.h"
#include "sys_harness.h"

namespace {

// Exercises the log, the message boxes and the text formatter on a fake platform, then compares
// file bytes, recorded boxes and recorded output lines. The log tests work on relative paths, so
// each makes its SysTempDir before anything else. They also depend on g_LogStarted: at 0 the next
// line truncates the file, afterwards lines are appended. ReadFile reads in binary to keep line
// ends as written, and gives an empty string when the file cannot be opened.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(DebugLog, FirstLineOfARunTruncatesThenAppends) {
  SysTempDir dir;
  ASSERT_EQ(mkdir("err", 0755), 0);
  {
    // The inner block closes this stream before the first log call; otherwise its buffered line
    // could reach the file after the truncation.
    std::ofstream old("err/debug.txt");
    old << "a line of the previous run\n";
  }
  // The result is the length of the formatted text: "first 1" and the line break make 8.
  EXPECT_EQ(DBG_Log("first %d\n", 1), 8);
  EXPECT_EQ(g_LogStarted, 1);
  DBG_Log("second %s\n", "line");
  DBG_Log("no break");
  EXPECT_EQ(ReadFile("err/debug.txt"), "first 1\nsecond line\nno break");
  // The next run starts the file again.
  g_LogStarted = 0;
  DBG_Log("next run\n");
  EXPECT_EQ(ReadFile("err/debug.txt"), "next run\n");
  // Every line also went to the debug output.
  ASSERT_EQ(FakeLogLines().size(), 4u);
  EXPECT_EQ(FakeLogLines()[1], "second line\n");
}

TEST(DebugLog, FileIsUtf8) {
  SysTempDir dir;
  ASSERT_EQ(mkdir("err", 0755), 0);
  // The format and its argument both go through SJ but the expected text does not, so the file
  // must match the plain literal byte for byte.
  DBG_Log(SJ("CPU判定：%s\n"), SJ("謎めいています…"));
  EXPECT_EQ(ReadFile("err/debug.txt"), "CPU判定：謎めいています…\n");
}

TEST(DebugLog, CutAt1023Characters) {
  SysTempDir dir;
  ASSERT_EQ(mkdir("err", 0755), 0);
  std::string longText(1500, 'x');
  // The result counts what was kept, not the 1500 characters that were asked for.
  EXPECT_EQ(DBG_Log("%s", longText.c_str()), 1023);
  EXPECT_EQ(ReadFile("err/debug.txt"), std::string(1023, 'x'));
  // Exactly at the limit nothing is lost: 1023 + 1023 = 2046 bytes in the file.
  std::string exact(1023, 'y');
  DBG_Log("%s", exact.c_str());
  EXPECT_EQ(ReadFile("err/debug.txt").size(), 2046u);
}

TEST(DebugLog, SilentWithoutTheErrFolder) {
  SysTempDir dir;
  EXPECT_EQ(DBG_Log("nowhere\n"), 0);
  EXPECT_EQ(DBG_Log("still nowhere\n"), 0);
  struct stat st;
  EXPECT_NE(stat("err", &st), 0);  // never created
  EXPECT_TRUE(FakeBoxes().empty());
  ASSERT_EQ(FakeLogLines().size(), 2u);  // the debug output still has them
  // The run counts as started even though no file could be opened.
  EXPECT_EQ(g_LogStarted, 1);
}

TEST(ErrorBox, ShowsTheFormattedTextLiterally) {
  // The file name holds % signs on purpose: the finished text must not be formatted a second time.
  DBG_ErrorBox(nullptr, SJ("ファイルが開けません[%s,%s]"), "grp", "100%d_%s.bmp");
  ASSERT_EQ(FakeBoxes().size(), 1u);
  const FakeBox& b = FakeBoxes()[0];
  EXPECT_EQ(b.caption, "警告");
  EXPECT_EQ(b.text, "ファイルが開けません[grp,100%d_%s.bmp]");
  EXPECT_EQ(b.type, (unsigned)(PLT_MB_OK | PLT_MB_SETFOREGROUND));
  EXPECT_EQ(b.owner, nullptr);  // before the window exists: no owner
}

TEST(ErrorBox, OwnerDefaultsToTheOwnerWindow) {
  SysMakeWindow();
  DBG_ErrorBox(nullptr, "x");
  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes()[0].owner, g_MainWindow);
}

TEST(MessageBox, TypeCaptionAnswer) {
  SysMakeWindow();
  // The answer is queued before the call, since the fake box takes it at once.
  FakePushBoxAnswer(PLT_IDYES);
  int r = SYS_MessageBox(nullptr, PLT_MB_YESNO | PLT_MB_SYSTEMMODAL, SJ("終了"), SJ("%s を、終了してもよろしいですか？"),
                         SJ("雪森 -ゆきもり-"));
  EXPECT_EQ(r, PLT_IDYES);
  ASSERT_EQ(FakeBoxes().size(), 1u);
  // The caller did not pass the foreground flag; SYS_MessageBox adds it.
  EXPECT_EQ(FakeBoxes()[0].type, (unsigned)(PLT_MB_YESNO | PLT_MB_SYSTEMMODAL | PLT_MB_SETFOREGROUND));
  EXPECT_EQ(FakeBoxes()[0].owner, g_MainWindow);
  EXPECT_EQ(FakeBoxes()[0].text, "雪森 -ゆきもり- を、終了してもよろしいですか？");
  EXPECT_EQ(SYS_MessageBox(nullptr, PLT_MB_YESNO, "c", "t"), PLT_IDNO);  // no answer scripted
}

// Returns a std::string copy, because buf is gone once the function ends.
std::string Fmt(const char* f, ...) {
  char buf[SYS_FORMAT_BUFFER];
  va_list ap;
  va_start(ap, f);
  SYS_FormatV(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

TEST(Formatter, Directives) {
  EXPECT_EQ(Fmt("%08x", 0xbeefu), "0000beef");
  EXPECT_EQ(Fmt("%08X", 0xbeefu), "0000BEEF");
  EXPECT_EQ(Fmt("%x", 0xffffffffu), "ffffffff");
  EXPECT_EQ(Fmt("%-3d:%-3d", 62, 5), "62 :5  ");
  // The lowest int is written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(Fmt("%d %i", -2147483647 - 1, 0), "-2147483648 0");
  EXPECT_EQ(Fmt("%u", (unsigned)-1), "4294967295");
  EXPECT_EQ(Fmt("%5d|%-5d|%05d", -42, -42, -42), "  -42|-42  |-0042");
  EXPECT_EQ(Fmt("%.3d", 7), "007");
  // Zero gets no prefix, even with the # flag.
  EXPECT_EQ(Fmt("%#x %#X %#x", 255u, 255u, 0u), "0xff 0XFF 0");
  EXPECT_EQ(Fmt("[%5s][%-5s][%.2s]", "ab", "ab", "abcdef"), "[   ab][ab   ][ab]");
  EXPECT_EQ(Fmt("%s", (const char*)nullptr), "(null)");
  EXPECT_EQ(Fmt("%c%c", 'o', 'k'), "ok");
  EXPECT_EQ(Fmt("100%% %ld %lu %hd", 5, 6u, 7), "100% 5 6 7");
  EXPECT_EQ(Fmt("%y %q"), "y q");  // unknown types print themselves, read nothing
  // A lone % at the end prints nothing.
  EXPECT_EQ(Fmt("tail %"), "tail ");
  EXPECT_EQ(Fmt("memo90%02d.sdt", 3), "memo9003.sdt");
}

TEST(Formatter, CutsAtTheBuffer) {
  char small[8];
  // Eight bytes hold seven characters and the terminator.
  EXPECT_EQ(SYS_Format(small, sizeof small, "%s", "0123456789"), 7);
  EXPECT_STREQ(small, "0123456");
  std::vector<char> big(4096);
  std::string w(3000, 'w');
  EXPECT_EQ(SYS_Format(big.data(), big.size(), "%s", w.c_str()), 1023);  // never past 1024 bytes
  // Padding counts against the limit too: a field 2000 wide is cut at 1023, although the buffer
  // has 4096 bytes.
  EXPECT_EQ(SYS_Format(big.data(), big.size(), "%2000d", 1), 1023);
}

}  // namespace
