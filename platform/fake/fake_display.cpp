// The fake back end's display: scripted modes and mode-change answers,
// recorded mode changes, placements and dialogs.
#include <deque>
#include "platform/common/plt_dialog_host.h"
#include "platform/common/plt_palette_host.h"
#include "platform/common/plt_place_host.h"
#include "platform/fake/fake_display.h"
#include "platform/plt_text.h"
#include "platform/plt_window.h"

namespace {
// Stands in for a real display: mode queries are answered from a scripted list, and mode changes,
// placements and dialogs are logged before they get an answer. Mode changes and dialogs take their
// answers from queues, oldest first, and fall back to success when the queue is empty. Tests fill
// the queues before the game code runs and read the logs afterwards. No lock guards this state.
std::vector<PltDisplayMode> s_Modes = {{640, 480, 8}, {640, 480, 16}, {640, 480, 24}, {640, 480, 32},
                                       {1920, 1080, 32}};
bool s_HasRegistry = false;
PltDisplayMode s_Registry = {};
std::vector<FakeDisplayChange> s_Changes;
std::deque<int> s_ChangeAnswers;
std::vector<FakePlacement> s_Placements;
std::vector<FakeDialog> s_Dialogs;
std::deque<FakeDialogAnswer> s_DialogAnswers;
}  // namespace

void FakeSetDisplayModes(const std::vector<PltDisplayMode>& modes) { s_Modes = modes; }
void FakeSetRegistryMode(const PltDisplayMode& mode) {
  s_Registry = mode;
  s_HasRegistry = true;
}
const std::vector<FakeDisplayChange>& FakeDisplayChanges() { return s_Changes; }
void FakePushDisplayChangeResult(int result) { s_ChangeAnswers.push_back(result); }
const std::vector<FakePlacement>& FakePlacements() { return s_Placements; }
const std::vector<FakeDialog>& FakeDialogs() { return s_Dialogs; }
void FakePushDialogAnswer(FakeDialogAnswer answer) { s_DialogAnswers.push_back(answer); }
void FakeRefusePaletteEntries(bool on) { plt_SetPaletteRefusal(on); }

int PLT_EnumDisplayMode(int index, PltDisplayMode* out) {
  if (!out) return 0;
  // The special indices are handled before the range check below, which would take them for list
  // positions. Until a registry mode is set, that query reads the desktop at each call, so it
  // follows later desktop changes.
  if (index == PLT_ENUM_CURRENT_SETTINGS || (index == PLT_ENUM_REGISTRY_SETTINGS && !s_HasRegistry)) {
    out->bitsPerPixel = PLT_GetDesktopMode(&out->width, &out->height);
    return 1;
  }
  if (index == PLT_ENUM_REGISTRY_SETTINGS) {
    *out = s_Registry;
    return 1;
  }
  // With the five default modes, indices 0 to 4 answer 1 and index 5 answers 0, which ends a
  // caller's enumeration; out is left untouched then.
  if (index < 0 || (size_t)index >= s_Modes.size()) return 0;
  *out = s_Modes[(size_t)index];
  return 1;
}

int PLT_ChangeDisplaySettings(const PltDevMode* mode, unsigned flags) {
  // A null mode is logged as a restore with a zeroed mode. The log also keeps requests that a
  // scripted answer then refuses.
  FakeDisplayChange c{mode == nullptr, mode ? *mode : PltDevMode{}, flags};
  s_Changes.push_back(c);
  if (s_ChangeAnswers.empty()) return PLT_DISP_CHANGE_SUCCESSFUL;
  int r = s_ChangeAnswers.front();
  s_ChangeAnswers.pop_front();
  return r;
}

int PLT_SetWindowPos(PltWindow window, int insertAfter, int x, int y, int cx, int cy, unsigned flags) {
  s_Placements.push_back(FakePlacement{window, insertAfter, x, y, cx, cy, flags});
  return plt_StorePlacement(window, insertAfter, x, y, cx, cy, flags);
}

static int fake_ShowDialog(const PltDialogTemplate* dialog, PltWindow owner, bool* checked) {
  // A null caption or text is recorded as empty. The strings are copies, so the record does not
  // depend on the template afterwards.
  s_Dialogs.push_back(FakeDialog{dialog->id, owner, PLT_Utf8FromCp932(dialog->caption ? dialog->caption : ""),
                                 PLT_Utf8FromCp932(dialog->text ? dialog->text : ""), dialog->checkBoxId != 0});
  FakeDialogAnswer a = FakeDialogAnswer::Ok;
  if (!s_DialogAnswers.empty()) {
    a = s_DialogAnswers.front();
    s_DialogAnswers.pop_front();
  }
  *checked = a == FakeDialogAnswer::OkChecked;
  // Close gives 0 and Fail reaches the default, -1. Only OkChecked sets the check box, though it
  // returns the same PLT_IDOK as Ok.
  switch (a) {
    case FakeDialogAnswer::Ok:
    case FakeDialogAnswer::OkChecked: return PLT_IDOK;
    case FakeDialogAnswer::Close: return 0;
    default: return -1;
  }
}

intptr_t PLT_DialogBoxParam(const PltDialogTemplate* dialog, PltWindow owner, PltDialogProc proc,
                            PltLParam param) {
  // Only the showing step is replaced here; proc and param go on to plt_RunDialog unchanged.
  return plt_RunDialog(dialog, owner, proc, param, fake_ShowDialog);
}
