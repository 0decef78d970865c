// The menu's choice groups and their check marks.
#include "game/shell/cfg.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_menu_choice.h"
#include "platform/plt_menu.h"

// This table ties menu command ids to a group and a value, and the functions below scan it from
// the top. A command goes through SYS_FindChoice to its row, and the row's group goes through
// SYS_ChoiceWord to the settings word that receives the value. The two check functions carry the
// result to the menu of g_MainWindow, one starting from a value and the other from an id.
const MenuChoice g_MenuChoices[] = {
    {40022, SYS_CHOICE_FRAMERATE, 15}, {40026, SYS_CHOICE_FRAMERATE, 20}, {40023, SYS_CHOICE_FRAMERATE, 30},
    {40033, SYS_CHOICE_FRAMERATE, 45}, {40024, SYS_CHOICE_FRAMERATE, 60},
    {40007, SYS_CHOICE_LEVEL, 1},      {40008, SYS_CHOICE_LEVEL, 0},
    {40009, SYS_CHOICE_MSGWAIT, 0},    {40010, SYS_CHOICE_MSGWAIT, 1},    {40011, SYS_CHOICE_MSGWAIT, 2},
    {40012, SYS_CHOICE_MSGWAIT, 3},
    {40016, SYS_CHOICE_WAIT, 0},       {40017, SYS_CHOICE_WAIT, 1},       {40018, SYS_CHOICE_WAIT, 2},
    {40019, SYS_CHOICE_WAIT, 4},
    {40020, SYS_CHOICE_WINBLD, 1},     {40021, SYS_CHOICE_WINBLD, 0},     {40025, SYS_CHOICE_WINBLD, 2},
    {40028, SYS_CHOICE_MSGFONT, 0},    {40029, SYS_CHOICE_MSGFONT, 1},    {40030, SYS_CHOICE_MSGFONT, 2},
    {40038, SYS_CHOICE_MSGFONT, 3},
    {40039, SYS_CHOICE_PCMFMT, 0},     {40040, SYS_CHOICE_PCMFMT, 1},     {40041, SYS_CHOICE_PCMFMT, 2},
    {40042, SYS_CHOICE_PCMFMT, 3},     {40043, SYS_CHOICE_PCMFMT, 4},     {40044, SYS_CHOICE_PCMFMT, 5},
    {40031, SYS_CHOICE_BGM, 1},        {40032, SYS_CHOICE_BGM, 0},
};
const int g_MenuChoiceCount = (int)(sizeof g_MenuChoices / sizeof g_MenuChoices[0]);

// An id without a row, such as 40014, gives null, so the result has to be tested before use.
const MenuChoice* SYS_FindChoice(unsigned id) {
  for (int i = 0; i < g_MenuChoiceCount; ++i)
    if (g_MenuChoices[i].id == id) return &g_MenuChoices[i];
  return nullptr;
}

int32_t* SYS_ChoiceWord(int group) {
  switch (group) {
    case SYS_CHOICE_FRAMERATE: return &g_FrameRate;
    case SYS_CHOICE_LEVEL: return &g_Settings.level;
    case SYS_CHOICE_MSGWAIT: return &g_Settings.msg_wait;
    case SYS_CHOICE_WAIT: return &g_Settings.wait;
    case SYS_CHOICE_WINBLD: return &g_Settings.win_bld;
    case SYS_CHOICE_MSGFONT: return &g_Settings.msg_font;
    case SYS_CHOICE_PCMFMT: return &g_Settings.pcm_fmt;
    default: return nullptr;
  }
}

// Only sets a mark and leaves older ones alone, so the group must be unchecked beforehand, as
// SYS_SyncMenuChecks does. For the frame rate, 45 checks 40033, while 50 matches no row.
void SYS_CheckChoiceValue(int group, int32_t value) {
  PltMenu menu = PLT_GetMenu(g_MainWindow);
  for (int i = 0; i < g_MenuChoiceCount; ++i)
    if (g_MenuChoices[i].group == group && g_MenuChoices[i].value == value) {
      PLT_CheckMenuItem(menu, g_MenuChoices[i].id, PLT_MF_CHECKED);
      return;
    }
}

// The whole group is cleared first, so the former choice need not be known. The id is not compared
// with the group: a foreign id would be checked as well.
void SYS_CheckChoice(int group, unsigned id) {
  PltMenu menu = PLT_GetMenu(g_MainWindow);
  for (int i = 0; i < g_MenuChoiceCount; ++i)
    if (g_MenuChoices[i].group == group) PLT_CheckMenuItem(menu, g_MenuChoices[i].id, PLT_MF_UNCHECKED);
  PLT_CheckMenuItem(menu, id, PLT_MF_CHECKED);
}
