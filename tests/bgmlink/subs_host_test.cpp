// The subtitle hook of the shared library in hosts that do not link it:
// a child process with its own exported credits record loads a copy,
// presents (drawn), unloads it and presents again (the plain frame); a
// host program without the record never gets a subtitle drawn.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include "tests/support/fil_tempdir.h"
#include "tests/support/subs_host.h"

extern "C" int32_t g_CreditsState[10];

namespace {

class SubtitlesHost : public FilTempDirTest {};

TEST_F(SubtitlesHost, LoadPresentUnloadPresent) {
  const std::string root = dir_;
  EXPECT_EXIT(
      {
        const int rc = SubsTest_HostRun(root, g_CreditsState);
        if (rc == 0) fprintf(stderr, "host done\n");
        // What the unloaded copy kept for its life (never destroyed, by
        // design) is unreachable now: no leak check for this child.
        _exit(rc);
      },
      ::testing::ExitedWithCode(0), "host done");
}

TEST_F(SubtitlesHost, AHostWithoutTheCreditsRecordDrawsNothing) {
  const std::string host = std::string(TEST_BINARY_DIR) + "/subs_bare_host";
  ASSERT_EQ(access(host.c_str(), X_OK), 0) << host;
  const std::string root = dir_;
  EXPECT_EXIT(execl(host.c_str(), host.c_str(), root.c_str(), (char*)nullptr); _exit(127),
              ::testing::ExitedWithCode(0), "host done");
}

}  // namespace
