// Where a loaded file lives.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <cstdlib>
#include <mutex>
#include "platform/common/plt_library_host.h"
#include "platform/plt_library.h"

namespace {
std::mutex& plt_OverrideLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
// Never destroyed: a library's unload may still ask for its folder.
std::string& plt_Override() {
  static std::string* s = new std::string;
  return *s;
}
}  // namespace

void plt_SetLibraryFolderOverride(const std::string& hostFolder) {
  std::lock_guard<std::mutex> lock(plt_OverrideLock());
  plt_Override() = hostFolder;
}

bool PLT_GetLibraryFolder(const void* address, std::string* hostFolder) {
  {
    std::lock_guard<std::mutex> lock(plt_OverrideLock());
    if (!plt_Override().empty()) {
      *hostFolder = plt_Override();
      return true;
    }
  }
  Dl_info info;
  struct link_map* map = nullptr;
  if (!dladdr1(address, &info, (void**)&map, RTLD_DL_LINKMAP) || !map || !map->l_name) return false;
  std::string path = map->l_name;
  if (path.empty()) {
    // The program itself has no name in the list of loaded files.
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return false;
    path.assign(self, (size_t)n);
  }
  char* real = realpath(path.c_str(), nullptr);
  if (real) {
    path = real;
    free(real);
  }
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  *hostFolder = slash == 0 ? "/" : path.substr(0, slash);
  return true;
}
