// The debug log: every line goes to the debug output and to "err\debug.txt";
// the first line of a run truncates the file, the others are appended. The
// game never creates the folder "err": without it the file writes fail
// silently. The file holds the game's CP932 text turned into UTF-8, so
// that a person can read it here.
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "game/shell/sys_format.h"
#include "platform/plt_debug.h"
#include "platform/plt_text.h"
#include <cstring>

uint8_t g_LogStarted;

int DBG_Log(const char* format, ...) {
  char text[SYS_FORMAT_BUFFER];
  va_list ap;
  va_start(ap, format);
  SYS_FormatV(text, sizeof text, format, ap);
  va_end(ap);
  PLT_DebugOutput(text);
  std::string line = PLT_Utf8FromCp932(text);
  uint32_t written;
  if (!g_LogStarted) {
    written = FIL_WriteFile("err\\debug.txt", line.data(), (uint32_t)line.size());
    g_LogStarted = 1;
  } else {
    written = FIL_AppendFile("err\\debug.txt", line.data(), (uint32_t)line.size());
  }
  return (int)written;
}
