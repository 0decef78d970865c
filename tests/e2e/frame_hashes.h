// Runs part of a test in a child process started from this clean one (the
// game keeps its state in globals) and collects a hash of every picture
// the child presents, for comparing runs frame by frame.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/plt_present.h"

namespace e2e {

inline int& HashOut() {
  static int fd = -1;
  return fd;
}
inline PltBlitFn& NextBlit() {
  static PltBlitFn next = nullptr;
  return next;
}

// Hashes the presented picture (FNV-1a over its rows) into the pipe.
inline int HashingBlit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy) {
  PltBitmapInfo info{};
  if (PLT_GetBitmapInfo(source, &info) && info.bits) {
    uint64_t hash = 1469598103934665603ull;
    const int rowBytes = info.width * info.bitsPerPixel / 8;
    for (int r = 0; r < info.height; ++r)
      for (int i = 0; i < rowBytes; ++i) hash = (hash ^ info.bits[(size_t)r * info.pitch + i]) * 1099511628211ull;
    if (write(HashOut(), &hash, sizeof hash) != (ssize_t)sizeof hash) _exit(3);
  }
  return NextBlit()(window, x, y, w, h, source, sx, sy);
}

// Called by the child's body once its harness exists: from now on every
// presented picture is hashed.
inline void HashFrames() { NextBlit() = PLT_SetBlitEntry(HashingBlit); }

// Runs body in a child, which exits with body's result; returns the hashes
// it sent and sets code to its exit code (128 + signal when killed). A
// child that sends nothing for 200 s is killed.
inline std::vector<uint64_t> FrameHashesOfChild(const std::function<int()>& body, int* code) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    HashOut() = fds[1];
    const int result = body();
    close(fds[1]);
    _exit(result);
  }
  close(fds[1]);
  std::vector<uint64_t> hashes;
  uint64_t v;
  size_t have = 0;
  unsigned char* p = reinterpret_cast<unsigned char*>(&v);
  for (;;) {
    pollfd pf{fds[0], POLLIN, 0};
    if (poll(&pf, 1, 200000) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    ssize_t n = read(fds[0], p + have, sizeof v - have);
    if (n <= 0) break;
    have += (size_t)n;
    if (have == sizeof v) {
      hashes.push_back(v);
      have = 0;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return hashes;
}

}  // namespace e2e
