// The fake's view of the stand-in multimedia library: the record of its
// calls and the mixer faults; the WoW64 folder.
#include <string>
#include "platform/common/plt_library_host.h"
#include "platform/common/plt_winmm_host.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_library.h"

namespace {

// Built on first use: the music library asks for it from its constructor,
// before the program's static objects are made.
std::string& Wow64() {
  static std::string* s = new std::string;
  return *s;
}

}  // namespace

bool PLT_GetWow64Folder(std::string* hostFolder) {
  if (Wow64().empty()) return false;
  *hostFolder = Wow64();
  return true;
}

void FakeSetWow64Folder(const std::string& hostFolder) { Wow64() = hostFolder; }
void FakeSetLibraryFolder(const std::string& hostFolder) { plt_SetLibraryFolderOverride(hostFolder); }

// The fake records every call from the start.
extern "C" bool PLT_WinmmRecordsCalls(void) { return true; }

static PltWinmmState& fake_Winmm() { return PLT_WinmmState(); }

std::vector<std::string> FakeWinmmCalls() {
  PltWinmmState& s = fake_Winmm();
  std::lock_guard<std::mutex> g(s.lock);
  return s.calls;
}

void FakeWinmmClearCalls() {
  PltWinmmState& s = fake_Winmm();
  std::lock_guard<std::mutex> g(s.lock);
  s.calls.clear();
}

void FakeMixerAbsent(bool on) {
  PltWinmmState& s = fake_Winmm();
  std::lock_guard<std::mutex> g(s.lock);
  s.mixerAbsent = on;
}

void FakeMixerFailOpen(uint32_t code) {
  PltWinmmState& s = fake_Winmm();
  std::lock_guard<std::mutex> g(s.lock);
  s.openError = code;
}

void FakeMixerDropLine(int line, bool on) {
  PltWinmmState& s = fake_Winmm();
  std::lock_guard<std::mutex> g(s.lock);
  if (line == 0 || line == 1) s.lineDropped[line] = on;
}

void FakeMixerDisableControl(int line, bool on) {
  PltWinmmState& s = fake_Winmm();
  std::lock_guard<std::mutex> g(s.lock);
  if (line == 0 || line == 1) s.controlDisabled[line] = on;
}

void FakeMixerFailLineId(uint32_t code) {
  PltWinmmState& s = fake_Winmm();
  std::lock_guard<std::mutex> g(s.lock);
  s.lineIdError = code;
  s.lineIdErrorLine = -1;
}

void FakeMixerFailLineIdOf(int line, uint32_t code) {
  PltWinmmState& s = fake_Winmm();
  std::lock_guard<std::mutex> g(s.lock);
  s.lineIdError = code;
  s.lineIdErrorLine = line == 0 || line == 1 ? line : -1;
}

void FakeWaveOutFail(const char* name, uint32_t code) {
  PltWinmmState& s = fake_Winmm();
  std::lock_guard<std::mutex> g(s.lock);
  for (auto it = s.waveOutFaults.begin(); it != s.waveOutFaults.end(); ++it)
    if (it->first == name) {
      s.waveOutFaults.erase(it);
      break;
    }
  if (code) s.waveOutFaults.push_back({name, code});
}
