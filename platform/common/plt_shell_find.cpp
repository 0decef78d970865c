// Top-level windows by caption: the platform knows only the program's own.
#include "platform/common/plt_host.h"
#include "platform/plt_shell.h"

PltWindow PLT_FindWindow(const char* caption) {
  PltWindowRec* w = plt_MainWindow();
  if (!w || !caption) return nullptr;
  return w->caption == caption ? w : nullptr;
}
