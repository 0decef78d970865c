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

// Receives calls named with their arguments, as text
// ("SND_SetPrimaryFormat(2, 44100, 16)", "CDA_Play(3, 1, 1)"): the menu
// commands' side calls, the CD-audio calls and the one-shot effects. Null
// unless a test sets it.
typedef void (*SysCallRecorder)(const char* call);
extern SysCallRecorder g_CallRecorder;

// Formats the call's text (at most 95 characters) for the call recorder, if any.
void SYS_TraceCall(const char* format, ...) __attribute__((format(printf, 1, 2)));
