// The start of the shared library, each case in a child process that sets
// up the fake and then loads a copy of libbgmlink.so: the order in which
// it looks for the system library, a candidate that does not load, and the
// one box and the fallbacks when there is none.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include "platform/fake/fake_control.h"
#include "platform/plt_mm.h"
#include "tests/bgmlink/bgm_fixture.h"
#include "tests/support/fil_tempdir.h"

namespace {

namespace fs = std::filesystem;

// Callback for dl_iterate_phdr, run once per loaded object. Returning 0 keeps the walk going, so
// the last match is what stays in data. The loader may pass a null name, which is read as empty.
int FindWinmm(struct dl_phdr_info* info, size_t, void* data) {
  std::string name = info->dlpi_name ? info->dlpi_name : "";
  if (name.find("winmm") != std::string::npos) *(std::string*)data = name;
  return 0;
}

// Gives the path the loader recorded for the library, or an empty string when no loaded object
// matches; Child compares it with its three candidate paths.
std::string LoadedSystemLibrary() {
  std::string found;
  dl_iterate_phdr(FindWinmm, &found);
  return found;
}

enum Place { kNone, kGood, kBroken };

struct AttachRow {
  const char* what;
  Place wow64, beside, current;
  bool longWow64;        // the 32-bit folder's path is over 260 characters
  const char* expected;  // "wow64", "beside", "current" or "none"
};

class BgmAttach : public FilTempDirTest, public ::testing::WithParamInterface<AttachRow> {};

// kNone leaves the place empty. kBroken writes plain text, so the file exists but dlopen refuses
// it, which is a different path through the search than a missing file.
void PutLibrary(const fs::path& file, Place p) {
  if (p == kGood) fs::copy_file(fs::path(TEST_BINARY_DIR) / "winmm.so", file, fs::copy_options::overwrite_existing);
  if (p == kBroken) FilTest_Write(file.string(), "not a shared object");
}

// Runs in the child process and does not return: each failed step leaves through _exit with its
// own number, so the exit code in a failure report tells which check broke.
void Child(const AttachRow& r, const std::string& root) {
  fs::path wow = fs::path(root) / "sys32";
  // Two nested folders, since Linux limits one path component to 255 bytes; 200 + 1 + 100
  // characters below the root are already over 260.
  if (r.longWow64) wow = fs::path(root) / std::string(200, 'x') / std::string(100, 'y');
  fs::path beside = fs::path(root) / "lib";
  fs::path current = fs::path(root) / "run";
  for (const fs::path& d : {wow, beside, current}) fs::create_directories(d);
  // A copy outside the build folder, so that whether a system library lies beside it depends on
  // the row alone.
  fs::copy_file(fs::path(TEST_BINARY_DIR) / "libbgmlink.so", beside / "libbgmlink.so");
  PutLibrary(wow / "winmm.so", r.wow64);
  PutLibrary(beside / "winmm.so", r.beside);
  PutLibrary(current / "winmm.x86.so", r.current);
  // The search runs while dlopen loads the library, so the current folder and the fake system
  // folder both have to be set before that call.
  if (chdir(current.c_str()) != 0) _exit(3);
  FakeSetWow64Folder(wow.string());
  void* lib = dlopen((beside / "libbgmlink.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    _exit(4);
  }
  // An exact match of the whole path is needed, because the same working library may lie in
  // several places at once.
  const std::string loaded = LoadedSystemLibrary();
  std::string where = "none";
  if (loaded == (wow / "winmm.so").string()) where = "wow64";
  if (loaded == (beside / "winmm.so").string()) where = "beside";
  if (loaded == (current / "winmm.x86.so").string()) where = "current";
  fprintf(stderr, "loaded=%s boxes=%zu\n", where.c_str(), FakeBoxes().size());
  auto timeGetTime = (uint32_t (*)())dlsym(lib, "timeGetTime");
  auto waveOutOpen = (uint64_t (*)(void*, uint32_t, DWORD_PTR, DWORD_PTR, DWORD_PTR, uint32_t))dlsym(lib, "waveOutOpen");
  auto closeDriver = (int64_t (*)(void*, long, long))dlsym(lib, "CloseDriver");
  auto mmioOpenA = (void* (*)(char*, void*, uint32_t))dlsym(lib, "mmioOpenA");
  if (!timeGetTime || !waveOutOpen || !closeDriver || !mmioOpenA) _exit(5);
  // The value tells the two outcomes apart: a loaded library answers 4242, an empty slot answers
  // 0.
  FakeSetTime(4242);
  if (where == "none") {
    if (FakeBoxes().size() != 1 || FakeBoxes()[0].text != "Failed to load system DLL file." ||
        FakeBoxes()[0].caption != "Alert" || FakeBoxes()[0].owner != nullptr)
      _exit(6);
    char name[] = "none.wav";
    // With nothing loaded the exports can still be called, and each has its own failure value: 0
    // for the clock, 1 for waveOutOpen, -1 for CloseDriver and null for mmioOpenA.
    if (timeGetTime() != 0 || waveOutOpen(nullptr, 0, 0, 0, 0, 0) != 1 || closeDriver(nullptr, 0, 0) != -1 ||
        mmioOpenA(name, nullptr, 0) != nullptr)
      _exit(7);
  } else {
    if (!FakeBoxes().empty()) _exit(8);
    // The stand-in serves the clock and waveOut (a null handle pointer is
    // MMSYSERR_INVALPARAM there, not the empty slot's 1).
    if (timeGetTime() != 4242 || waveOutOpen(nullptr, 0, 0, 0, 0, 0) != MMSYSERR_INVALPARAM) _exit(9);
  }
  _exit(0);
}

// The child must both exit with 0 and have printed the expected place on stderr. The place is
// checked only here; Child itself checks that the behaviour fits whatever was loaded.
TEST_P(BgmAttach, FindsTheSystemLibrary) {
  const AttachRow r = GetParam();
  const std::string root = dir_;
  EXPECT_EXIT(Child(r, root), ::testing::ExitedWithCode(0), std::string("loaded=") + r.expected);
}

const AttachRow kAttachRows[] = {
    {"the 32-bit system folder first", kGood, kGood, kGood, false, "wow64"},
    {"then the library's own folder", kNone, kGood, kGood, false, "beside"},
    {"then the current folder's copy", kNone, kNone, kGood, false, "current"},
    {"a file that does not load moves on", kBroken, kGood, kNone, false, "beside"},
    {"every candidate broken", kBroken, kBroken, kBroken, false, "none"},
    {"a path over 260 characters is skipped", kGood, kNone, kGood, true, "current"},
    {"no candidate at all", kNone, kNone, kNone, false, "none"},
};

// Test names may hold only letters and digits, so the rest is dropped: "no candidate at all"
// becomes "nocandidateatall". Two rows must not shrink to the same name.
INSTANTIATE_TEST_SUITE_P(Attach, BgmAttach, ::testing::ValuesIn(kAttachRows),
                         [](const ::testing::TestParamInfo<AttachRow>& i) {
                           std::string n;
                           for (const char* c = i.param.what; *c; ++c)
                             if (isalnum((unsigned char)*c)) n += *c;
                           return n;
                         });

}  // namespace
