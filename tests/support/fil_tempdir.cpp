/*
 * Gives each test its own current directory and supplies files and archives to put there. SetUp
 * enters a new folder and TearDown leaves and deletes it, so relative paths given to the helpers
 * in between land inside it. The data makers depend only on length and seed.
 */
#include "tests/support/fil_tempdir.h"
#include "game/shell/fil_pak_build.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

void FilTempDirTest::SetUp() {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  oldCwd_ = cwd;
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/filtest-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable copy with its own end zero.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  dir_ = buf.data();
  ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void FilTempDirTest::TearDown() {
  // Leaves the folder before deleting it. oldCwd_ is empty only if SetUp failed to read the
  // directory.
  if (!oldCwd_.empty()) (void)!chdir(oldCwd_.c_str());
  std::error_code ec;
  // Gives the owner access back in case a test took it away, as the folder could not be emptied
  // otherwise.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(dir_, ec);
}

void FilTest_Write(const std::string& path, const std::string& data) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(data.data(), (std::streamsize)data.size());
}

// A missing file reads as "", just like an empty one; FilTest_Exists tells them apart.
std::string FilTest_Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool FilTest_Exists(const std::string& path) { return std::filesystem::exists(path); }

static uint32_t fil_TestNext(uint32_t* s) {
  *s = *s * 1664525u + 1013904223u;
  // The low bits of such a generator repeat quickly (the lowest just alternates), so they are
  // dropped.
  return *s >> 8;
}

std::string FilTest_Text(size_t length, uint32_t seed) {
  static const char* const words[] = {"snow ", "forest ", "the ", "a ", "lantern ", "quiet ", "path, ",
                                      "night ", "and ", "window ", "light. ", "\n"};
  std::string out;
  uint32_t s = seed;
  while (out.size() < length) out += words[fil_TestNext(&s) % 12];
  // Cuts the last word to reach the exact length.
  out.resize(length);
  return out;
}

std::string FilTest_Random(size_t length, uint32_t seed) {
  std::string out(length, '\0');
  uint32_t s = seed;
  for (char& c : out) c = (char)(fil_TestNext(&s) & 0xFF);
  return out;
}

void FilTest_WritePak(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
                      int fault) {
  // The list only points into members, which must stay alive until the image is built.
  std::vector<PakMember> list;
  for (const auto& m : members)
    list.push_back(PakMember{m.first.c_str(), reinterpret_cast<const uint8_t*>(m.second.data()),
                             (uint32_t)m.second.size()});
  uint32_t length = 0;
  uint8_t* image = FIL_BuildPak(list.data(), (uint32_t)list.size(), fault, &length);
  ASSERT_NE(image, nullptr);
  FilTest_Write(path, std::string(reinterpret_cast<char*>(image), length));
  free(image);
}
