// mkpak: packs the files of a folder into a pak archive with LZSS members,
// lists an archive, or writes the damaged variants the reader's tests use.
//
//   mkpak <folder> <out.pak> [--fault <kind>]
//   mkpak --list <file.pak>
//
// Members are the regular files directly in the folder, in byte order of
// their names; names are stored in CP932 and must fit 23 bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "game/shell/fil.h"
#include "game/shell/fil_pak_build.h"
#include "platform/plt_file.h"
#include "platform/plt_text.h"

// Packing runs straight through main: it collects and sorts the host file names, converts them,
// loads every file into memory, has FIL_BuildPak lay out the whole image and writes that in one
// call. Listing is separate and parses an archive's header and 32-byte entries itself. Both paths
// return the process exit status: 2 for a bad command line, 1 for a failure, 0 otherwise.
static int Usage() {
  fprintf(stderr, "usage: mkpak <folder> <out.pak> [--fault <kind>]\n       mkpak --list <file.pak>\nkinds:");
  for (int i = 0; i < FIL_PAK_FAULT_COUNT; ++i) fprintf(stderr, " %s", g_PakFaultNames[i]);
  fputc('\n', stderr);
  return 2;
}

static bool ReadHost(const std::string& path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  *out = s.str();
  return true;
}

// The top byte is cast before its shift because bytes promote to int, where 0x80 << 24 would reach
// the sign bit. Bytes 01 02 00 00 give 513.
static uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

static int List(const char* path) {
  std::string pak;
  if (!ReadHost(path, &pak)) {
    fprintf(stderr, "mkpak: cannot read %s\n", path);
    return 1;
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pak.data());
  if (pak.size() < 8 || memcmp(p, "KCAP", 4) != 0) {
    fprintf(stderr, "mkpak: %s is no archive\n", path);
    return 1;
  }
  uint32_t n = Le32(p + 4);
  // Computed in 64 bits so a huge count cannot wrap: 0x08000000 entries times 32 is 0 in 32 bits
  // and would pass. The loop below relies on this bound.
  if (8 + (uint64_t)n * 32 > pak.size()) {
    fprintf(stderr, "mkpak: %s: %u entries do not fit the file\n", path, n);
    return 1;
  }
  for (uint32_t i = 0; i < n; ++i) {
    const unsigned char* e = p + 8 + 32 * i;
    // A name may fill all 24 bytes without a terminator, so the length is capped.
    std::string name(reinterpret_cast<const char*>(e), strnlen(reinterpret_cast<const char*>(e), 24));
    uint32_t offset = Le32(e + 24), stored = Le32(e + 28);
    // A stored size under 8 cannot hold the two words before the data, the second of which is read
    // as the decoded size. Entries that fail are still listed, with decoded 0.
    bool inside = stored >= 8 && (uint64_t)offset + stored <= pak.size();
    uint32_t decoded = inside ? Le32(p + offset + 4) : 0;
    printf("%4u  %-24s offset %10u  stored %10u  decoded %10u%s\n", i + 1, PLT_Utf8FromCp932(name.c_str()).c_str(),
           offset, stored, decoded, inside ? "" : "  (outside the file)");
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && !strcmp(argv[1], "--list")) return List(argv[2]);
  if (argc != 3 && argc != 5) return Usage();
  int fault = FIL_PAK_FAULT_NONE;
  if (argc == 5) {
    if (strcmp(argv[3], "--fault")) return Usage();
    fault = -1;
    for (int i = 0; i < FIL_PAK_FAULT_COUNT; ++i)
      if (!strcmp(argv[4], g_PakFaultNames[i])) fault = i;
    if (fault < 0) return Usage();
  }
  const std::string folder = argv[1];
  DIR* d = opendir(folder.c_str());
  if (!d) {
    fprintf(stderr, "mkpak: cannot open folder %s\n", folder.c_str());
    return 1;
  }
  std::vector<std::string> files;
  while (struct dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    if (stat((folder + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(e->d_name);
  }
  closedir(d);
  // readdir promises no order, so sorting keeps the member order repeatable. It compares the host
  // names, before conversion to CP932.
  std::sort(files.begin(), files.end());
  std::vector<std::string> names(files.size()), data(files.size());
  std::vector<PakMember> members;
  for (size_t i = 0; i < files.size(); ++i) {
    names[i] = PLT_Cp932FromUtf8(files[i].c_str());
    // Measured after conversion: eleven kana take 33 bytes in UTF-8 but 22 in CP932, and fit.
    if (names[i].size() > 23) {
      fprintf(stderr, "mkpak: member name longer than 23 bytes: %s\n", files[i].c_str());
      return 1;
    }
    if (!ReadHost(folder + "/" + files[i], &data[i]) || data[i].size() > 0x7FFFFFFF) {
      fprintf(stderr, "mkpak: cannot read %s\n", files[i].c_str());
      return 1;
    }
  }
  // Members only borrow pointers into names and data, so neither may be changed or resized until
  // FIL_BuildPak returns.
  for (size_t i = 0; i < files.size(); ++i)
    members.push_back(PakMember{names[i].c_str(), reinterpret_cast<const uint8_t*>(data[i].data()), (uint32_t)data[i].size()});
  uint32_t length = 0;
  uint8_t* image = FIL_BuildPak(members.data(), (uint32_t)members.size(), fault, &length);
  if (!image) {
    fprintf(stderr, "mkpak: the archive would be too large\n");
    return 1;
  }
  bool ok = PLT_WriteHostFileAtomic(argv[2], image, length);
  free(image);
  if (!ok) {
    fprintf(stderr, "mkpak: cannot write %s\n", argv[2]);
    return 1;
  }
  printf("%s: %zu members, %u bytes%s%s\n", argv[2], members.size(), length, fault ? ", damaged: " : "",
         fault ? g_PakFaultNames[fault] : "");
  return 0;
}
