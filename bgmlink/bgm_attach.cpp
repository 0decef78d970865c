// Loading and binding the system multimedia library, the library's start
// and its exit routine.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_path.h"
#include "bgmlink/bgm_services.h"
#include "platform/plt_box.h"
#include "platform/plt_library.h"

namespace {

void* hLibModule = nullptr;
const size_t kMaxPathChars = 260;  // with the terminator

void Bind(const char* name, void* module) {
  void** slot = BGM_Slot(name);
  if (slot) __atomic_store_n(slot, dlsym(module, name), __ATOMIC_RELAXED);
}
void* Get(const char* name) { return __atomic_load_n(BGM_Slot(name), __ATOMIC_RELAXED); }
void Set(const char* name, void* value) { __atomic_store_n(BGM_Slot(name), value, __ATOMIC_RELAXED); }

// A candidate is tried only when its path fits and the file opens.
void* TryCandidate(const std::string& path) {
  if (BGM_WideFromUtf8(path.c_str()).size() + 1 > kMaxPathChars) return nullptr;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  close(fd);
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

int NsGetAddress(void* module) {
  for (int i = 0; i < kBgmEntryCount; ++i) Bind(kBgmEntries[i].name, module);
  // Names that stand for the same function fill each other.
  if (Get("PlaySound")) {
    if (!Get("PlaySoundA")) Set("PlaySoundA", Get("PlaySound"));
  } else {
    Set("PlaySound", Get("PlaySoundA"));
  }
  if (Get("NT4PlaySound")) {
    if (!Get("PlaySound") && !Get("PlaySoundA")) {
      Set("PlaySound", Get("NT4PlaySound"));
      Set("PlaySoundA", Get("NT4PlaySound"));
    }
  } else {
    Set("NT4PlaySound", Get("PlaySound"));
  }
  const char* const pairs[4][2] = {{"CloseDriver", "DrvClose"},
                                   {"OpenDriver", "DrvOpen"},
                                   {"SendDriverMessage", "DrvSendMessage"},
                                   {"GetDriverModuleHandle", "DrvGetModuleHandle"}};
  for (const auto& p : pairs) {
    if (!Get(p[0])) Set(p[0], Get(p[1]));
    if (!Get(p[1])) Set(p[1], Get(p[0]));
  }
  return 1;
}

int LoadSystemLibraryW(const WCHAR* name) {
  if (!hLibModule) {
    const std::string base = BGM_Utf8FromWide(name);
    std::string dir;
    std::string candidates[3];
    int n = 0;
    // The folder of 32-bit system libraries, the system folder (the one
    // this library was loaded from) and a copy in the current folder.
    if (PLT_GetWow64Folder(&dir)) candidates[n++] = dir + "/" + base + ".so";
    if (PLT_GetLibraryFolder((const void*)&LoadSystemLibraryW, &dir)) candidates[n++] = dir + "/" + base + ".so";
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) candidates[n++] = std::string(cwd) + "/" + base + ".x86.so";
    for (int i = 0; i < n && !hLibModule; ++i) hLibModule = TryCandidate(candidates[i]);
    if (!hLibModule) return 0;
  }
  NsGetAddress(hLibModule);
  return 1;
}

void* BGM_SystemLibrary() { return hLibModule; }

void BGM_Unload() {
  static bool done = false;
  if (done) return;
  done = true;
  // A present after the unload must not jump into the library's code.
  Track24Subtitles::Uninstall();
  // From here on no forwarder may jump into the system library.
  BGM_ClearSlots();
  if (hLibModule) dlclose(hLibModule);
  hLibModule = nullptr;
  BGM_StopServices();
}

// The start of the shared library (not of its static form, whose programs
// start it themselves). exit() runs the program's static destructors while
// threads of the library may still run, and the library's own destructors
// after them; so the exit routine goes through atexit (which dlclose runs
// too), and nothing it or those threads use has a destructor.
#ifdef BGM_SHARED_LIBRARY
__attribute__((constructor)) static void bgm_Attach() {
  Track24Subtitles::Install(nullptr);
  if (!LoadSystemLibraryW(u"winmm")) PLT_MessageBox(nullptr, "Failed to load system DLL file.", "Alert", PLT_MB_OK);
  atexit(BGM_Unload);
}
#endif
