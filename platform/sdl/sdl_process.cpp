// The program's own path, the system clock and detached starts on the host.
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "platform/plt_process.h"
#include "platform/plt_thread.h"

// Paths and command lines are handled as plain byte strings, and each function stands alone,
// sharing no state with the others.
extern char** environ;

std::string PLT_GetProgramPath() {
  std::string buf(4096, '\0');
  for (;;) {
    // readlink cuts a long path silently and adds no terminator, so a result that fills the buffer
    // may be incomplete and is read again at twice the size.
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    if ((size_t)n < buf.size()) return buf.substr(0, (size_t)n);
    buf.resize(buf.size() * 2);
  }
}

uint64_t PLT_GetSystemTimeAsFileTime() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  // FILETIME counts 100 ns units from 1601: one second gives 10000000 units, and the last term
  // moves the origin from 1970.
  return (uint64_t)ts.tv_sec * 10000000u + (uint64_t)ts.tv_nsec / 100u + 116444736000000000ull;
}

int PLT_SpawnDetached(const std::string& path, const std::vector<std::string>& argv, const std::string& cwd) {
  std::vector<char*> args;
  // These pointers borrow the strings of argv, which must stay unchanged until posix_spawn
  // returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&fa);
  posix_spawnattr_init(&attr);
  bool ok = true;
  if (!cwd.empty()) ok = posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str()) == 0;
  // The child keeps only descriptors 0 to 2.
  ok = ok && posix_spawn_file_actions_addclosefrom_np(&fa, 3) == 0;
  ok = ok && posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID) == 0;
  pid_t pid = 0;
  ok = ok && posix_spawn(&pid, path.c_str(), &fa, &attr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (!ok) return 0;
  // Unless someone waits for it, an ended child stays a zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 1;
}

void PLT_WaitForStartedProgram(uint32_t ms) { PLT_Sleep(ms); }
