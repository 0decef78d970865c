// Data-file lookup with the game's names and atomic whole-file writes.
#include "platform/plt_file.h"
#include "platform/common/plt_file_hook.h"
#include "platform/plt_text.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static PltFileHook s_FileHook = nullptr;

void plt_SetFileHook(PltFileHook hook) { s_FileHook = hook; }

// Asks the watcher, when there is one, whether an operation may go ahead.
static bool plt_FileAllowed(PltFileOp op, const char* gamePath, const char* hostPath, int fd) {
  if (!s_FileHook) return true;
  PltFileEvent e{op, gamePath, hostPath, fd};
  return s_FileHook(e);
}

static inline unsigned char plt_FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c - 'A' + 'a') : c; }

bool PLT_NameEqualNoCase(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (;;) {
    if (*p != *q && plt_FoldAscii(*p) != plt_FoldAscii(*q)) return false;
    if (!*p) return true;
    // A lead byte on both sides (they are equal here): the next bytes are
    // trail bytes and must match exactly.
    if (PLT_IsCp932Lead(*p)) {
      ++p;
      ++q;
      if (*p != *q) return false;
      if (!*p) return true;
    }
    ++p;
    ++q;
  }
}

// Equality of a UTF-8 entry name and a UTF-8 wanted name with ASCII letters
// folded (bytes of multi-byte UTF-8 characters are all 0x80 or above).
static bool plt_Utf8EqualNoCase(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (;; ++p, ++q) {
    if (plt_FoldAscii(*p) != plt_FoldAscii(*q)) return false;
    if (!*p) return true;
  }
}

void PLT_SplitGamePath(const char* gamePath, std::string* names, size_t maxNames, size_t* count,
                       bool* absolute) {
  *count = 0;
  *absolute = false;
  if (!gamePath) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(gamePath);
  if (*p == '\\' || *p == '/') *absolute = true;
  std::string cur;
  auto flush = [&]() {
    if (!cur.empty() && *count < maxNames) names[(*count)++] = cur;
    cur.clear();
  };
  while (*p) {
    if (PLT_IsCp932Lead(*p) && p[1]) {
      cur += (char)p[0];
      cur += (char)p[1];
      p += 2;
      continue;
    }
    if (*p == '\\' || *p == '/') flush();
    else cur += (char)*p;
    ++p;
  }
  flush();
}

bool PLT_IsContainedName(const char* name) {
  if (!name) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
  if (*p == '\\' || *p == '/') return false;
  if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') return false;
  // Every name between separators, however many there are.
  size_t length = 0;  // of the current name
  bool dots = true;   // the current name is dots only
  for (;; ++p) {
    bool end = *p == 0 || *p == '\\' || *p == '/';
    if (end) {
      if (length == 2 && dots) return false;
      if (!*p) return true;
      length = 0;
      dots = true;
      continue;
    }
    if (PLT_IsCp932Lead(*p) && p[1]) ++p;  // a two-byte character is no dot
    else if (*p == '.') {
      ++length;
      continue;
    }
    ++length;
    dots = false;
  }
}

static bool plt_IsAscii(const std::string& s) {
  for (char c : s)
    if ((unsigned char)c >= 0x80) return false;
  return true;
}

static bool plt_HasUtf8Form(const std::string& utf8) { return utf8.find("\xEF\xBF\xBD") == std::string::npos; }

static std::string plt_Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir == "/") return "/" + name;
  return dir + "/" + name;
}

static bool plt_Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Finds the entry of dir (host path, "" for the current directory) meant by
// one CP932 name. Returns false when none matches.
static bool plt_FindEntry(const std::string& dir, const std::string& raw, std::string* found) {
  if (raw == "." || raw == "..") {
    *found = plt_Join(dir, raw);
    return plt_Exists(*found);
  }
  std::string utf8 = plt_IsAscii(raw) ? raw : PLT_Utf8FromCp932(raw.c_str(), raw.size());
  bool haveUtf8 = plt_HasUtf8Form(utf8);
  if (haveUtf8 && plt_Exists(plt_Join(dir, utf8))) {
    *found = plt_Join(dir, utf8);
    return true;
  }
  if (raw != utf8 && plt_Exists(plt_Join(dir, raw))) {
    *found = plt_Join(dir, raw);
    return true;
  }
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  std::string best;
  bool have = false;
  while (struct dirent* e = readdir(d)) {
    const char* n = e->d_name;
    if (!strcmp(n, ".") || !strcmp(n, "..")) continue;
    bool match = (haveUtf8 && plt_Utf8EqualNoCase(n, utf8.c_str())) || PLT_NameEqualNoCase(n, raw.c_str());
    if (match && (!have || strcmp(n, best.c_str()) < 0)) {
      best = n;
      have = true;
    }
  }
  closedir(d);
  if (!have) return false;
  *found = plt_Join(dir, best);
  return true;
}

