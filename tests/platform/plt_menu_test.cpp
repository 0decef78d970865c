// Menus of the platform layer: lookup by command through popups and by
// position, check and gray answers, deletion by position (a popup goes with
// its items), texts, and delivery of a chosen command as PLT_WM_COMMAND.
#include <gtest/gtest.h>
#include <cstring>
#include "platform/common/plt_host.h"
#include "platform/common/plt_menu_host.h"
#include "platform/plt_menu.h"
#include "platform/plt_place.h"

namespace {

// bar: [popup A: 1, separator, popup B: 2, 3], 4, [popup C: 5]
PltMenu MakeBar() {
  // Popups are built from the inside out, because appending one passes its finished handle in the
  // argument that otherwise holds the command. The tests then destroy only the bar.
  PltMenu b = PLT_CreatePopupMenu();
  PLT_AppendMenu(b, PLT_MF_STRING, 2, "two");
  PLT_AppendMenu(b, PLT_MF_CHECKED, 3, "three");
  PltMenu a = PLT_CreatePopupMenu();
  PLT_AppendMenu(a, PLT_MF_STRING, 1, "one");
  // A separator takes up a position although it has no command, so popup B sits at position 2 of
  // A.
  PLT_AppendMenu(a, PLT_MF_SEPARATOR, 0, nullptr);
  PLT_AppendMenu(a, PLT_MF_POPUP, (uintptr_t)b, "B");
  PltMenu c = PLT_CreatePopupMenu();
  PLT_AppendMenu(c, PLT_MF_GRAYED, 5, "five");
  PltMenu bar = PLT_CreateMenu();
  PLT_AppendMenu(bar, PLT_MF_POPUP, (uintptr_t)a, "A");
  PLT_AppendMenu(bar, PLT_MF_STRING, 4, "four");
  PLT_AppendMenu(bar, PLT_MF_POPUP, (uintptr_t)c, "C");
  return bar;
}

TEST(PltMenu, CommandsAreFoundThroughPopupsAndAnswerTheirOldState) {
  PltMenu bar = MakeBar();
  // The answer is the state before the call, so the second, identical call is what proves that the
  // first one took effect.
  EXPECT_EQ(PLT_CheckMenuItem(bar, 2, PLT_MF_CHECKED), (unsigned)PLT_MF_UNCHECKED);
  EXPECT_EQ(PLT_CheckMenuItem(bar, 2, PLT_MF_CHECKED), (unsigned)PLT_MF_CHECKED);
  EXPECT_EQ(PLT_CheckMenuItem(bar, 3, PLT_MF_UNCHECKED), (unsigned)PLT_MF_CHECKED);
  EXPECT_EQ(PLT_CheckMenuItem(bar, 99, PLT_MF_CHECKED), PLT_MENU_NO_ITEM);
  EXPECT_EQ(PLT_EnableMenuItem(bar, 5, PLT_MF_ENABLED), (unsigned)PLT_MF_GRAYED);
  EXPECT_EQ(PLT_EnableMenuItem(bar, 1, PLT_MF_GRAYED), (unsigned)PLT_MF_ENABLED);
  EXPECT_EQ(PLT_GetMenuState(bar, 1, PLT_MF_BYCOMMAND), (unsigned)PLT_MF_GRAYED);
  EXPECT_EQ(PLT_GetMenuState(bar, 2, PLT_MF_BYCOMMAND), (unsigned)PLT_MF_CHECKED);
  EXPECT_EQ(PLT_GetMenuState(bar, 0, PLT_MF_BYPOSITION), (unsigned)PLT_MF_POPUP);
  // Positions count only the bar's own entries, 0 to 2, so 3 is past the end even though command 3
  // exists deeper down.
  EXPECT_EQ(PLT_GetMenuState(bar, 3, PLT_MF_BYPOSITION), PLT_MENU_NO_ITEM);
  EXPECT_EQ(PLT_GetMenuItemID(bar, 1), 4u);
  // A popup has no command to report; it is reached through PLT_GetSubMenu instead.
  EXPECT_EQ(PLT_GetMenuItemID(bar, 0), PLT_MENU_NO_ITEM);
  EXPECT_EQ(PLT_GetMenuItemID(PLT_GetSubMenu(bar, 0), 1), PLT_MENU_NO_ITEM);  // separator
  EXPECT_EQ(PLT_GetSubMenu(bar, 1), nullptr);
  EXPECT_EQ(PLT_GetSubMenu(bar, -1), nullptr);
  char text[8];
  EXPECT_EQ(PLT_GetMenuString(bar, 3, text, sizeof text, PLT_MF_BYCOMMAND), 5);
  EXPECT_STREQ(text, "three");
  // The answer is the full text length even when the buffer is too small: size 3 holds "th" and
  // the terminator, yet 5 comes back.
  EXPECT_EQ(PLT_GetMenuString(bar, 3, text, 3, PLT_MF_BYCOMMAND), 5);
  EXPECT_STREQ(text, "th");
  PLT_DestroyMenu(bar);
}

TEST(PltMenu, DeleteByPositionTakesThePopupWithItsItemsAndThenFindsNothing) {
  PltMenu bar = MakeBar();
  PltMenu a = PLT_GetSubMenu(bar, 0);
  ASSERT_EQ(PLT_GetMenuItemCount(a), 3);
  // Position 2 is popup B, so commands 2 and 3 must vanish from searches that start at the bar.
  EXPECT_EQ(PLT_DeleteMenu(a, 2, PLT_MF_BYPOSITION), 1);
  EXPECT_EQ(PLT_GetMenuItemCount(a), 2);
  EXPECT_EQ(PLT_GetMenuState(bar, 2, PLT_MF_BYCOMMAND), PLT_MENU_NO_ITEM);
  EXPECT_EQ(PLT_GetMenuState(bar, 3, PLT_MF_BYCOMMAND), PLT_MENU_NO_ITEM);
  // The same position is now past the two remaining entries, so nothing more may be deleted.
  EXPECT_EQ(PLT_DeleteMenu(a, 2, PLT_MF_BYPOSITION), 0);
  EXPECT_EQ(PLT_GetMenuItemCount(a), 2);
  EXPECT_EQ(PLT_DeleteMenu(nullptr, 0, PLT_MF_BYPOSITION), 0);
  // By command, from the bar.
  EXPECT_EQ(PLT_DeleteMenu(bar, 1, PLT_MF_BYCOMMAND), 1);
  // The search went from the bar into A and removed command 1 there, leaving only the separator.
  EXPECT_EQ(PLT_GetMenuItemCount(a), 1);
  PLT_DestroyMenu(bar);
}

// The window class needs a procedure, but the test reads the command from the queue and never
// dispatches it.
PltLResult Proc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

TEST(PltMenu, ChoosingPostsTheCommandOfAnEnabledItemOnly) {
  // Messages left from earlier would break the check below that refused choices post nothing.
  plt_ResetQueue();
  ASSERT_NE(PLT_RegisterWindowClass("menutest", Proc), 0);
  PltWindow w = PLT_CreateWindow("menutest", "menu", 0, 0, 640, 480);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(PLT_MenuBarHeight(w), 0);
  PltMenu bar = MakeBar();
  PLT_SetMenu(w, bar);
  EXPECT_EQ(PLT_GetMenu(w), bar);
  EXPECT_EQ(PLT_MenuBarHeight(w), PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + PLT_GetSystemMetrics(PLT_SM_CYBORDER));
  EXPECT_EQ(plt_ChooseMenuCommand(w, 5), 0);   // grayed
  EXPECT_EQ(plt_ChooseMenuCommand(w, 77), 0);  // missing
  EXPECT_EQ(PLT_PeekMessage(nullptr), 0);
  // Command 3 lies two popups deep and is checked; neither keeps it from being chosen.
  EXPECT_EQ(plt_ChooseMenuCommand(w, 3), 1);
  PltMessage m;
  ASSERT_EQ(PLT_GetMessage(&m), 1);
  EXPECT_EQ(m.window, w);
  EXPECT_EQ(m.message, (uint32_t)PLT_WM_COMMAND);
  EXPECT_EQ(m.wParam, (PltWParam)3);
  EXPECT_EQ(m.lParam, 0);
  PLT_DestroyMenu(bar);
  EXPECT_EQ(PLT_GetMenu(w), nullptr) << "a destroyed bar leaves its window";
}

}  // namespace
