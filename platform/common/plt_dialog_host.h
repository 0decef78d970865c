// What the modal dialogs need of a back end (platform code only).
#pragma once
#include "platform/plt_dialog.h"

// Shows the dialog and waits: PLT_IDOK when an "OK" button was pressed
// (*checked set when it was the one that ticks the check box), 0 when the
// dialog was closed, -1 when it could not be shown.
int plt_ShowDialog(const PltDialogTemplate* dialog, PltWindow owner, bool* checked);
