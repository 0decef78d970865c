// The window menu's check marks and gray states brought in line with the
// settings (first logic step, settings screen).
#include "game/shell/cfg.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_menu_choice.h"
#include "game/shell/sys_wndproc.h"
#include "platform/plt_menu.h"

void SYS_SyncMenuChecks() {
  PltMenu menu = PLT_GetMenu(g_MainWindow);
  // 1. Every check mark off.
  static const uint16_t kUnchecked[] = {40004, 40005, 40022, 40026, 40023, 40033, 40024, 40007, 40008, 40016,
                                        40017, 40018, 40019, 40027, 40009, 40010, 40011, 40012, 40014, 40028,
                                        40029, 40030, 40020, 40021, 40025, 40031, 40032, 40039, 40040, 40041,
                                        40042, 40043, 40044};
  for (uint16_t id : kUnchecked) PLT_CheckMenuItem(menu, id, PLT_MF_UNCHECKED);
  // 2. The effect-priority popup of the settings popup goes; a later call
  // finds no third item and changes nothing.
  PLT_DeleteMenu(PLT_GetSubMenu(menu, 1), 2, PLT_MF_BYPOSITION);
  // 3. The screen mode.
  unsigned screen = g_ScreenMode ? 40004 : 40005;
  PLT_CheckMenuItem(menu, screen, PLT_MF_CHECKED);
  PLT_EnableMenuItem(menu, screen, PLT_MF_GRAYED);
  // 4-6.
  SYS_CheckChoiceValue(SYS_CHOICE_FRAMERATE, g_FrameRate);
  PLT_CheckMenuItem(menu, g_Settings.level ? 40007 : 40008, PLT_MF_CHECKED);
  SYS_CheckChoiceValue(SYS_CHOICE_WAIT, g_Settings.wait);
  // 7.
  PLT_CheckMenuItem(menu, 40027, g_Settings.win_eff == 0 ? PLT_MF_CHECKED : PLT_MF_UNCHECKED);
  // 8.
  SYS_CheckChoiceValue(SYS_CHOICE_MSGWAIT, g_Settings.msg_wait);
  if (g_SkipRead) PLT_CheckMenuItem(menu, 40014, PLT_MF_CHECKED);
  // 9-12.
  SYS_CheckChoiceValue(SYS_CHOICE_MSGFONT, g_Settings.msg_font);
  SYS_CheckChoiceValue(SYS_CHOICE_WINBLD, g_Settings.win_bld);
  PLT_CheckMenuItem(menu, g_Settings.sound ? 40031 : 40032, PLT_MF_CHECKED);
  SYS_CheckChoiceValue(SYS_CHOICE_PCMFMT, g_Settings.pcm_fmt);
}
