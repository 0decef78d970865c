// What the modal dialogs need of a back end (platform code only).
#pragma once
#include "platform/plt_dialog.h"

// Shows the dialog and waits: PLT_IDOK when an "OK" button was pressed
// (*checked set when it was the one that ticks the check box), 0 when the
// dialog was closed, -1 when it could not be shown.
typedef int (*PltShowDialogFn)(const PltDialogTemplate* dialog, PltWindow owner, bool* checked);

// The dialog's run on any back end: PLT_DialogBoxParam of each back end
// calls it with its own box.
intptr_t plt_RunDialog(const PltDialogTemplate* dialog, PltWindow owner, PltDialogProc proc, PltLParam param,
                       PltShowDialogFn show);
