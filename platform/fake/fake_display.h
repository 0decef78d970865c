// Control of the fake back end's display from tests: the list of modes and
// the registry mode, the answers to mode changes, and what the game asked
// for: mode changes, window placements, dialogs; palette refusal. The
// current mode is the desktop of FakeSetDesktop.
#pragma once
#include <string>
#include <vector>
#include "platform/plt_dialog.h"
#include "platform/plt_display.h"
#include "platform/plt_place.h"

// ---- modes -------------------------------------------------------------------
// The modes PLT_EnumDisplayMode lists (by default 640x480 at 8, 16, 24 and
// 32 bits and 1920x1080 at 32).
void FakeSetDisplayModes(const std::vector<PltDisplayMode>& modes);
// The registry mode; by default it follows the current desktop.
void FakeSetRegistryMode(const PltDisplayMode& mode);

struct FakeDisplayChange {
  bool restore;  // called without a mode
  PltDevMode mode;
  unsigned flags;
};
const std::vector<FakeDisplayChange>& FakeDisplayChanges();
// Next answers of PLT_ChangeDisplaySettings, in order; without one it
// answers PLT_DISP_CHANGE_SUCCESSFUL. The desktop itself does not change.
void FakePushDisplayChangeResult(int result);

// ---- placement ------------------------------------------------------------------
struct FakePlacement {
  PltWindow window;
  int insertAfter;
  int x, y, cx, cy;
  unsigned flags;
};
const std::vector<FakePlacement>& FakePlacements();

// ---- dialogs -------------------------------------------------------------------
enum class FakeDialogAnswer { Ok, OkChecked, Close, Fail };
struct FakeDialog {
  int id;
  PltWindow owner;
  std::string caption;  // UTF-8
  std::string text;     // UTF-8
  bool hasCheckBox;
};
const std::vector<FakeDialog>& FakeDialogs();
// Next answers, in order; without one a dialog answers Ok.
void FakePushDialogAnswer(FakeDialogAnswer answer);

// ---- palettes ------------------------------------------------------------------
// While on, setting palette entries fails (sets nothing, answers 0).
void FakeRefusePaletteEntries(bool on);
