// What the sound back ends need of the threads and events beyond the
// public calls: after signalling an event from a render pass, the fake
// back end waits until the thread that took the signal has dealt with it,
// so that what it renders next never depends on scheduling.
#pragma once
#include <cstdint>
#include <atomic>
#include "platform/plt_thread.h"

// How many waits have returned because of this event (0 for a bad handle).
uint64_t plt_EventTakes(PltEvent event);

// Returns once a wait has taken the event since takesBefore and the thread
// that took it waits again or has ended; or at once when no started
// thread could take it (none runs outside a wait, none waits on it); or
// after boundMs of real time.
void plt_SettleEvent(PltEvent event, uint64_t takesBefore, uint32_t boundMs);

// 1 while the event exists.
int plt_EventAlive(PltEvent event);
// Set by the fake back end: the program's clock is scripted, so waits on it
// look at it often; plt_ClockWaits counts the waits on it begun so far.
extern std::atomic<int> plt_ClockScripted;
extern std::atomic<uint64_t> plt_ClockWaits;
