// The demo's data folder as a whole: it holds exactly the manifest's files
// (saves and the log aside), each archive exactly its members; and
// demo/build.sh run into a fresh folder makes the same bytes, makes nothing
// on a second run, remakes what is missing or out of date, and leaves
// alone what it did not make.
#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/shell/fil_pak.h"
#include "platform/plt_file.h"
#include "tests/e2e/demo_manifest.h"

namespace {

// Every file and folder below root, as paths relative to it.
std::set<std::string>* g_walked;
size_t g_rootLength;
int WalkEntry(const char* path, const struct stat*, int type, struct FTW*) {
  if (strlen(path) > g_rootLength) g_walked->insert(std::string(path + g_rootLength + 1) + (type == FTW_D ? "/" : ""));
  return 0;
}
std::set<std::string> Tree(const std::string& root) {
  std::set<std::string> out;
  g_walked = &out;
  g_rootLength = root.size();
  nftw(root.c_str(), WalkEntry, 16, FTW_PHYS);
  return out;
}

// What the game and the player may add: saves, the system file, the log.
bool WrittenByTheGame(const std::string& p) {
  if (p.rfind("err/", 0) == 0) return true;
  if (p == "Sys.sav") return true;
  return p.size() == 11 && p.rfind("save_", 0) == 0 && p.compare(8, 3, "sav") == 0;
}

// The files and folders the manifest puts into the data folder.
std::set<std::string> Expected(const std::vector<demo::Entry>& m) {
  std::set<std::string> out;
  for (const demo::Entry& e : m) {
    std::string p = e.archive.empty() ? e.path : e.archive;
    if (p.rfind("../", 0) == 0) continue;  // beside the data folder
    if (e.kind == "folder") p += "/";
    out.insert(p);
    for (size_t at = p.find('/'); at != std::string::npos && at + 1 < p.size(); at = p.find('/', at + 1))
      out.insert(p.substr(0, at + 1));
  }
  return out;
}

// The data is whole unless the build lacked a program or the fonts; a file
// missing for any other reason is a fault these tests report.
bool HaveDemoData() { return demo::IsDir(demo::DataDir() + "/sdt") && demo::WhatTheBuildLacks().empty(); }

TEST(DemoData, FolderHoldsExactlyTheManifestsFiles) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target) or it lacks " << demo::WhatTheBuildLacks();
  std::vector<demo::Entry> m = demo::Manifest();
  std::set<std::string> expected = Expected(m);
  std::set<std::string> found;
  for (const std::string& p : Tree(demo::DataDir()))
    if (!WrittenByTheGame(p)) found.insert(p);
  expected.erase("err/");
  found.erase("err/");
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(demo::IsDir(demo::DataDir() + "/err"));

  // Each archive, read by the pak reader, holds exactly its members.
  std::map<std::string, std::set<std::string>> members;
  for (const demo::Entry& e : m)
    if (!e.archive.empty()) members[e.archive].insert(e.member);
  ASSERT_EQ(members.size(), 2u);
  ASSERT_EQ(chdir(demo::DataDir().c_str()), 0);
  for (const auto& [pak, names] : members) {
    SCOPED_TRACE(pak);
    PltFileId id{};
    int fd = PLT_OpenRead(pak.c_str(), &id);
    ASSERT_GE(fd, 0);
    PakCacheSlot* dir = FIL_GetPakDirectory(fd, id, pak.c_str());
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(dir->kind, FIL_PAK_GOOD);
    std::set<std::string> inside;
    for (uint32_t i = 0; i < dir->count; i++) {
      EXPECT_EQ(dir->bad[i], 0) << dir->entries[i].name;
      inside.insert(dir->entries[i].name);
    }
    EXPECT_EQ(inside, names);
    PLT_Close(fd);
  }
}

// Runs the build into out; its last line of output ("demo: made N of M").
std::string RunBuild(const std::string& out) {
  std::string log = out + ".log";
  // At the tests' own priority: at a lower one a loaded machine starves the
  // whole build past the test's time limit.
  std::string cmd = "bash '" + std::string(TEST_SOURCE_DIR) + "/demo/build.sh' '" + TEST_BINARY_DIR + "' '" + out +
                    "' > '" + log + "' 2>&1";
  int rc = std::system(cmd.c_str());
  std::string text = demo::ReadFile(log);
  EXPECT_EQ(rc, 0) << text;
  size_t at = text.rfind("demo: made ");
  return at == std::string::npos ? text : text.substr(at, text.find(" in ", at) - at);
}

