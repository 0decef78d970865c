// The desktop around the game: opening a web address or a file with the
// desktop's opener, and finding or raising a top-level window by caption.
#pragma once
#include "platform/plt_types.h"

// Opens the target (a web address, or a file path in the game's form with
// "\" read as a separator; CP932) with the desktop's opener ("xdg-open"),
// started from an argument vector (no shell), not waited for; the child is
// reaped when it ends. Returns 1 when the opener was started.
int PLT_ShellOpen(const char* target);

// The top-level window whose caption (CP932) is exactly this, or null. Only
// the windows of this program are known to the platform.
PltWindow PLT_FindWindow(const char* caption);
// Brings the window to the front and gives it the focus.
void PLT_SetForegroundWindow(PltWindow window);
