// Debug output of the SDL back end: UTF-8 on stderr (GAME_QUIET=1 silences it).
#include "platform/plt_debug.h"
#include "platform/plt_text.h"
#include <cstdio>
#include <cstdlib>

void PLT_DebugOutput(const char* text) {
  static const bool quiet = [] {
    const char* q = getenv("GAME_QUIET");
    return q && q[0] == '1';
  }();
  if (quiet || !text) return;
  std::string s = PLT_Utf8FromCp932(text);
  fputs(s.c_str(), stderr);
}
