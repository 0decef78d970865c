// The real program on a virtual X server (when Xvfb is installed): its
// window has a 640x480 client area (below the menu bar) and the game's
// caption.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/x11_kit.h"

namespace {

using x11kit::Shell;

TEST(GameOnX, WindowIs640x480WithTheCaption) {
  if (!x11kit::HaveX() || access("/usr/bin/xprop", X_OK) != 0) GTEST_SKIP() << "Xvfb, xwininfo or xprop missing";
  x11kit::Game g;
  ASSERT_TRUE(g.Start("1024x768x24", -1)) << "Xvfb did not start: " << x11kit::ReadAll(g.dir + "/xvfb.txt");
  // The SDL window is the client area with the menu bar's 19 rows above.
  std::string seen;
  std::string line = g.WaitForWindow("640x499", &seen);
  ASSERT_FALSE(line.empty()) << seen;
  size_t start = line.find("0x");
  ASSERT_NE(start, std::string::npos) << line;
  std::string id = line.substr(start, line.find(' ', start) - start);
  std::string name = Shell("DISPLAY=" + g.display + " xprop -id " + id + " _NET_WM_NAME 2>&1");
  EXPECT_NE(name.find("\"雪森 -ゆきもり-\""), std::string::npos) << name;
  std::string info = Shell("DISPLAY=" + g.display + " xwininfo -id " + id + " 2>&1");
  EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 499"), std::string::npos) << info;

  int status = g.Signal(SIGTERM);
  EXPECT_NE(status, -1) << "the game did not end on SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
