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
// The fake back end's scripted clock and its reading: while scripted
// answers true, waits on the clock end only as plt_ClockMoved reports
// moves (null, the default: the clock is real time).
void plt_SetScriptedClock(bool (*scripted)(), uint32_t (*ticks)());
// After a move of the scripted clock: wakes the waits on the clock, then
// waits up to boundMs of real time until every clock worker that was in a
// wait which fell due waits again (or has ended), and every clock worker
// that was running waits.
void plt_ClockMoved(uint32_t boundMs);
// Before a move of the scripted clock: the same wait, so that no clock
// worker is between a reading of the clock and the wait it computed from
// it when the clock moves (its wait would end one move late).
void plt_ClockWillMove(uint32_t boundMs);
