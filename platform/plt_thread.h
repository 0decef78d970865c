// Threads and events for the sound code and the music library.
//
// Handles are numbers that are never reused: a closed or never-created
// handle is recognised as such and makes a call fail instead of touching
// freed memory. Waits measure real time, not the fake back end's scripted
// clock.
#pragma once
#include <cstdint>

struct PltThreadRec;
struct PltEventRec;
typedef PltThreadRec* PltThread;
typedef PltEventRec* PltEvent;

typedef uint32_t (*PltThreadProc)(void* arg);

enum : uint32_t {
  PLT_INFINITE = 0xFFFFFFFFu,
  PLT_WAIT_OBJECT_0 = 0,
  PLT_WAIT_TIMEOUT = 0x102,
  PLT_WAIT_FAILED = 0xFFFFFFFFu,
  PLT_STILL_ACTIVE = 259,
  PLT_MAXIMUM_WAIT_OBJECTS = 64,
};

// ---- threads -----------------------------------------------------------------
// Starts proc(arg) on a new thread; null when the thread cannot start.
PltThread PLT_CreateThread(PltThreadProc proc, void* arg);
// Waits up to timeoutMs (PLT_INFINITE: for ever) for the thread to end:
// PLT_WAIT_OBJECT_0 once it has ended, PLT_WAIT_TIMEOUT while it still
// runs, PLT_WAIT_FAILED for a bad handle. A thread may not wait for itself
// (PLT_WAIT_FAILED).
uint32_t PLT_WaitThread(PltThread thread, uint32_t timeoutMs);
// 1 and the procedure's result (PLT_STILL_ACTIVE while it runs); 0 for a
// bad handle.
int PLT_GetThreadExitCode(PltThread thread, uint32_t* exitCode);
// Gives the handle up. A thread that still runs goes on running and its
// record goes when it ends. Returns 0 for a bad handle.
int PLT_CloseThread(PltThread thread);
// 1 on a thread started by PLT_CreateThread.
int PLT_OnPlatformThread();
// Sleeps the calling thread for real milliseconds.
void PLT_Sleep(uint32_t ms);
// The game thread's own short sleep: real milliseconds, except that on the
// fake back end's scripted clock it moves the clock on by ms instead.
void PLT_SleepGameThread(uint32_t ms);
// The calling thread's id: a number above 0, never reused in the process.
uint32_t PLT_GetCurrentThreadId();

// ---- waits on the platform's clock ---------------------------------------
// As PLT_WaitEvents and PLT_Sleep, but the time runs on the platform's
// clock (PLT_GetTicks): on the fake back end's scripted clock a wait ends
// once the test has moved the clock past its end.
uint32_t PLT_WaitEventsOnClock(uint32_t count, const PltEvent* events, uint32_t timeoutMs);
void PLT_SleepOnClock(uint32_t ms);
// Marks the calling thread as a worker that lives by the clock: after each
// move of the scripted clock the fake back end waits (bounded) until such
// a thread, whose wait fell due, waits again.
void PLT_MarkClockWorker();

// ---- events ------------------------------------------------------------------
// An auto-reset event lets one wait through per signal and resets itself
// as that wait returns; a manual-reset event stays signalled until reset.
PltEvent PLT_CreateEvent(int manualReset, int initiallySignalled);
// 1 on success, 0 for a bad handle.
int PLT_SetEvent(PltEvent event);
int PLT_ResetEvent(PltEvent event);
// Closes the handle; a wait already in progress on it waits on (the event
// lives until it returns), later calls fail.
int PLT_CloseEvent(PltEvent event);
// PLT_WAIT_OBJECT_0 when signalled (an auto-reset event is reset),
// PLT_WAIT_TIMEOUT, or PLT_WAIT_FAILED for a bad handle.
uint32_t PLT_WaitEvent(PltEvent event, uint32_t timeoutMs);
// Waits until any of count events is signalled: PLT_WAIT_OBJECT_0 + the
// lowest signalled index (only that event is reset when it is auto-reset),
// PLT_WAIT_TIMEOUT, or PLT_WAIT_FAILED when count is 0 or above
// PLT_MAXIMUM_WAIT_OBJECTS, or when any handle is null or closed.
uint32_t PLT_WaitEvents(uint32_t count, const PltEvent* events, uint32_t timeoutMs);
