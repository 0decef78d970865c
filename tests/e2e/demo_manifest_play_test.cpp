// The demo's runs against its manifest: every file of demo/manifest.tsv is
// opened by the game in some run of the DemoPlay tests (each run already
// checks that what it opens is the manifest's).
//
// The runs are not played again here. Each DemoPlay test that passes leaves
// the files the game opened in a list of the build folder (the recorder
// below, on every test of the program); the check reads the lists. ctest
// runs it after those tests (they are its fixture, see CMakeLists.txt), so
// it never races them; a list older than this program, the manifest or a
// data file is left out, and a test that failed or skipped leaves no list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <dirent.h>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/demo_manifest.h"
#include "tests/e2e/demo_play.h"
#include "tests/support/adv_play.h"

namespace {

const std::string& ListDir() {
  static const std::string d = std::string(TEST_BINARY_DIR) + "/e2e-opened";
  return d;
}

bool IsRun(const ::testing::TestInfo& t) { return std::string(t.test_suite_name()).rfind("DemoPlay", 0) == 0; }

std::string ListOf(const ::testing::TestInfo& t) {
  return ListDir() + "/" + t.test_suite_name() + "." + t.name() + ".txt";
}

// Writes the list of a DemoPlay test that passed (under a temporary name,
// then renamed); removes the list of one that failed or skipped.
class OpenedFilesRecorder : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& t) override {
    if (!IsRun(t)) return;
    const std::string list = ListOf(t);
    unlink(list.c_str());
    if (!t.result()->Passed()) return;  // failed or skipped
    mkdir(ListDir().c_str(), 0755);
    std::string text;
    for (const std::string& f : play::GameOpenedFiles()) text += demoplay::ManifestForm(f) + "\n";
    const std::string part = list + ".part";
    FILE* out = fopen(part.c_str(), "wb");
    if (!out) return;
    bool ok = fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = fclose(out) == 0 && ok;
    if (!ok || rename(part.c_str(), list.c_str()) != 0) unlink(part.c_str());
  }
};

[[maybe_unused]] const bool s_Recording = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new OpenedFilesRecorder);
  return true;
}();

struct timespec MTime(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {0, 0};
  return st.st_mtim;
}

bool Older(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

std::string ThisProgram() {
  char exe[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  return n > 0 ? std::string(exe, (size_t)n) : std::string();
}

// The lists the runs left since this program, the manifest and the data
// files were made, by name; the older ones go to stale.
std::vector<std::pair<std::string, std::string>> FreshLists(std::vector<std::string>* stale) {
  std::vector<std::string> sources = {ThisProgram(), std::string(TEST_SOURCE_DIR) + "/demo/manifest.tsv"};
  for (const demo::Entry& e : demo::Manifest())
    if (e.kind != "folder" && e.path.rfind("../", 0) != 0)
      sources.push_back(demo::DataDir() + "/" + (e.archive.empty() ? e.path : e.archive));
  struct timespec newest = {0, 0};
  for (const std::string& f : sources)
    if (Older(newest, MTime(f))) newest = MTime(f);
  std::vector<std::pair<std::string, std::string>> out;
  DIR* d = opendir(ListDir().c_str());
  if (!d) return out;
  for (struct dirent* e; (e = readdir(d)) != nullptr;) {
    std::string name = e->d_name;
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
    const std::string path = ListDir() + "/" + name;
    if (Older(MTime(path), newest))
      stale->push_back(name);
    else
      out.emplace_back(name, demo::ReadFile(path));
  }
  closedir(d);
  return out;
}

// What the manifest holds that the game itself need not open: the music
// library opens the music and the subtitles, the desktop the help page;
// the log folder is written.
bool OpenedByOthers(const demo::Entry& e) {
  const std::string p = demoplay::ManifestForm(e.path);
  return e.kind == "folder" || p.rfind("music/", 0) == 0 || p == "help/help.html" ||
         p.find("track24_subs.tsv") != std::string::npos;
}

// The gallery's pictures and thumbnails of its table (and the scene
// replay's, which shares them): the gallery loads only those of pictures
// seen, and the demo's story shows few of the table's codes, so most are
// opened by no run. Those the four endings show are opened by run C's
// gallery and replay legs, which check them by name.
bool GalleryTablePicture(const demo::Entry& e) {
  return e.feature.rfind("CG gallery picture", 0) == 0 || e.feature.rfind("CG gallery thumbnail", 0) == 0;
}

TEST(DemoManifestPlay, TheRunsOpenEveryFileOfTheManifest) {
  DEMOPLAY_NEED_DEMO();
  std::vector<std::string> stale;
  const auto lists = FreshLists(&stale);
  std::string used;
  for (const auto& l : lists) used += " " + l.first;
  std::string left;
  for (const std::string& s : stale) left += " " + s;
  ASSERT_FALSE(lists.empty()) << "no DemoPlay run left its list of opened files in " << ListDir()
                              << " (run through ctest: the runs are this test's fixture); stale:" << left;
  std::set<std::string> opened;
  for (const auto& l : lists)
    for (const std::string& f : demo::Split(l.second, '\n'))
      if (!f.empty()) opened.insert(f);
  std::string unopened;
  for (const demo::Entry& e : demo::Manifest())
    if (!OpenedByOthers(e) && !GalleryTablePicture(e) && !opened.count(demoplay::ManifestForm(e.path)))
      unopened += "\n  " + e.path + " (" + e.feature + "; " + e.run + ")";
  EXPECT_EQ(unopened, "") << "manifest files opened by no run; the runs' lists:" << used
                          << (left.empty() ? "" : "; left out as older than the program, the manifest or the data:" + left);
}

}  // namespace
