// Diagnostics: the debug log and message boxes.
#pragma once
#include <cstdint>
#include "platform/plt_types.h"

// 0 at program start; set by the first DBG_Log of the run.
extern uint8_t g_LogStarted;

// Formats a diagnostic line into a 1024-byte buffer, sends it to the debug
// output and to "err\debug.txt" (the first line of a run truncates the file).
// Returns the bytes written to the file.
int DBG_Log(const char* format, ...);

// Shows a modal OK box captioned "警告" with the formatted text.
void DBG_ErrorBox(PltWindow owner, const char* format, ...);

// Shows a box of the given type and caption; returns the button pressed.
int SYS_MessageBox(PltWindow owner, unsigned type, const char* caption, const char* format, ...);
