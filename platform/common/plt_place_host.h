// The placement every back end keeps (platform code only).
#pragma once
#include "platform/plt_place.h"

// Applies a PLT_SetWindowPos request to the window record (position,
// size, Z-order) and returns 1; the back end then carries it out.
int plt_StorePlacement(PltWindow window, int insertAfter, int x, int y, int cx, int cy, unsigned flags);
