// Single-instance lock on a lock file held with flock.
#include "platform/plt_instance.h"
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

// Holds a per-name lock file open under flock for as long as the instance runs; release unlocks,
// closes and frees the record but leaves the file in place.
struct PltInstanceLock {
  int fd;
};

static std::string plt_LockPath(const char* name) {
  const char* dir = getenv("GAME_LOCK_DIR");
  if (!dir || !*dir) dir = getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return std::string(dir) + "/" + name + ".lock";
  return std::string("/tmp/") + name + "-" + std::to_string((unsigned)getuid()) + ".lock";
}

PltInstanceLock* PLT_AcquireInstanceLock(const char* name) {
  if (!name || !*name) return nullptr;
  std::string path = plt_LockPath(name);
  // Close-on-exec matters: a program started from here would otherwise inherit the descriptor and
  // keep the lock held.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  // Does not wait: a lock held elsewhere gives null at once.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return new PltInstanceLock{fd};
}

void PLT_ReleaseInstanceLock(PltInstanceLock* lock) {
  if (!lock) return;
  flock(lock->fd, LOCK_UN);
  close(lock->fd);
  delete lock;
}
