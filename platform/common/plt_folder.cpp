// Folder listings.
#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstring>
#include "platform/plt_file.h"

// Resolves the game's path to a host folder, reads each entry with its folder flag, then sorts by
// name because readdir promises no order. The list is emptied first, so a failed call leaves it
// empty.
bool PLT_ListFolder(const char* gamePath, std::vector<PltFolderEntry>* entries) {
  entries->clear();
  std::string host;
  if (!gamePath || !gamePath[0] || !strcmp(gamePath, ".")) {
    host = ".";
  } else if (!PLT_ResolvePath(gamePath, &host)) {
    return false;
  }
  DIR* d = opendir(host.c_str());
  if (!d) return false;
  while (struct dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    struct stat st;
    std::string full = host + "/" + e->d_name;
    // stat follows symbolic links, so a link to a folder counts as one; an entry that stat cannot
    // read is still listed, as a non-folder.
    bool folder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries->push_back({e->d_name, folder});
  }
  closedir(d);
  std::sort(entries->begin(), entries->end(),
            [](const PltFolderEntry& a, const PltFolderEntry& b) { return a.name < b.name; });
  return true;
}
