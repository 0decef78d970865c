// The menu records every back end shares (platform code only).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/plt_menu.h"

struct PltMenuItem {
  unsigned flags;     // PLT_MF_ bits
  unsigned id;        // command id (command items)
  PltMenu popup;      // owned popup (PLT_MF_POPUP)
  std::string text;   // CP932
};

struct PltMenuRec {
  bool bar;
  std::vector<PltMenuItem> items;
};

// Counts every change of any menu or of a window's bar, so that a back end
// can tell when a drawing of a bar is out of date.
uint32_t plt_MenuVersion();
// The back end's part of PLT_SetMenu and PLT_DrawMenuBar: the window's bar
// changed (grows or shrinks the window, draws the bar again). Installed by
// the back end; none by default.
typedef void (*PltMenuBarHook)(PltWindow window);
void plt_SetMenuBarHook(PltMenuBarHook hook);
// The item an enabled command of the window's bar stands for is chosen:
// posts the command. 0 when the id is not offered (missing, grayed,
// disabled) and nothing was posted.
int plt_ChooseMenuCommand(PltWindow window, unsigned id);

// Watcher of the item calls (tests record their order): the operation,
// the menu, the item and flags as given, and the answer.
enum { PLT_MENU_OP_CHECK = 1, PLT_MENU_OP_ENABLE = 2, PLT_MENU_OP_DELETE = 3 };
typedef void (*PltMenuObserver)(int op, PltMenu menu, unsigned item, unsigned flags, unsigned answer);
void plt_SetMenuObserver(PltMenuObserver observer);
