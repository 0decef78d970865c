// The subtitle hook of the shared library in a host that does not link it:
// a child process with its own exported credits record loads a copy,
// presents (drawn), unloads it and presents again (the plain frame).
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include "platform/fake/fake_control.h"
#include "platform/plt_present.h"
#include "platform/plt_window.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/subs_disc.h"

extern "C" int32_t g_CreditsState[10];

namespace {

namespace fs = std::filesystem;

PltLResult HostProc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

std::vector<uint8_t> Frame(PltWindow w, PltBitmap pic) {
  const size_t n = FakeFrames().size();
  if (!PLT_Blit(w, 0, 0, 640, 480, pic, 0, 0) || FakeFrames().size() != n + 1) return {};
  return FakeFrames().back().bgr;
}

void Host(const std::string& root) {
  const fs::path lib = fs::path(root) / "lib";
  fs::create_directories(lib);
  fs::copy_file(fs::path(TEST_BINARY_DIR) / "libbgmlink.so", lib / "libbgmlink.so");
  fs::copy_file(fs::path(TEST_BINARY_DIR) / "winmm.so", lib / "winmm.so");
  if (chdir(root.c_str()) != 0 || !SubsTest_MakeDisc()) _exit(2);
  // Beside the library's copy: found through the loaded file's own folder.
  if (!SubsTest_WriteCues((lib / "track24_subs.tsv").string(), "0\t9000\tfrom the host\n")) _exit(3);
  if (!PLT_RegisterWindowClass("subshost", HostProc)) _exit(4);
  PltWindow window = PLT_CreateWindow("subshost", "host", 0, 0, 640, 480);
  PltBitmap pic = PLT_CreateBitmap(640, 480, 24);
  PltBitmapInfo bi;
  if (!window || !PLT_GetBitmapInfo(pic, &bi)) _exit(5);
  for (int i = 0; i < bi.pitch * bi.height; ++i) bi.bits[i] = (uint8_t)(i % 253);
  const std::vector<uint8_t> copy(bi.bits, bi.bits + (size_t)bi.pitch * bi.height);
  const std::vector<uint8_t> plain = Frame(window, pic);
  g_CreditsState[0] = 1;
  g_CreditsState[1] = 11;
  void* h = dlopen((lib / "libbgmlink.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) _exit(6);
  SubsMciFn mci = (SubsMciFn)dlsym(h, "mciSendCommandA");
  if (!mci || !SubsTest_PlayTrack24(mci, window)) _exit(7);
  const std::vector<uint8_t> drawn = Frame(window, pic);
  if (drawn.size() != plain.size() || drawn == plain) _exit(8);
  if (std::vector<uint8_t>(bi.bits, bi.bits + copy.size()) != copy) _exit(9);
  if (dlclose(h) != 0) _exit(10);
  if (Frame(window, pic) != plain) _exit(11);
  fprintf(stderr, "host done\n");
  // What the unloaded copy kept for its life (never destroyed, by design)
  // is unreachable now: no leak check for this child.
  _exit(0);
}

class SubtitlesHost : public FilTempDirTest {};

TEST_F(SubtitlesHost, LoadPresentUnloadPresent) {
  const std::string root = dir_;
  EXPECT_EXIT(Host(root), ::testing::ExitedWithCode(0), "host done");
}

}  // namespace
