// Where a loaded file lives.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <cstdlib>
#include "platform/plt_library.h"

bool PLT_GetLibraryFolder(const void* address, std::string* hostFolder) {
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
