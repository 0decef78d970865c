// Menus: the item tree of bars and popups, the bar of each window, lookup
// by command or position, and the delivery of a chosen command.
#include <cstring>
#include <map>
#include "platform/common/plt_host.h"
#include "platform/common/plt_menu_host.h"
#include "platform/plt_place.h"
#include "platform/plt_window.h"

namespace {
// Kept for the life of the program, as the windows are.
std::map<PltWindow, PltMenu>& s_Bars = *new std::map<PltWindow, PltMenu>;
// Starts at 1, so a back end that remembers 0 as "not drawn yet" sees a difference at once.
uint32_t s_Version = 1;
PltMenuObserver s_Observer = nullptr;
PltMenuBarHook s_BarHook = nullptr;

void plt_MenuBarChanged(PltWindow window) {
  if (s_BarHook) s_BarHook(window);
}

// Reports to the watcher and hands the answer back, so that each caller can return through it in
// one expression, on failure as well as on success.
unsigned plt_Observed(int op, PltMenu menu, unsigned item, unsigned flags, unsigned answer) {
  if (s_Observer) s_Observer(op, menu, item, flags, answer);
  return answer;
}

void plt_Touch() { ++s_Version; }

// The item named by command (searched depth first) or by position.
PltMenuItem* plt_FindItem(PltMenu menu, unsigned item, unsigned flags, PltMenu* owner = nullptr) {
  if (!menu) return nullptr;
  // A position counts only within the given menu and never reaches into its popups; separators and
  // popup items count as places too.
  if (flags & PLT_MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner) *owner = menu;
    return &menu->items[item];
  }
  // A popup item is not matched itself, only searched, and a separator is skipped: both keep id 0
  // and would otherwise answer to command 0. With duplicate ids the first in depth-first order
  // wins.
  for (PltMenuItem& it : menu->items) {
    if (it.flags & PLT_MF_POPUP) {
      if (PltMenuItem* found = plt_FindItem(it.popup, item, flags, owner)) return found;
    } else if (!(it.flags & PLT_MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = menu;
      return &it;
    }
  }
  return nullptr;
}

void plt_ChangedBarsOf(PltMenu) {
  // Any bar may show the change; the back end redraws by version.
  plt_Touch();
}
}  // namespace

uint32_t plt_MenuVersion() { return s_Version; }
void plt_SetMenuObserver(PltMenuObserver observer) { s_Observer = observer; }
void plt_SetMenuBarHook(PltMenuBarHook hook) { s_BarHook = hook; }

PltMenu PLT_CreateMenu() { return new PltMenuRec{true, {}}; }
PltMenu PLT_CreatePopupMenu() { return new PltMenuRec{false, {}}; }

// Frees the menu with all popups below it, so a popup that was appended must not be destroyed
// separately as well.
int PLT_DestroyMenu(PltMenu menu) {
  if (!menu) return 0;
  for (PltMenuItem& it : menu->items)
    if (it.flags & PLT_MF_POPUP) PLT_DestroyMenu(it.popup);
  // Every window showing this menu loses its entry before the record is freed; otherwise
  // PLT_GetMenu would hand out a dangling pointer.
  for (auto it = s_Bars.begin(); it != s_Bars.end();) {
    if (it->second == menu) it = s_Bars.erase(it);
    else ++it;
  }
  delete menu;
  plt_Touch();
  return 1;
}

int PLT_AppendMenu(PltMenu menu, unsigned flags, uintptr_t idOrPopup, const char* text) {
  if (!menu) return 0;
  // PLT_MF_BYPOSITION tells how to look an item up and is no state of the item, so it is not
  // stored. A null text becomes an empty one.
  PltMenuItem it{flags & ~PLT_MF_BYPOSITION, 0, nullptr, text ? text : ""};
  // The same argument is a menu handle or a command id depending on the flags. From here on the
  // popup belongs to this menu.
  if (flags & PLT_MF_POPUP) it.popup = reinterpret_cast<PltMenu>(idOrPopup);
  else if (!(flags & PLT_MF_SEPARATOR)) it.id = (unsigned)idOrPopup;
  if (flags & PLT_MF_SEPARATOR) it.text.clear();
  menu->items.push_back(it);
  plt_ChangedBarsOf(menu);
  return 1;
}

// Only ties the menu to the window: a bar that was there before is not destroyed and stays with
// the caller. A null menu takes the bar away.
int PLT_SetMenu(PltWindow window, PltMenu menu) {
  if (!window) return 0;
  if (menu) s_Bars[window] = menu;
  else s_Bars.erase(window);
  plt_Touch();
  plt_MenuBarChanged(window);
  return 1;
}

PltMenu PLT_GetMenu(PltWindow window) {
  auto it = s_Bars.find(window);
  return it == s_Bars.end() ? nullptr : it->second;
}

int PLT_DrawMenuBar(PltWindow window) {
  if (!window) return 0;
  plt_Touch();
  plt_MenuBarChanged(window);
  return 1;
}

int PLT_GetMenuItemCount(PltMenu menu) { return menu ? (int)menu->items.size() : -1; }

