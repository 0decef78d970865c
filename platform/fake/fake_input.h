// Control of the fake input back end for tests: keys and buttons by
// virtual-key code, the cursor, the focus, and a record of every query and
// cursor warp. State can be changed between logic steps, or in the middle
// of a step from a hook that runs before each query is answered.
#pragma once
#include <functional>
#include <vector>
#include "platform/plt_input.h"

struct FakeWarp {
  int x, y;  // client point asked for
};

// Everything back to the start: keys up, latches clear, cursor at (0, 0),
// identity view, active, logs empty, no hook.
void FakeInput_Reset();

// Holds or lets go of a key or button. Going down sets its latch.
void FakeInput_SetKey(int code, bool down);
// A press and release that both happen before the next query: only the
// latch is left.
void FakeInput_Tap(int code);
bool FakeInput_IsDown(int code);

// Cursor in client coordinates (converted to the window through the view).
void FakeInput_SetCursor(int x, int y);
// Cursor in window coordinates.
void FakeInput_SetCursorWindow(int wx, int wy);
void FakeInput_GetCursorWindow(int* wx, int* wy);
// Where the client picture lies in the window (a scaled full screen).
void FakeInput_SetView(const PltClientView& view);

void FakeInput_SetActive(bool active);

// Codes in the order they were queried; queries per code.
const std::vector<int>& FakeInput_QueryLog();
void FakeInput_ClearQueryLog();
int FakeInput_QueryCount(int code);
const std::vector<FakeWarp>& FakeInput_Warps();

// Runs before each query is answered, with the code and the number of
// queries of that code so far including this one; it may change any state.
void FakeInput_OnQuery(std::function<void(int code, int nth)> hook);
