#include "game/shell/sys_trace.h"

SysTraceRecorder g_TraceRecorder = nullptr;

void SYS_Trace(const char* name) {
  if (g_TraceRecorder) g_TraceRecorder(name);
}
