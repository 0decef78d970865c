// The single-instance lock file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/plt_instance.h"

namespace {

std::string TempDir() {
  char tmpl[] = "/tmp/lock-XXXXXX";
  return mkdtemp(tmpl);
}

TEST(InstanceLock, OneHolderAtATime) {
  std::string dir = TempDir();
  setenv("GAME_LOCK_DIR", dir.c_str(), 1);
  PltInstanceLock* a = PLT_AcquireInstanceLock("SETSURIN");
  ASSERT_NE(a, nullptr);
  struct stat st;
  EXPECT_EQ(stat((dir + "/SETSURIN.lock").c_str(), &st), 0);
  EXPECT_EQ(PLT_AcquireInstanceLock("SETSURIN"), nullptr);
  // Another process is refused as well.
  pid_t pid = fork();
  if (pid == 0) _exit(PLT_AcquireInstanceLock("SETSURIN") ? 1 : 0);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  PLT_ReleaseInstanceLock(a);
  // A descriptor left open by the exec keeps the lock for good, so a
  // bounded retry still catches it; it only rides out the moment the
  // descriptor table is being torn down.
  PltInstanceLock* b = nullptr;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       !(b = PLT_AcquireInstanceLock("SETSURIN")) && std::chrono::steady_clock::now() < until;)
    usleep(10000);
  EXPECT_NE(b, nullptr) << "the lock stayed held past the exec";
  PLT_ReleaseInstanceLock(b);
  std::string rm = "rm -rf '" + dir + "'";
  EXPECT_EQ(system(rm.c_str()), 0);
}

TEST(InstanceLock, FollowsXdgRuntimeDir) {
  std::string dir = TempDir();
  unsetenv("GAME_LOCK_DIR");
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  PltInstanceLock* a = PLT_AcquireInstanceLock("SETSURIN");
  ASSERT_NE(a, nullptr);
  struct stat st;
  EXPECT_EQ(stat((dir + "/SETSURIN.lock").c_str(), &st), 0);
  PLT_ReleaseInstanceLock(a);
  std::string rm = "rm -rf '" + dir + "'";
  EXPECT_EQ(system(rm.c_str()), 0);
}

// The lock descriptor is close-on-exec: a program that the holder started
// keeps no copy of it, so the lock goes with the holder even while that
// program still runs.
TEST(InstanceLock, CloseOnExec) {
  std::string dir = TempDir();
  setenv("GAME_LOCK_DIR", dir.c_str(), 1);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t holder = fork();
  if (holder == 0) {
    if (!PLT_AcquireInstanceLock("SETSURIN")) _exit(2);
    pid_t sleeper = fork();
    if (sleeper == 0) {
      execl("/bin/sleep", "sleep", "30", (char*)nullptr);
      _exit(127);
    }
    if (write(fds[1], &sleeper, sizeof sleeper) != sizeof sleeper) _exit(3);
    _exit(0);  // ends without releasing
  }
  close(fds[1]);
  pid_t sleeper = 0;
  ASSERT_EQ(read(fds[0], &sleeper, sizeof sleeper), (ssize_t)sizeof sleeper);
  close(fds[0]);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Until its exec the forked program still shares the descriptor; the
  // exec names the program first and closes the descriptors after, so the
  // wait is for both (a descriptor that is not close-on-exec stays open
  // and the acquire below fails).
  const std::string proc = "/proc/" + std::to_string(sleeper);
  auto holdsLockFile = [&] {
    DIR* d = opendir((proc + "/fd").c_str());
    if (!d) return true;  // unreadable while the exec runs: look again
    bool held = false;
    while (dirent* e = readdir(d)) {
      char target[4096];
      ssize_t n = readlink((proc + "/fd/" + e->d_name).c_str(), target, sizeof target - 1);
      if (n > 0 && std::string(target, (size_t)n).rfind(dir, 0) == 0) held = true;
    }
    closedir(d);
    return held;
  };
  std::string name;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       std::chrono::steady_clock::now() < until; usleep(10000)) {
    std::ifstream f(proc + "/comm");
    std::getline(f, name);
    if (name == "sleep" && !holdsLockFile()) break;
  }
  ASSERT_EQ(name, "sleep") << "the forked program never ran";
  // A descriptor left open by the exec keeps the lock for good, so a
  // bounded retry still catches it; it only rides out the moment the
  // descriptor table is being torn down.
  PltInstanceLock* b = nullptr;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       !(b = PLT_AcquireInstanceLock("SETSURIN")) && std::chrono::steady_clock::now() < until;)
    usleep(10000);
  EXPECT_NE(b, nullptr) << "the lock stayed held past the exec";
  PLT_ReleaseInstanceLock(b);
  kill(sleeper, SIGKILL);
  std::string rm = "rm -rf '" + dir + "'";
  EXPECT_EQ(system(rm.c_str()), 0);
}

}  // namespace