PltMenu PLT_GetSubMenu(PltMenu menu, int position) {
  if (!menu || position < 0 || (size_t)position >= menu->items.size()) return nullptr;
  const PltMenuItem& it = menu->items[(size_t)position];
  return (it.flags & PLT_MF_POPUP) ? it.popup : nullptr;
}

unsigned PLT_GetMenuItemID(PltMenu menu, int position) {
  if (!menu || position < 0 || (size_t)position >= menu->items.size()) return PLT_MENU_NO_ITEM;
  const PltMenuItem& it = menu->items[(size_t)position];
  if (it.flags & (PLT_MF_POPUP | PLT_MF_SEPARATOR)) return PLT_MENU_NO_ITEM;
  return it.id;
}

// Answers the earlier check bit (0 when it was unchecked), or PLT_MENU_NO_ITEM when nothing
// matches.
unsigned PLT_CheckMenuItem(PltMenu menu, unsigned item, unsigned flags) {
  PltMenuItem* it = plt_FindItem(menu, item, flags);
  if (!it) return plt_Observed(PLT_MENU_OP_CHECK, menu, item, flags, PLT_MENU_NO_ITEM);
  unsigned old = it->flags & PLT_MF_CHECKED;
  it->flags = (it->flags & ~PLT_MF_CHECKED) | (flags & PLT_MF_CHECKED);
  plt_ChangedBarsOf(menu);
  return plt_Observed(PLT_MENU_OP_CHECK, menu, item, flags, old);
}

unsigned PLT_EnableMenuItem(PltMenu menu, unsigned item, unsigned flags) {
  PltMenuItem* it = plt_FindItem(menu, item, flags);
  if (!it) return plt_Observed(PLT_MENU_OP_ENABLE, menu, item, flags, PLT_MENU_NO_ITEM);
  const unsigned mask = PLT_MF_GRAYED | PLT_MF_DISABLED;
  unsigned old = it->flags & mask;
  // Both bits are replaced together, so flags with neither of them enable the item again.
  it->flags = (it->flags & ~mask) | (flags & mask);
  plt_ChangedBarsOf(menu);
  return plt_Observed(PLT_MENU_OP_ENABLE, menu, item, flags, old);
}

unsigned PLT_GetMenuState(PltMenu menu, unsigned item, unsigned flags) {
  PltMenuItem* it = plt_FindItem(menu, item, flags);
  if (!it) return PLT_MENU_NO_ITEM;
  return it->flags & (PLT_MF_CHECKED | PLT_MF_GRAYED | PLT_MF_DISABLED | PLT_MF_POPUP | PLT_MF_SEPARATOR);
}

int PLT_DeleteMenu(PltMenu menu, unsigned item, unsigned flags) {
  PltMenu owner = nullptr;
  PltMenuItem* it = plt_FindItem(menu, item, flags, &owner);
  if (!it) return (int)plt_Observed(PLT_MENU_OP_DELETE, menu, item, flags, 0);
  // Read before the erase, which destroys the item that it points into.
  PltMenu popup = (it->flags & PLT_MF_POPUP) ? it->popup : nullptr;
  // The item may lie in a nested popup, so it is erased from the menu that plt_FindItem gave as
  // owner. The pointer difference is its index: an item at data() + 2 is erased at begin() + 2.
  owner->items.erase(owner->items.begin() + (it - owner->items.data()));
  if (popup) PLT_DestroyMenu(popup);
  plt_Touch();
  return (int)plt_Observed(PLT_MENU_OP_DELETE, menu, item, flags, 1);
}

// Answers the full text length even when the copy is cut: "Option" into a buffer of 5 copies
// "Opti" and a zero, and answers 6. A null buffer just asks for the length.
int PLT_GetMenuString(PltMenu menu, unsigned item, char* buffer, int size, unsigned flags) {
  PltMenuItem* it = plt_FindItem(menu, item, flags);
  if (!it) return 0;
  if (buffer && size > 0) {
    size_t n = it->text.size() < (size_t)(size - 1) ? it->text.size() : (size_t)(size - 1);
    memcpy(buffer, it->text.data(), n);
    buffer[n] = 0;
  }
  return (int)it->text.size();
}

int PLT_MenuBarHeight(PltWindow window) {
  if (!PLT_GetMenu(window)) return 0;
  // With the fixed metrics this is 18 + 1 = 19.
  return PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + PLT_GetSystemMetrics(PLT_SM_CYBORDER);
}

int plt_ChooseMenuCommand(PltWindow window, unsigned id) {
  // A window without a bar gives a null menu, for which the search finds nothing, so that case
  // ends in 0 as well.
  PltMenuItem* it = plt_FindItem(PLT_GetMenu(window), id, PLT_MF_BYCOMMAND);
  if (!it || (it->flags & (PLT_MF_GRAYED | PLT_MF_DISABLED))) return 0;
  return PLT_PostMessage(window, PLT_WM_COMMAND, (PltWParam)(id & 0xFFFF), 0);
}
