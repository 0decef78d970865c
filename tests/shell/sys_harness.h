// Helpers of the shell tests: a temporary working folder, a recorder of the
// shell's call trace, and the game window on the fake back end.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_trace.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_text.h"

// Makes a fresh folder, changes into it (and points the instance lock at
// it); removes it at the end.
class SysTempDir {
 public:
  SysTempDir() {
    char tmpl[] = "/tmp/shelltest-XXXXXX";
    const char* d = mkdtemp(tmpl);
    EXPECT_NE(d, nullptr);
    path_ = d ? d : "/tmp";
    EXPECT_EQ(chdir(path_.c_str()), 0);
    setenv("GAME_LOCK_DIR", path_.c_str(), 1);
  }
  ~SysTempDir() {
    if (chdir("/") != 0) return;
    std::string cmd = "rm -rf '" + path_ + "'";
    if (system(cmd.c_str()) != 0) return;
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Call trace: the names of the traced calls (the text before "(").
inline std::vector<std::string>& SysTrace() {
  static std::vector<std::string> t;
  return t;
}
// Runs for each traced call, after it has been recorded (a test may act
// "inside" a step here).
inline std::function<void(const std::string&)>& SysTraceHook() {
  static std::function<void(const std::string&)> h;
  return h;
}
inline void SysRecordTrace(const char* text) {
  std::string s(text);
  size_t p = s.find('(');
  if (p != std::string::npos) s.resize(p);
  SysTrace().push_back(s);
  if (SysTraceHook()) SysTraceHook()(s);
}
inline void SysStartTrace() {
  SysTrace().clear();
  g_TraceRecorder = SysRecordTrace;
}

// The game window and back buffer as start-up makes them.
inline void SysMakeWindow() {
  if (g_MainWindow) return;
  SYS_SetClassName(SJ("せつりん"), nullptr);
  ASSERT_NE(SYS_RegisterWindowClass(), 0);
  ASSERT_EQ(SYS_CreateMainWindow(SJ("雪森 -ゆきもり-"), 0, 0, 640, 480), 1);
  SYS_SetOwnerWindow(g_MainWindow);
  SYS_SetupDisplay(24);
}

// Messages of one kind that reached the window procedure.
inline int SysCountMessages(uint32_t message, PltWParam wParam = (PltWParam)-1) {
  int n = 0;
  for (const FakeMessage& m : FakeMessages())
    if (m.message == message && (wParam == (PltWParam)-1 || m.wParam == wParam)) ++n;
  return n;
}

inline bool SysLogHas(const std::string& line) {
  for (const std::string& l : FakeLogLines())
    if (l == line) return true;
  return false;
}