int64_t MTime(const std::string& p) {
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return -1;
  return (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
}

TEST(DemoData, BuildIntoAFreshFolderGivesTheSameBytesThenMakesOnlyWhatIsMissingOrOutOfDate) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target) or it lacks " << demo::WhatTheBuildLacks();
  char tmpl[] = "/tmp/demo-build-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  // As in the build folder: the data in demo/data, and the file that lies
  // beside the music library ("../../" of the data) in the top folder.
  const std::string top = tmpl, base = top + "/demo", out = base + "/data";
  ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
  std::vector<demo::Entry> m = demo::Manifest();
  std::set<std::string> files;  // what the manifest puts there, archives whole
  for (const demo::Entry& e : m)
    if (e.kind != "folder") files.insert(e.archive.empty() ? e.path : e.archive);
  const std::string total = std::to_string(m.size() + 2);  // the lines and the two archives

  EXPECT_EQ(RunBuild(out), "demo: made " + total + " of " + total + " files");
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    std::string got = demo::ReadFile(out + "/" + f), want = demo::ReadFile(demo::DataDir() + "/" + f);
    EXPECT_FALSE(got.empty());
    EXPECT_TRUE(got == want) << "the bytes differ from the build folder's";
  }
  EXPECT_TRUE(demo::IsDir(out + "/err"));

  // What the game writes beside the data survives every later run.
  const std::map<std::string, std::string> own = {
      {"save_00.sav", "a save"}, {"Sys.sav", "the system file"}, {"err/debug.txt", "the log\n"}};
  for (const auto& [p, text] : own) {
    FILE* f = fopen((out + "/" + p).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    fclose(f);
  }
  std::map<std::string, int64_t> times;
  for (const std::string& f : files) times[f] = MTime(out + "/" + f);

  // A second run makes nothing and touches nothing.
  EXPECT_EQ(RunBuild(out), "demo: made 0 of " + total + " files");
  for (const std::string& f : files) EXPECT_EQ(MTime(out + "/" + f), times[f]) << f;

  // Missing files are made again, the same; a picture whose record no
  // longer matches (as after a change of its recipe) is made again, and as
  // it comes out the same its archive is not packed again.
  std::string script = demo::ReadFile(out + "/sdt/memo0101.sdt");
  ASSERT_EQ(unlink((out + "/sdt/memo0101.sdt").c_str()), 0);
  ASSERT_EQ(unlink((out + "/pak/ueb.pak").c_str()), 0);
  FILE* rec = fopen((base + "/work/keys/grp.pak_t0000.bmp").c_str(), "wb");
  ASSERT_NE(rec, nullptr);
  fputs("an older recipe", rec);
  fclose(rec);
  int64_t picture = MTime(base + "/work/grp/t0000.bmp");
  // A file the build made for a line an older manifest had goes with its
  // record (a loose file, an archive member); one it did not make stays.
  struct Dropped {
    std::string line, file, record;
  };
  const std::vector<Dropped> dropped = {
      {"fnt/font40.fd0\tfd\t40 0", out + "/fnt/font40.fd0", base + "/work/keys/fnt_font40.fd0"},
      {"grp.pak:t9999.bmp\tbmp\t24 8x8", base + "/work/grp/t9999.bmp", base + "/work/keys/grp.pak_t9999.bmp"}};
  for (const Dropped& d : dropped)
    for (const std::string& f : {d.file, d.record}) {
      FILE* w = fopen(f.c_str(), "wb");
      ASSERT_NE(w, nullptr) << f;
      fputs((d.line + "\n").c_str(), w);
      fclose(w);
    }
  FILE* foreign = fopen((out + "/fnt/font40.fd1").c_str(), "wb");
  ASSERT_NE(foreign, nullptr);
  fclose(foreign);
  EXPECT_EQ(RunBuild(out), "demo: made 3 of " + total + " files");
  for (const Dropped& d : dropped) {
    EXPECT_EQ(MTime(d.file), -1) << d.line;
    EXPECT_EQ(MTime(d.record), -1) << d.line;
  }
  EXPECT_NE(MTime(out + "/fnt/font40.fd1"), -1) << "not made by the build";
  ASSERT_EQ(unlink((out + "/fnt/font40.fd1").c_str()), 0);
  EXPECT_TRUE(demo::ReadFile(out + "/sdt/memo0101.sdt") == script);
  EXPECT_TRUE(demo::ReadFile(out + "/pak/ueb.pak") == demo::ReadFile(demo::DataDir() + "/pak/ueb.pak"));
  EXPECT_NE(MTime(base + "/work/grp/t0000.bmp"), picture);
  EXPECT_EQ(MTime(out + "/grp.pak"), times["grp.pak"]);

  for (const auto& [p, text] : own) EXPECT_EQ(demo::ReadFile(out + "/" + p), text) << p;
  std::string rm = "rm -rf '" + top + "'";
  EXPECT_EQ(std::system(rm.c_str()), 0);
}

}  // namespace
