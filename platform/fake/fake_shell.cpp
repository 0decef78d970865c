// The fake back end's desktop opener: targets are recorded, nothing runs.
#include "platform/fake/fake_menu.h"
#include "platform/plt_shell.h"

namespace {
std::vector<std::string> s_Opens;
int s_Foreground = 0;
}  // namespace

int PLT_ShellOpen(const char* target) {
  s_Opens.push_back(target ? target : "");
  return 1;
}

void PLT_SetForegroundWindow(PltWindow) { ++s_Foreground; }

const std::vector<std::string>& FakeShellOpens() { return s_Opens; }
int FakeForegroundCalls() { return s_Foreground; }
