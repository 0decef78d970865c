// The menu's choice groups: items of which exactly one is checked, each
// standing for one value of a settings word.
#pragma once
#include <cstdint>

struct MenuChoice {
  uint16_t id;
  uint8_t group;
  int32_t value;
};

enum {
  SYS_CHOICE_FRAMERATE,
  SYS_CHOICE_LEVEL,
  SYS_CHOICE_MSGWAIT,
  SYS_CHOICE_WAIT,
  SYS_CHOICE_WINBLD,
  SYS_CHOICE_MSGFONT,
  SYS_CHOICE_PCMFMT,
  SYS_CHOICE_BGM,
  SYS_CHOICE_GROUPS
};

extern const MenuChoice g_MenuChoices[];
extern const int g_MenuChoiceCount;

// The choice of a command id, or null.
const MenuChoice* SYS_FindChoice(unsigned id);
// The settings word of a group (null for the BGM source, which
// AVG_SetBgmSource keeps).
int32_t* SYS_ChoiceWord(int group);
// Checks the item of the group whose value is `value` (none when no item
// has it).
void SYS_CheckChoiceValue(int group, int32_t value);
// Unchecks every item of the group, then checks `id`.
void SYS_CheckChoice(int group, unsigned id);
