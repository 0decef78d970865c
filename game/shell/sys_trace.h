// A call trace for tests: the shell's fixed sequences (start-up, first
// step, mode step, shutdown, after the loop) name each call as they make
// it. Without a recorder installed a trace costs one test of a pointer.
#pragma once

typedef void (*SysTraceRecorder)(const char* name);
extern SysTraceRecorder g_TraceRecorder;

// Hands the name to the recorder, if any.
void SYS_Trace(const char* name);

// Traces the call's text, then makes the call; the value is the call's.
#define SYS_TRACED(call) (SYS_Trace(#call), call)
