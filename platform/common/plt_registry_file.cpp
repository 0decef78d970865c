// The settings store as one text file. Every operation takes an exclusive
// lock on "<store>.lock", reads and parses the file, and (for a change)
// writes the whole store back atomically before the lock is released, so
// two programs sharing the file never lose each other's values.
#include "platform/plt_debug.h"
#include "platform/plt_file.h"
#include "platform/plt_registry.h"
#include "platform/plt_text.h"
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// An empty variable counts as unset. With no XDG_CONFIG_HOME and HOME at /h the base is
// /h/.config; without HOME it is .config under the current folder.
std::string PLT_RegDefaultStorePath() {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return base + "/yukimori/registry.txt";
}

// Creates the parents first by calling itself: for a/b/c it makes a, then a/b, then a/b/c. A path
// that exists but is not a folder is a failure.
static bool plt_MakeDirs(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.rfind('/');
  if (slash != std::string::npos && slash > 0 && !plt_MakeDirs(dir.substr(0, slash))) return false;
  // Another program may create the folder between the stat and the mkdir, so EEXIST counts as
  // success.
  return mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

// A file that does not exist is a success with empty text and missing set, which lets a new store
// start empty; other open or read errors return false.
static bool plt_ReadHostFile(const std::string& path, std::string* text, bool* missing) {
  text->clear();
  *missing = false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *missing = errno == ENOENT;
    return *missing;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    text->append(buf, (size_t)n);
  }
  close(fd);
  return true;
}

// Runs op on the parsed store under the lock; writes it back when op asks.
static int32_t plt_WithStore(const std::string& path, bool mayWrite,
                             const std::function<int32_t(PltRegStore*, bool*)>& op) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash);
  if (mayWrite && !plt_MakeDirs(dir)) return PLT_REG_ERR_ACCESS;
  // The lock sits on a file of its own because the store file is renamed or replaced while the
  // lock is held, and a flock would stay with the old file.
  int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0 && !mayWrite) {
    // No folder yet: nothing stored.
    PltRegStore empty;
    bool changed = false;
    return op(&empty, &changed);
  }
  if (lock < 0) return PLT_REG_ERR_ACCESS;
  // A signal can interrupt the wait for the lock, so it is tried again.
  while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
  }
  PltRegStore store;
  std::string text;
  bool missing;
  int32_t result;
  if (!plt_ReadHostFile(path, &text, &missing)) {
    result = PLT_REG_ERR_ACCESS;
  } else {
    int errorLine = 0;
    if (!missing && !PLT_RegParse(text, &store, &errorLine)) {
      // Keep the unreadable file aside rather than lose it, and start over.
      char stamp[32];
      time_t now = time(nullptr);
      struct tm tmv;
      localtime_r(&now, &tmv);
      strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tmv);
      // Time and process id together keep the name apart from files set aside earlier. The rename
      // happens under the lock, and for reading operations too.
      std::string aside = path + ".bad-" + stamp + "-" + std::to_string(getpid());
      bool moved = rename(path.c_str(), aside.c_str()) == 0;
      std::string line = "settings store " + path + ": line " + std::to_string(errorLine) +
                         " cannot be read; " + (moved ? "kept as " + aside : std::string("left in place")) +
                         ", starting empty\n";
      PLT_DebugOutput(PLT_Cp932FromUtf8(line.c_str()).c_str());
      store.keys.clear();
    }
    bool changed = false;
    result = op(&store, &changed);
    // A failed write replaces the result of op, so the caller does not get PLT_REG_OK for a change
    // that did not reach the disk.
    if (changed && mayWrite) {
      std::string out = PLT_RegFormat(store);
      if (!PLT_WriteHostFileAtomic(path, out.data(), out.size())) result = PLT_REG_ERR_ACCESS;
    }
  }
  // Released after the write, so the next program to get the lock reads the new contents.
  flock(lock, LOCK_UN);
  close(lock);
  return result;
}

int32_t PLT_RegFileOpenKey(const std::string& path, const char* key) {
  // Opening for reading creates no folder; where the lock file cannot be opened, the lookup runs
  // on an empty store and gives PLT_REG_ERR_NOT_FOUND.
  return plt_WithStore(path, false, [&](PltRegStore* s, bool*) {
    return PLT_RegFindKey(s, key) ? PLT_REG_OK : PLT_REG_ERR_NOT_FOUND;
  });
}

int32_t PLT_RegFileCreateKey(const std::string& path, const char* key) {
  return plt_WithStore(path, true, [&](PltRegStore* s, bool* changed) -> int32_t {
    // An existing key is a success with changed left false, so the file is not rewritten.
    if (PLT_RegFindKey(s, key)) return PLT_REG_OK;
    std::string k = PLT_RegNormaliseKey(key);
    // The path becomes one bracketed line of the file, which a line break would split.
    if (k.empty() || k.find_first_of("\r\n") != std::string::npos) return PLT_REG_ERR_INVALID;
    s->keys.push_back(PltRegKey{k, {}});
    *changed = true;
    return PLT_REG_OK;
  });
}

int32_t PLT_RegFileQuery(const std::string& path, const char* key, const char* name, uint32_t* type, void* data,
                         uint32_t* size) {
  return plt_WithStore(path, false, [&](PltRegStore* s, bool*) {
    return PLT_RegStoreQuery(s, key, name, type, data, size);
  });
}

int32_t PLT_RegFileSet(const std::string& path, const char* key, const char* name, uint32_t type, const void* data,
                       uint32_t size) {
  return plt_WithStore(path, true, [&](PltRegStore* s, bool* changed) {
    // A refused set leaves changed false, and the file stays as it is.
    int32_t r = PLT_RegStoreSet(s, key, name, type, data, size);
    *changed = r == PLT_REG_OK;
    return r;
  });
}

int32_t PLT_RegFileDelete(const std::string& path, const char* key, const char* name) {
  return plt_WithStore(path, true, [&](PltRegStore* s, bool* changed) {
    int32_t r = PLT_RegStoreDelete(s, key, name);
    *changed = r == PLT_REG_OK;
    return r;
  });
}