static const size_t kMaxNames = 64;

static bool plt_ResolveDirs(const std::string* names, size_t count, bool absolute, std::string* dir) {
  dir->clear();
  if (absolute) dir->push_back('/');
  for (size_t i = 0; i < count; ++i) {
    std::string next;
    if (!plt_FindEntry(*dir, names[i], &next)) return false;
    struct stat st;
    if (stat(next.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    *dir = next;
  }
  return true;
}

bool PLT_ResolvePath(const char* gamePath, std::string* hostPath) {
  std::string names[kMaxNames];
  size_t n;
  bool absolute;
  PLT_SplitGamePath(gamePath, names, kMaxNames, &n, &absolute);
  if (n == 0 || n == kMaxNames) return false;
  // The names exactly as given are the first choice at every level, so a
  // path that exists as written is the answer without a search.
  std::string exact = absolute ? "/" : "";
  bool plain = true;
  for (size_t i = 0; i < n && plain; ++i) {
    if (!plt_IsAscii(names[i])) plain = false;
    if (i) exact += '/';
    exact += names[i];
  }
  if (plain && plt_Exists(exact)) {
    *hostPath = exact;
    return true;
  }
  std::string dir;
  if (!plt_ResolveDirs(names, n - 1, absolute, &dir)) return false;
  return plt_FindEntry(dir, names[n - 1], hostPath);
}

bool PLT_ResolveNewPath(const char* gamePath, std::string* hostPath) {
  std::string names[kMaxNames];
  size_t n;
  bool absolute;
  PLT_SplitGamePath(gamePath, names, kMaxNames, &n, &absolute);
  if (n == 0 || n == kMaxNames) return false;
  std::string dir;
  if (!plt_ResolveDirs(names, n - 1, absolute, &dir)) return false;
  const std::string& last = names[n - 1];
  if (last == "." || last == "..") return false;
  if (plt_FindEntry(dir, last, hostPath)) return true;
  std::string utf8 = plt_IsAscii(last) ? last : PLT_Utf8FromCp932(last.c_str(), last.size());
  *hostPath = plt_Join(dir, plt_HasUtf8Form(utf8) ? utf8 : last);
  return true;
}

int PLT_OpenRead(const char* gamePath, PltFileId* id) {
  std::string host;
  if (!PLT_ResolvePath(gamePath, &host)) return -1;
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  if (id) {
    id->device = (uint64_t)st.st_dev;
    id->inode = (uint64_t)st.st_ino;
    id->size = (uint64_t)st.st_size;
    id->mtimeNs = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
  }
  if (!plt_FileAllowed(PLT_FILE_OP_OPEN, gamePath, host.c_str(), fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

size_t PLT_ReadAt(int fd, void* buffer, size_t length, uint64_t offset) {
  size_t done = 0;
  while (done < length) {
    ssize_t r = pread(fd, static_cast<char*>(buffer) + done, length - done, (off_t)(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += (size_t)r;
  }
  return done;
}

bool PLT_Close(int fd) {
  if (fd < 0) return false;
  bool allowed = plt_FileAllowed(PLT_FILE_OP_CLOSE, nullptr, nullptr, fd);
  // The descriptor is released whatever close answers (an interrupted
  // close has released it too), so it is never closed twice.
  int r = close(fd);
  bool ok = r == 0 || errno == EINTR;
  return ok && allowed;
}

static bool plt_WriteAll(int fd, const void* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t w = write(fd, static_cast<const char*>(data) + done, length - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += (size_t)w;
  }
  return true;
}

// gamePath, when known, names the file to the watcher, which may refuse the
// rename (the write then fails as a full disk would, the old file kept).
static bool plt_WriteAtomic(const std::string& hostPath, const void* data, size_t length, const char* gamePath) {
  struct stat old;
  bool replacing = stat(hostPath.c_str(), &old) == 0;
  if (replacing) {
    // A read-only file refuses the write, as the read-only attribute does,
    // even for a user who could override the mode bits.
    if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 || access(hostPath.c_str(), W_OK) != 0)
      return false;
  }
  size_t slash = hostPath.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : hostPath.substr(0, slash));
  std::string base = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  static std::atomic<unsigned> s_Counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[48];
    snprintf(suffix, sizeof suffix, ".%d.%u.tmp", (int)getpid(), s_Counter++);
    std::string name = ".";
    name += base;
    name += suffix;
    temp = plt_Join(slash == std::string::npos ? "" : dir, name);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = plt_WriteAll(fd, data, length);
  if (ok && replacing) ok = fchmod(fd, old.st_mode & 07777) == 0;
  if (ok) ok = fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && gamePath && s_FileHook)
    ok = s_FileHook(PltFileEvent{PLT_FILE_OP_REPLACE, gamePath, hostPath.c_str(), -1, 0, length});
  if (ok) ok = rename(temp.c_str(), hostPath.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

bool PLT_WriteHostFileAtomic(const std::string& hostPath, const void* data, size_t length) {
  return plt_WriteAtomic(hostPath, data, length, nullptr);
}

bool PLT_WriteFileAtomic(const char* gamePath, const void* data, size_t length) {
  std::string host;
  if (!PLT_ResolveNewPath(gamePath, &host)) return false;
  if (!plt_WriteAtomic(host, data, length, gamePath)) return false;
  if (s_FileHook) s_FileHook(PltFileEvent{PLT_FILE_OP_WRITE_WHOLE, gamePath, host.c_str(), -1, 0, length});
  return true;
}

long PLT_AppendFile(const char* gamePath, const void* data, size_t length) {
  std::string host;
  if (!PLT_ResolveNewPath(gamePath, &host)) return -1;
  int fd = open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  size_t done = 0;
  while (done < length) {
    ssize_t w = write(fd, static_cast<const char*>(data) + done, length - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += (size_t)w;
  }
  close(fd);
  return (long)done;
}

static void plt_IdFromStat(const struct stat& st, PltFileId* id) {
  id->device = (uint64_t)st.st_dev;
  id->inode = (uint64_t)st.st_ino;
  id->size = (uint64_t)st.st_size;
  id->mtimeNs = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
}

static bool plt_SameId(const PltFileId& a, const PltFileId& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtimeNs == b.mtimeNs;
}

bool PLT_GetFileId(const char* gamePath, PltFileId* id) {
  *id = PltFileId{};
  std::string host;
  struct stat st;
  if (!PLT_ResolvePath(gamePath, &host) || stat(host.c_str(), &st) != 0) return false;
  plt_IdFromStat(st, id);
  return true;
}

long PLT_WriteInPlace(const char* gamePath, const void* data, uint64_t offset, size_t length, uint64_t minSize,
                      PltFileId* identity) {
  const PltFileId expected = *identity;
  *identity = PltFileId{};
  std::string host;
  if (!PLT_ResolvePath(gamePath, &host)) return 0;
  // The identity as found, also when the file then does not open.
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return 0;
  plt_IdFromStat(st, identity);
  if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return 0;
  // Only bytes the file already has are written: it never grows.
  uint64_t need = offset + length > minSize ? offset + length : minSize;
  if (!plt_SameId(*identity, expected) || (uint64_t)st.st_size < need) return 0;
  int fd = open(host.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  if (!plt_FileAllowed(PLT_FILE_OP_OPEN, gamePath, host.c_str(), fd)) {
    close(fd);
    return 0;
  }
  // Taken again from the open file: it may have been replaced meanwhile.
  if (fstat(fd, &st) != 0) {
    PLT_Close(fd);
    return 0;
  }
  plt_IdFromStat(st, identity);
  if (!S_ISREG(st.st_mode) || !plt_SameId(*identity, expected) || (uint64_t)st.st_size < need) {
    PLT_Close(fd);
    return 0;
  }
  size_t done = 0;
  while (done < length) {
    ssize_t w = pwrite(fd, static_cast<const char*>(data) + done, length - done, (off_t)(offset + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += (size_t)w;
  }
  if (fstat(fd, &st) == 0) plt_IdFromStat(st, identity);
  // A close that fails may have lost the bytes: nothing counts as written.
  if (!PLT_Close(fd)) return 0;
  if (s_FileHook && done)
    s_FileHook(PltFileEvent{PLT_FILE_OP_WRITE_IN_PLACE, gamePath, host.c_str(), -1, offset, done});
  return (long)done;
}

int PLT_HostFileExists(const std::string& hostPath) {
  struct stat st;
  return !hostPath.empty() && stat(hostPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) ? 1 : 0;
}
