// The run loop in its two halves, for hosts that drive the machine one
// instruction at a time (the fuzzing harness keeps its own budget).
#pragma once
#include "game/script/scr.h"

// Makes the context current and advances its waits; 1 when it runs now.
int SCR_BeginStep(ScriptContext* context);
// Executes one instruction of g_CurScript; 1 when the step goes on.
int SCR_ExecInstruction();
