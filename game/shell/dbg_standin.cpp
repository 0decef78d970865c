// Stand-in diagnostics until the real log and boxes land: everything goes
// to stderr, boxes answer OK.
#include "game/shell/dbg.h"
#include <cstdarg>
#include <cstdio>

int DBG_Log(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = vfprintf(stderr, format, ap);
  va_end(ap);
  return n < 0 ? 0 : n;
}

void DBG_ErrorBox(PltWindow, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  fputs("[box] ", stderr);
  vfprintf(stderr, format, ap);
  fputc('\n', stderr);
  va_end(ap);
}

int SYS_MessageBox(PltWindow, unsigned, const char* caption, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  fprintf(stderr, "[box %s] ", caption);
  vfprintf(stderr, format, ap);
  fputc('\n', stderr);
  va_end(ap);
  return 1;
}
