// Peer windows: a datagram socket per class, "<class>.sock" in the
// single-instance lock's folder ("/tmp/<class>-<uid>.sock" there).
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include "platform/plt_process.h"

// The path is kept so that destroying the window removes the same file that it bound, even if the
// environment has changed since.
struct PltPeerWindowRec {
  int fd;
  std::string path;
};

namespace {

bool Address(const std::string& path, sockaddr_un* a) {
  memset(a, 0, sizeof *a);
  a->sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, so that a zero from the memset always ends it.
  if (path.empty() || path.size() >= sizeof a->sun_path) return false;
  memcpy(a->sun_path, path.c_str(), path.size());
  return true;
}

// A socket connected to the class's window, or -1.
int Connect(const char* className) {
  sockaddr_un a;
  if (!className || !*className || !Address(PLT_PeerWindowPath(className), &a)) return -1;
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Fails when there is no file and also when no socket is bound behind it any more, which is how
  // a live window is told from a stale file.
  if (connect(fd, (sockaddr*)&a, sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Numbers travel lowest byte first; Get reads them back in the same order.
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}
void Put64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = (uint8_t)(v >> (8 * i));
}
uint64_t Get(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

std::string PLT_PeerWindowPath(const char* className) {
  // Both programs must see the same variables, or they look in different folders. Only the /tmp
  // name carries the user id, which keeps users apart in that shared folder.
  const char* dir = getenv("GAME_LOCK_DIR");
  if (!dir || !*dir) dir = getenv("XDG_RUNTIME_DIR");
  if (dir && *dir) return std::string(dir) + "/" + className + ".sock";
  return std::string("/tmp/") + className + "-" + std::to_string((unsigned)getuid()) + ".sock";
}

int PLT_FindPeerWindow(const char* className) {
  int fd = Connect(className);
  if (fd < 0) return 0;
  close(fd);
  return 1;
}

int PLT_PostPeerMessage(const char* className, uint32_t message, uint64_t wParam, uint64_t lParam) {
  int fd = Connect(className);
  if (fd < 0) return 0;
  // The datagram is 24 bytes: the message at 0, a zero word at 4, wParam at 8 and lParam at 16.
  uint8_t m[24];
  Put32(m, message);
  Put32(m + 4, 0);
  Put64(m + 8, wParam);
  Put64(m + 16, lParam);
  ssize_t n;
  do {
    // A full queue gives 0 at once instead of blocking, and a receiver that is gone raises no
    // signal.
    n = send(fd, m, sizeof m, MSG_DONTWAIT | MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  close(fd);
  return n == (ssize_t)sizeof m ? 1 : 0;
}

PltPeerWindow PLT_CreatePeerWindow(const char* className) {
  if (!className || !*className) return nullptr;
  const std::string path = PLT_PeerWindowPath(className);
  sockaddr_un a;
  if (!Address(path, &a)) return nullptr;
  // Must come before the unlink, which would otherwise take a live window's name away.
  int live = Connect(className);
  if (live >= 0) {  // another window of the class takes messages
    close(live);
    return nullptr;
  }
  // bind fails on a path that exists, even when nobody listens there.
  unlink(path.c_str());  // a stale file of an ended program
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (bind(fd, (sockaddr*)&a, sizeof a) != 0) {
    close(fd);
    return nullptr;
  }
  return new PltPeerWindowRec{fd, path};
}

int PLT_ReceivePeerMessage(PltPeerWindow window, PltPeerMessage* out, uint32_t timeoutMs) {
  if (!window || !out) return 0;
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Worked out again on each turn, so that interrupts and discarded datagrams do not lengthen
    // the wait.
    long left = (long)std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left < 0) left = 0;
    struct pollfd p = {window->fd, POLLIN, 0};
    int r = poll(&p, 1, (int)left);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return 0;
    // One byte more than a message, so a longer datagram shows as 25 instead of being cut to a
    // valid-looking 24.
    uint8_t m[25];
    ssize_t n = recv(window->fd, m, sizeof m, MSG_DONTWAIT);
    if (n == 24 && Get(m + 4, 4) == 0) {
      out->message = (uint32_t)Get(m, 4);
      out->wParam = Get(m + 8, 8);
      out->lParam = Get(m + 16, 8);
      return 1;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return 0;
    // Reached after a datagram of the wrong form; with time left the wait goes on. A timeout of 0
    // therefore looks at one datagram at most.
    if (left == 0) return 0;
  }
}

void PLT_DestroyPeerWindow(PltPeerWindow window) {
  if (!window) return;
  close(window->fd);
  unlink(window->path.c_str());
  delete window;
}
