// The cue file beside the library: checked at most once a second, read
// again only when it changed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "bgmlink/subs.h"
#include "bgmlink/subs_state.h"
#include "platform/plt_clock.h"
#include "platform/plt_library.h"

namespace Track24Subtitles {
namespace {

struct FileStamp {
  int64_t seconds, nanoseconds;
  int64_t size;
  uint64_t inode;
  bool operator==(const FileStamp&) const = default;
};

uint32_t g_lastCheckTick = 0;
bool g_hasFileTime = false;
FileStamp g_lastWriteTime{};

// The whole file, when it can be read and holds at most the limit.
bool ReadAll(const std::string& path, std::string* bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes->clear();
  char buf[65536];
  bool ok = true;
  while (true) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    bytes->append(buf, (size_t)n);
    // Grown past the limit since it was looked at: ignored as well.
    if (bytes->size() > kMaxFileBytes) {
      ok = false;
      break;
    }
  }
  close(fd);
  return ok;
}

}  // namespace

std::string GetTsvPath() {
  std::string folder;
  if (!PLT_GetLibraryFolder((const void*)&GetTsvPath, &folder)) return "track24_subs.tsv";
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "track24_subs.tsv";
}

void LoadCuesIfNeeded() {
  const uint32_t now = PLT_GetTicks();
  if (g_lastCheckTick != 0 && now - g_lastCheckTick < 1000) return;
  g_lastCheckTick = now;
  const std::string path = GetTsvPath();
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  const FileStamp stamp{(int64_t)st.st_mtim.tv_sec, (int64_t)st.st_mtim.tv_nsec, (int64_t)st.st_size,
                        (uint64_t)st.st_ino};
  if (g_hasFileTime && stamp == g_lastWriteTime) return;
  if (st.st_size < 0 || (uint64_t)st.st_size > kMaxFileBytes) return;
  std::string bytes;
  if (!ReadAll(path, &bytes)) return;
  g_cues = ParseCues(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  g_lastWriteTime = stamp;
  g_hasFileTime = true;
}

std::vector<Cue> LoadedCues() {
  std::lock_guard<std::mutex> lock(g_cs);
  return g_cues;
}

void Forget() {
  std::lock_guard<std::mutex> lock(g_cs);
  g_cues.clear();
  g_lastCheckTick = 0;
  g_hasFileTime = false;
  g_lastWriteTime = FileStamp{};
}

}  // namespace Track24Subtitles
