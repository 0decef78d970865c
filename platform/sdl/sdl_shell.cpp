// The desktop opener: "xdg-open" started from an argument vector, never
// through a shell and never waited for; a detached thread reaps the child
// when it ends.
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <string>
#include <thread>
#include "platform/plt_file.h"
#include "platform/plt_shell.h"
#include "platform/plt_text.h"
#include "platform/sdl/sdl_window.h"

extern char** environ;

int PLT_ShellOpen(const char* target) {
  if (!target || !*target) return 0;
  std::string arg;
  if (strstr(target, "://")) {
    arg = PLT_Utf8FromCp932(target);
  } else if (!PLT_ResolvePath(target, &arg)) {
    // A file that is not there: the opener says so itself.
    arg = PLT_Utf8FromCp932(target);
    for (char& c : arg)
      if (c == '\\') c = '/';
  }
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) return 0;
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 1;
}

void PLT_SetForegroundWindow(PltWindow window) {
  SDL_Window* w = sdlWindow_Handle(window);
  if (w) SDL_RaiseWindow(w);
}
