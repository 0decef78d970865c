// The real program on a virtual X server (when Xvfb is installed): started
// with the full-screen setting it covers the whole screen with its
// borderless window; on a 16-bit screen it shows the high-colour warning
// (on stderr, as boxes are off in unattended runs). The demo game driven by
// scripts/xvfb/play_shots.sh through the title into its first choice: the
// menu's screenshot matches the title picture outside the buttons.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/x11_kit.h"

namespace {

using x11kit::HaveX;
using x11kit::ReadAll;

TEST(GameScreenOnX, FullScreenSettingCoversTheWholeScreen) {
  if (!HaveX()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  x11kit::Game r;
  ASSERT_TRUE(r.Start("1280x1024x24", 1));
  std::string seen;
  std::string line = r.WaitForWindow("1280x1024+0+0", &seen);
  EXPECT_FALSE(line.empty()) << seen;
  int status = r.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string log = ReadAll(r.dir + "/err/debug.txt");
  EXPECT_NE(log.find("SetWindowPos -3 : -41"), std::string::npos) << log;
}

TEST(GameScreenOnX, SixteenBitScreenShowsTheHighColourWarning) {
  if (!HaveX()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  x11kit::Game r;
  ASSERT_TRUE(r.Start("1024x768x16", 0));
  // The window ends at the 640x480 picture with the menu bar's rows above.
  std::string seen;
  EXPECT_FALSE(r.WaitForWindow("640x499", &seen).empty()) << seen;
  const std::string warning = "HighColorモード(16BIT)で動作しています。";
  bool warned = r.WaitForStderr(warning);
  int status = r.Stop();
  EXPECT_TRUE(warned) << ReadAll(r.dir + "/stderr.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(GameScreenOnX, PlayShotsThroughTheTitleIntoTheFirstChoice) {
  if (!HaveX()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  const std::string build = TEST_BINARY_DIR;
  if (x11kit::Shell("for p in xvfb-run import compare cc; do command -v $p >/dev/null || exit 0; done; echo yes") != "yes\n")
    GTEST_SKIP() << "xvfb-run, ImageMagick or a C compiler missing";
  if (ReadAll(build + "/demo/data/sdt/memo9999.sdt").empty() || ReadAll(build + "/demo/work/grp/t0002.bmp").empty())
    GTEST_SKIP() << "no demo data (build the `demo` target)";
  char tmpl[] = "/tmp/play-shots-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string out = tmpl;
  const std::string cmd = "sh '" + std::string(TEST_SOURCE_DIR) + "/scripts/xvfb/play_shots.sh' '" + build + "' '" +
                          out + "' > '" + out + "/log.txt' 2>&1";
  int status = system(cmd.c_str());
  std::string log = ReadAll(out + "/log.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_FALSE(ReadAll(out + "/title-menu.png").empty()) << log;
  EXPECT_FALSE(ReadAll(out + "/choice.png").empty()) << log;
  x11kit::Shell("rm -rf '" + out + "'");
}

}  // namespace
