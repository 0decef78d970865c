// A host program's run of the shared music library's subtitle hook: in
// root, a copy of the library and its cue file; the host presents, loads
// the copy, plays track 24, presents, unloads it and presents again.
// Header only: the test program's child and the bare host program (which
// exports no credits record) both run it.
#pragma once
#include <dlfcn.h>
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/fake/fake_control.h"
#include "platform/plt_present.h"
#include "platform/plt_window.h"
#include "tests/support/subs_disc.h"

namespace subs_host {

inline PltLResult Proc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

inline std::vector<uint8_t> Frame(PltWindow w, PltBitmap pic) {
  const size_t n = FakeFrames().size();
  if (!PLT_Blit(w, 0, 0, 640, 480, pic, 0, 0) || FakeFrames().size() != n + 1) return {};
  return FakeFrames().back().bgr;
}

}  // namespace subs_host

// credits: the host's own exported record, set to ending 11 here (the
// loaded frame must then differ from the plain one); null for a host
// without the record (the loaded frame must be the plain one). 0 when
// every step held, else the number of the step that failed.
inline int SubsTest_HostRun(const std::string& root, int32_t* credits) {
  namespace fs = std::filesystem;
  using subs_host::Frame;
  const fs::path lib = fs::path(root) / "lib";
  std::error_code ec;
  fs::create_directories(lib, ec);
  if (!fs::copy_file(fs::path(TEST_BINARY_DIR) / "libbgmlink.so", lib / "libbgmlink.so", ec) ||
      !fs::copy_file(fs::path(TEST_BINARY_DIR) / "winmm.so", lib / "winmm.so", ec))
    return 1;
  if (chdir(root.c_str()) != 0 || !SubsTest_MakeDisc()) return 2;
  // Beside the library's copy: found through the loaded file's own folder.
  if (!SubsTest_WriteCues((lib / "track24_subs.tsv").string(), "0\t9000\tfrom the host\n")) return 3;
  if (!PLT_RegisterWindowClass("subshost", subs_host::Proc)) return 4;
  PltWindow window = PLT_CreateWindow("subshost", "host", 0, 0, 640, 480);
  PltBitmap pic = PLT_CreateBitmap(640, 480, 24);
  PltBitmapInfo bi;
  if (!window || !PLT_GetBitmapInfo(pic, &bi)) return 5;
  for (int i = 0; i < bi.pitch * bi.height; ++i) bi.bits[i] = (uint8_t)(i % 253);
  const std::vector<uint8_t> copy(bi.bits, bi.bits + (size_t)bi.pitch * bi.height);
  const std::vector<uint8_t> plain = Frame(window, pic);
  if (plain.empty()) return 5;
  if (credits) {
    credits[0] = 1;
    credits[1] = 11;
  }
  void* h = dlopen((lib / "libbgmlink.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) return 6;
  SubsMciFn mci = (SubsMciFn)dlsym(h, "mciSendCommandA");
  if (!mci || !SubsTest_PlayTrack24(mci, window)) return 7;
  const std::vector<uint8_t> loaded = Frame(window, pic);
  if (loaded.size() != plain.size() || (loaded == plain) != (credits == nullptr)) return 8;
  if (std::vector<uint8_t>(bi.bits, bi.bits + copy.size()) != copy) return 9;
  if (dlclose(h) != 0) return 10;
  if (Frame(window, pic) != plain) return 11;
  return 0;
}
