// The window's menus: the menu resources 101 (the bar the window class
// loads) and 102 (the fuller settings menu, never attached), the volume
// control of command 40045 and the maker's web page of command 40036.
#pragma once
#include <cstdint>
#include "platform/plt_menu.h"
#include "platform/plt_types.h"

enum {
  SYS_MENU_MAIN = 101,      // the window's bar
  SYS_MENU_SETTINGS = 102,  // a resource only; its commands arrive as messages
};

extern PltWindow g_VolumeWindow;  // the volume control found by command 40045
extern const char g_MakerUrl[];   // the maker's web page (command 40036)

// Builds a menu resource; null for an unknown id. The caller owns it.
PltMenu SYS_LoadMenu(int id);
// Attaches menu 101 to the window, as the window class does.
void SYS_AttachClassMenu(PltWindow window);
// The first window whose caption is one of the volume control's, or null.
PltWindow SYS_FindVolumeControl();
// Brings another program's window to the foreground.
void SYS_ForceForeground(PltWindow window);
// Command 40045: find the volume control (switching a full screen to the
// window first), or say that there is none.
void SYS_OpenVolumeControl();
