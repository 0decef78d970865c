// Control of the fake back end's menu bar and desktop opener from tests:
// choosing a menu command as a click would, and the targets opened.
#pragma once
#include <string>
#include <vector>

// Chooses the command of the main window's bar as a click on its item
// does: posts PLT_WM_COMMAND when the item is offered and enabled. False
// when it is not (missing, grayed) and nothing was posted.
bool FakeChooseMenuCommand(unsigned id);
// Times the bar of a window was put in or shown again.
int FakeMenuBarDraws();

// Item calls on any menu, in order: check, enable or delete.
struct FakeMenuCall {
  int op;  // 1 check, 2 enable, 3 delete
  unsigned item;
  unsigned flags;
  unsigned answer;
};
const std::vector<FakeMenuCall>& FakeMenuCalls();
void FakeClearMenuCalls();

// Targets handed to PLT_ShellOpen (CP932 as given), in order.
const std::vector<std::string>& FakeShellOpens();
// Windows brought to the front by PLT_SetForegroundWindow.
int FakeForegroundCalls();
