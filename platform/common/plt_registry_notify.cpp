// Change notifications on the store file: one thread for the process
// watches the folders of armed store files with inotify; after a change in
// a folder it reads each armed key of the files there and signals the arms
// whose key differs from what it was at arming.
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include "platform/common/plt_thread_host.h"
#include "platform/plt_registry.h"

namespace {

struct Arm {
  std::string path;
  std::string key;
  PltEvent event;
  std::string snapshot;
};

struct Watch {
  int wd;
  std::string folder;
};

// Built on first use, never destroyed: the thread runs until the process ends.
struct NotifyState {
  std::mutex lock;
  std::vector<Arm> arms;
  std::vector<Watch> watches;
  int fd = -1;
  bool started = false;
};
NotifyState& N() {
  static NotifyState* n = new NotifyState;
  return *n;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The key's values as text, "" for a key that is not there; false when
// the file cannot be read or parsed.
bool Snapshot(const std::string& path, const std::string& key, std::string* out) {
  out->clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buf, (size_t)n);
  }
  close(fd);
  PltRegStore store;
  int line = 0;
  if (!PLT_RegParse(text, &store, &line)) return false;
  PltRegKey* k = PLT_RegFindKey(&store, key.c_str());
  if (!k) return true;
  PltRegStore one;
  one.keys.push_back(*k);
  one.keys.back().path = "k";  // letter case of the path is no change
  std::sort(one.keys.back().values.begin(), one.keys.back().values.end(),
            [](const PltRegValue& a, const PltRegValue& b) { return a.name < b.name; });
  *out = "+" + PLT_RegFormat(one);
  return true;
}

void Check(NotifyState& n) {
  std::vector<PltEvent> fire;
  {
    std::lock_guard<std::mutex> g(n.lock);
    for (size_t i = 0; i < n.arms.size();) {
      Arm& a = n.arms[i];
      std::string now;
      bool drop = !plt_EventAlive(a.event);
      if (!drop && Snapshot(a.path, a.key, &now) && now != a.snapshot) {
        fire.push_back(a.event);
        drop = true;
      }
      if (drop)
        n.arms.erase(n.arms.begin() + (long)i);
      else
        ++i;
    }
  }
  for (PltEvent e : fire) PLT_SetEvent(e);
}

void Run() {
  NotifyState& n = N();
  alignas(struct inotify_event) char buf[8192];
  for (;;) {
    struct pollfd p = {n.fd, POLLIN, 0};
    int r = poll(&p, 1, 1000);
    if (r < 0 && errno != EINTR) return;
    if (r > 0) {
      ssize_t got = read(n.fd, buf, sizeof buf);
      if (got < 0 && errno != EINTR && errno != EAGAIN) return;
      if (got > 0) Check(n);
    } else if (r == 0) {
      // Drop the arms of closed events now and then.
      std::lock_guard<std::mutex> g(n.lock);
      n.arms.erase(std::remove_if(n.arms.begin(), n.arms.end(), [](const Arm& a) { return !plt_EventAlive(a.event); }),
                   n.arms.end());
    }
  }
}

}  // namespace

int32_t PLT_RegFileNotifyChange(const std::string& path, const char* key, PltEventRec* event) {
  if (!key || !event || !plt_EventAlive(event)) return PLT_REG_ERR_INVALID;
  NotifyState& n = N();
  std::string k = PLT_RegNormaliseKey(key);
  std::string snap;
  std::lock_guard<std::mutex> g(n.lock);
  if (n.fd < 0) {
    n.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (n.fd < 0) return PLT_REG_ERR_ACCESS;
  }
  const std::string folder = FolderOf(path);
  bool watched = false;
  for (const Watch& w : n.watches) watched = watched || w.folder == folder;
  if (!watched) {
    int wd = inotify_add_watch(n.fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM);
    if (wd < 0) return PLT_REG_ERR_NOT_FOUND;
    n.watches.push_back(Watch{wd, folder});
  }
  // Taken after the watch is in place, so no change falls between the two.
  if (!Snapshot(path, k, &snap)) snap = "?";
  n.arms.push_back(Arm{path, k, event, snap});
  if (!n.started) {
    n.started = true;
    std::thread(Run).detach();
  }
  return PLT_REG_OK;
}
