// Modal dialogs: a window record for the dialog, its procedure fed with
// the messages of the original platform, the back end's box in between.
#include <vector>
#include "platform/common/plt_dialog_host.h"
#include "platform/common/plt_host.h"

namespace {
struct DialogState {
  PltWindowRec* window;
  const PltDialogTemplate* dialog;
  bool checked;
  bool ended;
  intptr_t result;
};
std::vector<DialogState*> s_Open;

DialogState* plt_FindDialog(PltWindow w) {
  for (DialogState* d : s_Open)
    if (d->window == w) return d;
  return nullptr;
}
}  // namespace

intptr_t plt_RunDialog(const PltDialogTemplate* dialog, PltWindow owner, PltDialogProc proc, PltLParam param,
                       PltShowDialogFn show) {
  if (!dialog || !proc) return -1;
  PltWindowRec rec{};
  rec.caption = dialog->caption ? dialog->caption : "";
  rec.proc = proc;
  rec.clientWidth = 360;
  rec.clientHeight = 120;
  DialogState state{&rec, dialog, false, false, 0};
  s_Open.push_back(&state);
  proc(&rec, PLT_WM_INITDIALOG, 0, param);
  // A procedure that does not end the dialog on OK or close gets the box
  // again; a box that cannot be shown ends it.
  intptr_t result = -1;
  for (int round = 0; !state.ended && round < 16; ++round) {
    bool checked = false;
    int answer = show(dialog, owner, &checked);
    if (answer < 0) break;
    state.checked = checked && dialog->checkBoxId != 0;
    if (answer == PLT_IDOK) proc(&rec, PLT_WM_COMMAND, (PltWParam)PLT_IDOK, 0);
    else proc(&rec, PLT_WM_CLOSE, 0, 0);
  }
  if (state.ended) result = state.result;
  s_Open.pop_back();
  return result;
}

int PLT_EndDialog(PltWindow dialog, intptr_t result) {
  DialogState* d = plt_FindDialog(dialog);
  if (!d) return 0;
  d->ended = true;
  d->result = result;
  return 1;
}

PltLResult PLT_SendDlgItemMessage(PltWindow dialog, int itemId, uint32_t message, PltWParam, PltLParam) {
  DialogState* d = plt_FindDialog(dialog);
  if (!d || message != PLT_BM_GETCHECK || itemId == 0 || itemId != d->dialog->checkBoxId) return 0;
  return d->checked ? PLT_BST_CHECKED : PLT_BST_UNCHECKED;
}

const PltDialogTemplate* PLT_DialogTemplateOf(PltWindow dialog) {
  DialogState* d = plt_FindDialog(dialog);
  return d ? d->dialog : nullptr;
}
