// Menus: a window's menu bar of popups, each popup a list of command items
// (with a check mark and a gray state), separators and further popups.
// Flags, answers and the command message keep the original platform's
// values. Item texts are CP932.
//
// Choosing an enabled command item posts PLT_WM_COMMAND to the window with
// the item's id in the low word of wParam (the high word 0, lParam 0).
// While a popup is open the back end runs its own loop: no other message
// reaches the game until the menu closes.
//
// The bar of a window is SM_CYMENUSIZE + SM_CYBORDER pixels high
// (plt_place.h) and lies right above the client area.
#pragma once
#include <cstdint>
#include "platform/plt_types.h"

struct PltMenuRec;
typedef PltMenuRec* PltMenu;

enum : unsigned {
  PLT_MF_STRING = 0x0000,
  PLT_MF_ENABLED = 0x0000,
  PLT_MF_UNCHECKED = 0x0000,
  PLT_MF_BYCOMMAND = 0x0000,
  PLT_MF_GRAYED = 0x0001,
  PLT_MF_DISABLED = 0x0002,
  PLT_MF_CHECKED = 0x0008,
  PLT_MF_POPUP = 0x0010,
  PLT_MF_BYPOSITION = 0x0400,
  PLT_MF_SEPARATOR = 0x0800,
};

// Answer of PLT_CheckMenuItem, PLT_EnableMenuItem and PLT_GetMenuState for
// an item that does not exist.
enum : unsigned { PLT_MENU_NO_ITEM = 0xFFFFFFFFu };

PltMenu PLT_CreateMenu();       // a bar
PltMenu PLT_CreatePopupMenu();  // a popup
// Destroys the menu with every popup in it. Returns 1.
int PLT_DestroyMenu(PltMenu menu);

// Appends an item: a command (id, text), a separator (PLT_MF_SEPARATOR), or
// with PLT_MF_POPUP the popup handle passed in idOrPopup, which the menu
// then owns. PLT_MF_GRAYED and PLT_MF_CHECKED set the first state.
// Returns 1, 0 for a null menu.
int PLT_AppendMenu(PltMenu menu, unsigned flags, uintptr_t idOrPopup, const char* text);

// Puts the bar into the window (null takes it away); the window keeps its
// client size and grows by the bar. Returns 1.
int PLT_SetMenu(PltWindow window, PltMenu menu);
PltMenu PLT_GetMenu(PltWindow window);
// Shows the bar again after its items changed.
int PLT_DrawMenuBar(PltWindow window);

int PLT_GetMenuItemCount(PltMenu menu);  // -1 for a null menu
// The popup at a position, or null.
PltMenu PLT_GetSubMenu(PltMenu menu, int position);
// The id of the command item at a position; PLT_MENU_NO_ITEM for a popup,
// a separator or no item.
unsigned PLT_GetMenuItemID(PltMenu menu, int position);

// An item is named by its command id (PLT_MF_BYCOMMAND; popups are searched
// too, depth first) or by its position in this menu (PLT_MF_BYPOSITION).
//
// Sets or clears the check mark; returns the previous PLT_MF_CHECKED bit or
// PLT_MENU_NO_ITEM.
unsigned PLT_CheckMenuItem(PltMenu menu, unsigned item, unsigned flags);
// PLT_MF_GRAYED, PLT_MF_DISABLED or PLT_MF_ENABLED; returns the previous
// gray and disabled bits or PLT_MENU_NO_ITEM.
unsigned PLT_EnableMenuItem(PltMenu menu, unsigned item, unsigned flags);
// The item's flags (checked, grayed, disabled, popup, separator) or
// PLT_MENU_NO_ITEM.
unsigned PLT_GetMenuState(PltMenu menu, unsigned item, unsigned flags);
// Removes the item (a popup is destroyed with it). Returns 1, 0 when there
// is no such item.
int PLT_DeleteMenu(PltMenu menu, unsigned item, unsigned flags);
// The item's text (CP932) into buffer; returns its length, 0 when there is
// no such item.
int PLT_GetMenuString(PltMenu menu, unsigned item, char* buffer, int size, unsigned flags);

// Height of the window's bar in pixels, 0 without one.
int PLT_MenuBarHeight(PltWindow window);
