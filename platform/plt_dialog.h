// Modal dialogs. The game describes a dialog by a template (its resource)
// and answers its messages in a dialog procedure, as on the original
// platform: PLT_WM_INITDIALOG first, then PLT_WM_COMMAND with the id of
// the pressed button (PLT_IDOK) or PLT_WM_CLOSE when the dialog is closed
// by its window's close button or Escape. The procedure ends the dialog
// with PLT_EndDialog. A check box is offered as a second "OK" button that
// ticks it; the procedure reads it with PLT_BM_GETCHECK.
#pragma once
#include <cstdint>
#include "platform/plt_box.h"
#include "platform/plt_window.h"

enum : uint32_t {
  PLT_WM_INITDIALOG = 0x0110,
  PLT_BM_GETCHECK = 0x00F0,
};
enum { PLT_BST_UNCHECKED = 0, PLT_BST_CHECKED = 1 };

struct PltDialogTemplate {
  int id;               // resource number
  const char* caption;  // CP932
  const char* text;     // CP932, lines separated by "\n"
  int checkBoxId;       // 0: no check box
  const char* checkBoxText;  // CP932
};

typedef intptr_t (*PltDialogProc)(PltWindow dialog, uint32_t message, PltWParam wParam, PltLParam lParam);

// Runs the dialog modally: the procedure gets PLT_WM_INITDIALOG with
// `param` as lParam. Returns the value given to PLT_EndDialog, or -1 when
// the dialog could not be shown.
intptr_t PLT_DialogBoxParam(const PltDialogTemplate* dialog, PltWindow owner, PltDialogProc proc,
                            PltLParam param);
// Ends the dialog with the result; returns 1.
int PLT_EndDialog(PltWindow dialog, intptr_t result);
// A message to a control of the dialog: PLT_BM_GETCHECK on the check box
// answers PLT_BST_CHECKED or PLT_BST_UNCHECKED; anything else 0.
PltLResult PLT_SendDlgItemMessage(PltWindow dialog, int itemId, uint32_t message, PltWParam wParam,
                                  PltLParam lParam);
// The template of a dialog window (null for other windows).
const PltDialogTemplate* PLT_DialogTemplateOf(PltWindow dialog);
