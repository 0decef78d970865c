// The game thread's short sleep on the SDL back end: real time.
#include "platform/plt_thread.h"

void PLT_SleepGameThread(uint32_t ms) { PLT_Sleep(ms); }
