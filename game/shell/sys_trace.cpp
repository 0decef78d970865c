/*
 * Hands trace text to two independent optional recorders, and does nothing for one that is null.
 */
#include "game/shell/sys_trace.h"
#include <cstdarg>
#include <cstdio>

SysTraceRecorder g_TraceRecorder = nullptr;
SysCallRecorder g_CallRecorder = nullptr;

void SYS_Trace(const char* name) {
  if (g_TraceRecorder) g_TraceRecorder(name);
}

void SYS_TraceCall(const char* format, ...) {
  if (!g_CallRecorder) return;
  // This buffer ends with the call, so a recorder that keeps the text must copy it.
  char text[96];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  g_CallRecorder(text);
}
